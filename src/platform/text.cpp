// Text ordering and the small text builders of the PC's language.
#include "platform/text.h"

#include <algorithm>

#include "platform/errors.h"

namespace zarv {

// Orders byte strings and builds one-character or repeated texts, checking arguments before
// building. Length decides only when the common bytes are equal.
std::strong_ordering compare_text(const Text& a, const Text& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) {
            return x <=> y;
        }
    }
    return a.size() <=> b.size();
}

Text char_text(int16_t code)
{
    // Checked before the cast, which would turn 256 into byte 0.
    if (code < 0 || code > 255) {
        raise_error(ErrorCode::illegal_function_call);
    }
    return Text(1, static_cast<char>(code));
}

Text repeat_char(int16_t count, const Text& pattern)
{
    // An empty pattern has no first byte, and -1 would become a huge size; count 0 gives an empty
    // text.
    if (pattern.empty() || count < 0) {
        raise_error(ErrorCode::illegal_function_call);
    }
    return Text(static_cast<std::size_t>(count), pattern[0]);
}

} // namespace zarv
