/*
 * Formats a TDateTime in a single pass over the pattern. Quoted text is copied verbatim, a run of
 * y, m, d, h, n or s in either case becomes a zero-padded number, and every other character is
 * copied as it stands. Time parts are decoded up front; date parts are decoded on the first date
 * letter.
 */
#include "platform/DateTimeRoutines.h"

namespace {

void AppendNumber(QString &out, int value, int width)
{
    out += QString::number(value).rightJustified(width, u'0');
}

// Length of the run of letter c (either case) starting at i, at most limit.
qsizetype RunLength(const QString &pattern, qsizetype i, char16_t c, qsizetype limit)
{
    // Compares case-insensitively. For example, "HhMM" at 0 with limit 2 gives 2, and a third h
    // would start a new run.
    qsizetype n = 0;
    while (n < limit && i + n < pattern.size() && pattern[i + n].toLower() == QChar(c))
        ++n;
    return n;
}

} // namespace

QString FormatDateTime(const QString &pattern, TDateTime value)
{
    int hour, minute, second, millisecond;
    DecodeTime(value, hour, minute, second, millisecond);
    // The date is decoded only when the pattern asks for it: durations use
    // hh nn ss alone and may lie far outside the calendar.
    bool dateDecoded = false;
    int year = 0, month = 0, day = 0;
    auto date = [&] {
        if (!dateDecoded)
            DecodeDate(value, year, month, day);
        dateDecoded = true;
    };

    QString out;
    out.reserve(pattern.size() + 8);
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            // An unclosed quote copies the rest of the pattern. With "'ab", close is -1 and stop
            // is 3, so "ab" is copied and i becomes 4, which ends the loop.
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
            date();
            n = RunLength(pattern, i, letter, 4);
            // One or two y give the last two digits and three or four give the full year, so "yy"
            // on 2024 gives "24". With the limit of 4, a fifth y starts a new run.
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
            // The run length is the pad width. One letter gives 5 minutes as "n" → "5", and two
            // give "nn" → "05". m always means month; minutes are n.
            n = RunLength(pattern, i, letter, 2);
            int part;
            if (letter == u'm' || letter == u'd') {
                date();
                part = letter == u'm' ? month : day;
            } else {
                part = letter == u'h' ? hour : letter == u'n' ? minute : second;
            }
            AppendNumber(out, part, static_cast<int>(n));
            break;
        }
        default:
            // Characters such as '/', ':' and blanks are copied one at a time.
            out += c;
            n = 1;
        }
        i += n;
    }
    return out;
}
