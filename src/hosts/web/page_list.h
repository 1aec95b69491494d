// The teacher's list that the page carries: the one after #lijst= in the
// address, else one inside the page itself (a copy of the page downloaded
// with its list). The page's script unpacks it; the program reads it.
#pragma once

#include <optional>
#include <string>

namespace zarv {

struct PageListSource {
    bool broken = false; // the link's list is not whole (cut off while copied, say)
    std::string bytes;   // the list file's bytes, as a teacher wrote them
    std::string name;    // its file name
};

std::optional<PageListSource> page_list_source();

// Tells the page's Eigen lijst panel which list this visit plays (as JSON).
void show_list_in_use(const std::string& list_json);

} // namespace zarv
