// The results file of --results, through the real binary: the rows that a
// known script's answers give, appended run after run, and the file made as
// the program's other files are (never through a link; a failed write ends
// with status 4).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace zarv::test {
namespace {

const std::string data_folder = std::string(ZARV_SOURCE_DIR) + "/data";
constexpr int unwritten_file_status = 4;
// A new file begins with the UTF-8 byte-order mark, before the header.
const std::string header = "\xEF\xBB\xBF"
                           "datum en tijd,regio,plaatsbestand,vraagnummer,plaats,keuze A,keuze B,keuze C,antwoord,"
                           "goed of fout,einde,naam,modus";

// expected_draws.py 1.5 3 Marokko Egypte Kenia Nigeria Ghana Zuid-Afrika: the six questions of the
// first quiz and their choices, answered b c c a a c, so the second and the fifth are wrong.
const std::string six_answers = "Space 3 1 b Space c Space c Space a Space a Space c Space Space ";
const std::vector<std::string> six_answers_rows = {
    "AFRIKA,zarvlan4.dat,1,Kenia,Nigeria,Kenia,Marokko,Kenia,goed,afgemaakt,,kiezen",
    "AFRIKA,zarvlan4.dat,2,Nigeria,Marokko,Nigeria,Zuid-Afrika,Zuid-Afrika,fout,afgemaakt,,kiezen",
    "AFRIKA,zarvlan4.dat,3,Zuid-Afrika,Kenia,Marokko,Zuid-Afrika,Zuid-Afrika,goed,afgemaakt,,kiezen",
    "AFRIKA,zarvlan4.dat,4,Egypte,Egypte,Nigeria,Marokko,Egypte,goed,afgemaakt,,kiezen",
    "AFRIKA,zarvlan4.dat,5,Ghana,Marokko,Kenia,Ghana,Marokko,fout,afgemaakt,,kiezen",
    "AFRIKA,zarvlan4.dat,6,Marokko,Egypte,Nigeria,Marokko,Marokko,goed,afgemaakt,,kiezen",
};

// A data folder with Africa's map and six countries (tests/files/places/six.dat).
std::string six_countries()
{
    const std::string dir = temp_directory();
    std::filesystem::copy_file(data_folder + "/zarvtek5.pcx", dir + "/zarvtek5.pcx");
    std::filesystem::copy_file(ZARV_TEST_FILES "/places/six.dat", dir + "/zarvlan4.dat");
    return dir;
}

// The file's rows without their line ends; the date and time of each row of
// a quiz checked for its form and left out.
std::vector<std::string> rows_of(const std::string& csv)
{
    std::vector<std::string> rows;
    std::size_t start = 0;
    const std::regex stamp("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2},");
    while (start < csv.size()) {
        const auto end = csv.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every row ends with CR LF";
        std::string row = csv.substr(start, end - start);
        start = end == std::string::npos ? csv.size() : end + 2;
        if (row != header && row.find("zarvlan4.dat") != std::string::npos) {
            EXPECT_TRUE(std::regex_search(row, stamp)) << row;
            row = row.substr(std::min(row.size(), std::string("2025-03-14 10:32:05,").size()));
        }
        rows.push_back(row);
    }
    return rows;
}

ProcessResult play(const std::string& data, const std::string& results, const std::string& keys)
{
    return run_zarv({"--headless", "--data", data, "--results", results, "--clock", "00:00:01.50", "--shot-dir", data,
                     "--keys", keys},
                    data, {"COMSPEC"});
}

TEST(Results, AKnownScriptWritesTheRowsOfItsAnswers)
{
    const std::string data = six_countries();
    const std::string results = data + "/uitslag.csv";
    // The six answers, then a second run, left with Esc after one answer.
    const ProcessResult run = play(data, results, six_answers + "3 1 shot:second a Space Esc E");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::vector<std::string> rows = rows_of(read_text_file(results));
    const std::string second_run = cells_row(read_text_file(data + "/second.txt"), 8).substr(4);
    std::vector<std::string> expected = {header};
    expected.insert(expected.end(), six_answers_rows.begin(), six_answers_rows.end());
    ASSERT_EQ(rows.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rows[i], expected[i]) << "row " << i;
    }
    // The second run's row agrees with its screen: the choices shown, the answer A, the ending.
    std::istringstream fields(rows.back());
    std::vector<std::string> field;
    for (std::string f; std::getline(fields, f, ',');) {
        field.push_back(f);
    }
    ASSERT_EQ(field.size(), 12U) << rows.back();
    EXPECT_EQ(field[11], "kiezen");
    EXPECT_EQ(field[2], "1");
    EXPECT_EQ(field[4] + " ", second_run.substr(0, field[4].size() + 1)) << "choice A as shown";
    EXPECT_EQ(field[7], field[4]) << "the answer given was A";
    EXPECT_EQ(field[8], field[3] == field[4] ? "goed" : "fout");
    EXPECT_EQ(field[9], "gestopt met Esc");
}

