#pragma once

#include <functional>

// Whether the computer can play sound. Qt Multimedia plays a sound silently and reports no error
// when there is no output device, so the player asks here first. A test replaces the check.
namespace SoundOutput {

bool isAvailable();
// An empty function brings back the real check (the default output device of Qt Multimedia).
void setCheck(std::function<bool()> check);

} // namespace SoundOutput
