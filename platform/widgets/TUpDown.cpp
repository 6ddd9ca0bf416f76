/*
 * Implements a pair of arrows that steps an integer position between Min and Max and mirrors it
 * into an associated QLineEdit. The arrows sit just right of the field. An event filter on the
 * field keeps them placed and, optionally, turns the Up and Down keys into steps. Every step
 * starts from the number parsed from the field's text, falling back to Position, then wraps or
 * clamps and is written back through SetPosition. A held mouse press repeats the step on a timer
 * after an initial delay.
 */
#include "platform/widgets/TUpDown.h"

#include "platform/widgets/WidgetAccessibility.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOption>
#include <QTimer>

namespace {
// The fixed size of the arrow pair, in pixels.
constexpr int ArrowsWidth = 15;
constexpr int ArrowsHeight = 24;
// A held arrow steps once at once, again after 400 ms, and then every 80 ms.
constexpr int RepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 80;
} // namespace

// The repeat timer is a child of the widget and is deleted with it.
TUpDown::TUpDown(QWidget *parent) : QWidget(parent), FRepeat(new QTimer(this))
{
    setFocusPolicy(Qt::NoFocus);
    resize(ArrowsWidth, ArrowsHeight);
    connect(FRepeat, &QTimer::timeout, this, &TUpDown::RepeatStep);
    InstallWidgetAccessibility();
}

TUpDown::~TUpDown()
{
    // The filter is removed only if the field still exists, and QPointer is null once it is gone.
    if (FAssociate)
        FAssociate->removeEventFilter(this);
}

QLineEdit *TUpDown::Associate() const
{
    return qobject_cast<QLineEdit *>(FAssociate.data());
}

void TUpDown::SetAssociate(QLineEdit *edit)
{
    // Setting the same field again does nothing. Setting nullptr only detaches the old field.
    if (FAssociate.data() == edit)
        return;
    if (FAssociate)
        FAssociate->removeEventFilter(this);
    FAssociate = edit;
    if (!edit)
        return;
    // The arrows sit beside the field, so they share its parent.
    if (parentWidget() != edit->parentWidget()) {
        // setParent hides a widget, so the earlier hidden state is restored afterwards.
        const bool hidden = isHidden();
        setParent(edit->parentWidget());
        setVisible(!hidden);
    }
    edit->installEventFilter(this);
    Place();
}

int TUpDown::Min() const
{
    return FMin;
}

void TUpDown::SetMin(int min)
{
    // Neither bound clamps the current Position. Only Step applies them.
    FMin = min;
}

int TUpDown::Max() const
{
    return FMax;
}

void TUpDown::SetMax(int max)
{
    FMax = max;
}

int TUpDown::Position() const
{
    return FPosition;
}

void TUpDown::SetPosition(int position)
{
    // Position is stored as given, without clamping to Min or Max.
    const bool changed = position != FPosition;
    FPosition = position;
    // Always written: the field may hold typed text that the caller replaces.
    WritePosition();
    if (changed)
        emit Changed(FPosition);
}

bool TUpDown::Wrap() const
{
    return FWrap;
}

void TUpDown::SetWrap(bool wrap)
{
    FWrap = wrap;
}

bool TUpDown::Thousands() const
{
    return FThousands;
}

void TUpDown::SetThousands(bool thousands)
{
    FThousands = thousands;
}

bool TUpDown::ArrowKeys() const
{
    return FArrowKeys;
}

void TUpDown::SetArrowKeys(bool arrowKeys)
{
    FArrowKeys = arrowKeys;
}

void TUpDown::StepUp()
{
    Step(+1);
}

void TUpDown::StepDown()
{
    Step(-1);
}

