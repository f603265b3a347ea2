#include "nodehub3/app/ui_services.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "views/message_box_text.h"

namespace nodehub3 {

namespace {

QMessageBox::Icon boxIcon(common::MessageIcon icon)
{
    switch (icon) {
    case common::MessageIcon::Information:
        return QMessageBox::Information;
    case common::MessageIcon::Warning:
        return QMessageBox::Warning;
    case common::MessageIcon::Error:
        return QMessageBox::Critical;
    case common::MessageIcon::Question:
        return QMessageBox::Question;
    case common::MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(common::Buttons buttons)
{
    switch (buttons) {
    case common::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case common::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case common::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case common::Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case common::Buttons::SaveDiscardCancel:
        return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    case common::Buttons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

common::Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return common::Answer::Cancel;
    case QMessageBox::Yes:
        return common::Answer::Yes;
    case QMessageBox::No:
        return common::Answer::No;
    case QMessageBox::Retry:
        return common::Answer::Retry;
    case QMessageBox::Save:
        return common::Answer::Save;
    case QMessageBox::Discard:
        return common::Answer::Discard;
    default:
        return common::Answer::Ok;
    }
}

}  // namespace

common::WriterWait UiServices::waitForWriter(const std::string& awaited, const std::function<bool()>& free)
{
    return gui::waitForWriter(nullptr, awaited, free);
}

void QtUiServices::message(const std::string& text, const std::string& caption,
                           common::MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), QString::fromStdString(caption), QString(), QMessageBox::Ok);
    gui::setFittedText(box, QString::fromStdString(text));
    box.exec();
}

common::Answer QtUiServices::ask(const std::string& text, const std::string& caption,
                                 common::Buttons buttons)
{
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString(),
                    boxButtons(buttons));
    // Qt makes "No" the box's escape button: its X and Esc would answer as
    // "No" does. A hidden "Cancel" takes that part, so a closed box says so.
    if (buttons == common::Buttons::YesNo)
        box.addButton(QMessageBox::Cancel)->hide();
    gui::setFittedText(box, QString::fromStdString(text));
    return answerOf(box.exec());
}

QString QtUiServices::openFileName(const QString& caption, const QString& filter)
{
    return QFileDialog::getOpenFileName(nullptr, caption, QString(), filter);
}

QString QtUiServices::saveFileName(const QString& caption, const QString& proposed,
                                   const QString& filter)
{
    return QFileDialog::getSaveFileName(nullptr, caption, proposed, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

int QtUiServices::choose(const std::string& text, const std::string& caption,
                         const std::vector<std::string>& choices, int fallback)
{
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString());
    gui::setFittedText(box, QString::fromStdString(text));
    std::vector<QPushButton*> buttons;
    for (const std::string& choice : choices)
        buttons.push_back(box.addButton(QString::fromStdString(choice), QMessageBox::AcceptRole));
    const auto fallbackIndex = static_cast<std::size_t>(fallback);
    if (fallbackIndex < buttons.size()) {
        box.setDefaultButton(buttons[fallbackIndex]);
        box.setEscapeButton(buttons[fallbackIndex]);
    }
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            return static_cast<int>(i);
    }
    return fallback;
}

}  // namespace nodehub3
