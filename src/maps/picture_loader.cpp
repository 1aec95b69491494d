// The map picture loader. Every decoded byte goes through select_planes and
// write_plane_byte, line by line and plane by plane, with no picture buffer.
#include "maps/picture_loader.h"

#include <array>
#include <vector>

namespace zarv {

namespace {

// Bytes from a file through the loader's read buffer.
class FileBytes {
public:
    explicit FileBytes(SystemFile& file) : file_(file), buffer_(picture_read_buffer_bytes) {}
    bool next(uint8_t& byte)
    {
        if (position_ == count_) {
            count_ = file_.read(buffer_);
            position_ = 0;
            if (count_ == 0) {
                return false;
            }
        }
        byte = buffer_[position_++];
        return true;
    }

private:
    SystemFile& file_;
    std::vector<uint8_t> buffer_;
    std::size_t count_ = 0;
    std::size_t position_ = 0;
};

class MemoryBytes {
public:
    explicit MemoryBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool next(uint8_t& byte)
    {
        if (position_ == bytes_.size()) {
            return false;
        }
        byte = bytes_[position_++];
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    std::size_t position_ = 0;
};

template <typename Bytes> void decode(GraphicsScreen& screen, Bytes& bytes)
{
    for (int32_t y = 0; y < screen_height_px; ++y) {
        const int32_t start = plane_line_bytes * y;
        const int32_t end = start + plane_line_bytes;
        int32_t offset = start;
        int16_t mask = 1;
        select_planes(screen, mask);
        // A run that passes the end of a plane line goes on in the next plane;
        // past the fourth plane the mask selects none and the rest is lost.
        auto put = [&](uint8_t value) {
            write_plane_byte(screen, offset, value);
            if (++offset == end) {
                offset = start;
                mask = static_cast<int16_t>(mask * 2);
                select_planes(screen, mask);
            }
        };
        // Whether the line is finished is asked only before a new code byte.
        while (mask <= 8) {
            uint8_t code = 0;
            if (!bytes.next(code)) {
                return;
            }
            if ((code & 0xC0) == 0xC0) {
                uint8_t value = 0;
                if (!bytes.next(value)) {
                    return;
                }
                for (int n = code & 0x3F; n > 0; --n) {
                    put(value);
                }
            } else {
                put(code);
            }
        }
    }
}

} // namespace

void load_map_picture(Machine& machine, const Text& file_name)
{
    set_screen_mode(machine.console, ScreenMode::graphics);
    SystemFile file = SystemFile::open(machine.files.directory, file_name);
    file.seek(picture_header_bytes);
    FileBytes bytes(file);
    decode(machine.console.graphics, bytes);
    select_planes(machine.console.graphics, 15);
    file.close();
}

void decode_map_picture(GraphicsScreen& screen, std::span<const uint8_t> file_bytes)
{
    MemoryBytes bytes(file_bytes.size() > picture_header_bytes ? file_bytes.subspan(picture_header_bytes)
                                                               : std::span<const uint8_t>{});
    decode(screen, bytes);
    select_planes(screen, 15);
}

} // namespace zarv
