#pragma once

#include <QValidator>

namespace quarix {

// Keeps a line edit on one line: every CR, LF and NUL typed or pasted into it turns
// into a blank at once, so the editor never shows or hands on a line break.
class SingleLineValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

} // namespace quarix
