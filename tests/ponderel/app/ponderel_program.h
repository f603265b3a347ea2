#pragma once
// ponderel's run-long objects and its main window, shown on the test's display,
// with every dialog answered from a script, and the steps a user takes on the
// control panel.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QtTest>

#include "ponderel/app/control_panel.h"
#include "ponderel/app/main_window.h"
#include "ponderel/app/panel_controls.h"
#include "ponderel/app/program_objects.h"
#include "tests/gui/scripted_ui_services.h"

namespace ponderel_test {

namespace control = ponderel_app::control;

inline QString fixture(const char* name)
{
    return QString::fromUtf8(FIXTURES_DIR) + QStringLiteral("/ponderel/") + QString::fromUtf8(name);
}

inline std::string slurp(const QString& path)
{
    std::ifstream in(std::filesystem::path(path.toStdString()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Program {
    Program() : window(objects.glView, objects.massModel, ui)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the main window was not shown");
    }

    ponderel_app::ControlPanel& panel() { return *window.controlPanel(); }
    ponderel::MassModel& model() { return objects.massModel; }

    template <class Widget = QWidget>
    Widget* control(int id)
    {
        auto* widget = qobject_cast<Widget*>(panel().control(id));
        if (!widget)
            qFatal("control c%d missing", id);
        return widget;
    }
    QLineEdit* edit(int id) { return control<QLineEdit>(id); }
    QSlider* slider(std::size_t s) { return control<QSlider>(control::clipSliders[s]); }

    // Carries out the commands posted so far and those they post in turn.
    static void settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    // A click, and the commands it posted carried out.
    void click(int id)
    {
        control<QAbstractButton>(id)->click();
        settle();
    }
    void type(int id, const QString& text) { edit(id)->setText(text); }

    // The file dialog that `buttonId` opens answers `path`.
    void chooseFile(int buttonId, const QString& path)
    {
        ui.files.push_back(path);
        click(buttonId);
    }

    // The user picks entry `position` of the bay combo.
    void chooseBay(int position)
    {
        QComboBox* combo = control<QComboBox>(control::BayCombo);
        combo->setCurrentIndex(position);
        emit combo->activated(position);
        settle();
    }

    // "Wing", the bay table, the mesh.
    void readWing(const QString& bayTable, const QString& mesh)
    {
        click(control::Wing);
        chooseFile(control::ChooseBayTable, bayTable);
        click(control::ReadBayTable);
        chooseFile(control::ChooseFem, mesh);
        click(control::ReadFem);
    }
    void readPlate(const char* bayTable = "plate_bays.dat")
    {
        readWing(fixture(bayTable), fixture("plate_mesh.dat"));
    }

    QStringList listed(int listId)
    {
        QStringList texts;
        const QListWidget* list = control<QListWidget>(listId);
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& box : ui.messages)
            texts << box.text;
        return texts;
    }

    ponderel_app::ProgramObjects objects;
    testing_support::ScriptedUiServices ui;
    ponderel_app::MainWindow window;
};

}  // namespace ponderel_test
