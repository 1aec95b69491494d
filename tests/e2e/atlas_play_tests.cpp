// A complete quiz on every delivered region and place file: every place is
// asked once, and every marker lands on its place on the map.
#include <gtest/gtest.h>

#include <set>

#include "maps/picture_loader.h"
#include "program/region_table.h"
#include "support/test_support.h"

namespace zarv::test {
namespace {

// Plays the real program through a scripted host, one quiz for each place file in the region
// table, eleven in all. The test decodes the region's map as a reference and hands it to
// QuizPlayer, which types a key whenever the queue is empty and reads the running ProgramState to
// know where the game is. At each new question the player compares the screen with the reference.
// After the run the test compares the number of names asked with the file's own count.
const std::string data_dir = ZARV_SOURCE_DIR "/data";

// Types the keys of one whole quiz, answering "a" to every question, and
// checks the marker at each question.
class QuizPlayer : public BoundedHost {
public:
    // The state and the picture are kept as references, so both must outlive the player.
    QuizPlayer(const ProgramState& state, Text region_key, Text kind_key, const GraphicsScreen& picture)
        : BoundedHost(200000), state_(state), region_key_(std::move(region_key)), kind_key_(std::move(kind_key)),
          picture_(picture)
    {
    }
    // A constant reading, so nothing the game takes from the clock differs between runs.
    ClockReading read_clock() override { return {9, 41, 17, 3}; }
    void on_poll(Machine& machine) override
    {
        count_poll(machine);
        // One key at a time: while the last one is unread nothing is typed and step_ stays put, so
        // step_ counts the keys typed.
        if (!machine.keyboard.queue.empty()) {
            return;
        }
        if (step_ == 0) {
            push_key(machine.keyboard, " ");
        } else if (step_ == 1) {
            push_key(machine.keyboard, region_key_);
        } else if (step_ == 2 && !kind_key_.empty()) {
            // Without a kind key this step falls through to the quiz itself.
            push_key(machine.keyboard, kind_key_);
        } else if (!state_.active_quiz_file.empty() || !started_) {
            // Once a quiz file has been seen, an empty name means the quiz was reset and the main
            // menu is back, where "E" is typed. Before that, an empty name only means that the
            // quiz has yet to start.
            started_ = started_ || !state_.active_quiz_file.empty();
            answer(machine);
        } else {
            push_key(machine.keyboard, "E");
        }
        ++step_;
    }
    void on_program_end(Machine&, int, const Text&, bool) override {}

    std::set<Text> asked;
    int bad_markers = 0;

private:
    void answer(Machine& machine)
    {
        const ChoiceSet& choices = state_.choices;
        // No choices are filled before the first question or on the closing lines, so a space
        // moves the game on.
        if (choices.right_slot == 0) {
            push_key(machine.keyboard, " ");
            return;
        }
        const Text right = choices.right_slot == 1   ? choices.choice_a
                           : choices.right_slot == 2 ? choices.choice_b
                                                     : choices.choice_c;
        // The choices are still filled while the verdict waits for its key, so the same name comes
        // by again; only its first sight is checked, when the marker is surely up.
        if (asked.insert(right).second) {
            for (int16_t k = 1; k <= state_.places.place_count; ++k) {
                const Place& p = state_.places.places[static_cast<std::size_t>(k)];
                if (p.name != right) {
                    continue;
                }
                const GraphicsScreen& screen = machine.console.graphics;
                // The ring's top pixel is XORed with 12; the centre is the map's own.
                const bool ring = pixel_at(screen, p.x + 3, p.y) == (pixel_at(picture_, p.x + 3, p.y) ^ 12);
                const bool centre = pixel_at(screen, p.x + 3, p.y + 3) == pixel_at(picture_, p.x + 3, p.y + 3);
                bad_markers += ring && centre ? 0 : 1;
            }
        }
        push_key(machine.keyboard, "a");
    }

    const ProgramState& state_;
    Text region_key_;
    Text kind_key_;
    const GraphicsScreen& picture_;
    int step_ = 0;
    bool started_ = false;
};

TEST(AtlasPlay, EveryRegionAndKindAsksEveryPlaceOnceWithItsMarker)
{
    for (const Region& region : region_table()) {
        const std::string bytes = read_text_file(data_dir + "/" + region.map_picture_file);
        GraphicsScreen picture;
        decode_map_picture(picture, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        for (const Text& kind : {Text("1"), Text("2")}) {
            // A region without a country file has no first kind; its second kind is played with an
            // empty kind key, as its map screen asks no such choice.
            if (region.country_file.empty() && kind == "1") {
                continue;
            }
            const Text file = kind == "1" ? region.country_file : region.city_file;
            SCOPED_TRACE(file);
            Machine machine;
            ProgramState state;
            QuizPlayer player(state, region.key, region.country_file.empty() ? Text{} : kind, picture);
            machine.host = &player;
            machine.files.directory = data_dir;
            const ProgramResult result = run_program(machine, state);
            EXPECT_EQ(result.exit_status, 0);
            // Loaded anew, since reset_quiz has emptied the table in the state by now.
            PlaceTable table;
            load_places(machine, table, file);
            // The set holds names, so this also needs the names within one file to differ.
            EXPECT_EQ(player.asked.size(), static_cast<std::size_t>(table.place_count));
            EXPECT_EQ(player.bad_markers, 0);
        }
    }
}

} // namespace
} // namespace zarv::test
