/*
 * Builds a plain text pane for output; a parent passed in owns it and deletes it, while without
 * one that falls to the caller.
 */
#include "ui/OutputPane.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

namespace quarix {

QPlainTextEdit* MakeOutputPane(const QString& objectName, const QString& accessibleName,
                               QWidget* parent) {
    auto* output = new QPlainTextEdit(parent);
    output->setObjectName(objectName);
    output->setAccessibleName(accessibleName);
    output->setReadOnly(true);
    output->setLineWrapMode(QPlainTextEdit::NoWrap);
    output->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return output;
}

} // namespace quarix
