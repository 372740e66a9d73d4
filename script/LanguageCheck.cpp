// The check of the installer's languages: makensis stops on a language it has no file
// for, and a language named twice would be offered twice at start.
#include "model/LanguageList.h"
#include "model/SetupLabels.h"
#include "platform/NsisLanguages.h"
#include "script/CheckContext.h"

namespace quarix {

void CheckLanguages(CheckContext& context) {
    const SetupRows& setup = context.project.setup;
    if (setup.IndexOf(kLanguagesLabel) < 0) {
        return;
    }
    std::string problem =
        LanguagesProblem(setup.Read(kLanguagesLabel), ModernUiLanguages(context.NsisDataDir()));
    if (!problem.empty()) {
        context.SetupProblem(Severity::Error, kLanguagesLabel, std::move(problem));
    }
}

} // namespace quarix
