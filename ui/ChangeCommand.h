#pragma once

#include <QString>
#include <QUndoCommand>
#include <QUndoStack>

#include <functional>
#include <utility>

namespace quarix {

// One step of the undo history: how to make a change and how to take it back. Each
// keeps only what its change needs (the rows touched and their old values), never a
// copy of the whole file list, so a long history stays small.
class ChangeCommand : public QUndoCommand {
public:
    ChangeCommand(const QString& text, std::function<void()> redo, std::function<void()> undo)
        : QUndoCommand(text), redo_(std::move(redo)), undo_(std::move(undo)) {}

    void redo() override { redo_(); }
    void undo() override { undo_(); }

private:
    std::function<void()> redo_;
    std::function<void()> undo_;
};

// Makes the change through the stack, so that it can be undone; without a stack (a
// model on its own) it is only made.
inline void RecordChange(QUndoStack* stack, const QString& text, std::function<void()> redo,
                         std::function<void()> undo) {
    if (stack == nullptr) {
        redo();
        return;
    }
    stack->push(new ChangeCommand(text, std::move(redo), std::move(undo)));
}

} // namespace quarix
