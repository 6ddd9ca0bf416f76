#pragma once

#include "platform/seams/ReplaceableSeam.h"

#include <functional>

// The system's default sound. It goes through a replaceable sink so that a
// test can count the sounds; without a replacement, the real one.
using DefaultSoundSink = std::function<void()>;
ReplaceableSeam<DefaultSoundSink> &DefaultSoundSeam();

void PlayDefaultSound();
