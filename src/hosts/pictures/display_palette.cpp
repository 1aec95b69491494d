// Display palettes.
#include "hosts/pictures/display_palette.h"

#include <cmath>

namespace zarv {

namespace {

// Turns a palette's name into its 16 colours, and rates a colour on black by undoing the sRGB
// curve of each channel.
double linear(uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

std::optional<PaletteChoice> parse_palette(const std::string& text)
{
    if (text == "standard") {
        return PaletteChoice::standard;
    }
    if (text == "contrast") {
        return PaletteChoice::contrast;
    }
    // The match is exact, case included; an empty or unknown name does not fall back to the
    // standard palette.
    return std::nullopt;
}

std::array<PaletteColour, 16> display_palette(PaletteChoice choice)
{
    std::array<PaletteColour, 16> colours = standard_palette;
    if (choice == PaletteChoice::contrast) {
        // Still blue, and 4.9 : 1 on black: the count line and the answer
        // choices become readable.
        colours[1] = {102, 102, 255};
    }
    return colours;
}

double contrast_on_black(const PaletteColour& colour)
{
    const double luminance = 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
    // Black's luminance is 0, so black gives 1 and white 1.05 / 0.05 = 21; {102, 102, 255} has
    // about 0.195, hence 4.9.
    return (luminance + 0.05) / 0.05;
}

} // namespace zarv
