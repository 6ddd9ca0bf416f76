/*
 * Implements an owner-drawn drive combo box whose list view and closed box both draw through
 * PaintItem, which prepares the painter and hands it to the virtual DrawItem via FCanvas. The list
 * is built only when window creation runs (first show or HandleNeeded, then RecreateWnd), from the
 * shell's drive table. Each item's drive letter rides in its item data. A user pick raises Click
 * and then OnChange, and SetDrive raises OnChange. Setting ItemIndex raises neither.
 */
#include "platform/shellviews/TDriveComboBox.h"

#include "platform/shell/ShellDrives.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QPainter>
#include <QShowEvent>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <cctype>
#include <cmath>

namespace {

// Hands the list's drawing to the control, one fixed-height item at a time.
class DriveItemDelegate : public QAbstractItemDelegate
{
public:
    explicit DriveItemDelegate(TDriveComboBox *combo) : QAbstractItemDelegate(combo), FCombo(combo) {}

    // Translates the view's selection and focus flags into the control's own draw-state bits, so
    // DrawItem sees the same flags in the list as in the closed box.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        int state = TDriveComboBox::odNone;
        if (option.state & QStyle::State_Selected)
            state |= TDriveComboBox::odSelected;
        if (option.state & QStyle::State_HasFocus)
            state |= TDriveComboBox::odFocused;
        FCombo->PaintItem(*painter, index.row(), option.rect, state);
    }

    // Every row gets the control's ItemHeight, whatever the font, while the width follows the
    // view.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), FCombo->ItemHeight());
    }

private:
    TDriveComboBox *FCombo;
};

} // namespace

TDriveComboBox::TDriveComboBox(QWidget *parent) : QComboBox(parent)
{
    // The delegate is parented to the combo box and so is deleted with it.
    setItemDelegate(new DriveItemDelegate(this));
    // Starts on the current drive, lower-cased like every stored letter, so CreateWnd can select
    // its item later.
    const char letter = CurrentDriveLetter();
    FDrive = char(std::tolower(static_cast<unsigned char>(letter)));
    // activated fires only for user picks, never for setCurrentIndex, which keeps SetItemIndex
    // silent.
    connect(this, &QComboBox::activated, this, &TDriveComboBox::ItemPicked);
}

TDriveComboBox::~TDriveComboBox() = default;

void TDriveComboBox::SetItemHeight(int height)
{
    FItemHeight = height;
    // updateGeometry makes the layout ask sizeHint again (it grows with the item height), and
    // doItemsLayout makes the popup re-query each row's delegate height.
    updateGeometry();
    if (view())
        view()->doItemsLayout();
    update();
}

void TDriveComboBox::SetItemIndex(int index)
{
    setCurrentIndex(index);
}

char TDriveComboBox::ItemLetter(int index) const
{
    // The letter was stored as its unsigned byte value, so converting the int back restores the
    // same char.
    return index >= 0 && index < count() ? char(itemData(index).toInt()) : char(0);
}

void TDriveComboBox::AddItem(const QString &text, char letter)
{
    // A combo box selects its first item by itself; this list does not.
    const bool nothingSelected = currentIndex() < 0;
    addItem(text, int(static_cast<unsigned char>(letter)));
    if (nothingSelected)
        setCurrentIndex(-1);
}

// A set FFontHeight is returned as stored; otherwise the height is derived as a negative pixel
// count. For example, a 9-point font at 96 dpi gives 9 × 96 / 72 = 12, returned as -12.
int TDriveComboBox::FontHeight() const
{
    if (FFontHeight != 0)
        return FFontHeight;
    const QFont current = font();
    if (current.pixelSize() > 0)
        return -current.pixelSize();
    return -int(std::lround(current.pointSizeF() * logicalDpiY() / 72.0));
}

