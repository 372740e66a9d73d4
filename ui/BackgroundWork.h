#pragma once

#include "platform/WorkControl.h"

#include <QString>

#include <chrono>
#include <functional>

class QWidget;

namespace quarix {

// When the window shows that long work is under way.
struct WorkDelays {
    std::chrono::milliseconds busyPointer{500};
    std::chrono::milliseconds progress{2000};
};

// What the progress display says: "<what>", then "<done> of <total> <items>", or
// "<done> <items> so far" when the total is not known (0).
struct WorkDescription {
    QString what;
    QString items;
    size_t total = 0;
};

// Runs `work` on a worker thread and waits for it while the application keeps answering:
// it repaints, serves the clipboard and runs its timers, but takes no input until the
// work is done. After `busyPointer` the pointer shows that it is busy; after `progress`
// an application-modal progress display with Cancel appears. Cancel asks the work to
// stop (through its WorkControl) and waits until it has.
// Returns true when the work ran to its end; false when it was cancelled, and then its
// result is to be thrown away. What the work throws is thrown here, on the caller's thread.
// `work` must touch nothing that the caller's thread changes while it runs.
bool RunInBackground(QWidget* window, const WorkDescription& description,
                     const std::function<void(WorkControl&)>& work);

// The delays for every later call; tests set them to zero to see the display at once.
void SetWorkDelays(const WorkDelays& delays);

// Called on the caller's thread just before the work starts, with its control (tests ask
// it to stop there, as a Cancel that comes before the work has done anything).
void SetWorkStartHook(std::function<void(WorkControl&)> hook);

} // namespace quarix
