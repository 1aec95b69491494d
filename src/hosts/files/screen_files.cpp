// Screen files.
#include "hosts/files/screen_files.h"

#include "hosts/files/output_file.h"
#include "hosts/files/png_file.h"
#include "hosts/pictures/screen_image.h"
#include "hosts/text/screen_text.h"

namespace zarv {

// Writes the two files independently, so a failed PNG does not stop the cell text; write_png only
// hands back its reason, which is reported here, while write_whole_file prints its own message.
bool write_screen_files(const Machine& machine, const std::string& png_path, const std::string& cells_path,
                        Replace replace)
{
    bool ok = true;
    if (!png_path.empty()) {
        std::string error;
        if (!write_png(png_path, screen_image(machine.console), replace, error)) {
            report_unwritten(png_path, error);
            ok = false;
        }
    }
    if (!cells_path.empty() && !write_whole_file(cells_path, cells_text(machine.console), replace)) {
        ok = false;
    }
    return ok;
}

} // namespace zarv
