// The countdown tick on a real main window: it puts the countdown texts on
// Label1 and Panel1, changes a caption only when its text changes, reports an
// unreadable Date once, and shows long texts whole or cut as they fit.
#include "app/FittingLabel.h"
#include "app/TForm1.h"
#include "platform/application/TApplication.h"
#include "platform/datetime/DateTimeRoutines.h"
#include "platform/errors/Exception.h"
#include "platform/text/DisplayText.h"
#include "support/CountdownTarget.h"
#include "support/FixedNow.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingSink.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QTextDocument>

namespace {
class Timer1TimerTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        Form = OpenForm();
        Form->FActiveTarget = 1;
        Form->FActiveComment = QStringLiteral("試験");
        Form->FActiveDate = TargetText;
    }

    void Tick() { Form->Timer1Timer(Form->Timer1); }
    // Moves the clock to this many seconds before the target.
    void SecondsLeft(double seconds) { Clock.Set(SecondsBefore(seconds)); }

    QString Label1() const { return Form->Label1->text(); }
    QString Panel1() const { return Form->Panel1->text(); }

    FixedNow Clock{Target()};
    std::unique_ptr<TForm1> Form;
};

// Counts the times a label is drawn anew, which it is only when its caption
// changes (or a neighbour overlapping it is drawn: Label1 reaches into
// Panel1, so only Panel1 is counted).
class Redraws : public QObject
{
public:
    explicit Redraws(QWidget *widget)
    {
        QCoreApplication::processEvents();  // what was pending is not counted
        widget->installEventFilter(this);
    }

    int Count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};
} // namespace

TEST_F(Timer1TimerTest, EachTickPutsTheCountdownTextsOnLabel1AndPanel1)
{
    Form->FRemainderMode = RemainderModeSeconds;
    SecondsLeft(10);
    Tick();
    EXPECT_EQ(Label1(), QStringLiteral("試験 まで"));
    EXPECT_EQ(Panel1(), QStringLiteral("0日 00時間 00分 11秒"));
    EXPECT_EQ(Form->Label1->size(), Form->Label1->sizeHint());  // sized to its text, not cut

    // A changed field and the moving clock show at the next tick.
    Form->FTargetMode = TargetModeDateTime;
    SecondsLeft(-10);
    Tick();
    EXPECT_EQ(Label1(), QStringLiteral("2024/06/15 12:00:00 まで"));
    EXPECT_EQ(Panel1(), QStringLiteral("0日 00時間 00分 09秒"));
    EXPECT_EQ(Form->Label1->size(), Form->Label1->sizeHint());

    Form->FActiveTarget = 0;
    Tick();
    EXPECT_EQ(Label1(), QString());
    EXPECT_EQ(Panel1(), QString());
}

TEST_F(Timer1TimerTest, ACaptionIsDrawnAnewOnlyWhenItsTextChanges)
{
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    struct Row
    {
        const char *Name;
        int RemainderMode;
        double FirstSecondsLeft;  // then ten ticks a second, each 100 ms later
        int Ticks;
        int PanelChanges;
    };
    const Row rows[] = {
        {"seconds: once a second", RemainderModeSeconds, 10.05, 30, 3},
        {"minutes: once a minute", RemainderModeMinutes, 5 * Minute + 30, 1200, 2},
        {"days: not within two minutes", RemainderModeDays, 2 * Day + Hour, 1200, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Name);
        Form->FRemainderMode = row.RemainderMode;
        SecondsLeft(row.FirstSecondsLeft);
        Tick();
        const QString line = Label1();
        const QString first = Panel1();
        Redraws panel(Form->Panel1);
        for (int tick = 1; tick <= row.Ticks; ++tick) {
            SecondsLeft(row.FirstSecondsLeft - tick * 0.1);
            Tick();
            QCoreApplication::processEvents();  // draws what the tick changed
        }
        EXPECT_EQ(Label1(), line);
        EXPECT_EQ(panel.Count, row.PanelChanges);
        EXPECT_EQ(Panel1() != first, row.PanelChanges > 0);
    }
}

