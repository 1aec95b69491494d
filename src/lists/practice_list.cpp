// The practice of a results file's last quiz.
#include "lists/practice_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "hosts/text/cp437_unicode.h"
#include "hosts/text/translation.h"
#include "program/region_table.h"

namespace zarv {

namespace {

// A class's year of quizzes stays far below this.
constexpr std::size_t largest_results_bytes = 64u << 20;

using Row = std::vector<std::string>;

// RFC 4180 rows: fields quoted where they hold a comma, a quote or a line end.
std::vector<Row> csv_rows(const std::string& text)
{
    std::vector<Row> rows;
    Row row;
    std::string field;
    bool quoted = false;
    // `any` tells an empty line, which gives no row, from a row whose fields are empty: a line of
    // just "" in quotes still gives one empty field.
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character, and the extra step
            // skips its second half. This test must come before the one for a closing quote.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Commas and line ends within quotes land here and stay part of the field. A quote
                // that is not closed takes in the rest of the text.
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\r' || c == '\n') {
            // CR LF ends one row, not two; a lone CR or a lone LF ends a row as well.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            if (any || !field.empty()) {
                row.push_back(std::move(field));
                rows.push_back(std::move(row));
            }
            // Clearing gives the moved-from row and field a known, empty state again before they
            // are reused.
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // The last row may lack a line end. For "a,," this pushes the third field, which is empty.
    if (any || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The position of the column with exactly this heading, or -1. Columns are found by name, so their
// order in the file does not matter.
int column_of(const Row& header, const std::string& name)
{
    const auto at = std::find(header.begin(), header.end(), name);
    return at == header.end() ? -1 : static_cast<int>(at - header.begin());
}

// An empty string for a column of -1 or a row that is too short, so callers can use a missing
// column without testing for it.
std::string field_of(const Row& row, int column)
{
    return column >= 0 && static_cast<std::size_t>(column) < row.size() ? row[static_cast<std::size_t>(column)] : "";
}

// Takes plain digits, four at most, so stoi can neither throw nor overflow: "12" gives 12, while
// "", "+3" and "12345" give -1.
int number_of(const std::string& text)
{
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    return std::stoi(text);
}

// `countries` tells whether the place file was a region's country file; it ends up in the practice
// list as in_place_of_countries.
struct Source {
    OwnList list;
    bool countries = false;
};

// The whole map the quiz was asked from: a shipped place file, or the list given.
std::optional<Source> source_of(const std::string& place_file, const std::string& name,
                                const DataFileReader& read_data_file, const OwnList* given_list, std::string& message)
{
    // The shipped files are tried first, so a given list is not looked at when the name is that of
    // a region's own file.
    for (const Region& region : region_table()) {
        // A region may have no country file. Without the test for empty, an empty name in the
        // results would match such a region.
        const bool countries = !region.country_file.empty() && place_file == region.country_file;
        if (!countries && place_file != region.city_file) {
            continue;
        }
        const std::optional<std::string> bytes = read_data_file(place_file);
        const Text& question = countries ? country_question : city_question;
        // A shipped file lacks the first line of a teacher's list, so one is made from the
        // question and the region's key and put before it; the same reader then serves both.
        // Without the bytes an empty problem stands in, and the test below refuses it.
        auto read = bytes ? read_own_list("\"" + question + "\"," + region.key + "\r\n" + *bytes)
                          : std::variant<OwnList, ListProblem>(ListProblem{});
        if (!bytes || std::holds_alternative<ListProblem>(read)) {
            message = format_message(tr("cannot read the place file %s for the practice"), place_file.c_str());
            return std::nullopt;
        }
        Source source{std::get<OwnList>(std::move(read)), countries};
        source.list.file_name = place_file;
        return source;
    }
    // A list's file_name is in code page 437 and the results are UTF-8, hence the conversion
    // before comparing.
    if (given_list != nullptr && given_list->file_name == cp437_of_utf8(place_file)) {
        return Source{*given_list, false};
    }
    message = format_message(tr("the last quiz in %s was asked from the list %s: give that list with --list too"),
                             name.c_str(), place_file.c_str());
    return std::nullopt;
}

// Returns the whole file, or nothing with the reason. An empty file gives an empty string, which
// is not a failure.
std::optional<std::string> read_whole(const std::string& path, std::size_t largest, std::string& reason)
{
    // Not blocking on a pipe, and refusing anything but a plain file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (fd < 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = tr("it is not a file");
    } else if (static_cast<std::size_t>(info.st_size) > largest) {
        reason = tr("it is far larger than a results file");
    } else {
        bytes.emplace();
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
            bytes->append(buffer, static_cast<std::size_t>(n));
        }
        if (n < 0) {
            reason = std::strerror(errno);
            // Drops what was read before the error, so that half a file is not taken for a whole
            // one.
            bytes.reset();
        }
    }
    ::close(fd);
    return bytes;
}

} // namespace

