// Reading JSON text by recursive descent, bounded in depth.
#include "places/json_value.h"

#include <charconv>
#include <cstdint>

namespace zarv {

// Builds a tree of values from JSON text and looks up members in it. The reader keeps one position
// in the text; `value` looks at the next character and chooses a case, and objects and lists call
// it again one level deeper for what they hold. A fault returns false through all the levels, and
// parse_json_value then drops the partly built tree. A lookup gives a pointer into the tree, so
// the tree must outlive it and stay unchanged meanwhile.
const JsonValue* JsonValue::member(const std::string& key) const
{
    if (kind != Kind::object) {
        return nullptr;
    }
    const JsonValue* found = nullptr;
    // Runs to the end instead of stopping at a match, so {"a":1,"a":2} answers 2 for "a".
    for (const auto& [name, value] : object) {
        found = name == key ? &value : found;
    }
    return found;
}

namespace {

// Holds a view, not a copy: the text must outlive the reader. All methods share `at_`, and each
// one expects it where the one before stopped.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    // `out` must be a fresh JsonValue, since only the fields of the kind found are set.
    bool value(JsonValue& out, int depth)
    {
        skip_blanks();
        // The depth is checked before going further down, which bounds the recursion: a value at
        // depth 32 is read, one at 33 is refused.
        if (depth > json_depth_limit || at_ >= text_.size()) {
            return false;
        }
        const char c = text_[at_];
        if (c == '{') {
            return object(out, depth);
        }
        if (c == '[') {
            return list(out, depth);
        }
        if (c == '"') {
            out.kind = JsonValue::Kind::text;
            return string(out.text);
        }
        // `word` moves on only when it matches. `c` was taken before that, so it still tells true
        // from false.
        if (word("true") || word("false")) {
            out.kind = JsonValue::Kind::boolean;
            out.boolean = c == 't';
            return true;
        }
        // Nothing to set: a fresh value is already of kind null.
        if (word("null")) {
            return true;
        }
        // Whatever is left must be a number; a stray character fails there for want of digits.
        return number(out);
    }

    bool at_end()
    {
        skip_blanks();
        return at_ == text_.size();
    }

private:
    bool object(JsonValue& out, int depth)
    {
        out.kind = JsonValue::Kind::object;
        // Steps over the brace that `value` has only looked at.
        ++at_;
        if (next_is('}')) {
            return true;
        }
        for (;;) {
            skip_blanks();
            std::string key;
            // After a comma a key is required, so {"a":1,} fails here on the closing brace.
            if (!string(key) || !next_is(':')) {
                return false;
            }
            JsonValue member;
            if (!value(member, depth + 1)) {
                return false;
            }
            // Repeated names are all kept, in order; `member` settles which one counts.
            out.object.push_back({std::move(key), std::move(member)});
            if (next_is('}')) {
                return true;
            }
            if (!next_is(',')) {
                return false;
            }
        }
    }

    bool list(JsonValue& out, int depth)
    {
        out.kind = JsonValue::Kind::list;
        ++at_;
        if (next_is(']')) {
            return true;
        }
        for (;;) {
            JsonValue item;
            // In [1,] the closing bracket arrives where an item is due and is refused as a value.
            if (!value(item, depth + 1)) {
                return false;
            }
            out.list.push_back(std::move(item));
            if (next_is(']')) {
                return true;
            }
            if (!next_is(',')) {
                return false;
            }
        }
    }

    // By hand: the C library's readers follow the locale's decimal sign, and
    // not every standard library has from_chars for doubles.
    bool number(JsonValue& out)
    {
        const std::size_t start = at_;
        const bool negative = at_ < text_.size() && text_[at_] == '-';
        if (negative) {
            ++at_;
        }
        double value = 0;
        const std::size_t digits = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            value = value * 10 + (text_[at_++] - '0');
        }
        // At least one digit must stand before the point, so ".5" and a lone "-" fail.
        if (at_ == digits) {
            at_ = start;
            return false;
        }
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            // Each further digit weighs a tenth of the one before: 2.25 is 2 + 2 * 0.1 + 5 * 0.01,
            // give or take binary rounding.
            double scale = 0.1;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                value += (text_[at_++] - '0') * scale;
                scale /= 10;
            }
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            const bool down = at_ < text_.size() && text_[at_] == '-';
            if (at_ < text_.size() && (text_[at_] == '-' || text_[at_] == '+')) {
                ++at_;
            }
            int exponent = 0;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                // Stops growing once it reaches 400, so a long run of exponent digits cannot
                // overflow the int; the largest it can get is 3999. The remaining digits are still
                // stepped over.
                exponent = exponent < 400 ? exponent * 10 + (text_[at_] - '0') : exponent;
                ++at_;
            }
            // One step of ten per unit: 12e2 goes 12, 120, 1200. A value that is zero, or has sunk
            // to zero, ends the loop early.
            for (int i = 0; i < exponent && value != 0; ++i) {
                value = down ? value / 10 : value * 10;
            }
        }
        out.kind = JsonValue::Kind::number;
        out.number = negative ? -value : value;
        return true;
    }

    // `code` comes from four hex digits, so it is at most FFFF and three bytes are enough.
    static void append_utf8(std::string& out, uint32_t code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool string(std::string& out)
    {
        if (!next_is('"')) {
            return false;
        }
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') {
                return true;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) {
                return false;
            }
            const char escape = text_[at_++];
            switch (escape) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                uint32_t code = 0;
                // The length is tested first, so that the end pointer handed to from_chars lies
                // within the text. All four characters must be hex digits: "12G4" stops at the G
                // and fails.
                if (text_.size() - at_ < 4 ||
                    std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16).ptr !=
                        text_.data() + at_ + 4) {
                    return false;
                }
                at_ += 4;
                append_utf8(out, code); // a surrogate half stays as it is: names need none
                break;
            }
            // The quote, the backslash and the slash stand for themselves, and so does an unknown
            // escape letter.
            default: out += escape; break;
            }
        }
        return false;
    }

    bool word(std::string_view w)
    {
        // Near the end of the text substr gives a shorter piece, which simply does not match.
        // `at_` must not lie past the end, which `value` has checked.
        if (text_.substr(at_, w.size()) != w) {
            return false;
        }
        at_ += w.size();
        return true;
    }

    bool next_is(char c)
    {
        skip_blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    void skip_blanks()
    {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
            ++at_;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<JsonValue> parse_json_value(std::string_view text)
{
    JsonReader reader(text);
    JsonValue value;
    // Text left after the first value, as in "1 2", voids the result.
    if (!reader.value(value, 0) || !reader.at_end()) {
        return std::nullopt;
    }
    return value;
}

} // namespace zarv
