// The program's messages in the user's language: Dutch when the locale asks
// for it (whether or not the system has that locale installed), English
// otherwise; the Dutch help names every option the English one does.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace zarv::test {
namespace {

// The environment of a user whose only setting is `lang`, or `lc_all` over it.
std::vector<std::string> locale(const std::string& lang, const std::string& lc_all = "")
{
    // An entry without an equals sign names a variable that is to be unset, so the locale of
    // whoever runs the tests cannot decide the outcome. An empty lc_all therefore leaves LC_ALL
    // out altogether instead of setting it to an empty value.
    return {"LANG=" + lang, lc_all.empty() ? "LC_ALL" : "LC_ALL=" + lc_all, "LC_MESSAGES", "LANGUAGE"};
}

// Collects the matches in a set, so the order of the options and repeated mentions do not count
// when two help texts are compared. The pattern wants a lower-case letter and at least one more
// letter or dash after the two dashes, so a bare "--" is passed over.
std::set<std::string> long_options_in(const std::string& help)
{
    std::set<std::string> options;
    const std::regex option("--[a-z][a-z-]+");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    return options;
}

TEST(Translation, TheHelpIsDutchInADutchLocaleAndEnglishOtherwise)
{
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        const char* first_line;
    };
    // LC_ALL goes before LC_MESSAGES, and that before LANG. LANGUAGE picks the translation only
    // when the locale these give is a real one: nl:en over en_US.UTF-8 gives Dutch, but nl under C
    // or C.UTF-8 stays English.
    const Case cases[] = {
        {"LANG=nl_NL.UTF-8", locale("nl_NL.UTF-8"), "Gebruik: zarv [opties]"},
        {"LANG=nl_BE.UTF-8", locale("nl_BE.UTF-8"), "Gebruik: zarv [opties]"},
        {"LANG=C", locale("C"), "Usage: zarv [options]"},
        {"LANG=en_GB.UTF-8", locale("en_GB.UTF-8"), "Usage: zarv [options]"},
        {"LC_ALL=nl_NL.UTF-8 over LANG=C", locale("C", "nl_NL.UTF-8"), "Gebruik: zarv [opties]"},
        {"LC_ALL=C over LANG=nl_NL.UTF-8", locale("nl_NL.UTF-8", "C"), "Usage: zarv [options]"},
        {"LANGUAGE=nl under the C locale", {"LANG=C", "LC_ALL", "LC_MESSAGES", "LANGUAGE=nl"}, "Usage: zarv [options]"},
        {"LANGUAGE=nl under C.UTF-8",
         {"LANG=C.UTF-8", "LC_ALL", "LC_MESSAGES", "LANGUAGE=nl"},
         "Usage: zarv [options]"},
        {"LANGUAGE=nl:en over LANG=en_US.UTF-8",
         {"LANG=en_US.UTF-8", "LC_ALL", "LC_MESSAGES", "LANGUAGE=nl:en"},
         "Gebruik: zarv [opties]"},
        {"LC_MESSAGES=nl_BE.UTF-8 over LANG=C",
         {"LANG=C", "LC_ALL", "LC_MESSAGES=nl_BE.UTF-8", "LANGUAGE"},
         "Gebruik: zarv [opties]"},
        {"LANG=nl", locale("nl"), "Gebruik: zarv [opties]"},
        {"LANG=nl_NL@euro", locale("nl_NL@euro"), "Gebruik: zarv [opties]"},
    };
    std::set<std::string> english_options;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult run = run_zarv({"--help"}, temp_directory(), c.environment);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.first_line);
        // The first case is Dutch, so the English set comes from a run of its own under LANG=C.
        // The minimum of 20 keeps the comparison below from passing on two empty sets.
        if (english_options.empty()) {
            english_options = long_options_in(run_zarv({"--help"}, temp_directory(), locale("C")).out);
            EXPECT_GE(english_options.size(), 20U);
        }
        EXPECT_EQ(long_options_in(run.out), english_options) << "every option in the help";
    }
}

TEST(Translation, MessagesFollowTheLocaleToo)
{
    const std::string dir = temp_directory();
    write_file(dir + "/lijst.txt", "\"Q\",1\n3\nA,400,90\nB,258,76\nC,400,130\n");
    struct Case {
        std::vector<std::string> args;
        std::string dutch;
        std::string english;
    };
    const Case cases[] = {
        {{"--bogus"},
         "zarv: onbekende optie --bogus\nProbeer 'zarv --help'.\n",
         "zarv: unknown option --bogus\nTry 'zarv --help'.\n"},
        {{"--scale", "17"},
         "zarv: --scale verwacht een getal van 1 tot en met 16, niet '17'\n",
         "zarv: --scale takes a number from 1 to 16, not '17'\n"},
        {{"--headless", "--list", "lijst.txt"},
         "zarv: de lijst lijst.txt, regel 4: plaats 2 (B) op 258,76 ligt niet op de kaart",
         "zarv: the list lijst.txt, line 4: place 2 (B) at 258,76 lies off the map"},
        {{"--headless", "--keys", "Space shot:../x"},
         "zarv: de naam van een shot is een gewone bestandsnaam",
         "zarv: a shot name is a plain file name"},
    };
    for (const Case& c : cases) {
        // Both runs start in dir, where the relative name lijst.txt is found; only the locale
        // differs between them.
        const ProcessResult dutch = run_zarv(c.args, dir, locale("nl_NL.UTF-8"));
        const ProcessResult english = run_zarv(c.args, dir, locale("C"));
        EXPECT_EQ(dutch.exit_status, 2);
        // Only the start of the error output is compared, up to the length of the expected text,
        // so more may follow it; output that is too short fails.
        EXPECT_EQ(dutch.err.substr(0, c.dutch.size()), c.dutch);
        EXPECT_EQ(english.err.substr(0, c.english.size()), c.english);
    }
}

} // namespace
} // namespace zarv::test
