#pragma once

#include <QString>

// The settings section of target slot n: "Target" followed by n in decimal.
inline QString SlotSection(int slot)
{
    return QStringLiteral("Target") + QString::number(slot);
}

// The two keys of a slot's section.
inline QString SlotCommentKey()
{
    return QStringLiteral("Comment");
}

inline QString SlotDateKey()
{
    return QStringLiteral("Date");
}

// What a registered slot reads in place of a missing key. The editor takes
// today's date instead of the Date default.
inline QString UnknownComment()
{
    return QStringLiteral("???");
}

inline QString DefaultSlotDate()
{
    return QStringLiteral("1999/12/31 23:59:59");
}

// An unregistered slot's entry of the slot comments (its button's tooltip).
inline QString NotSetComment()
{
    return QStringLiteral("未設定");
}
