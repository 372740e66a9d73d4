// The check of the graphics theme: graphics.ini must name it, and its pictures must be
// where makensis looks for them, the icons real .ico files.
#include "model/LabelledRows.h"
#include "model/SetupLabels.h"
#include "model/Startup.h"
#include "platform/FileProbe.h"
#include "platform/IniFile.h"
#include "script/CheckContext.h"
#include "script/ScriptValues.h"

#include <algorithm>
#include <array>

namespace quarix {

namespace {

// Every .ico file begins with a reserved zero word and the type 1.
constexpr std::string_view kIconMagic{"\0\0\1\0", 4};

// The theme counts as named when one section name of graphics.ini matches it under SameLabel; a
// file without sections names none.
bool ThemeIsNamed(const StartupData& startup, std::string_view theme) {
    const std::vector<std::string> themes =
        IniFile(ConfigFile(startup, "graphics.ini")).SectionNames();
    return std::any_of(themes.begin(), themes.end(),
                       [theme](const std::string& named) { return SameLabel(named, theme); });
}

} // namespace

void CheckTheme(CheckContext& context) {
    const std::string typed = context.project.setup.Read(kGraphicsLabel);
    if (!UnsafeCharacterIn(typed).empty()) {
        return; // said already
    }
    const ScriptValues values = ReadScriptValues(context.project.setup, context.startup);
    // The resolved INSTALL_GRAPHICS is tested, not the typed text, so "(default)" is checked as
    // the theme it stands for.
    if (!ThemeIsNamed(context.startup, values.Get("INSTALL_GRAPHICS"))) {
        const std::string theme = Quoted(values.Get("INSTALL_GRAPHICS"));
        context.SetupProblem(
            Severity::Error, kGraphicsLabel,
            (typed == kDefaultValue
                 ? "(default) stands for the theme " + theme + ", which graphics.ini does not name"
                 : "graphics.ini does not name the theme " + theme) +
                ", so makensis would look for \"nsis.bmp\" and fail. Pick a theme from the list.");
        // Stopping here leaves one error for an unnamed theme instead of further ones about its
        // pictures.
        return;
    }
    struct Picture {
        std::string_view role;
        // A reference, so `values` has to outlive the array and the loop over it.
        const std::string& value;
        bool icon;
    };
    const std::array<Picture, 4> pictures = {{
        {"wizard picture", values.Get("WizardBitmap"), false},
        {"header picture", values.Get("HeaderBitmap"), false},
        {"installer icon", values.Get("InstallIcon"), true},
        {"uninstaller icon", values.Get("UninstallIcon"), true},
    }};
    for (const Picture& picture : pictures) {
        // Each picture is judged by itself: a missing one is reported and the loop goes on, so one
        // run can tell of all four.
        if (picture.value.empty()) {
            context.SetupProblem(Severity::Error, kGraphicsLabel,
                                 "graphics.ini gives the theme no " + std::string(picture.role) +
                                     ", so makensis would fail. Pick another theme.");
            continue;
        }
        std::string path;
        // FileTrouble also fills `path`. The test for an empty path comes first, so a picture
        // without a known place is passed over even when a trouble came back with it.
        const std::optional<std::string> trouble = context.FileTrouble(picture.value, path);
        if (path.empty()) {
            continue; // only makensis knows where it is
        }
        const std::string intro = "The theme's " + std::string(picture.role) + " " + Quoted(path);
        if (trouble) {
            context.SetupProblem(Severity::Error, kGraphicsLabel,
                                 intro + " " + *trouble +
                                     ", so makensis would fail. Pick another theme, or put the "
                                     "file where graphics.ini says.");
        } else if (picture.icon && ReadFileStart(path, kIconMagic.size()) != kIconMagic) {
            // Only an icon whose file gave no trouble gets here, because the contents are read
            // last. A bitmap renamed to .ico starts with "BM" instead of the four icon bytes and
            // is reported here.
            context.SetupProblem(Severity::Error, kGraphicsLabel,
                                 intro +
                                     " is not an .ico file, and makensis would crash on it. "
                                     "Pick another theme, or point graphics.ini at an .ico file.");
        }
    }
}

} // namespace quarix
