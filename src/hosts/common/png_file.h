// Writing a palette-index image as an indexed-colour PNG with the standard
// palette, so that a pixel's value in the file is its palette index.
#pragma once

#include <string>

#include "hosts/common/screen_image.h"

namespace zarv {

// Returns false (with errno-style reason in `error`) when the file cannot be written.
bool write_png(const std::string& path, const IndexedImage& image, std::string& error);

} // namespace zarv
