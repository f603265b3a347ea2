#pragma once
// A CoreUi and a RunLog for tests: they record everything shown and answer
// questions from a script.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/core_ui.h"

namespace testing_support {

struct ShownMessage {
    std::string text;
    std::string caption;
    common::MessageIcon icon = common::MessageIcon::None;
};

struct AskedQuestion {
    std::string text;
    std::string caption;
    common::Buttons buttons = common::Buttons::Ok;
    common::Answer answer = common::Answer::Ok;
};

class RecordingUi : public common::CoreUi {
public:
    void progressBegin(unsigned total) override;
    void progressStep() override;
    void message(const std::string& text, const std::string& caption,
                 common::MessageIcon icon) override;
    common::Answer ask(const std::string& text, const std::string& caption,
                       common::Buttons buttons) override;
    bool cancelRequested() override;
    // Runs `work` here, counting the run; the real interfaces run it on another
    // thread, where it may not talk to the user.
    void runAside(const std::function<void()>& work) override;

    // Answers for the next questions, in order; once used up, questions get
    // their first button.
    void scriptAnswers(std::initializer_list<common::Answer> answers);
    // The user asks the command to stop once `steps` progress steps were made
    // since this call, whatever progressBegin came between.
    void cancelAfterSteps(unsigned steps);

    std::vector<ShownMessage> messages;
    std::vector<AskedQuestion> questions;
    std::vector<unsigned> progressTotals;  // one entry per progressBegin
    unsigned progressSteps = 0;            // steps since the last progressBegin
    unsigned cancelQuestions = 0;          // how often the command looked
    unsigned asideRuns = 0;
    unsigned callsFromAside = 0;           // progress, messages or questions from aside work

private:
    std::deque<common::Answer> script_;
    std::optional<unsigned> stepsBeforeCancel_;
    bool aside_ = false;
};

class RecordingLog : public common::RunLog {
public:
    void append(const std::string& line) override { lines.push_back(line); }

    std::vector<std::string> lines;
};

}  // namespace testing_support
