/*
 * Measures the date and time routines that one countdown tick uses. It covers parsing a stored
 * Date text, formatting the target line, formatting the remainder, and then all of them together
 * in the order a tick runs them.
 */
#include "platform/datetime/DateTimeRoutines.h"

#include <benchmark/benchmark.h>

static void BM_StrToDateTime(benchmark::State &state)
{
    const QString text = QStringLiteral("2000/1/2 3:4:5");
    for (auto _ : state)
        benchmark::DoNotOptimize(StrToDateTime(text));
}
BENCHMARK(BM_StrToDateTime);

static void BM_FormatDateTimeTarget(benchmark::State &state)
{
    const QString pattern = QStringLiteral("yyyy/mm/dd hh:nn:ss");
    const TDateTime value = StrToDateTime(QStringLiteral("2000/1/2 3:4:5"));
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatDateTime(pattern, value));
}
BENCHMARK(BM_FormatDateTimeTarget);

static void BM_FormatDateTimeRemainder(benchmark::State &state)
{
    const QString pattern = QStringLiteral("hh'時間 'nn'分 'ss'秒'");
    // Two whole days plus 5 h 30 min 11 s as a day fraction (19811 / 86400, about 0.2293); the
    // pattern shows only the time-of-day fields, 05, 30 and 11.
    const TDateTime value = 2 + (5 * 3600 + 30 * 60 + 11) / 86400.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatDateTime(pattern, value));
}
BENCHMARK(BM_FormatDateTimeRemainder);

// What one countdown tick asks of these routines in its busiest mode.
static void BM_TickConversions(benchmark::State &state)
{
    const QString text = QStringLiteral("2000/1/2 3:4:5");
    const QString target = QStringLiteral("yyyy/mm/dd hh:nn:ss");
    const QString remainder = QStringLiteral("hh'時間 'nn'分 'ss'秒'");
    for (auto _ : state) {
        const TDateTime a = StrToDateTime(text);
        // The time left, counted as TimeLeft counts it: up to one second past the target.
        const TDateTime d = (a + OneSecond) - Now();
        benchmark::DoNotOptimize(FormatDateTime(target, a));
        // The whole days come from the integer part and go in front of the formatted hours,
        // minutes and seconds.
        benchmark::DoNotOptimize(IntToStr(static_cast<int>(d)) + FormatDateTime(remainder, d));
    }
}
BENCHMARK(BM_TickConversions);
