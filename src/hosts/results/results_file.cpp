// The results file.
#include "hosts/results/results_file.h"

#include <utility>

namespace zarv {

bool ResultsFile::open(const std::string& path, std::string& error)
{
    return file_.open_to_add(path, error);
}

void ResultsFile::quiz_started(const QuizStart& start)
{
    rows_.quiz_started(start);
    write_waiting_rows();
}

void ResultsFile::question_answered(const AnsweredQuestion& question)
{
    rows_.question_answered(question);
}

void ResultsFile::quiz_ended(QuizEnd end)
{
    rows_.quiz_ended(end);
    write_waiting_rows();
}

bool ResultsFile::finish(std::string& error)
{
    rows_.cut_short();
    write_waiting_rows();
    const bool closed = file_.close();
    if (!waiting_.empty() || !closed) {
        error = !waiting_.empty() ? error_ : file_.error();
        return false;
    }
    return true;
}

// The rows waiting go in one block: whole rows only, on a line of their own,
// and the header only into a file that holds nothing.
void ResultsFile::write_waiting_rows()
{
    for (ResultRow& row : rows_.take_finished()) {
        waiting_.push_back(std::move(row));
    }
    if (waiting_.empty() || !file_.is_open()) {
        return;
    }
    std::vector<std::string> rows;
    for (const ResultRow& row : waiting_) {
        rows.push_back(results_csv_row(row));
    }
    std::size_t lead = 0;
    const OutputFile::Added added = file_.add_block([&](OutputFile::End end) {
        std::string block = end == OutputFile::End::empty           ? results_csv_header()
                            : end == OutputFile::End::within_a_line ? "\r\n"
                                                                    : "";
        lead = block.size();
        for (const std::string& row : rows) {
            block += row;
        }
        return block;
    });
    failing_ = !added.whole;
    if (added.whole) {
        waiting_.clear();
        return;
    }
    error_ = added.error;
    if (added.stays == 0) {
        return; // taken back: all of them wait
    }
    // Part of the block could not be taken back (another program had
    // written after it): its whole rows stay written, and the row cut in the
    // middle is written again whole, marked as cut short.
    std::size_t end = lead;
    std::size_t written = 0;
    while (written < rows.size() && end + rows[written].size() <= added.stays) {
        end += rows[written].size();
        ++written;
    }
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(written));
    if (!waiting_.empty() && end < added.stays) {
        waiting_.front().ending = RunEnding::cut_short;
    }
}

} // namespace zarv
