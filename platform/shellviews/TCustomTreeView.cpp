/*
 * Implements a tree widget whose nodes carry opaque data, image indexes and a children flag, and
 * whose expansion goes through veto hooks. Clicks, keys and double clicks are intercepted and
 * routed to ExpandNode or CollapseNode. These ask CanExpand or CanCollapse first, then change the
 * state while FSilent is set, so that the view's own expanded and collapsed signals are ignored.
 * An expansion started elsewhere is caught by HandleExpanded or HandleCollapsed and undone on a
 * veto. Siblings are ordered by the view's collator, and each node caches its text's sort key per
 * view.
 */
#include "platform/shellviews/TCustomTreeView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLocale>
#include <QShowEvent>
#include <QTreeWidgetItemIterator>

#include <deque>
#include <utility>

// ---- TTreeNode -------------------------------------------------------------

TTreeNode::~TTreeNode()
{
    // The data is released by whichever path deletes the node, whether clear(), deleting the
    // parent or the end of the view.
    ReleaseData();
}

void TTreeNode::ReleaseData()
{
    // Without data or without a release function the data is left alone. Clearing the pointer
    // afterwards makes a second call do nothing.
    if (FData && FDataRelease)
        FDataRelease(FData);
    FData = nullptr;
}

void TTreeNode::SetImageIndex(int index)
{
    FImageIndex = index;
    // data() reads the indexes from fields rather than stored roles, so the view must be told to
    // repaint.
    emitDataChanged();
}

void TTreeNode::SetSelectedIndex(int index)
{
    FSelectedIndex = index;
    emitDataChanged();
}

bool TTreeNode::HasChildren() const
{
    // The flag counts on its own: a node showing the indicator with no children yet still reports
    // children, which lets a lazy tree fill them when it is expanded.
    return childCount() > 0 || childIndicatorPolicy() == ShowIndicator;
}

void TTreeNode::SetHasChildren(bool hasChildren)
{
    // When the flag is cleared, a node that already has children keeps showing its button.
    setChildIndicatorPolicy(hasChildren ? ShowIndicator : DontShowIndicatorWhenChildless);
}

void TTreeNode::SetExpanded(bool expanded)
{
    TCustomTreeView *view = TreeView();
    // A node outside a tree view has no one to ask, so it changes directly.
    if (!view)
        return setExpanded(expanded);
    if (expanded)
        view->ExpandNode(this);
    else
        view->CollapseNode(this);
}

TCustomTreeView *TTreeNode::TreeView() const
{
    return qobject_cast<TCustomTreeView *>(treeWidget());
}

QVariant TTreeNode::data(int column, int role) const
{
    if (role == Qt::DecorationRole && column == 0) {
        const TCustomTreeView *view = TreeView();
        if (!view)
            return QVariant();
        // The selection picks which index is used. An index of -1 or an empty image source gives a
        // null icon, and so no decoration.
        const QIcon icon = view->Image(isSelected() ? FSelectedIndex : FImageIndex);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    return QTreeWidgetItem::data(column, role);
}

bool TTreeNode::operator<(const QTreeWidgetItem &other) const
{
    const TCustomTreeView *view = TreeView();
    // Without a view there is no collator, so plain QString order is used.
    if (!view)
        return text(0) < other.text(0);
    // A sibling that is not a TTreeNode has no cached key, so it is compared text against text.
    if (other.type() != UserType)
        return view->CompareText(text(0), other.text(0)) < 0;
    return SortKey(*view).compare(static_cast<const TTreeNode &>(other).SortKey(*view)) < 0;
}

const QCollatorSortKey &TTreeNode::SortKey(const TCustomTreeView &view) const
{
    // The key is rebuilt when none exists yet or when it was made for another view, since each
    // view has its own collator.
    if (!FSortKey || FSortKeyView != &view) {
        FSortKey = view.SortKeyOf(text(0));
        FSortKeyView = &view;
    }
    return *FSortKey;
}

void TTreeNode::setData(int column, int role, const QVariant &value)
{
    // Only a change to column 0's text invalidates the key, because ordering reads only that text.
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
        FSortKey.reset();
    QTreeWidgetItem::setData(column, role, value);
}

// ---- TCustomTreeView -------------------------------------------------------

TCustomTreeView::TCustomTreeView(QWidget *parent)
    : QTreeWidget(parent),
      FCollator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale())
{
    setColumnCount(1);
    header()->hide();
    setUniformRowHeights(true);  // rows are one line each; keeps large levels fast
    // The view would expand on the user's click or key before anyone could
    // veto; this class does it instead, asking CanExpand first.
    setItemsExpandable(false);
    // Applies the inactive palette at once, to match FHideSelection's default of true.
    SetHideSelection(true);
    connect(this, &QTreeView::expanded, this, &TCustomTreeView::HandleExpanded);
    connect(this, &QTreeView::collapsed, this, &TCustomTreeView::HandleCollapsed);
    // current is null when the current item is cleared, and OnChange then receives nullptr.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (OnChange)
            OnChange(this, static_cast<TTreeNode *>(current));
    });
}

