#include "script/BuildPipeline.h"

#include "model/PathParts.h"
#include "model/ScriptLines.h"
#include "platform/FileIo.h"
#include "platform/FileProbe.h"
#include "platform/NsisLocation.h"
#include "platform/PlatformError.h"
#include "script/MakensisOutput.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <system_error>

namespace quarix {

namespace {

namespace fs = std::filesystem;

// How far the build's start may lie before the moment makensis starts. A script that
// was written for this build sets the start itself, with the file system's own clock;
// one that was not is never taken to start more than this before makensis does.
constexpr std::chrono::seconds kStartMargin{2};

// Where a DOS header says the PE header starts, it must start within this; makensis's
// stubs keep it in the first few hundred bytes.
constexpr std::uint32_t kMaxPeHeaderOffset = 64 * 1024;
constexpr size_t kDosHeaderSize = 64;
constexpr size_t kPeOffsetField = 0x3C;

std::uint32_t ReadU32(std::string_view bytes, size_t at) {
    std::uint32_t value = 0;
    for (size_t i = 4; i > 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i - 1]);
    }
    return value;
}

std::string Trimmed(std::string_view line) {
    constexpr std::string_view kBlanks = " \t\r";
    const size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(line.substr(first, line.find_last_not_of(kBlanks) - first + 1));
}

// makensis writes its errors to stderr, the cause first and "Error in script ... on line
// N" last: the first line there says what went wrong. With nothing there, its last word
// on either channel says most.
std::string FirstErrorOf(std::string_view errors, std::string_view output) {
    for (size_t start = 0; start < errors.size();) {
        const size_t end = std::min(errors.find('\n', start), errors.size());
        std::string line = Trimmed(errors.substr(start, end - start));
        if (!line.empty()) {
            return line;
        }
        start = end + 1;
    }
    const size_t lastNonBlank = output.find_last_not_of(" \t\r\n");
    if (lastNonBlank == std::string_view::npos) {
        return {};
    }
    const std::string_view upToIt = output.substr(0, lastNonBlank + 1);
    const size_t lineStart = upToIt.rfind('\n');
    return Trimmed(upToIt.substr(lineStart == std::string_view::npos ? 0 : lineStart + 1));
}

} // namespace

bool StartsAsWindowsProgram(std::string_view bytes) {
    if (bytes.size() < kDosHeaderSize || !bytes.starts_with("MZ")) {
        return false;
    }
    const std::uint32_t peAt = ReadU32(bytes, kPeOffsetField);
    return peAt <= bytes.size() - 4 && bytes.substr(peAt, 4) == std::string_view("PE\0\0", 4);
}

InstallerState CheckInstaller(const std::string& path, fs::file_time_type start) {
    std::error_code error;
    const fs::path native = NativePath(path);
    if (!fs::is_regular_file(native, error)) {
        return InstallerState::Missing;
    }
    const fs::file_time_type written = fs::last_write_time(native, error);
    if (error || written < start) {
        return InstallerState::NotWritten;
    }
    std::string bytes = ReadFileStart(path, kDosHeaderSize);
    if (bytes.size() == kDosHeaderSize && bytes.starts_with("MZ")) {
        const std::uint32_t peAt = ReadU32(bytes, kPeOffsetField);
        if (peAt <= kMaxPeHeaderOffset) {
            bytes = ReadFileStart(path, size_t{peAt} + 4);
        }
    }
    return StartsAsWindowsProgram(bytes) ? InstallerState::Written : InstallerState::NotProgram;
}

BuildPipeline::BuildPipeline(std::string nsisDir, std::string scriptPath, const CodeSigner* signer)
    : nsisDir_(std::move(nsisDir)), scriptPath_(std::move(scriptPath)), signer_(signer),
      workingFolder_(PathText(NativePath(scriptPath_).parent_path())) {
    if (HasCompiler()) {
        call_ = ProgramCall{MakensisProgram(nsisDir_), {scriptPath_}, {}};
        FoldFileLines();
        if (signer_ != nullptr) {
            const std::vector<std::string> signing = signer_->MakensisArguments();
            call_.arguments.insert(call_.arguments.begin(), signing.begin(), signing.end());
        }
    }
}

BuildPipeline::~BuildPipeline() {
    RemoveFoldedScript();
}

// Anything in the way (an unreadable script, no temporary folder) leaves the build to
// the script itself: slower, never different.
void BuildPipeline::FoldFileLines() {
    ScriptLines script;
    try {
        if (!script.ReadFromFile(scriptPath_)) {
            return; // a zero byte: makensis reads the script its own way
        }
    } catch (const PlatformError&) {
        return;
    }
    const std::vector<std::string>& lines = script.Elements();
    // A script that names its own file would name the copy's.
    if (std::any_of(lines.begin(), lines.end(),
                    [](const std::string& line) { return line.find("__FILE") != line.npos; })) {
        return;
    }
    FoldedFileLines folded(lines, workingFolder_);
    if (folded.FoldedCount() == 0) {
        return;
    }
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) {
        return;
    }
    std::random_device random;
    fs::path folder;
    bool made = false;
    for (int attempt = 0; attempt < 16 && !made; ++attempt) {
        folder = temporary / ("quarix-build-" + std::to_string(random()));
        made = fs::create_directory(folder, error) && !error;
    }
    if (!made) {
        return;
    }
    // The copy has the script's name: makensis's messages name it as they would.
    foldedScript_ = PathText(folder / NativePath(scriptPath_).filename());
    ScriptLines copy;
    copy.Reserve(folded.Lines().size());
    for (const std::string& line : folded.Lines()) {
        copy.Append(line);
    }
    try {
        copy.WriteToFile(foldedScript_);
    } catch (const PlatformError&) {
        RemoveFoldedScript();
        return;
    }
    folded_ = std::move(folded);
    call_.arguments = {"-NOCD", foldedScript_};
}

