/*
 * Fills the drive drop-down from the logical drive roots, labelling each with the desktop folder's
 * display name of its root, and draws each item itself with the drive's shell icon. Window
 * creation rebuilds the list and selects the stored letter again. A pick or a SetDrive call stores
 * the letter, selects its item and passes the letter on to the linked directory list.
 */
#include "controls/TDriveComboEx.h"

#include "controls/ShellNameText.h"
#include "platform/palette/ComponentPalette.h"
#include "platform/shell/ShellDrives.h"
#include "platform/shell/ShellImageList.h"
#include "platform/shell/ShellSound.h"

#include <QEvent>
#include <QPainter>

#include <cctype>
#include <cstdlib>

namespace {
constexpr int IconLeft = 6;
constexpr int IconSize = 16;
// The text starts at 26 pixels: the icon's left edge of 6, its width of 16 and a gap of 4.
constexpr int TextLeft = IconLeft + IconSize + 4;
} // namespace

TDriveComboEx::TDriveComboEx(QWidget *parent) : TDriveComboBox(parent)
{
    // The base's drive, upper case; 0 when no drive holds the current
    // directory, as for a network path.
    FDriveLetter = char(std::toupper(static_cast<unsigned char>(Drive())));
    ChangeItemHeight();
}

void TDriveComboEx::ChangeItemHeight()
{
    // The font height can be negative, hence the absolute value; for example, -12 gives 12, which
    // is below 16, so rows stay 16 pixels high to fit the icon.
    const int height = std::abs(FontHeight());
    SetItemHeight(height > IconSize ? height : IconSize);
}

void TDriveComboEx::CreateWnd()
{
    TDriveComboBox::CreateWnd();
    BuildList();
    // The list has just been cleared and refilled, so the stored letter is looked up again among
    // the new items.
    SetDrive(FDriveLetter);
}

void TDriveComboEx::BuildList()
{
    const ShellFolder desktop = ShellFolder::Desktop();
    const std::vector<QByteArray> roots = LogicalDriveRoots();
    clear();
    for (const QByteArray &root : roots)
        AddItem(QString::fromLocal8Bit(GetDisplayName(desktop, root)), root.at(0));
}

QByteArray TDriveComboEx::GetDisplayName(const ShellFolder &folder, const QByteArray &path) const
{
    const std::optional<ShellItem> item = folder.ParseDisplayName(path);
    if (!item)
        return path;
    NameRecord record = folder.GetDisplayNameOf(*item, ShellNameInFolder);
    return NameRecordText(record, *item);
}

void TDriveComboEx::SetDrive(char letter)
{
    // Masking with 0x5F clears bits 5 and 7: 'c' (0x63) becomes 'C' (0x43), and 0 stays 0.
    const char drive = char(letter & 0x5F);
    // When an item is selected and its letter matches the current one, nothing is stored or
    // reselected; the linked list still receives the letter below.
    if (!(ItemIndex() >= 0 && drive == char(FDriveLetter & 0x5F))) {
        FDriveLetter = drive;
        StoreDrive(drive);
        if (drive == 0) {
            SetItemIndex(-1);
        } else {
            // The loop does not stop at the first match, so if letters repeat, the last matching
            // item is selected.
            for (int i = 0; i < count(); ++i) {
                if (char(ItemLetter(i) & 0x5F) == FDriveLetter)
                    SetItemIndex(i);
            }
        }
    }
    // FDirList is a QPointer, so it reads null once the list box has been destroyed.
    if (FDirList)
        FDirList->SetDrive(FDriveLetter);
}

void TDriveComboEx::changeEvent(QEvent *event)
{
    TDriveComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ChangeItemHeight();
}

void TDriveComboEx::Click()
{
    // Not the base's Click: a pick raises no OnClick (OnChange follows).
    if (ItemIndex() >= 0)
        SetDrive(ItemLetter(ItemIndex()));
}

void TDriveComboEx::DrawItem(int index, const QRect &rect, int)
{
    QPainter &canvas = *Canvas();
    const QIcon icon = ShellDriveIcon(DriveRoot(ItemLetter(index)));
    if (icon.isNull())
        PlayDefaultSound();

    canvas.fillRect(rect, canvas.brush());
    // x is fixed on the drawing surface, whatever the rectangle's left edge.
    const int iconTop = rect.top() + (ItemHeight() - IconSize) / 2;
    if (!icon.isNull())
        icon.paint(&canvas, QRect(IconLeft, iconTop, IconSize, IconSize));
    const QRect textRect(QPoint(TextLeft, rect.top()), rect.bottomRight());
    canvas.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ItemText(index));
}

namespace DriveComboEx {
void Register()
{
    RegisterComponent<TDriveComboEx>(QStringLiteral("Velk"), QStringLiteral("controls/TDriveComboEx.h"));
}
} // namespace DriveComboEx
