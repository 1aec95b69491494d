// Run-time errors: the numbered failures that platform operations raise. A
// failure abandons the operation and everything above it up to the screen
// loop, which hands it to the error trap.
#pragma once

#include <cstdint>
#include <exception>

#include "platform/text.h"

namespace zarv {

enum class ErrorCode : uint8_t {
    illegal_function_call = 5,
    overflow = 6,
    out_of_memory = 7,
    subscript_out_of_range = 9,
    type_mismatch = 13,
    bad_file_name_or_number = 52,
    file_not_found = 53,
    file_already_open = 55,
    device_io_error = 57,
    input_past_end_of_file = 62,
    device_unavailable = 68,
    permission_denied = 70,
    disk_not_ready = 71,
    disk_media_error = 72,
    path_file_access_error = 75,
    path_not_found = 76,
};

class RuntimeError : public std::exception {
public:
    RuntimeError(uint8_t number, bool fatal, Text text, uint32_t location, bool at_start_up = false);
    const char* what() const noexcept override { return text_.c_str(); }

    uint8_t number() const { return number_; }
    bool fatal() const { return fatal_; }
    const Text& text() const { return text_; }
    // Where the failing operation was called, for the platform's own message.
    uint32_t location() const { return location_; }
    // One of the checks made before the program's first step failed.
    bool at_start_up() const { return at_start_up_; }

private:
    uint8_t number_ = 0;
    bool fatal_ = false;
    Text text_;
    uint32_t location_ = 0;
    bool at_start_up_ = false;
};

// The platform's message for an error number ("Unprintable error" for one it
// does not know).
Text error_text(uint8_t number);

// The error that raise_error throws, for a failure caught as something else
// (a failed allocation).
RuntimeError make_error(ErrorCode code, uint32_t location = 0);

[[noreturn]] void raise_error(ErrorCode code, uint32_t location = 0);

} // namespace zarv
