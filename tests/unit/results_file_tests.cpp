// The results file over a session: a run that cannot be written waits, and
// goes in with the next run that can.
#include <gtest/gtest.h>

#include <string>

#include "hosts/results/results_file.h"
#include "support/test_support.h"

namespace zarv {
namespace {

// One run of two answered questions, ended as `end` says.
void play_a_run(QuizObserver& observer, QuizEnd end)
{
    observer.quiz_started({"AFRIKA", "zarvlan4.dat", "Welk land is dit ?", 2});
    observer.question_answered({1, "Kenia", {"Nigeria", "Kenia", "Marokko"}, 2, true});
    observer.question_answered({2, "Ghana", {"Ghana", "Kenia", "Marokko"}, 3, false});
    observer.quiz_ended(end);
}

std::size_t rows_in(const std::string& csv)
{
    std::size_t rows = 0;
    for (std::size_t at = csv.find("\r\n"); at != std::string::npos; at = csv.find("\r\n", at + 2)) {
        ++rows;
    }
    return rows;
}

TEST(ResultsFile, ARunThatCannotBeWrittenGoesInWithTheNext)
{
    const std::string dir = test::temp_directory();
    const std::string path = dir + "/uitslag.csv";
    ResultsFile results;
    std::string error;
    ASSERT_TRUE(results.open(path, error)) << error;
    {
        const test::FileSizeLimit full(100); // less than a header and two rows
        play_a_run(results, QuizEnd::completed);
        EXPECT_TRUE(results.failing());
        EXPECT_EQ(test::read_text_file(path), "") << "nothing of the run stays";
        play_a_run(results, QuizEnd::left_with_escape);
        EXPECT_TRUE(results.failing()) << "still full";
    }
    // Room again: the third run takes the two before it along.
    play_a_run(results, QuizEnd::completed);
    EXPECT_FALSE(results.failing());
    const std::string csv = test::read_text_file(path);
    EXPECT_EQ(rows_in(csv), 1U + 3 * 2) << csv;
    EXPECT_EQ(csv.find(results_csv_header()), 0U);
    EXPECT_NE(csv.find(",gestopt met Esc,,kiezen\r\n"), std::string::npos) << "the second run, in order";
    EXPECT_TRUE(results.finish(error)) << "nothing was lost: " << error;

    // A run that never could be written ends the session as a failure.
    ResultsFile again;
    ASSERT_TRUE(again.open(path, error)) << error;
    {
        const test::FileSizeLimit full(csv.size() + 10);
        play_a_run(again, QuizEnd::completed);
        EXPECT_FALSE(again.finish(error));
    }
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(test::read_text_file(path), csv);
}

} // namespace
} // namespace zarv
