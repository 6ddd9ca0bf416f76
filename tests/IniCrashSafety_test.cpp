// A process that writes and erases settings is killed at random moments: after
// every kill the file must still read, holding every write that had returned.

#include "platform/ini/TIniFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/IniCrashSchedule.h"

#include <QDir>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <chrono>
#include <thread>

namespace {

// What the file must hold: the result of every step that returned.
class Expected
{
public:
    void Apply(const IniCrashStep &step)
    {
        if (step.Erase)
            FSlot.clear();
        else if (step.Section == QLatin1String("Slot"))
            FSlot = step.Value;
        else
            FKeys[step.Key] = step.Value;
    }
    QString Key(const QString &key) const { return FKeys.value(key); }
    QString Slot() const { return FSlot; }

private:
    QMap<QString, QString> FKeys;
    QString FSlot;
};

// Every value of the file is what the returned steps left, or else what the
// step under way at the kill would have left.
void ExpectFileHolds(const TIniFile &ini, const Expected &done, long stepUnderWay)
{
    Expected whenFinished = done;
    whenFinished.Apply(IniCrashStepAt(stepUnderWay));
    for (int number = 0; number < IniCrashKeyCount; ++number) {
        const QString key = QStringLiteral("K%1").arg(number);
        const QString value = ini.ReadString(QStringLiteral("Keys"), key, QString());
        EXPECT_TRUE(value == done.Key(key) || value == whenFinished.Key(key))
            << key.toStdString() << " holds \"" << value.left(12).toStdString() << "…\" after step "
            << stepUnderWay - 1;
    }
    const QString slot = ini.ReadString(QStringLiteral("Slot"), QStringLiteral("Comment"), QString());
    EXPECT_TRUE(slot == done.Slot() || slot == whenFinished.Slot())
        << "Slot holds \"" << slot.toStdString() << "\" after step " << stepUnderWay - 1;
    EXPECT_EQ(ini.SectionExists(QStringLiteral("Slot")), !slot.isEmpty());
}

TEST(IniCrashSafety, EveryReturnedWriteSurvivesAKillAtAnyMoment)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("Vespera.ini"));
    const TIniFile ini(path);
    QRandomGenerator random(20240305);  // fixed, so a failure can be run again

    Expected done;
    long nextStep = 0;
    constexpr int Kills = 300;
    for (int kill = 0; kill < Kills; ++kill) {
        ChildProcess child({QStringLiteral(INI_WRITER_CHILD), QStringLiteral("crash"), path,
                            QString::number(nextStep)});
        ASSERT_TRUE(child.Started());

        // A step is done once the child reported it, and steps come in order.
        QByteArray line;
        const auto takeReport = [&] {
            ASSERT_EQ(line.toLong(), nextStep);
            done.Apply(IniCrashStepAt(nextStep++));
        };
        // Let a few steps return, then kill at a random point of what follows
        // (the delay is what picks the moment, not a wait for the clock).
        for (int steps = 1 + random.bounded(2); steps > 0 && child.ReadLine(line); --steps)
            takeReport();
        std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(15000)));
        child.Kill();
        const int status = child.Wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
        while (child.ReadLine(line))
            takeReport();
        ExpectFileHolds(ini, done, nextStep);
        if (testing::Test::HasFailure())
            FAIL() << "after kill " << kill;
    }
    EXPECT_GT(nextStep, Kills / 2) << "the writer hardly got to write";

    // Leftovers of writes cut short are allowed, but their number is worth seeing.
    const QStringList files = QDir(directory.path()).entryList(QDir::Files | QDir::Hidden);
    RecordProperty("steps", int(nextStep));
    RecordProperty("files_left", files.join(u' ').toStdString());
}

}  // namespace
