// The files the program writes, through the real binary: never through a
// symbolic link planted under their name, and a write that fails is reported
// with its own exit status after the message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace zarv::test {
namespace {

const std::string data_folder = std::string(ZARV_SOURCE_DIR) + "/data";
constexpr int unwritten_file_status = 4;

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
    // The record file is opened before any window: no display is needed to see it refused.
    const ProcessResult run = run_zarv({"--record", planted.dir + "/session.keys"}, planted.dir, {"DISPLAY="});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find("cannot write the record file"), std::string::npos) << run.err;
    EXPECT_EQ(read_text_file(planted.target), "untouched");
}

TEST(OutputFiles, FailedWritesEndWithTheirOwnStatusAfterTheMessage)
{
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--screenshot", "/nonexistent/end.png"}, "cannot write /nonexistent/end.png"},
        {{"--cells", "/nonexistent/end.txt"}, "cannot write /nonexistent/end.txt"},
        {{"--cells", "/dev/full"}, "cannot write /dev/full"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--data", data_folder, "--keys", "Space E"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult run = run_zarv(args, temp_directory(), {"COMSPEC"});
        EXPECT_EQ(run.exit_status, unwritten_file_status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.out.find("TOT STRAKS"), std::string::npos) << "the run itself ended as it should";
    }
}

TEST(OutputFiles, AKeyScriptThatCannotBeReadIsABadOption)
{
    const std::string dir = temp_directory();
    const ProcessResult run = run_zarv({"--headless", "--script", dir}, dir);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find("cannot read the key script " + dir + ": it is a folder"), std::string::npos) << run.err;
}

} // namespace
} // namespace zarv::test
