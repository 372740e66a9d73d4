#include "ui/SetupGridView.h"

namespace quarix {

void SetupGridView::CommitPendingEdit() {
    if (state() != EditingState) {
        return;
    }
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
    }
}

} // namespace quarix
