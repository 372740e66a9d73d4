#include "ui/SigningSettings.h"

#include <QSettings>

namespace quarix {

namespace {

const QString kPkcs12Key = QStringLiteral("Signing/Pkcs12");
const QString kTimestampKey = QStringLiteral("Signing/TimestampServer");

// The user's settings file, as the recent files and the other choices use it.
QSettings UserSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quarix"),
                     QStringLiteral("Quarix"));
}

} // namespace

SigningSettings LoadSigningSettings() {
    const QSettings settings = UserSettings();
    return {settings.value(kPkcs12Key).toString(), settings.value(kTimestampKey).toString()};
}

void StoreSigningSettings(const SigningSettings& signing) {
    QSettings settings = UserSettings();
    settings.setValue(kPkcs12Key, signing.pkcs12.trimmed());
    settings.setValue(kTimestampKey, signing.timestampServer.trimmed());
}

} // namespace quarix
