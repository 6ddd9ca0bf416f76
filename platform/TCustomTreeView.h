#pragma once

#include "platform/WindowCreation.h"

#include <QCollator>
#include <QIcon>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <functional>
#include <vector>

class TCustomTreeView;

// One node of a tree view: a text, an opaque Data pointer its owner manages,
// an image index for the normal and for the selected state, and the children
// flag that shows an expand button before any child node exists.
class TTreeNode : public QTreeWidgetItem
{
public:
    TTreeNode() : QTreeWidgetItem(UserType) {}

    QString Text() const { return text(0); }
    void SetText(const QString &text) { setText(0, text); }

    void *Data() const { return FData; }
    void SetData(void *data) { FData = data; }

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int index);

    // True when the node has child nodes or its children flag is set.
    bool HasChildren() const;
    void SetHasChildren(bool hasChildren);

    int Count() const { return childCount(); }
    TTreeNode *Item(int index) const { return static_cast<TTreeNode *>(child(index)); }
    TTreeNode *Parent() const { return static_cast<TTreeNode *>(parent()); }

    bool Expanded() const { return isExpanded(); }
    // Goes through the tree view's CanExpand / CanCollapse like a click does.
    void SetExpanded(bool expanded);

    TCustomTreeView *TreeView() const;

    // The icon follows the selection: the selected image while selected.
    QVariant data(int column, int role) const override;
    // Sibling order: the tree view's locale-aware comparison of the texts.
    bool operator<(const QTreeWidgetItem &other) const override;

private:
    void *FData = nullptr;
    int FImageIndex = -1;
    int FSelectedIndex = -1;
};

// A tree view in the manner of a component library's tree view base.
//
// Window creation (WindowCreation) runs on the first Show event or
// HandleNeeded, and again on RecreateWnd (e.g. on a BorderStyle change); the
// nodes themselves survive both.
//
// Expansion goes through the virtual CanExpand (which raises OnExpanding and
// may veto) for clicks, keys and SetExpanded alike. A node that ends up with
// no child nodes is not left expanded, but keeps its children flag.
class TCustomTreeView : public QTreeWidget, public WindowCreation
{
    Q_OBJECT
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool HideSelection READ HideSelection WRITE SetHideSelection)
    Q_PROPERTY(int Indent READ Indent WRITE SetIndent)
public:
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)
    enum TSortType { stNone, stText };

    explicit TCustomTreeView(QWidget *parent = nullptr);
    ~TCustomTreeView() override;

    // The node list.
    // Adds a node as the last child of parent (nullptr: a top-level node);
    // while sorting by text is on, at its place in the order instead.
    TTreeNode *AddChildObject(TTreeNode *parent, const QString &text, void *data);
    // Deletes every node (their Data is their owner's to release first).
    void ClearNodes();
    int NodeCount() const;
    // Every node, parents before their children.
    std::vector<TTreeNode *> AllNodes() const;
    TTreeNode *TopNode(int index) const;
    int TopCount() const { return topLevelItemCount(); }

    TTreeNode *Selected() const;
    void SetSelected(TTreeNode *node);

    // Nested; redrawing is off until the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();

    // Switching text sorting on sorts every level.
    TSortType SortType() const { return FSortType; }
    void SetSortType(TSortType sortType);
    void AlphaSort();
    // The locale-aware comparison of node texts (the user's collation; the
    // C locale has none of its own, so it gets the root collation).
    int CompareText(const QString &left, const QString &right) const;

    // Node images come from this source by index; nullptr-like (empty) for none.
    using ImageSource = std::function<QIcon(int index)>;
    void SetImages(ImageSource images);
    QIcon Image(int index) const;

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool hide);
    int Indent() const { return indentation(); }
    void SetIndent(int indent) { setIndentation(indent); }

    // Loading from a stored form.
    bool Loading() const { return FLoading; }
    // A form loader calls BeginLoading, assigns the properties, then Loaded.
    void BeginLoading() { FLoading = true; }
    virtual void Loaded();

    // Expands or collapses through CanExpand / CanCollapse.
    void ExpandNode(TTreeNode *node);
    void CollapseNode(TTreeNode *node);

    // Events. sender is the tree view.
    std::function<void(QObject *sender, TTreeNode *node, bool &allowExpansion)> OnExpanding;
    std::function<void(QObject *sender, TTreeNode *node)> OnExpanded;
    std::function<void(QObject *sender, TTreeNode *node, bool &allowCollapse)> OnCollapsing;
    std::function<void(QObject *sender, TTreeNode *node)> OnCollapsed;
    std::function<void(QObject *sender, TTreeNode *node)> OnChange;

protected:
    // Runs before every expansion; raises OnExpanding. false vetoes.
    virtual bool CanExpand(TTreeNode *node);
    virtual bool CanCollapse(TTreeNode *node);
    void CreateWnd() override {}

    void showEvent(QShowEvent *event) override;

private:
    void HandleExpanded(const QModelIndex &index);
    void HandleCollapsed(const QModelIndex &index);
    void SortLevel(QTreeWidgetItem *parent, bool climb);
    TTreeNode *NodeAt(const QModelIndex &index) const;
    // Expands or collapses without asking CanExpand / CanCollapse again.
    void SetExpandedSilently(TTreeNode *node, bool expanded);

    ImageSource FImages;
    QCollator FCollator;
    TSortType FSortType = stNone;
    TBorderStyle FBorderStyle = bsSingle;
    int FUpdateCount = 0;
    bool FReadOnly = false;
    bool FHideSelection = true;
    bool FLoading = false;
    bool FSilent = false;  // SetExpandedSilently is at work
};
