// Files that the program itself writes (screenshots, screen texts, recorded
// sessions): opened close-on-exec, never through a symbolic link, and the
// numbered screenshots created exclusively, so that two instances in one
// folder never pick the same name.
#pragma once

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
    // with Replace::no an existing name of any kind fails. A symbolic link at
    // `path` always fails. False with the reason in `error`.
    bool create(const std::string& path, Replace replace, std::string& error);

    // Opens `path` to write at its end, creating it when it is missing; a
    // symbolic link at `path` fails. `empty` says whether it holds nothing yet.
    bool append(const std::string& path, bool& empty, std::string& error);

    // Writes all of `bytes`; false (and the reason kept) when any could not be
    // written, the disk full for instance.
    bool write(const std::string& bytes);
    // Closes; false when this or an earlier write failed.
    bool close();

    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    bool failed_ = false;
    std::string error_;
};

// Creates the first free name PREFIX-0001.png, PREFIX-0002.png, ... in
// `folder`, exclusively; false when none can be made.
bool create_numbered(const std::string& folder, const std::string& prefix, OutputFile& file, std::string& path,
                     std::string& error);

// Writes a whole file (Replace::yes); false with a message on standard error.
bool write_whole_file(const std::string& path, const std::string& bytes);

} // namespace zarv
