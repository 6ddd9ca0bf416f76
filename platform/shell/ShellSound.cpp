/*
 * Plays the default sound through the replacement sink when one is set, and with the application's
 * beep otherwise.
 */
#include "platform/shell/ShellSound.h"

#include <QApplication>

ReplaceableSeam<DefaultSoundSink> &DefaultSoundSeam()
{
    static ReplaceableSeam<DefaultSoundSink> seam;
    return seam;
}

void PlayDefaultSound()
{
    if (const DefaultSoundSink &sink = DefaultSoundSeam().Replacement())
        sink();
    else
        QApplication::beep();
}
