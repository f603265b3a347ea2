#pragma once
// One progress bar over a run of several steps, whatever progress each step
// announces itself, and the interface a model reports through for the run.

#include "common/core_ui.h"

namespace common {

// Maps the progress of each step (whatever total the step announces) onto its
// share of one bar over all steps, and passes everything else through.
class StagedProgress : public CoreUi {
public:
    static constexpr unsigned unitsPerStage = 100;

    StagedProgress(CoreUi& outer, unsigned stages);
    // The next step starts; a step that announced no progress is filled up.
    void nextStage();

    void progressBegin(unsigned total) override;
    void progressStep() override;
    void message(const std::string& text, const std::string& title, MessageIcon icon) override;
    Answer ask(const std::string& text, const std::string& title, Buttons buttons) override;
    bool cancelRequested() override { return outer_.cancelRequested(); }
    void runAside(const std::function<void()>& work) override { outer_.runAside(work); }
    WriterWait waitForWriter(const std::string& awaited, const std::function<bool()>& free) override
    {
        return outer_.waitForWriter(awaited, free);
    }

private:
    unsigned stageEnd() const { return (stage_ + 1) * unitsPerStage; }
    void advanceTo(unsigned position);

    CoreUi& outer_;
    unsigned stage_ = 0;
    unsigned position_ = 0;
    unsigned innerTotal_ = 0;
    unsigned innerDone_ = 0;
};

// Points a model's interface slot at `ui` for the run's length, whatever way
// it ends.
class BoundUi {
public:
    BoundUi(CoreUi*& slot, CoreUi& ui) : slot_(slot), previous_(slot) { slot = &ui; }
    ~BoundUi() { slot_ = previous_; }
    BoundUi(const BoundUi&) = delete;
    BoundUi& operator=(const BoundUi&) = delete;

private:
    CoreUi*& slot_;
    CoreUi* previous_;
};

}  // namespace common
