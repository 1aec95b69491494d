// The files the program writes, through the real binary: never through a
// symbolic link planted under their name, never over a file a script did not
// make, never into a FIFO or a device, and never left empty or half written
// when a write fails; a file that could not be written is reported, with its
// own exit status after the message.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace zarv::test {
namespace {

const std::string data_folder = std::string(ZARV_SOURCE_DIR) + "/data";
constexpr int unwritten_file_status = 4;
const std::string someones_own = "someone's own";

// A run that would block for ever ends with timeout's 124 instead.
const std::vector<std::string> within_20_seconds = {"/usr/bin/timeout", "20"};

// A folder with a file outside it and links to that file under the names
// the program is about to write.
struct PlantedLinks {
    std::string dir = temp_directory();
    std::string target = temp_directory() + "/precious.txt";
    explicit PlantedLinks(const std::vector<std::string>& names)
    {
        write_file(target, "untouched");
        for (const std::string& name : names) {
            EXPECT_EQ(symlink(target.c_str(), (dir + "/" + name).c_str()), 0);
        }
    }
};

TEST(OutputFiles, AShotNeverFollowsALinkPlantedUnderItsName)
{
    const PlantedLinks planted({"map.png", "map.txt"});
    const ProcessResult run =
        run_zarv({"--headless", "--data", data_folder, "--shot-dir", planted.dir, "--keys", "Space 2 shot:map Esc E"},
                 planted.dir, {"COMSPEC"});
    EXPECT_EQ(run.exit_status, unwritten_file_status) << run.err;
    EXPECT_NE(run.err.find("map.png: it is a symbolic link"), std::string::npos) << run.err;
    EXPECT_EQ(read_text_file(planted.target), "untouched");
}

TEST(OutputFiles, TheRecordFileNeverFollowsALink)
{
    const PlantedLinks planted({"session.keys"});
    // SDL's dummy driver opens a window nobody sees: the record file's turn comes.
    const ProcessResult run = run_zarv({"--record", planted.dir + "/session.keys"}, planted.dir,
                                       {"SDL_VIDEODRIVER=dummy"}, within_20_seconds);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find("cannot write the record file " + planted.dir + "/session.keys: it is a symbolic link"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(read_text_file(planted.target), "untouched");
}

TEST(OutputFiles, ARunThatCannotOpenAWindowLeavesTheRecordFileAsItWas)
{
    const std::string dir = temp_directory();
    write_file(dir + "/game.keys", someones_own);
    const ProcessResult run =
        run_zarv({"--record", dir + "/game.keys"}, dir, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("cannot open a window"), std::string::npos) << run.err;
    EXPECT_EQ(read_text_file(dir + "/game.keys"), someones_own);
}

// What stands in the run's folder before it starts, under the case's names.
enum class Planted { nothing, files, fifos, full_disk, full_output };

struct UnwrittenCase {
    std::string name;
    Planted planted;
    std::vector<std::string> names; // planted files or FIFOs in the folder
    std::vector<std::string> args;  // "@" starts a path in the folder
    std::string message;            // a part of standard error; "@" stands for the folder
    std::vector<std::string> left;  // the folder's names afterwards, sorted
};

// The case's args with the folder put in.
std::vector<std::string> in_folder(const std::vector<std::string>& args, const std::string& dir)
{
    std::vector<std::string> out;
    for (const std::string& arg : args) {
        out.push_back(arg.starts_with("@") ? dir + arg.substr(1) : arg);
    }
    return out;
}

std::vector<std::string> names_in(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The run on a full 64 KiB tmpfs mounted over the folder, in a mount
// namespace of its own; the folder's names afterwards are written to `report`.
std::vector<std::string> on_a_full_disk(const std::string& dir, const std::string& report)
{
    const std::string script = "mount -t tmpfs -o size=64k zarv-full \"$1\" || exit 125\n"
                               "head -c 1048576 /dev/zero > \"$1/filler\" 2>/dev/null\n"
                               "dir=$1 report=$2; shift 2\n"
                               "\"$@\"; status=$?\n"
                               "rm -f \"$dir/filler\"; ls -A \"$dir\" > \"$report\"\n"
                               "exit $status\n";
    return {"/usr/bin/timeout",
            "20",
            "/usr/bin/unshare",
            "--user",
            "--map-root-user",
            "--mount",
            "/bin/sh",
            "-c",
            script,
            "sh",
            dir,
            report};
}

const std::vector<UnwrittenCase> unwritten_cases = {
    {"ScreenshotIntoAMissingFolder",
     Planted::nothing,
     {},
     {"--screenshot", "/nonexistent/end.png"},
     "cannot write /nonexistent/end.png",
     {}},
    {"CellsIntoAMissingFolder",
     Planted::nothing,
     {},
     {"--cells", "/nonexistent/end.txt"},
     "cannot write /nonexistent/end.txt",
     {}},
    {"CellsOntoADevice", Planted::nothing, {}, {"--cells", "/dev/full"}, "/dev/full: it is not a regular file", {}},
    {"ShotOverExistingFiles",
     Planted::files,
     {"thesis.png", "thesis.txt"},
     {"--shot-dir", "@", "--keys", "Space shot:thesis E"},
     "cannot write @/thesis.png: it already exists",
     {"thesis.png", "thesis.txt"}},
    {"ShotOntoAFifo",
     Planted::fifos,
     {"x.png"},
     {"--shot-dir", "@", "--keys", "Space shot:x E"},
     "cannot write @/x.png: it already exists",
     {"x.png", "x.txt"}},
    {"ScreenshotOntoAFifo",
     Planted::fifos,
     {"end.png"},
     {"--screenshot", "@/end.png"},
     "cannot write @/end.png: it is not a regular file",
     {"end.png"}},
    {"EveryFileOntoAFullDisk",
     Planted::full_disk,
     {},
     {"--shot-dir", "@", "--keys", "Space shot:x E", "--screenshot", "@/end.png", "--cells", "@/end.txt"},
     "cannot write @/x.png: No space left on device",
     {}},
    {"StandardOutputOntoAFullDisk", Planted::full_output, {}, {}, "cannot write to standard output", {}},
};

class UnwrittenFile : public testing::TestWithParam<UnwrittenCase> {};

TEST_P(UnwrittenFile, IsReportedAndNothingIsReplacedBlockedOrLeftEmpty)
{
    const UnwrittenCase& c = GetParam();
    const std::string dir = temp_directory() + "/run";
    std::filesystem::create_directory(dir);
    for (const std::string& name : c.names) {
        const std::string path = dir + "/" + name;
        if (c.planted == Planted::fifos) {
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        } else {
            write_file(path, someones_own);
        }
    }
    std::vector<std::string> args = {"--headless", "--data", data_folder};
    const std::vector<std::string> own = in_folder(c.args, dir);
    args.insert(args.end(), own.begin(), own.end());
    if (std::find(args.begin(), args.end(), "--keys") == args.end()) {
        args.insert(args.end(), {"--keys", "Space E"});
    }
    const std::string report = dir + ".names";
    std::vector<std::string> wrapper = within_20_seconds;
    if (c.planted == Planted::full_disk) {
        // A chroot or a container may refuse new user namespaces altogether.
        if (std::system("/usr/bin/unshare --user --map-root-user --mount /bin/true >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "no mount namespace can be made here (unshare --user --mount is refused)";
        }
        wrapper = on_a_full_disk(dir, report);
    } else if (c.planted == Planted::full_output) {
        wrapper = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full"};
    }
    const ProcessResult run = run_zarv(args, dir, {"COMSPEC"}, wrapper);
    if (run.exit_status == 125) {
        GTEST_SKIP() << "no tmpfs can be mounted here: " << run.err;
    }
    EXPECT_EQ(run.exit_status, unwritten_file_status) << run.err;
    std::string message = c.message;
    if (const auto at = message.find('@'); at != std::string::npos) {
        message.replace(at, 1, dir);
    }
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    if (c.planted != Planted::full_output) {
        EXPECT_NE(run.out.find("TOT STRAKS"), std::string::npos) << "the run itself ended as it should";
    }
    if (c.planted == Planted::full_disk) {
        std::istringstream listing(read_text_file(report));
        std::vector<std::string> left;
        for (std::string name; std::getline(listing, name);) {
            left.push_back(name);
        }
        EXPECT_EQ(left, c.left) << "a failed write leaves nothing behind";
        return;
    }
    EXPECT_EQ(names_in(dir), c.left);
    for (const std::string& name : c.names) {
        const std::string path = dir + "/" + name;
        struct stat info {};
        ASSERT_EQ(lstat(path.c_str(), &info), 0) << name;
        if (c.planted == Planted::fifos) {
            EXPECT_TRUE(S_ISFIFO(info.st_mode)) << name;
        } else {
            EXPECT_EQ(read_text_file(path), someones_own) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OutputFiles, UnwrittenFile, testing::ValuesIn(unwritten_cases),
                         [](const testing::TestParamInfo<UnwrittenCase>& param_info) { return param_info.param.name; });

TEST(OutputFiles, AKeyScriptThatCannotBeReadIsABadOption)
{
    const std::string dir = temp_directory();
    const ProcessResult run = run_zarv({"--headless", "--script", dir}, dir);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find("cannot read the key script " + dir + ": it is a folder"), std::string::npos) << run.err;
}

} // namespace
} // namespace zarv::test
