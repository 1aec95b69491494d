// The data files that the page carries: unpacked by the page after the
// program's first frame, then held in memory for every game (the page has
// no file system).
#pragma once

#include "platform/files.h"

namespace zarv {

// The page's data files, once the page has unpacked them; until then null
// (and the first call asks the page to unpack them).
const MemoryFolder* page_data_folder();

} // namespace zarv
