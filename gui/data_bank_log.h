#pragma once
// The Data Bank tab's run log in its list box: every line shown at once, so
// that a run can be followed. "OK" begins the log with the lines of the read;
// each "Compute" starts from them again, so that runs one after the other
// neither pile up lines nor slow down (a list of hundreds of thousands of
// lines lays itself out anew at every line added).

#include "common/core_ui.h"

class QListWidget;

namespace gui {

class DataBankLog : public common::RunLog {
public:
    explicit DataBankLog(QListWidget* list);

    void append(const std::string& line) override;

    // The read of the mesh has ended: its lines are the ones every run keeps.
    void readEnded();
    // A run starts: the lines after those of the read go.
    void runStarts();

private:
    QListWidget* list_;
    int readLines_ = 0;
};

}  // namespace gui
