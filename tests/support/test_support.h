// Helpers shared by the tests: a machine with a scripted host, screen probes,
// PNG reading and running the real binary.
#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frame/screen_loop.h"
#include "hosts/headless/headless_host.h"
#include "hosts/pictures/screen_image.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "program/program_state.h"
#include "quiz/report/quiz_observer.h"

namespace zarv::test {

// A test's own host: it ends the program after a bounded number of polls, so
// that a regression fails the test instead of hanging until its timeout.
class BoundedHost : public Host {
public:
    static constexpr int out_of_polls_status = 99;
    explicit BoundedHost(uint64_t max_polls) : max_polls_(max_polls) {}

protected:
    // Call first in on_poll.
    void count_poll(Machine& machine)
    {
        if (++polls_seen_ > max_polls_) {
            ADD_FAILURE() << "the program was still running after " << max_polls_ << " polls";
            end_program(machine, out_of_polls_status);
        }
    }

private:
    uint64_t max_polls_;
    uint64_t polls_seen_ = 0;
};

// A whole run of the program in this process, with the headless host.
struct ProgramRun {
    std::unique_ptr<Machine> machine = std::make_unique<Machine>();
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    std::unique_ptr<HeadlessHost> host;
    ProgramResult result;
};

// Runs the program with key tokens and a fixed clock, in `directory` for its
// files (the machine's current directory) and for the script's shot: files;
// `observer` hears the quiz's reports; `way` is how the quiz asks.
ProgramRun run_program_with(const std::string& keys, const std::string& clock = "00:00:01.50",
                            const std::string& directory = ".", long idle_polls = 2000,
                            QuizObserver* observer = nullptr, AskWay way = AskWay::choose);

// Row `row` of the cells text (1-based), as UTF-8.
std::string cells_row(const std::string& cells, int row);

// Cell text of the current screen, row by row.
std::string screen_row(const Console& console, int row);

// A rectangle of pixels, both corners included.
struct Rect {
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The colours that occur in a rectangle of an image.
std::set<uint8_t> colours_in(const IndexedImage& image, const Rect& r);

std::map<uint8_t, int> colour_counts(const GraphicsScreen& screen, int x0, int y0, int x1, int y1);

// Reads an indexed PNG written by the hosts.
IndexedImage read_png(const std::string& path);

// A fresh, empty directory for one test.
// A key text written out byte by byte: key_bytes({0, 77}) is the right arrow.
Text key_bytes(std::initializer_list<int> values);

std::string temp_directory();
void write_file(const std::string& path, const std::string& bytes);
std::string read_text_file(const std::string& path);

// Writes past `limit` bytes fail (EFBIG) while this lives, as on a full
// disk; SIGXFSZ is ignored meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

struct ProcessResult {
    int exit_status = -1; // -1 when it did not exit
    int signal = 0;       // the signal that ended it, if one did
    std::string out;
    std::string err;
};

// Runs the built zarv binary in `directory` with extra environment entries;
// with a `wrapper` (a program by its full path and its arguments), runs that
// with the binary and `args` after its own.
ProcessResult run_zarv(const std::vector<std::string>& args, const std::string& directory = ".",
                       const std::vector<std::string>& environment = {}, const std::vector<std::string>& wrapper = {});

// The same, started and left running: several at once, or one to be sent a
// signal. wait_for waits for its end.
struct StartedZarv {
    pid_t pid = -1;
    std::string out_path;
    std::string err_path;
};
StartedZarv start_zarv(const std::vector<std::string>& args, const std::string& directory = ".",
                       const std::vector<std::string>& environment = {}, const std::vector<std::string>& wrapper = {});
ProcessResult wait_for(const StartedZarv& started);

} // namespace zarv::test

namespace zarv::test {

// The colour index of test picture pixel (x, y): every colour, in bands and specks.
uint8_t test_picture_colour(int x, int y);

// Writes the test picture as a PCX file made by netpbm's ppmtopcx (an
// encoder independent of ours), with the palette in standard order.
void write_test_picture_with_netpbm(const std::string& path);
} // namespace zarv::test
