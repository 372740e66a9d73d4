/*
 * Swaps line breaks and NUL for blanks one for one, so the cursor position still fits and no input
 * is refused.
 */
#include "ui/SingleLineValidator.h"

namespace quarix {

QValidator::State SingleLineValidator::validate(QString& input, int& /*pos*/) const {
    for (QChar& c : input) {
        if (c == u'\r' || c == u'\n' || c == u'\0') {
            c = u' ';
        }
    }
    return Acceptable;
}

} // namespace quarix
