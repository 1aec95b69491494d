// The results of quiz runs as a table: one row per answered question, with
// its run, how that run ended, the pupil's name and the way of asking,
// written as CSV (RFC 4180: fields quoted where needed, rows ended by CR LF;
// UTF-8, a new file starting with the byte-order mark that tells
// spreadsheets so) for a spreadsheet. The column
// names and values are Dutch whatever the locale, so that the tables of the
// window, the headless host and the page agree byte for byte.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "quiz/report/quiz_observer.h"

namespace zarv {

enum class RunEnding {
    completed,
    left_with_escape,
    cut_short, // the program ended within the run (a closed window, the error trap)
};

struct ResultRow {
    std::string date_time; // local time at the start of the run: "2025-03-14 10:32:05"
    QuizStart quiz;
    AnsweredQuestion question;
    RunEnding ending = RunEnding::completed;
    std::string pupil{}; // UTF-8: the name given (--naam, the page's Naam), or empty
};

// How a run ended, as the table's last column says it: "afgemaakt", ...
const char* run_ending_text(RunEnding ending);

// The header line and one row, each ending in CR LF. The header is what a
// new file starts with: its first bytes are the UTF-8 byte-order mark.
std::string results_csv_header();
std::string results_csv_row(const ResultRow& row);

// The answer as the table's antwoord column gives it: the name chosen, or
// the place pointed at (empty where none is).
Text answer_text(const AnsweredQuestion& question);

// The local date and time now, as the table writes it.
std::string local_date_time();

// Collects the rows of the run under way from the quiz's reports; once the
// run has ended, its rows are ready to take with the ending filled in.
class ResultsCollector : public QuizObserver {
public:
    explicit ResultsCollector(std::function<std::string()> clock = local_date_time);

    // The pupil's name for the rows of the runs from now on (UTF-8).
    void set_pupil(std::string pupil) { pupil_ = std::move(pupil); }

    void quiz_started(const QuizStart& start) override;
    void question_answered(const AnsweredQuestion& question) override;
    void quiz_ended(QuizEnd end) override;

    // Ends the run under way, if any, as cut short.
    void cut_short();
    // The rows of the runs ended since the last take, oldest first.
    std::vector<ResultRow> take_finished();

    // The run under way: whether there is one, when it began and what it asks.
    bool running() const { return running_; }
    const std::string& started_at() const { return started_at_; }
    const QuizStart& quiz() const { return quiz_; }

private:
    void finish(RunEnding ending);

    std::function<std::string()> clock_;
    bool running_ = false;
    std::string started_at_;
    std::string pupil_;
    QuizStart quiz_;
    std::vector<ResultRow> current_;
    std::vector<ResultRow> finished_;
};

} // namespace zarv
