// The value of a numeric item's bytes, as the platform converts numbers read
// from a text file.
#pragma once

#include <cstdint>

#include "platform/text.h"

namespace zarv {

// 0 for what is not a number; raises 6 outside the 16-bit range and 13 for a
// per-cent mark on a non-integer.
int16_t numeric_value(const Text& item);

} // namespace zarv
