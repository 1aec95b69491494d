// The program's side of the messages to the page: each message's text holds
// exactly its declared fields, each value in its own field and of its kind;
// a value of the wrong kind, one too many or one too few is refused.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/web/page_contract.h"
#include "support/json.h"

namespace zarv {
namespace {

using Kind = test::Json::Kind;

// The message is held by reference, so it must outlive the suite. The values run parallel to its
// declared fields: values[i] belongs to fields[i].
struct MessageCase {
    const char* name;
    const PageMessage& message;
    // Called anew for each use inside the test, so it must give the same text every time. As it
    // runs in the test body, an exception fails that one case and not the registration of the
    // suite.
    std::function<std::string()> text;
    // Each field's value, as the text shows it: numbers and yes/no as JSON.
    std::vector<std::string> values;
};

// Strings come back bare, so the number 4 and the string "4" look alike here; the separate check
// of the kind tells them apart.
std::string shown(const test::Json& value)
{
    switch (value.kind) {
    case Kind::string: return value.string;
    // Going through int drops the decimals that std::to_string gives a double: 13 shows as "13",
    // not "13.000000". A fraction would be cut off too.
    case Kind::number: return std::to_string(static_cast<int>(value.number));
    case Kind::boolean: return value.boolean ? "true" : "false";
    case Kind::array: {
        std::string all;
        // The brackets keep empty items and spaces visible: "F1", "ArrowLeft" and " " become
        // "[F1][ArrowLeft][ ]". An empty array gives an empty string.
        for (const test::Json& item : value.array) {
            all += "[" + shown(item) + "]";
        }
        return all;
    }
    default: return "?";
    }
}

Kind kind_of(PageFieldKind kind)
{
    switch (kind) {
    case PageFieldKind::text: return Kind::string;
    case PageFieldKind::number: return Kind::number;
    case PageFieldKind::yes_no: return Kind::boolean;
    case PageFieldKind::texts:
    case PageFieldKind::places: return Kind::array;
    }
    return Kind::null;
}

// The instantiated tests are listed under Each/PageMessages, so the plain TESTs below can use the
// suite name PageMessages without this fixture.
class PageMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(PageMessages, HoldTheirDeclaredFieldsEachWithItsValue)
{
    const MessageCase& c = GetParam();
    const test::Json json = test::parse_json(c.text());
    ASSERT_EQ(json.kind, Kind::object);
    // Equal counts, together with every declared name being found in the loop, leave no room for
    // an undeclared field.
    ASSERT_EQ(json.object.size(), c.message.fields.size()) << c.text();
    // The loop indexes the values by field number, so a case with too few must stop here.
    ASSERT_EQ(c.values.size(), c.message.fields.size());
    std::size_t at = std::string::npos;
    for (std::size_t i = 0; i < c.message.fields.size(); ++i) {
        const std::string name(c.message.fields[i].name);
        ASSERT_TRUE(json.has(name)) << name;
        EXPECT_EQ(json[name].kind, kind_of(c.message.fields[i].kind)) << name;
        EXPECT_EQ(shown(json[name]), c.values[i]) << name;
        // In the declared order.
        const std::size_t found = c.text().find("\"" + name + "\":");
        // The quotes and colon in the search keep a value that equals a field's name from
        // matching. For the first field there is no earlier position, which npos stands for.
        EXPECT_TRUE(at == std::string::npos || found > at) << name;
        at = found;
    }
}

// The quotes, backslashes, line ends and two-byte letter must survive both writing and parsing.
// The last argument names each test, so a case's name must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Each, PageMessages,
    testing::Values(
        MessageCase{"QuizStarted",
                    quiz_started_message,
                    [] {
                        return quiz_started_text("datum;tijd\r\n", "2024-03-05 09:07:00", "AZI\xC3\xAB", "eigen lijst",
                                                 "wad\"den\".txt", "Welk eiland is dit ?", 13, true);
                    },
                    {"datum;tijd\r\n", "2024-03-05 09:07:00", "AZI\xC3\xAB", "eigen lijst", "wad\"den\".txt",
                     "Welk eiland is dit ?", "13", "true"}},
        MessageCase{"QuestionAnswered",
                    question_answered_message,
                    [] { return question_answered_text(4, "Peru", "Chili", false, "row\\4\r\n", 402, 311); },
                    {"4", "Peru", "Chili", "false", "row\\4\r\n", "402", "311"}},
        MessageCase{"QuizEnded",
                    quiz_ended_message,
                    [] { return quiz_ended_text("afgemaakt", "a\r\nb\r\n"); },
                    {"afgemaakt", "a\r\nb\r\n"}},
        MessageCase{"PageState", page_state_message, [] { return page_state_text("ended", 3); }, {"ended", "3"}},
        MessageCase{"ClaimedKeys",
                    claimed_keys_message,
                    [] { return claimed_keys_text("F1\nArrowLeft\n \n"); },
                    {"[F1][ArrowLeft][ ]"}},
        MessageCase{"ScreenText",
                    screen_text_message,
                    [] { return screen_text_text("  A - Peru   \n\nEUROPA\n"); },
                    {"[  A - Peru][][EUROPA]"}}),
    [](const testing::TestParamInfo<MessageCase>& c) { return std::string(c.param.name); });

TEST(PageMessages, ControlCharactersAreWrittenOutAndNoKeysAreAnEmptyList)
{
    EXPECT_EQ(page_state_text("a\x01\x1f", -1), "{\"state\":\"a\\u0001\\u001f\",\"exit\":-1}");
    // No text means no items, not one empty item.
    EXPECT_EQ(claimed_keys_text(""), "{\"keys\":[]}");
}

TEST(PageMessages, AValueOfAnotherKindOrOneTooManyOrTooFewIsRefused)
{
    EXPECT_THROW(PageMessageText(page_state_message).number(1), std::logic_error);
    // Both fields are filled after the first number, so the second has no field left to go to.
    EXPECT_THROW(PageMessageText(page_state_message).text("ended").number(0).number(1), std::logic_error);
    EXPECT_THROW(PageMessageText(page_state_message).text("ended").done(), std::logic_error);
    EXPECT_THROW(PageMessageText(quiz_ended_message).done(), std::logic_error);
    // The first three values fit; the fourth field takes yes/no, so the last text is refused.
    EXPECT_THROW(PageMessageText(question_answered_message).number(1).text("a").text("b").text("c"), std::logic_error);
}

TEST(PageMessages, EveryMessageHasANameAndFieldsOfItsOwn)
{
    // This list is kept by hand: a new message is checked for empty fields and clashing names only
    // once it is added here.
    const PageMessage* all[] = {&quiz_started_message, &question_answered_message, &quiz_ended_message,
                                &page_state_message,   &claimed_keys_message,      &list_in_use_message,
                                &screen_text_message};
    for (const PageMessage* message : all) {
        EXPECT_FALSE(message->fields.empty()) << message->name;
        for (std::size_t i = 0; i < message->fields.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_NE(message->fields[i].name, message->fields[j].name) << message->name;
            }
        }
        for (const PageMessage* other : all) {
            EXPECT_TRUE(other == message || other->name != message->name) << message->name;
        }
    }
}

} // namespace
} // namespace zarv
