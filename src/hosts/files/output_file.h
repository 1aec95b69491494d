// Files that the program itself writes (screenshots, screen texts, recorded
// sessions, tables of results): opened close-on-exec and without blocking, only ever as a
// regular file (never through a symbolic link, never into a FIFO or a
// device), and the numbered screenshots and a script's shots created
// exclusively, so that nothing of someone else's is replaced. A file whose
// writing failed is removed: no empty or half file stays behind.
#pragma once

#include <sys/types.h>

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

    // Opens `path` to write at its end, creating it when it is missing, under
    // the same rules; `empty` says whether it holds nothing yet. When a write
    // fails, a file made here is removed and a file found is cut back to what
    // it held.
    bool append(const std::string& path, bool& empty, std::string& error);

    // Writes all of `bytes`; false (and the reason kept) when any could not be
    // written, the disk full for instance.
    bool write(const std::string& bytes);
    // A writer that gives up half way says so: the file is not to be kept.
    void fail(const std::string& reason);
    // What is written so far stays, whatever fails later: a write that fails
    // after this cuts the file back to here (a table that grows run by run).
    void keep_written();
    // Closes; false when this or an earlier write failed, and the file is
    // then removed (or, appended to, cut back).
    bool close();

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
    off_t kept_size_ = -1; // appended to: its size before; -1: the file is this object's own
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