TEST(Results, AnExistingFileGetsRowsAddedAndNoSecondHeader)
{
    const std::string data = six_countries();
    const std::string results = data + "/uitslag.csv";
    write_file(results, header + "\r\n2025-03-14 10:32:05,AFRIKA,zarvlan4.dat,1,Kenia,Nigeria,Kenia,Marokko,Kenia,"
                                 "goed,afgemaakt\r\n");
    ASSERT_EQ(play(data, results, "Space 3 1 b Space Esc E").exit_status, 0);
    // The keys run out within the quiz: the run is cut short, and its rows still kept.
    EXPECT_EQ(play(data, results, "Space 3 1 b Space c").exit_status, 3);
    const std::vector<std::string> rows = rows_of(read_text_file(results));
    const std::vector<std::string> expected = {
        header,
        // The file's own row as it stood; the runs' rows after it have every column.
        "AFRIKA,zarvlan4.dat,1,Kenia,Nigeria,Kenia,Marokko,Kenia,goed,afgemaakt",
        "AFRIKA,zarvlan4.dat,1,Kenia,Nigeria,Kenia,Marokko,Kenia,goed,gestopt met Esc,,kiezen",
        "AFRIKA,zarvlan4.dat,1,Kenia,Nigeria,Kenia,Marokko,Kenia,goed,onderbroken,,kiezen",
        "AFRIKA,zarvlan4.dat,2,Nigeria,Marokko,Nigeria,Zuid-Afrika,Zuid-Afrika,fout,onderbroken,,kiezen",
    };
    EXPECT_EQ(rows, expected);
}

TEST(Results, AFileThatCannotBeOpenedIsRefusedBeforeTheGame)
{
    const std::string data = six_countries();
    const std::string target = temp_directory() + "/precious.txt";
    write_file(target, "untouched");
    ASSERT_EQ(symlink(target.c_str(), (data + "/uitslag.csv").c_str()), 0);
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {data + "/uitslag.csv", "it is a symbolic link"},
        {data + "/none/uitslag.csv", ""},
        {data, ""},
        // A device is no place for a table, as for every file of the program.
        {"/dev/full", "it is not a regular file"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = play(data, c.path, "Space 3 1 b Space Esc E");
        EXPECT_EQ(run.exit_status, 2) << c.path;
        EXPECT_NE(run.err.find("cannot write the results file " + c.path + ": " + c.message), std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "") << "the game never started";
    }
    EXPECT_EQ(read_text_file(target), "untouched");
}

// The file may grow to 4096 bytes (a file size limit, as a full disk would
// stop it): the first quiz's rows fit, the second's do not.
TEST(Results, AFailedWriteKeepsTheRowsOfEarlierQuizzesAndEndsWithStatus4)
{
    const std::string data = six_countries();
    const std::string results = data + "/uitslag.csv";
    const std::vector<std::string>& first_quiz = six_answers_rows;
    std::size_t first_size = 0;
    for (const std::string& row : first_quiz) {
        first_size += std::string("2025-03-14 10:32:05,").size() + row.size() + 2;
    }
    const std::string earlier = header + "\r\n" + std::string(4096 - first_size - 40 - header.size() - 4, 'x') + "\r\n";
    write_file(results, earlier);
    const std::vector<std::string> limited = {"/bin/sh", "-c",
                                              "trap '' XFSZ; ulimit -f 8; exec \"$0\" \"$@\" >/dev/null"};
    const ProcessResult run = run_zarv({"--headless", "--data", data, "--results", results, "--clock", "00:00:01.50",
                                        "--keys", six_answers + "3 1 a Space Esc E"},
                                       data, {"COMSPEC"}, limited);
    EXPECT_EQ(run.exit_status, unwritten_file_status) << run.err;
    EXPECT_NE(run.err.find("zarv: cannot write the results file " + results + ": "), std::string::npos) << run.err;
    const std::string now = read_text_file(results);
    ASSERT_EQ(now.substr(0, earlier.size()), earlier);
    std::vector<std::string> expected = {header, std::string(earlier.size() - header.size() - 4, 'x')};
    expected.insert(expected.end(), first_quiz.begin(), first_quiz.end());
    EXPECT_EQ(rows_of(now), expected) << "the second quiz's row is gone, whole";
}

// The size of the six answers' rows in the file.
std::size_t six_answers_size()
{
    std::size_t size = 0;
    for (const std::string& row : six_answers_rows) {
        size += std::string("2025-03-14 10:32:05,").size() + row.size() + 2;
    }
    return size;
}

// A command interpreter that holds the program at its first command (at
// start-up, with the results file already open) until `gate` exists, and
// says in `held` that it holds it.
std::string holding_interpreter(const std::string& dir, const std::string& held, const std::string& gate)
{
    const std::string path = dir + "/hold.sh";
    write_file(path, "#!/bin/sh\n[ \"$2\" = \"break off\" ] || exit 0\n: > '" + held +
                         "'\nn=0\n"
                         "while [ ! -e '" +
                         gate + "' ] && [ $n -lt 2000 ]; do sleep 0.01; n=$((n+1)); done\n");
    chmod(path.c_str(), 0755);
    return path;
}

