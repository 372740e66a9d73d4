#pragma once

// One build of an installer from a written script, shared by Create Executable and
// quarix-cli build. The pipeline plans the makensis call, takes its output as it comes
// and its end, and judges the whole into one BuildOutcome. Running the call is left to
// the front end: the compile window runs it through QProcess, so its output shows live;
// quarix-cli through RunProgram. The steps:
//   1. the front end writes the script (its save rules differ: a question in the window,
//      a lock on the project in the CLI);
//   2. Call(), then Started() just before the program starts;
//   3. Output() for each piece of output, from either channel;
//   4. Finish() with how the program ended: makensis must have exited 0 and written
//      the Windows program it names; a failed build removes an installer it wrote;
//   5. with a signer, the installer is signed between that check and the outcome (the
//      uninstaller inside it was signed by makensis itself, through the signer's
//      arguments in Call());
//   6. BuildStatusText(outcome) says how it went.

#include "platform/CodeSigner.h"
#include "platform/ProcessRunner.h"
#include "script/BuildOutcome.h"
#include "script/FoldedFileLines.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quarix {

class BuildPipeline {
public:
    // `nsisDir` is where makensis is (empty when NSIS was not found); `scriptPath` is the
    // script to compile, absolute. With a `signer` (which must outlive the pipeline) the
    // installer and its uninstaller are signed.
    BuildPipeline(std::string nsisDir, std::string scriptPath, const CodeSigner* signer = nullptr);
    ~BuildPipeline();
    BuildPipeline(const BuildPipeline&) = delete;
    BuildPipeline& operator=(const BuildPipeline&) = delete;

    // False when there is no compiler to call: Finish() then says so.
    bool HasCompiler() const { return !nsisDir_.empty(); }
    // makensis with the script as its last argument: absolute, so it is never taken for
    // one of makensis's options, and whatever blanks it holds it stays one argument.
    // Before it only the signer's arguments, when there is a signer. Where the script's
    // File lines fold (see FoldedFileLines), makensis compiles the folded copy instead,
    // from a temporary folder, told by -NOCD to stay in the script's folder so that
    // relative paths and the installer land where they would.
    const ProgramCall& Call() const { return call_; }
    // The folded copy makensis compiles; empty when it compiles the script itself.
    const std::string& CompiledScript() const { return foldedScript_; }
    // The script's folder: makensis resolves the script's relative paths, and names its
    // output, from there.
    const std::string& WorkingFolder() const { return workingFolder_; }

    // Notes when the build starts, just before the program is started: the installer
    // must be written after it.
    void Started();
    // A piece of makensis's output, as it comes.
    void Output(OutputChannel channel, std::string_view bytes);
    // Judges how the build ended, and signs the installer when there is a signer; the
    // signing program's output goes to `signingOutput` as it comes. On a failure, an
    // installer that this build wrote at the path makensis named is removed (an older
    // file there is left alone): a failed signing leaves no unsigned installer behind.
    BuildOutcome Finish(const ProcessOutcome& end, const OutputHandler& signingOutput = {});

private:
    void FoldFileLines();
    void RemoveFoldedScript();
    BuildOutcome Judge(const ProcessOutcome& end) const;
    void Sign(BuildOutcome& outcome, const OutputHandler& signingOutput) const;

    std::string nsisDir_;
    std::string scriptPath_;
    const CodeSigner* signer_ = nullptr;
    std::string workingFolder_;
    ProgramCall call_;
    std::optional<FoldedFileLines> folded_;
    std::string foldedScript_;
    std::filesystem::file_time_type start_{};
    std::string output_; // both channels, in the order they came
    std::string errors_; // the error channel alone
};

// The installer at `path` as a build that started at `start` left it.
enum class InstallerState {
    Written,    // a Windows program written since the start
    Missing,    // no file there
    NotWritten, // a file older than the start: not this build's
    NotProgram, // written since the start, but not a Windows program
};
InstallerState CheckInstaller(const std::string& path, std::filesystem::file_time_type start);

// True when the bytes begin as a Windows program does: "MZ", and at the offset the DOS
// header gives, the "PE\0\0" header.
bool StartsAsWindowsProgram(std::string_view bytes);

} // namespace quarix
