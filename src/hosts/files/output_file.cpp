// Output files.
#include "hosts/files/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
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
      path_(std::move(other.path_)), device_(other.device_), inode_(other.inode_), adding_(other.adding_)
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
        adding_ = other.adding_;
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
    const int fd = ::open(path.c_str(), how | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0644);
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
    adding_ = false;
    return true;
}

bool OutputFile::create(const std::string& path, Replace replace, std::string& error)
{
    return open_regular(path, O_WRONLY | O_CREAT | (replace == Replace::yes ? O_TRUNC : O_EXCL), error);
}

bool OutputFile::open_to_add(const std::string& path, std::string& error)
{
    // Read as well, to see how the file ends and whether a failed block's
    // bytes are still its last; a file that may only be written is still
    // added to.
    const bool opened = open_regular(path, O_RDWR | O_APPEND | O_CREAT, error) ||
                        (errno == EACCES && open_regular(path, O_WRONLY | O_APPEND | O_CREAT, error));
    adding_ = opened;
    return opened;
}

namespace {

// Writes as much of `bytes` as the file takes; how much, with the reason
// when not all.
std::size_t write_all(int fd, const std::string& bytes, std::string& error)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            error = n < 0 ? std::strerror(errno) : "nothing could be written";
            break;
        }
    }
    return done;
}

} // namespace

bool OutputFile::write(const std::string& bytes)
{
    if (failed_ || fd_ < 0) {
        return false;
    }
    std::string error;
    if (write_all(fd_, bytes, error) < bytes.size()) {
        fail(error);
    }
    return !failed_;
}

void OutputFile::fail(const std::string& reason)
{
    if (!failed_) {
        failed_ = true;
        error_ = reason;
    }
}

bool OutputFile::close()
{
    if (fd_ < 0) {
        return !failed_;
    }
    if (::close(fd_) != 0) {
        fail(std::strerror(errno));
    }
    fd_ = -1;
    if (failed_ && !adding_) {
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

namespace {

// A block waits this long at most for another program's to be written: 50
// tries 10 ms apart. A lock held longer (a program stopped within its
// write) is not waited for; the block then goes in unlocked, whole still.
constexpr int lock_tries = 50;
constexpr long lock_pause_ns = 10L * 1000 * 1000;

bool lock_for_adding(int fd)
{
    for (int i = 0; i < lock_tries; ++i) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false; // a file system without locks
        }
        const timespec pause{0, lock_pause_ns};
        nanosleep(&pause, nullptr);
    }
    return false;
}

OutputFile::End end_of(int fd, off_t size)
{
    if (size <= 0) {
        return OutputFile::End::empty;
    }
    char last = 0;
    // Unreadable, it may end anywhere: an empty line costs less than a row
    // glued onto another.
    if (pread(fd, &last, 1, size - 1) != 1 || last != '\n') {
        return OutputFile::End::within_a_line;
    }
    return OutputFile::End::line_end;
}

// Cuts off the `written` bytes of a failed block when the file still ends
// with them, never below `size_before`, where the block began at the
// earliest; true when nothing of the block is left.
bool take_back(int fd, const std::string& written, off_t size_before)
{
    struct stat now {};
    if (fstat(fd, &now) != 0) {
        return false;
    }
    const off_t start = now.st_size - static_cast<off_t>(written.size());
    if (start < 0 || (size_before >= 0 && start < size_before)) {
        return false;
    }
    std::string found(written.size(), '\0');
    const ssize_t read = pread(fd, found.data(), found.size(), start);
    if (read == static_cast<ssize_t>(found.size())) {
        if (found != written) {
            return false;
        }
    } else if (size_before < 0 || start != size_before) {
        // A file that cannot be read back: its size alone must show it.
        return false;
    }
    return ftruncate(fd, start) == 0;
}

} // namespace

OutputFile::Added OutputFile::add_block(const std::function<std::string(End)>& compose)
{
    Added added;
    if (fd_ < 0 || !adding_) {
        added.error = std::strerror(EBADF);
        return added;
    }
    const bool locked = lock_for_adding(fd_);
    struct stat before {};
    const off_t size_before = fstat(fd_, &before) == 0 ? before.st_size : -1;
    const std::string bytes = compose(size_before < 0 ? End::within_a_line : end_of(fd_, size_before));
    const std::size_t done = write_all(fd_, bytes, added.error);
    added.whole = done == bytes.size();
    if (!added.whole && done > 0 && !take_back(fd_, bytes.substr(0, done), size_before)) {
        added.stays = done;
    }
    if (locked) {
        flock(fd_, LOCK_UN);
    }
    return added;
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
