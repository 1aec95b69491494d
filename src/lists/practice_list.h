// Practising the mistakes: the places answered wrong in the last quiz of a
// results file, as a list of their own on the same map, with the same
// question and the same way of asking. The map's other places go with it as
// choices only, so that a list of one or two wrong places can still offer
// three names and be judged as the whole map is.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "places/own_list.h"
#include "program/program_state.h"

namespace zarv {

struct Practice {
    OwnList list;
    AskWay ask_way = AskWay::choose;
};

// The bytes of a place file of the data folder, by its name; nothing when it
// cannot be read.
using DataFileReader = std::function<std::optional<std::string>(const std::string& name)>;

// The practice of the results table `csv` (UTF-8, as the window and the page
// write it), named `name` in messages. A quiz asked from a teacher's list is
// practised from that list, `given_list` (--list); the shipped place files
// come from `read_data_file`. Nothing, with the reason in `message`, when
// there is no quiz, no wrong answer, or its places cannot be found.
std::optional<Practice> practice_of_results(const std::string& csv, const std::string& name,
                                            const DataFileReader& read_data_file, const OwnList* given_list,
                                            std::string& message);

// The same, from the results file at `path` and place files in `data_folder`.
std::optional<Practice> read_practice(const std::string& path, const std::string& data_folder,
                                      const OwnList* given_list, std::string& message);

} // namespace zarv
