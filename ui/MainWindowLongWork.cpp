// Long work of the main window's commands, run beside the event loop.
#include "ui/MainWindow.h"

#include "ui/BackgroundWork.h"
#include "ui/DropFiles.h"

namespace quarix {

bool MainWindow::RunLongWork(const WorkDescription& description,
                             const std::function<void(WorkControl&)>& work) {
    // The work reads the project on another thread: nothing may change it meanwhile,
    // and a command that comes in (a timer's, a drop's) waits for another time.
    struct EndBusy {
        bool& busy;
        bool before;
        DropFiles* drops;
        ~EndBusy() {
            busy = before;
            if (drops != nullptr) {
                drops->SetPaused(before);
            }
        }
    } endBusy{busy_, busy_, findChild<DropFiles*>()};
    busy_ = true;
    if (endBusy.drops != nullptr) {
        endBusy.drops->SetPaused(true);
    }
    return RunInBackground(this, description, work);
}

} // namespace quarix
