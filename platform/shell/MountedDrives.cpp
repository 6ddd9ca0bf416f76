#include "platform/shell/MountedDrives.h"

#include "platform/shell/MountTable.h"

#include <QFileInfo>
#include <QFile>

#include <algorithm>
#include <map>

namespace {

class DriveTable
{
public:
    explicit DriveTable(std::shared_ptr<MountTableSource> source) : FSource(std::move(source)) {}

    const std::vector<ShellDrive> &Drives()
    {
        if (!FRead || FSource->Changed())
            Refresh();
        return FDrives;
    }

private:
    void Refresh();

    std::shared_ptr<MountTableSource> FSource;
    std::map<QByteArray, char> FLetters;  // by mount identity: point and source
    char FNextLetter = 'D';
    std::vector<ShellDrive> FDrives;
    bool FRead = false;
};

// Labels are keyed by the device's own node; a source may name it through a
// link (/dev/disk/by-uuid/..., /dev/mapper/...). Only device paths are
// resolved: a network source is no path on this machine.
QString LabelOf(const std::map<QByteArray, QString> &labels, const QByteArray &source)
{
    QByteArray device = source;
    if (source.startsWith("/dev/")) {
        const QString canonical = QFileInfo(QFile::decodeName(source)).canonicalFilePath();
        if (!canonical.isEmpty())
            device = QFile::encodeName(canonical);
    }
    const auto found = labels.find(device);
    return found == labels.end() ? QString() : found->second;
}

void DriveTable::Refresh()
{
    FRead = true;
    const MountTableText text = FSource->Read();
    // By mount point: a later mount hides an earlier one at the same place.
    std::map<QByteArray, MountEntry> visible;
    QByteArray rootSource;
    for (MountEntry &mount : ParseMountTable(text.MountInfo, text.FsTab)) {
        if (mount.Point == "/")
            rootSource = mount.Source;
        visible[mount.Point] = std::move(mount);
    }

    FDrives = {ShellDrive{'C', "/", LabelOf(text.Labels, rootSource), ShellDriveKind::Fixed}};
    for (const auto &[point, mount] : visible) {  // mount-point order
        if (!IsUserDriveMount(mount, text.Home))
            continue;
        const QByteArray identity = mount.Point + '\0' + mount.Source;
        auto letter = FLetters.find(identity);
        if (letter == FLetters.end()) {
            if (FNextLetter > 'Z')
                continue;
            letter = FLetters.emplace(identity, FNextLetter++).first;
        }
        const ShellDriveKind kind = IsNetworkMount(mount)     ? ShellDriveKind::Network
                                    : IsRemovableMount(mount) ? ShellDriveKind::Removable
                                                              : ShellDriveKind::Fixed;
        FDrives.push_back(ShellDrive{letter->second, mount.Point, LabelOf(text.Labels, mount.Source), kind});
    }
    std::sort(FDrives.begin(), FDrives.end(),
              [](const ShellDrive &left, const ShellDrive &right) { return left.Letter < right.Letter; });
}

} // namespace

ReplaceableSeam<std::shared_ptr<MountTableSource>> &MountTableSeam()
{
    static ReplaceableSeam<std::shared_ptr<MountTableSource>> seam;
    return seam;
}

std::vector<ShellDrive> MountedDriveTable()
{
    // The seam's value the table was made from; holding it keeps a source
    // that has since been replaced from being taken for a new one.
    static std::shared_ptr<MountTableSource> madeFrom;
    static std::unique_ptr<DriveTable> table;
    const std::shared_ptr<MountTableSource> &replacement = MountTableSeam().Replacement();
    if (!table || madeFrom != replacement) {
        madeFrom = replacement;
        table = std::make_unique<DriveTable>(replacement ? replacement
                                                         : std::shared_ptr<MountTableSource>(KernelMountTable()));
    }
    return table->Drives();
}
