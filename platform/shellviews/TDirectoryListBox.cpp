/*
 * Fills the list from a drive letter: SetDrive upper-cases the letter, resolves the drive root's
 * path, and shows that path first, then its subfolders, hidden ones included, sorted by name
 * ignoring case.
 */
#include "platform/shellviews/TDirectoryListBox.h"

#include "platform/shell/ShellDrives.h"

#include <QDir>
#include <QFile>

#include <cctype>

TDirectoryListBox::TDirectoryListBox(QWidget *parent) : QListWidget(parent) {}

void TDirectoryListBox::SetDrive(char letter)
{
    const char drive = char(std::toupper(static_cast<unsigned char>(letter)));
    if (drive == FDrive)
        return;
    FDrive = drive;
    FDirectory = drive ? ResolveDrivePath(DriveRoot(drive)) : QByteArray();
    clear();
    if (FDirectory.isEmpty())
        return;
    const QDir root(QFile::decodeName(FDirectory));
    addItem(root.absolutePath());
    addItems(root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase));
}