void TDriveComboBox::SetFontHeight(int height)
{
    FFontHeight = height;
    QFont changed = font();
    // The sign is dropped and the size is kept at least 1 pixel, so -12 and +12 both become 12
    // pixels.
    changed.setPixelSize(std::max(1, std::abs(height)));
    setFont(changed);
}

void TDriveComboBox::StoreDrive(char letter)
{
    FDrive = char(std::tolower(static_cast<unsigned char>(letter)));
}

void TDriveComboBox::SetDrive(char letter)
{
    StoreDrive(letter);
    // Letters are compared case-insensitively, and the loop does not stop, so with duplicate
    // letters the last match is selected. Without a match the selection is left as it was.
    for (int i = 0; i < count(); ++i) {
        if (std::tolower(static_cast<unsigned char>(ItemLetter(i))) == FDrive)
            SetItemIndex(i);
    }
    // OnChange is raised even when no item matched.
    Change();
}

void TDriveComboBox::BuildList()
{
    clear();
    const std::vector<ShellDrive> table = ShellDriveTable();
    for (const ShellDrive &drive : table) {
        const QChar letter = QChar(std::tolower(static_cast<unsigned char>(drive.Letter)));
        // The display text is the lower-case letter, ": ", and the drive's place name. The item
        // keeps the table's own letter.
        AddItem(letter + QStringLiteral(": ") + DrivePlaceName(drive, table), drive.Letter);
    }
}

void TDriveComboBox::PaintItem(QPainter &painter, int index, const QRect &rect, int state)
{
    painter.save();
    const QPalette &colours = palette();
    const bool selected = state & odSelected;
    painter.setFont(font());
    painter.setBrush(colours.brush(selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // FCanvas is valid only for the duration of DrawItem, so an override can reach the prepared
    // painter through Canvas().
    FCanvas = &painter;
    DrawItem(index, rect, state);
    FCanvas = nullptr;
    if (state & odFocused) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect;
        // The focus frame is drawn over the same background the item got, so styles can pick a
        // contrasting colour.
        focus.backgroundColor = colours.color(selected ? QPalette::Highlight : QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    painter.restore();
}

void TDriveComboBox::DrawItem(int index, const QRect &rect, int)
{
    QPainter &canvas = *FCanvas;
    // Uses the brush that PaintItem chose (highlight or base). The text is indented 2 pixels and
    // centred vertically on one line.
    canvas.fillRect(rect, canvas.brush());
    canvas.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine, ItemText(index));
}

void TDriveComboBox::Click()
{
    if (OnClick)
        OnClick(this);
}

void TDriveComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TDriveComboBox::ItemPicked(int index)
{
    setCurrentText(itemText(index));
    Click();
    Change();
}

void TDriveComboBox::CreateWnd()
{
    BuildList();
    // The qualified call runs this class's SetDrive even where a subclass overrides it, so the
    // list built here is selected by drive letter.
    TDriveComboBox::SetDrive(FDrive);
}

QSize TDriveComboBox::sizeHint() const
{
    QSize size = QComboBox::sizeHint();
    // Leaves room for the item plus a 6-pixel frame. The default item height of 16 asks for at
    // least 22.
    size.setHeight(std::max(size.height(), FItemHeight + 6));
    return size;
}

void TDriveComboBox::showPopup()
{
    // OnDropDown runs before the popup opens, so a handler can still change the items it shows.
    if (OnDropDown)
        OnDropDown(this);
    QComboBox::showPopup();
}

void TDriveComboBox::showEvent(QShowEvent *event)
{
    QComboBox::showEvent(event);
    // Runs after the base's show handling. Only the first call creates anything, because
    // HandleNeeded returns once the handle is recorded.
    HandleNeeded();
}

void TDriveComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws only the frame and arrow. The current item is then drawn by PaintItem so it
    // matches the list's look.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The closed box shows its item highlighted only while it has the focus.
    const int state = hasFocus() ? (odSelected | odFocused) : odNone;
    painter.setClipRect(field);
    PaintItem(painter, currentIndex(), field, state);
}
