// Writing a palette-index image as an indexed-colour PNG with the standard
// palette, so that a pixel's value in the file is its palette index.
#pragma once

#include <string>

#include "hosts/files/output_file.h"
#include "hosts/pictures/screen_image.h"

namespace zarv {

// Into an open file, which it closes; false with the reason in `error`, and
// the file is then removed.
bool write_png(OutputFile& file, const IndexedImage& image, std::string& error);

// Creates `path` as OutputFile::create does and writes it.
bool write_png(const std::string& path, const IndexedImage& image, Replace replace, std::string& error);

} // namespace zarv
