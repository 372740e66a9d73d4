#pragma once

#include "model/LabelledRows.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// What a setup row offers besides typing: an ellipsis button, a list of choices, or a
// list of NSIS's languages to pick several from (read from NSIS when the list opens).
// Either way any value may still be typed.
enum class InputAid { None, Ellipsis, Choices, Languages };

// The labelled values of the setup grid, in display order, each with its input aid.
class SetupRows {
public:
    struct Aid {
        InputAid kind = InputAid::None;
        std::vector<std::string> choices;
        bool strict = false;         // only a choice may be set
        bool programsFollow = false; // the listed programs are choices too (MainProgram.h)
    };

    std::string Read(std::string_view label) const { return values_.Read(label); }
    // Replaces the value of the row with the label, or appends a row.
    void Write(std::string_view label, std::string_view value);
    // Removes all rows with their input aids.
    void Clear();

    // The row must exist; these do nothing when it does not.
    void GiveEllipsis(std::string_view label);
    void GiveLanguagePicker(std::string_view label);
    void GiveChoices(std::string_view label, std::vector<std::string> choices, bool strict = false,
                     bool programsFollow = false);

    size_t Count() const { return values_.Rows().size(); }
    const std::string& LabelAt(size_t index) const { return values_.Rows()[index].label; }
    const std::string& ValueAt(size_t index) const { return values_.Rows()[index].text; }
    const Aid& AidAt(size_t index) const { return aids_[index]; }
    long long IndexOf(std::string_view label) const { return values_.IndexOf(label); }
    // The user's edit of a value in place.
    void SetValueAt(size_t index, std::string_view value);

private:
    LabelledRows values_;
    std::vector<Aid> aids_; // parallel to the rows
};

} // namespace quarix
