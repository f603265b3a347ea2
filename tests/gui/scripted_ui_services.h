#pragma once
// UiServices for tests: answers every dialog from a script and records what
// the program showed. An unscripted file dialog counts as cancelled, an
// unscripted question gets its first button and an unscripted menu is dismissed.

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <QPoint>
#include <QString>
#include <QStringList>

#include "views/ui_services.h"

namespace testing_support {

struct ShownBox {
    QString text;
    QString caption;
};

class ScriptedUiServices : public gui::UiServices {
public:
    void message(QWidget*, const QString& text, const QString& caption,
                 common::MessageIcon) override
    {
        messages.push_back({text, caption});
        if (onMessage)
            onMessage(messages.back());
    }
    common::Answer question(QWidget*, const QString& text, const QString& caption,
                            common::Buttons buttons, common::MessageIcon) override
    {
        questions.push_back({text, caption});
        if (answers.empty())
            return common::firstButton(buttons);
        const common::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString openFile(QWidget*, const QString& filter, const QString&) override
    {
        fileFilters.push_back(filter);
        return nextFile();
    }
    // Each scripted answer is one selection, its paths separated by '\n'.
    QStringList openFiles(QWidget*, const QString& filter) override
    {
        fileFilters.push_back(filter);
        const QString chosen = nextFile();
        return chosen.isEmpty() ? QStringList() : chosen.split(QLatin1Char('\n'));
    }
    QString saveFile(QWidget*, const QString& filter, const QString&) override
    {
        fileFilters.push_back(filter);
        return nextFile();
    }
    QString folder(QWidget*, const QString&) override { return nextFile(); }
    std::optional<QColor> colour(QWidget*, const QColor&) override { return std::nullopt; }
    std::optional<QString> textInput(QWidget*, const QString&, const QString&,
                                     const QString&) override
    {
        return std::nullopt;
    }
    std::optional<int> popupMenuChoice(QWidget*, const QPoint& position, const QStringList& items) override
    {
        menus.push_back({position, items});
        if (menuChoices.empty())
            return std::nullopt;
        const std::optional<int> choice = menuChoices.front();
        menuChoices.pop_front();
        return choice;
    }

    std::deque<QString> files;  // answers of the file and folder dialogs; "" cancels
    std::deque<common::Answer> answers;
    std::vector<ShownBox> messages;
    // Called as each message comes up, to see what the windows show beside it.
    std::function<void(const ShownBox&)> onMessage;
    std::vector<ShownBox> questions;
    std::vector<QString> fileFilters;
    std::deque<std::optional<int>> menuChoices;  // answers of the popup menus; nullopt dismisses
    struct ShownMenu {
        QPoint position;
        QStringList items;
    };
    std::vector<ShownMenu> menus;

private:
    QString nextFile()
    {
        if (files.empty())
            return QString();
        const QString file = files.front();
        files.pop_front();
        return file;
    }
};

}  // namespace testing_support
