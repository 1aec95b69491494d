// The results file (--results FILE): each run's rows are added as the run
// ends, in one block, after the header when the file is new or empty.
// Opened as the program's other files are, only ever as a regular file, and
// shared: other programs may add their runs to it meanwhile. A block that
// fails is taken back whole, and its rows are tried again with the next run.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "hosts/files/output_file.h"
#include "hosts/results/results_table.h"

namespace zarv {

class ResultsFile : public QuizObserver {
public:
    // False with the reason when `path` cannot be opened for adding to.
    bool open(const std::string& path, std::string& error);

    // The pupil's name for the rows from now on (UTF-8).
    void set_pupil(std::string pupil) { rows_.set_pupil(std::move(pupil)); }

    void quiz_started(const QuizStart& start) override;
    void question_answered(const AnsweredQuestion& question) override;
    void quiz_ended(QuizEnd end) override;

    // True from a write that failed until rows are written again.
    bool failing() const { return failing_; }

    // After the program: writes the rows of a run it ended within, and
    // closes. False when rows stayed unwritten, with the last reason.
    bool finish(std::string& error);

private:
    void write_waiting_rows();

    OutputFile file_;
    ResultsCollector rows_;
    std::vector<ResultRow> waiting_; // oldest first
    bool failing_ = false;
    std::string error_;
};

} // namespace zarv
