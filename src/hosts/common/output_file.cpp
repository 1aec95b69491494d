// Output files.
#include "hosts/common/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace zarv {

// Writes files through a raw descriptor that one object owns at a time. Opening with create or
// append first closes the previous file and clears the failure state; write and close then record
// the first failure, which stays until the next opening. The destructor closes too but cannot
// report, so a caller that needs the result calls close itself, as write_whole_file does.
OutputFile::~OutputFile()
{
    close();
}

// The source is left with -1, so the descriptor is not closed twice.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), failed_(other.failed_), error_(std::move(other.error_))
{
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        failed_ = other.failed_;
        error_ = std::move(other.error_);
    }
    return *this;
}

bool OutputFile::create(const std::string& path, Replace replace, std::string& error)
{
    close();
    failed_ = false;
    error_.clear();
    const int how = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (replace == Replace::yes ? O_TRUNC : O_EXCL);
    fd_ = ::open(path.c_str(), how, 0644);
    if (fd_ < 0) {
        // O_NOFOLLOW reports a link as ELOOP; with O_EXCL a link counts as an existing name and
        // gives EEXIST.
        error = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return false;
    }
    return true;
}

bool OutputFile::append(const std::string& path, bool& empty, std::string& error)
{
    close();
    failed_ = false;
    error_.clear();
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        error = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    empty = fstat(fd_, &info) != 0 || info.st_size == 0;
    return true;
}

bool OutputFile::write(const std::string& bytes)
{
    std::size_t done = 0;
    // The system may take fewer bytes than asked: if 4 of 10 go in, the next turn offers the
    // remaining 6 from offset 4.
    while (!failed_ && fd_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            failed_ = true;
            error_ = n < 0 ? std::strerror(errno) : "nothing could be written";
        }
    }
    return !failed_ && fd_ >= 0;
}

bool OutputFile::close()
{
    if (fd_ >= 0) {
        // A failed write keeps its reason; the close error is recorded only when nothing failed
        // before.
        if (::close(fd_) != 0 && !failed_) {
            failed_ = true;
            error_ = std::strerror(errno);
        }
        fd_ = -1;
    }
    return !failed_;
}

bool create_numbered(const std::string& folder, const std::string& prefix, OutputFile& file, std::string& path,
                     std::string& error)
{
    for (int n = 1; n <= 9999; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "%s-%04d.png", prefix.c_str(), n);
        path = folder + "/" + name;
        if (file.create(path, Replace::no, error)) {
            return true;
        }
        // Only a name already taken moves on to the next number; another failure would most likely
        // repeat for each name.
        if (errno != EEXIST) {
            return false;
        }
    }
    error = "every name is taken";
    return false;
}

bool write_whole_file(const std::string& path, const std::string& bytes)
{
    OutputFile file;
    std::string error;
    // Closing is part of the test because some write errors show up only then. `error` is filled
    // by create alone, so when it is empty the reason lies in the file object.
    if (!file.create(path, Replace::yes, error) || !file.write(bytes) || !file.close()) {
        std::fprintf(stderr, "zarv: cannot write %s: %s\n", path.c_str(),
                     error.empty() ? file.error().c_str() : error.c_str());
        return false;
    }
    return true;
}

} // namespace zarv
