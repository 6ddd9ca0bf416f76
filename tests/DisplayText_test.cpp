// Texts as drawn: cut to what a window can show.
#include "platform/text/DisplayText.h"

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
    // Each result fits within Limit UTF-16 units, ellipsis included; a cut that would fall inside
    // the surrogate pair drops the whole pair, so "ab😀cd" at 4 shows "ab…", three units, rather
    // than a lone half.
    const Case cases[] = {
        {"short", QStringLiteral("試験"), 4, QStringLiteral("試験")},
        {"exactly the limit", QStringLiteral("abcd"), 4, QStringLiteral("abcd")},
        {"one more", QStringLiteral("abcde"), 4, QStringLiteral("abc…")},
        {"pair at the cut", QStringLiteral("ab") + pair + QStringLiteral("cd"), 4, QStringLiteral("ab…")},
        {"empty", QString(), 4, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CutForDisplay(c.Text, c.Limit), c.Shown) << c.Name;

    // With no limit given, CutForDisplay uses LineDisplayLimit: 1,048,576 units come back exactly
    // that long, ending in the ellipsis.
    const QString huge(1 << 20, u'x');
    const QString shown = CutForDisplay(huge);
    EXPECT_EQ(shown.size(), LineDisplayLimit);
    EXPECT_TRUE(shown.endsWith(u'…'));
}
} // namespace
