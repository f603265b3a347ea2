#include "tests/support/recording_ui.h"

#include <utility>

namespace testing_support {

void RecordingUi::progressBegin(unsigned total)
{
    callsFromAside += aside_;
    progressTotals.push_back(total);
    progressSteps = 0;
}

void RecordingUi::progressStep()
{
    callsFromAside += aside_;
    ++progressSteps;
    if (stepsBeforeCancel_ && *stepsBeforeCancel_ > 0)
        --*stepsBeforeCancel_;
}

void RecordingUi::message(const std::string& text, const std::string& caption,
                          common::MessageIcon icon)
{
    callsFromAside += aside_;
    messages.push_back({text, caption, icon});
}

common::Answer RecordingUi::ask(const std::string& text, const std::string& caption,
                                common::Buttons buttons)
{
    callsFromAside += aside_;
    common::Answer answer = common::firstButton(buttons);
    if (!script_.empty()) {
        answer = script_.front();
        script_.pop_front();
    }
    questions.push_back({text, caption, buttons, answer});
    return answer;
}

bool RecordingUi::cancelRequested()
{
    ++cancelQuestions;
    return (stepsBeforeCancel_ && *stepsBeforeCancel_ == 0) || cancelledInWait_;
}

void RecordingUi::runAside(const std::function<void()>& work)
{
    ++asideRuns;
    // Work run aside within work run aside is still aside when it ends.
    const bool outer = std::exchange(aside_, true);
    try {
        work();
    } catch (...) {
        aside_ = outer;
        throw;
    }
    aside_ = outer;
}

common::WriterWait RecordingUi::waitForWriter(const std::string& awaited, const std::function<bool()>& free)
{
    callsFromAside += aside_;
    waits.push_back(awaited);
    if (whileWaiting)
        std::exchange(whileWaiting, nullptr)();
    cancelledInWait_ = cancelWhileWaiting_;
    return common::waitUnwatched(*this, waitLimit, free);
}

void RecordingUi::cancelAfterSteps(unsigned steps)
{
    stepsBeforeCancel_ = steps;
}

void RecordingUi::scriptAnswers(std::initializer_list<common::Answer> answers)
{
    script_.insert(script_.end(), answers.begin(), answers.end());
}

}  // namespace testing_support
