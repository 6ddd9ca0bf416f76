#pragma once

#include <QString>

// Texts as they are drawn. Values stay whole where they are kept (the
// settings file, the editor); what a label, a tooltip or a message
// box draws is cut to a length a window can show, so that a huge value can
// neither freeze the text layout nor fill the screen.

// Characters a one-line label or a tooltip draws of a value: an unbroken run
// of this length still fits a message box on a small screen.
inline constexpr qsizetype LineDisplayLimit = 100;
// Characters a message box draws (several wrapped lines).
inline constexpr qsizetype MessageDisplayLimit = 1024;

// The text itself when it has at most limit characters; otherwise its first
// characters followed by "…", limit characters in all (a surrogate pair is
// never split).
QString CutForDisplay(const QString &text, qsizetype limit = LineDisplayLimit);
