// Texts as drawn: cut to what a window can show, tooltips kept plain.
#include "platform/DisplayText.h"

#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace {
TEST(DisplayText, LongTextsAreCutWithAnEllipsisAndNeverSplitACharacter)
{
    const QString pair = QString::fromUtf16(u"😀");  // one character, two UTF-16 units
    struct Case
    {
        const char *Name;
        QString Text;
        qsizetype Limit;
        QString Shown;
    };
    const Case cases[] = {
        {"short", QStringLiteral("試験"), 4, QStringLiteral("試験")},
        {"exactly the limit", QStringLiteral("abcd"), 4, QStringLiteral("abcd")},
        {"one more", QStringLiteral("abcde"), 4, QStringLiteral("abc…")},
        {"pair at the cut", QStringLiteral("ab") + pair + QStringLiteral("cd"), 4, QStringLiteral("ab…")},
        {"empty", QString(), 4, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CutForDisplay(c.Text, c.Limit), c.Shown) << c.Name;

    const QString huge(1 << 20, u'x');
    const QString shown = CutForDisplay(huge);
    EXPECT_EQ(shown.size(), LineDisplayLimit);
    EXPECT_TRUE(shown.endsWith(u'…'));
}

// What Qt draws for a tooltip text: rich text when it looks like markup.
QString AsShown(const QString &toolTip)
{
    return Qt::mightBeRichText(toolTip) ? QTextDocumentFragment::fromHtml(toolTip).toPlainText() : toolTip;
}

TEST(DisplayText, ToolTipsShowTheirTextExactlyAsItStands)
{
    const char *texts[] = {"試験", "<b>Exam</b> &amp; x", "a  <i>b</i>", "&lt;tag&gt;", "x < y > z"};
    for (const char *text : texts)
        EXPECT_EQ(AsShown(PlainToolTip(QString::fromUtf8(text))), QString::fromUtf8(text)) << text;
    EXPECT_EQ(PlainToolTip(QStringLiteral("試験")), QStringLiteral("試験"));  // plain stays plain
    EXPECT_EQ(AsShown(PlainToolTip(QString(5000, u'y'))).size(), LineDisplayLimit);
}
} // namespace
