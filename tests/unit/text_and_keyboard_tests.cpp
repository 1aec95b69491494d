/*
 * Checks the byte texts the program works with and the key queue that carries them. Keys are
 * pushed as texts, one byte for a character and a NUL plus a scan code for an extended key, and
 * are polled in the same order. A NUL byte is therefore ordinary content, and lengths must count
 * it.
 */
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/text.h"

namespace zarv {
namespace {

TEST(CompareText, OrdersByUnsignedBytesWithPrefixesFirst)
{
    const Text empty;
    // One byte long, so it differs from the empty text and sorts after it.
    const Text nul = char_text(0);
    EXPECT_TRUE(compare_text(empty, nul) < 0);
    EXPECT_TRUE(compare_text(nul, "1") < 0);
    EXPECT_TRUE(compare_text(extended_key(77), nul) > 0);
    EXPECT_TRUE(compare_text("a", "A") > 0);
    EXPECT_TRUE(compare_text("\x89", "z") > 0); // byte 137 above every ASCII byte
    EXPECT_TRUE(compare_text("ab", "abc") < 0);
    EXPECT_TRUE(compare_text("abc", "abc") == 0);
    EXPECT_TRUE(compare_text("abc ", "abc") > 0);
}

TEST(TextBuilders, CharTextAndRepeatChar)
{
    EXPECT_EQ(char_text(137), "\x89");
    EXPECT_EQ(char_text(0).size(), 1U);
    // Just the first byte of the text is repeated; the x is dropped.
    EXPECT_EQ(repeat_char(3, "\xB2x"), "\xB2\xB2\xB2");
    EXPECT_EQ(repeat_char(0, "x"), "");
    // The plus turns each lambda into a plain function pointer, giving the list a single element
    // type.
    for (auto fail : {+[] { char_text(256); }, +[] { char_text(-1); }, +[] { repeat_char(-1, "x"); },
                      +[] { repeat_char(1, ""); }}) {
        try {
            fail();
            ADD_FAILURE();
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), 5);
        }
    }
}

TEST(Keyboard, PollNeverWaitsAndTakesKeysInOrder)
{
    Machine machine;
    EXPECT_EQ(poll_key(machine), "");
    push_key(machine.keyboard, "a");
    push_key(machine.keyboard, extended_key(scan_right));
    push_key(machine.keyboard, Text(1, '\x1b'));
    EXPECT_EQ(poll_key(machine), "a");
    const Text right = poll_key(machine);
    // The length is given because a C string would end at the leading NUL. M is code 77, the scan
    // code of the right arrow.
    EXPECT_EQ(right, Text("\0M", 2));
    EXPECT_EQ(right.back(), 'M');
    EXPECT_EQ(poll_key(machine), "\x1b");
    EXPECT_EQ(poll_key(machine), "");
}

TEST(Keyboard, TheNulTextIsNeverAKeyAndAFullQueueDrops)
{
    Machine machine;
    EXPECT_FALSE(push_key(machine.keyboard, char_text(0)));
    // The refused NUL took no place, so two keys still fit; the third is dropped and the older
    // ones stay.
    machine.keyboard.capacity = 2;
    EXPECT_TRUE(push_key(machine.keyboard, "1"));
    EXPECT_TRUE(push_key(machine.keyboard, "2"));
    EXPECT_FALSE(push_key(machine.keyboard, "3"));
    EXPECT_EQ(poll_key(machine), "1");
    EXPECT_EQ(poll_key(machine), "2");
    EXPECT_EQ(poll_key(machine), "");
}

} // namespace
} // namespace zarv