TCustomTreeView::~TCustomTreeView() = default;

TTreeNode *TCustomTreeView::AddChildObject(TTreeNode *parent, const QString &text, void *data)
{
    auto *node = new TTreeNode;  // owned by its parent item from the insert on
    node->SetText(text);
    node->SetData(data);
    // Each node takes the release function in force when it is created; a later SetNodeDataRelease
    // does not reach nodes that already exist.
    node->FDataRelease = FDataRelease;
    QTreeWidgetItem *owner = parent ? static_cast<QTreeWidgetItem *>(parent) : invisibleRootItem();
    int position = owner->childCount();
    // An upper-bound binary search, so equal texts go after the existing ones. For example, with
    // siblings "a", "c", "e" and the text "d": middle 1 ("c") moves low to 2, then middle 2 ("e")
    // sets position to 2, and the node is inserted at 2.
    if (FSortType == stText) {
        // The first sibling that sorts after the new text.
        int low = 0;
        while (low < position) {
            const int middle = (low + position) / 2;
            if (CompareText(text, owner->child(middle)->text(0)) < 0)
                position = middle;
            else
                low = middle + 1;
        }
    }
    owner->insertChild(position, node);
    return node;
}

void TCustomTreeView::ClearNodes()
{
    // clear() deletes every item, and each TTreeNode destructor releases its own data.
    clear();
}

int TCustomTreeView::NodeCount() const
{
    // This walks the whole tree, so its cost grows with the number of nodes.
    return int(AllNodes().size());
}

std::vector<TTreeNode *> TCustomTreeView::AllNodes() const
{
    std::vector<TTreeNode *> nodes;
    // The iterator needs a non-const widget but only reads. It visits depth first, parents before
    // children.
    for (QTreeWidgetItemIterator it(const_cast<TCustomTreeView *>(this)); *it; ++it)
        nodes.push_back(static_cast<TTreeNode *>(*it));
    return nodes;
}

TTreeNode *TCustomTreeView::TopNode(int index) const
{
    return static_cast<TTreeNode *>(topLevelItem(index));
}

TTreeNode *TCustomTreeView::Selected() const
{
    QTreeWidgetItem *current = currentItem();
    // The current item wins if it is selected; otherwise the first entry of selectedItems is used.
    if (current && current->isSelected())
        return static_cast<TTreeNode *>(current);
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? nullptr : static_cast<TTreeNode *>(selected.first());
}

void TCustomTreeView::SetSelected(TTreeNode *node)
{
    setCurrentItem(node);
}

void TCustomTreeView::BeginUpdate()
{
    // Only the outermost pair switches painting. After Begin, Begin, End, painting stays off until
    // the second End.
    if (FUpdateCount++ == 0)
        setUpdatesEnabled(false);
}

void TCustomTreeView::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes below zero.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        setUpdatesEnabled(true);
}

void TCustomTreeView::SetSortType(TSortType sortType)
{
    // Setting the same type does nothing. Switching to stNone keeps the present order.
    if (sortType == FSortType)
        return;
    FSortType = sortType;
    if (FSortType == stText)
        AlphaSort();
}

void TCustomTreeView::AlphaSort()
{
    SortLevel(invisibleRootItem(), true);
}

void TCustomTreeView::SortLevel(QTreeWidgetItem *parent, bool climb)
{
    // A level that is in order already is left alone: one pass of
    // comparisons instead of a sort, and no layout change for the view.
    const int count = parent->childCount();
    for (int i = 1; i < count; ++i) {
        // One out-of-order neighbouring pair, judged by TTreeNode::operator<, is enough to sort
        // the whole level.
        if (*parent->child(i) < *parent->child(i - 1)) {
            // sortChildren sorts only this level; the climb below takes care of deeper levels.
            parent->sortChildren(0, Qt::AscendingOrder);
            break;
        }
    }
    if (climb) {
        for (int i = 0; i < count; ++i) {
            // Leaves are skipped; the recursion enters only nodes that have children.
            if (parent->child(i)->childCount() > 0)
                SortLevel(parent->child(i), true);
        }
    }
}

int TCustomTreeView::CompareText(const QString &left, const QString &right) const
{
    return FCollator.compare(left, right);
}

