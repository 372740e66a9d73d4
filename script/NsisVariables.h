#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// A "$" sequence in a script string that the installer replaces with a value when it
// runs: a register ($0, $R1), a built-in variable ($INSTDIR), a folder constant
// ($PROGRAMFILES) or the script's own variable ($STARTMENU_FOLDER). Names are found
// as makensis finds them: the longest known name at the start of the letters, digits
// and underscores after the "$", without regard to letter case. "$$" is a plain "$";
// "${...}", "$(...)", "$%...%" and escapes such as "$\n" are not variables.
struct RuntimeVariable {
    size_t at = 0;            // index of the "$"
    std::string_view name;    // as written, without the "$"
    bool startsEmpty = false; // a register or the script's variable: empty at first
};

std::vector<RuntimeVariable> RuntimeVariables(std::string_view text);

// The text as the installer shows it: "$$" as "$", variables that start empty as
// nothing, and every other variable as "<value of $NAME>".
std::string TextAtRunTime(std::string_view text);

} // namespace quarix
