#include "platform/datetime/DateTimeRoutines.h"

#include <cmath>

// Every "0" of the pattern is a digit place of one number: the digits fill the
// places from the right, leading places get zeros, and digits beyond the places
// go to the first place. A fraction is rounded to the nearest whole number
// (halves away from zero); a negative number has its "-" right before the first
// place. A value that is not finite is written as Qt writes it ("inf", "nan").
QString FormatFloat(const QString &pattern, double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    const double whole = std::round(value);
    const qsizetype places = pattern.count(u'0');
    if (places == 0)
        return pattern;
    QString digits = QString::number(std::fabs(whole), 'f', 0).rightJustified(places, u'0');
    if (whole < 0)
        digits.prepend(u'-');

    QString out;
    out.reserve(pattern.size() + digits.size());
    qsizetype next = 0;  // next digit to write
    const qsizetype extra = digits.size() - places;
    for (const QChar c : pattern) {
        if (c != u'0') {
            out += c;
            continue;
        }
        const qsizetype take = next == 0 ? extra + 1 : 1;
        out += QStringView(digits).mid(next, take);
        next += take;
    }
    return out;
}
