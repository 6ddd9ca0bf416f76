// One countdown tick's texts in each remainder mode: ten of these a second.
#include "app/countdown/Countdown.h"

#include <benchmark/benchmark.h>

static void BM_CountdownTick(benchmark::State &state)
{
    const CountdownInput input{1, QStringLiteral("試験"), QStringLiteral("2024/6/15 12:0:0"), 2,
                               static_cast<int>(state.range(0))};
    const TDateTime now = EncodeDate(2024, 6, 13) + 0.25;
    for (auto _ : state)
        benchmark::DoNotOptimize(Countdown(input, now));
}
BENCHMARK(BM_CountdownTick)->DenseRange(10, 13);
