// The Dutch messages built into the page, which has no gettext: made from
// po/nl.po when the page is built (tools/web/make_messages.py).
#pragma once

#include <span>

namespace zarv {

struct BuiltInMessage {
    const char* english;
    const char* dutch;
};

std::span<const BuiltInMessage> built_in_messages();

} // namespace zarv
