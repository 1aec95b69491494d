// PNG output through libpng.
#include "hosts/common/png_file.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/palette.h"

namespace zarv {

// Writes the image with one byte per pixel, its palette index, so the rows go to libpng as they
// are stored. The file handle closes itself on each return, while the libpng structures are
// destroyed by hand on each path after their creation. Failures leave a reason in `error`.
bool write_png(const std::string& path, const IndexedImage& image, std::string& error)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // A null `info` covers both failed creations, as it stays null when `png` is.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    // A libpng error in the calls below jumps back here with a nonzero value; the first pass gets
    // 0 and goes on.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "libpng failed";
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (std::size_t i = 0; i < 16; ++i) {
        palette[i] = {standard_palette[i].red, standard_palette[i].green, standard_palette[i].blue};
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may fail only now, on a full disk for instance, and the result of the
    // automatic fclose is not seen.
    if (std::fflush(file.get()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace zarv
