#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>

#include "views/message_box_text.h"
#include "views/ui_services.h"

namespace gui {

namespace {

QMessageBox::Icon boxIcon(common::MessageIcon icon)
{
    switch (icon) {
    case common::MessageIcon::Information: return QMessageBox::Information;
    case common::MessageIcon::Warning: return QMessageBox::Warning;
    case common::MessageIcon::Error: return QMessageBox::Critical;
    case common::MessageIcon::Question: return QMessageBox::Question;
    case common::MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(common::Buttons buttons)
{
    switch (buttons) {
    case common::Buttons::Ok: return QMessageBox::Ok;
    case common::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case common::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case common::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case common::Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case common::Buttons::SaveDiscardCancel:
        return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// A filter of extensions hides files named otherwise, among them the programs'
// own outputs ("run.dat_WKK"), and "*.*" hides names without a dot: an open
// dialog always offers every file as well.
QString withAllFiles(const QString& filter)
{
    static const QRegularExpression patterns(QStringLiteral("\\(([^)]*)\\)"));
    for (const QString& entry : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = patterns.match(entry);
        if (match.hasMatch() && match.captured(1).split(QLatin1Char(' ')).contains(QStringLiteral("*")))
            return filter;
    }
    return filter.isEmpty() ? QStringLiteral("All files (*)") : filter + QStringLiteral(";;All files (*)");
}

// The extension a save dialog gives a bare name under `entry` ("Name (*.mx2)"):
// the entry's one pattern's, or `fallback` for an entry of several or none.
QString suffixOfFilter(const QString& entry, const QString& fallback)
{
    static const QRegularExpression onePattern(QStringLiteral("\\(\\*\\.(\\w+)\\)"));
    const QRegularExpressionMatch match = onePattern.match(entry);
    return match.hasMatch() ? match.captured(1) : fallback;
}

common::Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return common::Answer::Cancel;
    case QMessageBox::Yes: return common::Answer::Yes;
    case QMessageBox::No: return common::Answer::No;
    case QMessageBox::Retry: return common::Answer::Retry;
    case QMessageBox::Save: return common::Answer::Save;
    case QMessageBox::Discard: return common::Answer::Discard;
    default: return common::Answer::Ok;
    }
}

}  // namespace

void QtUiServices::message(QWidget* owner, const QString& text, const QString& caption,
                           common::MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), caption, QString(), QMessageBox::Ok, owner);
    setFittedText(box, text);
    box.exec();
}

common::Answer QtUiServices::question(QWidget* owner, const QString& text, const QString& caption,
                                      common::Buttons buttons, common::MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), caption, QString(), boxButtons(buttons), owner);
    setFittedText(box, text);
    return answerOf(box.exec());
}

QString QtUiServices::openFile(QWidget* owner, const QString& filter, const QString& defaultSuffix)
{
    return fileDialog(owner, filter, defaultSuffix, false);
}

QStringList QtUiServices::openFiles(QWidget* owner, const QString& filter)
{
    QFileDialog dialog(owner, QString(), lastFolder_, withAllFiles(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QStringList paths = dialog.selectedFiles();
    rememberFolderOf(paths.constFirst());
    return paths;
}

QString QtUiServices::saveFile(QWidget* owner, const QString& filter, const QString& defaultSuffix)
{
    return fileDialog(owner, filter, defaultSuffix, true);
}

QString QtUiServices::folder(QWidget* owner, const QString& caption)
{
    const QString chosen = QFileDialog::getExistingDirectory(owner, caption, lastFolder_);
    if (!chosen.isEmpty())
        lastFolder_ = chosen;
    return chosen;
}

std::optional<QColor> QtUiServices::colour(QWidget* owner, const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial, owner);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QString> QtUiServices::textInput(QWidget* owner, const QString& caption,
                                               const QString& label, const QString& initial)
{
    bool accepted = false;
    const QString text =
        QInputDialog::getText(owner, caption, label, QLineEdit::Normal, initial, &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

std::optional<int> QtUiServices::popupMenuChoice(QWidget* owner, const QPoint& globalPosition,
                                                 const QStringList& items)
{
    QMenu menu(owner);
    for (const QString& item : items)
        menu.addAction(item);
    const QAction* chosen = menu.exec(globalPosition);
    if (!chosen)
        return std::nullopt;
    return int(menu.actions().indexOf(const_cast<QAction*>(chosen)));
}

QString QtUiServices::fileDialog(QWidget* owner, const QString& filter,
                                 const QString& defaultSuffix, bool save)
{
    QFileDialog dialog(owner, QString(), lastFolder_, save ? filter : withAllFiles(filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (save)
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, defaultSuffix](const QString& entry) {
            dialog.setDefaultSuffix(suffixOfFilter(entry, defaultSuffix));
        });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString path = dialog.selectedFiles().constFirst();
    rememberFolderOf(path);
    return path;
}

void QtUiServices::rememberFolderOf(const QString& path)
{
    lastFolder_ = QFileInfo(path).absolutePath();
}

}  // namespace gui
