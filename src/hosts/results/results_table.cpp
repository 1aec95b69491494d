// The results table.
#include "hosts/results/results_table.h"

#include <ctime>
#include <utility>

#include "hosts/text/cp437_unicode.h"

namespace zarv {

namespace {

// RFC 4180 quoting; a field that a spreadsheet would take for a formula (a
// name from a shared list, say) gets an apostrophe in front, so that opening
// the table never runs one.
std::string csv_field(const std::string& utf8)
{
    std::string field = utf8;
    // Only the first character counts: -5 becomes '-5, while 5-3 stays as it is. This comes before
    // the quoting, so that the apostrophe ends up inside the quotes.
    if (!field.empty() && (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@')) {
        field.insert(0, 1, '\'');
    }
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    // A quote within the field is doubled: a"b is written as "a""b".
    for (const char c : field) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string csv_line(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0) {
            line += ',';
        }
        line += csv_field(fields[i]);
    }
    return line + "\r\n";
}

} // namespace

const char* run_ending_text(RunEnding ending)
{
    switch (ending) {
    case RunEnding::completed: return "afgemaakt";
    case RunEnding::left_with_escape: return "gestopt met Esc";
    // Leaves the switch to share the last return; without a default, a compiler can warn when an
    // ending is added and not handled here.
    case RunEnding::cut_short: break;
    }
    return "onderbroken";
}

std::string results_csv_header()
{
    // The byte-order mark stands before the first field, outside csv_line. The thirteen names are
    // in the order of the fields in results_csv_row, so a column changed in one must change in the
    // other.
    return "\xEF\xBB\xBF" + csv_line({"datum en tijd", "regio", "plaatsbestand", "vraagnummer", "plaats", "keuze A",
                                      "keuze B", "keuze C", "antwoord", "goed of fout", "einde", "naam", "modus"});
}

Text answer_text(const AnsweredQuestion& question)
{
    // Slots count from 1: slot 2 gives choices[1]. Any number outside 1 to 3 means the place
    // pointed at.
    if (question.answer_slot >= 1 && question.answer_slot <= 3) {
        return question.choices[static_cast<std::size_t>(question.answer_slot - 1)];
    }
    return question.pointed_place;
}

std::string results_csv_row(const ResultRow& row)
{
    const AnsweredQuestion& q = row.question;
    // The quiz's own texts are converted from CP437; the pupil's name is UTF-8 already and goes in
    // as it is.
    return csv_line({row.date_time, utf8_of_cp437(row.quiz.region), utf8_of_cp437(row.quiz.place_file),
                     std::to_string(q.number), utf8_of_cp437(q.place), utf8_of_cp437(q.choices[0]),
                     utf8_of_cp437(q.choices[1]), utf8_of_cp437(q.choices[2]), utf8_of_cp437(answer_text(q)),
                     q.right ? "goed" : "fout", run_ending_text(row.ending), row.pupil,
                     row.quiz.pointing ? "aanwijzen" : "kiezen"});
}

std::string local_date_time()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "";
    // When there is no local time to be had, the text stays empty.
    if (localtime_r(&now, &local) != nullptr) {
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    }
    return text;
}

ResultsCollector::ResultsCollector(std::function<std::string()> clock) : clock_(std::move(clock)) {}

void ResultsCollector::quiz_started(const QuizStart& start)
{
    // A run still open is closed first; otherwise its rows would get the ending of the new run.
    cut_short();
    running_ = true;
    // Read once a run, so that all its rows carry the same start time.
    started_at_ = clock_();
    quiz_ = start;
}

void ResultsCollector::question_answered(const AnsweredQuestion& question)
{
    // An answer outside a run is dropped. The ending given here only holds the place until
    // finish() fills in the real one, while the pupil's name is the one set at the moment of the
    // answer.
    if (running_) {
        current_.push_back({started_at_, quiz_, question, RunEnding::completed, pupil_});
    }
}

void ResultsCollector::quiz_ended(QuizEnd end)
{
    finish(end == QuizEnd::completed ? RunEnding::completed : RunEnding::left_with_escape);
}

void ResultsCollector::cut_short()
{
    finish(RunEnding::cut_short);
}

void ResultsCollector::finish(RunEnding ending)
{
    // Without an open run nothing happens, so cut_short() may be called at any time, and a second
    // end cannot change rows already finished.
    if (!running_) {
        return;
    }
    for (ResultRow& row : current_) {
        row.ending = ending;
        finished_.push_back(std::move(row));
    }
    // The rows were moved from but still count as elements, so they must go before the next run
    // adds its own.
    current_.clear();
    running_ = false;
}

std::vector<ResultRow> ResultsCollector::take_finished()
{
    // Leaves an empty list behind, so each row is handed out once.
    return std::exchange(finished_, {});
}

} // namespace zarv
