// Converts arbitrary text as a Date text: it either gives a valid moment that
// formats back to the same moment, or fails with the one conversion error
// naming the text.

#include "platform/datetime/DateTimeRoutines.h"
#include "platform/errors/Exception.h"
#include "platform/text/DisplayText.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

[[noreturn]] void Fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "StrToDateTime_fuzz: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A fixed "now": texts without a year, or with two digits, depend on it.
    NowSeam().Replace([] { return EncodeDate(2024, 6, 15) + EncodeTime(12, 0, 0, 0); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    TDateTime value = 0;
    try {
        value = StrToDateTime(text);
    } catch (const EConvertError &error) {
        // The text as stored, cut as every display of it is.
        const QString expected = u'\'' + CutForDisplay(text) + QStringLiteral("' は日付または時刻ではありません");
        if (error.Message() != expected)
            Fail("wrong conversion message:", error.Message());
        return 0;
    } catch (const std::exception &error) {
        Fail("unexpected error:", QString::fromUtf8(error.what()));
    }

    if (!std::isfinite(value))
        Fail("converted to a value that is not finite:", text);
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        Fail("converted to a date out of range:", text);

    const QString shown = FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), value);
    try {
        const TDateTime again = StrToDateTime(shown);
        if (again != value)
            Fail("the formatted moment converts to another moment:", text + QStringLiteral(" -> ") + shown);
    } catch (const std::exception &error) {
        Fail("the formatted moment does not convert:", text + QStringLiteral(" -> ") + shown);
    }
    return 0;
}
