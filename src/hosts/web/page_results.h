// The page's Resultaten panel, fed by the quiz: each run's start, each answer
// as it is given and the run's end go to the page's script (page_contract.h),
// with the rows that a results file would get for them. The page keeps them
// in the browser's own storage; nothing leaves the browser.
#pragma once

#include <functional>
#include <string>

#include "hosts/results/results_table.h"

namespace zarv {

class PageResults : public QuizObserver {
public:
    // `kind_of` names what a run asks ("landen", "steden", "eigen lijst").
    explicit PageResults(std::function<std::string(const QuizStart&)> kind_of,
                         std::function<std::string()> clock = local_date_time);

    // The pupil's name (UTF-8) for the rows of each run, asked as it starts.
    void set_pupil_source(std::function<std::string()> pupil) { pupil_source_ = std::move(pupil); }

    void quiz_started(const QuizStart& start) override;
    void question_answered(const AnsweredQuestion& question) override;
    void quiz_ended(QuizEnd end) override;

    // The program ended within a run (the error trap): the run ends as cut short.
    void cut_short();

private:
    void finish(RunEnding ending);

    std::function<std::string(const QuizStart&)> kind_of_;
    std::function<std::string()> pupil_source_;
    std::string pupil_;
    // The run under way and its rows: the collector's, kept once.
    ResultsCollector rows_;
};

} // namespace zarv
