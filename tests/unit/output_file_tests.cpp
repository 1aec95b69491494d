// Output files: what a write that fails leaves behind (nothing of its own;
// a file added to as another program left it), and the names that are
// refused without blocking.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "hosts/files/output_file.h"
#include "support/test_support.h"

namespace zarv {
namespace {

using test::FileSizeLimit;

TEST(OutputFile, AFailedWriteLeavesNothingOfItsOwn)
{
    const std::string dir = test::temp_directory();
    {
        const FileSizeLimit limit(64);
        OutputFile made;
        OutputFile created;
        std::string error;
        ASSERT_TRUE(made.create(dir + "/made.png", Replace::no, error)) << error;
        ASSERT_TRUE(created.create(dir + "/created.txt", Replace::yes, error)) << error;
        for (OutputFile* file : {&made, &created}) {
            EXPECT_TRUE(file->write("a first part that fits\n"));
            EXPECT_FALSE(file->write(std::string(100, 'x')));
            EXPECT_FALSE(file->close());
            EXPECT_EQ(file->error(), "File too large");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/made.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/created.txt"));

    // A writer that gives up half way leaves nothing either.
    OutputFile half;
    std::string error;
    ASSERT_TRUE(half.create(dir + "/half.png", Replace::no, error)) << error;
    EXPECT_TRUE(half.write("half a picture"));
    half.fail("the encoder failed");
    EXPECT_FALSE(half.close());
    EXPECT_EQ(half.error(), "the encoder failed");
    EXPECT_FALSE(std::filesystem::exists(dir + "/half.png"));
}

// The bytes of a block, whatever the file's end.
std::function<std::string(OutputFile::End)> block_of(const std::string& bytes, OutputFile::End* seen = nullptr)
{
    return [bytes, seen](OutputFile::End end) {
        if (seen != nullptr) {
            *seen = end;
        }
        return bytes;
    };
}

// Two programs add to one file: the one that opened it first, and whose
// block then fails, takes back its own bytes and none of the other's.
TEST(OutputFile, AFailedBlockTakesBackItsOwnBytesOnly)
{
    const std::string dir = test::temp_directory();
    const std::string path = dir + "/rows.csv";
    const std::string earlier = "earlier rows\r\n";
    test::write_file(path, earlier);
    OutputFile first;
    OutputFile second;
    std::string error;
    ASSERT_TRUE(first.open_to_add(path, error)) << error;
    ASSERT_TRUE(second.open_to_add(path, error)) << error;
    {
        const FileSizeLimit limit(64);
        EXPECT_TRUE(second.add_block(block_of("the second's block\r\n")).whole);
        const OutputFile::Added failed = first.add_block(block_of(std::string(40, 'x') + "\r\n"));
        EXPECT_FALSE(failed.whole);
        EXPECT_EQ(failed.stays, 0U) << "taken back";
        EXPECT_EQ(failed.error, "File too large");
        EXPECT_EQ(test::read_text_file(path), earlier + "the second's block\r\n");
        // Once there is room, the next block goes in.
        EXPECT_TRUE(first.add_block(block_of("short\r\n")).whole);
    }
    EXPECT_TRUE(first.close()) << "a failed block is no failure of the file";
    EXPECT_TRUE(second.close());
    EXPECT_EQ(test::read_text_file(path), earlier + "the second's block\r\nshort\r\n");

    // Made by a block that failed, the file stays: another program may hold it open.
    OutputFile made;
    ASSERT_TRUE(made.open_to_add(dir + "/new.csv", error)) << error;
    {
        const FileSizeLimit limit(16);
        EXPECT_FALSE(made.add_block(block_of(std::string(40, 'x'))).whole);
    }
    EXPECT_TRUE(made.close());
    EXPECT_EQ(test::read_text_file(dir + "/new.csv"), "");
}

TEST(OutputFile, ABlockSeesHowTheFileEnds)
{
    struct Case {
        std::string bytes;
        OutputFile::End end;
    };
    const Case cases[] = {
        {"", OutputFile::End::empty},
        {"a,b\r\n", OutputFile::End::line_end},
        {"a,b\n", OutputFile::End::line_end},
        {"a,b", OutputFile::End::within_a_line},
        {"a,b\r", OutputFile::End::within_a_line},
    };
    const std::string dir = test::temp_directory();
    for (const Case& c : cases) {
        const std::string path = dir + "/rows.csv";
        test::write_file(path, c.bytes);
        OutputFile file;
        std::string error;
        ASSERT_TRUE(file.open_to_add(path, error)) << error;
        OutputFile::End seen = OutputFile::End::empty;
        EXPECT_TRUE(file.add_block(block_of("row\r\n", &seen)).whole);
        EXPECT_EQ(seen, c.end) << c.bytes;
        EXPECT_TRUE(file.close());
        EXPECT_EQ(test::read_text_file(path), c.bytes + "row\r\n");
    }
    // A lock that is never given up (a program stopped within its write)
    // holds a block up only for a while.
    const std::string path = dir + "/locked.csv";
    test::write_file(path, "");
    const int holder = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.open_to_add(path, error)) << error;
    EXPECT_TRUE(file.add_block(block_of("row\r\n")).whole);
    close(holder);
    EXPECT_EQ(test::read_text_file(path), "row\r\n");
}

TEST(OutputFile, OnlyARegularFileIsWrittenAndNeverBlocks)
{
    const std::string dir = test::temp_directory();
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
    test::write_file(dir + "/taken", "someone's own");
    ASSERT_EQ(symlink((dir + "/taken").c_str(), (dir + "/link").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0755), 0);
    struct Case {
        std::string name;
        Replace replace;
        bool append;
        std::string error;
    };
    const Case cases[] = {
        {"fifo", Replace::yes, false, "it is not a regular file"},
        {"fifo", Replace::no, false, "it already exists"},
        {"fifo", Replace::yes, true, "it is not a regular file"},
        {"/dev/null", Replace::yes, false, "it is not a regular file"},
        {"/dev/full", Replace::yes, true, "it is not a regular file"},
        {"taken", Replace::no, false, "it already exists"},
        {"link", Replace::yes, false, "it is a symbolic link"},
        {"link", Replace::no, false, "it is a symbolic link"},
        {"link", Replace::yes, true, "it is a symbolic link"},
        {"folder", Replace::yes, false, "Is a directory"},
        {"folder", Replace::yes, true, "Is a directory"},
    };
    for (const Case& c : cases) {
        const std::string path = c.name.starts_with("/") ? c.name : dir + "/" + c.name;
        OutputFile file;
        std::string error;
        EXPECT_FALSE(c.append ? file.open_to_add(path, error) : file.create(path, c.replace, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_FALSE(file.is_open()) << c.name;
    }
    EXPECT_EQ(test::read_text_file(dir + "/taken"), "someone's own");
}

} // namespace
} // namespace zarv
