// A hand-written scanner: the Date text rules (blanks before every part, a
// year of value 0..99 in the current century, month/day alone in the current
// year) match no library parser, and this runs ten times a second.

#include "platform/datetime/DateTimeRoutines.h"

#include "platform/errors/Exception.h"
#include "platform/text/DisplayText.h"

namespace {

class DateTextScanner
{
public:
    explicit DateTextScanner(const QString &text)
        : FPos(text.constData()), FEnd(text.constData() + text.size()) {}

    // A run of decimal digits of value at most 9999, after optional blanks.
    bool Number(int &value)
    {
        SkipBlanks();
        if (FPos == FEnd || !IsDigit(*FPos))
            return false;
        int v = 0;
        for (; FPos != FEnd && IsDigit(*FPos); ++FPos)
            if (v <= 9999)  // stops growing once too large, so long runs cannot overflow
                v = v * 10 + (FPos->unicode() - u'0');
        value = v;
        return v <= 9999;
    }

    // The separator c after optional blanks; consumed only when present.
    bool Separator(char16_t c)
    {
        SkipBlanks();
        if (FPos == FEnd || *FPos != c)
            return false;
        ++FPos;
        return true;
    }

    bool AtEnd()
    {
        SkipBlanks();
        return FPos == FEnd;
    }

private:
    static bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    void SkipBlanks()
    {
        while (FPos != FEnd && *FPos == u' ')
            ++FPos;
    }

    const QChar *FPos;
    const QChar *FEnd;
};

int CurrentYear()
{
    int year, month, day;
    DecodeDate(Now(), year, month, day);
    return year;
}

} // namespace

bool TryStrToDateTime(const QString &text, TDateTime &value)
{
    DateTextScanner scan(text);
    int first, second;
    if (!scan.Number(first) || !scan.Separator(u'/') || !scan.Number(second))
        return false;
    int year, month, day;
    if (scan.Separator(u'/')) {
        if (!scan.Number(day))
            return false;
        year = first;
        month = second;
        if (year <= 99)
            year += CurrentYear() / 100 * 100;
    } else {
        year = CurrentYear();
        month = first;
        day = second;
    }

    int hour = 0, minute = 0, sec = 0;
    if (!scan.AtEnd()) {
        if (!scan.Number(hour))
            return false;
        if (scan.Separator(u':')) {
            if (!scan.Number(minute))
                return false;
            if (scan.Separator(u':') && !scan.Number(sec))
                return false;
        }
        if (!scan.AtEnd())
            return false;
    }

    if (!IsValidDate(year, month, day) || hour > 23 || minute > 59 || sec > 59)
        return false;
    value = CombineDateTime(EncodeDate(year, month, day), EncodeTime(hour, minute, sec, 0));
    return true;
}

TDateTime StrToDateTime(const QString &text)
{
    TDateTime value;
    if (!TryStrToDateTime(text, value))
        // A huge text is cut in the message, which must still say what is wrong.
        throw EConvertError(QStringLiteral("'%1' は日付または時刻ではありません").arg(CutForDisplay(text)));
    return value;
}
