// The reads of one start-up (8 values, then the active slot and the five
// slots) on a settings file padded with comment lines to the given size.
// Each read sees the file as it is, but a file that has not changed is
// parsed once; a file changed in the last few seconds is compared byte for
// byte first (the second case).
#include "platform/ini/TIniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

QString MakeFile(const QTemporaryDir &directory, qsizetype size)
{
    QByteArray bytes = QStringLiteral("[Window]\nTop=150\nLeft=200\nHeight=150\nWidth=210\nMenuHide=0\n"
                                      "[Common]\nActiveTarget=3\nTargetMode=1\nRemainderMode=12\n"
                                      "[Target3]\nComment=試験\nDate=2000/1/2 9:0:0\n")
                           .toUtf8();
    const QByteArray padding = QStringLiteral("; 手で書いたメモ ﾃｽﾄ\n").toUtf8();
    while (bytes.size() + padding.size() <= size)  // 16 MiB is the most that is read
        bytes += padding;
    const QString path = directory.filePath(QStringLiteral("Vespera.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void StartupReads(const TIniFile &ini)
{
    for (const char *key : {"Top", "Left", "Height", "Width"})
        benchmark::DoNotOptimize(ini.ReadFloat("Window", key, 0));
    benchmark::DoNotOptimize(ini.ReadBool("Window", "MenuHide", false));
    for (const char *key : {"ActiveTarget", "TargetMode", "RemainderMode"})
        benchmark::DoNotOptimize(ini.ReadFloat("Common", key, 0));
    for (int slot = 1; slot <= 5; ++slot) {
        const QString section = QStringLiteral("Target%1").arg(slot);
        if (ini.SectionExists(section))
            benchmark::DoNotOptimize(ini.ReadString(section, "Comment", "???"));
    }
    benchmark::DoNotOptimize(ini.ReadString("Target3", "Date", "1999/12/31 23:59:59"));
}

} // namespace

static void BM_StartupReads(benchmark::State &state)
{
    QTemporaryDir directory;
    const QString path = MakeFile(directory, state.range(0));
    // Settled: the file's last change lies an hour back; else it was made
    // just now, however long the measurement runs.
    const auto written = std::chrono::system_clock::now();
    const ScopedReplacement<FileAgeClock> clock(FileAgeClockSeam(), [written, settled = state.range(1) != 0] {
        return settled ? written + std::chrono::hours(1) : written;
    });
    for (auto _ : state) {
        const TIniFile ini(path);  // one object per start-up, as the main window has
        StartupReads(ini);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StartupReads)->ArgsProduct({{4 << 10, 1 << 20, 16 << 20}, {0, 1}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
