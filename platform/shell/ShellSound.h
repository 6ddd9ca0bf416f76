#pragma once

#include <functional>

// The system's default sound. It goes through a replaceable sink so that a
// test can count the sounds; an empty sink restores the real one.
using DefaultSoundSink = std::function<void()>;
DefaultSoundSink SetDefaultSoundSink(DefaultSoundSink sink);

void PlayDefaultSound();
