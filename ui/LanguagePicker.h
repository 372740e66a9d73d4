#pragma once

#include <QComboBox>
#include <QStringList>

class QStandardItemModel;

namespace quarix {

// Edits the installer's languages: the text is the list ("German, English", the first
// the installer's default), and the drop-down holds every language NSIS provides with a
// check box each. Checking one appends it to the list, unchecking removes it; the list
// stays open while languages are picked. Typed text checks the languages it names.
class LanguagePicker : public QComboBox {
    Q_OBJECT

public:
    LanguagePicker(const QStringList& available, QWidget* parent = nullptr);

    // Checks or unchecks the language of the drop-down's row, as a click on it does.
    void ToggleLanguageAt(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckNamedLanguages(const QString& text);

    QStandardItemModel* languages_;
};

} // namespace quarix
