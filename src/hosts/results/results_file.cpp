// The results file.
#include "hosts/results/results_file.h"

namespace zarv {

bool ResultsFile::open(const std::string& path, std::string& error)
{
    return file_.append(path, needs_header_, error);
}

void ResultsFile::quiz_started(const QuizStart& start)
{
    rows_.quiz_started(start);
    write_finished_rows();
}

void ResultsFile::question_answered(const AnsweredQuestion& question)
{
    rows_.question_answered(question);
}

void ResultsFile::quiz_ended(QuizEnd end)
{
    rows_.quiz_ended(end);
    write_finished_rows();
}

bool ResultsFile::finish(std::string& error)
{
    rows_.cut_short();
    write_finished_rows();
    if (!file_.close()) {
        error = file_.error();
        return false;
    }
    return true;
}

// One write per run, so that two programs appending to one file keep their
// runs whole; a run written stays when a later one fails.
void ResultsFile::write_finished_rows()
{
    std::string text;
    for (const ResultRow& row : rows_.take_finished()) {
        text += results_csv_row(row);
    }
    if (text.empty() || !file_.is_open()) {
        return;
    }
    if (needs_header_) {
        text.insert(0, results_csv_header());
        needs_header_ = false;
    }
    if (file_.write(text)) {
        file_.keep_written();
    }
}

} // namespace zarv
