// System files and the directory lookup.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/errors.h"

namespace zarv {

namespace {

// `error` is the errno value saved right after the failed call. raise_error does not return, so no
// case can fall into the next.
[[noreturn]] void raise_open_failure(int error)
{
    switch (error) {
    case ENOTDIR: raise_error(ErrorCode::path_not_found);
    case EACCES:
    case EPERM:
    case EISDIR: raise_error(ErrorCode::path_file_access_error);
    case EBUSY:
    case ETXTBSY: raise_error(ErrorCode::permission_denied);
    case ENOMEM: raise_error(ErrorCode::out_of_memory);
    case ENXIO:
    case ENODEV: raise_error(ErrorCode::device_unavailable);
    // Every other failure to open, a link that leads round in a loop among them.
    default: raise_error(ErrorCode::file_not_found);
    }
}

// Serves both read and seek. An unlisted cause becomes 57 here, not 53 as on opening, because the
// file has already been found.
[[noreturn]] void raise_read_failure(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EISDIR: raise_error(ErrorCode::path_file_access_error);
    case EBUSY: raise_error(ErrorCode::permission_denied);
    case ENXIO:
    case ENODEV: raise_error(ErrorCode::device_unavailable);
    case ENOMEDIUM: raise_error(ErrorCode::disk_not_ready);
    case EMEDIUMTYPE: raise_error(ErrorCode::disk_media_error);
    default: raise_error(ErrorCode::device_io_error);
    }
}

// Owns the SystemFile, so destroying the byte source closes the descriptor.
class FileByteSource : public ByteSource {
public:
    explicit FileByteSource(SystemFile file) : file_(std::move(file)) {}
    std::size_t read(std::span<uint8_t> out) override { return file_.read(out); }
    void seek(std::size_t position) override { file_.seek(position); }

private:
    SystemFile file_;
};

// A name with a directory part is never looked for elsewhere.
void check_plain_name(const Text& name)
{
    // A zero byte is refused because c_str() would end the path there: "A\0B" would open "A".
    if (name.empty() || name == "." || name == ".." || name.find('/') != Text::npos || name.find('\\') != Text::npos ||
        name.find('\0') != Text::npos) {
        raise_error(ErrorCode::path_not_found);
    }
}

bool same_ignoring_case(const std::string& a, const std::string& b)
{
    // The sizes must be compared first: std::equal reads as many characters of b as a has, and
    // would run past a shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_upper(x) == ascii_upper(y); });
}

} // namespace

std::string find_directory_entry(const std::string& directory, const Text& name)
{
    const std::string exact = directory + "/" + name;
    struct stat info {};
    if (stat(exact.c_str(), &info) == 0) {
        return exact;
    }
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) {
        return {};
    }
    std::vector<std::string> matches;
    // readdir promises no order, so all matches are gathered and the smallest is taken. For
    // "list.txt", with "List.txt" and "LIST.TXT" present, the result is "LIST.TXT", since 'I'
    // sorts before 'i'.
    while (const dirent* entry = readdir(dir)) {
        if (same_ignoring_case(entry->d_name, name)) {
            matches.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    if (matches.empty()) {
        return {};
    }
    return directory + "/" + *std::min_element(matches.begin(), matches.end());
}

SystemFile::~SystemFile()
{
    close();
}

SystemFile::SystemFile(SystemFile&& other) noexcept : fd_(other.fd_)
{
    // Without this, both objects would close the same descriptor, and the second close could hit a
    // file opened since under that number.
    other.fd_ = -1;
}

SystemFile& SystemFile::operator=(SystemFile&& other) noexcept
{
    // Moving an object onto itself would otherwise close its file and leave it with -1.
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

SystemFile SystemFile::open(const std::string& directory, const Text& name)
{
    check_plain_name(name);
    const std::string path = find_directory_entry(directory, name);
    if (path.empty()) {
        raise_error(ErrorCode::file_not_found);
    }
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer; the type check below
    // then refuses the pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        raise_open_failure(errno);
    }
    struct stat info {};
    // A directory can be opened read-only without an error, so it is caught here. No SystemFile
    // owns fd yet, so it must be closed by hand before the raise.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        raise_error(ErrorCode::path_file_access_error);
    }
    return SystemFile(fd);
}

std::size_t SystemFile::read(std::span<uint8_t> out)
{
    for (;;) {
        const ssize_t n = ::read(fd_, out.data(), out.size());
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        // A signal that interrupts the read before any data arrive is no failure: the read is
        // tried again.
        if (errno != EINTR) {
            raise_read_failure(errno);
        }
    }
}

void SystemFile::seek(std::size_t position)
{
    // lseek accepts a position past the end; the next read then returns 0.
    if (lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) {
        raise_read_failure(errno);
    }
}

void SystemFile::close()
{
    // 0 is a valid descriptor, so only negative values mean closed. Resetting to -1 lets the
    // destructor follow an explicit close.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

std::size_t MemoryByteSource::read(std::span<uint8_t> out)
{
    // seek stores positions unchecked. With 10 bytes and position 12, the subtraction below would
    // wrap round to a huge count.
    if (position_ >= bytes_.size()) {
        return 0;
    }
    const std::size_t count = std::min(out.size(), bytes_.size() - position_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, out.begin());
    position_ += count;
    return count;
}

bool file_exists(const FileTable& files, const Text& name)
{
    if (name.empty() || name.find('/') != Text::npos || name.find('\\') != Text::npos) {
        return false;
    }
    if (!files.memory_folder) {
        const std::string path = find_directory_entry(files.directory, name);
        struct stat info {};
        // Read permission is not tested, so opening may still fail after a true answer.
        return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
    return std::any_of(files.memory_folder->begin(), files.memory_folder->end(),
                       [&](const auto& entry) { return same_ignoring_case(entry.first, name); });
}

std::unique_ptr<ByteSource> open_file(const FileTable& files, const Text& name)
{
    if (!files.memory_folder) {
        return std::make_unique<FileByteSource>(SystemFile::open(files.directory, name));
    }
    check_plain_name(name);
    // The exact name first, else the first that matches without regard to case.
    const MemoryFolder& folder = *files.memory_folder;
    auto found = folder.find(name);
    if (found == folder.end()) {
        // The map runs in ascending byte order, so the first match is the same one
        // find_directory_entry would pick.
        found = std::find_if(folder.begin(), folder.end(),
                             [&](const auto& entry) { return same_ignoring_case(entry.first, name); });
    }
    if (found == folder.end()) {
        raise_error(ErrorCode::file_not_found);
    }
    // The source only views the string held in the memory folder, so that entry must stay in
    // place, unchanged, while the source is in use.
    return std::make_unique<MemoryByteSource>(found->second);
}

} // namespace zarv
