// The options' table against what tells of the options: --help's columns,
// and the manual pages' and the README's option lists, which must name each
// option of the table, under its host and with its value, and no other.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "options/option_table.h"
#include "support/test_support.h"

namespace zarv {
namespace {

using test::read_text_file;

// Paths are made by appending to this, as in source + "/dist/" + page.file, so each addition
// brings its own leading slash.
const std::string source = ZARV_SOURCE_DIR;

// The long names of the table's options of `host`, in the table's order.
std::vector<std::string> names_of(OptionHost host)
{
    // The order matters to the --help test, which compares this vector with the options as they
    // are printed. The manual and README tests turn it into a set and leave the order free.
    std::vector<std::string> names;
    for (const OptionRow& row : option_table()) {
        if (row.host == host) {
            names.emplace_back(row.name);
        }
    }
    return names;
}

// Every --name in `text`, in order.
std::vector<std::string> long_options_in(const std::string& text)
{
    // A name starts with a small letter and runs on over small letters and dashes, so
    // "--screenshot-dir MAP" gives "screenshot-dir". A page's own "\-\-list" does not match:
    // plain_tag() has to turn its escaped dashes into plain ones first.
    static const std::regex option(R"(--([a-z][a-z-]*))");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
        // Group 1 leaves the two dashes out, as the names in the table do.
        names.push_back((*it)[1]);
    }
    return names;
}

// Order and repeats are lost here, so a check that an option is named once needs a count or a
// vector beside the set.
std::set<std::string> as_set(const std::vector<std::string>& names)
{
    return {names.begin(), names.end()};
}

// The synopses give --help and --version lines of their own, so the window's and the headless line
// are compared without them. Erasing a name that is not in the set does nothing, so the same call
// serves each host.
std::set<std::string> without_help_and_version(const std::vector<std::string>& names)
{
    std::set<std::string> set = as_set(names);
    set.erase("help");
    set.erase("version");
    return set;
}

// The lines of `text` from the line `first` up to (not with) the next line
// that starts with `next`.
std::string section(const std::string& text, const std::string& first, const std::string& next)
{
    // The line ends on both sides make `first` match a whole line only. They also mean that a
    // heading on the very first line of `text` is not found, and the result is then empty.
    const auto start = text.find("\n" + first + "\n");
    if (start == std::string::npos) {
        return {};
    }
    // The 2 is for the line ends around the heading: "## Options" has 10 characters, so the body
    // starts 12 after the line end before it.
    const auto body = start + first.size() + 2;
    const auto end = text.find("\n" + next, body);
    // The + 1 keeps the line end of the section's last line. Without a next heading the section
    // runs to the end of the text.
    return text.substr(body, end == std::string::npos ? std::string::npos : end - body + 1);
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        // On a last line without a line end, `end` is npos and the length is far too large;
        // substr() cuts it off at the end of the text. A line end at the very end adds no empty
        // line, but an empty line in between is kept.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// A manual page's line as it reads: the words of a font macro (.B, .BI, .OP
// ...) without their quotes, run together for the alternating ones (.BR,
// .BI, ...), escapes and font changes gone.
std::string plain_tag(const std::string& text)
{
    std::string plain;
    for (const std::string& line : lines_of(text)) {
        static const std::regex macro(R"(^\.([A-Z]+)(?: (.*))?$)");
        std::smatch match;
        std::string words = line;
        if (std::regex_match(line, match, macro)) {
            // Macros of two letters set their words in alternating fonts with nothing between
            // them, except .OP, .SY and .YS, whose words stay apart. A one-letter macro such as .B
            // keeps its blanks too.
            const bool alternating = match[1].length() == 2 && match[1] != "OP" && match[1] != "SY" && match[1] != "YS";
            words.clear();
            // A word is either quoted, in group 1 without its quotes, or bare, in group 2. The
            // pattern itself holds )" and so needs the raw string's own delimiter, re.
            static const std::regex word(R"re("([^"]*)"|(\S+))re");
            // The iterator below points into this string, so it must be a named copy that outlives
            // the loop.
            const std::string arguments = match[2];
            for (auto it = std::sregex_iterator(arguments.begin(), arguments.end(), word); it != std::sregex_iterator();
                 ++it) {
                // For .BI "\-\-list " FILE the blank inside the quotes is all that parts the
                // words: "\-\-list " and "FILE" make "\-\-list FILE". For .OP \-\-list FILE the
                // blank is added here.
                words += (words.empty() || alternating ? "" : " ") + ((*it)[1].matched ? (*it)[1] : (*it)[2]).str();
            }
        }
        // Lines are joined with a blank, so a whole SYNOPSIS block becomes one line.
        plain += (plain.empty() ? "" : " ") + words;
    }
    // With the next step, "\fB\-\-help\fR" becomes "\-\-help" and then "--help". Only the
    // one-letter fonts B, I, P and R are taken out.
    plain = std::regex_replace(plain, std::regex(R"(\\f[BIPR])"), "");
    return std::regex_replace(plain, std::regex(R"(\\-)"), "-");
}

// plain_tag() drops the quotes around a macro's words, so a value from the table is looked for in
// a tag without its quotes as well.
std::string without_quotes(const std::string& value)
{
    return std::regex_replace(value, std::regex(R"(")"), "");
}

TEST(OptionTable, NamesLettersAndIdsAreEachOnce)
{
    std::set<std::string> names;
    std::set<char> letters;
    int id = 0;
    for (const OptionRow& row : option_table()) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        // A letter of 0 means that the option has none, and any number of rows may share that.
        EXPECT_TRUE(row.letter == 0 || letters.insert(row.letter).second) << row.name;
        // Ids count up from 0 with the rows, so a new option needs its id at the same place in the
        // enumeration as its row has in the table.
        EXPECT_EQ(static_cast<int>(row.id), id++) << row.name << ": ids in the table's order, each with its row";
        // This compares addresses: find_option() must return the table's own row, not a copy of
        // it.
        EXPECT_EQ(find_option(row.name), &row);
        // The value's English and Dutch names are both there or both null; the manual page test
        // picks one of them by the page's language.
        EXPECT_EQ(row.value == nullptr, row.waarde == nullptr) << row.name;
        EXPECT_TRUE(!row.range || row.value != nullptr) << row.name << ": a range needs a value";
    }
    // The start of a name, as "sc" is of "screenshot-dir", does not find the option.
    EXPECT_EQ(find_option("sc"), nullptr);
}

TEST(OptionTable, HelpListsEachOptionOfItsHostWithItsTextAtColumn26)
{
    for (const HelpLanguage language : {HelpLanguage::english, HelpLanguage::dutch}) {
        for (const OptionHost host : {OptionHost::window, OptionHost::headless, OptionHost::both}) {
            const std::string help = option_help(host, language);
            std::vector<std::string> listed;
            for (const std::string& line : lines_of(help)) {
                // Searching back from position 0 can only match there, so this asks whether the
                // line starts with two blanks and a dash. Any other line must carry on the text of
                // the option above it.
                const bool starts_an_option = line.rfind("  -", 0) == 0;
                const std::string left = line.substr(0, 25);
                // The left column is 25 characters wide. "  --list FILE" takes 13 of them and 12
                // blanks follow, so the text starts at index 25. An option line must keep at least
                // two blanks before its text, and a line that carries on must be blank up to
                // there.
                EXPECT_TRUE(starts_an_option ? left.ends_with("  ") : left == std::string(25, ' '))
                    << "the text starts at column 26: " << line;
                if (starts_an_option) {
                    // Only the left column is searched, since the text beside it may mention other
                    // options.
                    listed.push_back(long_options_in(left)[0]);
                }
                EXPECT_NE(line[25], ' ') << line;
            }
            // As vectors, so an option that is missing, printed twice or out of the table's order
            // fails.
            EXPECT_EQ(listed, names_of(host));
        }
    }
    EXPECT_EQ(option_help(OptionHost::both, HelpLanguage::english).substr(0, 26), "  --list FILE            a");
    EXPECT_NE(option_help(OptionHost::both, HelpLanguage::english).find("\n  -h, --help             this text\n"),
              std::string::npos);
    EXPECT_NE(option_help(OptionHost::window, HelpLanguage::dutch).find("\n  --screenshot-dir MAP   waar F12"),
              std::string::npos);
}

// A page and its headings in the page's own language. options_heading is the whole line with its
// .SH, while the three host headings are bare words that get their .SS in the test.
struct ManualPage {
    const char* file;
    HelpLanguage language;
    const char* options_heading;
    const char* window;
    const char* headless;
    const char* both;
};

class ManualPageOptions : public testing::TestWithParam<ManualPage> {};

// The OPTIONS section: under each host's heading a tag for each of its
// options, with the value as --help names it.
TEST_P(ManualPageOptions, NameEachOptionUnderItsHostWithItsValue)
{
    const ManualPage& page = GetParam();
    const std::string text = read_text_file(source + "/dist/" + page.file);
    const std::string options = section(text, page.options_heading, ".SH ");
    ASSERT_FALSE(options.empty()) << page.options_heading;
    for (const auto& [heading, host] :
         {std::pair{page.window, OptionHost::window}, std::pair{page.headless, OptionHost::headless},
          std::pair{page.both, OptionHost::both}}) {
        // The .SS added at the end closes the last heading's part as the next heading closes the
        // others. section() needs a line end before the heading, so the first .SS cannot follow
        // the .SH line directly: some line has to stand between them.
        const std::vector<std::string> lines = lines_of(section(options + ".SS", std::string(".SS ") + heading, ".S"));
        std::vector<std::string> tagged;
        // The tag is the line after .TP, so the loop stops one line early to keep i + 1 within the
        // lines.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i] != ".TP") {
                continue;
            }
            const std::string tag = plain_tag(lines[i + 1]);
            const std::vector<std::string> named = long_options_in(tag);
            // Fatal, since named[0] is used below; a tag that names two options would also leave
            // unclear whose value it shows.
            ASSERT_EQ(named.size(), 1U) << tag;
            tagged.push_back(named[0]);
            const OptionRow* row = find_option(named[0]);
            ASSERT_NE(row, nullptr) << page.file << " names --" << named[0] << ", which the table does not have";
            const char* value = page.language == HelpLanguage::dutch ? row->waarde : row->value;
            if (value != nullptr) {
                EXPECT_NE(tag.find(without_quotes(value)), std::string::npos)
                    << page.file << ": " << tag << " without " << value;
            } else {
                // An option without a value must end its tag: "-h, --help" passes, "--help TEXT"
                // does not.
                EXPECT_TRUE(tag.ends_with("--" + std::string(row->name))) << page.file << ": " << tag;
            }
        }
        EXPECT_EQ(as_set(tagged), as_set(names_of(host))) << page.file << ", " << heading;
        // The sets above would hide an option that is tagged twice; the count shows it.
        EXPECT_EQ(tagged.size(), names_of(host).size()) << page.file << ", " << heading << ": each option once";
    }
}

// The SYNOPSIS: the window's line with the window's options and both's, the
// headless line with the headless ones and both's.
TEST_P(ManualPageOptions, SynopsisNamesEachOptionOnItsHostsLine)
{
    const ManualPage& page = GetParam();
    const std::string text = read_text_file(source + "/dist/" + page.file);
    std::vector<std::string> blocks;
    for (std::size_t at = text.find("\n.SY zarv\n"); at != std::string::npos; at = text.find("\n.SY zarv\n", at + 1)) {
        const auto end = text.find("\n.YS\n", at);
        // plain_tag() is needed here too, as the pages escape the dashes of option names and
        // long_options_in() knows plain ones only.
        blocks.push_back(plain_tag(text.substr(at, end - at)));
    }
    // Fatal, since the blocks are told apart by their place alone: window, headless, --help,
    // --version.
    ASSERT_EQ(blocks.size(), 4U) << page.file;
    std::set<std::string> window = without_help_and_version(names_of(OptionHost::window));
    std::set<std::string> headless = without_help_and_version(names_of(OptionHost::headless));
    for (const std::string& name : without_help_and_version(names_of(OptionHost::both))) {
        window.insert(name);
        headless.insert(name);
    }
    EXPECT_EQ(as_set(long_options_in(blocks[0])), window) << page.file;
    EXPECT_EQ(as_set(long_options_in(blocks[1])), headless) << page.file;
    EXPECT_EQ(long_options_in(blocks[2]), std::vector<std::string>{"help"}) << page.file;
    EXPECT_EQ(long_options_in(blocks[3]), std::vector<std::string>{"version"}) << page.file;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ManualPageOptions,
    testing::Values(ManualPage{"zarv.6", HelpLanguage::english, ".SH OPTIONS", "Window", "Headless", "Both"},
                    ManualPage{"zarv.nl.6", HelpLanguage::dutch, ".SH OPTIES", "Venster", "Zonder venster", "Beide"}),
    [](const testing::TestParamInfo<ManualPage>& param) {
        // These names become part of the tests' names, which gtest wants unique, so a second page
        // in the same language would need another name.
        return param.param.language == HelpLanguage::dutch ? "Dutch" : "English";
    });

// The README's Options section: its synopsis as the manual's, and a note on
// every option of the table, and on no other.
TEST(OptionTable, TheReadmeListsEveryOptionOnItsHostsLine)
{
    const std::string options = section(read_text_file(source + "/README.md"), "## Options", "## ");
    ASSERT_FALSE(options.empty());
    // The + 4 steps over the opening fence and its line end, so that the search finds the closing
    // one. What comes before it is the synopsis, what comes after it the notes.
    const auto synopsis_end = options.find("\n```\n", options.find("```\n") + 4);
    const std::string synopsis = options.substr(0, synopsis_end);
    // The two lines cut the synopsis in three, so the README must keep the order window, headless,
    // help. The --headless that opens its line counts as a name as well and must be in the table.
    const auto headless_line = synopsis.find("\nzarv --headless");
    const auto help_line = synopsis.find("\nzarv --help");
    ASSERT_NE(headless_line, std::string::npos);
    ASSERT_NE(help_line, std::string::npos);
    std::set<std::string> window = without_help_and_version(names_of(OptionHost::window));
    std::set<std::string> headless = without_help_and_version(names_of(OptionHost::headless));
    for (const std::string& name : without_help_and_version(names_of(OptionHost::both))) {
        window.insert(name);
        headless.insert(name);
    }
    EXPECT_EQ(as_set(long_options_in(synopsis.substr(0, headless_line))), window);
    EXPECT_EQ(as_set(long_options_in(synopsis.substr(headless_line, help_line - headless_line))), headless);
    EXPECT_EQ(as_set(long_options_in(synopsis.substr(help_line))), (std::set<std::string>{"help", "version"}));

    const std::string notes = options.substr(synopsis_end);
    std::set<std::string> noted;
    // Only a name right after a backtick counts as a note, so an option mentioned in running text
    // without one does not.
    static const std::regex backticked(R"(`--([a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(notes.begin(), notes.end(), backticked); it != std::sregex_iterator(); ++it) {
        noted.insert((*it)[1]);
    }
    noted.erase("opt"); // `--opt value`: the form of any option
    std::set<std::string> all;
    for (const OptionRow& row : option_table()) {
        all.insert(row.name);
    }
    EXPECT_EQ(noted, all);
}

} // namespace
} // namespace zarv