void BuildPipeline::RemoveFoldedScript() {
    if (foldedScript_.empty()) {
        return;
    }
    std::error_code error;
    fs::remove_all(NativePath(foldedScript_).parent_path(), error);
    foldedScript_.clear();
}

void BuildPipeline::Started() {
    start_ = fs::file_time_type::clock::now() - kStartMargin;
    std::error_code error;
    const fs::file_time_type scriptWritten = fs::last_write_time(NativePath(scriptPath_), error);
    if (!error && scriptWritten > start_) {
        start_ = scriptWritten;
    }
}

void BuildPipeline::Output(OutputChannel channel, std::string_view bytes) {
    output_ += bytes;
    if (channel == OutputChannel::Error) {
        errors_ += bytes;
    }
}

BuildOutcome BuildPipeline::Judge(const ProcessOutcome& end) const {
    using Result = BuildOutcome::Result;
    BuildOutcome outcome;
    outcome.program = call_.program;
    if (!HasCompiler()) {
        outcome.result = Result::CompilerMissing;
        return outcome;
    }
    if (end.end == ProcessOutcome::End::NotStarted) {
        outcome.result = Result::NotStarted;
        outcome.startError = end.startError;
        outcome.programMissing = end.programMissing;
        return outcome;
    }
    const std::string named = InstallerFromMakensisOutput(output_);
    if (!named.empty()) {
        outcome.installer =
            PathText((NativePath(workingFolder_) / NativePath(named)).lexically_normal());
    }
    outcome.warnings = MakensisWarningCount(output_);
    if (end.end == ProcessOutcome::End::Signalled || end.interruptedBy != 0 || end.exitCode != 0) {
        if (end.end == ProcessOutcome::End::Signalled || end.interruptedBy != 0) {
            outcome.result = Result::Stopped;
            outcome.code =
                end.end == ProcessOutcome::End::Signalled ? end.exitCode : end.interruptedBy;
        } else {
            outcome.result = Result::Failed;
            outcome.code = end.exitCode;
        }
        outcome.firstError = FirstErrorOf(errors_, output_);
        outcome.errorLine =
            MakensisErrorLine(output_, foldedScript_.empty() ? scriptPath_ : foldedScript_);
        if (outcome.errorLine && folded_) {
            // A wildcard line stands for many files: the error names the one it is about.
            outcome.errorLine = folded_->LineOfFileIn(*outcome.errorLine, outcome.firstError);
        }
        return outcome;
    }
    if (outcome.installer.empty()) {
        outcome.result = Result::NoInstallerNamed;
        return outcome;
    }
    switch (CheckInstaller(outcome.installer, start_)) {
    case InstallerState::Written:
        outcome.result = Result::Created;
        break;
    case InstallerState::Missing:
        outcome.result = Result::InstallerMissing;
        break;
    case InstallerState::NotWritten:
        outcome.result = Result::InstallerNotWritten;
        break;
    case InstallerState::NotProgram:
        outcome.result = Result::InstallerNotProgram;
        break;
    }
    return outcome;
}

// The installer is signed here rather than by makensis: makensis hands its finalize
// command to the shell with the output name in it, and a name may hold what the shell
// reads as a command ("$(...)"). Run directly, the name stays one plain argument.
void BuildPipeline::Sign(BuildOutcome& outcome, const OutputHandler& signingOutput) const {
    std::string errors;
    std::string output;
    const ProcessOutcome signed_ =
        RunProgram(signer_->SignInPlace(outcome.installer), workingFolder_,
                   [&](OutputChannel channel, std::string_view bytes) {
                       output += bytes;
                       if (channel == OutputChannel::Error) {
                           errors += bytes;
                       }
                       if (signingOutput) {
                           signingOutput(channel, bytes);
                       }
                   });
    if (signed_.Succeeded()) {
        outcome.isSigned = true;
        return;
    }
    outcome.result = BuildOutcome::Result::SigningFailed;
    outcome.code = signed_.exitCode;
    outcome.firstError = signed_.end == ProcessOutcome::End::NotStarted
                             ? signed_.startError
                             : FirstErrorOf(errors, output);
}

BuildOutcome BuildPipeline::Finish(const ProcessOutcome& end, const OutputHandler& signingOutput) {
    BuildOutcome outcome = Judge(end);
    RemoveFoldedScript();
    if (outcome.Succeeded() && signer_ != nullptr) {
        Sign(outcome, signingOutput);
    }
    if (outcome.Succeeded() || outcome.installer.empty()) {
        return outcome;
    }
    // Only a file this build wrote: makensis truncates its output file as it opens it,
    // so a failure that named the installer but never opened it, or a compiler that
    // wrote nothing, leaves the older installer there untouched, and it stays.
    const InstallerState state = CheckInstaller(outcome.installer, start_);
    if (state == InstallerState::Written || state == InstallerState::NotProgram) {
        std::error_code error;
        outcome.removed = fs::remove(NativePath(outcome.installer), error) && !error;
    }
    return outcome;
}

} // namespace quarix
