#pragma once

#include "platform/shell/ShellFolder.h"
#include "platform/shellviews/TDirectoryListBox.h"
#include "platform/shellviews/TDriveComboBox.h"

#include <QByteArray>
#include <QPointer>

// A drop-down list of the logical drives, each shown with the shell's
// display name of its root and the shell's small drive icon (fetched anew at
// every drawing). Picking a drive makes its letter current and switches a
// linked directory list box to it. The link is not owned and clears itself
// when the list box is destroyed.
//
// Published for form design: DirList, and the Qt counterparts of the
// component's position, size and alignment, Enabled, Color, Font and TabStop.
// The items, which come from the shell, are not.
class TDriveComboEx : public TDriveComboBox
{
    Q_OBJECT
    Q_PROPERTY(TDirectoryListBox *DirList READ DirList WRITE SetDirList)
    Q_CLASSINFO("PublishedProperties", "objectName geometry sizePolicy minimumSize maximumSize enabled palette font "
                                       "focusPolicy DirList")
public:
    explicit TDriveComboEx(QWidget *parent = nullptr);
    ~TDriveComboEx() override = default;

    TDirectoryListBox *DirList() const { return FDirList; }
    void SetDirList(TDirectoryListBox *dirList) { FDirList = dirList; }

    // The current drive letter, upper case; 0 for none. The base's Drive
    // reads the same drive (in lower case).
    char DriveLetter() const { return FDriveLetter; }
    // Makes the letter current (bits 5 and 7 cleared), selects its item and
    // always hands it to the linked list box; also when called through the
    // base class.
    void SetDrive(char letter) override;

    // The shell's display name of path, parsed at folder; the path itself
    // when it does not parse.
    QByteArray GetDisplayName(const ShellFolder &folder, const QByteArray &path) const;

    // ItemHeight from the font's |Height|, at least 16; applied again
    // whenever the font changes (a form loader sets it after construction).
    void ChangeItemHeight();

protected:
    void CreateWnd() override;
    void BuildList() override;
    void DrawItem(int index, const QRect &rect, int state) override;
    void Click() override;
    void changeEvent(QEvent *event) override;

private:
    QPointer<TDirectoryListBox> FDirList;
    char FDriveLetter = 0;
};

namespace DriveComboEx {
// Puts TDriveComboEx on the palette page "Velk".
void Register();
}
