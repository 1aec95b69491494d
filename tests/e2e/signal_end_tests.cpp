// The program told to end by a signal, through the real binary: the run
// under way is written to the results file, as cut short, and the program
// then ends by that signal; at whatever moment of a quiz it comes, it ends.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace zarv::test {
namespace {

const std::string data_folder = std::string(ZARV_SOURCE_DIR) + "/data";

// What the watchdog says when a signal was not acted on in time.
const std::string did_not_end = "did not end in time";

std::string repeated(const std::string& token, int times)
{
    std::string keys;
    for (int i = 0; i < times; ++i) {
        keys += token + " ";
    }
    return keys;
}

// The rows of a results file, without the header and the line ends; a row
// that does not end in CR LF fails.
std::vector<std::string> rows_of(const std::string& csv)
{
    std::vector<std::string> rows;
    for (std::size_t start = 0; start < csv.size();) {
        const std::size_t end = csv.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a row without its line end: " << csv.substr(start);
            break;
        }
        const std::string row = csv.substr(start, end - start);
        if (row.find("vraagnummer") == std::string::npos) {
            rows.push_back(row);
        }
        start = end + 2;
    }
    return rows;
}

// The einde column: the third from the end, before naam and modus.
std::string ending_of(const std::string& row)
{
    const std::size_t modus = row.rfind(',');
    const std::size_t naam = modus == std::string::npos || modus == 0 ? std::string::npos : row.rfind(',', modus - 1);
    const std::size_t einde = naam == std::string::npos || naam == 0 ? std::string::npos : row.rfind(',', naam - 1);
    return einde == std::string::npos ? row : row.substr(einde + 1, naam - einde - 1);
}

void wait_until_exists(const std::string& path)
{
    for (int i = 0; i < 3000 && !std::filesystem::exists(path); ++i) {
        usleep(10000);
    }
}

// Two questions answered, then the signal: their rows are in the file.
TEST(SignalEnd, EachEndingSignalWritesTheRunUnderWay)
{
    for (const int signal_number : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal_number));
        const std::string dir = temp_directory();
        const std::string results = dir + "/uitslag.csv";
        const StartedZarv program = start_zarv(
            {"--headless", "--data", data_folder, "--results", results, "--clock", "00:00:01.50", "--shot-dir", dir,
             "--keys", "Space 3 1 a Space b Space shot:answered " + repeated("wait:1000000", 2000) + "E"},
            dir, {"COMSPEC"});
        wait_until_exists(dir + "/answered.txt");
        kill(program.pid, signal_number);
        const ProcessResult run = wait_for(program);
        EXPECT_EQ(run.signal, signal_number) << "it ends by the signal (" << run.exit_status << "): " << run.err;
        EXPECT_EQ(run.err.find(did_not_end), std::string::npos) << run.err;
        const std::vector<std::string> rows = rows_of(read_text_file(results));
        ASSERT_EQ(rows.size(), 2U);
        for (const std::string& row : rows) {
            EXPECT_EQ(ending_of(row), "onderbroken") << row;
        }
    }
}

// SIGTERM at 50 moments spread over a quiz, from the program's start to
// the menu after the quiz: every time the program ends by it, in time, with
// the rows answered so far written whole.
TEST(SignalEnd, SigtermAtAnyMomentOfAQuizEndsIt)
{
    std::string keys = "Space 3 1 ";
    for (int question = 0; question < 12; ++question) {
        keys += "wait:300000 a wait:300000 Space ";
    }
    keys += "Esc " + repeated("wait:1000000", 2000) + "E";
    constexpr int moments = 50;
    constexpr int at_once = 10;
    constexpr auto apart = std::chrono::milliseconds(6);
    for (int first = 0; first < moments; first += at_once) {
        std::vector<std::string> dirs;
        std::vector<StartedZarv> programs;
        std::vector<std::chrono::steady_clock::time_point> started;
        for (int i = 0; i < at_once; ++i) {
            dirs.push_back(temp_directory());
            started.push_back(std::chrono::steady_clock::now());
            programs.push_back(start_zarv({"--headless", "--data", data_folder, "--results", dirs.back() + "/r.csv",
                                           "--clock", "00:00:01.50", "--keys", keys},
                                          dirs.back(), {"COMSPEC"}));
        }
        for (int i = 0; i < at_once; ++i) {
            const auto index = static_cast<std::size_t>(i);
            std::this_thread::sleep_until(started[index] + (first + i) * apart);
            kill(programs[index].pid, SIGTERM);
        }
        for (int i = 0; i < at_once; ++i) {
            SCOPED_TRACE("moment " + std::to_string(first + i));
            const auto index = static_cast<std::size_t>(i);
            const ProcessResult run = wait_for(programs[index]);
            EXPECT_EQ(run.signal, SIGTERM) << run.exit_status << ": " << run.err;
            EXPECT_EQ(run.err.find(did_not_end), std::string::npos) << run.err;
            const std::string path = dirs[index] + "/r.csv";
            const std::vector<std::string> rows =
                std::filesystem::exists(path) ? rows_of(read_text_file(path)) : std::vector<std::string>{};
            for (std::size_t r = 0; r < rows.size(); ++r) {
                EXPECT_NE(rows[r].find(",zarvlan4.dat," + std::to_string(r + 1) + ","), std::string::npos) << rows[r];
                // Cut short, or left with Esc before the signal came.
                EXPECT_EQ(ending_of(rows[r]), rows.size() == 12 ? ending_of(rows[0]) : "onderbroken") << rows[r];
            }
        }
    }
}

} // namespace
} // namespace zarv::test
