#pragma once
// vibrascan's main window on the test's display, started with a command line,
// its options kept in a temporary configuration folder and every dialog
// answered from a script.

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/gui/scripted_ui_services.h"
#include "vibrascan/app/data_window.h"
#include "vibrascan/app/main_window.h"
#include "vibrascan/app/options_dialog.h"
#include "vibrascan/app/plot_window.h"
#include "vibrascan/app/series_grid.h"
#include "vibrascan/controls/evm_plot.h"

namespace vibrascan_test {

inline std::string fixture(const char* name)
{
    return std::string(FIXTURES_DIR) + "/vibrascan/" + name;
}

// Also answers colour dialogs from a script; an unscripted one is cancelled.
class ScriptedUi : public testing_support::ScriptedUiServices {
public:
    // As the real dialog does, a name typed without suffix gets the default one.
    QString saveFile(QWidget* owner, const QString& filter, const QString& defaultSuffix) override
    {
        const QString chosen = ScriptedUiServices::saveFile(owner, filter, defaultSuffix);
        if (chosen.isEmpty() || defaultSuffix.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
            return chosen;
        return chosen + QLatin1Char('.') + defaultSuffix;
    }
    std::optional<QColor> colour(QWidget*, const QColor&) override
    {
        ++colourDialogs;
        if (colours.empty())
            return std::nullopt;
        const QColor chosen = colours.front();
        colours.pop_front();
        return chosen;
    }
    // Text questions answered in turn; an unscripted one is cancelled.
    std::optional<QString> textInput(QWidget*, const QString&, const QString& label, const QString&) override
    {
        textPrompts.push_back(label);
        if (texts.empty())
            return std::nullopt;
        const std::optional<QString> answer = texts.front();
        texts.pop_front();
        return answer;
    }
    // Popup menus answered in turn; an unscripted one is dismissed.
    std::optional<int> popupMenuChoice(QWidget*, const QPoint&, const QStringList& items) override
    {
        popupItems.push_back(items);
        if (popupChoices.empty())
            return std::nullopt;
        const int choice = popupChoices.front();
        popupChoices.pop_front();
        return choice;
    }
    std::deque<QColor> colours;
    int colourDialogs = 0;
    std::deque<int> popupChoices;
    std::vector<QStringList> popupItems;
    std::deque<std::optional<QString>> texts;
    std::vector<QString> textPrompts;
};

// A configuration folder for the whole test program, so no run reads or
// writes the user's options.
class ConfigHome {
public:
    ConfigHome() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path()); }
    QString path() const { return folder.path(); }

private:
    QTemporaryDir folder;
};

struct Program {
    explicit Program(const std::vector<std::string>& arguments = {})
        : store(vibrascan::optionsStore()), window(*store, ui)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the main window was not shown");
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the main window did not become active");
        window.start(arguments);
    }

    template <class Widget = QWidget>
    Widget* find(const char* name)
    {
        auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("%s missing", name);
        return widget;
    }
    void click(const char* name) { find<QAbstractButton>(name)->click(); }
    void trigger(const char* name) { find<QAction>(name)->trigger(); }

    vibrascan::PlotWindow& plots() { return window.plotWindow(); }
    // Series of the active plot made as the explorer's arrow makes them.
    void addSeries(const std::vector<std::shared_ptr<vibrascan::AeMode>>& modes)
    {
        window.dataWindow().addSeries(modes);
    }
    vibrascan::EvmPlot& active() { return *plots().ActivePlot(); }
    vibrascan::SeriesGrid& grid() { return window.dataWindow().flxSerieViewer(); }
    QString status() { return find<QLabel>("stBarPanel1")->text(); }

    ScriptedUi ui;
    std::unique_ptr<QSettings> store;
    vibrascan::MainWindow window;
};

}  // namespace vibrascan_test
