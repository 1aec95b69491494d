// The program's messages to the page's script (page/contract.js).
#include <emscripten.h>

#include "hosts/web/page_contract.h"

namespace zarv {

namespace {

// clang-format off
EM_JS(void, page_tell, (const char* name, const char* text), {
    zarvPage.tell(UTF8ToString(name), UTF8ToString(text));
});
// clang-format on

} // namespace

void tell_page(const PageMessage& message, const std::string& text)
{
    page_tell(std::string(message.name).c_str(), text.c_str());
}

} // namespace zarv
