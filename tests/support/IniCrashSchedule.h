#pragma once

#include <QString>

// The steps that the crash-safety child carries out, numbered so that the test
// knows which step was under way when it killed the child: keys of one section
// overwritten in turn, and a second section written and erased again.
struct IniCrashStep
{
    bool Erase = false;
    QString Section;
    QString Key;
    QString Value;
};

inline constexpr int IniCrashKeyCount = 7;

inline IniCrashStep IniCrashStepAt(long index)
{
    const QString number = QString::number(index);
    switch (index % 5) {
    case 3:
        return {false, QStringLiteral("Slot"), QStringLiteral("Comment"), QStringLiteral("試験 ") + number};
    case 4:
        return {true, QStringLiteral("Slot"), {}, {}};
    default:
        // Long values make each write take a while, so kills land inside it.
        return {false, QStringLiteral("Keys"), QStringLiteral("K%1").arg(index % IniCrashKeyCount),
                QStringLiteral("値 %1 ").arg(number) + QString(400, u'x')};
    }
}
