// Writing the current screen to files: an indexed PNG whose pixel values are
// the palette indices, and the cell text as UTF-8.
#pragma once

#include <string>

#include "hosts/files/output_file.h"
#include "platform/machine.h"

namespace zarv {

// Writes whichever of the two paths is not empty, each created as
// OutputFile::create does; false on failure, with a message on standard error.
bool write_screen_files(const Machine& machine, const std::string& png_path, const std::string& cells_path,
                        Replace replace);

} // namespace zarv
