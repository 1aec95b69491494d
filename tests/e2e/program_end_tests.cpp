// The two ends of the program, through the real binary: the farewell screen
// and the error trap, with their exit status and what stays on the terminal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/test_support.h"

namespace zarv::test {
namespace {

const std::string trap_message = "Er is een fout opgetreden\n"
                                 "\n"
                                 "Als hieronder een bestand naam komt te staan dan is er een bestand kwijt\n";

std::string recording_interpreter(const std::string& dir)
{
    const std::string path = dir + "/interpreter.sh";
    write_file(path, "#!/bin/sh\necho \"$1 $2\" >> '" + dir + "/commands'\n");
    chmod(path.c_str(), 0755);
    return path;
}

TEST(ErrorTrap, AnInterpreterThatCannotRunEndsInTheTrapWithStatus1)
{
    const ProcessResult run = run_zarv({"--headless"}, ".", {"COMSPEC=/nonexistent"});
    EXPECT_EQ(run.exit_status, 1);
    // The trap's own "BREAK OFF" fails too; it is skipped and the message still
    // shows. Five rows (no file name, then an empty row) leave the cursor on
    // row 6, where the shell's prompt follows.
    EXPECT_EQ(run.out, trap_message + "\n\n");
}

TEST(ExitScreen, TheFarewellScreen)
{
    const std::string dir = temp_directory();
    const ProcessResult run =
        run_zarv({"--headless", "--keys", "#27 #27", "--cells", dir + "/cells.txt", "--screenshot", dir + "/end.png"},
                 dir, {"COMSPEC"});
    EXPECT_EQ(run.exit_status, 0);
    const std::string cells = read_text_file(dir + "/cells.txt");
    std::string shade;
    for (int i = 0; i < 80; ++i) {
        shade += "\u2593";
    }
    std::string block;
    for (int i = 0; i < 40; ++i) {
        block += "\u2588";
    }
    for (const int row : {1, 2, 3, 19, 22}) {
        EXPECT_EQ(cells_row(cells, row), shade) << row;
    }
    EXPECT_EQ(cells_row(cells, 23), std::string(80, ' '));
    auto row_text = [&](int row) { return cells_row(cells, row); };
    // Shade on columns 1 to 19, the block on 20 to 59, shade again on 60 to 80.
    EXPECT_NE(row_text(5).find(block), std::string::npos);
    EXPECT_NE(row_text(4).find("\u2588ZARV QUIZ - 1\u2588"), std::string::npos);
    EXPECT_NE(row_text(6).find("door"), std::string::npos);
    EXPECT_NE(row_text(8).find("ZOQ-SOFTWARE"), std::string::npos);
    EXPECT_NE(row_text(12).find("TOT STRAKS"), std::string::npos);

    // Columns in bytes: each of these characters is three bytes in UTF-8.
    auto column_of = [](const std::string& line, const std::string& text) {
        const std::size_t at = line.find(text);
        int column = 1;
        for (std::size_t i = 0; i < at; ++i) {
            if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) {
                ++column;
            }
        }
        return column;
    };
    EXPECT_EQ(column_of(row_text(4), "ZARV QUIZ - 1"), 34);
    EXPECT_EQ(column_of(row_text(6), "door"), 38);
    EXPECT_EQ(column_of(row_text(8), "ZOQ-SOFTWARE"), 34);
    EXPECT_EQ(column_of(row_text(10), "\u2500"), 20);
    EXPECT_EQ(column_of(row_text(12), "TOT STRAKS"), 35);

    // Standard output keeps the same screen: 22 rows, trailing blank rows dropped.
    EXPECT_EQ(run.out, cells.substr(0, cells.find("\n" + std::string(80, ' '))) + "\n");

    const IndexedImage shot = read_png(dir + "/end.png");
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 400);
    auto cell_colours = [&](int row, int column) {
        std::map<uint8_t, int> colours;
        for (int y = (row - 1) * 16; y < row * 16; ++y) {
            for (int x = (column - 1) * 8; x < column * 8; ++x) {
                ++colours[shot.pixels[static_cast<std::size_t>(y * 640 + x)]];
            }
        }
        return colours;
    };
    EXPECT_EQ(cell_colours(4, 34).size(), 2U); // "Z": colour 14 on 4
    EXPECT_GT(cell_colours(4, 34)[14], 0);
    EXPECT_GT(cell_colours(4, 34)[4], 0);
    EXPECT_EQ(cell_colours(5, 30), (std::map<uint8_t, int>{{4, 128}})); // the solid block
    EXPECT_GT(cell_colours(1, 1)[1], 0);                                // the pattern in colour 1 on 0
    EXPECT_GT(cell_colours(1, 1)[0], 0);
}

TEST(ExitScreen, CommandsArriveInOrderBehindDashC)
{
    const std::string dir = temp_directory();
    const ProcessResult run =
        run_zarv({"--headless", "--keys", "#27 #27"}, dir, {"COMSPEC=" + recording_interpreter(dir)});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(read_text_file(dir + "/commands"), "-c break off\n-c break on\n");
}

// A data folder someone sent may hold a COMMAND.COM of its own: a COMSPEC
// without a slash is looked up in PATH, never in the current folder.
TEST(ErrorTrap, ABareComspecNeverRunsAFilePlantedInTheCurrentFolder)
{
    struct Case {
        std::string path; // PATH; "@" stands for a folder with an interpreter of our own
        int status;
        std::string commands; // what that interpreter ran
    };
    const Case cases[] = {
        {"/usr/bin:/bin", 1, ""},
        {"::.:/usr/bin", 1, ""},
        {".:@", 0, "-c break off\n-c break on\n"},
    };
    for (const Case& c : cases) {
        const std::string dir = temp_directory();
        const std::string own = temp_directory();
        write_file(dir + "/COMMAND.COM", "#!/bin/sh\necho planted >> '" + dir + "/planted'\n");
        chmod((dir + "/COMMAND.COM").c_str(), 0755);
        rename(recording_interpreter(own).c_str(), (own + "/COMMAND.COM").c_str());
        std::string path = c.path;
        if (const auto at = path.find('@'); at != std::string::npos) {
            path.replace(at, 1, own);
        }
        const ProcessResult run =
            run_zarv({"--headless", "--keys", "#27 #27"}, dir, {"COMSPEC=COMMAND.COM", "PATH=" + path});
        EXPECT_EQ(run.exit_status, c.status) << c.path;
        EXPECT_EQ(read_text_file(dir + "/planted"), "") << c.path;
        EXPECT_EQ(read_text_file(own + "/commands"), c.commands) << c.path;
    }
}

} // namespace
} // namespace zarv::test
