// What a quiz run tells the world: the seam through which a host keeps the
// answers (a results file, the page's panel). The quiz only reports; what it
// shows does not depend on who listens, and nothing listens by default.
//
// Call order, per run: quiz_started once, after the opening lines; then
// question_answered for each answered question, as its verdict is shown;
// then quiz_ended once, as the result is shown (completed) or on Esc while
// an answer is awaited. A run that a run-time failure or the end of the
// program cuts short gets no quiz_ended.
#pragma once

#include <array>
#include <cstdint>

#include "platform/text.h"

namespace zarv {

// Texts are code page 437, as on the screen.
struct QuizStart {
    Text region;        // the map screen's label without its blanks: "NEDERLAND"
    Text place_file;    // the place file asked, or the teacher's list
    Text question_line; // "Welk land is dit ?", "Welke stad is dit ?" or the list's own
    int16_t question_count = 0;
    bool pointing = false; // asked "Waar ligt ...?", answered by pointing
};

struct AnsweredQuestion {
    int16_t number = 0;          // 1 for the first question of the run
    Text place;                  // the name of the place asked
    std::array<Text, 3> choices; // A, B and C as offered; empty when pointing
    int16_t answer_slot = 0;     // 1, 2 or 3: the key a, b or c; 0 when pointing
    bool right = false;
    int16_t x = 0; // the asked place's marker, as its file gives it
    int16_t y = 0;
    Text pointed_place{}; // pointing: the place at the point, empty where none is
};

enum class QuizEnd { completed, left_with_escape };

class QuizObserver {
public:
    virtual ~QuizObserver() = default;
    virtual void quiz_started(const QuizStart& start) = 0;
    virtual void question_answered(const AnsweredQuestion& question) = 0;
    virtual void quiz_ended(QuizEnd end) = 0;
};

} // namespace zarv
