// The golden scenes of tests/golden/scenes.txt: each screen compared pixel
// for pixel and cell for cell with its expected PNG and text. On a mismatch
// NAME-ACTUAL.png and NAME-ACTUAL.txt are written beside the expected files
// and the scene's work folder is kept. `make golden` writes the expected
// files anew after an intended change.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "hosts/files/png_file.h"
#include "hosts/pictures/screen_image.h"
#include "hosts/text/screen_text.h"
#include "support/test_support.h"

namespace zarv::test {
namespace {

namespace fs = std::filesystem;

// Each line of the scene list becomes one parameterised test. read_scenes supplies the parameters,
// and for each one prepare_folder builds a private data folder in which run_program_with plays the
// scene's keys. The console left at the end is then read twice, as palette indices and as cell
// text, and both readings must match. With regenerating() true the same run writes the expected
// files instead of reading them. The work folder is removed after a match or an update.
const fs::path golden_dir = ZARV_SOURCE_DIR "/tests/golden";
const fs::path data_dir = ZARV_SOURCE_DIR "/data";
// Every scene gets this one clock reading, so that what the clock decides does not change from run
// to run.
constexpr const char* scene_clock = "00:00:01.50";

// One line of the list, NAME | FILES | KEYS. The name is also the stem of the expected files;
// files is "empty", "data", "data+FOLDER" or "data-FILE".
struct Scene {
    std::string name;
    std::string files;
    std::string keys;
};

// A failing scene is named by its name, not by its bytes.
void PrintTo(const Scene& scene, std::ostream* out)
{
    *out << scene.name;
}

// Strips blanks only, not tabs, and keeps those inside: "  Space E " has first 2 and last 8, so
// seven characters, "Space E", remain.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string{} : text.substr(first, last - first + 1);
}

std::vector<Scene> read_scenes()
{
    std::vector<Scene> scenes;
    std::istringstream lines(read_text_file((golden_dir / "scenes.txt").string()));
    std::string line;
    while (std::getline(lines, line)) {
        // A comment needs its # in the very first column.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        Scene scene;
        std::getline(fields, scene.name, '|');
        std::getline(fields, scene.files, '|');
        // Read to the end of the line without a delimiter, so a '|' among the keys stays a key.
        std::getline(fields, scene.keys);
        scenes.push_back({trimmed(scene.name), trimmed(scene.files), trimmed(scene.keys)});
    }
    return scenes;
}

// The scene's folder: a copy of the data as its files column says.
std::string prepare_folder(const Scene& scene)
{
    // Not one of the test folders removed at exit: a failing scene keeps it.
    std::string folder = (fs::temp_directory_path() / "zarv-scene-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so folder holds the real path afterwards.
    if (mkdtemp(folder.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        return folder;
    }
    const std::string& files = scene.files;
    if (files == "empty") {
        return folder;
    }
    // rfind from position 0 tests for a prefix. EXPECT is used because ASSERT cannot return from a
    // function that has a value.
    EXPECT_EQ(files.rfind("data", 0), 0U) << scene.name << ": files " << files;
    for (const auto& entry : fs::directory_iterator(data_dir)) {
        fs::copy_file(entry.path(), fs::path(folder) / entry.path().filename());
    }
    // The overlay goes on after the full copy: "data+short" would add the files of files/short.
    // Without overwrite_existing, copy_file fails on a name that is already there.
    if (files.rfind("data+", 0) == 0) {
        for (const auto& entry : fs::directory_iterator(golden_dir / "files" / files.substr(5))) {
            fs::copy_file(entry.path(), fs::path(folder) / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
    } else if (files.rfind("data-", 0) == 0) {
        fs::remove(fs::path(folder) / files.substr(5));
    }
    return folder;
}

bool regenerating()
{
    // Only the exact value 1 turns updating on; unset or anything else compares.
    const char* value = std::getenv("ZARV_GOLDEN_UPDATE");
    return value != nullptr && std::string(value) == "1";
}

void write_text(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class GoldenScene : public testing::TestWithParam<Scene> {};

TEST_P(GoldenScene, LooksAsExpected)
{
    const Scene& scene = GetParam();
    const std::string folder = prepare_folder(scene);
    // The scene stops at the first poll after its last key.
    const ProgramRun run = run_program_with(scene.keys, scene_clock, folder, 1);
    const IndexedImage image = screen_image(run.machine->console);
    const std::string cells = cells_text(run.machine->console);

    const fs::path expected_png = golden_dir / "expected" / (scene.name + ".png");
    const fs::path expected_txt = golden_dir / "expected" / (scene.name + ".txt");
    std::string error;
    // Comes before the check that the PNG exists, so that a new scene can get its first expected
    // files.
    if (regenerating()) {
        ASSERT_TRUE(write_png(expected_png.string(), image, Replace::yes, error)) << error;
        write_text(expected_txt, cells);
        fs::remove_all(folder);
        return;
    }
    ASSERT_TRUE(fs::exists(expected_png)) << expected_png << " is missing; make golden writes it";
    const IndexedImage expected = read_png(expected_png.string());
    // The sizes count too: 640x480 and 480x640 hold equally many pixels, and two blank ones would
    // have equal vectors.
    const bool same_picture =
        expected.width == image.width && expected.height == image.height && expected.pixels == image.pixels;
    const bool same_cells = read_text_file(expected_txt.string()) == cells;
    if (same_picture && same_cells) {
        fs::remove_all(folder);
        return;
    }
    const fs::path actual_png = golden_dir / "expected" / (scene.name + "-ACTUAL.png");
    const fs::path actual_txt = golden_dir / "expected" / (scene.name + "-ACTUAL.txt");
    ASSERT_TRUE(write_png(actual_png.string(), image, Replace::yes, error)) << error;
    write_text(actual_txt, cells);
    // Reached only when something differs, so an equal picture means that the cells differ.
    ADD_FAILURE() << "scene " << scene.name << " (keys \"" << scene.keys << "\", files " << scene.files
                  << ") differs in its "
                  << (same_picture ? "cells"
                      : same_cells ? "picture"
                                   : "picture and cells")
                  << "\n  expected: " << expected_png.string() << "\n            " << expected_txt.string()
                  << "\n  actual:   " << actual_png.string() << "\n            " << actual_txt.string()
                  << "\n  work folder kept: " << folder;
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenScene, testing::ValuesIn(read_scenes()),
                         [](const testing::TestParamInfo<Scene>& param) {
                             std::string name;
                             for (const char c : param.param.name) {
                                 // GoogleTest takes only letters, digits and underscores here.
                                 // Names must stay distinct after this: "a-b" and "a b" both
                                 // become a_b. The cast keeps a negative char out of isalnum.
                                 name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return name;
                         });

} // namespace
} // namespace zarv::test
