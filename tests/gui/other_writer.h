#pragma once
// Another program that writes a file while a command waits for it: the test
// process holds the file's writers' lock and watches the progress window.
// Once the window tells the wait and the program's window has repainted
// during it, the other program is stopped by "Cancel", or frees the lock.

#include <chrono>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "common/core_ui.h"
#include "common/writer_lock.h"
#include "views/command_run.h"

namespace testing_support {

class OtherWriter : public QObject {
public:
    enum class Then { Cancel, Free };

    // Holds the lock of `file` until `then`, watching the paints of `window`.
    OtherWriter(const std::filesystem::path& file, QWidget* window, Then then) : window_(window), then_(then)
    {
        std::string error;
        if (!lock_.take(file, common::SilentUi::instance(), error))
            qFatal("%s", error.c_str());
        gui::CommandRun::setProgressWindowDelay(std::chrono::milliseconds(0));
        qApp->installEventFilter(this);
        connect(&tick_, &QTimer::timeout, this, [this] { look(); });
        tick_.start(10);
    }

    ~OtherWriter() override
    {
        qApp->removeEventFilter(this);
        gui::CommandRun::setProgressWindowDelay(std::chrono::milliseconds(500));
    }

    bool eventFilter(QObject* target, QEvent* event) override
    {
        const auto* widget = qobject_cast<QWidget*>(target);
        if (event->type() == QEvent::Paint && widget && widget->window() == window_ && !told.isEmpty() && !acted)
            ++paintsDuringWait;
        return false;
    }

    QString told;               // what the progress window said while the command waited
    bool busy = false;          // its bar counted no steps meanwhile
    bool cancelOffered = false;
    int paintsDuringWait = 0;   // of the program's window
    bool acted = false;         // "Cancel" pressed or the lock freed

private:
    void look()
    {
        QWidget* progress = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("commandProgress") && w->isVisible())
                progress = w;
        if (acted || !progress)
            return;
        const QString text = progress->findChild<QLabel*>(QStringLiteral("commandTitle"))->text();
        if (!text.startsWith(QStringLiteral("Waiting for ")))
            return;
        auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("commandCancel"));
        if (told.isEmpty()) {
            told = text;
            busy = progress->findChild<QProgressBar*>(QStringLiteral("commandBar"))->maximum() == 0;
            cancelOffered = cancel && cancel->isVisible();
            window_->update();
        }
        // A few seconds at most for the repaint, on a loaded machine.
        if (paintsDuringWait == 0 && ++looksWithoutPaint_ < 300)
            return;
        acted = true;
        if (then_ == Then::Free)
            lock_.release();
        else if (cancel)
            cancel->click();
    }

    common::WriterLock lock_;
    QPointer<QWidget> window_;
    Then then_;
    QTimer tick_;
    int looksWithoutPaint_ = 0;
};

}  // namespace testing_support
