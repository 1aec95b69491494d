// The page's results.
#include "hosts/web/page_results.h"

#include <emscripten.h>

#include <utility>

#include "hosts/text/cp437_unicode.h"

namespace zarv {

namespace {

// clang-format off
EM_JS(void, page_quiz_started, (const char* header, const char* date_time, const char* region, const char* kind,
                                const char* place_file, const char* question_line, int question_count), {
    zarvTeacher.quizStarted({
        header: UTF8ToString(header), dateTime: UTF8ToString(date_time), region: UTF8ToString(region),
        kind: UTF8ToString(kind), file: UTF8ToString(place_file), question: UTF8ToString(question_line),
        count: question_count
    });
});

EM_JS(void, page_question_answered, (int number, const char* place, const char* answer, int right,
                                     const char* csv_row), {
    zarvTeacher.questionAnswered({
        number: number, place: UTF8ToString(place), answer: UTF8ToString(answer), right: right !== 0,
        csv: UTF8ToString(csv_row)
    });
});

EM_JS(void, page_quiz_ended, (const char* ending, const char* csv_rows), {
    zarvTeacher.quizEnded({ ending: UTF8ToString(ending), csv: UTF8ToString(csv_rows) });
});
// clang-format on

} // namespace

PageResults::PageResults(std::function<std::string(const QuizStart&)> kind_of, std::function<std::string()> clock)
    : kind_of_(std::move(kind_of)), clock_(std::move(clock)), rows_([this] { return started_at_; })
{
}

void PageResults::quiz_started(const QuizStart& start)
{
    cut_short();
    running_ = true;
    started_at_ = clock_();
    quiz_ = start;
    rows_.quiz_started(start);
    page_quiz_started(results_csv_header().c_str(), started_at_.c_str(), utf8_of_cp437(start.region).c_str(),
                      kind_of_(start).c_str(), utf8_of_cp437(start.place_file).c_str(),
                      utf8_of_cp437(start.question_line).c_str(), start.question_count);
}

void PageResults::question_answered(const AnsweredQuestion& question)
{
    if (!running_) {
        return;
    }
    rows_.question_answered(question);
    const Text answer = answer_text(question);
    // Until the run ends, its rows stand as they would if the page closed now.
    const std::string row = results_csv_row({started_at_, quiz_, question, RunEnding::cut_short});
    page_question_answered(question.number, utf8_of_cp437(question.place).c_str(), utf8_of_cp437(answer).c_str(),
                           question.right ? 1 : 0, row.c_str());
}

void PageResults::quiz_ended(QuizEnd end)
{
    if (running_) {
        rows_.quiz_ended(end);
        finish(end == QuizEnd::completed ? RunEnding::completed : RunEnding::left_with_escape);
    }
}

void PageResults::cut_short()
{
    if (running_) {
        rows_.cut_short();
        finish(RunEnding::cut_short);
    }
}

void PageResults::finish(RunEnding ending)
{
    std::string rows;
    for (const ResultRow& row : rows_.take_finished()) {
        rows += results_csv_row(row);
    }
    page_quiz_ended(run_ending_text(ending), rows.c_str());
    running_ = false;
}

} // namespace zarv
