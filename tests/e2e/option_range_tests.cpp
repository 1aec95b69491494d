// Each option that takes a whole number, through the real binary at the
// edges of its range: both ends taken, one past either end refused. The
// ranges are written here as the help and the manual give them, so that a
// changed range in the table fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/option_table.h"
#include "support/test_support.h"

namespace zarv::test {
namespace {

struct RangeCase {
    const char* option;
    long low;
    long high;
};

const RangeCase ranges[] = {
    {"scale", 1, 16},
    {"idle", 1, 1000000000},
};

TEST(OptionRanges, EveryRangeOfTheTableIsHeldHere)
{
    std::size_t ranged = 0;
    for (const OptionRow& row : option_table()) {
        if (!row.range) {
            continue;
        }
        ++ranged;
        bool held = false;
        for (const RangeCase& c : ranges) {
            held = held || (row.name == std::string(c.option) && row.range->low == c.low && row.range->high == c.high);
        }
        EXPECT_TRUE(held) << "--" << row.name << " " << row.range->low << " to " << row.range->high;
    }
    EXPECT_EQ(ranged, std::size(ranges));
}

// Whether the binary takes `value` for the option: an option of one host is
// given with the other, so that a value taken is refused only for its host,
// after it was read, and nothing runs.
bool taken(const OptionRow& row, const std::string& value)
{
    const std::string data = std::string(ZARV_SOURCE_DIR) + "/data";
    std::vector<std::string> args = {"--" + std::string(row.name), value};
    if (row.host == OptionHost::window) {
        args.emplace_back("--headless");
    }
    if (row.host == OptionHost::both) {
        args.insert(args.end(), {"--headless", "--data", data, "--keys", "Space E"});
    }
    const ProcessResult run = run_zarv(args, temp_directory(), {"LANG=C", "LC_ALL=C"});
    const std::string refused = "zarv: --" + std::string(row.name) + " takes ";
    EXPECT_EQ(run.exit_status, row.host == OptionHost::both && run.err.find(refused) == std::string::npos ? 0 : 2)
        << run.err;
    return run.err.find(refused) == std::string::npos;
}

class OptionRange : public testing::TestWithParam<RangeCase> {};

TEST_P(OptionRange, TakesBothEndsAndRefusesOnePastEither)
{
    const RangeCase& c = GetParam();
    const OptionRow* row = find_option(c.option);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(taken(*row, std::to_string(c.low)));
    EXPECT_TRUE(taken(*row, std::to_string(c.high)));
    EXPECT_FALSE(taken(*row, std::to_string(c.low - 1)));
    EXPECT_FALSE(taken(*row, std::to_string(c.high + 1)));
}

INSTANTIATE_TEST_SUITE_P(Options, OptionRange, testing::ValuesIn(ranges),
                         [](const testing::TestParamInfo<RangeCase>& param) {
                             std::string name = param.param.option;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace zarv::test
