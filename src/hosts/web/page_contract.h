// What the program and the page's script say to each other, the program's
// side: each message the program tells the page, with its fields in order,
// and the keys the page hands the program. The page's side declares the same
// in page/contract.js and checks every message it is told against it; a test
// of the page (tests/web/unit/contract.test.mjs) holds the two together.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zarv {

enum class PageFieldKind { text, number, yes_no, texts, places };

struct PageField {
    std::string_view name;
    PageFieldKind kind = PageFieldKind::text;
};

struct PageMessage {
    std::string_view name;
    std::span<const PageField> fields;
};

// clang-format off
// A quiz begins: the results file's header, the run's date and time as the
// results file has them, what is asked, and whether by pointing.
inline constexpr PageField quiz_started_fields[] = {
    {"header", PageFieldKind::text}, {"dateTime", PageFieldKind::text}, {"region", PageFieldKind::text},
    {"kind", PageFieldKind::text}, {"file", PageFieldKind::text}, {"question", PageFieldKind::text},
    {"count", PageFieldKind::number}, {"pointing", PageFieldKind::yes_no}};
inline constexpr PageMessage quiz_started_message{"quizStarted", quiz_started_fields};

// A question answered, with its results row as it would stand if the page
// closed now, and the asked place's marker (as a list gives it), for
// practising the places answered wrong.
inline constexpr PageField question_answered_fields[] = {
    {"number", PageFieldKind::number}, {"place", PageFieldKind::text}, {"answer", PageFieldKind::text},
    {"right", PageFieldKind::yes_no}, {"csv", PageFieldKind::text}, {"x", PageFieldKind::number},
    {"y", PageFieldKind::number}};
inline constexpr PageMessage question_answered_message{"questionAnswered", question_answered_fields};

// The quiz's end, and its rows as the results file has them.
inline constexpr PageField quiz_ended_fields[] = {{"ending", PageFieldKind::text}, {"csv", PageFieldKind::text}};
inline constexpr PageMessage quiz_ended_message{"quizEnded", quiz_ended_fields};

// The program's state for whoever watches the page, and its exit status
// once it has ended (else -1).
inline constexpr PageField page_state_fields[] = {{"state", PageFieldKind::text}, {"exit", PageFieldKind::number}};
inline constexpr PageMessage page_state_message{"pageState", page_state_fields};

// The browser's names of the keys whose browser use the page keeps from them.
inline constexpr PageField claimed_keys_fields[] = {{"keys", PageFieldKind::texts}};
inline constexpr PageMessage claimed_keys_message{"claimedKeys", claimed_keys_fields};

// The list that the program plays, as list_json (page_lists.h) writes it:
// its places as [name, x, y].
inline constexpr PageField list_in_use_fields[] = {
    {"question", PageFieldKind::text}, {"region", PageFieldKind::text}, {"file", PageFieldKind::text},
    {"places", PageFieldKind::places}};
inline constexpr PageMessage list_in_use_message{"listInUse", list_in_use_fields};
// The screen's text, row by row as the PC's text grid holds it (UTF-8,
// trailing blanks dropped), whenever a character of it changed: what the
// page's reader passes on to a screen reader.
inline constexpr PageField screen_text_fields[] = {{"rows", PageFieldKind::texts}};
inline constexpr PageMessage screen_text_message{"screenText", screen_text_fields};
// clang-format on

// A key as the page queues it for the program: this letter, then the
// browser's key name (with Ctrl held: `ctrl`) or a touch pad's key token.
inline constexpr char key_entry_key = 'k';
inline constexpr char key_entry_ctrl = 'c';
inline constexpr char key_entry_tap = 't';
// A tap or click on the picture at the PC's pixel "X,Y": a point where a
// pointing question listens, else "Verder" (any key).
inline constexpr char key_entry_point = 'p';

// A message's JSON text, its values given in the order of its fields. A
// value of another kind than its field's, or one too many or too few, is
// the program's own fault: std::logic_error.
class PageMessageText {
public:
    explicit PageMessageText(const PageMessage& message);
    PageMessageText& text(std::string_view utf8);
    PageMessageText& number(int value);
    PageMessageText& yes_no(bool value);
    PageMessageText& texts(std::span<const std::string> utf8);
    std::string done();

private:
    void next(PageFieldKind kind);

    const PageMessage& message_;
    std::size_t at_ = 0;
    std::string out_;
};

// Each message's text, from its values in the order of its fields.
// `utf8` as a JSON string, quotes and escapes added, appended to `out`.
void add_json_text(std::string& out, std::string_view utf8);

std::string quiz_started_text(std::string_view header, std::string_view date_time, std::string_view region,
                              std::string_view kind, std::string_view file, std::string_view question, int count,
                              bool pointing);
std::string question_answered_text(int number, std::string_view place, std::string_view answer, bool right,
                                   std::string_view csv_row, int x, int y);
std::string quiz_ended_text(std::string_view ending, std::string_view csv_rows);
std::string page_state_text(std::string_view state, int exit_status);
// `names`: a name a line, as page_claimed_keys (key_table.h) gives them.
std::string claimed_keys_text(std::string_view names);

// `cells`: the screen's rows as cells_text (screen_text.h) gives them.
std::string screen_text_text(std::string_view cells);

// Tells the page's script a message (the browser build's page_tell.cpp).
void tell_page(const PageMessage& message, const std::string& text);

} // namespace zarv
