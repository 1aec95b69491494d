// The file channels: text files opened for sequential input under a file
// number and read item by item.
#pragma once

#include <cstdint>

#include "platform/files.h"
#include "platform/text.h"

namespace zarv {

// Opens a file of the current directory for sequential input under
// `file_number` (1 to 255; others raise 52). Raises 55 when the number is in
// use, and the open failures of SystemFile.
void open_for_input(FileTable& files, const Text& name, int16_t file_number);

// One item of an open channel (see item_scanner.h); a numeric item converted
// by numeric_value (number_conversion.h). Raise 62 when no data are left, 52
// for a number with no open channel.
int16_t read_numeric_item(FileTable& files, int16_t file_number);
Text read_text_item(FileTable& files, int16_t file_number);

// Closes the channel; a number that is not open is ignored.
void close_file(FileTable& files, int16_t file_number);

void close_all_files(FileTable& files);

} // namespace zarv
