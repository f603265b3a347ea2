#include "common/staged_progress.h"

#include <algorithm>

namespace common {

StagedProgress::StagedProgress(CoreUi& outer, unsigned stages) : outer_(outer)
{
    outer_.progressBegin(stages * unitsPerStage);
}

void StagedProgress::nextStage()
{
    advanceTo(stageEnd());
    ++stage_;
    innerTotal_ = innerDone_ = 0;
}

void StagedProgress::progressBegin(unsigned total)
{
    innerTotal_ = total;
    innerDone_ = 0;
}

void StagedProgress::progressStep()
{
    if (innerTotal_ == 0)
        return;
    innerDone_ = std::min(innerDone_ + 1, innerTotal_);
    advanceTo(stage_ * unitsPerStage + unitsPerStage * innerDone_ / innerTotal_);
}

void StagedProgress::message(const std::string& text, const std::string& title, MessageIcon icon)
{
    outer_.message(text, title, icon);
}

Answer StagedProgress::ask(const std::string& text, const std::string& title, Buttons buttons)
{
    return outer_.ask(text, title, buttons);
}

void StagedProgress::advanceTo(unsigned position)
{
    for (; position_ < position; ++position_)
        outer_.progressStep();
}

}  // namespace common
