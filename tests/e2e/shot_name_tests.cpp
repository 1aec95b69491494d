// A key script from someone else, through the real binary: a shot name with a
// folder part is refused before the program runs, and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace zarv::test {
namespace {

TEST(ShotNames, AScriptWhoseShotLeavesTheFolderIsRefusedWithStatus2)
{
    const std::string dir = temp_directory();
    std::filesystem::create_directory(dir + "/run");
    write_file(dir + "/script.txt", "Space\nshot:../x Esc\n");
    const ProcessResult run = run_zarv({"--headless", "--script", dir + "/script.txt"}, dir + "/run");
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find("shot:../x"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir + "/x.png"));
    EXPECT_TRUE(std::filesystem::is_empty(dir + "/run"));
}

} // namespace
} // namespace zarv::test
