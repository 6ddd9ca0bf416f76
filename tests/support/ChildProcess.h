#pragma once

#include "platform/files/NativeFileName.h"

#include <QByteArray>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char **environ;

// A helper process started with posix_spawn (arguments in the form of
// NativeFileName.h), its standard output on a pipe
// and, when asked, its standard input held open until Release(). A child
// still running when this is destroyed is killed and reaped.
class ChildProcess
{
public:
    explicit ChildProcess(const QStringList &arguments, bool holdInput = false)
    {
        int output[2] = {-1, -1}, input[2] = {-1, -1};
        if (pipe2(output, O_CLOEXEC) != 0 || (holdInput && pipe2(input, O_CLOEXEC) != 0))
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        if (holdInput)
            posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);

        std::vector<QByteArray> storage;
        std::vector<char *> argv;
        for (const QString &argument : arguments)
            storage.push_back(EncodeFileName(argument));  // paths in any bytes
        for (QByteArray &argument : storage)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&FPid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            FPid = -1;
        posix_spawn_file_actions_destroy(&actions);

        close(output[1]);
        FOutput = output[0];
        if (holdInput) {
            close(input[0]);
            FInput = input[1];
        }
    }
    ~ChildProcess()
    {
        if (FPid > 0) {
            kill(FPid, SIGKILL);
            Wait();
        }
        Release();
        if (FOutput >= 0)
            close(FOutput);
    }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool Started() const { return FPid > 0 && FOutput >= 0; }

    // Lets a child waiting on its standard input go on (it reads end of file).
    void Release()
    {
        if (FInput >= 0)
            close(FInput);
        FInput = -1;
    }

    void Kill() const
    {
        if (FPid > 0)
            kill(FPid, SIGKILL);
    }

    // One line of output without its "\n"; false at end of output.
    bool ReadLine(QByteArray &line)
    {
        for (;;) {
            if (const qsizetype end = FBuffer.indexOf('\n'); end >= 0) {
                line = FBuffer.left(end);
                FBuffer.remove(0, end + 1);
                return true;
            }
            char chunk[4096];
            const ssize_t count = read(FOutput, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            FBuffer.append(chunk, count);
        }
    }

    // The rest of the output, up to the child's end.
    QByteArray ReadAll()
    {
        QByteArray line, all;
        while (ReadLine(line))
            all += line + '\n';
        return all + std::exchange(FBuffer, {});
    }

    // Reaps the child; gives its wait status.
    int Wait()
    {
        int status = 0;
        while (FPid > 0 && waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
        }
        FPid = -1;
        return status;
    }

private:
    pid_t FPid = -1;
    int FOutput = -1;
    int FInput = -1;
    QByteArray FBuffer;
};
