/*
 * Edits a certificate path and a time-stamp server in a form filled from the given settings. OK
 * and Cancel only close the dialog with a result, and nothing here is stored. The values leave
 * through Settings(), which reads the fields as they stand whichever button was pressed.
 */
#include "ui/SigningDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quarix {

SigningDialog::SigningDialog(const SigningSettings& settings, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SigningDialog"));
    setWindowTitle(QStringLiteral("Signing"));
    auto* form = new QFormLayout(this);

    auto* intro = new QLabel(
        QStringLiteral("Create Executable signs the installer and its uninstaller with this "
                       "code-signing certificate (a PKCS#12 file, .p12 or .pfx). Its password "
                       "is asked at every compile and never stored. Leave the certificate "
                       "empty to build unsigned installers."),
        this);
    intro->setWordWrap(true);
    form->addRow(intro);

    pkcs12_ = new QLineEdit(settings.pkcs12, this);
    pkcs12_->setObjectName(QStringLiteral("Pkcs12"));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
    connect(browse, &QPushButton::clicked, this, &SigningDialog::ChooseCertificate);
    // The row has no parent until addRow takes it over. The stretch of 1 gives spare width to the
    // field, not to the button.
    auto* certificateRow = new QHBoxLayout;
    certificateRow->addWidget(pkcs12_, 1);
    certificateRow->addWidget(browse);
    // A row of two controls has no buddy of its own: the label's key goes to the field.
    auto* certificateLabel = new QLabel(QStringLiteral("&Certificate:"), this);
    certificateLabel->setBuddy(pkcs12_);
    form->addRow(certificateLabel, certificateRow);

    timestamp_ = new QLineEdit(settings.timestampServer, this);
    timestamp_->setObjectName(QStringLiteral("TimestampServer"));
    timestamp_->setPlaceholderText(QStringLiteral("http://timestamp.example.com (optional)"));
    form->addRow(QStringLiteral("&Time-stamp server:"), timestamp_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

SigningSettings SigningDialog::Settings() const {
    // Trimming makes a field of blanks come back empty, and an empty pkcs12 is what
    // SignsInstallers() takes as no signing.
    return {pkcs12_->text().trimmed(), timestamp_->text().trimmed()};
}

void SigningDialog::ChooseCertificate() {
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("Code-signing certificate"), pkcs12_->text(),
        QStringLiteral("PKCS#12 files (*.p12 *.pfx);;All files (*)"));
    // A cancelled file dialog returns an empty string, so the path already in the field is kept.
    if (!chosen.isEmpty()) {
        // Qt returns paths with forward slashes; on Windows C:/keys/my.p12 is shown as
        // C:\keys\my.p12.
        pkcs12_->setText(QDir::toNativeSeparators(chosen));
    }
}

} // namespace quarix
