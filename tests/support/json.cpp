// A recursive-descent JSON reader.
#include "support/json.h"

#include <cstdlib>
#include <stdexcept>

#include "hosts/text/cp437_unicode.h"

namespace zarv::test {

// Turns JSON text into a tree of Json values and looks keys up in it. parse_json hands the text to
// a Parser, whose value() reads one value and calls itself for array elements and object members,
// while string_literal reads keys and string values alike. They share the position pos_ and leave
// it just past what they read, so that the caller can go on from there. Looking up an absent key
// throws instead of adding it, so a test stops at the wrong key.
const Json& Json::operator[](const std::string& key) const
{
    const auto found = object.find(key);
    if (found == object.end()) {
        throw std::runtime_error("no key " + key);
    }
    return found->second;
}

namespace {

class Parser {
public:
    explicit Parser(const std::string& text) : text_(text) {}

    // The first character after the blanks picks the kind, and what fits no other kind is tried as
    // a number. For [1, true] the outer call makes two inner ones, which stop before the comma and
    // before the closing bracket.
    Json value()
    {
        skip();
        Json v;
        const char c = peek();
        if (c == '{') {
            v.kind = Json::Kind::object;
            ++pos_;
            skip();
            // Checked before the loop, which expects a key first and would reject {}.
            if (peek() == '}') {
                ++pos_;
                return v;
            }
            for (;;) {
                skip();
                const std::string key = string_literal();
                skip();
                expect(':');
                // A key that occurs twice keeps its last value.
                v.object[key] = value();
                skip();
                if (peek() == ',') {
                    ++pos_;
                    continue;
                }
                expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.kind = Json::Kind::array;
            ++pos_;
            skip();
            if (peek() == ']') {
                ++pos_;
                return v;
            }
            for (;;) {
                v.array.push_back(value());
                skip();
                if (peek() == ',') {
                    ++pos_;
                    continue;
                }
                expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.kind = Json::Kind::string;
            v.string = string_literal();
            return v;
        }
        if (text_.compare(pos_, 4, "true") == 0 || text_.compare(pos_, 5, "false") == 0) {
            v.kind = Json::Kind::boolean;
            // Read before pos_ moves, while it still stands on the word's first letter.
            v.boolean = text_[pos_] == 't';
            pos_ += v.boolean ? 4 : 5;
            return v;
        }
        if (text_.compare(pos_, 4, "null") == 0) {
            pos_ += 4;
            return v;
        }
        char* end = nullptr;
        v.kind = Json::Kind::number;
        // strtod sets end to the first character it did not use; if that is where it began, there
        // was no number.
        v.number = std::strtod(text_.c_str() + pos_, &end);
        if (end == text_.c_str() + pos_) {
            throw std::runtime_error("bad JSON at " + std::to_string(pos_));
        }
        pos_ = static_cast<std::size_t>(end - text_.c_str());
        return v;
    }

private:
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    void skip()
    {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }
    void expect(char c)
    {
        if (peek() != c) {
            throw std::runtime_error(std::string("expected ") + c + " at " + std::to_string(pos_));
        }
        ++pos_;
    }
    std::string string_literal()
    {
        expect('"');
        std::string out;
        while (peek() != '"') {
            // At the end peek() gives a zero character, which is not a quote, so without this
            // check the loop would run on past the text.
            if (pos_ >= text_.size()) {
                throw std::runtime_error("unterminated string");
            }
            char c = text_[pos_++];
            if (c == '\\') {
                c = text_[pos_++];
                switch (c) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u': {
                    const auto code = static_cast<char32_t>(std::stoul(text_.substr(pos_, 4), nullptr, 16));
                    pos_ += 4;
                    append_utf8(out, code);
                    break;
                }
                default: out += c; break;
                }
            } else {
                out += c;
            }
        }
        ++pos_;
        return out;
    }

    // A reference, not a copy: the text must outlive the parser, as it does within parse_json.
    const std::string& text_;
    std::size_t pos_ = 0;
};

} // namespace

Json parse_json(const std::string& text)
{
    Parser parser(text);
    return parser.value();
}

} // namespace zarv::test
