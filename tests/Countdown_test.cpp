// The countdown tick: the target line and the time left, driven through an
// injected clock and the tick handler itself.
#include "app/FittingLabel.h"
#include "app/TForm1.h"
#include "platform/application/TApplication.h"
#include "platform/datetime/DateTimeRoutines.h"
#include "platform/errors/Exception.h"
#include "platform/text/DisplayText.h"
#include "support/FixedNow.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingSink.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QTextDocument>

namespace {
// 2024/6/15 12:00:00, exactly representable as a date-time value.
const QString TargetText = QStringLiteral("2024/6/15 12:0:0");
TDateTime Target()
{
    return EncodeDate(2024, 6, 15) + 0.5;
}

constexpr double Day = 86400;
constexpr double Hour = 3600;
constexpr double Minute = 60;

struct RemainderRow
{
    const char *Name;
    double SecondsLeft;  // negative once the target has passed
    const char *Mode10;
    const char *Mode11;
    const char *Mode12;
    const char *Mode13;
};

const RemainderRow RemainderRows[] = {
    {"2d 5h 30m 10s", 2 * Day + 5 * Hour + 30 * Minute + 10, "3日", "2日 06時間", "2日 05時間 31分",
     "2日 05時間 30分 11秒"},
    {"2d 5h 30m 9.5s", 2 * Day + 5 * Hour + 30 * Minute + 9.5, "3日", "2日 06時間", "2日 05時間 31分",
     "2日 05時間 30分 10秒"},
    {"2d 23h 59m 30s", 2 * Day + 23 * Hour + 59 * Minute + 30, "3日", "2日 24時間", "2日 23時間 60分",
     "2日 23時間 59分 31秒"},
    {"23h 30m", 23 * Hour + 30 * Minute, "1日", "0日 24時間", "0日 23時間 31分", "0日 23時間 30分 01秒"},
    {"10s", 10, "1日", "0日 01時間", "0日 00時間 01分", "0日 00時間 00分 11秒"},
    {"0.5s", 0.5, "1日", "0日 01時間", "0日 00時間 01分", "0日 00時間 00分 01秒"},
    {"passed 0.5s", -0.5, "1日", "0日 01時間", "0日 00時間 01分", "0日 00時間 00分 00秒"},
    {"passed 1.5s", -1.5, "0日", "0日 01時間", "0日 00時間 01分", "0日 00時間 00分 00秒"},
    {"passed 10s", -10, "0日", "0日 01時間", "0日 00時間 01分", "0日 00時間 00分 09秒"},
    {"passed 1h", -Hour, "0日", "0日 01時間", "0日 00時間 60分", "0日 00時間 59分 59秒"},
    {"passed 1d 2h", -(Day + 2 * Hour), "0日", "-1日 02時間", "-1日 01時間 60分", "-1日 01時間 59分 59秒"},
    {"passed 3d 12h", -(3 * Day + 12 * Hour), "-2日", "-3日 12時間", "-3日 11時間 60分", "-3日 11時間 59分 59秒"},
    {"1000d 0.2s", 1000 * Day + 0.2, "1001日", "1000日 01時間", "1000日 00時間 01分", "1000日 00時間 00分 01秒"},
};

class CountdownTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        Form = OpenForm();
        Form->FActiveTarget = 1;
        Form->FActiveComment = QStringLiteral("試験");
        Form->FActiveDate = TargetText;
    }

    QString Label1() const { return Form->Label1->text(); }
    QString Panel1() const { return Form->Panel1->text(); }

    FixedNow Clock{Target()};
    std::unique_ptr<TForm1> Form;
};
} // namespace

TEST_F(CountdownTest, RemainderTextInEveryModeFollowsTheTable)
{
    for (const RemainderRow &row : RemainderRows) {
        Clock.Set(Target() - row.SecondsLeft / Day);
        const std::pair<int, const char *> modes[] = {{10, row.Mode10}, {11, row.Mode11}, {12, row.Mode12},
                                                     {13, row.Mode13}};
        for (const auto &[mode, expected] : modes) {
            Form->FRemainderMode = mode;
            Form->Timer1Timer(Form->Timer1);
            EXPECT_EQ(Panel1(), QString::fromUtf8(expected)) << row.Name << ", mode " << mode;
        }
    }
}

TEST_F(CountdownTest, TargetLineShowsCommentDateOrDateAndTime)
{
    Form->FActiveDate = QStringLiteral("2000/1/2 3:4:5");
    const std::pair<int, QString> rows[] = {
        {0, QStringLiteral("試験 まで")},
        {1, QStringLiteral("2000/01/02 まで")},
        {2, QStringLiteral("2000/01/02 03:04:05 まで")},
    };
    for (const auto &[mode, expected] : rows) {
        Form->FTargetMode = mode;
        Form->Timer1Timer(Form->Timer1);
        EXPECT_EQ(Label1(), expected) << "target mode " << mode;
    }

    // A target before 30 December 1899 shows its own date and time.
    Form->FActiveDate = QStringLiteral("1800/1/1 6:0:0");
    Form->Timer1Timer(Form->Timer1);
    EXPECT_EQ(Label1(), QStringLiteral("1800/01/01 06:00:00 まで"));

    Form->FTargetMode = 0;
    Form->FActiveComment.clear();
    Form->Timer1Timer(Form->Timer1);
    EXPECT_EQ(Label1(), QStringLiteral(" まで"));
}

