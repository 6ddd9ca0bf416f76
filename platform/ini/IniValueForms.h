#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The text forms of values in a settings file.

// A number: an optional sign, digits, an optional fraction after "." and an
// optional exponent ("150", "-0.5", "1e3", ".5", "5."). Anything else, and a
// number whose truncation toward zero does not fit a 32-bit signed integer
// (including infinities, "1e300" and NaN), gives nothing.
std::optional<double> ParseIniNumber(QStringView text);

// An integer: an optional sign and digits only ("1.5" is not one), fitting a
// 32-bit signed integer.
std::optional<int> ParseIniInteger(QStringView text);

// Blanks at both ends of a stored value are not part of it, and one pair of
// matching quotes around it is removed. QuoteIniValue adds the quotes that a
// value needs so that UnquoteIniValue gives it back unchanged: a value with
// blanks at its ends, or one that itself starts and ends with the same quote.
QString QuoteIniValue(const QString &value);
QString UnquoteIniValue(QStringView stored);

// The text without the blanks (space and tab) at its ends, as names and
// values are trimmed.
QStringView TrimIniBlanks(QStringView text);

// Names match ignoring the case of ASCII letters only (the settings file's
// names are ASCII; other letters are compared as they stand).
bool IniNamesEqual(QStringView a, QStringView b);
