// File channels and their table.
#include "platform/files.h"

namespace zarv {

void close_all_files(FileTable& files)
{
    files.channels.clear();
}

} // namespace zarv
