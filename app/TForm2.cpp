/*
 * Builds the target editor: seven labels, seven line edits (the six date-time fields each paired
 * with an up-down spinner), and OK and Cancel buttons, all at fixed pixel positions on a
 * fixed-size form. The constructor registers the new editor as Form2, and the destructor clears
 * that pointer only when it still names this editor. The caller fills FTargetNo and the fields.
 * btnOKClick then writes the slot to the settings file and updates Form1's copies of the slot, so
 * the countdown sees them on its next tick. A comment longer than the field can hold is kept whole
 * in FWholeComment while the field shows it cut.
 */
#include "app/TForm2.h"

#include "app/KeyboardFocusSelection.h"
#include "app/PixelFont.h"
#include "app/SettingsSchema.h"
#include "app/TForm1.h"
#include "platform/application/TApplication.h"
#include "platform/ini/TIniFile.h"
#include "platform/text/DisplayText.h"
#include "platform/widgets/TUpDown.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <utility>

TForm2 *Form2 = nullptr;

namespace {
// Every widget of the editor uses the gothic face, sized in pixels rather than points: 16 for
// labels and fields, 12 for the form as a whole.
QFont FaceAtPixels(int pixels)
{
    return PixelFont(GothicFace(), pixels);
}

QLabel *MakeLabel(QWidget *form, const char *name, const QString &caption, int left, int top, int width)
{
    auto *label = new QLabel(caption, form);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(FaceAtPixels(16));
    label->setGeometry(left, top, width, 17);
    return label;
}

QLineEdit *MakeEdit(QWidget *form, const char *name, const QString &text, int left, int top, int width)
{
    auto *edit = new QLineEdit(text, form);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFont(FaceAtPixels(16));
    edit->setGeometry(left, top, width, 24);
    return edit;
}

// The spinner starts at its minimum and is set to wrap. It takes no focus, so Tab passes over it
// from field to field.
TUpDown *MakeUpDown(QWidget *form, const char *name, QLineEdit *associate, int left, int top,
                    int min, int max, bool thousands)
{
    auto *upDown = new TUpDown(form);
    upDown->setObjectName(QString::fromLatin1(name));
    upDown->SetMin(min);
    upDown->SetMax(max);
    upDown->SetPosition(min);
    upDown->SetWrap(true);
    upDown->SetThousands(thousands);
    upDown->SetArrowKeys(true);
    upDown->SetAssociate(associate);
    upDown->setGeometry(left, top, 15, 24);
    upDown->setFocusPolicy(Qt::NoFocus);
    return upDown;
}

QPushButton *MakeButton(QWidget *form, const char *name, const QString &caption, int left)
{
    auto *button = new QPushButton(caption, form);
    button->setObjectName(QString::fromLatin1(name));
    // All buttons share one row at y 152, 29 pixels high, inside the 194-pixel form.
    button->setGeometry(left, 152, 73, 29);
    // Enter is routed by the form itself (keyPressEvent), not by the button.
    button->setAutoDefault(false);
    return button;
}
} // namespace

