#include "controls/TFolderTree.h"

#include "controls/ShellNameText.h"
#include "platform/palette/ComponentPalette.h"
#include "platform/shell/ShellAllocator.h"
#include "platform/shell/ShellDrives.h"
#include "platform/shell/ShellImageList.h"

#include <QPointer>

#include <cctype>
#include <cstring>

namespace {

void ReleaseShellText(void *text)
{
    ShellGetMalloc()->Free(text);
}

// A NUL-terminated copy of text in the shell allocator's memory.
char *ShellTextCopy(ShellAllocator &allocator, const QByteArray &text)
{
    auto *copy = static_cast<char *>(allocator.Alloc(std::size_t(text.size()) + 1));
    std::memcpy(copy, text.constData(), std::size_t(text.size()) + 1);
    return copy;
}

// Keeps the tree from redrawing while a build runs, also if it throws.
class UpdateBracket
{
public:
    explicit UpdateBracket(TCustomTreeView &tree) : FTree(tree) { FTree.BeginUpdate(); }
    ~UpdateBracket() { FTree.EndUpdate(); }
    UpdateBracket(const UpdateBracket &) = delete;
    UpdateBracket &operator=(const UpdateBracket &) = delete;

private:
    TCustomTreeView &FTree;
};

} // namespace

TFolderTree::TFolderTree(QWidget *parent) : TCustomTreeView(parent)
{
    SetReadOnly(true);
    SetNodeDataRelease(ReleaseShellText);
}

TFolderTree::~TFolderTree()
{
    ReleaseTreeNodeData();
}

void TFolderTree::SetDrive(char letter)
{
    const char upper = char(std::toupper(static_cast<unsigned char>(letter)));
    if (upper == FDrive)
        return;
    FDrive = upper;
    if (!Loading())
        InitFolderTree();
}

QByteArray TFolderTree::GetFolderPath() const
{
    const TTreeNode *node = Selected();
    if (!node || !node->Data())
        return QByteArray();
    return QByteArray(static_cast<const char *>(node->Data()));
}

void TFolderTree::Loaded()
{
    TCustomTreeView::Loaded();
    InitFolderTree();
}

void TFolderTree::CreateWnd()
{
    TCustomTreeView::CreateWnd();
    if (!Loading())
        InitFolderTree();
}

void TFolderTree::InitFolderTree()
{
    // The build needs the window; creating it builds (see CreateWnd).
    if (!HandleAllocated())
        return HandleNeeded();

    if (FDrive == 0)
        FDrive = SystemDirectory().at(0);
    const QByteArray rootPath = DriveRoot(FDrive);

    const UpdateBracket bracket(*this);
    SetFolderViewImage(rootPath);
    TTreeNode *root = SetRootFolder(rootPath);
    AddSubFolder(root, rootPath);
    root->SetExpanded(true);
}

bool TFolderTree::SetFolderViewImage(const QByteArray &path)
{
    ShellImageList *list = ShellImageListFor(path);
    if (!list)
        return false;
    // The list is the shell's: shared, never owned.
    SetImages([list = QPointer<ShellImageList>(list)](int index) { return list ? list->Icon(index) : QIcon(); });
    return true;
}

TTreeNode *TFolderTree::SetRootFolder(const QByteArray &path)
{
    const std::shared_ptr<ShellAllocator> allocator = ShellGetMalloc();
    const ShellFolder desktop = ShellFolder::Desktop();
    const std::optional<ShellItem> item = desktop.ParseDisplayName(path);
    // A root that does not resolve (no drive behind the letter) shows its path.
    const QByteArray displayName = item ? GetFolderName(desktop, *item, ShellNameInFolder) : path;
    const QByteArray parsingName = item ? GetFolderName(desktop, *item, ShellNameForParsing) : path;
    char *data = ShellTextCopy(*allocator, parsingName);

    ReleaseTreeNodeData();
    ClearNodes();
    TTreeNode *node = AddChildObject(nullptr, QString::fromLocal8Bit(displayName), data);
    if (item)
        SetNomalandSelectedIcon(node, *item);
    return node;
}

