// File channels: files of the current directory opened for sequential input
// under a file number.
#pragma once

#include <map>
#include <string>

namespace zarv {

struct FileChannel {};

struct FileTable {
    // The current directory, where every file the program names is looked for.
    std::string directory = ".";
    std::map<int, FileChannel> channels;
};

void close_all_files(FileTable& files);

} // namespace zarv
