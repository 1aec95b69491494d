// Output files: what a write that fails leaves behind (nothing of its own;
// a file appended to as it was), and the names that are refused without
// blocking.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "hosts/files/output_file.h"
#include "support/test_support.h"

namespace zarv {
namespace {

// Writes past `limit` bytes fail (EFBIG) while this lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lower{limit, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST(OutputFile, AFailedWriteLeavesNothingOfItsOwn)
{
    const std::string dir = test::temp_directory();
    const std::string rows = "earlier rows\n";
    test::write_file(dir + "/found.csv", rows);
    {
        const FileSizeLimit limit(64);
        OutputFile made;
        OutputFile created;
        OutputFile appended;
        OutputFile found;
        std::string error;
        bool empty = false;
        ASSERT_TRUE(made.create(dir + "/made.png", Replace::no, error)) << error;
        ASSERT_TRUE(created.create(dir + "/created.txt", Replace::yes, error)) << error;
        ASSERT_TRUE(appended.append(dir + "/new.csv", empty, error)) << error;
        EXPECT_TRUE(empty);
        ASSERT_TRUE(found.append(dir + "/found.csv", empty, error)) << error;
        EXPECT_FALSE(empty);
        for (OutputFile* file : {&made, &created, &appended, &found}) {
            EXPECT_TRUE(file->write("a first part that fits\n"));
            EXPECT_FALSE(file->write(std::string(100, 'x')));
            EXPECT_FALSE(file->close());
            EXPECT_EQ(file->error(), "File too large");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/made.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/created.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/new.csv"));
    EXPECT_EQ(test::read_text_file(dir + "/found.csv"), rows);

    // A writer that gives up half way leaves nothing either.
    OutputFile half;
    std::string error;
    ASSERT_TRUE(half.create(dir + "/half.png", Replace::no, error)) << error;
    EXPECT_TRUE(half.write("half a picture"));
    half.fail("the encoder failed");
    EXPECT_FALSE(half.close());
    EXPECT_EQ(half.error(), "the encoder failed");
    EXPECT_FALSE(std::filesystem::exists(dir + "/half.png"));

    // A file written in full stays, and appending adds to it.
    OutputFile whole;
    bool empty = false;
    ASSERT_TRUE(whole.append(dir + "/found.csv", empty, error)) << error;
    EXPECT_TRUE(whole.write("a new row\n"));
    EXPECT_TRUE(whole.close());
    EXPECT_EQ(test::read_text_file(dir + "/found.csv"), rows + "a new row\n");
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
        bool empty = false;
        EXPECT_FALSE(c.append ? file.append(path, empty, error) : file.create(path, c.replace, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_FALSE(file.is_open()) << c.name;
    }
    EXPECT_EQ(test::read_text_file(dir + "/taken"), "someone's own");
}

} // namespace
} // namespace zarv
