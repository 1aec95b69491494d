// Output files.
#include "hosts/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "hosts/text/message.h"
#include "hosts/text/translation.h"

namespace zarv {

OutputFile::~OutputFile()
{
    close();
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), failed_(other.failed_), error_(std::move(other.error_)),
      path_(std::move(other.path_)), device_(other.device_), inode_(other.inode_), kept_size_(other.kept_size_)
{
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        failed_ = other.failed_;
        error_ = std::move(other.error_);
        path_ = std::move(other.path_);
        device_ = other.device_;
        inode_ = other.inode_;
        kept_size_ = other.kept_size_;
    }
    return *this;
}

namespace {

std::string open_failure(const std::string& path, int error_number)
{
    struct stat info {};
    if ((error_number == ELOOP || error_number == EEXIST) && lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        return tr("it is a symbolic link");
    }
    switch (error_number) {
    case EEXIST: return tr("it already exists");
    case ENXIO: return tr("it is not a regular file"); // a FIFO without a reader, a socket
    default: return std::strerror(error_number);
    }
}

} // namespace

bool OutputFile::open_regular(const std::string& path, int how, std::string& error)
{
    close();
    failed_ = false;
    error_.clear();
    // Without blocking: a FIFO would otherwise hold the open until someone
    // reads it. Regular files ignore the flag.
    const int fd = ::open(path.c_str(), how | O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int why = errno;
        error = open_failure(path, why);
        errno = why; // create_numbered moves on past a name that exists
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = tr("it is not a regular file");
        errno = EINVAL;
        return false;
    }
    fd_ = fd;
    path_ = path;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    kept_size_ = -1;
    return true;
}

bool OutputFile::create(const std::string& path, Replace replace, std::string& error)
{
    return open_regular(path, O_CREAT | (replace == Replace::yes ? O_TRUNC : O_EXCL), error);
}

bool OutputFile::append(const std::string& path, bool& empty, std::string& error)
{
    // Made here, the file goes when a write fails; found, it is cut back to
    // what it held.
    const bool made = open_regular(path, O_CREAT | O_EXCL | O_APPEND, error);
    if (!made && (errno != EEXIST || !open_regular(path, O_APPEND, error))) {
        return false;
    }
    struct stat info {};
    empty = fstat(fd_, &info) != 0 || info.st_size == 0;
    if (!made) {
        kept_size_ = info.st_size;
    }
    return true;
}

bool OutputFile::write(const std::string& bytes)
{
    std::size_t done = 0;
    while (!failed_ && fd_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            fail(n < 0 ? std::strerror(errno) : "nothing could be written");
        }
    }
    return !failed_ && fd_ >= 0;
}

void OutputFile::fail(const std::string& reason)
{
    if (!failed_) {
        failed_ = true;
        error_ = reason;
    }
}

void OutputFile::keep_written()
{
    struct stat info {};
    if (fd_ >= 0 && !failed_ && fstat(fd_, &info) == 0) {
        kept_size_ = info.st_size;
    }
}

bool OutputFile::close()
{
    if (fd_ < 0) {
        return !failed_;
    }
    if (failed_ && kept_size_ >= 0) {
        (void)ftruncate(fd_, kept_size_);
    }
    if (::close(fd_) != 0) {
        fail(std::strerror(errno));
    }
    fd_ = -1;
    if (failed_ && kept_size_ < 0) {
        // Only the file this object made: the name may have been taken over
        // by something else meanwhile.
        struct stat info {};
        if (lstat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == device_ &&
            info.st_ino == inode_) {
            ::unlink(path_.c_str());
        }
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
        if (errno != EEXIST) {
            return false;
        }
    }
    error = tr("every name is taken");
    return false;
}

bool write_whole_file(const std::string& path, const std::string& bytes, Replace replace)
{
    OutputFile file;
    std::string error;
    if (!file.create(path, replace, error) || !file.write(bytes) || !file.close()) {
        report_unwritten(path, error.empty() ? file.error() : error);
        return false;
    }
    return true;
}

void report_unwritten(const std::string& path, const std::string& reason)
{
    print_message(format_message(tr("cannot write %s: %s"), path.c_str(), reason.c_str()));
}

} // namespace zarv
