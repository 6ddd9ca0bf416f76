#pragma once

#include "platform/shell/MountedDrives.h"

#include <QByteArray>

#include <memory>
#include <utility>

// A mount table the test writes, in place of the kernel's: its texts, the
// change the kernel would report, and a count of how often it was read. The
// drive table starts afresh with it and again with the source that was there
// before afterwards.
class ScriptedMountTable
{
public:
    explicit ScriptedMountTable(const QByteArray &home = "/home/user") { FState->Text.Home = home; }

    // Replaces the table and reports the change, as the kernel does.
    void SetMounts(const QByteArray &mountInfo, const QByteArray &fsTab = {})
    {
        FState->Text.MountInfo = mountInfo;
        FState->Text.FsTab = fsTab;
        FState->Changed = true;
    }
    void SetLabel(const QByteArray &device, const QString &label)
    {
        FState->Text.Labels[device] = label;
        FState->Changed = true;
    }
    int Reads() const { return FState->Reads; }

    // One line of /proc/self/mountinfo; root is the folder of the file system
    // that is mounted ("/" for all of it).
    static QByteArray Line(const QByteArray &point, const QByteArray &type, const QByteArray &source,
                           const QByteArray &root = "/", const QByteArray &superOptions = "rw")
    {
        static int id = 100;
        return QByteArray::number(++id) + " 1 8:1 " + root + ' ' + point + " rw,relatime shared:1 - " + type + ' '
               + source + ' ' + superOptions + '\n';
    }
    static QByteArray RootLine() { return Line("/", "ext4", "/dev/sda1"); }

private:
    struct State
    {
        MountTableText Text;
        bool Changed = false;
        int Reads = 0;
    };
    class Source : public MountTableSource
    {
    public:
        explicit Source(std::shared_ptr<State> state) : FState(std::move(state)) {}
        bool Changed() override { return std::exchange(FState->Changed, false); }
        MountTableText Read() override
        {
            ++FState->Reads;
            FState->Changed = false;
            return FState->Text;
        }

    private:
        std::shared_ptr<State> FState;
    };

    std::shared_ptr<State> FState = std::make_shared<State>();
    ScopedReplacement<std::shared_ptr<MountTableSource>> FTableInUse{MountTableSeam(),
                                                                       std::make_shared<Source>(FState)};
};
