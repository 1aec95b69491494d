// The page's results.
#include "hosts/web/page_results.h"

#include <utility>

#include "hosts/text/cp437_unicode.h"
#include "hosts/web/page_contract.h"

namespace zarv {

PageResults::PageResults(std::function<std::string(const QuizStart&)> kind_of, std::function<std::string()> clock)
    : kind_of_(std::move(kind_of)), rows_(std::move(clock))
{
}

// A run still open is closed first, so the page hears its quizEnded before the next quizStarted.
void PageResults::quiz_started(const QuizStart& start)
{
    cut_short();
    // Asked once a run and kept, so a name changed on the page midway does not split the run's
    // rows. Without a source the name is empty.
    pupil_ = pupil_source_ ? pupil_source_() : std::string();
    rows_.set_pupil(pupil_);
    rows_.quiz_started(start);
    // The quiz's own texts are CP437 and converted here; what kind_of_ returns goes out as it is,
    // so it must already be UTF-8.
    tell_page(quiz_started_message,
              quiz_started_text(results_csv_header(), rows_.started_at(), utf8_of_cp437(start.region), kind_of_(start),
                                utf8_of_cp437(start.place_file), utf8_of_cp437(start.question_line),
                                start.question_count, start.pointing));
}

void PageResults::question_answered(const AnsweredQuestion& question)
{
    // An answer outside a run is dropped, and the page hears nothing of it.
    if (!rows_.running()) {
        return;
    }
    rows_.question_answered(question);
    const Text answer = answer_text(question);
    // Until the run ends, its rows stand as they would if the page closed now.
    const std::string row = results_csv_row({rows_.started_at(), rows_.quiz(), question, RunEnding::cut_short, pupil_});
    tell_page(question_answered_message,
              question_answered_text(question.number, utf8_of_cp437(question.place), utf8_of_cp437(answer),
                                     question.right, row, question.x, question.y));
}

// Any end but completed is told as left_with_escape.
void PageResults::quiz_ended(QuizEnd end)
{
    if (rows_.running()) {
        rows_.quiz_ended(end);
        finish(end == QuizEnd::completed ? RunEnding::completed : RunEnding::left_with_escape);
    }
}

void PageResults::cut_short()
{
    if (rows_.running()) {
        rows_.cut_short();
        finish(RunEnding::cut_short);
    }
}

// The caller ends the run in rows_ first, as take_finished supplies the rows. With none, quizEnded
// still goes out, its csv empty.
void PageResults::finish(RunEnding ending)
{
    std::string rows;
    for (const ResultRow& row : rows_.take_finished()) {
        rows += results_csv_row(row);
    }
    tell_page(quiz_ended_message, quiz_ended_text(run_ending_text(ending), rows));
}

} // namespace zarv
