// Where a reader's bytes come from: a file of the system, or bytes in memory,
// so that the same reader serves a file, a test's literal and a fuzzer's input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zarv {

// A file's bytes are opened by open_file (files.h).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to out.size() bytes; 0 at the end. A failure raises its run-time error.
    virtual std::size_t read(std::span<uint8_t> out) = 0;
    // Moves to a byte position from the start; past the end, reads give 0.
    virtual void seek(std::size_t position) = 0;
};

class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    explicit MemoryByteSource(const std::string& bytes)
        : bytes_(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())
    {
    }
    std::size_t read(std::span<uint8_t> out) override;
    void seek(std::size_t position) override { position_ = position; }

private:
    std::span<const uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace zarv
