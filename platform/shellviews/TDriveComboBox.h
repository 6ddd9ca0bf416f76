#pragma once

#include "platform/shellviews/WindowCreation.h"

#include <QComboBox>
#include <QRect>

#include <functional>

class QPainter;

// A drop-down list of drives in the manner of a component library's drive
// combo box: owner-drawn items of one fixed height, each with a text and its
// drive letter.
//
// Drawing: for each item the control prepares the canvas (its font; for the
// selected item the highlight brush and text colour, otherwise the base
// brush and text colour), calls the virtual DrawItem, then draws the focus
// rectangle when the item has the focus. The closed box draws its current
// item the same way.
//
// Picking an item (mouse or keyboard) sets the control's text to the item's
// text, calls the virtual Click (which raises OnClick), then raises
// OnChange. Setting ItemIndex raises nothing.
//
// Window creation (WindowCreation) runs on the first Show event or
// HandleNeeded, and again on RecreateWnd. The base's CreateWnd fills the
// list with BuildList, selects its Drive's item and raises OnChange.
class TDriveComboBox : public QComboBox, public WindowCreation
{
    Q_OBJECT
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(int FontHeight READ FontHeight WRITE SetFontHeight)
public:
    enum DrawState { odNone = 0, odSelected = 1, odFocused = 2 };

    explicit TDriveComboBox(QWidget *parent = nullptr);
    ~TDriveComboBox() override;

    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int height);

    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);

    // The item's drive letter; 0 outside the list.
    char ItemLetter(int index) const;
    QString ItemText(int index) const { return itemText(index); }
    void AddItem(const QString &text, char letter);

    // The font's height in the manner of the component library: -N is a
    // character height of N pixels, +N a cell height of N pixels. Both map
    // to a Qt pixel size of N.
    int FontHeight() const;
    void SetFontHeight(int height);

    // The current drive (the lower-case letter the user sees). SetDrive is
    // virtual so that a control that takes over the selection keeps one
    // drive, whichever class it is called through.
    char Drive() const { return FDrive; }
    virtual void SetDrive(char letter);

    // Prepares the canvas and draws one item, as the list and the closed box
    // do; callable on any painter (an image in a test).
    void PaintItem(QPainter &painter, int index, const QRect &rect, int state);
    // The painter DrawItem draws on; nullptr outside drawing.
    QPainter *Canvas() const { return FCanvas; }


    std::function<void(QObject *sender)> OnChange;
    std::function<void(QObject *sender)> OnClick;
    std::function<void(QObject *sender)> OnDropDown;

    QSize sizeHint() const override;
    void showPopup() override;

protected:
    virtual void BuildList();
    virtual void DrawItem(int index, const QRect &rect, int state);
    virtual void Click();
    void CreateWnd() override;

    void Change();
    // Stores the current drive without selecting anything (for a control
    // whose own SetDrive does the selecting).
    void StoreDrive(char letter);

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ItemPicked(int index);

    QPainter *FCanvas = nullptr;
    int FItemHeight = 16;
    int FFontHeight = 0;  // 0: derived from the font
    char FDrive = 0;
};
