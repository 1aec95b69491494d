// The results file (--results FILE): each run's rows are appended as the run
// ends, after the header when the file is new. Opened as the program's other
// files are, only ever as a regular file; a failed write cuts the file back
// to the runs written before it, and is reported at the end.
#pragma once

#include <string>

#include "hosts/files/output_file.h"
#include "hosts/results/results_table.h"

namespace zarv {

class ResultsFile : public QuizObserver {
public:
    // False with the reason when `path` cannot be opened for appending.
    bool open(const std::string& path, std::string& error);

    void quiz_started(const QuizStart& start) override;
    void question_answered(const AnsweredQuestion& question) override;
    void quiz_ended(QuizEnd end) override;

    // After the program: writes the rows of a run it ended within, and
    // closes. False when any write failed, with the reason.
    bool finish(std::string& error);

private:
    void write_finished_rows();

    OutputFile file_;
    bool needs_header_ = false;
    ResultsCollector rows_;
};

} // namespace zarv
