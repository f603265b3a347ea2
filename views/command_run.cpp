#include "views/command_run.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace gui {

namespace {

constexpr qint64 pumpIntervalMs = 50;
// Between two pumps the command works at least this many times as long as
// the cheaper of the last two pumps took: where the windows are drawn without
// GL hardware (a remote display, a virtual machine), one repaint of a window
// with a GL view costs tens of milliseconds, which pumps every 50 ms would
// make the larger part of a command's time. That cost shows in every pump; a
// pump held up once from outside (the X server busy with another program or
// grabbed for a screenshot, the machine loaded) must not leave the user's
// "Cancel" or close unseen for four times the hold.
constexpr qint64 workPerPumpTime = 4;
constexpr int windowBarRange = 1000;

std::chrono::milliseconds windowDelay{500};
CommandRun* currentRun = nullptr;

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
        return true;
    default:
        return false;
    }
}

// How far `done` of `total` is, in thousandths: the steps of the bars.
int thousandths(unsigned done, unsigned total)
{
    return total == 0 ? 0 : int(std::min<unsigned long long>(windowBarRange, 1ULL * windowBarRange * done / total));
}

// A progress bar repaints itself at once whenever its value moves a pixel;
// in a window with a GL view, drawn without GL hardware, that is a redraw of
// the whole window each time. Every bar of a run is painted when the events
// are handled, so that the progress window and the tab's bar show the same.
void setValueUnpainted(QProgressBar& bar, int value)
{
    if (bar.value() == value)
        return;
    bar.setUpdatesEnabled(false);
    bar.setValue(value);
    bar.setUpdatesEnabled(true);
}

// A message posted by the program: one that comes while a command runs
// (posted before it or during it) waits for the run's end.
class PostedMessage : public QEvent {
public:
    explicit PostedMessage(Type type) : QEvent(type) {}
};

// The command's name, its progress and, where it can stop, "Cancel". Esc and
// closing the window ask the command to stop as "Cancel" does.
class ProgressWindow : public QWidget {
public:
    ProgressWindow(QWidget* owner, const QString& title, bool cancellable, bool& cancelRequested)
        : QWidget(owner ? owner->window() : nullptr, Qt::Dialog), cancelRequested_(cancelRequested)
    {
        setObjectName(QStringLiteral("commandProgress"));
        setWindowTitle(owner ? owner->window()->windowTitle() : QApplication::applicationName());
        column_ = new QVBoxLayout(this);
        caption_ = new QLabel(title);
        caption_->setObjectName(QStringLiteral("commandTitle"));
        column_->addWidget(caption_);
        bar_ = new QProgressBar;
        bar_->setObjectName(QStringLiteral("commandBar"));
        bar_->setRange(0, windowBarRange);
        bar_->setValue(0);
        bar_->setMinimumWidth(320);
        column_->addWidget(bar_);
        offerCancel(cancellable);
    }

    // Centred over the owner's window, or on the screen without one: a window
    // manager may place it itself, but none has to.
    void placeOverOwner()
    {
        adjustSize();
        const QWidget* owner = parentWidget();
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        const QRect area = owner ? owner->frameGeometry() : screen ? screen->availableGeometry() : QRect();
        if (area.isValid())
            move(area.center() - rect().center());
    }

    // A run that counts no steps (a wait of unknown length) shows a busy bar,
    // not one that stands at 0 % all along.
    void showProgress(unsigned done, unsigned total)
    {
        const int maximum = total == 0 ? 0 : windowBarRange;
        if (bar_->maximum() != maximum)
            bar_->setRange(0, maximum);
        setValueUnpainted(*bar_, thousandths(done, total));
    }

    // While the command waits for another writer: what for, a busy bar and
    // "Cancel".
    void showWait(const QString& awaited)
    {
        caption_->setText(awaited);
        offerCancel(true);
        showProgress(0, 0);
    }

    // The command's own title and "Cancel" again, once a wait is over.
    void showCommand(const QString& title, bool cancellable)
    {
        caption_->setText(title);
        offerCancel(cancellable);
    }