TForm2::TForm2()
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("指定日の設定"));
    setFont(FaceAtPixels(12));
    setFixedSize(268, 194);
    setAttribute(Qt::WA_DeleteOnClose);  // every close, whatever its cause

    Label1 = MakeLabel(this, "Label1", QStringLiteral("コメント："), 8, 20, 57);
    Label2 = MakeLabel(this, "Label2", QStringLiteral("年："), 8, 56, 25);
    Label3 = MakeLabel(this, "Label3", QStringLiteral("月："), 8, 84, 25);
    Label4 = MakeLabel(this, "Label4", QStringLiteral("日："), 8, 112, 25);
    Label5 = MakeLabel(this, "Label5", QStringLiteral("時："), 140, 56, 25);
    Label6 = MakeLabel(this, "Label6", QStringLiteral("分："), 140, 84, 25);
    Label7 = MakeLabel(this, "Label7", QStringLiteral("秒："), 140, 112, 25);

    btnOK = MakeButton(this, "btnOK", QStringLiteral("OK"), 52);
    btnCancel = MakeButton(this, "btnCancel", QStringLiteral("ｷｬﾝｾﾙ"), 152);
    // Cancel is the default, so Enter confirms nothing unless OK holds the focus (see
    // keyPressEvent).
    btnCancel->setDefault(true);

    edComment = MakeEdit(this, "edComment", QString(), 68, 16, 189);
    // The fields start at the lowest values their spinners allow, for example year 1999, the
    // minimum of udYear.
    edYear = MakeEdit(this, "edYear", QStringLiteral("1999"), 36, 52, 73);
    edMonth = MakeEdit(this, "edMonth", QStringLiteral("1"), 36, 80, 73);
    edDay = MakeEdit(this, "edDay", QStringLiteral("1"), 36, 108, 73);
    edHour = MakeEdit(this, "edHour", QStringLiteral("0"), 168, 52, 73);
    edMin = MakeEdit(this, "edMin", QStringLiteral("0"), 168, 80, 73);
    edSec = MakeEdit(this, "edSec", QStringLiteral("0"), 168, 108, 73);

    udYear = MakeUpDown(this, "udYear", edYear, 109, 52, 1999, 3000, false);
    udMonth = MakeUpDown(this, "udMonth", edMonth, 109, 80, 1, 12, true);
    udDay = MakeUpDown(this, "udDay", edDay, 109, 108, 1, 31, false);
    udHour = MakeUpDown(this, "udHour", edHour, 241, 52, 0, 23, false);
    udMin = MakeUpDown(this, "udMin", edMin, 241, 80, 0, 59, false);
    udSec = MakeUpDown(this, "udSec", edSec, 241, 108, 0, 59, false);

    // Each pass links one widget to the next: i = 1 links edComment to edYear, and nine widgets
    // take eight calls.
    QWidget *tabOrder[] = {edComment, edYear, edMonth, edDay, edHour, edMin, edSec, btnOK, btnCancel};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    edComment->setFocus();

    // Each label names its field for screen readers; every field selects its
    // text when the keyboard brings the focus to it.
    auto *selection = new KeyboardFocusSelection(this);
    const std::pair<QLabel *, QLineEdit *> fields[] = {{Label1, edComment}, {Label2, edYear}, {Label3, edMonth},
                                                       {Label4, edDay},     {Label5, edHour}, {Label6, edMin},
                                                       {Label7, edSec}};
    for (const auto &[label, field] : fields) {
        label->setBuddy(field);
        selection->Install(field);
    }

    connect(btnOK, &QPushButton::clicked, this, Guard([this] { btnOKClick(btnOK); }));
    connect(btnCancel, &QPushButton::clicked, this, Guard([this] { btnCancelClick(btnCancel); }));

    // Owned by the application: when the program ends with the editor still
    // open, it goes with it, writing nothing.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);

    // Set last, once every widget exists, so Form2 always names the most recently built editor.
    Form2 = this;
}

TForm2::~TForm2()
{
    // When a newer editor was built after this one, Form2 already names it and must stay as it is.
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::btnOKClick(QObject *)
{
    // An editor without a valid slot has nothing it may write.
    if (!IsSlotNumber(FTargetNo) || !Form1) {
        close();
        return;
    }
    TIniFile ini(Form1->IniFileName());
    const QString comment = Comment();
    // The field texts are joined as typed, with no padding or checking. The result is converted
    // only on the main window's tick, which reports a text that does not convert.
    const QString date = edYear->text() + u'/' + edMonth->text() + u'/' + edDay->text() + u' '
                         + edHour->text() + u':' + edMin->text() + u':' + edSec->text();
    WriteSlot(ini, FTargetNo, {comment, date});
    // FTargetNo counts slots from 1, so slot 1 is entry 0.
    Form1->FSlotComments[FTargetNo - 1] = comment;
    // Only the active slot has copies on the main window; another slot is read back from the file
    // when it is activated.
    if (Form1->FActiveTarget == FTargetNo) {
        Form1->FActiveComment = comment;
        Form1->FActiveDate = date;
    }
    close();
}

// For example, with maxLength 32767 (the QLineEdit default), a comment of 40000 characters is kept
// whole and shown cut, while a 10-character one is shown as it is.
void TForm2::SetComment(const QString &comment)
{
    // Laying out a line costs in proportion to its length (a megabyte takes
    // seconds), so the field shows at most its own length limit of a longer
    // comment, while the editor keeps the comment whole.
    if (comment.size() <= edComment->maxLength()) {
        // Null rather than empty, because Comment() tests isNull to tell whether the field shows a
        // cut comment.
        FWholeComment = QString();
        edComment->setText(comment);
        return;
    }
    FWholeComment = comment;
    edComment->setText(ShownComment());
}

QString TForm2::ShownComment() const
{
    return CutForDisplay(FWholeComment, edComment->maxLength());
}

// As long as the field still shows exactly the cut text, the whole comment is returned. Any edit
// makes the field's own text the comment.
QString TForm2::Comment() const
{
    const QString text = edComment->text();
    return !FWholeComment.isNull() && text == ShownComment() ? FWholeComment : text;
}

void TForm2::btnCancelClick(QObject *)
{
    close();
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the default button, Cancel, unless OK has the focus.
    // Escape is left alone: no button answers to it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        (focusWidget() == btnOK ? btnOK : btnCancel)->click();
        return;
    }
    // All other keys, Escape included, get the default handling.
    QWidget::keyPressEvent(event);
}

void TForm2::showEvent(QShowEvent *event)
{
    // Centres only once, on the first show the program itself asks for. Spontaneous shows come
    // from the window system and leave the position alone.
    if (!FCentred && !event->spontaneous()) {
        FCentred = true;
        if (const QScreen *where = screen()) {
            // The frame includes the title bar, so the whole window is centred in the screen's
            // available area.
            QRect frame = frameGeometry();
            frame.moveCenter(where->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}
