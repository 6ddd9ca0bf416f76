#include "platform/shell/ShellSound.h"

#include <QApplication>

#include <utility>

namespace {
DefaultSoundSink &CurrentSink()
{
    static DefaultSoundSink sink;
    return sink;
}
} // namespace

DefaultSoundSink SetDefaultSoundSink(DefaultSoundSink sink)
{
    return std::exchange(CurrentSink(), std::move(sink));
}

void PlayDefaultSound()
{
    if (const DefaultSoundSink &sink = CurrentSink())
        sink();
    else
        QApplication::beep();
}
