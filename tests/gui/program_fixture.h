#pragma once
// The program's run-long objects and its main window, shown on the test's
// display, with every dialog answered from a script.

#include <algorithm>
#include <optional>

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QStringList>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

#include "gui/main_window.h"
#include "model/aero_model_data.h"
#include "tests/gui/scripted_ui_services.h"
#include "tests/gui/screenshot.h"
#include "views/gl_view.h"
#include "views/gl_view_widget.h"
#include "views/plot_curve.h"

namespace testing_support {

struct Program {
    Program() : window({glView, model, plot, ui})
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the main window was not shown");
    }

    template <class Widget = QWidget>
    Widget* control(int tab, int id)
    {
        auto* widget = qobject_cast<Widget*>(window.control(tab, id));
        if (!widget)
            qFatal("control c%d of tab %d missing", id, tab);
        return widget;
    }

    void click(int tab, int id) { control<QAbstractButton>(tab, id)->click(); }

    void showTab(int tab)
    {
        window.tabBar()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
    }

    views::GlView glView;
    aero::AeroModelData model;
    views::PlotCurve plot;
    ScriptedUiServices ui;
    gui::MainWindow window;
};

// The user's choice of `index` in a combo box, which its command reacts to.
inline void choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Per row of `list`, which of its first `columns` cells show something: "x"
// for a cell with text, "-" for an empty one.
inline QStringList filledCells(const QTreeWidget* list, int columns)
{
    QStringList rows;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QString row;
        for (int c = 0; c < columns; ++c)
            row += list->topLevelItem(r)->text(c).isEmpty() ? QLatin1Char('-') : QLatin1Char('x');
        rows << row;
    }
    return rows;
}

// Per row of a wing's strip list, the cells `wing` expects for a box of the
// wing and `controlSurface` for a box of its aileron or tab, as filledCells
// gives them.
inline QStringList cellsPerComponent(const QTreeWidget* list, const aero::AeroModelData& model, const char* wing,
                                     const char* controlSurface)
{
    QStringList rows;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const std::uint32_t id = list->topLevelItem(r)->text(0).trimmed().toUInt();
        const auto box = std::find_if(model.boxes.begin(), model.boxes.end(),
                                      [id](const aero::AeroBox& b) { return b.id == id; });
        const bool onWing = box != model.boxes.end() && box->componentCode == aero::component::Wing;
        rows << QString::fromLatin1(onWing ? wing : controlSurface);
    }
    return rows;
}

// The text of the last message shown, or nothing.
inline QString lastMessage(const Program& program)
{
    return program.ui.messages.empty() ? QString() : program.ui.messages.back().text;
}

// A right click on `item` of the Non Stationary tab's trim tree, answered with
// the menu entry `choice` (none: dismissed) and, when given, `file`.
inline void rightClick(Program& program, QTreeWidgetItem* item, std::optional<int> choice,
                       const QString& file = QString())
{
    auto* tree = program.control<QTreeWidget>(gui::tab::NonStationary, 1373);
    tree->setCurrentItem(item);
    program.ui.menuChoices.push_back(choice);
    if (!file.isEmpty())
        program.ui.files.push_back(file);
    emit tree->customContextMenuRequested(QPoint(5, 5));
}

inline QStringList itemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Every cell of a tree's top-level rows, row by row.
inline QStringList itemTexts(const QTreeWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        for (int c = 0; c < list->columnCount(); ++c)
            texts << list->topLevelItem(row)->text(c);
    return texts;
}

// Pixels of an image in one colour class.
struct PixelCensus {
    explicit PixelCensus(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                if (c == QColor(Qt::black))
                    ++black;
                else if (c == QColor(Qt::white))
                    ++white;
                else if (c.red() == 0 && c.green() == 0 && c.blue() > 100 && c.blue() < 200)
                    ++translucentBlue;
                else if (c.green() == 0 && c.blue() == 0 && c.red() > 100 && c.red() < 200)
                    ++translucentRed;
            }
        }
    }
    int black = 0;
    int white = 0;
    int translucentBlue = 0;
    int translucentRed = 0;
};

}  // namespace testing_support
