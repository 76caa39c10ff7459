#pragma once

namespace vorla::reduceMotion {

// The desktop's reduce-motion accessibility setting, read by every view when a transition starts: while
// it is on, cards fade without growing, pulses stay still and dimming changes at once. Off until the
// application sets it from the desktop's setting.
bool isOn();
void setOn(bool on);

} // namespace vorla::reduceMotion
