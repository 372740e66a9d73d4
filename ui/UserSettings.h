#pragma once

#include <QSettings>
#include <QString>

namespace quarix {

// The user's settings: an INI file in the user's configuration folder (on Linux
// ~/.config/Quarix/Quarix.ini) holding the recent files, the window's layout and the
// file dialogs' folders; tests move it with QSettings::setPath.
inline QSettings UserSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quarix"),
                     QStringLiteral("Quarix"));
}

} // namespace quarix
