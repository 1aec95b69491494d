// Arbitrary bytes as a key script, which may come from someone else: parsing
// never crashes, a script it takes holds only keys, waits and plain shot
// names, and the same script written out token by token parses to the same
// items (what the recorder relies on).
#include <cstddef>
#include <cstdint>
#include <string>

#include "hosts/keys/key_script.h"

namespace {

bool plain_shot_name(const std::string& name)
{
    return !name.empty() && name[0] != '.' && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool same_items(const zarv::KeyScript& a, const zarv::KeyScript& b)
{
    if (a.items.size() != b.items.size() || a.clock.has_value() != b.clock.has_value()) {
        return false;
    }
    if (a.clock && (a.clock->hours != b.clock->hours || a.clock->minutes != b.clock->minutes ||
                    a.clock->seconds != b.clock->seconds || a.clock->hundredths != b.clock->hundredths)) {
        return false;
    }
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        const zarv::ScriptItem& x = a.items[i];
        const zarv::ScriptItem& y = b.items[i];
        if (x.kind != y.kind || x.key != y.key || x.shift != y.shift || x.count != y.count || x.name != y.name ||
            x.x_px != y.x_px || x.y_px != y.y_px) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    zarv::KeyScript script;
    std::string error;
    if (!zarv::parse_key_script(text, script, error)) {
        if (error.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    std::string written = script.clock ? zarv::clock_token(*script.clock) + "\n" : std::string{};
    for (const zarv::ScriptItem& item : script.items) {
        switch (item.kind) {
        case zarv::ScriptItem::Kind::key:
            // One byte, or the two-byte text of an extended key.
            if (item.key.empty() || item.key.size() > 2 || (item.key.size() == 2 && item.key[0] != '\0')) {
                __builtin_trap();
            }
            written += zarv::key_token(item.key, item.shift);
            break;
        case zarv::ScriptItem::Kind::point:
            if (item.x_px < 0 || item.x_px > 639 || item.y_px < 0 || item.y_px > 479) {
                __builtin_trap();
            }
            written += zarv::point_token(item.x_px, item.y_px);
            break;
        case zarv::ScriptItem::Kind::wait:
            if (item.count < 1 || item.count > 1000000000) {
                __builtin_trap();
            }
            written += "wait:" + std::to_string(item.count);
            break;
        case zarv::ScriptItem::Kind::shot:
            if (!plain_shot_name(item.name)) {
                __builtin_trap();
            }
            written += "shot:" + item.name;
            break;
        }
        written += "\n";
    }
    zarv::KeyScript again;
    if (!zarv::parse_key_script(written, again, error) || !same_items(script, again)) {
        __builtin_trap();
    }
    return 0;
}
