#pragma once

#include "ui/Launcher.h"

#include <QDialog>

#include <memory>

namespace quarix {

// The About box: the program's icon, title and version, and a few links. Made once at
// start-up and hidden; "About" shows it modally. Its colours come from the palette, and
// the links' are made readable on it, in light and dark themes alike.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    // executablePath: the running program, whose version makes the title line.
    // Without a launcher the links open through the desktop.
    explicit AboutDialog(const QString& executablePath,
                         std::unique_ptr<Launcher> launcher = nullptr, QWidget* parent = nullptr);
    ~AboutDialog() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowTitleLine(const QString& executablePath);
    void ShowColours();
    void Open(const QUrl& target);

    std::unique_ptr<Launcher> launcher_;
};

} // namespace quarix
