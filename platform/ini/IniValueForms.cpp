#include "platform/ini/IniValueForms.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Length of the run of digits starting at pos.
qsizetype DigitRun(QStringView text, qsizetype pos)
{
    qsizetype end = pos;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return end - pos;
}

// For a well-formed number outside the range of a double: true when it is
// too small (it truncates to 0), false when it is too large.
bool IsTiny(QStringView number)
{
    // The power of ten of the first non-zero digit, plus the exponent.
    long long power = 0;
    bool seenPoint = false;
    bool seenNonZero = false;
    qsizetype pos = 0;
    for (; pos < number.size() && number[pos] != u'e' && number[pos] != u'E'; ++pos) {
        const QChar c = number[pos];
        if (c == u'.') {
            seenPoint = true;
        } else if (IsDigit(c)) {
            if (!seenNonZero && c != u'0') {
                seenNonZero = true;
                if (seenPoint)
                    --power;
            } else if (seenNonZero && !seenPoint) {
                ++power;
            } else if (!seenNonZero && seenPoint) {
                --power;
            }
        }
    }
    long long exponent = 0;
    bool negative = false;
    if (pos < number.size()) {
        ++pos;
        if (pos < number.size() && (number[pos] == u'+' || number[pos] == u'-'))
            negative = number[pos++] == u'-';
        for (; pos < number.size(); ++pos)
            exponent = std::min(exponent * 10 + (number[pos].unicode() - u'0'), 1000000000LL);
    }
    return power + (negative ? -exponent : exponent) < 0;
}

// from_chars over a text already checked to hold only a sign, digits, "."
// and an exponent. from_chars is locale-independent (strtod follows the
// user's locale, which the application sets) but takes no leading "+".
// Gives an error also when it does not take the whole text.
template <class Number>
std::errc FromChars(QStringView text, Number &value)
{
    const std::string ascii = text.toLatin1().toStdString();
    const char *first = ascii.data();
    const char *last = first + ascii.size();
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end != last ? std::errc::invalid_argument : error;
}

bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

bool IsIniBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

QStringView TrimIniBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsIniBlank(text[begin]))
        ++begin;
    while (end > begin && IsIniBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool IniNamesEqual(QStringView a, QStringView b)
{
    // QString's case-insensitive compare folds all of Unicode; names here
    // match on ASCII letters only.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z')
            y += u'a' - u'A';
        if (x != y)
            return false;
    }
    return true;
}

std::optional<double> ParseIniNumber(QStringView text)
{
    // Check the form first: from_chars would also take "inf", "nan" and hex.
    qsizetype pos = 0;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        ++pos;
    const qsizetype whole = DigitRun(text, pos);
    pos += whole;
    qsizetype fraction = 0;
    if (pos < text.size() && text[pos] == u'.') {
        ++pos;
        fraction = DigitRun(text, pos);
        pos += fraction;
    }
    if (whole == 0 && fraction == 0)
        return std::nullopt;
    if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
            ++pos;
        const qsizetype exponent = DigitRun(text, pos);
        if (exponent == 0)
            return std::nullopt;
        pos += exponent;
    }
    if (pos != text.size())
        return std::nullopt;

    double value = 0;
    const std::errc error = FromChars(text, value);
    if (error == std::errc::result_out_of_range)
        return IsTiny(text) ? std::optional<double>(0.0) : std::nullopt;
    if (error != std::errc())
        return std::nullopt;
    // Compare before converting: a double outside int's range has no int.
    const double truncated = std::trunc(value);
    if (!(truncated >= double(INT_MIN) && truncated <= double(INT_MAX)))
        return std::nullopt;
    return value;
}

std::optional<int> ParseIniInteger(QStringView text)
{
    qsizetype pos = 0;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        ++pos;
    const qsizetype digits = DigitRun(text, pos);
    if (digits == 0 || pos + digits != text.size())
        return std::nullopt;
    int value = 0;
    if (FromChars(text, value) != std::errc())
        return std::nullopt;
    return value;
}

QString QuoteIniValue(const QString &value)
{
    const bool blankAtEnds = !value.isEmpty() && (IsIniBlank(value.front()) || IsIniBlank(value.back()));
    const bool quoted = value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back();
    if (blankAtEnds || quoted)
        return u'"' + value + u'"';
    return value;
}

QString UnquoteIniValue(QStringView stored)
{
    QStringView value = TrimIniBlanks(stored);
    if (value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back())
        value = value.sliced(1, value.size() - 2);
    return value.toString();
}
