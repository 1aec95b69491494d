// A small reader of JSON text, for the atlas's manifest: outside bytes, so
// every fault (a bad token, nesting too deep, a cut-off text) gives nothing
// rather than a crash.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarv {

struct JsonMember;

struct JsonValue {
    enum class Kind { null, boolean, number, text, list, object } kind = Kind::null;
    bool boolean = false;
    double number = 0;
    std::string text; // UTF-8
    std::vector<JsonValue> list;
    std::vector<JsonMember> object; // in the text's order

    // The member `key` of an object (the last of that name); nullptr when
    // there is none or this is no object.
    const JsonValue* member(const std::string& key) const;
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

// Nesting deeper than this is refused.
inline constexpr int json_depth_limit = 32;

std::optional<JsonValue> parse_json_value(std::string_view text);

} // namespace zarv