// Finds the last run in the table, collects its wrong answers, finds the map they were asked from
// and splits that map's places in two: the wrong ones to ask and the others as choices. Each step
// that fails sets `message` and returns nothing.
std::optional<Practice> practice_of_results(const std::string& csv, const std::string& name,
                                            const DataFileReader& read_data_file, const OwnList* given_list,
                                            std::string& message)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::vector<Row> rows = csv_rows(csv.compare(0, mark.size(), mark) == 0 ? csv.substr(mark.size()) : csv);
    // `header` is a reference, so the empty row it falls back on needs a name and a life as long
    // as the function's.
    const Row none;
    const Row& header = rows.empty() ? none : rows.front();
    const int when = column_of(header, "datum en tijd");
    const int region = column_of(header, "regio");
    const int file = column_of(header, "plaatsbestand");
    const int number = column_of(header, "vraagnummer");
    const int place = column_of(header, "plaats");
    const int right = column_of(header, "goed of fout");
    const int pupil = column_of(header, "naam");
    const int mode = column_of(header, "modus");
    // The columns for the pupil and the way of asking are not required. When one is missing,
    // field_of gives "" for each row, so same_run still holds and the way of asking becomes
    // choosing.
    if (when < 0 || region < 0 || file < 0 || number < 0 || place < 0 || right < 0) {
        message = format_message(tr("%s is not a results file of the quiz"), name.c_str());
        return std::nullopt;
    }
    if (rows.size() < 2) {
        message = format_message(tr("%s holds no quiz to practise"), name.c_str());
        return std::nullopt;
    }
    // The last quiz: the last rows of one run (its start, map, place file,
    // pupil and way of asking), their question numbers rising.
    const Row& last = rows.back();
    const auto same_run = [&](const Row& row) {
        for (const int column : {when, region, file, pupil, mode}) {
            if (field_of(row, column) != field_of(last, column)) {
                return false;
            }
        }
        return true;
    };
    // Walks back from the last row while the run is the same and the numbers rise. With question
    // numbers 1, 2, 3, 1, 2 it stops at the second 1, since 3 is not below 1. Row 0 is the header
    // and stays out; a number that cannot be read gives -1 and ends the walk.
    std::size_t first = rows.size() - 1;
    while (first > 1 && same_run(rows[first - 1]) &&
           number_of(field_of(rows[first - 1], number)) < number_of(field_of(rows[first], number)) &&
           number_of(field_of(rows[first - 1], number)) > 0) {
        --first;
    }
    std::vector<Text> wrong;
    for (std::size_t r = first; r < rows.size(); ++r) {
        const Text asked = cp437_of_utf8(field_of(rows[r], place));
        // A place answered wrong twice is listed once, at the point where it was first missed.
        if (field_of(rows[r], right) == "fout" && std::find(wrong.begin(), wrong.end(), asked) == wrong.end()) {
            wrong.push_back(asked);
        }
    }
    if (wrong.empty()) {
        message = format_message(tr("the last quiz in %s has no wrong answers: nothing to practise"), name.c_str());
        return std::nullopt;
    }
    // Looked up only after a wrong answer is found, so a teacher's list is not asked for when
    // there is nothing to practise.
    std::optional<Source> source = source_of(field_of(last, file), name, read_data_file, given_list, message);
    if (!source) {
        return std::nullopt;
    }
    Practice practice;
    practice.ask_way = field_of(last, mode) == "aanwijzen" ? AskWay::point : AskWay::choose;
    OwnList& list = practice.list;
    list.question_line = source->list.question_line;
    list.region_key = source->list.region_key;
    list.file_name = source->list.file_name;
    list.in_place_of_countries = source->countries;
    // The places are copied from the whole map because the results hold just their names. A name
    // that is not found there refuses the whole practice rather than leaving that place out.
    for (const Text& asked : wrong) {
        const auto at = std::find_if(source->list.places.begin(), source->list.places.end(),
                                     [&](const Place& p) { return p.name == asked; });
        if (at == source->list.places.end()) {
            message = format_message(tr("%s: the place %s is not in %s"), name.c_str(), utf8_of_cp437(asked).c_str(),
                                     field_of(last, file).c_str());
            return std::nullopt;
        }
        list.places.push_back(*at);
    }
    // The rest of the map is offered as choices, in the map's order; a place to be asked is not
    // repeated here.
    for (const Place& p : source->list.places) {
        if (std::find(wrong.begin(), wrong.end(), p.name) == wrong.end()) {
            list.choice_places.push_back(p);
        }
    }
    return practice;
}

std::optional<Practice> read_practice(const std::string& path, const std::string& data_folder,
                                      const OwnList* given_list, std::string& message)
{
    std::string reason;
    const std::optional<std::string> csv = read_whole(path, largest_results_bytes, reason);
    if (!csv) {
        message = format_message(tr("cannot read the results file %s: %s"), path.c_str(), reason.c_str());
        return std::nullopt;
    }
    const DataFileReader from_folder = [&](const std::string& file) {
        std::string unused;
        // An empty folder becomes ".", as "/" plus the name would otherwise look in the root
        // folder. The reason is dropped because source_of words its own message for a place file
        // that cannot be read.
        return read_whole((data_folder.empty() ? std::string(".") : data_folder) + "/" + file, 1 << 20, unused);
    };
    return practice_of_results(*csv, path, from_folder, given_list, message);
}

} // namespace zarv
