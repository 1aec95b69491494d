// The page's data files.
#include "hosts/web/page_data.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace zarv {

namespace {

// The page's script (page/loader.js) holds the files as one run of
// bytes and a list of "name size" pairs in the same order.
// clang-format off
EM_JS(int, page_data_ready, (), { return zarvPage.dataReady() ? 1 : 0; });

EM_JS(int, page_data_length, (), { return zarvPage.data().bytes.length; });

EM_JS(int, page_data_list_length, (), { return lengthBytesUTF8(zarvPage.data().list); });

EM_JS(void, page_data_copy, (uint8_t* bytes, char* list, int list_capacity), {
    const data = zarvPage.data();
    HEAPU8.set(data.bytes, bytes);
    stringToUTF8(data.list, list, list_capacity);
});
// clang-format on

} // namespace

const MemoryFolder* page_data_folder()
{
    static std::optional<MemoryFolder> folder;
    if (folder || page_data_ready() == 0) {
        return folder ? &*folder : nullptr;
    }
    std::string bytes(static_cast<std::size_t>(page_data_length()), '\0');
    std::string list(static_cast<std::size_t>(page_data_list_length()) + 1, '\0');
    page_data_copy(reinterpret_cast<uint8_t*>(bytes.data()), list.data(), static_cast<int>(list.size()));
    list.pop_back();
    folder.emplace();
    std::size_t from = 0; // in the list
    std::size_t at = 0;   // in the bytes
    while (from < list.size()) {
        const std::size_t blank = list.find(' ', from);
        if (blank == std::string::npos) {
            break;
        }
        const std::size_t end = std::min(list.find(' ', blank + 1), list.size());
        const std::size_t size = std::stoul(list.substr(blank + 1, end - blank - 1));
        (*folder)[list.substr(from, blank - from)] = bytes.substr(at, size);
        at += size;
        from = end + 1;
    }
    return &*folder;
}

} // namespace zarv
