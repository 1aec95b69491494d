// Files that the program itself writes (screenshots, screen texts, recorded
// sessions, tables of results): opened close-on-exec and without blocking, only ever as a
// regular file (never through a symbolic link, never into a FIFO or a
// device), and the numbered screenshots and a script's shots created
// exclusively, so that nothing of someone else's is replaced. A file whose
// writing failed is removed: no empty or half file stays behind. A file that
// grows block by block (a table of results) is shared: a failed block takes
// back its own bytes and nothing else.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace zarv {

enum class Replace : bool { no, yes };

// An open file for writing; closes itself.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates `path`: with Replace::yes an existing regular file is emptied;
    // with Replace::no an existing name of any kind fails. Anything at `path`
    // that is not a regular file (a symbolic link, a FIFO, a device, a
    // folder) always fails. False with the reason in `error`.
    bool create(const std::string& path, Replace replace, std::string& error);

    // Opens `path` to add to its end with add_block, creating it when it is
    // missing, under the same rules. What add_block has written stays: close
    // never removes or cuts such a file.
    bool open_to_add(const std::string& path, std::string& error);

    // Writes all of `bytes`; false (and the reason kept) when any could not be
    // written, the disk full for instance.
    bool write(const std::string& bytes);
    // A writer that gives up half way says so: the file is not to be kept.
    void fail(const std::string& reason);
    // Closes; false when this or an earlier write failed, and a file made
    // with create is then removed.
    bool close();

    // How the file ends, as add_block finds it.
    enum class End { empty, line_end, within_a_line };
    struct Added {
        bool whole = false;    // all of the block is in the file
        std::size_t stays = 0; // how much of a block not written whole stayed
        std::string error;     // why it was not written whole
    };
    // Adds a block at the end of a file opened with open_to_add: `compose`
    // gives its bytes for the way the file ends, and they go in one write at
    // the end (O_APPEND) while the file is locked (flock), so that programs
    // adding to one file keep their blocks whole and each sees the other's
    // end. A block that could not be written whole is taken back when the
    // file still ends with its bytes, and nothing below them is touched;
    // else what was written stays, and `stays` says how much.
    Added add_block(const std::function<std::string(End)>& compose);

    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& error() const { return error_; }

private:
    bool open_regular(const std::string& path, int how, std::string& error);

    int fd_ = -1;
    bool failed_ = false;
    std::string error_;
    std::string path_;
    dev_t device_ = 0; // which file was created, so that only it is removed
    ino_t inode_ = 0;
    bool adding_ = false; // opened with open_to_add: never removed
};

// Creates the first free name PREFIX-0001.png, PREFIX-0002.png, ... in
// `folder`, exclusively; false when none can be made.
bool create_numbered(const std::string& folder, const std::string& prefix, OutputFile& file, std::string& path,
                     std::string& error);

// Writes a whole file; false with a message on standard error.
bool write_whole_file(const std::string& path, const std::string& bytes, Replace replace);

// "zarv: cannot write PATH: REASON" on standard error.
void report_unwritten(const std::string& path, const std::string& reason);

} // namespace zarv
