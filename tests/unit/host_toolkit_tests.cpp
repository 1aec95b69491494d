// The host toolkit: the key table, the key-script grammar with its recorder,
// frame pacing on a fake clock, the display palettes and the picture's scaling.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "hosts/keys/key_script.h"
#include "hosts/keys/key_table.h"
#include "hosts/keys/script_player.h"
#include "hosts/pictures/display_palette.h"
#include "hosts/pictures/picture_scaling.h"
#include "hosts/pictures/screen_image.h"
#include "hosts/running/frame_pacer.h"
#include "hosts/text/message.h"
#include "platform/keyboard.h"
#include "support/test_support.h"

namespace zarv {
namespace {

using test::key_bytes;

// The one key table, column by column: the PC's own codes written out rather
// than taken from keyboard.h, so that a wrong constant there shows here.
TEST(KeyTable, EveryNamedKeyHasOneTextInEveryVocabulary)
{
    // Each row is one key under three names. An extended key is two bytes, a 0 and then its scan
    // code, so the texts are built from byte lists: a string literal handed over as a C string
    // would end at that 0.
    struct Case {
        const char* token;
        const char* browser;
        Text text;
    };
    const Case cases[] = {
        {"Esc", "Escape", key_bytes({27})},
        {"Enter", "Enter", key_bytes({13})},
        {"Space", " ", key_bytes({32})},
        {"Tab", "Tab", key_bytes({9})},
        {"Backspace", "Backspace", key_bytes({8})},
        {"Left", "ArrowLeft", key_bytes({0, 75})},
        {"Right", "ArrowRight", key_bytes({0, 77})},
        {"Up", "ArrowUp", key_bytes({0, 72})},
        {"Down", "ArrowDown", key_bytes({0, 80})},
        {"Home", "Home", key_bytes({0, 71})},
        {"End", "End", key_bytes({0, 79})},
        {"PageUp", "PageUp", key_bytes({0, 73})},
        {"PageDown", "PageDown", key_bytes({0, 81})},
        {"Insert", "Insert", key_bytes({0, 82})},
        {"Delete", "Delete", key_bytes({0, 83})},
        {"F1", "F1", key_bytes({0, 59})},
        {"F2", "F2", key_bytes({0, 60})},
        {"F3", "F3", key_bytes({0, 61})},
        {"F4", "F4", key_bytes({0, 62})},
        {"F5", "F5", key_bytes({0, 63})},
        {"F6", "F6", key_bytes({0, 64})},
        {"F7", "F7", key_bytes({0, 65})},
        {"F8", "F8", key_bytes({0, 66})},
        {"F9", "F9", key_bytes({0, 67})},
        {"F10", "F10", key_bytes({0, 68})},
    };
    // One string holds the names the page claims, each followed by a newline.
    const std::string claimed = page_claimed_keys();
    for (const Case& c : cases) {
        EXPECT_EQ(token_key_text(c.token), c.text) << c.token;
        EXPECT_EQ(key_text_token(c.text), c.token) << c.token;
        EXPECT_EQ(browser_key_text(c.browser, false), c.text) << c.browser;
        // Ctrl changes nothing for a named key. Only characters get another text, or none, when it
        // is held.
        EXPECT_EQ(browser_key_text(c.browser, true), c.text) << "Ctrl+" << c.browser;
        // The newline is part of the search, as one name can begin another: "F1" alone would also
        // be found in "F10", while "F1\n" is not.
        const bool is_claimed = claimed.find(std::string(c.browser) + "\n") != std::string::npos;
        // Tab is the one key in the table that must be missing from the claimed names, although
        // browser_key_text still translates it when asked.
        EXPECT_EQ(is_claimed, std::string(c.browser) != "Tab") << c.browser;
    }
    // The names of one vocabulary mean nothing in another.
    EXPECT_EQ(token_key_text("Escape"), std::nullopt);
    EXPECT_EQ(token_key_text("ArrowLeft"), std::nullopt);
    // The same holds the other way round: the script's short names are refused as browser names,
    // so a caller must use the lookup that belongs to its source of keys.
    EXPECT_EQ(browser_key_text("Esc", false), std::nullopt);
    EXPECT_EQ(browser_key_text("Left", false), std::nullopt);
    EXPECT_EQ(browser_key_text("Return", false), std::nullopt);
    EXPECT_EQ(window_key_text("ArrowRight"), std::nullopt);
}

TEST(KeyTable, ThePagesCharactersAndControlLetters)
{
    // An empty optional means that the key gives the program no text at all, which is not the same
    // as an empty text.
    struct Case {
        const char* key;
        bool ctrl;
        std::optional<Text> text;
    };
    const Case cases[] = {
        {"a", false, "a"},
        {"E", false, "E"},
        {"1", false, "1"},
        {"#", false, "#"},
        {"\u00eb", false, key_bytes({137})},
        {"a", true, key_bytes({1})},
        {"Z", true, key_bytes({26})},
        {"1", true, std::nullopt},
        {"Shift", false, std::nullopt},
        {"Dead", false, std::nullopt},
        {"Unidentified", false, std::nullopt},
        {"\u20ac", false, std::nullopt}, // the PC has no euro sign
        {"F11", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(browser_key_text(c.key, c.ctrl), c.text) << c.key << (c.ctrl ? " with Ctrl" : "");
    }
    EXPECT_EQ(control_key_text('a'), key_bytes({1}));
    EXPECT_EQ(control_key_text('Z'), key_bytes({26}));
    EXPECT_EQ(control_key_text('1'), std::nullopt);
    // '[' follows 'Z' in ASCII, so the sum that turns Z into 26 would turn it into 27, the byte of
    // Esc. The range check has to stop it.
    EXPECT_EQ(control_key_text('['), std::nullopt);
}

TEST(KeyScript, TokensReplayAndRecordAlike)
{
    // The pair is tested in both directions: the token parses to the key, and the key is written
    // as that same token. Each key therefore needs a single preferred spelling.
    struct Case {
        const char* token;
        Text key;
    };
    // The number form serves keys without a name and characters that the recorder does not write
    // as themselves: '#' is recorded as #35, because a bare '#' opens a number. Two numbers, as in
    // #0,30, give the two bytes of an extended key.
    const Case cases[] = {
        {"Esc", key_bytes({27})},
        {"Enter", key_bytes({13})},
        {"Space", key_bytes({32})},
        {"Tab", key_bytes({9})},
        {"Backspace", key_bytes({8})},
        {"Left", key_bytes({0, 75})},
        {"Right", key_bytes({0, 77})},
        {"Up", key_bytes({0, 72})},
        {"Down", key_bytes({0, 80})},
        {"Home", key_bytes({0, 71})},
        {"PageDown", key_bytes({0, 81})},
        {"F1", key_bytes({0, 59})},
        {"F10", key_bytes({0, 68})},
        {"a", "a"},
        {"E", "E"},
        {"#35", "#"},
        {"#47", "/"},
        {"#137", key_bytes({137})},
        {"#0,30", key_bytes({0, 30})},
    };
    for (const Case& c : cases) {
        // A new script for each token, since parsing adds to the items already there.
        KeyScript script;
        std::string error;
        ASSERT_TRUE(parse_key_script(c.token, script, error)) << c.token << ": " << error;
        ASSERT_EQ(script.items.size(), 1U) << c.token;
        EXPECT_EQ(script.items[0].key, c.key) << c.token;
        EXPECT_EQ(key_token(c.key), c.token);
    }
    // A typed character outside ASCII is its code page 437 byte.
    KeyScript script;
    std::string error;
    ASSERT_TRUE(parse_key_script("\u00eb", script, error));
    EXPECT_EQ(script.items.at(0).key, key_bytes({137}));
    // A shot name is a plain file name, as a script from someone else may ask
    // for any path.
    ASSERT_TRUE(parse_key_script("shot:map-2.v1", script, error)) << error;
    // Item 1, not 0: this call added to the script that already held the key from the call before.
    // The wait below becomes item 2 in the same way.
    EXPECT_EQ(script.items.at(1).kind, ScriptItem::Kind::shot);
    EXPECT_EQ(script.items.at(1).name, "map-2.v1");
    // The longest wait a script may ask for.
    ASSERT_TRUE(parse_key_script("wait:1000000", script, error)) << error;
    // The limit itself is accepted; 1000001, one more, is among the refused tokens below.
    EXPECT_EQ(script.items.at(2).count, 1000000);
    using namespace std::string_literals;
    // These are std::string values because some hold a zero byte, which the s suffix keeps and a
    // plain literal would lose along with all that follows. Clock fields must be exactly two
    // digits, so both "1" and "+1" fail as an hour, and 24 is past the last hour. #0 fails alone
    // because a 0 needs a second byte after it. The last literal is in two pieces because a hex
    // escape takes every hex digit that follows, and would swallow the 2.
    const std::string bad_tokens[] = {"#0",
                                      "#256",
                                      "#0,256",
                                      "wait:x",
                                      "wait:1000001",
                                      "wait:1000000000",
                                      "clock:25:00:00.00",
                                      "clock:24:00:00.00",
                                      "clock:+1:00:00.00",
                                      "clock:12:00:00.+5",
                                      "clock:1:00:00.00",
                                      "Escape",
                                      "ab",
                                      "shot:",
                                      "shot:../x",
                                      "shot:/tmp/x",
                                      "shot:out/x",
                                      "shot:x/",
                                      "shot:a\\b",
                                      "shot:.",
                                      "shot:..",
                                      "shot:.hidden",
                                      "shot:a\0b"s,
                                      "\0"s,
                                      "\x1b]0;title\x07",
                                      "shot:\x1b[2J",
                                      "\xc2\x9b"
                                      "2J"};
    // The bad token stands between two good ones, so the parser must refuse the whole script for
    // it and still name the right token in the error.
    for (const std::string& bad : bad_tokens) {
        KeyScript rejected;
        EXPECT_FALSE(parse_key_script("Space " + bad + " Esc", rejected, error)) << bad;
        // Named, with the bytes that would act on a terminal escaped.
        EXPECT_NE(error.find(escaped(bad)), std::string::npos) << error;
        // Bytes from 0x80 up are negative where char is signed. The test for c >= 0 keeps them
        // from being counted as control characters.
        EXPECT_TRUE(std::none_of(error.begin(), error.end(), [](char c) { return c >= 0 && c < 0x20; })) << error;
        // This pair is the UTF-8 form of the control character U+009B. Both its bytes lie above
        // 0x7F, so the check for bytes below 0x20 cannot see it.
        EXPECT_EQ(error.find("\xc2\x9b"), std::string::npos) << error;
    }
    // Well-formed UTF-8 text passes unchanged, while control bytes and a byte that cannot occur in
    // UTF-8, such as 0xFF, are written out as \x and two digits.
    EXPECT_EQ(escaped("\x1b]0;x\x07 \xc3\xab \xff"), "\\x1b]0;x\\x07 \xc3\xab \\xff");
}

// Points are in picture pixels, 0 to 639 across and 0 to 479 down. The second half follows a
// script through ScriptPlayer, whose calls depend on the state of both the keyboard and the
// pointer.
TEST(KeyScript, PointsAndShiftedKeysForThePointingQuiz)
{
    KeyScript script;
    std::string error;
    ASSERT_TRUE(parse_key_script("Shift+Left point:0,0 point:639,479 Down", script, error)) << error;
    ASSERT_EQ(script.items.size(), 4U);
    EXPECT_EQ(script.items[0].key, extended_key(scan_left));
    EXPECT_TRUE(script.items[0].shift);
    EXPECT_EQ(key_token(script.items[0].key, true), "Shift+Left");
    EXPECT_EQ(script.items[1].kind, ScriptItem::Kind::point);
    EXPECT_EQ(script.items[2].x_px, 639);
    EXPECT_EQ(script.items[2].y_px, 479);
    // Shift belongs to its own token and does not carry over to later keys.
    EXPECT_FALSE(script.items[3].shift);
    // 640 and 480 are the first values past the edges. Shift is accepted on Left above but refused
    // on a character and on Esc, so it is not a general prefix.
    for (const std::string bad : {"point:640,0", "point:0,480", "point:1", "point:-1,2", "point:1,2,3", "point:,",
                                  "Shift+a", "Shift+Esc", "Shift+"}) {
        KeyScript rejected;
        EXPECT_FALSE(parse_key_script(bad, rejected, error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }

    // The player: a press waits to be taken before the next key comes, and
    // one the pointer does not listen for is dropped.
    ASSERT_TRUE(parse_key_script("point:5,6 a point:7,8 b", script = {}, error));
    ScriptPlayer player(script);
    Keyboard keyboard;
    Pointer pointer;
    const auto no_shot = [](const std::string&) {};
    // The pointer has to be listening before the first call, or the point would be dropped instead
    // of becoming a press.
    pointer.listening = true;
    EXPECT_TRUE(player.play(keyboard, pointer, no_shot));
    ASSERT_TRUE(pointer.press.has_value());
    EXPECT_EQ(pointer.press->x_px, 5);
    // The call still returns true although it delivers nothing: the press at 5,6 has not been
    // taken, so the script stays where it is.
    EXPECT_TRUE(player.play(keyboard, pointer, no_shot));
    EXPECT_TRUE(keyboard.queue.empty()) << "the key waits for the press to be taken";
    take_press(pointer);
    EXPECT_TRUE(player.play(keyboard, pointer, no_shot));
    EXPECT_EQ(keyboard.queue.front(), "a");
    keyboard.queue.clear();
    pointer.listening = false;
    // One call does two things here: it drops the point at 7,8, which nobody listens for, and goes
    // on to queue b. A dropped point does not use up a poll.
    EXPECT_TRUE(player.play(keyboard, pointer, no_shot));
    EXPECT_FALSE(pointer.press.has_value());
    EXPECT_EQ(keyboard.queue.front(), "b");
}

TEST(KeyScript, TheRecorderWritesWhatReplaysTheSamePolls)
{
    ScriptRecorder recorder;
    recorder.record_clock({12, 3, 4, 56});
    Keyboard keyboard;
    // Stands for one poll by the program; an empty key means that nothing was waiting. The queue
    // is recorded before it is cleared, and the clearing plays the part of the program taking the
    // key, so the next poll does not record it again.
    auto poll = [&](const Text& key) {
        if (!key.empty()) {
            push_key(keyboard, key);
        }
        recorder.record_poll(keyboard);
        keyboard.queue.clear();
    };
    poll("");
    poll("");
    poll(" ");
    poll(extended_key(scan_right));
    poll("");
    poll("a");
    const std::string text = recorder.take_text();
    // The two empty polls become wait:2 in front of Space. Right came on the very next poll and
    // has no wait, and the single empty poll before a gives wait:1. Each key ends its line.
    EXPECT_EQ(text, "clock:12:03:04.56\nwait:2 Space\nRight\nwait:1 a\n");
    KeyScript script;
    std::string error;
    ASSERT_TRUE(parse_key_script(text, script, error)) << error;
    ASSERT_TRUE(script.clock.has_value());
    EXPECT_EQ(script.clock->hundredths, 56);
    // wait, Space, Right, wait and a. The clock is kept in its own field and is not an item.
    ASSERT_EQ(script.items.size(), 5U);
    EXPECT_EQ(script.items[0].kind, ScriptItem::Kind::wait);
    EXPECT_EQ(script.items[0].count, 2);
    EXPECT_EQ(script.items[2].key, extended_key(scan_right));
    // Taking the text empties the recorder, so nothing is handed out twice.
    EXPECT_EQ(recorder.take_text(), "");
}

// Time moves only when a test adds to it or the pacer sleeps. A sleep ends exactly at the moment
// asked for and is noted, so a test can check both the time reached and whether there was any
// sleep.
class FakeClock : public PaceClock {
public:
    double now() override { return time; }
    void sleep_until(double when) override
    {
        sleeps.push_back(when);
        time = when;
    }
    double time = 100.0;
    std::vector<double> sleeps;
};

TEST(FramePacer, TheClassicPaceSleepsOffEachFrameAndNeverCatchesUp)
{
    // The pacer gets the default settings, under which every poll ends a frame, and a frame of
    // 0.02 seconds.
    FakeClock clock;
    FramePacer pacer(PaceSettings{}, 0.02, clock);
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_TRUE(pacer.poll());
        clock.time += 0.005; // the frame's work
        pacer.finish_frame();
        // The sleep runs to a deadline rather than for a fixed time: after 5 ms of work only 15 ms
        // are slept, and the frames end at 100.02, 100.04 and 100.06.
        EXPECT_DOUBLE_EQ(clock.time, 100.0 + 0.02 * frame);
    }
    // A frame whose work took three frames: the next deadline starts afresh.
    ASSERT_TRUE(pacer.poll());
    // The clock goes from 100.06 to 100.13, past the deadline of 100.08, so finish_frame must
    // return without a sleep. The next frame then ends at 100.15, a full frame later, and not at
    // once to make up for the lost ones.
    clock.time += 0.07;
    const double late = clock.time;
    const auto sleeps = clock.sleeps.size();
    pacer.finish_frame();
    EXPECT_EQ(clock.sleeps.size(), sleeps);
    ASSERT_TRUE(pacer.poll());
    pacer.finish_frame();
    EXPECT_DOUBLE_EQ(clock.time, late + 0.02);
}

TEST(FramePacer, AFrameEndsAfterItsBudgetOfPolls)
{
    FakeClock clock;
    PaceSettings pace;
    ASSERT_TRUE(parse_speed("3", pace));
    FramePacer pacer(pace, 0.02, clock);
    std::vector<bool> ends;
    for (int i = 0; i < 7; ++i) {
        ends.push_back(pacer.poll());
    }
    // With three polls to a frame the third and the sixth end one. The count starts again by
    // itself, as finish_frame is not called here.
    EXPECT_EQ(ends, (std::vector<bool>{false, false, true, false, false, true, false}));
}

TEST(FramePacer, UnthrottledItShowsAFrameWhenOneIsDueAndNeverSleeps)
{
    FakeClock clock;
    PaceSettings pace;
    ASSERT_TRUE(parse_speed("max", pace));
    FramePacer pacer(pace, 0.02, clock);
    // The first frame is due at once, at 100.0. The next is due at 100.02, so the poll at 100.019
    // says no and the one at 100.021 says yes.
    EXPECT_TRUE(pacer.poll());
    pacer.finish_frame();
    EXPECT_FALSE(pacer.poll());
    clock.time += 0.019;
    EXPECT_FALSE(pacer.poll());
    clock.time += 0.002;
    EXPECT_TRUE(pacer.poll());
    EXPECT_TRUE(clock.sleeps.empty());
    // Events are looked at no more than once a millisecond between frames.
    EXPECT_TRUE(pacer.events_due());
    // The first call used up this millisecond, so a second at the same time is refused until the
    // clock has moved on.
    EXPECT_FALSE(pacer.events_due());
    clock.time += 0.001;
    EXPECT_TRUE(pacer.events_due());
}

// The rest of a frame on a fake clock whose waits end at the next event.
TEST(FramePacer, TheRestOfAFrameIsWaitedOffAndAKeyEndsItAtOnce)
{
    // events and keys run side by side: keys[i] tells whether the event at events[i] brings a key.
    // Times are in seconds and waits in whole milliseconds.
    struct Case {
        const char* name;
        double until;
        std::vector<double> events; // when they come
        std::vector<bool> keys;     // whether each brings a key
        std::vector<int> waits_ms;
        double ends_at;
    };
    // In the first case 20.5 ms remain: 20 whole ones are waited, then the half left over is
    // rounded up to 1, so the wait ends at 0.021 and never short of 0.0205. In the second the
    // event at 0.005 cuts the first wait, 15.5 ms remain, and waits of 15 and 1 follow. In the
    // third the key at 0.010 stops it with time still left.
    const Case cases[] = {
        {"no event: the rest, and its last part of a millisecond", 0.0205, {}, {}, {20, 1}, 0.021},
        {"a mouse event does not shorten the frame", 0.0205, {0.005}, {false}, {20, 15, 1}, 0.021},
        {"a key ends it at once", 0.0205, {0.005, 0.010}, {false, true}, {20, 15}, 0.010},
        {"a frame already over waits not at all", -1.0, {}, {}, {}, 0.0},
    };
    for (const Case& c : cases) {
        double time = 0;
        std::size_t next = 0;
        std::vector<int> waits;
        // The three callbacks are the clock, a wait that returns true if an event ended it, and
        // the handling of that event, which returns true for a key. Only the last moves next on,
        // so an event stays pending until it is handled.
        wait_off_frame(
            c.until, [&] { return time; },
            [&](int ms) {
                waits.push_back(ms);
                const double end = time + ms / 1000.0;
                // An event within the wait ends it early, at the event's own time.
                if (next < c.events.size() && c.events[next] <= end) {
                    time = c.events[next];
                    return true;
                }
                time = end;
                return false;
            },
            [&] { return c.keys[next++]; });
        EXPECT_EQ(waits, c.waits_ms) << c.name;
        EXPECT_NEAR(time, c.ends_at, 1e-9) << c.name;
    }
}

TEST(FramePacer, SpeedOptions)
{
    PaceSettings pace;
    EXPECT_TRUE(parse_speed("max", pace));
    EXPECT_TRUE(parse_speed("classic", pace));
    // The settings still held what "max" had set, so "classic" must clear it and not merely leave
    // the defaults alone.
    EXPECT_FALSE(pace.unthrottled);
    EXPECT_EQ(pace.polls_per_frame, 1);
    // A frame needs at least one poll, so 0 and negative numbers are refused, and so is a number
    // with anything after it.
    for (const char* bad : {"0", "-2", "fast", "2x", ""}) {
        EXPECT_FALSE(parse_speed(bad, pace)) << bad;
    }
}

TEST(ScreenImage, PartsDrawnIntoAKeptImageMakeTheWholeImage)
{
    Console console;
    set_screen_mode(console, ScreenMode::graphics);
    for (int y = 0; y < screen_height_px; ++y) {
        for (int x = 0; x < screen_width_px; ++x) {
            // The term x / 9 keeps columns from repeating. Without it column 16 would equal column
            // 0, since 16 * 7 = 112 is a multiple of 16, and a part drawn 16 pixels off would go
            // unnoticed.
            set_pixel(console.graphics, x, y, static_cast<uint8_t>((x * 7 + y * 3 + x / 9) % 16));
        }
    }
    // No colour is 0xFF, so a pixel that no part has drawn stands out in the comparison.
    IndexedImage kept{screen_width_px, screen_height_px,
                      std::vector<uint8_t>(static_cast<std::size_t>(screen_pixel_count), 0xFF)};
    // Parts that begin and end inside bytes of the planes, and cover the rest.
    draw_screen_part(console, kept, 13, 250, 0, 200);
    // The bounds are first and last column, then first and last row, all inclusive. The four parts
    // meet without overlap: columns 0 to 12, 13 to 250 and 251 to 639, the middle one split after
    // row 200.
    draw_screen_part(console, kept, 0, 12, 0, 479);
    draw_screen_part(console, kept, 251, 639, 0, 479);
    draw_screen_part(console, kept, 13, 250, 201, 479);
    EXPECT_EQ(kept.pixels, screen_image(console).pixels);

    set_screen_mode(console, ScreenMode::text);
    set_colour(console, 14, 1);
    move_cursor(console, 3, 5);
    print_text(console, "Tot straks \xB2\xDB");
    // The text screen's image is 400 rows high, not 480; any stretching is left to whoever shows
    // it.
    IndexedImage text{640, 400, std::vector<uint8_t>(640 * 400, 0xFF)};
    draw_screen_part(console, text, 0, 639, 0, 399);
    EXPECT_EQ(text.pixels, screen_image(console).pixels);
}

TEST(PictureScaling, WholeMultiplesWhereTheyFillTheScreenElseSharpScaling)
{
    struct Case {
        int width, height;
        ScaleMode mode;
        PictureArea area;
    };
    // In best mode a whole multiple is kept if it fills enough of the largest size that fits. At
    // 1920 x 1080 that size is 2.25 x, and 2 / 2.25 is 89 %, so 2 x stays. At 800 x 600 it is 1.25
    // x, and 1 / 1.25 is only 80 %, so the picture is scaled smoothly. The picture is centred, and
    // an odd pixel left over goes to the far side: 25 spare rows put y at 12.
    const Case cases[] = {
        {640, 480, ScaleMode::best, {0, 0, 640, 480, false}},
        {1920, 1080, ScaleMode::best, {320, 60, 1280, 960, false}}, // 2 x fills 89 %
        {1366, 768, ScaleMode::best, {171, 0, 1024, 768, true}},    // 1 x would fill 62 %
        {1280, 1024, ScaleMode::best, {0, 32, 1280, 960, false}},
        {800, 600, ScaleMode::best, {0, 0, 800, 600, true}},
        {600, 800, ScaleMode::best, {0, 175, 600, 450, true}}, // upright: below 1 x
        {1366, 768, ScaleMode::integer, {363, 144, 640, 480, false}},
        {500, 400, ScaleMode::integer, {0, 12, 500, 375, true}}, // below 1 x there is no whole multiple
        {1366, 768, ScaleMode::stretch, {171, 0, 1024, 768, false}},
        {1920, 1080, ScaleMode::stretch, {240, 0, 1440, 1080, false}},
    };
    for (const Case& c : cases) {
        const PictureArea got = picture_area(c.width, c.height, c.mode);
        const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) + " mode " +
                                 std::to_string(static_cast<int>(c.mode));
        EXPECT_EQ(got.x, c.area.x) << what;
        EXPECT_EQ(got.y, c.area.y) << what;
        EXPECT_EQ(got.width, c.area.width) << what;
        EXPECT_EQ(got.height, c.area.height) << what;
        EXPECT_EQ(got.smooth, c.area.smooth) << what;
    }
}

TEST(PictureScaling, AClickFindsThePicturePixelItShowsAtEveryScale)
{
    struct Case {
        int width, height;
        ScaleMode mode;
        int x, y;
        std::optional<PicturePoint> point;
    };
    // Subtract the area's corner, then divide by the scale: at 2 x, 322,61 is 2,1 inside the area
    // and so pixel 1,0. Below 1 x the pixel's centre matters: column 599 of 600 must give 639,
    // where 599 * 640 / 600 falls just short of it and 599.5 does not.
    const Case cases[] = {
        {640, 480, ScaleMode::best, 0, 0, PicturePoint{0, 0}},
        {640, 480, ScaleMode::best, 639, 479, PicturePoint{639, 479}},
        {1920, 1080, ScaleMode::best, 320, 60, PicturePoint{0, 0}}, // 2 x, letterboxed
        {1920, 1080, ScaleMode::best, 322, 61, PicturePoint{1, 0}},
        {1920, 1080, ScaleMode::best, 1599, 1019, PicturePoint{639, 479}},
        {1920, 1080, ScaleMode::best, 319, 500, std::nullopt}, // the black beside it
        {1920, 1080, ScaleMode::best, 1600, 500, std::nullopt},
        {1920, 1080, ScaleMode::best, 900, 59, std::nullopt},
        {1366, 768, ScaleMode::best, 171, 0, PicturePoint{0, 0}}, // sharp scaling
        {1366, 768, ScaleMode::best, 683, 384, PicturePoint{320, 240}},
        {1366, 768, ScaleMode::best, 1194, 767, PicturePoint{639, 479}},
        {1366, 768, ScaleMode::best, 170, 384, std::nullopt},
        {1366, 768, ScaleMode::integer, 463, 194, PicturePoint{100, 50}},
        {1366, 768, ScaleMode::integer, 362, 200, std::nullopt},
        {1920, 1080, ScaleMode::stretch, 249, 9, PicturePoint{4, 4}},
        {1920, 1080, ScaleMode::stretch, 1679, 1079, PicturePoint{639, 479}},
        {600, 800, ScaleMode::best, 599, 624, PicturePoint{639, 479}}, // below 1 x
        {600, 800, ScaleMode::best, 300, 174, std::nullopt},
    };
    for (const Case& c : cases) {
        const PictureArea area = picture_area(c.width, c.height, c.mode);
        EXPECT_EQ(picture_point(area, c.x, c.y), c.point)
            << c.width << " x " << c.height << " mode " << static_cast<int>(c.mode) << " at " << c.x << "," << c.y;
    }
    // Every pixel of the area finds a picture pixel it shows: the one of
    // nearest neighbour, or of sharp scaling the heavier of its blend.
    const std::tuple<int, int, ScaleMode> screens[] = {{1366, 768, ScaleMode::best},
                                                       {800, 600, ScaleMode::best},
                                                       {1920, 1080, ScaleMode::stretch},
                                                       {1280, 960, ScaleMode::integer}};
    for (const auto& [width, height, mode] : screens) {
        const PictureArea area = picture_area(width, height, mode);
        const std::vector<Tap> columns = scale_taps(area.width, 640, area.smooth);
        const std::vector<Tap> rows = scale_taps(area.height, 480, area.smooth);
        // weight is the share of b out of 256, so a is the heavier below 128. Within 8 of that
        // middle either answer is accepted, as the two are nearly equal.
        const auto shows = [](const Tap& t, int got) {
            return t.weight < 120 ? got == t.a : t.weight > 136 ? got == t.b : got == t.a || got == t.b;
        };
        for (int i = 0; i < area.width; ++i) {
            // One row is enough to check the columns, and one column to check the rows, because
            // the two directions are scaled apart from each other.
            const auto point = picture_point(area, area.x + i, area.y);
            ASSERT_TRUE(point && shows(columns[static_cast<std::size_t>(i)], point->x)) << width << " column " << i;
        }
        for (int i = 0; i < area.height; ++i) {
            const auto point = picture_point(area, area.x, area.y + i);
            ASSERT_TRUE(point && shows(rows[static_cast<std::size_t>(i)], point->y)) << height << " row " << i;
        }
    }
}

TEST(PictureScaling, SharpTapsRepeatWholeMultiplesAndGiveEveryColumnItsShare)
{
    // At a whole multiple: each picture pixel repeated, nothing blended.
    const std::vector<Tap> doubled = scale_taps(1280, 640, true);
    // Smoothing is asked for, yet 2 x must give plain pairs: screen pixels 0 and 1 show picture
    // pixel 0, and 2 and 3 show pixel 1.
    for (int i = 0; i < 1280; ++i) {
        EXPECT_EQ(doubled[static_cast<std::size_t>(i)], (Tap{i / 2, i / 2, 0})) << i;
    }
    // Between multiples every picture column covers its share of the line,
    // within a quarter of a pixel, where nearest neighbour gives some columns
    // twice the width of others.
    for (const int length : {600, 768, 800, 1024, 1366, 1440}) {
        for (const bool smooth : {true, false}) {
            // Adds up, in 256ths of a screen pixel, how much of the line each picture column gets.
            // Every tap hands out exactly 256 between its two columns, also when both are the same
            // one.
            std::vector<int> cover(640);
            for (const Tap& t : scale_taps(length, 640, smooth)) {
                ASSERT_TRUE(t.b == t.a || t.b == t.a + 1) << length;
                cover[static_cast<std::size_t>(t.a)] += 256 - t.weight;
                cover[static_cast<std::size_t>(t.b)] += t.weight;
            }
            // At 1024 the fair share is 409.6, or 1.6 screen pixels. Nearest neighbour can only
            // give 256 or 512, more than the allowed 64 away.
            const double share = 256.0 * length / 640;
            const auto [low, high] = std::minmax_element(cover.begin(), cover.end());
            const bool even = *high - share <= 64 && share - *low <= 64;
            // Nearest neighbour has to fail the test as surely as sharp scaling has to pass it. A
            // whole multiple such as 1280 would not fit in this list, as both are even there.
            EXPECT_EQ(even, smooth) << length << (smooth ? " sharp" : " nearest") << ": " << *low << " to " << *high;
        }
    }
}

} // namespace
} // namespace zarv

namespace zarv {
namespace {

TEST(DisplayPalette, TheContrastPaletteLightensColourOneAlone)
{
    const auto standard = display_palette(PaletteChoice::standard);
    const auto contrast = display_palette(PaletteChoice::contrast);
    EXPECT_LT(contrast_on_black(standard[1]), 1.7);
    EXPECT_GE(contrast_on_black(contrast[1]), 4.5);
    EXPECT_GT(contrast[1].blue, contrast[1].red); // still blue
    // Colour 1 is skipped because it alone may differ; a change to any other colour fails here
    // with its number.
    for (std::size_t i = 0; i < 16; ++i) {
        if (i != 1) {
            EXPECT_EQ(contrast[i].red, standard[i].red) << i;
            EXPECT_EQ(contrast[i].green, standard[i].green) << i;
            EXPECT_EQ(contrast[i].blue, standard[i].blue) << i;
        }
    }
    EXPECT_EQ(parse_palette("contrast"), PaletteChoice::contrast);
    // An unknown name gives no palette rather than falling back to the standard one, so the caller
    // can report it.
    EXPECT_EQ(parse_palette("bright"), std::nullopt);
}

} // namespace
} // namespace zarv
