#pragma once
// Every modal dialog of a program goes through one UiServices object: the real
// one opens Qt's dialogs, tests script the answers and record what was shown,
// so no modal box ever blocks a test. The programs with 3-D views share it; it
// keeps the namespace of the program that introduced it.

#include <optional>

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "common/core_ui.h"

class QWidget;

namespace gui {

class UiServices {
public:
    virtual ~UiServices() = default;

    virtual void message(QWidget* owner, const QString& text, const QString& caption,
                         common::MessageIcon icon) = 0;
    virtual common::Answer question(QWidget* owner, const QString& text, const QString& caption,
                                    common::Buttons buttons, common::MessageIcon icon) = 0;
    // A path, or empty when the user cancelled. `filter` is in Qt's form,
    // "Text Files (*.dat);;All Files (*.*)"; a name typed without suffix gets
    // `defaultSuffix`.
    virtual QString openFile(QWidget* owner, const QString& filter,
                             const QString& defaultSuffix) = 0;
    // Several existing files at once; empty when the user cancelled.
    virtual QStringList openFiles(QWidget* owner, const QString& filter) = 0;
    // Accepts new names and confirms overwriting an existing file.
    virtual QString saveFile(QWidget* owner, const QString& filter,
                             const QString& defaultSuffix) = 0;
    virtual QString folder(QWidget* owner, const QString& caption) = 0;
    virtual std::optional<QColor> colour(QWidget* owner, const QColor& initial) = 0;
    virtual std::optional<QString> textInput(QWidget* owner, const QString& caption,
                                             const QString& label, const QString& initial) = 0;
    // Index of the chosen item of a popup menu at `globalPosition`, or nullopt.
    virtual std::optional<int> popupMenuChoice(QWidget* owner, const QPoint& globalPosition,
                                               const QStringList& items) = 0;
};

// Qt's standard dialogs. File dialogs start in the folder of the last file or
// folder picked, never in the process's current directory; open dialogs offer
// "All files (*)" after the filter's own entries.
class QtUiServices : public UiServices {
public:
    void message(QWidget* owner, const QString& text, const QString& caption,
                 common::MessageIcon icon) override;
    common::Answer question(QWidget* owner, const QString& text, const QString& caption,
                            common::Buttons buttons, common::MessageIcon icon) override;
    QString openFile(QWidget* owner, const QString& filter, const QString& defaultSuffix) override;
    QStringList openFiles(QWidget* owner, const QString& filter) override;
    QString saveFile(QWidget* owner, const QString& filter, const QString& defaultSuffix) override;
    QString folder(QWidget* owner, const QString& caption) override;
    std::optional<QColor> colour(QWidget* owner, const QColor& initial) override;
    std::optional<QString> textInput(QWidget* owner, const QString& caption, const QString& label,
                                     const QString& initial) override;
    std::optional<int> popupMenuChoice(QWidget* owner, const QPoint& globalPosition,
                                       const QStringList& items) override;

private:
    QString fileDialog(QWidget* owner, const QString& filter, const QString& defaultSuffix,
                       bool save);
    void rememberFolderOf(const QString& path);

    QString lastFolder_;
};

}  // namespace gui
