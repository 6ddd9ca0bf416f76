#pragma once

#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellItem.h"
#include "platform/shellviews/TCustomTreeView.h"

#include <QByteArray>
#include <QChar>

#include <optional>
#include <unordered_map>

// A tree of one drive's folders as the shell presents them: one top node for
// the drive's root, below it the folders with the shell's display names and
// small icons, hidden folders included and files left out. A level is read
// the first time its node is expanded; siblings are sorted by text.
//
// Each node's Data is a NUL-terminated copy of the folder's parsing name (its
// full path, exact bytes) in the shell allocator's memory, owned by the tree
// and released once when the tree is rebuilt or destroyed, or the node is
// deleted in any other way (clear(), delete).
//
// The * key expands a whole branch, but never a folder that is already on
// the node's own path (a link back up: same device and inode), nor a pseudo
// file system (/proc, /sys, ...), and no further than the base's bounds.
//
// Drive: the letter of the drive shown, upper case; 0 until the first build,
// which takes the system folder's drive. Setting a different letter
// rebuilds, except while loading from a stored form, where Loaded builds
// once at the end. Every window creation (re-creation too) rebuilds.
//
// Published for form design: Drive, and of what it inherits BorderStyle,
// HideSelection, Indent and the Qt counterparts of the component's position,
// size and alignment, Enabled, Color, Font and TabStop. The nodes, images
// and sort mode are not.
class TFolderTree : public TCustomTreeView
{
    Q_OBJECT
    Q_PROPERTY(QChar Drive READ DriveProperty WRITE SetDriveProperty)
    Q_CLASSINFO("PublishedProperties", "objectName geometry sizePolicy minimumSize maximumSize enabled palette font "
                                       "focusPolicy BorderStyle HideSelection Indent Drive")
public:
    explicit TFolderTree(QWidget *parent = nullptr);
    ~TFolderTree() override;

    char Drive() const { return FDrive; }
    void SetDrive(char letter);

    // The selected folder's parsing name (its full path); empty when no node
    // is selected.
    QByteArray GetFolderPath() const;

    void Loaded() override;

protected:
    void CreateWnd() override;
    bool CanExpand(TTreeNode *node) override;
    bool EntersFullExpansion(TTreeNode *node) override;
    void FullExpansionEnds() override;

    void InitFolderTree();
    bool SetFolderViewImage(const QByteArray &path);
    TTreeNode *SetRootFolder(const QByteArray &path);
    void AddSubFolder(TTreeNode *node, const QByteArray &path);
    QByteArray GetFolderName(const ShellFolder &folder, const ShellItem &item, unsigned flags) const;
    void SetNomalandSelectedIcon(TTreeNode *node, const ShellItem &item);
    void ReleaseTreeNodeData();

private:
    QChar DriveProperty() const { return QChar::fromLatin1(FDrive); }
    void SetDriveProperty(QChar letter) { SetDrive(letter.toLatin1()); }

    // The node's folder's identity, as far as one full expansion looked it up.
    std::optional<FileIdentity> NodeIdentity(const TTreeNode *node);

    char FDrive = 0;
    std::unordered_map<const TTreeNode *, std::optional<FileIdentity>> FIdentities;
};

namespace FolderTree {
// Puts TFolderTree on the palette page "Velk".
void Register();
}
