#include "panel/run_progress.h"

#include <algorithm>

namespace aero {

RunProgress::RunProgress(common::CoreUi& outer) : outer_(outer)
{
    outer_.progressBegin(barSteps);
}

void RunProgress::nextPass(unsigned end)
{
    passStart_ = position_;
    passEnd_ = std::clamp(end, position_, barSteps);
    passSteps_ = passDone_ = 0;
}

void RunProgress::progressBegin(unsigned total)
{
    passSteps_ = total;
    passDone_ = 0;
}

void RunProgress::progressStep()
{
    if (passSteps_ == 0)
        return;
    passDone_ = std::min(passDone_ + 1, passSteps_);
    const unsigned long long share = passEnd_ - passStart_;
    advanceTo(passStart_ + static_cast<unsigned>(share * passDone_ / passSteps_));
}

void RunProgress::message(const std::string& text, const std::string& caption, common::MessageIcon icon)
{
    outer_.message(text, caption, icon);
}

common::Answer RunProgress::ask(const std::string& text, const std::string& caption, common::Buttons buttons)
{
    return outer_.ask(text, caption, buttons);
}

void RunProgress::advanceTo(unsigned position)
{
    for (; position_ < position; ++position_)
        outer_.progressStep();
}

}  // namespace aero
