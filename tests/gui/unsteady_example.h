#pragma once
// The Non Stationary tab's inputs from the unsteady example set
// (examples/vavivozavev/unsteady), given through its controls.

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "gui/tabs.h"
#include "tests/gui/program_fixture.h"

namespace testing_support {

inline QString unsteadyExampleFolder()
{
    return QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/unsteady");
}

inline void addReducedFrequency(Program& program, const QString& text)
{
    program.control<QLineEdit>(gui::tab::NonStationary, 1278)->setText(text);
    program.click(gui::tab::NonStationary, 1343);
}

inline QString exampleAjjFolder()
{
    return unsteadyExampleFolder() + QStringLiteral("/AJJ");
}

// Both AJJ files of the set's AJJ folder (or of a folder holding copies of
// them) into the AJJ list.
inline void chooseExampleAjjFiles(Program& program, const QString& folder = exampleAjjFolder())
{
    program.ui.files.push_back(folder + QStringLiteral("/ajj_k0100.op4"));
    program.click(gui::tab::NonStationary, 1042);
    auto* folderFiles = program.control<QListWidget>(gui::tab::NonStationary, 1337);
    for (int row = 0; row < folderFiles->count(); ++row)
        folderFiles->item(row)->setSelected(true);
    program.click(gui::tab::NonStationary, 1367);
}

inline void readExampleModeShapes(Program& program)
{
    program.ui.answers.push_back(common::Answer::Yes);
    program.ui.files.push_back(unsteadyExampleFolder() + QStringLiteral("/modes.pch"));
    program.click(gui::tab::NonStationary, 1043);
}

// The reduced frequencies 0.1 and 0.3, their AJJ files (of `ajjFolder`), the
// three modes and "ASC II": all "Compute" needs but the trim tree.
inline void prepareUnsteadyCompute(Program& program, const QString& ajjFolder = exampleAjjFolder())
{
    addReducedFrequency(program, QStringLiteral("0.1"));
    addReducedFrequency(program, QStringLiteral("0.3"));
    chooseExampleAjjFiles(program, ajjFolder);
    readExampleModeShapes(program);
    program.control<QRadioButton>(gui::tab::NonStationary, 1380)->click();
}

}  // namespace testing_support
