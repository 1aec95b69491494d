// The keyboard: key presses wait in a first-in, first-out queue, and poll_key
// takes the oldest one without ever waiting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/text.h"

namespace zarv {

struct Machine;

// Every key the program knows: the one-byte key texts of keys with a control
// character, and the PC scan codes of the keys without a character, which
// arrive as byte 0 and the scan code (see extended_key).
inline constexpr uint8_t key_backspace = 8;
inline constexpr uint8_t key_tab = 9;
inline constexpr uint8_t key_enter = 13;
inline constexpr uint8_t key_escape = 27;
inline constexpr uint8_t key_space = 32;

inline constexpr uint8_t scan_f1 = 59; // F1 to F10 follow one another
inline constexpr uint8_t scan_f10 = 68;
inline constexpr uint8_t scan_home = 71;
inline constexpr uint8_t scan_up = 72;
inline constexpr uint8_t scan_page_up = 73;
inline constexpr uint8_t scan_left = 75;
inline constexpr uint8_t scan_right = 77;
inline constexpr uint8_t scan_end = 79;
inline constexpr uint8_t scan_down = 80;
inline constexpr uint8_t scan_page_down = 81;
inline constexpr uint8_t scan_insert = 82;
inline constexpr uint8_t scan_delete = 83;

// Ctrl with a letter gives the letter's control code, 1 for A to 26 for Z.
inline constexpr uint8_t control_code(char letter)
{
    return static_cast<uint8_t>((letter | 0x20) - 'a' + 1);
}

struct Keyboard {
    std::deque<Text> queue;
    // A full queue drops further presses, as the PC's keyboard buffer does.
    std::size_t capacity = 64;
    uint64_t polls = 0;
    // Whether Shift is held, as the PC's keyboard flags tell it at any moment:
    // the host keeps it up to date. The classic quiz never reads it.
    bool shift_held = false;
};

// Key text of a key without a character: byte 0 and the scan code.
Text extended_key(uint8_t scan_code);

// For hosts: a key press arrives. Returns false when the queue is full.
bool push_key(Keyboard& keyboard, Text key_text);

// Gives the host its turn, then returns the oldest waiting key text, or the
// empty text when none waits.
Text poll_key(Machine& machine);

// The program's test for "a key was pressed, ordinary or extended": the key
// text compares greater than char_text(0).
bool key_pressed(const Text& key_text);

} // namespace zarv
