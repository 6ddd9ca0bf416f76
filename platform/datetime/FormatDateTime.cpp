/*
 * Formats a TDateTime in one pass over the pattern. The date and time parts are decoded once up
 * front. Runs of the pattern letters become zero-padded numbers, quoted text is copied without its
 * quotes, and every other character is copied as it is.
 */
#include "platform/datetime/DateTimeRoutines.h"

namespace {

void AppendNumber(QString &out, int value, int width)
{
    out += QString::number(value).rightJustified(width, u'0');
}

// Length of the run of letter c (either case) starting at i, at most limit.
qsizetype RunLength(const QString &pattern, qsizetype i, char16_t c, qsizetype limit)
{
    qsizetype n = 0;
    // Letters are compared in lower case, so "YyYy" counts as one run.
    while (n < limit && i + n < pattern.size() && pattern[i + n].toLower() == QChar(c))
        ++n;
    return n;
}

} // namespace

QString FormatDateTime(const QString &pattern, TDateTime value)
{
    // Both decodings give zeros for a value outside their range, so a duration
    // far outside the calendar still shows its hh nn ss.
    int year, month, day, hour, minute, second, millisecond;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, millisecond);

    QString out;
    out.reserve(pattern.size() + 8);
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            // A quote with no closing quote copies the rest of the pattern. Then i passes the end
            // and the loop stops.
            const qsizetype close = pattern.indexOf(u'\'', i + 1);
            const qsizetype stop = close < 0 ? pattern.size() : close;
            out += QStringView(pattern).mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const char16_t letter = c.toLower().unicode();
        qsizetype n = 0;
        switch (letter) {
        case u'y':
            n = RunLength(pattern, i, letter, 4);
            // One or two y's give the last two digits of the year, three or four give four digits.
            // With "yyyyy" and 2024, a run of four gives "2024" and the lone y left gives "24", so
            // the result is "202424".
            if (n <= 2)
                AppendNumber(out, year % 100, 2);
            else
                AppendNumber(out, year, 4);
            break;
        case u'm':
        case u'd':
        case u'h':
        case u'n':
        case u's': {
            // The width is the run length, and rightJustified never truncates. So "m" gives "3"
            // and "mm" gives "03", while "h" at 12 still gives "12".
            n = RunLength(pattern, i, letter, 2);
            // 'm' is always the month; minutes use 'n'.
            const int part = letter == u'm' ? month
                           : letter == u'd' ? day
                           : letter == u'h' ? hour
                           : letter == u'n' ? minute
                                            : second;
            AppendNumber(out, part, static_cast<int>(n));
            break;
        }
        default:
            out += c;
            n = 1;
        }
        i += n;
    }
    return out;
}
