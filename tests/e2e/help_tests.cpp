// The info screen and the help viewer, through the headless host.
#include <gtest/gtest.h>

#include <set>

#include "menus/info_and_help.h"
#include "support/test_support.h"

namespace zarv::test {
namespace {

const std::string data_dir = ZARV_SOURCE_DIR "/data";

// A help file of `items` lines "regel N", CR LF, with a few shaped lines.
std::string help_file(int items)
{
    std::string text;
    for (int i = 1; i <= items; ++i) {
        if (i == 2) {
            text += "   ingesprongen\r\n";
        } else if (i == 3) {
            text += "\r\n";
        } else if (i == 4) {
            text += "twee, delen\r\n"; // a comma outside quotes: two items
            ++i;
        } else if (i == 6) {
            text += "\"met, komma\"\r\n";
        } else {
            text += "regel " + std::to_string(i) + "\r\n";
        }
    }
    return text;
}

class Help : public testing::Test {
protected:
    void SetUp() override { dir = temp_directory(); }
    std::string shot(const std::string& name) const { return " shot:" + name + " "; }
    std::string row(const std::string& name, int r) const
    {
        return cells_row(read_text_file(dir + "/" + name + ".txt"), r);
    }
    std::string dir;
};

TEST_F(Help, PagesTurnWithTheArrowsAndTheCapitals)
{
    write_file(dir + "/ZARV1DAT.HLP", help_file(56));
    ProgramRun run = run_program_with("Space h" + shot("p1") + "Left k m" + shot("p1b") + "Right" + shot("p2") +
                                          "Right M" + shot("p2b") + "Left" + shot("p1c") + "M" + shot("p2c") + "K" +
                                          shot("p1d") + "Esc" + shot("menu") + "E",
                                      "00:00:01.50", dir);
    EXPECT_EQ(run.result.exit_status, 0);
    EXPECT_EQ(row("p1", 1).substr(0, 8), "regel 1 ");
    EXPECT_EQ(row("p1", 2).substr(0, 12), "ingesprongen");
    EXPECT_EQ(row("p1", 3), std::string(80, ' '));
    EXPECT_EQ(row("p1", 4).substr(0, 5), "twee ");
    EXPECT_EQ(row("p1", 5).substr(0, 6), "delen ");
    EXPECT_EQ(row("p1", 6).substr(0, 11), "met, komma ");
    // The comma line gave two items, so the file's 27th line opens page 2.
    EXPECT_EQ(row("p1", 27).substr(0, 9), "regel 27 ");
    const IndexedImage page = read_png(dir + "/p1.png");
    std::set<uint8_t> colours(page.pixels.begin(), page.pixels.end());
    EXPECT_EQ(colours, (std::set<uint8_t>{0, 13}));
    // Left, k and m do nothing on page 1; Right, M do nothing on page 2.
    EXPECT_EQ(row("p1b", 1), row("p1", 1));
    EXPECT_EQ(row("p2", 1).substr(0, 9), "regel 28 ");
    EXPECT_EQ(row("p2", 27).substr(0, 9), "regel 54 ");
    EXPECT_EQ(row("p2b", 1), row("p2", 1));
    // Page 1 again, read anew from the file, and page 2 the same each time.
    EXPECT_EQ(read_text_file(dir + "/p1c.txt"), read_text_file(dir + "/p1.txt"));
    EXPECT_EQ(read_text_file(dir + "/p2c.txt"), read_text_file(dir + "/p2.txt"));
    EXPECT_EQ(read_text_file(dir + "/p1d.txt"), read_text_file(dir + "/p1.txt"));
    EXPECT_EQ(row("menu", 7).substr(44, 8), "H - HELP");
    EXPECT_TRUE(run.machine->files.channels.empty());
}

TEST_F(Help, EscOnPageOneClosesTheFile)
{
    write_file(dir + "/zarv1dat.hlp", help_file(54));
    ProgramRun run = run_program_with("Space h Esc h Esc Esc", "00:00:01.50", dir);
    EXPECT_EQ(run.result.exit_status, 0); // the last Esc ends the program from the menu
    EXPECT_TRUE(run.machine->files.channels.empty());
}

TEST_F(Help, ShortAndMissingHelpFilesEndInTheTrapWithNoName)
{
    struct Case {
        int items; // 0: no file
        const char* keys;
    };
    for (const Case& c : {Case{0, "Space h"}, Case{20, "Space h"}, Case{53, "Space h Right"}}) {
        const std::string here = temp_directory();
        if (c.items > 0) {
            // Without the comma line: exactly `items` items.
            std::string text;
            for (int i = 1; i <= c.items; ++i) {
                text += "regel " + std::to_string(i) + "\r\n";
            }
            write_file(here + "/zarv1dat.hlp", text);
        }
        ProgramRun run = run_program_with(c.keys, "00:00:01.50", here);
        EXPECT_EQ(run.result.exit_status, 1) << c.items;
        EXPECT_EQ(screen_row(run.machine->console, 1).substr(0, 25), "Er is een fout opgetreden") << c.items;
        EXPECT_EQ(screen_row(run.machine->console, 4), std::string(80, ' ')) << c.items;
    }
}

TEST_F(Help, TheInfoScreenAnimatesUnderTheTitleBoxUntilAnyKey)
{
    ProgramRun run =
        run_program_with("Space i wait:20" + shot("info") + "Down" + shot("menu") + "E", "00:00:01.50", dir);
    EXPECT_EQ(run.result.exit_status, 0);
    EXPECT_EQ(row("info", 13).substr(34, 14), " ZOQ-SOFTWARE ");
    EXPECT_EQ(row("info", 15).substr(34, 14), "  ZARV  QUIZ  ");
    const IndexedImage info = read_png(dir + "/info.png");
    std::set<uint8_t> colours(info.pixels.begin(), info.pixels.end());
    EXPECT_EQ(colours.size(), 16U); // 21 passes: colours 1 to 15, the box's 15 and black
    for (int y = 0; y < 480; ++y) {
        EXPECT_EQ(info.pixels[static_cast<std::size_t>(y * 640)], 0) << "column 0 is never drawn, row " << y;
    }
    // The box stands whole on top of the lines.
    EXPECT_EQ(info.pixels[static_cast<std::size_t>(180 * 640 + 275)], 0);
    // Back in the menu, its first new line is in colour 1.
    const IndexedImage menu = read_png(dir + "/menu.png");
    EXPECT_EQ(colours_in(menu, {0, 240, 639, 479}), (std::set<uint8_t>{0, 1}));
}

// The window's help file and the page's, which the browser build carries in its place.
class DeliveredHelpFile : public testing::TestWithParam<std::string> {};

TEST_P(DeliveredHelpFile, IsTwoPagesOfShortLinesEachOneItem)
{
    Machine machine;
    machine.files.directory = data_dir;
    open_for_input(machine.files, GetParam(), 3);
    const std::string raw = read_text_file(data_dir + "/" + GetParam());
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < raw.size();) {
        const std::size_t end = raw.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        lines.push_back(raw.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 54U);
    for (const std::string& line : lines) {
        const Text item = read_text_item(machine.files, 3);
        EXPECT_LE(item.size(), 80U) << item;
        // A line with text is quoted, so that its commas stay in it.
        EXPECT_EQ(line.empty() ? line : "\"" + item + "\"", line) << "each line is one item, shown as it stands";
    }
    EXPECT_THROW(read_text_item(machine.files, 3), RuntimeError);
}

INSTANTIATE_TEST_SUITE_P(WindowAndPage, DeliveredHelpFile, testing::Values(help_file_name, "page-zarv1dat.hlp"),
                         [](const testing::TestParamInfo<std::string>& case_info) {
                             return case_info.param == help_file_name ? std::string{"Window"} : std::string{"Page"};
                         });

} // namespace
} // namespace zarv::test