void TUpDown::Step(int delta)
{
    // 64 bits: a start at the ends of int must not overflow.
    const qint64 next = qint64(StartValue()) + delta;
    qint64 value = next;
    if (next > FMax)
        value = delta > 0 ? (FWrap ? FMin : FMax) : FMax;
    else if (next < FMin)
        value = delta < 0 ? (FWrap ? FMax : FMin) : FMin;
    SetPosition(int(value));
}

int TUpDown::StartValue() const
{
    const QLineEdit *edit = Associate();
    if (!edit)
        return FPosition;
    // Accepts an optionally signed run of digits with surrounding spaces. With Thousands, it also
    // accepts comma groups of three such as "1,234", but not "12,34".
    static const QRegularExpression plain(QStringLiteral("^\\s*([+-]?\\d+)\\s*$"));
    static const QRegularExpression grouped(QStringLiteral("^\\s*([+-]?\\d{1,3}(,\\d{3})+)\\s*$"));
    const QString text = edit->text();
    QRegularExpressionMatch match = plain.match(text);
    if (!match.hasMatch() && FThousands)
        match = grouped.match(text);
    if (!match.hasMatch())
        return FPosition;
    bool ok = false;
    const int value = match.captured(1).remove(u',').toInt(&ok);
    // A number outside int makes toInt fail, and the step then starts from Position.
    return ok ? value : FPosition;
}

QString TUpDown::Text(int value) const
{
    if (!FThousands)
        return QString::number(value);
    // The C locale groups by "," in threes; its default omits the separator.
    QLocale locale = QLocale::c();
    // For example, 1234567 is written as "1,234,567".
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value);
}

void TUpDown::WritePosition()
{
    if (QLineEdit *edit = Associate())
        edit->setText(Text(FPosition));
}

void TUpDown::Place()
{
    if (!FAssociate)
        return;
    const QRect field = FAssociate->geometry();
    // The arrows' left edge meets the field's right edge, and their top aligns with the field's
    // top.
    setGeometry(field.x() + field.width(), field.y(), ArrowsWidth, ArrowsHeight);
}

bool TUpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FAssociate) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (FArrowKeys) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                if (key == Qt::Key_Up || key == Qt::Key_Down) {
                    Step(key == Qt::Key_Up ? +1 : -1);
                    // The consumed key never reaches the field, so its cursor does not move.
                    return true;
                }
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            Place();
            break;
        default:
            break;
        }
    }
    // Every other event, and every key not consumed above, is passed on unchanged.
    return QWidget::eventFilter(watched, event);
}

void TUpDown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int half = height() / 2;
    // With an odd height the lower half gets the extra pixel, for example 12 and 13 pixels for a
    // height of 25.
    const QRect halves[] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    const Arrow arrows[] = {Arrow::Up, Arrow::Down};
    const QStyle::PrimitiveElement indicators[] = {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = halves[i];
        option.state |= FPressed == arrows[i] ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
        // The arrow glyph is inset 3 pixels horizontally and 2 vertically within its bevel.
        option.rect = halves[i].adjusted(3, 2, -3, -2);
        style()->drawPrimitive(indicators[i], &option, &painter, this);
    }
}

void TUpDown::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press in the upper half steps up and anywhere below steps down. The first step happens
    // immediately, before the timer starts.
    FPressed = event->position().y() < height() / 2 ? Arrow::Up : Arrow::Down;
    update();
    RepeatStep();
    FRepeat->start(RepeatDelayMs);
}

void TUpDown::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Stops the repeat, so no step follows the release.
    FRepeat->stop();
    FPressed = Arrow::None;
    update();
}

void TUpDown::RepeatStep()
{
    if (FPressed == Arrow::None)
        return;
    // On the first timeout the timer is already running, so the interval drops from the initial
    // delay to the repeat rate.
    if (FRepeat->isActive())
        FRepeat->setInterval(RepeatIntervalMs);
    Step(FPressed == Arrow::Up ? +1 : -1);
}

QSize TUpDown::sizeHint() const
{
    return {ArrowsWidth, ArrowsHeight};
}