    void requestCancel()
    {
        if (!cancel_ || cancel_->isHidden())
            return;
        cancelRequested_ = true;
        cancel_->setEnabled(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            requestCancel();
        event->accept();
    }

    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        requestCancel();
    }

private:
    // "Cancel" shown or hidden; made when first offered.
    void offerCancel(bool offered)
    {
        if (!cancel_ && offered) {
            cancel_ = new QPushButton(QStringLiteral("Cancel"));
            cancel_->setObjectName(QStringLiteral("commandCancel"));
            auto* row = new QHBoxLayout;
            row->addStretch();
            row->addWidget(cancel_);
            column_->addLayout(row);
            connect(cancel_, &QPushButton::clicked, this, [this] { requestCancel(); });
        }
        if (cancel_)
            cancel_->setVisible(offered);
    }

    bool& cancelRequested_;
    QVBoxLayout* column_ = nullptr;
    QLabel* caption_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace

// How a bar stood before the command moved it.
struct BarBefore {
    QPointer<QProgressBar> bar;
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    bool begun = false;  // the command's progress began on it
};

struct CommandRun::State {
    QPointer<QWidget> owner;
    const QProgressBar* panelBar = nullptr;
    QString title;
    bool cancellable = false;
    bool cancelRequested = false;
    bool cancelOnClose = false;
    QPointer<QWidget> closeAfterRun;  // the owner's window, closed by the user meanwhile
    QString awaited;  // what a wait in progress waits for
    unsigned done = 0;
    unsigned total = 0;
    QElapsedTimer sinceStart;
    qint64 workedBeforeMs = 0;  // by the command before its run started
    QElapsedTimer sincePump;
    qint64 lastPumpMs = 0;    // how long the last pump took
    qint64 pumpBeforeMs = 0;  // and the one before it
    bool pumped = false;
    // A box that was modal before the command: its input waits like the rest.
    QPointer<QWidget> modalAtStart = QApplication::activeModalWidget();
    std::unique_ptr<ProgressWindow> window;
    std::vector<std::pair<QPointer<QObject>, QEvent::Type>> heldMessages;
    std::vector<BarBefore> barsBefore;
    std::unique_ptr<QObject> inputHold;

    // Input goes to the progress window and to the boxes the command opens.
    bool takesInput(const QWidget* widget) const
    {
        const QWidget* top = widget->window();
        if (window && top == window.get())
            return true;
        const QWidget* modal = QApplication::activeModalWidget();
        const QWidget* popup = QApplication::activePopupWidget();
        return (top == modal && modal != modalAtStart) || (popup && top == popup);
    }