void wait_until_exists(const std::string& path)
{
    for (int i = 0; i < 2000 && !std::filesystem::exists(path); ++i) {
        usleep(10000);
    }
}

// Program A opens the file, B then adds a whole run to it, and A's own run
// meets a full file (a file size limit, as a full disk): A takes back its
// own bytes, and B's run stays whole.
TEST(Results, AFailedWriteTakesBackNoRowOfAnotherProgram)
{
    const std::string data = six_countries();
    const std::string results = data + "/uitslag.csv";
    const std::size_t run_size = six_answers_size();
    // A's run, after B's, goes some 100 bytes past the limit of 4096.
    const std::string earlier =
        header + "\r\n" + std::string(4096 - 2 * run_size + 100 - header.size() - 4, 'x') + "\r\n";
    write_file(results, earlier);
    const std::string held = data + "/held";
    const std::string gate = data + "/gate";
    const std::vector<std::string> limited = {"/bin/sh", "-c",
                                              "trap '' XFSZ; ulimit -f 8; exec \"$0\" \"$@\" >/dev/null"};
    const StartedZarv a = start_zarv(
        {"--headless", "--data", data, "--results", results, "--clock", "00:00:01.50", "--keys", six_answers + "E"},
        data, {"COMSPEC=" + holding_interpreter(data, held, gate)}, limited);
    wait_until_exists(held);
    const ProcessResult b = play(data, results, six_answers + "E");
    write_file(gate, "");
    const ProcessResult a_run = wait_for(a);
    EXPECT_EQ(b.exit_status, 0) << b.err;
    EXPECT_EQ(a_run.exit_status, unwritten_file_status) << a_run.err;
    EXPECT_NE(a_run.err.find("zarv: cannot write the results file " + results + ": File too large"), std::string::npos)
        << a_run.err;
    const std::string now = read_text_file(results);
    EXPECT_EQ(now.size(), earlier.size() + run_size) << "B's run whole, nothing of A's";
    std::vector<std::string> expected = {header, std::string(earlier.size() - header.size() - 4, 'x')};
    expected.insert(expected.end(), six_answers_rows.begin(), six_answers_rows.end());
    EXPECT_EQ(rows_of(now), expected);
}

// Whatever another program left at the file's end, a run's rows start on
// a line of their own, and the header goes only into a file that holds
// nothing.
TEST(Results, ARunStartsOnALineOfItsOwn)
{
    struct Case {
        const char* name;
        std::string found;
        std::string kept; // what stands before the run's rows
    };
    const std::string row =
        "2025-03-14 10:32:05,AFRIKA,zarvlan4.dat,1,Kenia,Nigeria,Kenia,Marokko,Kenia,goed,afgemaakt";
    const Case cases[] = {
        {"an empty file", "", header + "\r\n"},
        {"rows ended by CR LF", header + "\r\n" + row + "\r\n", header + "\r\n" + row + "\r\n"},
        {"a last row cut in the middle", header + "\r\n" + row.substr(0, 40),
         header + "\r\n" + row.substr(0, 40) + "\r\n"},
        {"a last row without its line end", header + "\r\n" + row, header + "\r\n" + row + "\r\n"},
        {"a row cut between CR and LF", header + "\r\n" + row + "\r", header + "\r\n" + row + "\r\r\n"},
        {"rows ended by LF", header + "\n" + row + "\n", header + "\n" + row + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = six_countries();
        const std::string results = data + "/uitslag.csv";
        write_file(results, c.found);
        ASSERT_EQ(play(data, results, "Space 3 1 b Space Esc E").exit_status, 0);
        const std::string now = read_text_file(results);
        ASSERT_EQ(now.substr(0, c.kept.size()), c.kept);
        const std::string added = now.substr(c.kept.size());
        EXPECT_EQ(rows_of(added),
                  std::vector<std::string>{
                      "AFRIKA,zarvlan4.dat,1,Kenia,Nigeria,Kenia,Marokko,Kenia,goed,gestopt met Esc,,kiezen"});
    }
}

// Twenty programs started at once on a file that does not exist yet: one
// header, and every run's rows whole.
TEST(Results, ProgramsStartedTogetherWriteOneHeader)
{
    const std::string data = six_countries();
    const std::string results = data + "/uitslag.csv";
    constexpr int programs = 20;
    std::vector<StartedZarv> started;
    for (int i = 0; i < programs; ++i) {
        started.push_back(start_zarv(
            {"--headless", "--data", data, "--results", results, "--clock", "00:00:01.50", "--keys", six_answers + "E"},
            data, {"COMSPEC"}));
    }
    for (const StartedZarv& program : started) {
        const ProcessResult run = wait_for(program);
        EXPECT_EQ(run.exit_status, 0) << run.err;
    }
    const std::vector<std::string> rows = rows_of(read_text_file(results));
    ASSERT_EQ(rows.size(), 1 + programs * six_answers_rows.size());
    EXPECT_EQ(rows[0], header);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i], six_answers_rows[(i - 1) % six_answers_rows.size()]) << "row " << i;
    }
}

} // namespace
} // namespace zarv::test
