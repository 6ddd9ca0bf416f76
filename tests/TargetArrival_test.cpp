// Telling the user that the active target has arrived: a real main window on
// a temporary Vespera.ini, driven by ticks of the injected clock, button
// clicks and menu commands; notifications are recorded instead of sent.
#include "app/TForm1.h"
#include "controls/TSpeedButtonEx.h"
#include "platform/application/TApplication.h"
#include "platform/ini/TIniFile.h"
#include "platform/notifications/DesktopNotifier.h"
#include "tests/support/CountdownTarget.h"
#include "tests/support/FixedNow.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/RecordingSink.h"

#include <QAction>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Slot 1 is due at the countdown target (TargetText), slot 2 half a minute
// later; slot 3's Date names a day that February does not have.
const QByteArray Slots = QByteArrayLiteral("[Target1]\nComment=試験|明日の午後\nDate=2024/6/15 12:0:0\n"
                                           "[Target2]\nComment=会議\nDate=2024/6/15 12:0:30\n"
                                           "[Target3]\nComment=壊れた日付\nDate=2024/2/30 9:0:0\n");

// The bodies of the notifications, for a failure message.
std::string Bodies(const std::vector<DesktopNotification> &notifications)
{
    QStringList bodies;
    for (const DesktopNotification &notification : notifications)
        bodies << notification.Body;
    return bodies.join(u',').toStdString();
}

// One action of a table row. Only the fields its Kind names are used; the others keep their
// defaults.
struct Step
{
    enum Kind { Tick, Click, StoreDate, Choose } What;
    double Seconds = 0;                // Tick: the moment, in seconds after slot 1's target
    int Slot = 0;                      // Click, StoreDate
    QString Date{};                    // StoreDate: the new Date text, written as by hand
    QAction *TForm1::*Item = nullptr;  // Choose: a view-mode menu item
};
// Aggregate initialisation fills members in declaration order, so each factory passes zeros for
// the fields before the one it sets.
Step TickAt(double seconds) { return {Step::Tick, seconds}; }
Step ClickSlot(int slot) { return {Step::Click, 0, slot}; }
Step StoreDate(int slot, const QString &date) { return {Step::StoreDate, 0, slot, date}; }
Step Choose(QAction *TForm1::*item) { return {Step::Choose, 0, 0, QString(), item}; }

struct Notice
{
    const char *Summary;
    const char *Body;
};
// The summary is the comment's part before its first bar. The body is the Date of slot 1 or slot 2
// written with zero padding.
const Notice FirstNotice{"試験", "2024/06/15 12:00:00 になりました"};
const Notice SecondNotice{"会議", "2024/06/15 12:00:30 になりました"};

// ActiveAtStart is written as ActiveTarget in [Common], where 0 means no active slot.
struct ArrivalRow
{
    const char *Name;
    int ActiveAtStart;
    std::vector<Step> Steps;
    std::vector<Notice> Expected;
};

