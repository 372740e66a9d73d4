#include "ui/LanguagePicker.h"

#include "model/LanguageList.h"
#include "model/Strings.h"
#include "ui/LocalText.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>
#include <unordered_set>

namespace quarix {

LanguagePicker::LanguagePicker(const QStringList& available, QWidget* parent)
    : QComboBox(parent), languages_(new QStandardItemModel(this)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    for (const QString& language : available) {
        auto* item = new QStandardItem(language);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        languages_->appendRow(item);
    }
    setModel(languages_);
    // The text is a list: completing it to one language name would undo the list.
    setCompleter(nullptr);
    // No language is the picker's own: the row's text, set next, checks those it names.
    setCurrentIndex(-1);
    setMaxVisibleItems(20);
    // A click or Space on a language toggles it; the combo box must not take the row's
    // text as its own and close.
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    connect(this, &QComboBox::editTextChanged, this, &LanguagePicker::CheckNamedLanguages);
}

void LanguagePicker::ToggleLanguageAt(int row) {
    QStandardItem* item = languages_->item(row);
    if (item == nullptr) {
        return;
    }
    const std::string language = ToLocalBytes(item->text());
    // The list as typed; an empty text implies no language here, so that the first
    // language checked becomes the only one.
    const std::string typed = ToLocalBytes(currentText());
    std::vector<std::string> languages;
    if (!Strings::TrimView(typed).empty()) {
        languages = LanguagesOf(typed);
    }
    const auto at = std::find(languages.begin(), languages.end(), language);
    if (at != languages.end()) {
        languages.erase(at);
    } else {
        languages.push_back(language);
    }
    setEditText(FromLocalBytes(JoinLanguages(languages)));
}

bool LanguagePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = view()->indexAt(mouse->position().toPoint());
        if (index.isValid()) {
            ToggleLanguageAt(index.row());
        }
        return true;
    }
    if (watched == view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            ToggleLanguageAt(view()->currentIndex().row());
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void LanguagePicker::CheckNamedLanguages(const QString& text) {
    const std::vector<std::string> named = LanguagesOf(ToLocalBytes(text));
    const std::unordered_set<std::string> set(named.begin(), named.end());
    // Quietly: the combo box would take a changed row's text for its own.
    const QSignalBlocker quiet(languages_);
    for (int row = 0; row < languages_->rowCount(); ++row) {
        QStandardItem* item = languages_->item(row);
        const bool checked = set.contains(ToLocalBytes(item->text()));
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    view()->viewport()->update();
}

} // namespace quarix
