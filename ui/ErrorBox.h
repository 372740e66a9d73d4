#pragma once

#include <QString>

#include <functional>
#include <string_view>

class QWidget;

namespace quarix {

class UserDialogs;

// The application title: the caption of the error box.
inline constexpr const char* kApplicationTitle = "Quarix";

// The error box's text: the message, with a period appended when its last byte
// sorts after ".".
QString ErrorBoxText(std::string_view message);

// The application's error box itself: caption "Quarix", error icon, OK.
void ShowApplicationError(QWidget* parent, const QString& text);

// Runs a command's handler. Whatever it raises ends the handler and is shown in the
// error box; nothing escapes into the event loop, and the program goes on with the
// state reached.
void RunHandler(UserDialogs& dialogs, const std::function<void()>& handler) noexcept;

} // namespace quarix