class TargetArrivalTest : public MainWindowFixture
{
protected:
    // Each call builds a new form from a freshly written file, after dropping the previous form.
    // The window is shown and exposed so that mouse clicks reach its buttons.
    void Start(int activeTarget, const QByteArray &targets = Slots)
    {
        Form.reset();
        WriteIni("[Common]\nActiveTarget=" + QByteArray::number(activeTarget) + "\n" + targets);
        Form = OpenForm();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    // One tick of the timer at the given moment; an error it raises goes to
    // the (recording) error display, as from the running timer.
    void Tick(double seconds)
    {
        // A tick 'seconds' after the target sets the clock to SecondsBefore(-seconds); for
        // example, TickAt(-5) puts it five seconds before the target.
        Clock.Set(SecondsBefore(-seconds));
        // Calls the timer handler directly instead of waiting for the timer; Guard sends any error
        // it raises to the recorded error display.
        Guard([this] { Form->Timer1Timer(Form->Timer1); })();
    }

    TSpeedButtonEx *Button(int slot) const
    {
        // Buttons are found by object name with the slot number appended.
        return Form->findChild<TSpeedButtonEx *>(QStringLiteral("SpeedButtonEx") + QString::number(slot));
    }

    QByteArray IniBytes() const
    {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The sinks record message boxes and notifications instead of showing them; the clock starts
    // one minute before the target.
    RecordingSink<MessageBoxRequest> Boxes{TApplication::MessageBoxSeam()};
    RecordingSink<DesktopNotification> Notices{DesktopNotifier::SinkSeam()};
    FixedNow Clock{SecondsBefore(60)};
    std::unique_ptr<TForm1> Form;
};

} // namespace

TEST_F(TargetArrivalTest, NotifiesOnceWhenTheActiveCountCrossesZero)
{
    // Each row starts a fresh form, runs its steps in order and compares the notices recorded. The
    // 'crossing' row gets its one notice at the tick one second past. A tick 0.999 seconds past
    // gives none, and so does a slot already past when the form starts.
    const ArrivalRow rows[] = {
        {"crossing the moment", 1, {TickAt(-5), TickAt(0.9), TickAt(1), TickAt(1.1), TickAt(60)}, {FirstNotice}},
        {"a hair before zero", 1, {TickAt(-5), TickAt(0.999)}, {}},
        {"a late tick after a suspend", 1, {TickAt(-5), TickAt(3 * 3600), TickAt(3 * 3600 + 0.1)}, {FirstNotice}},
        {"already past at start-up", 1, {TickAt(1), TickAt(2), TickAt(60)}, {}},
        {"no active slot", 0, {TickAt(-5), TickAt(5)}, {}},
        {"a Date that does not convert", 3, {TickAt(-5), TickAt(5)}, {}},
        {"a Date broken before the moment and mended after it",
         1,
         {TickAt(-5), StoreDate(1, "2024/6/15 25:0:0"), ClickSlot(1), TickAt(-1), TickAt(5),
          StoreDate(1, TargetText), ClickSlot(1), TickAt(6)},
         {}},
        {"mode changes before and after the moment",
         1,
         {TickAt(-5), Choose(&TForm1::mnuView_target_mode2), TickAt(-1), Choose(&TForm1::mnuView_remainder_mode3),
          TickAt(1), Choose(&TForm1::mnuView_target_mode1), Choose(&TForm1::mnuView_remainder_mode1), TickAt(2),
          Choose(&TForm1::mnuView_target_mode0), TickAt(3)},
         {FirstNotice}},
        {"switching to a slot already past", 1, {TickAt(40), ClickSlot(2), TickAt(41)}, {}},
        {"switching to a slot before its moment", 1, {TickAt(20), ClickSlot(2), TickAt(29), TickAt(31.1)},
         {SecondNotice}},
        {"switching away and back after the moment",
         1,
         {TickAt(-5), TickAt(1), ClickSlot(2), TickAt(2), ClickSlot(1), TickAt(3), TickAt(4)},
         {FirstNotice}},
        {"the moment passes while another slot is active",
         1,
         {TickAt(-5), ClickSlot(2), TickAt(-1), TickAt(5), ClickSlot(1), TickAt(6)},
         {}},
        {"the clock set back and the moment crossed again", 1, {TickAt(-5), TickAt(1), TickAt(-10), TickAt(1)},
         {FirstNotice}},
        {"a new Date arriving",
         1,
         {TickAt(-5), TickAt(1), StoreDate(1, "2024/6/15 12:1:0"), ClickSlot(1), TickAt(2), TickAt(61.1)},
         {FirstNotice, {"試験", "2024/06/15 12:01:00 になりました"}}},
        {"a new Date already past",
         1,
         {TickAt(-5), StoreDate(1, "2024/6/15 11:0:0"), ClickSlot(1), TickAt(-4), TickAt(5)},
         {}},
    };
    for (const ArrivalRow &row : rows) {
        SCOPED_TRACE(row.Name);
        Start(row.ActiveAtStart);
        // Notices raised during start-up are cleared, so only those from the steps count.
        Notices.Recorded.clear();
        // The bytes are taken after start-up and again after each StoreDate, so the final check
        // catches any write made by the clock itself.
        QByteArray ini = IniBytes();
        for (const Step &step : row.Steps) {
            switch (step.What) {
            case Step::Tick:
                Tick(step.Seconds);
                break;
            case Step::Click:
                QTest::mouseClick(Button(step.Slot), Qt::LeftButton);
                break;
            case Step::StoreDate:
                // Writes through a separate TIniFile, as an edit outside the form would; the rows
                // follow it with a click on that slot.
                TIniFile(IniPath()).WriteString(QStringLiteral("Target") + QString::number(step.Slot),
                                                QStringLiteral("Date"), step.Date);
                ini = IniBytes();
                break;
            case Step::Choose:
                (Form.get()->*step.Item)->trigger();
                break;
            }
        }
        // ASSERT, so that a count mismatch stops before Recorded is indexed by the expected rows.
        ASSERT_EQ(Notices.Recorded.size(), row.Expected.size()) << Bodies(Notices.Recorded);
        for (size_t i = 0; i < row.Expected.size(); ++i) {
            // The first three fields are the same for every notice; only the summary and body come
            // from the row.
            const DesktopNotification expected{QStringLiteral("Vespera"), QStringLiteral("vespera"),
                                               QStringLiteral("vespera"), QString::fromUtf8(row.Expected[i].Summary),
                                               QString::fromUtf8(row.Expected[i].Body)};
            EXPECT_EQ(Notices.Recorded[i], expected) << "notice " << i << ": "
                                                          << Notices.Recorded[i].Summary.toStdString() << " / "
                                                          << Notices.Recorded[i].Body.toStdString();
        }
        EXPECT_EQ(IniBytes(), ini) << "the clock wrote to Vespera.ini";
    }
}

TEST_F(TargetArrivalTest, SummaryIsTheCommentAsItsTooltipShowsIt)
{
    // The summary is the comment up to its first bar. An empty first part gives the fixed
    // application name, and markup is passed on unchanged.
    const std::pair<const char *, const char *> rows[] = {
        {"試験|明日の午後", "試験"},
        {"試験", "試験"},
        {"", "Vespera"},
        {"|明日の午後", "Vespera"},
        {"a|b|c", "a"},
        // Plain text, sent as it is: the service must not read markup in it.
        {"<b>R&D</b> &amp;", "<b>R&D</b> &amp;"},
    };
    for (const auto &[comment, summary] : rows) {
        SCOPED_TRACE(comment);
        Start(1, QByteArrayLiteral("[Target1]\nComment=") + comment + "\nDate=2024/6/15 12:0:0\n");
        Notices.Recorded.clear();
        // Five seconds before, then one second after, crosses the moment exactly once.
        Tick(-5);
        Tick(1);
        ASSERT_EQ(Notices.Recorded.size(), 1u);
        EXPECT_EQ(Notices.Recorded[0].Summary, QString::fromUtf8(summary));
    }
    // No message box opened in any of the rows.
    EXPECT_TRUE(Boxes.Recorded.empty());
}
