// Where the program finds its data: chosen once at start.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"

namespace zarv {

// The installed data folder, found from the running binary: BIN/../share/zarv
// for BIN/zarv, so that a relocated installation finds its own data. Empty
// when the binary cannot be located.
std::string installed_data_folder();

// `asked` when given; else the current folder when it holds any of `names`
// (matched without regard to case); else `installed` when it holds any;
// else the current folder, so that a missing file ends in the error trap
// that names it.
std::string choose_data_folder(const std::optional<std::string>& asked, const std::vector<Text>& names,
                               const std::string& installed);

} // namespace zarv
