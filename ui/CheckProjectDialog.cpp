#include "ui/CheckProjectDialog.h"

#include "ui/ProblemList.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
}

void CheckProjectDialog::ShowProblems(const std::vector<Problem>& problems) {
    list_->ShowProblems(problems);
    list_->setVisible(!problems.empty());
    if (problems.empty()) {
        summary_->setText(QStringLiteral("No problems found: makensis can build the installer."));
        return;
    }
    const QString count = QString::fromStdString(ProblemCountText(problems));
    summary_->setText((HasErrors(problems)
                           ? QStringLiteral("%1. Create Executable builds nothing until the "
                                            "errors are fixed. ")
                           : QStringLiteral("%1. The installer can be built. "))
                          .arg(count.left(1).toUpper() + count.mid(1)) +
                      QStringLiteral("Double-click a problem to select its row."));
}

} // namespace quarix
