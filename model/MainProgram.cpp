/*
 * Finds program files among the rows and names them by their installed path. ProgramChoices offers
 * those paths and MainProgramRow turns a chosen one back into a row. Both fold case the same way
 * and take the first match, so a choice leads back to the row it came from.
 */
#include "model/MainProgram.h"

#include "model/PathParts.h"
#include "model/WindowsCase.h"
#include "platform/AsciiText.h"

#include <unordered_set>

namespace quarix {

std::string InstalledPathOf(const FileEntry& file) {
    std::string path = file.folder;
    if (!path.empty()) {
        path += '\\';
    }
    path += FileNamePart(file.path);
    return path;
}

bool IsProgramRow(const FileEntry& file) {
    const std::string_view name = FileNamePart(file.path);
    // More than four characters are required, so a file named just ".exe" is not a program.
    return name.size() > 4 && EqualIgnoringAsciiCase(name.substr(name.size() - 4), ".exe");
}

std::vector<std::string> ProgramChoices(const FileEntries& files) {
    std::vector<std::string> choices;
    std::unordered_set<std::string> seen;
    std::string folded;
    for (const FileEntry& file : files) {
        if (!IsProgramRow(file)) {
            continue;
        }
        std::string path = InstalledPathOf(file);
        folded.clear();
        AppendWindowsFolded(path, folded);
        // Only the folded text is compared, and the choice keeps the first row's spelling:
        // "bin\App.exe" followed by "BIN\app.exe" gives just "bin\App.exe".
        if (seen.insert(folded).second) {
            choices.push_back(std::move(path));
        }
    }
    return choices;
}

std::vector<std::string> ChoicesWithPrograms(const SetupRows::Aid& aid, const FileEntries& files) {
    std::vector<std::string> choices = aid.choices;
    if (aid.programsFollow) {
        std::vector<std::string> programs = ProgramChoices(files);
        // Programs go after the fixed choices, and the two groups are not checked for duplicates
        // against each other.
        choices.insert(choices.end(), std::make_move_iterator(programs.begin()),
                       std::make_move_iterator(programs.end()));
    }
    return choices;
}

size_t MainProgramRow(const FileEntries& files, std::string_view name) {
    if (name.empty()) {
        return kNoMainProgram;
    }
    std::string wanted;
    AppendWindowsFolded(name, wanted);
    std::string folded;
    for (size_t row = 0; row < files.size(); ++row) {
        if (!IsProgramRow(files[row])) {
            continue;
        }
        // The buffer is reused to save allocations, so it must be emptied before the next path is
        // appended.
        folded.clear();
        AppendWindowsFolded(InstalledPathOf(files[row]), folded);
        if (folded == wanted) {
            return row;
        }
    }
    return kNoMainProgram;
}

} // namespace quarix
