// The results table: its CSV bytes, and the rows a run's reports give.
#include <gtest/gtest.h>

#include <string>

#include "hosts/results/results_table.h"

namespace zarv {
namespace {

// Compares hand-made result rows, byte for byte, with the CSV lines expected of them, then follows
// rows through a collector. The small builders fill in a quiz start and the two kinds of answered
// question, by choice and by pointing, and the row tests hand these to results_csv_row. The
// collector test reports runs in the order start, answers, end, and takes the finished rows out
// between them, with a counting clock in place of the real one. The real clock is tested for its
// form alone, as its value differs from run to run.
QuizStart islands_quiz()
{
    return {"NEDERLAND", "eilanden.txt", "Welk eiland is dit ?", 3};
}

// The slot counts from 1: choices Vlieland, Texel, Terschelling with slot 2 give Texel in the
// answer column. Whether the answer was right is stored as passed, not worked out from the slot
// and the place.
AnsweredQuestion answered(int16_t number, const Text& place, std::array<Text, 3> choices, int16_t slot, bool right)
{
    AnsweredQuestion question;
    question.number = number;
    question.place = place;
    question.choices = std::move(choices);
    question.answer_slot = slot;
    question.right = right;
    return question;
}

// Choices, slot and right keep their defaults, and the expected rows lean on that: three empty
// choice fields and "fout". An empty `at` stands for pointing at nothing and leaves the answer
// field empty too.
AnsweredQuestion pointed(int16_t number, const Text& place, const Text& at)
{
    AnsweredQuestion question;
    question.number = number;
    question.place = place;
    question.pointed_place = at;
    return question;
}

// The expected header is split after the byte-order mark because a hex escape takes in every hex
// digit that follows: the d of "datum" would otherwise become part of \xBF.
TEST(ResultsTable, HeaderAndRowsAreRfc4180InUtf8)
{
    // The byte-order mark first, so that a spreadsheet reads the file as UTF-8.
    EXPECT_EQ(results_csv_header(), "\xEF\xBB\xBF"
                                    "datum en tijd,regio,plaatsbestand,vraagnummer,plaats,keuze A,keuze B,keuze C,"
                                    "antwoord,goed of fout,einde,naam,modus\r\n");
    struct Case {
        const char* name;
        ResultRow row;
        std::string csv;
    };
    // The question's wording and the number of questions appear in no expected line. A comma or a
    // quote puts the field in quotes and doubles the quotes inside, so "De" Wijk becomes """De""
    // Wijk". The answer is written out from the chosen slot, so =1+1 gets its apostrophe there as
    // well as under choice A. The quiz's fifth value, true, turns "kiezen" into "aanwijzen".
    const Case cases[] = {
        {"plain",
         {"2025-03-14 10:32:05", islands_quiz(), answered(1, "Texel", {"Vlieland", "Texel", "Terschelling"}, 2, true),
          RunEnding::completed},
         "2025-03-14 "
         "10:32:05,NEDERLAND,eilanden.txt,1,Texel,Vlieland,Texel,Terschelling,Texel,goed,afgemaakt,,kiezen\r\n"},
        {"code page 437 as UTF-8, a wrong answer, Esc",
         {"2025-03-14 10:32:05",
          {"AZI\x89", "zarvdat4.dat", "Welke stad is dit ?", 60},
          answered(12, "Frysl\x83n", {"Frysl\x83n", "K\x94ln", "Z\x81rich"}, 3, false),
          RunEnding::left_with_escape},
         "2025-03-14 10:32:05,AZI\xC3\xAB,zarvdat4.dat,12,Frysl\xC3\xA2n,Frysl\xC3\xA2n,K\xC3\xB6ln,Z\xC3\xBCrich,"
         "Z\xC3\xBCrich,fout,gestopt met Esc,,kiezen\r\n"},
        {"commas, quotes and a formula",
         {"2025-03-14 10:32:05", islands_quiz(),
          answered(2, "Bonaire, Sint Eustatius", {"=1+1", "\"De\" Wijk", "@x"}, 1, false), RunEnding::cut_short},
         "2025-03-14 10:32:05,NEDERLAND,eilanden.txt,2,\"Bonaire, Sint Eustatius\",'=1+1,\"\"\"De\"\" Wijk\",'@x,"
         "'=1+1,fout,onderbroken,,kiezen\r\n"},
        {"pointing, with the pupil's name",
         {"2025-03-14 10:32:05",
          {"AZI\x89", "zarvlan3.dat", "Welk land is dit ?", 47, true},
          pointed(3, "Syri\x89", "Irak"),
          RunEnding::completed,
          "Sanne de Vries"},
         "2025-03-14 10:32:05,AZI\xC3\xAB,zarvlan3.dat,3,Syri\xC3\xAB,,,,Irak,fout,afgemaakt,Sanne de "
         "Vries,aanwijzen\r\n"},
        {"pointing at nothing, a name like a formula",
         {"2025-03-14 10:32:05",
          {"NEDERLAND", "eilanden.txt", "Welk eiland is dit ?", 3, true},
          pointed(1, "Texel", ""),
          RunEnding::completed,
          "=Piet"},
         "2025-03-14 10:32:05,NEDERLAND,eilanden.txt,1,Texel,,,,,fout,afgemaakt,'=Piet,aanwijzen\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(results_csv_row(c.row), c.csv) << c.name;
    }
}

// A field that a spreadsheet takes for a formula gets the apostrophe, and
// nothing else does. A tab or a carriage return, which a spreadsheet may
// also read as one's start, never begins a field: the table writes such a
// byte of a name as its code page 437 character.
TEST(ResultsTable, AFieldThatASpreadsheetWouldRunIsWrittenAsText)
{
    // Only the first character counts: the hyphen inside Sint-Oedenrode and the = after a space
    // change nothing, and an apostrophe already there is not doubled.
    const struct {
        const char* place;
        const char* field;
    } cases[] = {
        {"=1+1", "'=1+1"},
        {"+31 20 555", "'+31 20 555"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "\xE2\x97\x8Bx"},
        {"\rx", "\xE2\x99\xAAx"},
        {"Sint-Oedenrode", "Sint-Oedenrode"},
        {" =1", " =1"},
        {"'s-Hertogenbosch", "'s-Hertogenbosch"},
    };
    for (const auto& c : cases) {
        const ResultRow row{"2025-03-14 10:32:05", islands_quiz(), answered(1, c.place, {"A", "B", "C"}, 1, false),
                            RunEnding::completed};
        EXPECT_EQ(results_csv_row(row), "2025-03-14 10:32:05,NEDERLAND,eilanden.txt,1," + std::string(c.field) +
                                            ",A,B,C,A,fout,afgemaakt,,kiezen\r\n")
            << c.place;
    }
}

TEST(ResultsTable, TheCollectorGivesEachRunsRowsWithHowItEnded)
{
    int minute = 0;
    // Each call moves the clock on a minute, so the times expected below also show that it is read
    // once a run: the four runs begin at 10:00, 10:01, 10:02 and 10:03. The form holds for ten
    // calls, as the minute has one digit after the fixed 0.
    ResultsCollector rows([&] { return "2025-03-14 10:0" + std::to_string(minute++) + ":00"; });
    EXPECT_TRUE(rows.take_finished().empty());
    EXPECT_FALSE(rows.running());

    rows.quiz_started(islands_quiz());
    EXPECT_TRUE(rows.running());
    EXPECT_EQ(rows.started_at(), "2025-03-14 10:00:00");
    EXPECT_EQ(rows.quiz().place_file, "eilanden.txt");
    rows.question_answered(answered(1, "Texel", {"Texel", "Vlieland", "Terschelling"}, 1, true));
    rows.question_answered(answered(2, "Vlieland", {"Texel", "Vlieland", "Terschelling"}, 3, false));
    EXPECT_TRUE(rows.take_finished().empty()) << "nothing before the run ends";
    rows.quiz_ended(QuizEnd::left_with_escape);
    EXPECT_FALSE(rows.running());
    auto finished = rows.take_finished();
    ASSERT_EQ(finished.size(), 2U);
    EXPECT_EQ(finished[1].question.place, "Vlieland");
    EXPECT_EQ(finished[0].ending, RunEnding::left_with_escape);
    EXPECT_EQ(finished[1].ending, RunEnding::left_with_escape);
    EXPECT_EQ(finished[1].date_time, "2025-03-14 10:00:00") << "the time the run began";
    EXPECT_EQ(finished[1].pupil, "") << "no name given";

    rows.quiz_started(islands_quiz());
    rows.quiz_ended(QuizEnd::completed);
    EXPECT_TRUE(rows.take_finished().empty()) << "a run without answers has no rows";

    rows.quiz_started(islands_quiz());
    rows.question_answered(answered(1, "Texel", {"Texel", "Vlieland", "Terschelling"}, 1, true));
    rows.quiz_ended(QuizEnd::completed);
    // The run before has not been taken yet: its row must wait, with its own ending and time,
    // ahead of this run's.
    rows.quiz_started(islands_quiz());
    rows.question_answered(answered(1, "Vlieland", {"Texel", "Vlieland", "Terschelling"}, 2, true));
    rows.cut_short();
    // With no run open any more, a second cut must add no row and change none.
    rows.cut_short();
    finished = rows.take_finished();
    ASSERT_EQ(finished.size(), 2U);
    EXPECT_EQ(finished[0].ending, RunEnding::completed);
    EXPECT_EQ(finished[0].date_time, "2025-03-14 10:02:00");
    EXPECT_EQ(finished[1].ending, RunEnding::cut_short);
    EXPECT_EQ(finished[1].date_time, "2025-03-14 10:03:00");
}

TEST(ResultsTable, LocalDateTimeHasTheTablesForm)
{
    const std::string now = local_date_time();
    ASSERT_EQ(now.size(), 19U) << now;
    for (std::size_t i = 0; i < now.size(); ++i) {
        // A '0' here stands for any digit. In 2025-03-14 10:32:05 the dashes are at 4 and 7, the
        // space at 10 and the colons at 13 and 16, counted from 0.
        const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
        if (expected == '0') {
            EXPECT_TRUE(now[i] >= '0' && now[i] <= '9') << now;
        } else {
            EXPECT_EQ(now[i], expected) << now;
        }
    }
}

} // namespace
} // namespace zarv
