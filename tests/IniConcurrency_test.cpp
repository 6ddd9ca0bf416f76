// Two processes write different keys of one settings file at the same time:
// no write may be lost.

#include "platform/ini/TIniFile.h"
#include "tests/support/ChildProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(IniConcurrency, TwoWritersOfOneSectionLoseNoKey)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("Vespera.ini"));
    constexpr int Count = 300;
    const QStringList prefixes = {QStringLiteral("A"), QStringLiteral("B")};

    // Both wait on their input, so that they start writing together.
    std::vector<std::unique_ptr<ChildProcess>> writers;
    for (const QString &prefix : prefixes) {
        writers.push_back(std::make_unique<ChildProcess>(
            QStringList{QStringLiteral(INI_WRITER_CHILD), QStringLiteral("writes"), path,
                        QStringLiteral("Shared"), prefix, QString::number(Count)},
            true));
        ASSERT_TRUE(writers.back()->Started());
    }
    for (auto &writer : writers)
        writer->Release();
    for (auto &writer : writers) {
        const int status = writer->Wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
    }

    const TIniFile ini(path);
    int lost = 0;
    for (const QString &prefix : prefixes)
        for (int index = 0; index < Count; ++index)
            lost += ini.ReadString(QStringLiteral("Shared"), prefix + QString::number(index), QString())
                    != QString::number(index);
    EXPECT_EQ(lost, 0) << "of " << 2 * Count << " writes";
}

}  // namespace
