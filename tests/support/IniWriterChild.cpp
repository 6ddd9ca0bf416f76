// Helper process for the settings-file tests that need a second process:
//   crash <file> <first-step>   runs the crash steps from the given one on,
//                               printing each step's number once it returned
//   writes <file> <section> <key-prefix> <count>
//                               waits for end of input, then writes <count> keys
//   limited <file> <max-bytes> string|integer|erase <section> [<key> <value>]
//                               one write with the file size limited; prints the
//                               error message and ends with 3 when it fails
//   write <file> <section> <key> <value>
//                               one write; prints the error message and ends
//                               with 3 when it fails
//   beside <section> <key> <value>
//                               the same with Vespera.ini beside this executable
//   hold <lock-file>            locks the file, prints "locked", holds the lock
//                               until end of input

#include "platform/errors/Exception.h"
#include "platform/files/ExecutableDirectory.h"
#include "platform/files/NativeFileName.h"
#include "platform/ini/TIniFile.h"
#include "tests/support/IniCrashSchedule.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void Report(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    if (write(STDOUT_FILENO, text.constData(), size_t(text.size())) != text.size())
        std::exit(2);
}

int Crash(const QString &path, long first)
{
    TIniFile ini(path);
    for (long index = first;; ++index) {
        const IniCrashStep step = IniCrashStepAt(index);
        if (step.Erase)
            ini.EraseSection(step.Section);
        else
            ini.WriteString(step.Section, step.Key, step.Value);
        Report(QByteArray::number(qlonglong(index)));
    }
}

int Writes(const QString &path, const QString &section, const QString &prefix, int count)
{
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    TIniFile ini(path);
    for (int index = 0; index < count; ++index)
        ini.WriteString(section, prefix + QString::number(index), QString::number(index));
    return 0;
}

int Limited(const QString &path, rlim_t maxBytes, const char *operation, char **rest)
{
    // Past the limit write() fails with EFBIG instead of raising SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{maxBytes, maxBytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    TIniFile ini(path);
    try {
        const QString section = QString::fromUtf8(rest[0]);
        if (std::strcmp(operation, "erase") == 0)
            ini.EraseSection(section);
        else if (std::strcmp(operation, "integer") == 0)
            ini.WriteInteger(section, QString::fromUtf8(rest[1]), std::atoi(rest[2]));
        else
            ini.WriteString(section, QString::fromUtf8(rest[1]), QString::fromUtf8(rest[2]));
    } catch (const EIniFileException &error) {
        Report(error.Message().toUtf8());
        return 3;
    }
    return 0;
}

int Write(const QString &path, const char *section, const char *key, const char *value)
{
    try {
        TIniFile(path).WriteString(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(value));
    } catch (const EIniFileException &error) {
        Report(error.Message().toUtf8());
        return 3;
    }
    return 0;
}

int Hold(const char *lockFile)
{
    const int fd = open(lockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || flock(fd, LOCK_EX) != 0)
        return 2;
    Report("locked");
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    close(fd);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    try {
        const QString path = argc > 2 ? DecodeFileName(argv[2]) : QString();
        if (argc == 4 && std::strcmp(argv[1], "crash") == 0)
            return Crash(path, std::atol(argv[3]));
        if (argc == 6 && std::strcmp(argv[1], "writes") == 0)
            return Writes(path, QString::fromUtf8(argv[3]), QString::fromUtf8(argv[4]), std::atoi(argv[5]));
        if ((argc == 6 || argc == 8) && std::strcmp(argv[1], "limited") == 0)
            return Limited(path, rlim_t(std::strtoull(argv[3], nullptr, 10)), argv[4], argv + 5);
        if (argc == 6 && std::strcmp(argv[1], "write") == 0)
            return Write(path, argv[3], argv[4], argv[5]);
        if (argc == 5 && std::strcmp(argv[1], "beside") == 0) {
            const QString directory = ExecutableDirectory();
            Report(EncodeFileName(directory));
            return Write(directory + QStringLiteral("Vespera.ini"), argv[2], argv[3], argv[4]);
        }
        if (argc == 3 && std::strcmp(argv[1], "hold") == 0)
            return Hold(argv[2]);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "IniWriterChild: %s\n", error.what());
        return 4;
    }
    std::fprintf(stderr, "IniWriterChild: unknown arguments\n");
    return 2;
}
