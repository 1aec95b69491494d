// The page's list.
#include "hosts/web/page_list.h"

#include <emscripten.h>

#include "hosts/web/page_contract.h"

namespace zarv {

namespace {

// clang-format off
// -1: no list; -2: a broken one; else the length of its bytes, kept for
// page_list_copy.
EM_JS(int, page_list_length, (), {
    const list = zarvPage.pendingList();
    if (list === null) return -1;
    return list.broken ? -2 : list.bytes.length;
});

EM_JS(void, page_list_copy, (char* bytes, char* name, int name_capacity), {
    const list = zarvPage.pendingList();
    HEAPU8.set(list.bytes, bytes);
    stringToUTF8(list.name, name, name_capacity);
});
// clang-format on

constexpr int name_capacity = 256;

} // namespace

std::optional<PageListSource> page_list_source()
{
    const int length = page_list_length();
    if (length == -1) {
        return std::nullopt;
    }
    PageListSource source;
    // Only -2 gets here: a broken list comes back with empty bytes and name, unlike no list at
    // all, which gives nullopt.
    if (length < 0) {
        source.broken = true;
        return source;
    }
    source.bytes.resize(static_cast<std::size_t>(length));
    std::string name(name_capacity, '\0');
    page_list_copy(source.bytes.data(), name.data(), name_capacity);
    // Drops the padding after the NUL that stringToUTF8 wrote; at most 255 bytes of name remain.
    name.resize(name.find('\0'));
    source.name = name;
    return source;
}

void show_list_in_use(const std::string& list_json)
{
    tell_page(list_in_use_message, list_json);
}

} // namespace zarv
