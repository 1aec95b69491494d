// The error numbers and their texts, as the platform shows them.
#include "platform/errors.h"

#include <utility>

namespace zarv {

// Turns an error number into a throwable object that carries its message. raise_error throws what
// make_error builds, and make_error takes the message from error_text, so the number and the text
// of such an error agree.
RuntimeError::RuntimeError(uint8_t number, bool fatal, Text text, uint32_t location, bool at_start_up)
    : number_(number), fatal_(fatal), text_(std::move(text)), location_(location), at_start_up_(at_start_up)
{
}

Text error_text(uint8_t number)
{
    // The enum's underlying type is uint8_t, so the cast is defined for any number; 11, say,
    // matches no case and drops out of the switch to the last return.
    switch (static_cast<ErrorCode>(number)) {
    case ErrorCode::illegal_function_call: return "Illegal function call";
    case ErrorCode::overflow: return "Overflow";
    case ErrorCode::out_of_memory: return "Out of memory";
    case ErrorCode::subscript_out_of_range: return "Subscript out of range";
    case ErrorCode::type_mismatch: return "Type mismatch";
    case ErrorCode::bad_file_name_or_number: return "Bad file name or number";
    case ErrorCode::file_not_found: return "File not found";
    case ErrorCode::file_already_open: return "File already open";
    case ErrorCode::device_io_error: return "Device I/O error";
    case ErrorCode::input_past_end_of_file: return "Input past end of file";
    case ErrorCode::device_unavailable: return "Device unavailable";
    case ErrorCode::permission_denied: return "Permission denied";
    case ErrorCode::disk_not_ready: return "Disk not ready";
    case ErrorCode::disk_media_error: return "Disk-media error";
    case ErrorCode::path_file_access_error: return "Path/File access error";
    case ErrorCode::path_not_found: return "Path not found";
    }
    return "Unprintable error";
}

RuntimeError make_error(ErrorCode code, uint32_t location)
{
    const auto number = static_cast<uint8_t>(code);
    // Errors built here are never fatal and leave at_start_up at its default of false; any other
    // kind has to be constructed directly.
    return RuntimeError(number, false, error_text(number), location);
}

void raise_error(ErrorCode code, uint32_t location)
{
    throw make_error(code, location);
}

} // namespace zarv
