// Files of the current directory: finding a name without regard to letter
// case, reading a file's bytes, and the file channels through which text files
// are read item by item under a file number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/text.h"

namespace zarv {

// An open file of the system, read-only. Failures raise the matching run-time
// error: opening 53, 70, 75, 76 or 7; reading 57, 70, 75 or the disk errors.
class SystemFile {
public:
    SystemFile() = default;
    ~SystemFile();
    SystemFile(SystemFile&& other) noexcept;
    SystemFile& operator=(SystemFile&& other) noexcept;
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;

    // Opens `name` in `directory`: the exact name first, else the one entry
    // whose name equals it without regard to ASCII letter case (the first in
    // byte order when there are several). A name with a directory part is never
    // looked for elsewhere: it raises 76.
    static SystemFile open(const std::string& directory, const Text& name);

    // Reads up to out.size() bytes; 0 at the end of the file.
    std::size_t read(std::span<uint8_t> out);
    // Moves to a byte position from the start.
    void seek(std::size_t position);
    void close();
    bool is_open() const { return fd_ >= 0; }

private:
    explicit SystemFile(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// The path of the directory entry that `name` matches, or the empty string.
std::string find_directory_entry(const std::string& directory, const Text& name);

struct FileChannel {
    uint8_t file_number = 0;
    Text path;
    SystemFile handle;
    std::array<uint8_t, 512> buffer{};
    uint16_t buffer_count = 0;
    uint16_t buffer_position = 0;
    bool data_may_remain = true;
};

struct FileTable {
    // The current directory, where every file the program names is looked for.
    std::string directory = ".";
    std::map<int, std::unique_ptr<FileChannel>> channels;
};

void close_all_files(FileTable& files);

} // namespace zarv
