#pragma once

#include <QString>

namespace quarix {

// How Create Executable signs installers: with the PKCS#12 file named here, and the
// time-stamping server when one is given. No certificate: installers are not signed. Kept
// in the user's settings file (beside the recent files); the certificate's password never
// is, it is asked at every signed compile.
struct SigningSettings {
    QString pkcs12;
    QString timestampServer;

    bool SignsInstallers() const { return !pkcs12.isEmpty(); }
};

SigningSettings LoadSigningSettings();
void StoreSigningSettings(const SigningSettings& settings);

} // namespace quarix
