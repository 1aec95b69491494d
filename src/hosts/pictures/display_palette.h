// The colours a host shows the 16 palette indices in: the standard palette,
// or on request one in which colour 1 (dark blue, hard to read on black) is
// lightened. Screenshots keep palette indices either way.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/palette.h"

namespace zarv {

enum class PaletteChoice : uint8_t { standard, contrast };

// "standard" or "contrast".
std::optional<PaletteChoice> parse_palette(const std::string& text);

std::array<PaletteColour, 16> display_palette(PaletteChoice choice);

// The contrast ratio of a colour on black, by the relative luminance of sRGB.
double contrast_on_black(const PaletteColour& colour);

} // namespace zarv