    // The user closed `closed`, which stays open for now: the owner's window
    // stops a command that lets it, as "Cancel" does, and closes once the
    // run is over.
    void closedByUser(QWidget* closed)
    {
        if (!cancelOnClose || !owner || closed != owner->window())
            return;
        if (window)
            window->requestCancel();
        else
            cancelRequested = true;
        closeAfterRun = closed;
    }
};

namespace {

class InputHold : public QObject {
public:
    explicit InputHold(CommandRun::State& state);
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    CommandRun::State& state_;
};

}  // namespace

CommandRun::CommandRun(QWidget* owner, const QString& title, Cancel cancel, QProgressBar* panelBar,
                       std::chrono::milliseconds workedBefore)
{
    if (!currentRun)
        state_ = std::make_unique<State>();
    if (panelBar) {
        (currentRun ? currentRun : this)->keepBarBefore(panelBar);
        panelBar->setRange(0, 100);
        panelBar->setValue(0);
    }
    if (currentRun)
        return;
    state_->owner = owner;
    state_->panelBar = panelBar;
    state_->title = title;
    state_->cancellable = cancel != Cancel::NotOffered;
    state_->cancelOnClose = cancel == Cancel::OfferedAndOnClose;
    state_->sinceStart.start();
    state_->workedBeforeMs = workedBefore.count();
    state_->inputHold = std::make_unique<InputHold>(*state_);
    qApp->installEventFilter(state_->inputHold.get());
    QApplication::setOverrideCursor(Qt::BusyCursor);
    currentRun = this;
}

CommandRun::~CommandRun()
{
    if (!state_)
        return;
    currentRun = nullptr;
    QApplication::restoreOverrideCursor();
    state_->window.reset();
    // A command refused before it began leaves its bar as it found it.
    for (const BarBefore& before : state_->barsBefore)
        if (before.bar && (state_->cancelRequested || !before.begun)) {
            before.bar->setRange(before.minimum, before.maximum);
            before.bar->setValue(before.value);
        }
    qApp->removeEventFilter(state_->inputHold.get());
    for (const auto& [receiver, type] : state_->heldMessages)
        if (receiver)
            postAfterRun(receiver, type);
    // Closed as the user closes it, once the command's caller has finished.
    if (state_->closeAfterRun)
        QMetaObject::invokeMethod(state_->closeAfterRun.data(), &QWidget::close, Qt::QueuedConnection);
}

CommandRun* CommandRun::current()
{
    return currentRun;
}

void CommandRun::progress(unsigned done, unsigned total, const QProgressBar* bar)
{
    if (!state_) {
        if (currentRun)
            currentRun->progress(done, total, bar);
        return;
    }
    if (bar && state_->panelBar && bar != state_->panelBar) {
        keepAlive(false);
        return;
    }
    if (state_->cancelRequested) {
        keepAlive(false);
        return;
    }
    const bool started = state_->total != total || done < state_->done;
    const bool ended = done == total && done > state_->done;
    state_->done = done;
    state_->total = total;
    if (state_->window)
        state_->window->showProgress(done, total);
    // A bar that starts again is painted at once, and so is one that reaches
    // its end, before the command does what comes after its last step.
    keepAlive(started || ended);
}

void CommandRun::keepAliveWithoutProgress()
{
    if (!state_) {
        if (currentRun)
            currentRun->keepAliveWithoutProgress();
        return;
    }
    keepAlive(false);
}

bool CommandRun::cancelRequested() const
{
    if (!state_)
        return currentRun && currentRun->cancelRequested();
    return state_->cancelRequested;
}

void CommandRun::keepBarBefore(QProgressBar* bar)
{
    if (!state_) {
        if (currentRun)
            currentRun->keepBarBefore(bar);
        return;
    }
    if (!bar)
        return;
    for (const BarBefore& before : state_->barsBefore)
        if (before.bar == bar)
            return;
    state_->barsBefore.push_back({bar, bar->minimum(), bar->maximum(), bar->value()});
}

void CommandRun::progressBegins(QProgressBar* bar)
{
    if (!state_) {
        if (currentRun)
            currentRun->progressBegins(bar);
        return;
    }
    keepBarBefore(bar);
    for (BarBefore& before : state_->barsBefore)
        if (before.bar == bar)
            before.begun = true;
}

void CommandRun::runAside(const std::function<void()>& work)
{
    if (!state_) {
        if (currentRun)
            currentRun->runAside(work);
        else
            work();
        return;
    }
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        done = true;
        ended.notify_one();
    });
    for (;;) {
        std::unique_lock lock(mutex);
        if (ended.wait_for(lock, std::chrono::milliseconds(pumpIntervalMs), [&] { return done; }))
            break;
        lock.unlock();
        keepAlive(true);
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

common::WriterWait CommandRun::waitForWriter(const QString& awaited, const std::function<bool()>& free)
{
    if (!state_)
        return currentRun ? currentRun->waitForWriter(awaited, free)
                          : gui::waitForWriter(nullptr, awaited.toStdString(), free);
    State& s = *state_;
    s.awaited = awaited;
    if (s.window)
        s.window->showWait(awaited);
    common::WriterWait end = common::WriterWait::Free;
    while (!free()) {
        if (s.cancelRequested) {
            end = common::WriterWait::Stopped;
            break;
        }
        keepAlive(true);
        std::this_thread::sleep_for(common::writerPollInterval);
    }
    s.awaited.clear();
    if (s.window) {
        s.window->showCommand(s.title, s.cancellable);
        s.window->showProgress(s.done, s.total);
    }
    return end;
}

void CommandRun::postAfterRun(QObject* receiver, QEvent::Type type)
{
    QCoreApplication::postEvent(receiver, new PostedMessage(type));
}

void CommandRun::setProgressWindowDelay(std::chrono::milliseconds delay)
{
    windowDelay = delay;
}

std::chrono::milliseconds CommandRun::progressWindowDelay()
{
    return windowDelay;
}

void CommandRun::keepAlive(bool now)
{
    State& s = *state_;
    const qint64 pumpCostMs = std::min(s.lastPumpMs, s.pumpBeforeMs);
    if (!now && s.pumped && s.sincePump.elapsed() < std::max(pumpIntervalMs, workPerPumpTime * pumpCostMs))
        return;
    QElapsedTimer pump;
    pump.start();
    if (!s.window && s.workedBeforeMs + s.sinceStart.elapsed() >= windowDelay.count()) {
        s.window = std::make_unique<ProgressWindow>(s.owner, s.title, s.cancellable, s.cancelRequested);
        // Modal over the program's windows, but for a run that the closing of
        // its owner's window stops: Qt drops the window system's close of a
        // window that a modal one blocks. The input hold keeps the user's
        // input from the owner all the same. A box modal before the run
        // blocks the owner anyway, and would block this window too.
        const bool ownerClosable = s.cancelOnClose && !s.modalAtStart;
        s.window->setWindowModality(ownerClosable ? Qt::NonModal : Qt::ApplicationModal);
        s.window->showProgress(s.done, s.total);
        if (!s.awaited.isEmpty())
            s.window->showWait(s.awaited);
        s.window->placeOverOwner();
        s.window->show();
        s.window->raise();
        s.window->activateWindow();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The first pump also paints what was pending before the command.
    s.pumpBeforeMs = s.lastPumpMs;
    s.lastPumpMs = s.pumped ? pump.elapsed() : 0;
    s.sincePump.restart();
    s.pumped = true;
}

namespace {

InputHold::InputHold(CommandRun::State& state) : state_(state)
{
}

bool InputHold::eventFilter(QObject* target, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (dynamic_cast<const PostedMessage*>(event)) {
        state_.heldMessages.emplace_back(target, type);
        return true;
    }
    if (isUserInput(type)) {
        if (auto* widget = qobject_cast<QWidget*>(target))
            return !state_.takesInput(widget);
        if (type == QEvent::Shortcut) {
            const auto* shortcut = qobject_cast<QShortcut*>(target);
            const auto* parent = shortcut ? qobject_cast<QWidget*>(shortcut->parent()) : nullptr;
            return !(parent && state_.takesInput(parent));
        }
        return false;
    }
    if (type == QEvent::Close && event->spontaneous()) {
        auto* widget = qobject_cast<QWidget*>(target);
        if (widget && widget->isWindow() && !state_.takesInput(widget)) {
            state_.closedByUser(widget);
            event->ignore();
            return true;
        }
    }
    return false;
}

}  // namespace

common::WriterWait waitForWriter(QWidget* owner, const std::string& awaited, const std::function<bool()>& free)
{
    const QString text = QString::fromStdString(awaited);
    if (CommandRun* run = CommandRun::current())
        return run->waitForWriter(text, free);
    CommandRun run(owner, text, CommandRun::Cancel::Offered);
    return run.waitForWriter(text, free);
}

void ProgressReport::begin(unsigned total)
{
    total_ = total;
    done_ = 0;
    shownPercent_ = -1;
    CommandRun* run = CommandRun::current();
    if (run && bar_)
        run->progressBegins(bar_);
    stopped_ = cancelRequested();
    if (bar_ && !stopped_) {
        bar_->setRange(0, int(std::clamp<unsigned>(total, 1, INT_MAX)));
        setValueUnpainted(*bar_, 0);
    }
    show();
}

void ProgressReport::step()
{
    stopped_ = stopped_ || cancelRequested();
    if (done_ < total_)
        ++done_;
    // A step of a line reader moves the bar by a millionth: only a step that
    // moves it by a thousandth, or fills it, is worth setting.
    const bool moved = done_ == total_ || thousandths(done_, total_) != thousandths(done_ - 1, total_);
    if (bar_ && moved && !stopped_)
        setValueUnpainted(*bar_, int(std::min<unsigned>(done_, INT_MAX)));
    show();
}

bool ProgressReport::cancelRequested() const
{
    const CommandRun* run = CommandRun::current();
    return run && run->cancelRequested();
}

void ProgressReport::runAside(const std::function<void()>& work)
{
    if (CommandRun* run = CommandRun::current())
        run->runAside(work);
    else
        work();
}

void ProgressReport::show()
{
    if (CommandRun* run = CommandRun::current()) {
        run->progress(done_, total_, bar_);
        return;
    }
    // Without a run, only the bar is painted, and only when its percentage
    // moves; the reports of a command stopped by "Cancel" move nothing.
    if (stopped_)
        return;
    const int percent = total_ == 0 ? 0 : int(100ULL * done_ / total_);
    if (bar_ && percent != shownPercent_) {
        shownPercent_ = percent;
        bar_->repaint();
    }
}

}  // namespace gui
