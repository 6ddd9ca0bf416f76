// Tooltips that show their text as it stands, cut as a label cuts it.
#include "platform/widgets/PlainToolTip.h"

#include "platform/text/DisplayText.h"

#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace {
// What Qt draws for a tooltip text: rich text when it looks like markup.
QString AsShown(const QString &toolTip)
{
    return Qt::mightBeRichText(toolTip) ? QTextDocumentFragment::fromHtml(toolTip).toPlainText() : toolTip;
}

TEST(PlainToolTip, ToolTipsShowTheirTextExactlyAsItStands)
{
    const char *texts[] = {"試験", "<b>Exam</b> &amp; x", "a  <i>b</i>", "&lt;tag&gt;", "x < y > z"};
    for (const char *text : texts)
        EXPECT_EQ(AsShown(PlainToolTip(QString::fromUtf8(text))), QString::fromUtf8(text)) << text;
    EXPECT_EQ(PlainToolTip(QStringLiteral("試験")), QStringLiteral("試験"));  // plain stays plain
    EXPECT_EQ(AsShown(PlainToolTip(QString(5000, u'y'))).size(), LineDisplayLimit);
}
} // namespace
