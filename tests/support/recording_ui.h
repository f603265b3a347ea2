#pragma once
// A CoreUi and a RunLog for tests: they record everything shown and answer
// questions from a script.

#include <chrono>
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
    // Writes down what it waits for, runs `whileWaiting` once, then waits as
    // a wait nobody watches does, for at most `waitLimit`.
    common::WriterWait waitForWriter(const std::string& awaited, const std::function<bool()>& free) override;

    // Answers for the next questions, in order; once used up, questions get
    // their first button.
    void scriptAnswers(std::initializer_list<common::Answer> answers);
    // The user asks the command to stop once `steps` progress steps were made
    // since this call, whatever progressBegin came between.
    void cancelAfterSteps(unsigned steps);
    // The user asks the command to stop as soon as it waits for another
    // writer, and the command stays stopped.
    void cancelWhileWaiting() { cancelWhileWaiting_ = true; }

    std::vector<ShownMessage> messages;
    std::vector<AskedQuestion> questions;
    std::vector<unsigned> progressTotals;  // one entry per progressBegin
    unsigned progressSteps = 0;            // steps since the last progressBegin
    unsigned cancelQuestions = 0;          // how often the command looked
    unsigned asideRuns = 0;
    unsigned callsFromAside = 0;           // progress, messages, questions or waits from aside work
    std::vector<std::string> waits;        // what each wait for another writer waited for
    std::function<void()> whileWaiting;    // run at the next wait's start, once
    std::chrono::milliseconds waitLimit = std::chrono::seconds(30);

private:
    std::deque<common::Answer> script_;
    std::optional<unsigned> stepsBeforeCancel_;
    bool aside_ = false;
    bool cancelWhileWaiting_ = false;
    bool cancelledInWait_ = false;  // from then on
};

class RecordingLog : public common::RunLog {
public:
    void append(const std::string& line) override { lines.push_back(line); }

    std::vector<std::string> lines;
};

}  // namespace testing_support
