#pragma once

#include "app/countdown/DisplayModes.h"

#include <QString>

class TIniFile;

// What Vespera.ini holds: its sections, keys and defaults, and the numbers
// stored in them. The clock names them nowhere else. Each function makes
// exactly the reads or writes it names, in that order, on the file it is
// given, so that the caller decides when the file is opened.

// The display modes as TargetMode and RemainderMode store them: see
// app/countdown/DisplayModes.h.

// --- Sections Window and Common ---------------------------------------------

// The main window's state as its closing saves it and its start-up restores
// it: the outer frame in screen pixels and whether the menu bar is hidden
// (section Window), the active slot and the display modes (section Common).
struct MainWindowSettings
{
    int Top = 0;
    int Left = 0;
    int Height = 0;
    int Width = 0;
    bool MenuHide = false;
    int ActiveTarget = 0;
    int TargetMode = 0;
    int RemainderMode = 0;
};

// Reads the eight values in the order above; a missing or malformed value
// reads as its default.
MainWindowSettings ReadMainWindowSettings(const TIniFile &ini);

// Writes the eight values in the order above, Top and Left only withPosition
// (a platform that cannot tell where the window is keeps the stored place).
// Throws at the first value that cannot be written; the later ones are then
// not written.
void WriteMainWindowSettings(TIniFile &ini, const MainWindowSettings &settings, bool withPosition);

// --- Target slots -----------------------------------------------------------

// The slots are numbered 1..SlotCount, and 0 means none. A number read from
// the file or carried by a Tag may be anything: only these name a slot.
constexpr int SlotCount = 5;

constexpr bool IsSlotNumber(int number)
{
    return number >= 1 && number <= SlotCount;
}

// What a registered slot holds. The Date text is kept as stored: it is
// converted only where it is used.
struct SlotEntry
{
    QString Comment;
    QString Date;
};

// The functions below take any slot number, as the file may name any: its
// section is "Target" followed by the number in decimal.

// Whether the slot is registered, that is, its section holds a key.
bool SlotRegistered(const TIniFile &ini, int slot);

// The slot's Comment ("???" when missing).
QString ReadSlotComment(const TIniFile &ini, int slot);

// The slot's Comment, then its Date, as the clock shows them: missing keys
// read as "???" and "1999/12/31 23:59:59".
SlotEntry ReadSlot(const TIniFile &ini, int slot);

// The same as the editor opens on them: a missing Date reads as today's
// date, so that a slot without one starts from today.
SlotEntry ReadSlotToEdit(const TIniFile &ini, int slot);

// Writes the slot's Comment, then its Date. Throws when a write fails; a
// failed Comment leaves the Date unwritten.
void WriteSlot(TIniFile &ini, int slot, const SlotEntry &entry);

// Removes the slot's section, which unregisters it.
void EraseSlot(TIniFile &ini, int slot);