void TFolderTree::AddSubFolder(TTreeNode *node, const QByteArray &path)
{
    const std::shared_ptr<ShellAllocator> allocator = ShellGetMalloc();
    const ShellFolder desktop = ShellFolder::Desktop();
    const std::optional<ShellItem> item = desktop.ParseDisplayName(path);
    if (!item)
        return;
    const std::unique_ptr<ShellFolder> folder = desktop.BindToObject(*item);
    if (!folder)
        return;
    const std::unique_ptr<ShellEnumerator> listing = folder->EnumObjects(ShellEnumFolders | ShellEnumIncludeHidden);
    if (!listing)
        return;  // cannot be listed: no children, the node keeps its button

    std::vector<ShellItem> children;
    while (std::optional<ShellItem> child = listing->Next())
        children.push_back(std::move(*child));
    // Asked for the whole level at once, so that the folders whose link
    // counts do not tell are listed side by side.
    const std::vector<std::uint32_t> attributes = folder->GetAttributesOf(children, ShellAttributeHasSubfolder);

    SetSortType(stNone);  // append in listing order, sort once at the end
    for (std::size_t i = 0; i < children.size(); ++i) {
        const ShellItem &child = children[i];
        const QByteArray displayName = GetFolderName(*folder, child, ShellNameInFolder);
        const QByteArray parsingName = GetFolderName(*folder, child, ShellNameForParsing);
        TTreeNode *childNode = AddChildObject(node, QString::fromLocal8Bit(displayName),
                                              ShellTextCopy(*allocator, parsingName));
        if (attributes[i] & ShellAttributeHasSubfolder)
            childNode->SetHasChildren(true);
        SetNomalandSelectedIcon(childNode, child);
    }
    SetSortType(stText);
}

bool TFolderTree::CanExpand(TTreeNode *node)
{
    if (node->HasChildren() && node->Count() == 0 && node->Data())
        AddSubFolder(node, QByteArray(static_cast<const char *>(node->Data())));
    return TCustomTreeView::CanExpand(node);
}

QByteArray TFolderTree::GetFolderName(const ShellFolder &folder, const ShellItem &item, unsigned flags) const
{
    NameRecord record = folder.GetDisplayNameOf(item, flags);
    return NameRecordText(record, item);
}

void TFolderTree::SetNomalandSelectedIcon(TTreeNode *node, const ShellItem &item)
{
    node->SetImageIndex(ShellIconIndex(item, false));
    node->SetSelectedIndex(ShellIconIndex(item, true));
}

void TFolderTree::ReleaseTreeNodeData()
{
    for (TTreeNode *node : AllNodes())
        node->ReleaseData();  // released once, whatever runs next
}

void TFolderTree::FullExpansionEnds()
{
    // Every walk ends here, so the next starts with nothing looked up: the
    // folders may have changed in between.
    FIdentities.clear();
}

std::optional<FileIdentity> TFolderTree::NodeIdentity(const TTreeNode *node)
{
    const auto known = FIdentities.find(node);
    if (known != FIdentities.end())
        return known->second;
    std::optional<FileIdentity> identity;
    if (node->Data())
        identity = IdentityOf(static_cast<const char *>(node->Data()));
    FIdentities.emplace(node, identity);
    return identity;
}

bool TFolderTree::EntersFullExpansion(TTreeNode *node)
{
    const std::optional<FileIdentity> identity = NodeIdentity(node);
    if (!identity)
        return false;
    // A link back to a folder on the way down would repeat it forever.
    for (const TTreeNode *above = node->Parent(); above; above = above->Parent()) {
        if (NodeIdentity(above) == identity)
            return false;
    }
    // Another device below the parent: a mount point, perhaps the kernel's.
    const std::optional<FileIdentity> parent = node->Parent() ? NodeIdentity(node->Parent()) : std::nullopt;
    return !(parent && parent->Device != identity->Device
             && IsOnPseudoFileSystem(static_cast<const char *>(node->Data())));
}

namespace FolderTree {
void Register()
{
    RegisterComponent<TFolderTree>(QStringLiteral("Velk"), QStringLiteral("controls/TFolderTree.h"));
}
} // namespace FolderTree
