/*
 * Keeps the values of the setup grid and their input aids in step: the two lists are tied only by
 * row index, so a row has to be written before an aid can be given to its label.
 */
#include "model/SetupRows.h"

namespace quarix {

void SetupRows::Write(std::string_view label, std::string_view value) {
    const size_t at = values_.Write(label, value);
    // A new row starts with a default aid, while writing to an existing row keeps the aid it
    // already has.
    if (at >= aids_.size()) {
        aids_.resize(at + 1);
    }
}

void SetupRows::Clear() {
    values_.Clear();
    aids_.clear();
}

void SetupRows::GiveEllipsis(std::string_view label) {
    const long long at = values_.IndexOf(label);
    if (at >= 0) {
        aids_[static_cast<size_t>(at)] = Aid{InputAid::Ellipsis, {}, false};
    }
}

void SetupRows::GiveLanguagePicker(std::string_view label) {
    const long long at = values_.IndexOf(label);
    if (at >= 0) {
        aids_[static_cast<size_t>(at)] = Aid{InputAid::Languages, {}, false};
    }
}

void SetupRows::GiveChoices(std::string_view label, std::vector<std::string> choices, bool strict,
                            bool programsFollow) {
    const long long at = values_.IndexOf(label);
    if (at >= 0) {
        aids_[static_cast<size_t>(at)] =
            Aid{InputAid::Choices, std::move(choices), strict, programsFollow};
    }
}

void SetupRows::SetValueAt(size_t index, std::string_view value) {
    values_.SetTextAt(index, value);
}

} // namespace quarix
