// Files of the current directory: finding a name without regard to letter
// case, opening a file's bytes as a byte source, and the table of the file
// channels (their operations are in file_channels.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/byte_source.h"
#include "platform/item_scanner.h"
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

// Files held in memory in place of a directory, by name (tests, fuzzing).
using MemoryFolder = std::map<std::string, std::string>;

struct FileChannel {
    uint8_t file_number = 0;
    Text path;
    std::unique_ptr<ByteSource> source;
    ItemBlocks blocks; // reads from source
};

struct FileTable {
    // The current directory, where every file the program names is looked for.
    std::string directory = ".";
    // When set, files are looked for here instead, by the same name rules.
    std::optional<MemoryFolder> memory_folder;
    std::map<int, std::unique_ptr<FileChannel>> channels;
};

// Whether open_file would find `name`, asked without raising anything.
bool file_exists(const FileTable& files, const Text& name);

// Opens a file of the current directory (or of the memory folder) by the
// rules of SystemFile::open, with the same run-time errors.
std::unique_ptr<ByteSource> open_file(const FileTable& files, const Text& name);

} // namespace zarv
