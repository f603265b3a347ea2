#pragma once
// Two modeless dialogs that add marks to the active plot: a reference speed on
// the speed axis, and a structural damping line across the damping pane. Each
// stays open after "Add", so that several marks can be added in turn.

#include <QDialog>

class QLineEdit;

namespace gui {
class UiServices;
}

namespace vibrascan {

class PlotWindow;

class RefSpeedDialog : public QDialog {
    Q_OBJECT
public:
    RefSpeedDialog(PlotWindow& plots, gui::UiServices& ui, QWidget* parent = nullptr);

private:
    void addReference();

    PlotWindow& plots_;
    gui::UiServices& ui_;
    QLineEdit* posInp_;
    QLineEdit* capInp_;
};

class DampLineDialog : public QDialog {
    Q_OBJECT
public:
    DampLineDialog(PlotWindow& plots, gui::UiServices& ui, QWidget* parent = nullptr);

private:
    void writeCaption();
    void addLine();

    PlotWindow& plots_;
    gui::UiServices& ui_;
    QLineEdit* sdampInp_;
    QLineEdit* captionInp_;
};

}  // namespace vibrascan
