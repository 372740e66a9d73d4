/*
 * Finds the variables in a script string that get their value at run time, and builds the text a
 * user would see. RuntimeVariables walks from one "$" to the next, and LongestKnownName decides
 * how much of what follows is a variable's name. TextAtRunTime uses the positions found to copy
 * the stretches between the variables. The names found are views into the caller's text, so that
 * text must outlive the results.
 */
#include "script/NsisVariables.h"

#include "platform/AsciiText.h"
#include "script/DollarEscape.h"

#include <array>

namespace quarix {

namespace {

// Variables the installer fills in itself, and the folder constants.
constexpr std::array<std::string_view, 55> kBuiltInNames = {
    "CMDLINE",
    "INSTDIR",
    "OUTDIR",
    "EXEDIR",
    "LANGUAGE",
    "TEMP",
    "PLUGINSDIR",
    "EXEPATH",
    "EXEFILE",
    "HWNDPARENT",
    "_CLICK",
    "_OUTDIR",
    "PROGRAMFILES",
    "PROGRAMFILES32",
    "PROGRAMFILES64",
    "COMMONFILES",
    "COMMONFILES32",
    "COMMONFILES64",
    "DESKTOP",
    "WINDIR",
    "SYSDIR",
    "STARTMENU",
    "SMPROGRAMS",
    "SMSTARTUP",
    "QUICKLAUNCH",
    "DOCUMENTS",
    "SENDTO",
    "RECENT",
    "FAVORITES",
    "MUSIC",
    "PICTURES",
    "VIDEOS",
    "NETHOOD",
    "FONTS",
    "TEMPLATES",
    "APPDATA",
    "LOCALAPPDATA",
    "PRINTHOOD",
    "INTERNET_CACHE",
    "COOKIES",
    "HISTORY",
    "PROFILE",
    "ADMINTOOLS",
    "RESOURCES",
    "RESOURCES_LOCALIZED",
    "CDBURN_AREA",
    "USERTEMPLATES",
    "USERSTARTMENU",
    "USERSMPROGRAMS",
    "USERDESKTOP",
    "COMMONTEMPLATES",
    "COMMONSTARTMENU",
    "COMMONSMPROGRAMS",
    "COMMONDESKTOP",
    "COMMONPROGRAMDATA",
};

// The variable the generated script declares itself.
constexpr std::string_view kScriptVariable = "STARTMENU_FOLDER";

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsRegister(std::string_view name) {
    return (name.size() == 1 && name[0] >= '0' && name[0] <= '9') ||
           (name.size() == 2 && (name[0] == 'R' || name[0] == 'r') && name[1] >= '0' &&
            name[1] <= '9');
}

// The longest known name at the start of `run`, or an empty view.
RuntimeVariable LongestKnownName(std::string_view run) {
    // Counting down from the whole run makes the longest match win: "PROGRAMFILES64" is not cut to
    // "PROGRAMFILES", while "INSTDIR2" gives INSTDIR and "R10" gives R1, with the last character
    // left as plain text.
    for (size_t length = run.size(); length > 0; --length) {
        const std::string_view name = run.substr(0, length);
        if (IsRegister(name) || EqualIgnoringAsciiCase(name, kScriptVariable)) {
            // The position stays 0 here, since the run does not tell where its "$" stands;
            // RuntimeVariables fills it in.
            return {0, name, true};
        }
        for (const std::string_view known : kBuiltInNames) {
            if (EqualIgnoringAsciiCase(name, known)) {
                return {0, name, false};
            }
        }
    }
    return {};
}

} // namespace

std::vector<RuntimeVariable> RuntimeVariables(std::string_view text) {
    std::vector<RuntimeVariable> found;
    size_t at = 0;
    while ((at = text.find('$', at)) != std::string_view::npos) {
        // The two signs are skipped as a pair, so "$$INSTDIR" holds no variable but "$$$INSTDIR"
        // has one at index 2.
        if (at + 1 < text.size() && text[at + 1] == '$') {
            at += 2; // a plain "$"
            continue;
        }
        size_t end = at + 1;
        while (end < text.size() && IsNameChar(text[end])) {
            ++end;
        }
        RuntimeVariable variable = LongestKnownName(text.substr(at + 1, end - at - 1));
        if (!variable.name.empty()) {
            variable.at = at;
            found.push_back(variable);
            at += 1 + variable.name.size();
        } else {
            at += 1; // makensis leaves an unknown name as it stands, and says so itself
        }
    }
    return found;
}

std::string TextAtRunTime(std::string_view text) {
    std::string shown;
    std::string buffer;
    size_t from = 0;
    // "$$" stands for one "$" in the copied stretch.
    const auto copyUpTo = [&](size_t to) {
        shown += UnescapeDollars(text.substr(from, to - from), buffer);
    };
    for (const RuntimeVariable& variable : RuntimeVariables(text)) {
        copyUpTo(variable.at);
        if (!variable.startsEmpty) {
            shown += "<value of $" + std::string(variable.name) + ">";
        }
        // In "$INSTDIR\$0x" the first name ends before index 8, so the "\" is copied next; $0 adds
        // nothing and "x" ends the text: "<value of $INSTDIR>\x".
        from = variable.at + 1 + variable.name.size();
    }
    copyUpTo(text.size());
    return shown;
}

} // namespace quarix
