/*
 * Asks a replaceable check, kept for the program's whole run, whether sound can be played, and
 * without one looks for Qt's default output device.
 */
#include "media/soundoutput.h"

#include <QAudioDeviceInfo>

namespace {

std::function<bool()> &check()
{
    static std::function<bool()> replaced;
    return replaced;
}

} // namespace

namespace SoundOutput {

bool isAvailable()
{
    if (check()) {
        return check()();
    }
    return !QAudioDeviceInfo::defaultOutputDevice().isNull();
}

void setCheck(std::function<bool()> replacement)
{
    check() = std::move(replacement);
}

} // namespace SoundOutput
