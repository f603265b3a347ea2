#pragma once
// Every modal box the program shows goes through here, so tests can script
// the answers instead of blocking on a dialog.

#include <QString>

#include <string>
#include <vector>

#include "common/core_ui.h"
#include "views/command_run.h"

namespace nodehub3 {

class UiServices : public common::CoreUi {
public:
    // In the progress window, with "Cancel" (gui::waitForWriter).
    common::WriterWait waitForWriter(const std::string& awaited, const std::function<bool()>& free) override;
    // The chosen file; empty when the user cancelled.
    virtual QString openFileName(const QString& caption, const QString& filter) = 0;
    // Proposes `proposed`. An existing file is taken without a question: the
    // program asks what to do with it.
    virtual QString saveFileName(const QString& caption, const QString& proposed,
                                 const QString& filter) = 0;
    // Asks `text` with one button per entry of `choices`, that of `fallback`
    // the default; the index of the button pressed, `fallback` when the box is
    // closed.
    virtual int choose(const std::string& text, const std::string& caption,
                       const std::vector<std::string>& choices, int fallback) = 0;
};

// The real boxes, without an owner window: the program has none.
// A Yes/No box closed by its X or Esc answers Cancel, never "No".
class QtUiServices : public UiServices {
public:
    void progressBegin(unsigned total) override { progress_.begin(total); }
    void progressStep() override { progress_.step(); }
    bool cancelRequested() override { return progress_.cancelRequested(); }
    void runAside(const std::function<void()>& work) override { progress_.runAside(work); }
    void message(const std::string& text, const std::string& caption,
                 common::MessageIcon icon) override;
    common::Answer ask(const std::string& text, const std::string& caption,
                       common::Buttons buttons) override;
    QString openFileName(const QString& caption, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& proposed,
                         const QString& filter) override;
    int choose(const std::string& text, const std::string& caption,
               const std::vector<std::string>& choices, int fallback) override;

private:
    gui::ProgressReport progress_;
};

}  // namespace nodehub3
