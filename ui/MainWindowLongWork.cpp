// Long work of the main window's commands, run beside the event loop.
#include "ui/MainWindow.h"

#include "ui/BackgroundWork.h"

namespace quarix {

bool MainWindow::RunLongWork(const WorkDescription& description,
                             const std::function<void(WorkControl&)>& work) {
    // The work reads the project on another thread: nothing may change it meanwhile,
    // and a command that comes in (a timer's, a drop's) waits for another time.
    busy_ = true;
    struct EndBusy {
        bool& busy;
        ~EndBusy() { busy = false; }
    } endBusy{busy_};
    return RunInBackground(this, description, work);
}

} // namespace quarix
