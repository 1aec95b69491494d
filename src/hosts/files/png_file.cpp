// PNG output through libpng.
#include "hosts/files/png_file.h"

#include <png.h>

#include <string>

#include "platform/palette.h"

namespace zarv {

namespace {

// Encodes a palette image with libpng, whose output reaches the OutputFile through write_bytes.
// That callback drops the result of each write, because the file keeps its failure and close
// reports it at the end. Errors inside libpng jump back to the setjmp in write_png and leave
// through give_up.
void write_bytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<OutputFile*>(png_get_io_ptr(png));
    file->write(std::string(reinterpret_cast<const char*>(data), length));
}

// Given a null flush function, libpng would use its own, which takes the I/O pointer for a FILE.
void flush_nothing(png_structp) {}

bool give_up(OutputFile& file, const char* reason, std::string& error)
{
    // The failure must be noted before close, since that is what makes close remove the file.
    file.fail(reason);
    file.close();
    error = file.error();
    return false;
}

} // namespace

bool write_png(OutputFile& file, const IndexedImage& image, std::string& error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return give_up(file, "out of memory", error);
    }
    // Must come before the calls that can fail. Neither png nor info changes afterwards, so both
    // are valid after a jump; objects with destructors must not be added below, as a jump would
    // skip them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return give_up(file, "libpng failed", error);
    }
    png_set_write_fn(png, &file, write_bytes, flush_nothing);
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
    if (!file.close()) {
        error = file.error();
        return false;
    }
    return true;
}

bool write_png(const std::string& path, const IndexedImage& image, Replace replace, std::string& error)
{
    OutputFile file;
    return file.create(path, replace, error) && write_png(file, image, error);
}

} // namespace zarv
