/*
 * Makes, fills and reads the editors for the value column, and paints a small sign on cells that
 * have an input aid. The aid of the row, asked of the rows model, decides both the editor made and
 * the sign drawn. Combo boxes move their text through the edit line, and other editors leave that
 * to the base class. Each editor made here gets a single-line validator, except one from the base
 * class that is not a line edit.
 */
#include "ui/SetupDelegate.h"

#include "model/MainProgram.h"
#include "platform/NsisLanguages.h"
#include "platform/NsisLocation.h"
#include "ui/EllipsisLineEdit.h"
#include "ui/LanguagePicker.h"
#include "ui/LocalText.h"
#include "ui/SetupRowsModel.h"
#include "ui/SingleLineValidator.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

namespace quarix {

// The model, the files and the start-up data are kept by reference and must outlive the delegate;
// in return each editor sees their state at the time it opens.
SetupDelegate::SetupDelegate(const SetupRowsModel& model, const FileEntries& files,
                             const StartupData& startup, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), files_(files), startup_(startup) {}

// Returning null for the other columns means that no editor opens there. The const_casts below are
// needed because this override is const while the signals are not.
QWidget* SetupDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    if (index.column() != SetupRowsModel::Value) {
        return nullptr;
    }
    const SetupRows::Aid& aid = model_.AidAt(index.row());
    if (aid.kind == InputAid::Choices) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName("SetupChoices");
        combo->setEditable(true);
        // Typed text becomes the cell's value but is not added to the list of choices.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setValidator(new SingleLineValidator(combo));
        for (const std::string& choice : ChoicesWithPrograms(aid, files_)) {
            combo->addItem(FromLocalBytes(choice));
        }
        // A choice picked from the list is taken at once, not only when the cell is left.
        connect(combo, &QComboBox::activated, this,
                [this, combo] { emit const_cast<SetupDelegate*>(this)->commitData(combo); });
        return combo;
    }
    if (aid.kind == InputAid::Languages) {
        // Looked up each time the editor opens, not stored.
        QStringList available;
        for (const std::string& language : ModernUiLanguages(FindNsisDataDir(startup_.NsisDir))) {
            available.append(FromLocalBytes(language));
        }
        auto* picker = new LanguagePicker(available, parent);
        picker->setObjectName("SetupLanguages");
        picker->setValidator(new SingleLineValidator(picker));
        return picker;
    }
    if (aid.kind == InputAid::Ellipsis) {
        auto* edit = new EllipsisLineEdit(parent);
        edit->setObjectName("SetupEllipsisEdit");
        edit->setFrame(false);
        edit->setValidator(new SingleLineValidator(edit));
        // The row number is captured when the editor is made, since the index is not kept beyond
        // this call.
        connect(edit, &EllipsisLineEdit::EllipsisClicked, this, [this, edit, row = index.row()] {
            auto* self = const_cast<SetupDelegate*>(this);
            emit self->commitData(edit);
            emit self->closeEditor(edit, NoHint);
            emit self->EllipsisClicked(row);
        });
        return edit;
    }
    // Rows without an aid take the base class's editor for the value's type, which need not be a
    // line edit, hence the cast before the validator is set.
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor->setObjectName("SetupLineEdit");
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setValidator(new SingleLineValidator(edit));
    }
    return editor;
}

void SetupDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Sets the text itself and not a list position, so a value that is not among the choices
        // still shows.
        combo->setEditText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void SetupDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The box is editable, so this is the text in its edit line, typed or picked.
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

// The base class draws the cell first and the sign goes on top, so a long text runs beneath the
// sign.
void SetupDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (index.column() != SetupRowsModel::Value) {
        return;
    }
    const InputAid kind = model_.AidAt(index.row()).kind;
    if (kind == InputAid::None) {
        return;
    }
    const int side = option.rect.height();
    // A square as high as the cell, against its right edge. QRect's right is the last pixel
    // inside, hence the 1: with right at 199 and a height of 24 it starts at 176 and ends at 199.
    const QRect sign(option.rect.right() - side + 1, option.rect.top(), side, side);
    // The painter is shared with the cells drawn after this one, so the pen set below must not
    // outlast the call.
    painter->save();
    if (kind == InputAid::Choices || kind == InputAid::Languages) {
        QStyleOption arrow;
        // A quarter is taken off each side: a square of 24 leaves an arrow of 12 by 12.
        arrow.rect = sign.adjusted(side / 4, side / 4, -side / 4, -side / 4);
        arrow.palette = option.palette;
        arrow.state = QStyle::State_Enabled;
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : nullptr;
        // Without a widget there is no style to ask, and the arrow is left out.
        if (style != nullptr) {
            style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
        }
    } else {
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(sign, Qt::AlignCenter, QStringLiteral("..."));
    }
    painter->restore();
}

} // namespace quarix
