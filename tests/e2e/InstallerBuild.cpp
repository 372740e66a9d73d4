/*
 * Turns a project into an installer on disk: CreateScript fills the script lines, they are written
 * to the script folder, makensis compiles them, and the installer's name is read from what
 * makensis printed.
 */
#include "tests/e2e/InstallerBuild.h"

#include "model/ScriptLines.h"
#include "model/StartupData.h"
#include "platform/NsisLocation.h"
#include "script/Generator.h"
#include "script/MakensisOutput.h"
#include "tests/e2e/RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarix::testing {

using namespace std::chrono_literals;

std::string BuildInstaller(const Project& project, const std::string& scriptDir,
                           const std::string& scriptName, const WineSession& session) {
    StartupData startup;
    startup.ProgramDir = QUARIX_CONFIG_DIR; // the shipped graphics.ini
    startup.NsisDir = session.nsisDir;
    ScriptLines lines;
    CreateScript(project, startup, lines);

    std::filesystem::create_directories(scriptDir);
    const std::string scriptPath = scriptDir + "/" + scriptName;
    lines.WriteToFile(scriptPath);
    std::vector<std::string> arguments;
    if (!session.nsisTarget.empty()) {
        // Option and value form one argument, because RunProgram uses no shell that would split or
        // join words.
        arguments.push_back("-XTarget " + session.nsisTarget);
    }
    arguments.push_back(scriptPath);
    const RunResult compile =
        RunProgram({MakensisProgram(session.nsisDir), arguments, {}}, {}, 120s);
    // A fatal ASSERT needs a void function, so the failure is recorded here and the empty return
    // follows separately.
    EXPECT_EQ(compile.exitCode, 0) << compile.output;
    if (compile.exitCode != 0) {
        return {};
    }
    const std::filesystem::path named = InstallerFromMakensisOutput(compile.output);
    // A relative name is joined to the script folder and its dots folded: "/w/build" with
    // "../out/a.exe" gives "/w/out/a.exe". An absolute name replaces the folder.
    return (std::filesystem::path(scriptDir) / named).lexically_normal().string();
}

} // namespace quarix::testing
