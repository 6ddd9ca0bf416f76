#pragma once

#include "tests/support/ChildProcess.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

// Runs the current test again in a child process: the same test program,
// started through `prefix` (setpriv to drop root, or nothing), with
// VESPERA_TEST_CHILD set so the test knows it is the child and does the work.
// The parent then only checks that the child passed.
inline bool IsTestChild()
{
    return std::getenv("VESPERA_TEST_CHILD") != nullptr;
}

struct ChildTestResult
{
    bool Passed = false;
    bool Skipped = false;
    QByteArray Output;
};

inline ChildTestResult RunTestInChild(const QStringList &prefix, bool programForAnyUser = false)
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    // Another user may not reach the build tree: give the child a copy
    // that anyone can run.
    QTemporaryDir copyDir;
    if (programForAnyUser) {
        QFile::setPermissions(copyDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                                   | QFile::ExeGroup);
        const QString copy = copyDir.path() + QStringLiteral("/test-program");
        QFile::copy(program, copy);
        program = copy;
    }
    QStringList arguments = prefix;
    arguments << QStringLiteral("/usr/bin/env") << QStringLiteral("VESPERA_TEST_CHILD=1") << program
              << QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                            QString::fromUtf8(test->name()));
    ChildProcess child(arguments);
    ChildTestResult result;
    if (!child.Started())
        return result;
    result.Output = child.ReadAll();
    const int status = child.Wait();
    result.Skipped = result.Output.contains("[  SKIPPED ] 1 test");
    result.Passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 && result.Output.contains("[  PASSED  ] 1 test")
                    && !result.Skipped;
    return result;
}
