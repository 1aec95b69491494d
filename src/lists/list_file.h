// A teacher's list, from a file or from bytes the page was given: its UTF-8
// turned into code page 437, then read by the program's list reader, and
// whatever is wrong with it said in one message for the teacher. Both entry
// points use it, so a list is accepted or refused alike everywhere.
#pragma once

#include <optional>
#include <string>

#include "places/own_list.h"

namespace zarv {

// The list in `bytes` (UTF-8, with or without a byte order mark; lines ended
// by CR LF or LF). `name` is the list's file name as the teacher gave it.
std::optional<OwnList> read_list_bytes(const std::string& bytes, const std::string& name, std::string& message);

// The same, from the file at `path`.
std::optional<OwnList> read_list_file(const std::string& path, std::string& message);

// The message for a problem found by read_own_list.
std::string list_problem_message(const ListProblem& problem, const std::string& name);

} // namespace zarv