TEST_F(Timer1TimerTest, UnreadableDateIsReportedOncePerTextAndKeepsTheCaptions)
{
    Tick();
    const QString line = Label1();
    const QString left = Panel1();

    auto expectReported = [this](const QString &text) {
        try {
            Tick();
            ADD_FAILURE() << "no error for " << text.toStdString();
        } catch (const EConvertError &error) {
            EXPECT_EQ(error.Message(), QStringLiteral("'%1' は日付または時刻ではありません").arg(text));
        }
    };

    const QString bad = QStringLiteral("2000/2/31 0:0:0");
    Form->FActiveDate = bad;
    expectReported(bad);
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_NO_THROW(Tick()) << "reported again on tick " << tick;
    EXPECT_EQ(Label1(), line);
    EXPECT_EQ(Panel1(), left);

    // Another bad text, or the same text on another slot, is news.
    const QString otherBad = QStringLiteral("abc");
    Form->FActiveDate = otherBad;
    expectReported(otherBad);
    Form->FActiveTarget = 2;
    expectReported(otherBad);

    // After a good tick the first text is reported again.
    Form->FActiveDate = TargetText;
    Tick();
    Form->FActiveDate = bad;
    expectReported(bad);
}

TEST_F(Timer1TimerTest, TargetLineIsPlainTextAndAHugeCommentIsCut)
{
    const QString markup = QStringLiteral("<b>Exam</b> &amp; x|more");
    ASSERT_TRUE(Qt::mightBeRichText(markup));
    Form->FActiveComment = markup;
    Tick();
    EXPECT_EQ(Label1(), markup + QStringLiteral(" まで"));
    // Drawn as it stands: as wide as the raw text, not as "Exam & x|more".
    EXPECT_GE(Form->Label1->sizeHint().width(),
              QFontMetrics(Form->Label1->font()).horizontalAdvance(markup + QStringLiteral(" まで")));

    const QString huge = QStringLiteral("試験") + QString(1 << 20, u'x');
    Form->FActiveComment = huge;
    Tick();
    EXPECT_EQ(Label1().size(), LineDisplayLimit);
    EXPECT_TRUE(Label1().startsWith(QStringLiteral("試験xxx")));
    EXPECT_TRUE(Label1().endsWith(u'…'));
    EXPECT_EQ(Form->FActiveComment, huge);  // the value itself stays whole
}

TEST_F(Timer1TimerTest, AHugeUnreadableDateIsReportedWithItsTextCut)
{
    RecordingSink boxes(TApplication::MessageBoxSeam());
    Form->FActiveDate = QStringLiteral("2000/1/1 ") + QString(1 << 20, u'x');
    Guard([this] { Tick(); })();
    ASSERT_EQ(boxes.Recorded.size(), 1u);
    const QString text = boxes.Recorded[0].Text;
    EXPECT_LE(text.size(), LineDisplayLimit + 30);
    EXPECT_TRUE(text.startsWith(QStringLiteral("'2000/1/1 xxx"))) << text.left(40).toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("…' は日付または時刻ではありません."))) << text.right(40).toStdString();
}

TEST_F(Timer1TimerTest, ALongRemainderShrinksToFitThePanelAndGrowsBackWhenItFits)
{
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Form->FRemainderMode = 13;
    SecondsLeft(1111 * Day + 22 * Hour + 12 * Minute + 10);
    Tick();
    ASSERT_EQ(Panel1(), QStringLiteral("1111日 22時間 12分 11秒"));

    auto *panel = qobject_cast<FittingLabel *>(Form->Panel1);
    ASSERT_NE(panel, nullptr);
    const QFont design = panel->font();
    auto fits = [panel] {
        return QFontMetrics(panel->FittedFont()).horizontalAdvance(panel->text()) <= panel->contentsRect().width();
    };
    ASSERT_GT(QFontMetrics(design).horizontalAdvance(Panel1()), panel->contentsRect().width());
    EXPECT_LT(panel->FittedFont().pixelSize(), design.pixelSize());
    EXPECT_TRUE(fits());
    EXPECT_FALSE(panel->grab().isNull());  // the shrunk text is drawn
    EXPECT_EQ(panel->alignment(), Qt::AlignCenter);
    EXPECT_EQ(panel->font(), design);

    // A wider window has room for the design font again; narrower, it shrinks.
    const int panelWidth = panel->width();
    Form->resize(Form->width() + 200, Form->height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->width() == panelWidth + 200; }));
    EXPECT_EQ(panel->FittedFont(), design);
    Form->resize(Form->width() - 200, Form->height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->width() == panelWidth; }));
    EXPECT_LT(panel->FittedFont().pixelSize(), design.pixelSize());
    EXPECT_TRUE(fits());

    // A shorter text that fits is drawn in the design font at once.
    Form->FRemainderMode = 10;
    Tick();
    EXPECT_EQ(panel->FittedFont(), design);
}
