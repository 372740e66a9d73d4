#pragma once

#include "ui/SigningSettings.h"

#include <QDialog>

class QLineEdit;

namespace quarix {

// Action > Signing...: the certificate that Create Executable signs installers with, and
// the time-stamping server. An empty certificate turns signing off.
class SigningDialog : public QDialog {
    Q_OBJECT

public:
    explicit SigningDialog(const SigningSettings& settings, QWidget* parent = nullptr);

    SigningSettings Settings() const;

private:
    void ChooseCertificate();

    QLineEdit* pkcs12_ = nullptr;
    QLineEdit* timestamp_ = nullptr;
};

} // namespace quarix
