// The version commands: Copy version information and the About box.
#include "ui/TForm1.h"

#include "ui/FileListModel.h"
#include "ui/SetupGridView.h"
#include "ui/SetupRowsModel.h"
#include "ui/UserDialogs.h"
#include "versioninfo/CopyVersionInformation.h"

#include <QDialog>

namespace quarix {

void TForm1::Copyversioninformation1Click() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        return;
    }
    const std::string path = fileModel_->EntryAt(rows.front()).path;
    // A value typed in the grid is taken first, so the reset below cannot lose it.
    setup_->CommitPendingEdit();
    setupModel_->ResetWith([&] { CopyVersionInformation(path, project_.setup); });
}

void TForm1::About1Click() {
    if (formAbout_ != nullptr) {
        dialogs_->RunModal(*formAbout_);
    }
}

} // namespace quarix
