// The Edit menu: undo and redo of every change to the project.
#include "ui/MainWindow.h"

#include "ui/SetupGridView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

namespace quarix {

void MainWindow::BuildEditMenu() {
    QMenu* editMenu = menuBar()->addMenu("&Edit");
    editMenu->setObjectName("EditMenu");

    auto* undo = new QAction("&Undo", this);
    undo->setObjectName("Undo");
    undo->setShortcut(QKeySequence::Undo);
    auto* redo = new QAction("&Redo", this);
    redo->setObjectName("Redo");
    // Ctrl+Y as well as Ctrl+Shift+Z: both habits are common on every desktop.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(undoStack_, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(undoStack_, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    // The menu names the step, as "Undo Add 3 files".
    connect(undoStack_, &QUndoStack::undoTextChanged, undo, [undo](const QString& text) {
        undo->setText(text.isEmpty() ? "&Undo" : "&Undo " + text);
    });
    connect(undoStack_, &QUndoStack::redoTextChanged, redo, [redo](const QString& text) {
        redo->setText(text.isEmpty() ? "&Redo" : "&Redo " + text);
    });
    // A value still in its editor becomes a step first, so that it is what goes back.
    connect(undo, &QAction::triggered, this, [this] {
        setupGrid_->CommitPendingEdit();
        undoStack_->undo();
    });
    connect(redo, &QAction::triggered, this, [this] {
        setupGrid_->CommitPendingEdit();
        undoStack_->redo();
    });
    for (QAction* action : {undo, redo}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        editMenu->addAction(action);
    }
}

} // namespace quarix
