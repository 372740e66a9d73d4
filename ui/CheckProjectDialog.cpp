/*
 * Builds a dialog that shows the findings of a project check and passes the user's choices on as
 * signals. The constructor makes the widgets once; each ShowProblems call then replaces the
 * findings and sets anew what is visible, so one dialog can serve repeated checks. It changes
 * nothing in the project itself: choosing a problem or asking for new files only emits a signal.
 */
#include "ui/CheckProjectDialog.h"

#include "ui/ProblemList.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quarix {

CheckProjectDialog::CheckProjectDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CheckProjectDialog"));
    setWindowTitle(QStringLiteral("Check Project"));
    resize(760, 320);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("CheckSummary"));
    summary_->setWordWrap(true);
    list_ = new ProblemList(this);
    connect(list_, &ProblemList::PlaceChosen, this, &CheckProjectDialog::PlaceChosen);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so the box reports it through rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    addNewFiles_ =
        buttons->addButton(QStringLiteral("Add &New Files"), QDialogButtonBox::ActionRole);
    addNewFiles_->setObjectName(QStringLiteral("AddNewFilesButton"));
    addNewFiles_->setToolTip(QStringLiteral("Add the files new in the folders added whole, each to "
                                            "the folder of the rows it joins"));
    // Otherwise Enter could press this button while it has the focus or comes first as the
    // dialog's automatic default.
    addNewFiles_->setAutoDefault(false);
    addNewFiles_->hide();
    connect(addNewFiles_, &QPushButton::clicked, this, &CheckProjectDialog::AddNewFilesChosen);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
}

void CheckProjectDialog::ShowProblems(std::vector<Problem> problems) {
    const bool none = problems.empty();
    const bool errors = HasErrors(problems);
    addNewFiles_->setVisible(
        std::any_of(problems.begin(), problems.end(), [](const Problem& problem) {
            return problem.remedy == ProblemRemedy::AddNewFiles;
        }));
    // The count, like the two flags above, must be taken before the list is moved from below.
    const QString count = QString::fromStdString(ProblemCountText(problems));
    list_->ShowProblems(std::move(problems));
    list_->setVisible(!none);
    if (none) {
        summary_->setText(QStringLiteral("No problems found: makensis can build the installer."));
        return;
    }
    // Only the first character is raised, as the count opens the sentence; a leading digit stays
    // as it is.
    summary_->setText((errors ? QStringLiteral("%1. Create Executable builds nothing until the "
                                               "errors are fixed. ")
                              : QStringLiteral("%1. The installer can be built. "))
                          .arg(count.left(1).toUpper() + count.mid(1)) +
                      QStringLiteral("Double-click a problem to select its row."));
}

} // namespace quarix