void TCustomTreeView::SetImages(ImageSource images)
{
    FImages = std::move(images);
    viewport()->update();
}

QIcon TCustomTreeView::Image(int index) const
{
    // An empty source or a negative index gives a null icon, which data() turns into no
    // decoration.
    return FImages && index >= 0 ? FImages(index) : QIcon();
}

void TCustomTreeView::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    // Read-only turns off every in-place edit trigger. Otherwise editing starts on a double click,
    // the edit key, or a click on an already selected node.
    setEditTriggers(readOnly ? NoEditTriggers : (DoubleClicked | EditKeyPressed | SelectedClicked));
}

void TCustomTreeView::SetBorderStyle(TBorderStyle style)
{
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    setFrameShape(style == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    // Window creation runs again after the frame change; the nodes survive it.
    RecreateWnd();
}

void TCustomTreeView::SetHideSelection(bool hide)
{
    FHideSelection = hide;
    // Without the focus the selection is drawn like the background.
    QPalette colours = palette();
    // Colours come from the application defaults rather than the current palette, so switching the
    // setting back restores the normal highlight.
    const QPalette defaults = QApplication::palette(this);
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     hide ? defaults.color(QPalette::Inactive, QPalette::Base)
                          : defaults.color(QPalette::Inactive, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     hide ? defaults.color(QPalette::Inactive, QPalette::Text)
                          : defaults.color(QPalette::Inactive, QPalette::HighlightedText));
    setPalette(colours);
}

void TCustomTreeView::Loaded()
{
    FLoading = false;
}

void TCustomTreeView::showEvent(QShowEvent *event)
{
    QTreeWidget::showEvent(event);
    // Window creation is started once the view is shown for the first time.
    HandleNeeded();
}

bool TCustomTreeView::CanExpand(TTreeNode *node)
{
    bool allow = true;
    // Handlers receive allow already true and may set it to false. With no handler the answer is
    // yes.
    if (OnExpanding)
        OnExpanding(this, node, allow);
    return allow;
}

bool TCustomTreeView::CanCollapse(TTreeNode *node)
{
    bool allow = true;
    if (OnCollapsing)
        OnCollapsing(this, node, allow);
    return allow;
}

// The childCount check runs after CanExpand, so an OnExpanding handler can add the children of a
// lazily filled node. If it adds none, the node stays collapsed but keeps its flag.
void TCustomTreeView::ExpandNode(TTreeNode *node)
{
    // A node without children and without the children flag has nothing to
    // expand; it is not even asked.
    if (!node || node->isExpanded() || !node->HasChildren() || !CanExpand(node) || node->childCount() == 0)
        return;
    // setExpanded makes the view emit expanded. FSilent stops HandleExpanded from asking again or
    // raising OnExpanded a second time.
    SetExpandedSilently(node, true);
    if (OnExpanded)
        OnExpanded(this, node);
}

void TCustomTreeView::CollapseNode(TTreeNode *node)
{
    if (!node || !node->isExpanded() || !CanCollapse(node))
        return;
    SetExpandedSilently(node, false);
    if (OnCollapsed)
        OnCollapsed(this, node);
}

bool TCustomTreeView::EntersFullExpansion(TTreeNode *)
{
    return true;
}

void TCustomTreeView::FullExpand(TTreeNode *node)
{
    if (!node)
        return;
    // The guard calls FullExpansionEnds however the function leaves, whether it returns or an
    // exception is thrown.
    struct Walk
    {
        TCustomTreeView &View;
        ~Walk() { View.FullExpansionEnds(); }
    } walk{*this};

    struct Pending
    {
        TTreeNode *Node;
        int Level;
    };
    // A breadth-first queue of nodes and their depth below the start, which is level 0.
    std::deque<Pending> pending{{node, 0}};
    int expanded = 0;
    // The count bound ends the walk after 1000 expanded nodes, even when the queue still holds
    // more.
    while (!pending.empty() && expanded < FullExpandCount) {
        const Pending next = pending.front();
        pending.pop_front();
        ExpandNode(next.Node);
        // A vetoed or childless node is neither counted nor has its children queued.
        if (!next.Node->isExpanded())
            continue;
        ++expanded;
        // A node at level 32 is expanded, but its children are not queued. Expansion therefore
        // reaches at most 32 levels below the start.
        if (next.Level == FullExpandLevels)
            continue;
        // The children are read after ExpandNode, so those an OnExpanding handler added are
        // included.
        for (int i = 0; i < next.Node->Count(); ++i) {
            TTreeNode *child = next.Node->Item(i);
            if (child->HasChildren() && EntersFullExpansion(child))
                pending.push_back({child, next.Level + 1});
        }
    }
}

void TCustomTreeView::Toggle(TTreeNode *node)
{
    if (node->isExpanded())
        CollapseNode(node);
    else
        ExpandNode(node);
}

bool TCustomTreeView::IsOnExpandButton(const TTreeNode *node, const QPoint &point) const
{
    // A node without children has no button at all. A top-level node has none when the root is not
    // decorated.
    if (!node->HasChildren() || (!node->parent() && !rootIsDecorated()))
        return false;
    // The button fills the indentation step just before the item's text.
    const QRect item = visualItemRect(node);
    // For example, with the item starting at x 40 and an indentation of 20, the button covers x 20
    // to 39. In a right-to-left layout it starts just past the item's right edge.
    const QRect button = isRightToLeft() ? QRect(item.right() + 1, item.top(), indentation(), item.height())
                                         : QRect(item.left() - indentation(), item.top(), indentation(), item.height());
    return button.contains(point);
}

void TCustomTreeView::keyPressEvent(QKeyEvent *event)
{
    if (auto *node = static_cast<TTreeNode *>(currentItem())) {
        int key = event->key();
        // Swapping the arrow keys in right-to-left layouts makes Right always mean "go deeper" and
        // Left "go back".
        if (isRightToLeft() && (key == Qt::Key_Left || key == Qt::Key_Right))
            key = key == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;
        switch (key) {
        case Qt::Key_Plus:
            // Plus, Minus and Asterisk return here without reaching the base class, so the view
            // does not act on them as well.
            return ExpandNode(node);
        case Qt::Key_Minus:
            return CollapseNode(node);
        case Qt::Key_Asterisk:
            return FullExpand(node);
        case Qt::Key_Right:
            if (!node->isExpanded() && node->HasChildren())
                return ExpandNode(node);
            break;  // expanded: the view moves into the first child
        case Qt::Key_Left:
            if (node->isExpanded())
                return CollapseNode(node);
            break;  // collapsed: the view moves to the parent
        default:
            break;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void TCustomTreeView::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    auto *node = static_cast<TTreeNode *>(itemAt(point));
    // A left press on the button toggles through the veto hooks and never reaches the base class,
    // so it does not change the selection or the current node.
    if (node && event->button() == Qt::LeftButton && IsOnExpandButton(node, point))
        return Toggle(node);
    QTreeWidget::mousePressEvent(event);
}

void TCustomTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    auto *node = static_cast<TTreeNode *>(itemAt(point));
    if (node && IsOnExpandButton(node, point))
        return;  // the press already toggled it
    // The persistent index becomes invalid if a handler removes the row. The NoState check after
    // the base call skips the toggle when the double click opened an editor.
    const QPersistentModelIndex index = indexAt(point);
    QTreeWidget::mouseDoubleClickEvent(event);  // doubleClicked, activated, or editing
    // A handler of those may have removed the node.
    if (index.isValid() && expandsOnDoubleClick() && state() == NoState && NodeAt(index)->HasChildren())
        Toggle(NodeAt(index));
}

TTreeNode *TCustomTreeView::NodeAt(const QModelIndex &index) const
{
    return static_cast<TTreeNode *>(itemFromIndex(index));
}

void TCustomTreeView::SetExpandedSilently(TTreeNode *node, bool expanded)
{
    // setExpanded emits expanded or collapsed synchronously, so the handlers see the flag set
    // while it runs.
    FSilent = true;
    node->setExpanded(expanded);
    FSilent = false;
}

void TCustomTreeView::HandleExpanded(const QModelIndex &index)
{
    // Something called the view's own expand(): the node is expanded
    // already. Undo it when CanExpand vetoes or there is nothing to show.
    if (FSilent)
        return;
    TTreeNode *node = NodeAt(index);
    if (!node)
        return;
    // An outside expansion that is vetoed, or that has nothing to show, is rolled back silently,
    // so no OnExpanded or OnCollapsed is raised for it.
    if (!CanExpand(node) || node->childCount() == 0)
        return SetExpandedSilently(node, false);
    if (OnExpanded)
        OnExpanded(this, node);
}

void TCustomTreeView::HandleCollapsed(const QModelIndex &index)
{
    if (FSilent)
        return;
    TTreeNode *node = NodeAt(index);
    if (!node)
        return;
    // A vetoed outside collapse is reverted by expanding the node again silently, so OnCollapsed
    // is not raised.
    if (!CanCollapse(node))
        return SetExpandedSilently(node, true);
    if (OnCollapsed)
        OnCollapsed(this, node);
}
