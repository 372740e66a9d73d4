/*
 * Runs a function on a thread of its own while the caller waits in a nested event loop, so windows
 * still repaint but the call returns only after the thread has ended. A timer on the waiting side
 * shows the busy pointer and then a progress display once their delays have passed. Both sides
 * meet in the WorkControl: the display reads the count from it and passes a cancel on through it.
 */
#include "ui/BackgroundWork.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <memory>

namespace quarix {

namespace {

WorkDelays& Delays() {
    static WorkDelays delays;
    return delays;
}

std::function<void(WorkControl&)>& StartHook() {
    static std::function<void(WorkControl&)> hook;
    return hook;
}

// How often the waiting side looks at the clock and the count.
constexpr int kLookEveryMs = 50;
// The display counts in whole units; percentages need a range below int's.
constexpr int kProgressSteps = 1000;

QString ProgressText(const WorkDescription& description, size_t done) {
    const QLocale locale;
    if (description.items.isEmpty()) {
        return description.what;
    }
    if (description.total == 0) {
        return QStringLiteral("%1\n%2 %3 so far")
            .arg(description.what, locale.toString(static_cast<qulonglong>(done)),
                 description.items);
    }
    // All markers are replaced in one pass, so a "%1" inside the description's own text stays as
    // it is.
    return QStringLiteral("%1\n%2 of %3 %4")
        .arg(description.what, locale.toString(static_cast<qulonglong>(done)),
             locale.toString(static_cast<qulonglong>(description.total)), description.items);
}

// The busy pointer for as long as it is held.
class BusyPointer {
public:
    void Show() {
        // Override pointers stack up and Show is called on every tick, so only the first call may
        // add one; the destructor takes off exactly that one.
        if (!shown_) {
            QApplication::setOverrideCursor(Qt::BusyCursor);
            shown_ = true;
        }
    }
    ~BusyPointer() {
        if (shown_) {
            QApplication::restoreOverrideCursor();
        }
    }

private:
    bool shown_ = false;
};

} // namespace

void SetWorkDelays(const WorkDelays& delays) {
    Delays() = delays;
}

void SetWorkStartHook(std::function<void(WorkControl&)> hook) {
    StartHook() = std::move(hook);
}

bool RunInBackground(QWidget* window, const WorkDescription& description,
                     const std::function<void(WorkControl&)>& work) {
    WorkControl control;
    // The hook runs on the calling thread before the worker exists, with the same control the work
    // gets.
    if (StartHook()) {
        StartHook()(control);
    }
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work(control);
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is kept here
            // and thrown again on the calling thread after the wait.
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);

    // A copy, so changing the delays during a run affects only later runs.
    const WorkDelays delays = Delays();
    BusyPointer busy;
    std::unique_ptr<QProgressDialog> progress;
    bool cancelled = false;
    QElapsedTimer clock;
    QTimer look;
    look.setInterval(kLookEveryMs);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        // The thread may say it has finished before it counts as finished: looked at again.
        if (thread->isFinished()) {
            loop.quit();
            return;
        }
        const auto elapsed = std::chrono::milliseconds(clock.elapsed());
        if (elapsed >= delays.busyPointer) {
            busy.Show();
        }
        if (!progress && elapsed >= delays.progress) {
            progress = std::make_unique<QProgressDialog>(window);
            progress->setObjectName(QStringLiteral("WorkProgress"));
            progress->setWindowTitle(description.what);
            progress->setWindowModality(Qt::ApplicationModal);
            // The count can reach the total before the work returns; the display must not reset or
            // close itself then.
            progress->setAutoReset(false);
            progress->setAutoClose(false);
            progress->setMinimumDuration(0);
            progress->setRange(0, description.total == 0 ? 0 : kProgressSteps);
            QObject::connect(progress.get(), &QProgressDialog::canceled, &loop, [&] {
                cancelled = true;
                // This only asks: the loop below goes on waiting until the work returns.
                control.AskToStop();
                progress->setLabelText(description.what + QStringLiteral("\nCancelling..."));
                // The button is busy sending this signal: it is disabled, not deleted.
                if (auto* button = progress->findChild<QPushButton*>()) {
                    button->setEnabled(false);
                }
            });
            progress->show();
            // From here the modal display keeps input from the window, and takes its own.
            loop.quit();
        }
        // After a cancel the label is left alone, or the next tick would overwrite
        // "Cancelling...".
        if (progress && !cancelled) {
            const size_t done = control.Done();
            progress->setLabelText(ProgressText(description, done));
            if (description.total != 0) {
                // 5 of 20 gives 250 steps; a count above the total is held at 1000.
                progress->setValue(static_cast<int>(std::min<size_t>(done, description.total) *
                                                    kProgressSteps / description.total));
            }
        }
    });

    clock.start();
    look.start();
    thread->start();
    // The loop also quits when the display appears, and is then entered again with user input let
    // through. Until that moment input is held back, so the window cannot be used during the work.
    while (!thread->isFinished()) {
        loop.exec(progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    thread->wait();
    look.stop();
    progress.reset();
    if (failure) {
        std::rethrow_exception(failure);
    }
    // A stop asked for by other means than the button, such as the hook, also gives false.
    return !cancelled && !control.StopAsked();
}

} // namespace quarix
