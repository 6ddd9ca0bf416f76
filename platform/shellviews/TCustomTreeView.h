#pragma once

#include "platform/shellviews/WindowCreation.h"

#include <QCollator>
#include <QIcon>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <functional>
#include <optional>
#include <vector>

class TCustomTreeView;

// One node of a tree view: a text, an opaque Data pointer its owner manages,
// an image index for the normal and for the selected state, and the children
// flag that shows an expand button before any child node exists.
//
// A node created by its tree view carries the view's data release: whatever
// deletes the node (the view's clear(), deleting it or its parent, the
// view's end), its Data goes with it.
class TTreeNode : public QTreeWidgetItem
{
public:
    using DataRelease = void (*)(void *data);

    TTreeNode() : QTreeWidgetItem(UserType) {}
    ~TTreeNode() override;

    QString Text() const { return text(0); }
    void SetText(const QString &text) { setText(0, text); }

    void *Data() const { return FData; }
    void SetData(void *data) { FData = data; }
    // Releases Data now (through the data release, if any) and clears it.
    void ReleaseData();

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
    // Keeps the text's collation key current.
    void setData(int column, int role, const QVariant &value) override;

private:
    friend class TCustomTreeView;

    // The text's collation key in its view's collation, made at the first
    // comparison: sorting a level of thousands compares each text many times.
    const QCollatorSortKey &SortKey(const TCustomTreeView &view) const;

    void *FData = nullptr;
    DataRelease FDataRelease = nullptr;
    mutable std::optional<QCollatorSortKey> FSortKey;
    mutable const TCustomTreeView *FSortKeyView = nullptr;
    int FImageIndex = -1;
    int FSelectedIndex = -1;
};

// A tree view in the manner of a component library's tree view base.
//
// Window creation (WindowCreation) runs on the first Show event or
// HandleNeeded, and again on RecreateWnd (e.g. on a BorderStyle change); the
// nodes themselves survive both.
//
// Expansion asks the virtual CanExpand (which raises OnExpanding and may
// veto) before anything expands, for clicks on the expand button, double
// clicks, keys (Right, Left, +, -, *) and SetExpanded alike; a veto leaves the
// node and the view's expanded/collapsed signals alone. (Qt's own expand()
// called from outside is checked afterwards and undone on a veto.) A node
// that ends up with no child nodes is not left expanded, but keeps its
// children flag.
//
// The * key expands the current node and its descendants (FullExpand),
// within bounds, so that a tree that loads lazily cannot make it run forever.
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
    // Deletes every node, releasing their Data through the data release.
    void ClearNodes();
    // How the Data of the nodes AddChildObject creates is released when a
    // node is deleted; nullptr: it is left alone.
    void SetNodeDataRelease(TTreeNode::DataRelease release) { FDataRelease = release; }
    int NodeCount() const;
    // Every node, parents before their children.
    std::vector<TTreeNode *> AllNodes() const;
    TTreeNode *TopNode(int index) const;
    int TopCount() const { return topLevelItemCount(); }

    // The selected node (not merely the current one: after focus-in Qt makes
    // a node current without selecting it); nullptr when none is.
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
    QCollatorSortKey SortKeyOf(const QString &text) const { return FCollator.sortKey(text); }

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

    // Expands node and, breadth first, the descendants it reaches, each
    // through CanExpand, entering only those EntersFullExpansion agrees to.
    // At most FullExpandLevels levels below node and FullExpandCount nodes
    // are expanded; whatever lies beyond stays as it was, to be expanded on
    // demand.
    void FullExpand(TTreeNode *node);
    static constexpr int FullExpandLevels = 32;
    static constexpr int FullExpandCount = 1000;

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
    // Whether FullExpand may expand node, a descendant of where it started;
    // every node by default.
    virtual bool EntersFullExpansion(TTreeNode *node);
    // Runs when a FullExpand ends, also by an exception, for a subclass that
    // keeps what it learns during the walk; nothing by default.
    virtual void FullExpansionEnds() {}
    void CreateWnd() override {}

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void HandleExpanded(const QModelIndex &index);
    void HandleCollapsed(const QModelIndex &index);
    void SortLevel(QTreeWidgetItem *parent, bool climb);
    TTreeNode *NodeAt(const QModelIndex &index) const;
    // Expands or collapses without asking CanExpand / CanCollapse again.
    void SetExpandedSilently(TTreeNode *node, bool expanded);
    void Toggle(TTreeNode *node);
    // Whether point (viewport coordinates) is on node's expand button.
    bool IsOnExpandButton(const TTreeNode *node, const QPoint &point) const;

    ImageSource FImages;
    TTreeNode::DataRelease FDataRelease = nullptr;
    QCollator FCollator;
    TSortType FSortType = stNone;
    TBorderStyle FBorderStyle = bsSingle;
    int FUpdateCount = 0;
    bool FReadOnly = false;
    bool FHideSelection = true;
    bool FLoading = false;
    bool FSilent = false;  // SetExpandedSilently is at work
};
