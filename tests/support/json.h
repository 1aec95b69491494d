// A small JSON reader for the tests that check data/atlas.json.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zarv::test {

struct Json {
    enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
    bool boolean = false;
    double number = 0;
    std::string string; // UTF-8
    std::vector<Json> array;
    std::map<std::string, Json> object;

    const Json& operator[](const std::string& key) const;
    const Json& operator[](std::size_t index) const { return array.at(index); }
    bool has(const std::string& key) const { return object.count(key) != 0; }
};

// Throws std::runtime_error on text that is not JSON.
Json parse_json(const std::string& text);

} // namespace zarv::test
