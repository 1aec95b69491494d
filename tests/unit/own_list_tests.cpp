// A teacher's own list: read with either line end and UTF-8 names, and every
// kind of bad list refused with a message that names the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/text/cp437_unicode.h"
#include "lists/list_file.h"
#include "support/json.h"
#include "support/test_support.h"

namespace zarv {
namespace {

// The last line gets its line end too; a test that wants other bytes before or after the list adds
// them itself.
std::string with_line_ends(const std::vector<std::string>& lines, const std::string& end)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

// The first line holds the question and the region's key, the second the number of places. The
// places mix quoted and bare names, and blanks after the commas, which must not end up in a name
// or number. The \xC3\xA2 is one letter in UTF-8; the escape stops at the n, which is no
// hexadecimal digit.
const std::vector<std::string> islands = {
    "\"Welk eiland is dit ?\",1", "4", "\"Texel\",447,95", "Vlieland,458,76", "Terschelling, 478, 66",
    "\"Frysl\xC3\xA2n\",520,80",
};

TEST(OwnList, ReadsAlikeWithEitherLineEndAMarkOrOneItemALine)
{
    std::vector<std::string> one_item_a_line = {"\"Welk eiland is dit ?\",1", "4"};
    for (const char* place :
         {"Texel", "447", "95", "Vlieland", "458", "76", "Terschelling", "478", "66", "Frysl\xC3\xA2n", "520", "80"}) {
        one_item_a_line.push_back(place);
    }
    const std::pair<const char*, std::string> forms[] = {
        {"LF", with_line_ends(islands, "\n")},
        {"CR LF", with_line_ends(islands, "\r\n")},
        {"byte order mark", "\xEF\xBB\xBF" + with_line_ends(islands, "\r\n")},
        {"no line end at the end", with_line_ends(islands, "\n") + "\n\n"},
        {"one item a line", with_line_ends(one_item_a_line, "\n")},
        {"trailing text after the places", with_line_ends(islands, "\n") + "notes, of any kind\n"},
    };
    for (const auto& [form, bytes] : forms) {
        SCOPED_TRACE(form);
        std::string message;
        // The path has a folder in it to show that file_name keeps only "eilanden.txt", the part
        // after the slash.
        const auto list = read_list_bytes(bytes, "lijsten/eilanden.txt", message);
        // Fatal, because the list is dereferenced below; the reader's message tells why it was
        // refused.
        ASSERT_TRUE(list) << message;
        EXPECT_EQ(list->question_line, "Welk eiland is dit ?");
        EXPECT_EQ(list->region_key, "1");
        EXPECT_EQ(list->file_name, "eilanden.txt");
        ASSERT_EQ(list->places.size(), 4U);
        EXPECT_EQ(list->places[0].name, "Texel");
        EXPECT_EQ(list->places[2].name, "Terschelling");
        EXPECT_EQ(list->places[2].x, 478);
        EXPECT_EQ(list->places[2].y, 66);
        // The two bytes C3 A2 of the file have become the single byte 83, so a name's length in
        // the list is its length on the screen.
        EXPECT_EQ(list->places[3].name, "Frysl\x83n") << "the a with a circumflex in code page 437";
        EXPECT_EQ(list->places[3].x, 520);
        EXPECT_EQ(list->places[3].y, 80);
    }
}

TEST(OwnList, TheLoadedTableIsTheList)
{
    std::string message;
    const auto list = read_list_bytes(with_line_ends(islands, "\n"), "eilanden.txt", message);
    ASSERT_TRUE(list) << message;
    PlaceTable table;
    load_own_list(table, *list);
    EXPECT_EQ(table.place_count, 4);
    // Entry 0 of the table stays empty and the places run from 1 to place_count, so a place of the
    // list moves up by one: list->places[3] is table.places[4].
    EXPECT_EQ(table.places[0].name, "");
    EXPECT_EQ(table.places[1].name, "Texel");
    EXPECT_EQ(table.places[4].name, "Frysl\x83n");
}

// The map area the reader allows is the one the atlas draws every map in.
TEST(OwnList, TheMapAreaIsTheAtlasOne)
{
    const test::Json atlas = test::parse_json(test::read_text_file(ZARV_SOURCE_DIR "/data/atlas.json"));
    for (const test::Json& map : atlas["maps"].array) {
        SCOPED_TRACE(map["picture"].string);
        const test::Json& area = map["map_area_px"];
        // The reader's limits are constants of their own, compared here with each map in the
        // atlas. A map drawn in another area would make the reader refuse good positions or accept
        // ones off the map.
        EXPECT_EQ(area["left"].number, map_left_px);
        EXPECT_EQ(area["right"].number, map_right_px);
        EXPECT_EQ(area["top"].number, map_top_px);
        EXPECT_EQ(area["bottom"].number, map_bottom_px);
    }
    EXPECT_EQ(atlas["marker"]["size_px"].number, marker_size_px);
}

// The lists that the Dutch guide offers as examples play, and the one it
// shows is the one in its examples folder.
TEST(OwnList, TheDocumentedExamplesAreLists)
{
    const std::string docs = ZARV_SOURCE_DIR "/docs";
    for (const char* example : {"waddeneilanden.txt", "provincies.txt", "gebergten-europa.txt"}) {
        std::string message;
        // Read from the files themselves, so an example that is edited into a bad list fails here
        // with the reader's message.
        EXPECT_TRUE(read_list_file(docs + "/voorbeelden/" + example, message)) << message;
    }
    const std::string guide = test::read_text_file(docs + "/eigen-lijst.md");
    // The guide must hold the file byte for byte between two fences. The closing fence follows the
    // file's last byte directly, so the file has to end with a line end for the fence to stand on
    // its own line.
    EXPECT_NE(guide.find("```\n" + test::read_text_file(docs + "/voorbeelden/waddeneilanden.txt") + "```\n"),
              std::string::npos);
}

TEST(OwnList, EdgesOfWhatIsAccepted)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    // These lie just within the limits, and the test of bad lists has the cases just past several
    // of them: x from 311 to 633 and y from 0 to 393, both ends included, 32 characters of
    // question and 120 places. The repeated names pass because four places still leave three
    // different names, A, B and C.
    const Case cases[] = {
        {"the corners of the map", {"\"Q\",2", "3", "A,311,0", "B,633,393", "C,633,0"}},
        {"32 characters of question", {"\"" + std::string(32, 'x') + "\",6", "3", "A,400,9", "B,400,20", "C,400,30"}},
        {"120 places", {}},
        {"a quoted name with a comma", {"\"Q\",3", "3", "\"Bonaire, Sint Eustatius\",400,9", "B,400,20", "C,400,30"}},
        {"a typographic apostrophe", {"\"Q\",1", "3", "\xE2\x80\x99s-Hertogenbosch,400,9", "B,400,20", "C,400,30"}},
        {"blanks around the key", {"\"Q\" , 4 ", "3", "A,400,9", "B,400,20", "C,400,30"}},
        {"repeated names, three different", {"\"Q\",1", "4", "A,400,9", "A,400,20", "B,400,30", "C,400,40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = c.lines;
        // Only the case of 120 places has no lines of its own; they are made here.
        if (lines.empty()) {
            lines = {"\"Q\",5", "120"};
            for (int k = 0; k < 120; ++k) {
                // The places run from P0 at 311,100 to P119 at 430,100, all on the map and all
                // with different names, so nothing but their number is at the limit.
                lines.push_back("P" + std::to_string(k) + "," + std::to_string(311 + k) + ",100");
            }
        }
        std::string message;
        EXPECT_TRUE(read_list_bytes(with_line_ends(lines, "\n"), "l.txt", message)) << message;
    }
    // The loop above only shows that such a list is accepted. Here the name is looked at: the
    // three bytes of the typographic apostrophe become one plain ASCII apostrophe.
    std::string message;
    const auto apostrophe = read_list_bytes(
        with_line_ends({"\"Q\",1", "3", "\xE2\x80\x99s-Hertogenbosch,400,9", "B,400,20", "C,400,30"}, "\n"), "l.txt",
        message);
    ASSERT_TRUE(apostrophe);
    EXPECT_EQ(apostrophe->places[0].name, "'s-Hertogenbosch");
}

TEST(OwnList, BadListsAreRefusedWithAMessageNamingTheLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        // Searched for within the message, so a case can give just the words that matter to it.
        // The first case has the message from its start, with the list's name before the line.
        std::string message; // a part of it
    };
    // Three good places with different names, so that the fault a case puts before them is the
    // only one. Where a bad place comes first under a count of 3, the last of these is left over,
    // and text after the places is allowed.
    const std::string three = "A,400,9\nB,400,20\nC,400,30\n";
    std::string too_many = "\"Q\",1\n121\n";
    for (int k = 0; k < 121; ++k) {
        too_many += "P" + std::to_string(k) + ",400,100\n";
    }
    // clang-format off
    const Case cases[] = {
        {"a name the screen cannot show", "\"Q\",1\n3\nA,400,9\nS\xC3\xA3o Paulo,400,20\nC,400,30\n",
         "the list l.txt, line 4: the quiz cannot show the character \"\xC3\xA3\" (U+00E3)"},
        {"a name from a double-byte script", "\"Q\",1\n3\nA,400,9\n\xE6\x9D\xB1\xE4\xBA\xAC,400,20\nC,400,30\n",
         "line 4: the quiz cannot show the character \"\xE6\x9D\xB1\" (U+6771)"},
        {"a character beyond the first plane", "\"Q\",1\n3\nA,400,9\nTexel \xF0\x9F\x98\x80,400,20\nC,400,30\n",
         "line 4: the quiz cannot show the character \"\xF0\x9F\x98\x80\" (U+1F600)"},
        {"bytes that are not UTF-8", "\"Q\",1\n3\nA,400,9\nFrysl\xE2n,400,20\nC,400,30\n",
         "line 4: this is not UTF-8 text"},
        {"an overlong UTF-8 form", "\"Q\",1\n3\n\xC1\xA1,400,9\n" + three, "line 3: this is not UTF-8 text"},
        {"more than 120 places", too_many, "line 2: 121 places are more than the 120"},
        {"a position off the map, left", "\"Q\",1\n3\nA,400,9\nB,310,20\nC,400,30\n",
         "line 4: place 2 (B) at 310,20 lies off the map: x goes from 311 to 633 and y from 0 to 393"},
        {"a position off the map, right", "\"Q\",1\n3\nA,634,9\n" + three, "place 1 (A) at 634,9 lies off the map"},
        {"a position off the map, below", "\"Q\",1\n3\nA,400,9\nB,400,394\nC,400,30\n", "at 400,394 lies off the map"},
        {"a position off the map, above", "\"Q\",1\n3\nA,400,-1\n" + three, "at 400,-1 lies off the map"},
        {"a position beyond 16 bits", "\"Q\",1\n3\nA,400,40000\n" + three, "\"40000\" is not a number"},
        {"a missing region", "\"Welk eiland is dit ?\"\n3\n" + three, "line 1: after the question the first line must give a comma and the key of the region whose map the list uses: 1 NEDERLAND, 2 EUROPA, 3 AFRIKA, 4 AZI\xC3\xAB, 5 NOORD-AMERIKA, 6 ZUID-AMERIKA"},
        {"a region beyond 6", "\"Q\",7\n3\n" + three, "line 1: after the question"},
        {"a region of two digits", "\"Q\",12\n3\n" + three, "line 1: after the question"},
        {"a semicolon for the comma", "\"Q\";1\n3\n" + three, "line 1: after the question"},
        {"a shipped place file", "3\r\nA,400,9\r\nB,400,20\r\nC,400,30\r\n", "line 1: the first line must hold the question in double quotes"},
        {"a question without quotes", "Welk eiland is dit ?,1\n3\n" + three, "line 1: the first line must hold the question"},
        {"an empty file", "", "line 1: the first line must hold the question"},
        // From a page's link, which may carry more than a file is read of.
        {"more than a mebibyte", "\"Q\",1\n3\n" + three + std::string(1 << 20, ' '), "cannot read the list l.txt: it is far larger than a list"},
        {"a question too long", "\"" + std::string(33, 'x') + "\",1\n3\n" + three, "line 1: the question has 33 characters; at most 32 fit"},
        {"the count on the first line", "\"Q\",1,3\n" + three, "line 1: the first line holds the question and the region's key only"},
        {"no count", "\"Q\",1\nTexel,447,95\n", "line 2: here belongs the number of places, a whole number from 1 to 120, not \"Texel\""},
        {"a count of zero", "\"Q\",1\n0\n", "line 2: here belongs the number of places"},
        {"a count with a fraction", "\"Q\",1\n3.5\n" + three, "not \"3.5\""},
        {"fewer places than the count", "\"Q\",1\n4\n" + three, "it says it holds 4 places, but it ends before place 4 is complete"},
        {"a place cut short", "\"Q\",1\n3\nA,400,9\nB,400\n", "it ends before place 2 is complete"},
        {"a coordinate that is not a number", "\"Q\",1\n3\nA,400,9\nB,x400,20\nC,400,30\n", "line 4: place 2 (B): \"x400\" is not a number"},
        {"a place without a name", "\"Q\",1\n3\nA,400,9\n,400,20\nC,400,30\n", "line 4: place 2 has no name"},
        {"a tab in a name", "\"Q\",1\n3\nA,400,9\n\"B\tb\",400,20\nC,400,30\n", "line 4: the name of place 2 holds a control character"},
        {"a line end inside a quoted name", "\"Q\",1\n3\nA,400,9\n\"B\nb\",400,20\nC,400,30\n", "place 2"},
        {"a control byte in the question", "\"Q\x01\",1\n3\n" + three, "line 1: the question holds a control character"},
        {"two different names", "\"Q\",1\n3\nA,400,9\nB,400,20\nA,400,30\n", "it has 2 different names; a quiz needs at least three"},
        {"one name, three times", "\"Q\",1\n3\nA,400,9\nA,400,20\nA,400,30\n", "it has only one name; a quiz needs at least three different names"},
        // A line end of two bytes is one line, wherever the fault is found.
        {"a fault on line 5 of a CR LF list", "\"Q\",1\r\n3\r\nA,400,9\r\nB,400,20\r\nC,x,30\r\n", "line 5: place 3 (C): \"x\" is not a number"},
        {"bytes that are not UTF-8 on line 5 of a CR LF list", "\"Q\",1\r\n3\r\nA,400,9\r\nB,400,20\r\nFrysl\xE2n,400,30\r\n", "line 5: this is not UTF-8 text"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Names the case in a failure, as the two checks below are the same for each of them.
        SCOPED_TRACE(c.name);
        std::string message;
        EXPECT_FALSE(read_list_bytes(c.bytes, "l.txt", message));
        // The messages are UTF-8, even though the names of an accepted list are turned into code
        // page 437: the refused character is quoted with the bytes the file has.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST(Utf8ToCp437, StrictlyOrNotAtAll)
{
    // A case converts, or it is refused with a fault. A fault's code is the character when the
    // bytes are good UTF-8 that code page 437 has no place for, and 0 when they are not UTF-8 at
    // all. C0 AF would come out as 2F, the slash, but in more bytes than it needs, so it counts as
    // the second kind.
    struct Case {
        const char* name;
        std::string utf8;
        // Left empty, this marks a case that must be refused, so an empty text, which would
        // convert to an empty one, cannot be a case here.
        std::string cp437; // when it converts
        // Counted in bytes from the start of the text, to the first byte of the faulty sequence:
        // in "ab" followed by C5 91 the offset is 2, and the code is 5 * 64 + 17 = 0x151.
        std::size_t fault_offset = 0;
        char32_t fault_code = 0;
    };
    // clang-format off
    const Case cases[] = {
        {"ASCII and control bytes as they are", "a,\t\r\n\x1A\x7F", "a,\t\r\n\x1A\x7F"},
        {"letters of code page 437", "\xC3\xA2\xC3\xAB\xC3\xA9\xC3\x87\xC3\x91\xC3\x9C", "\x83\x89\x82\x80\xA5\x9A"},
        {"quotes and dashes of word processors", "\xE2\x80\x98x\xE2\x80\x99 \xE2\x80\x93 \xE2\x80\x94", "'x' - -"},
        {"a curly double quote is refused", "a\xE2\x80\x9C", "", 1, 0x201C},
        {"a letter code page 437 lacks", "ab\xC5\x91", "", 2, 0x0151},
        {"a character beyond the first plane", "\xF0\x9F\x98\x80", "", 0, 0x1F600},
        {"a lone continuation byte", "a\x80", "", 1, 0},
        {"a sequence cut short", "ab\xC3", "", 2, 0},
        {"an overlong slash", "\xC0\xAF", "", 0, 0},
        {"an overlong three-byte form", "\xE0\x80\xAF", "", 0, 0},
        {"a surrogate", "\xED\xA0\x80", "", 0, 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "", 0, 0},
        {"a lead byte that never starts UTF-8", "\xF8\x88\x80\x80\x80", "", 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        // New for each case, so that a fault left by an earlier one cannot make this one pass.
        Utf8Fault fault;
        const bool converted = convert_utf8_to_cp437(c.utf8, out, fault);
        EXPECT_EQ(converted, !c.cp437.empty());
        // After a refusal only the fault is checked; what `out` then holds is not laid down here,
        // and a caller should not count on it.
        if (converted) {
            EXPECT_EQ(out, c.cp437);
        } else {
            EXPECT_EQ(fault.offset, c.fault_offset);
            EXPECT_EQ(static_cast<uint32_t>(fault.code), static_cast<uint32_t>(c.fault_code));
        }
    }
}

} // namespace
} // namespace zarv
