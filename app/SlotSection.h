#pragma once

#include <QString>

// The settings section of target slot n: "Target" followed by n in decimal.
inline QString SlotSection(int slot)
{
    return QStringLiteral("Target") + QString::number(slot);
}