TEST_F(CountdownTest, NoActiveTargetBlanksBothLinesWhateverTheDate)
{
    Form->Timer1Timer(Form->Timer1);
    ASSERT_FALSE(Panel1().isEmpty());

    Form->FActiveTarget = 0;
    Form->FActiveDate = QStringLiteral("not a date");
    EXPECT_NO_THROW(Form->Timer1Timer(Form->Timer1));
    EXPECT_EQ(Label1(), QString());
    EXPECT_EQ(Panel1(), QString());
}

TEST_F(CountdownTest, UnreadableDateIsReportedOncePerTextAndKeepsTheCaptions)
{
    Form->Timer1Timer(Form->Timer1);
    const QString line = Label1();
    const QString left = Panel1();

    auto expectReported = [this](const QString &text) {
        try {
            Form->Timer1Timer(Form->Timer1);
            ADD_FAILURE() << "no error for " << text.toStdString();
        } catch (const EConvertError &error) {
            EXPECT_EQ(error.Message(), QStringLiteral("'%1' は日付または時刻ではありません").arg(text));
        }
    };

    const QString bad = QStringLiteral("2000/2/31 0:0:0");
    Form->FActiveDate = bad;
    expectReported(bad);
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_NO_THROW(Form->Timer1Timer(Form->Timer1)) << "reported again on tick " << tick;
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
    Form->Timer1Timer(Form->Timer1);
    Form->FActiveDate = bad;
    expectReported(bad);
}

namespace {
// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int Count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};
} // namespace

TEST_F(CountdownTest, UnchangedTextsAreNotRedrawn)
{
    Form->FRemainderMode = 13;
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Form->Timer1Timer(Form->Timer1);
    QCoreApplication::processEvents();

    PaintCounter label, panel;
    Form->Label1->installEventFilter(&label);
    Form->Panel1->installEventFilter(&panel);
    Form->Timer1Timer(Form->Timer1);
    QCoreApplication::processEvents();
    EXPECT_EQ(label.Count, 0);
    EXPECT_EQ(panel.Count, 0);

    Clock.Set(Target() - 5 * OneSecond);
    Form->Timer1Timer(Form->Timer1);
    QCoreApplication::processEvents();
    EXPECT_GT(panel.Count, 0);
}

TEST_F(CountdownTest, TargetLineIsPlainTextAndAHugeCommentIsCut)
{
    const QString markup = QStringLiteral("<b>Exam</b> &amp; x|more");
    ASSERT_TRUE(Qt::mightBeRichText(markup));
    Form->FActiveComment = markup;
    Form->Timer1Timer(Form->Timer1);
    EXPECT_EQ(Label1(), markup + QStringLiteral(" まで"));
    // Drawn as it stands: as wide as the raw text, not as "Exam & x|more".
    EXPECT_GE(Form->Label1->sizeHint().width(),
              QFontMetrics(Form->Label1->font()).horizontalAdvance(markup + QStringLiteral(" まで")));

    const QString huge = QStringLiteral("試験") + QString(1 << 20, u'x');
    Form->FActiveComment = huge;
    Form->Timer1Timer(Form->Timer1);
    EXPECT_EQ(Label1().size(), LineDisplayLimit);
    EXPECT_TRUE(Label1().startsWith(QStringLiteral("試験xxx")));
    EXPECT_TRUE(Label1().endsWith(u'…'));
    EXPECT_EQ(Form->FActiveComment, huge);  // the value itself stays whole
}

TEST_F(CountdownTest, AHugeUnreadableDateIsReportedWithItsTextCut)
{
    RecordingSink boxes(TApplication::MessageBoxSeam());
    Form->FActiveDate = QStringLiteral("2000/1/1 ") + QString(1 << 20, u'x');
    Guard([this] { Form->Timer1Timer(Form->Timer1); })();
    ASSERT_EQ(boxes.Recorded.size(), 1u);
    const QString text = boxes.Recorded[0].Text;
    EXPECT_LE(text.size(), LineDisplayLimit + 30);
    EXPECT_TRUE(text.startsWith(QStringLiteral("'2000/1/1 xxx"))) << text.left(40).toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("…' は日付または時刻ではありません."))) << text.right(40).toStdString();
}

TEST_F(CountdownTest, ALongRemainderShrinksToFitThePanelAndGrowsBackWhenItFits)
{
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Form->FRemainderMode = 13;
    Clock.Set(Target() - (1111 * Day + 22 * Hour + 12 * Minute + 10) / Day);
    Form->Timer1Timer(Form->Timer1);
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
    Form->Timer1Timer(Form->Timer1);
    EXPECT_EQ(panel->FittedFont(), design);
}
