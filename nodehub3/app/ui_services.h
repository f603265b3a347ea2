#pragma once
// Every modal box the program shows goes through here, so tests can script
// the answers instead of blocking on a dialog.

#include <QString>

#include "common/core_ui.h"

namespace nodehub3 {

class UiServices : public common::CoreUi {
public:
    // The chosen file; empty when the user cancelled.
    virtual QString openFileName(const QString& caption, const QString& filter) = 0;
    // Proposes `proposed`; overwriting an existing file is confirmed first.
    virtual QString saveFileName(const QString& caption, const QString& proposed,
                                 const QString& filter) = 0;
};

// The real boxes, without an owner window: the program has none.
class QtUiServices : public UiServices {
public:
    void progressBegin(unsigned total) override;
    void progressStep() override;
    void message(const std::string& text, const std::string& caption,
                 common::MessageIcon icon) override;
    common::Answer ask(const std::string& text, const std::string& caption,
                       common::Buttons buttons) override;
    QString openFileName(const QString& caption, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& proposed,
                         const QString& filter) override;
};

}  // namespace nodehub3
