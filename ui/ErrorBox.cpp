#include "ui/ErrorBox.h"

#include "ui/LocalText.h"
#include "ui/UserDialogs.h"

#include <QMessageBox>

#include <exception>
#include <new>

namespace quarix {

QString ErrorBoxText(std::string_view message) {
    QString text = FromLocalBytes(message);
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        text += '.';
    }
    return text;
}

void ShowApplicationError(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

void RunHandler(UserDialogs& dialogs, const std::function<void()>& handler) noexcept {
    QString text;
    try {
        handler();
        return;
    } catch (const std::bad_alloc&) {
        // A file far too large to be a script ends here rather than in a crash.
        text = ErrorBoxText("Out of memory");
    } catch (const std::exception& error) {
        text = ErrorBoxText(error.what());
    } catch (...) {
        text = ErrorBoxText("");
    }
    try {
        dialogs.ShowError(text);
    } catch (...) {
        // The box itself failed; there is nowhere left to tell it.
    }
}

} // namespace quarix
