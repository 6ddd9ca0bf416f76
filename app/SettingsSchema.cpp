#include "app/SettingsSchema.h"

#include "platform/datetime/DateTimeRoutines.h"
#include "platform/ini/TIniFile.h"

#include <tuple>

namespace {
// One value of section Window or Common: where it is kept, what a missing or
// malformed value reads as, and the member of MainWindowSettings it fills.
// The type of the value picks the calls: ReadFloat and WriteInteger for an
// int, ReadBool and WriteBool for a bool.
template <class Value>
struct SettingsRow
{
    QString Section;
    QString Key;
    Value Default;
    Value MainWindowSettings::*Member;
};

const QString WindowSection = QStringLiteral("Window");
const QString CommonSection = QStringLiteral("Common");

// In the order the closing writes them, which is also the order of the file
// a first closing creates.
const std::tuple MainWindowRows{
    SettingsRow<int>{WindowSection, QStringLiteral("Top"), 150, &MainWindowSettings::Top},
    SettingsRow<int>{WindowSection, QStringLiteral("Left"), 200, &MainWindowSettings::Left},
    SettingsRow<int>{WindowSection, QStringLiteral("Height"), 150, &MainWindowSettings::Height},
    SettingsRow<int>{WindowSection, QStringLiteral("Width"), 210, &MainWindowSettings::Width},
    SettingsRow<bool>{WindowSection, QStringLiteral("MenuHide"), false, &MainWindowSettings::MenuHide},
    SettingsRow<int>{CommonSection, QStringLiteral("ActiveTarget"), 1, &MainWindowSettings::ActiveTarget},
    SettingsRow<int>{CommonSection, QStringLiteral("TargetMode"), TargetModeComment, &MainWindowSettings::TargetMode},
    SettingsRow<int>{CommonSection, QStringLiteral("RemainderMode"), RemainderModeDays,
                     &MainWindowSettings::RemainderMode},
};

// Calls step on each row in the table's order; an exception ends the walk.
template <class Step>
void ForEachRow(Step step)
{
    std::apply([&step](const auto &...row) { (step(row), ...); }, MainWindowRows);
}

// An integer is read as a number and truncated toward zero. ReadFloat gives
// the default for a number whose truncation does not fit 32 bits.
int Read(const TIniFile &ini, const SettingsRow<int> &row)
{
    return static_cast<int>(ini.ReadFloat(row.Section, row.Key, row.Default));
}

bool Read(const TIniFile &ini, const SettingsRow<bool> &row)
{
    return ini.ReadBool(row.Section, row.Key, row.Default);
}

void Write(TIniFile &ini, const SettingsRow<int> &row, int value)
{
    ini.WriteInteger(row.Section, row.Key, value);
}

void Write(TIniFile &ini, const SettingsRow<bool> &row, bool value)
{
    ini.WriteBool(row.Section, row.Key, value);
}

// Top and Left, which a platform that cannot tell where a window is leaves.
bool IsPosition(const SettingsRow<int> &row)
{
    return row.Member == &MainWindowSettings::Top || row.Member == &MainWindowSettings::Left;
}

bool IsPosition(const SettingsRow<bool> &)
{
    return false;
}

QString SlotSection(int slot)
{
    return QStringLiteral("Target") + QString::number(slot);
}

const QString CommentKey = QStringLiteral("Comment");
const QString DateKey = QStringLiteral("Date");
const QString UnknownComment = QStringLiteral("???");
const QString UnknownDate = QStringLiteral("1999/12/31 23:59:59");
} // namespace

MainWindowSettings ReadMainWindowSettings(const TIniFile &ini)
{
    MainWindowSettings settings;
    ForEachRow([&](const auto &row) { settings.*row.Member = Read(ini, row); });
    return settings;
}

void WriteMainWindowSettings(TIniFile &ini, const MainWindowSettings &settings, bool withPosition)
{
    ForEachRow([&](const auto &row) {
        if (withPosition || !IsPosition(row))
            Write(ini, row, settings.*row.Member);
    });
}

bool SlotRegistered(const TIniFile &ini, int slot)
{
    return ini.SectionExists(SlotSection(slot));
}

QString ReadSlotComment(const TIniFile &ini, int slot)
{
    return ini.ReadString(SlotSection(slot), CommentKey, UnknownComment);
}

// A braced list runs its parts in order: the Comment is read first.
SlotEntry ReadSlot(const TIniFile &ini, int slot)
{
    return {ReadSlotComment(ini, slot), ini.ReadString(SlotSection(slot), DateKey, UnknownDate)};
}

SlotEntry ReadSlotToEdit(const TIniFile &ini, int slot)
{
    return {ReadSlotComment(ini, slot), ini.ReadString(SlotSection(slot), DateKey, DateToStr(Now()))};
}

void WriteSlot(TIniFile &ini, int slot, const SlotEntry &entry)
{
    const QString section = SlotSection(slot);
    ini.WriteString(section, CommentKey, entry.Comment);
    ini.WriteString(section, DateKey, entry.Date);
}

void EraseSlot(TIniFile &ini, int slot)
{
    ini.EraseSection(SlotSection(slot));
}
