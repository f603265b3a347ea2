#pragma once
// One progress bar over a whole "Compute" of the Data Bank tab, however many
// passes it makes: each pass fills the part of the bar planned for it, step
// by step, so that the bar moves once from zero to full and never back.

#include "common/core_ui.h"

namespace aero {

class RunProgress : public common::CoreUi {
public:
    // Steps of the whole bar: fine enough for a pass of a thousand time steps.
    static constexpr unsigned barSteps = 1000;

    // Starts the bar of `outer` at zero.
    explicit RunProgress(common::CoreUi& outer);

    // The next pass fills the bar from where it stands up to `end` (at most
    // barSteps), by the time steps it announces with progressBegin.
    void nextPass(unsigned end);
    unsigned position() const { return position_; }
    // The run has made its last step: the bar is full.
    void finish() { advanceTo(barSteps); }

    void progressBegin(unsigned total) override;
    void progressStep() override;
    void message(const std::string& text, const std::string& caption, common::MessageIcon icon) override;
    common::Answer ask(const std::string& text, const std::string& caption, common::Buttons buttons) override;
    bool cancelRequested() override { return outer_.cancelRequested(); }
    void runAside(const std::function<void()>& work) override { outer_.runAside(work); }
    common::WriterWait waitForWriter(const std::string& awaited, const std::function<bool()>& free) override
    {
        return outer_.waitForWriter(awaited, free);
    }

private:
    void advanceTo(unsigned position);

    common::CoreUi& outer_;
    unsigned position_ = 0;
    unsigned passStart_ = 0;
    unsigned passEnd_ = 0;
    unsigned passSteps_ = 0;
    unsigned passDone_ = 0;
};

}  // namespace aero
