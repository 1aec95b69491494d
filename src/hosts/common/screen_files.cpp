// Screen files.
#include "hosts/common/screen_files.h"

#include <cstdio>

#include "hosts/common/output_file.h"
#include "hosts/common/png_file.h"
#include "hosts/common/screen_image.h"
#include "hosts/common/screen_text.h"

namespace zarv {

// Writes the current screen as a picture, as cell text, or both; an empty path skips its file. The
// two are independent: when the picture fails the text is still tried, and the result is false if
// either failed.
bool write_screen_files(const Machine& machine, const std::string& png_path, const std::string& cells_path)
{
    bool ok = true;
    if (!png_path.empty()) {
        std::string error;
        if (!write_png(png_path, screen_image(machine.console), error)) {
            std::fprintf(stderr, "zarv: cannot write %s: %s\n", png_path.c_str(), error.c_str());
            ok = false;
        }
    }
    if (!cells_path.empty() && !write_whole_file(cells_path, cells_text(machine.console))) {
        ok = false;
    }
    return ok;
}

} // namespace zarv
