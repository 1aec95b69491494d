// The messages that the program tells the page.
#include "hosts/web/page_contract.h"

#include <algorithm>
#include <stdexcept>

namespace zarv {

void add_json_text(std::string& out, std::string_view utf8)
{
    out += '"';
    for (const char c : utf8) {
        // Where char is signed, bytes from 0x80 up would be negative and be taken for control
        // bytes without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += "0123456789abcdef"[byte >> 4];
            out += "0123456789abcdef"[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

PageMessageText::PageMessageText(const PageMessage& message) : message_(message) {}

// Every value method calls this before writing its value. It checks the kind against the field
// whose turn it is, writes the brace or comma and the field's name, and moves on. Values must
// therefore come in the order of message_.fields; one too many or of another kind throws before
// anything is appended.
void PageMessageText::next(PageFieldKind kind)
{
    if (at_ >= message_.fields.size() || message_.fields[at_].kind != kind) {
        throw std::logic_error("page message " + std::string(message_.name) + ": a value that has no field");
    }
    out_ += at_ == 0 ? '{' : ',';
    add_json_text(out_, message_.fields[at_].name);
    out_ += ':';
    ++at_;
}

PageMessageText& PageMessageText::text(std::string_view utf8)
{
    next(PageFieldKind::text);
    add_json_text(out_, utf8);
    return *this;
}

PageMessageText& PageMessageText::number(int value)
{
    next(PageFieldKind::number);
    out_ += std::to_string(value);
    return *this;
}

PageMessageText& PageMessageText::yes_no(bool value)
{
    next(PageFieldKind::yes_no);
    out_ += value ? "true" : "false";
    return *this;
}

PageMessageText& PageMessageText::texts(std::span<const std::string> utf8)
{
    next(PageFieldKind::texts);
    out_ += '[';
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (i > 0) {
            out_ += ',';
        }
        add_json_text(out_, utf8[i]);
    }
    out_ += ']';
    return *this;
}

// Closes the object once every field has its value, and throws if any is left. A message without
// fields never went through next(), so its opening brace is supplied here and the result is "{}".
std::string PageMessageText::done()
{
    if (at_ != message_.fields.size()) {
        throw std::logic_error("page message " + std::string(message_.name) + ": a field left out");
    }
    return (at_ == 0 ? std::string("{") : out_) + '}';
}

// The chain must follow the field order of quiz_started_message. Only kinds are checked, so two
// neighbouring texts swapped here would go out under each other's names without an error.
std::string quiz_started_text(std::string_view header, std::string_view date_time, std::string_view region,
                              std::string_view kind, std::string_view file, std::string_view question, int count,
                              bool pointing)
{
    return PageMessageText(quiz_started_message)
        .text(header)
        .text(date_time)
        .text(region)
        .text(kind)
        .text(file)
        .text(question)
        .number(count)
        .yes_no(pointing)
        .done();
}

std::string question_answered_text(int number, std::string_view place, std::string_view answer, bool right,
                                   std::string_view csv_row, int x, int y)
{
    return PageMessageText(question_answered_message)
        .number(number)
        .text(place)
        .text(answer)
        .yes_no(right)
        .text(csv_row)
        .number(x)
        .number(y)
        .done();
}

std::string quiz_ended_text(std::string_view ending, std::string_view csv_rows)
{
    return PageMessageText(quiz_ended_message).text(ending).text(csv_rows).done();
}

std::string page_state_text(std::string_view state, int exit_status)
{
    return PageMessageText(page_state_message).text(state).number(exit_status).done();
}

// `names` holds one name per line. A final line end adds no empty name: "a\nb\n" and "a\nb" both
// give two, and an empty text gives an empty list. An empty line in the middle does become an
// empty name.
std::string claimed_keys_text(std::string_view names)
{
    std::vector<std::string> keys;
    for (std::size_t from = 0; from < names.size();) {
        // Without a further line end find gives npos, which min turns into the text's end, so the
        // last name needs no terminator.
        const std::size_t end = std::min(names.find('\n', from), names.size());
        keys.emplace_back(names.substr(from, end - from));
        from = end + 1;
    }
    return PageMessageText(claimed_keys_message).texts(keys).done();
}

// Splits the cells at line ends, as claimed_keys_text does, and trims trailing blanks from each
// row. Blank rows stay as empty texts, so a row's place in the list is still its row on the
// screen, counted from 0.
std::string screen_text_text(std::string_view cells)
{
    std::vector<std::string> rows;
    for (std::size_t from = 0; from < cells.size();) {
        const std::size_t end = std::min(cells.find('\n', from), cells.size());
        std::string_view row = cells.substr(from, end - from);
        while (!row.empty() && row.back() == ' ') {
            row.remove_suffix(1);
        }
        rows.emplace_back(row);
        from = end + 1;
    }
    return PageMessageText(screen_text_message).texts(rows).done();
}

} // namespace zarv
