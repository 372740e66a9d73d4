/*
 * Builds random installer scripts and checks that AnalyzeScript reads each into the same project
 * as a slow, simple reader written here. PlainImport first works out which section or function
 * each line is in, then collects settings and file rows, and last marks the rows that shortcut and
 * delete lines name. RandomScript draws lines from small pools so that names and folders often
 * meet. A change to the import rules has to be made in both readers, or the comparison fails with
 * the seed that shows it.
 */
#include "model/ClearAll.h"
#include "model/DestinationFolder.h"
#include "model/PathParts.h"
#include "model/Startup.h"
#include "model/Strings.h"
#include "script/DollarEscape.h"
#include "script/Import.h"
#include "script/ImportForeignFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

// The import reads lines through views and finds rows by file name through an index.
// Here it is held against the plain reading: the text helpers on every line, and every
// shortcut or delete line compared with every row, on random scripts full of shared
// names, odd blanks, quotes and bytes.
namespace quarix {
namespace {

using Strings::StartsWithKeyword;
using Strings::ValueAfterKeyword;

// Turns each "$$" into "$", going on after the dollar it kept so that this one is not paired
// again: "$$$$" gives "$$", not "$".
std::string PlainUnescape(std::string text) {
    for (size_t at = text.find("$$"); at != std::string::npos; at = text.find("$$", at + 1)) {
        text.erase(at, 1);
    }
    return text;
}

// The folder below the install folder that a text after "$INSTDIR\" names, if the list
// can hold it.
std::optional<std::string> PlainFolder(const std::string& text) {
    // Has to come before the unescaping, after which "$$R0" and "$R0" would both read "$R0".
    if (!HasOnlyDoubledDollars(text)) {
        return std::nullopt;
    }
    // An empty refusal means the folder was accepted, and the normalized form is returned, not the
    // text as written. Using an optional keeps a refusal apart from an accepted empty folder.
    const FolderCheck check = NormalizeDestinationFolder(PlainUnescape(text));
    return check.refusal.empty() ? std::optional<std::string>(check.folder) : std::nullopt;
}

// The folder and name a shortcut target or delete entry names.
std::pair<std::string, std::string> PlainNamed(const std::string& text) {
    // Takes the last "$INSTDIR\" because a shortcut line names the link first and its target after
    // it. It must open the text or follow a quote; in the middle of a path it does not count.
    const size_t at = text.rfind("$INSTDIR\\");
    if (at != std::string::npos && (at == 0 || text[at - 1] == '"')) {
        // Nine is the length of "$INSTDIR\".
        const std::string below = text.substr(at + 9);
        const std::string name(FileNamePart(below));
        // A name shorter than the rest means that a folder stands before it, and keeps the length
        // below from wrapping. For "p\a.exe" the sizes are 7 and 5, so the folder is the first 7 -
        // 5 - 1 = 1 character, "p".
        if (name.size() < below.size()) {
            const auto folder = PlainFolder(below.substr(0, below.size() - name.size() - 1));
            if (folder && !folder->empty()) {
                return {*folder, PlainUnescape(name)};
            }
        }
    }
    // Without a usable folder only the file name counts, and it then matches rows whose folder is
    // empty.
    return {"", PlainUnescape(std::string(FileNamePart(text)))};
}

void SetEveryRowNamed(FileEntries& files, const std::string& text, std::string FileEntry::*flag) {
    const auto [folder, name] = PlainNamed(text);
    // Goes through all rows without stopping at a match, since several rows may share folder and
    // name and each must be marked. Names are compared exactly, so "a.exe" does not mark "A.exe".
    // The member pointer chooses the column, shortcut or uninstall.
    for (FileEntry& file : files) {
        if (file.folder == folder && FileNamePart(file.path) == name) {
            file.*flag = "yes";
        }
    }
}

// The trimmed line is the word, or the word and a blank or control byte after it.
bool StartsWithWord(const std::string& line, const std::string& word) {
    // Asking for a word end keeps "SectionEnd" and "SectionIn" from counting as "Section", and
    // "FileOpen" from counting as "File".
    const std::string trimmed = Strings::Trim(line);
    // The cast to unsigned char matters where char is signed: a byte such as 0xA0 would be
    // negative there, hence less than a blank, and would wrongly end the word.
    return trimmed == word ||
           (trimmed.rfind(word + " ", 0) == 0 || trimmed.rfind(word + "\t", 0) == 0 ||
            (trimmed.size() > word.size() && trimmed.rfind(word, 0) == 0 &&
             static_cast<unsigned char>(trimmed[word.size()]) < ' '));
}

// Where each line stands: 'o' outside sections and functions, 'i' in an install section,
// 'u' in an uninstall section, 'f' in a function.
std::string PlacesOf(const ScriptLines& lines) {
    // Holds one letter per element, so an index into it is also an index into the script's lines.
    std::string places;
    char place = 'o';
    for (const std::string& line : lines.Elements()) {
        if (StartsWithWord(line, "Section")) {
            // Reduces the section line to its bare name. From /o "-un.x" the option goes first,
            // then the opening quote, then all from the closing quote on, then the leading "-",
            // which leaves "un.x", an uninstall section.
            std::string name = ValueAfterKeyword(line, "Section");
            if (name.rfind("/o", 0) == 0) {
                name = Strings::Trim(name.substr(2));
                if (!name.empty() && name[0] == '"') {
                    name.erase(0, 1);
                }
            }
            name = name.substr(0, name.find_first_of("\" \t"));
            if (!name.empty() && (name[0] == '-' || name[0] == '!')) {
                name.erase(0, 1);
            }
            // "Uninstall" must be the whole name, so "Uninstaller" is an install section; "un."
            // need only be the beginning.
            const bool uninstall =
                SameLabel(name, "Uninstall") || SameLabel(name.substr(0, 3), "un.");
            place = uninstall ? 'u' : 'i';
        } else if (StartsWithWord(line, "Function")) {
            place = 'f';
        } else if (StartsWithWord(line, "SectionEnd") || StartsWithWord(line, "FunctionEnd")) {
            // Either end word closes whatever is open, and a new start needs no end before it.
            // Random scripts hold unpaired lines, so nesting is not tracked.
            place = 'o';
        }
        places += place;
    }
    return places;
}

Project PlainImport(const ScriptLines& lines, const StartupData& startup) {
    Project project;
    // Setup rows that no define touches keep what ClearAll gives them, and they are part of the
    // comparison too.
    ClearAll(project, startup);
    const std::string places = PlacesOf(lines);
    // The folder set by the last SetOutPath that counts, empty for the install folder itself. It
    // is not reset where a section ends, so it carries on into later File lines.
    std::string folder;
    for (size_t i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines.Elements()[i];
        const bool installs = places[i] == 'o' || places[i] == 'i';
        // Defines are read wherever they stand, unlike the other commands, which depend on the
        // place of the line.
        if (StartsWithWord(line, "!define")) {
            const auto parts = Strings::SplitText(ValueAfterKeyword(line, "!define"), " ", 2);
            bool known = false;
            // A define counts only when it splits into a name and a value and the name is one of
            // the field keys; otherwise no setup row is touched.
            for (const std::string& key : startup.FieldKeys) {
                known = known || (parts.size() == 2 && SameLabel(key, parts[0]));
            }
            if (known) {
                project.setup.Write(startup.FieldLabels.Read(parts[0]),
                                    Strings::StripEnclosing(parts[1], "\""));
            }
        }
        if (installs && StartsWithWord(line, "SetOutPath")) {
            const std::string value = ValueAfterKeyword(line, "SetOutPath");
            // Only a path below "$INSTDIR\" gives a folder: "$INSTDIR\p" gives "p", while
            // "$INSTDIR", "$TEMP" and a refused folder set it back to empty.
            folder =
                value.starts_with("$INSTDIR\\") ? PlainFolder(value.substr(9)).value_or("") : "";
        }
        if (installs && StartsWithWord(line, "File")) {
            // Options, several files, wildcards and comments of another maker's File line
            // (in a Quarix script, options added by hand) are read as makensis reads
            // them; tested on their own.
            const std::string_view trimmed = Strings::TrimView(line);
            // Dropping four characters is in range because StartsWithWord has found "File" at the
            // start of the trimmed line.
            const std::string_view rest = Strings::TrimView(trimmed.substr(4));
            const std::optional<FileCommand> command = ReadFileCommand(rest);
            if (command && (IsCreatedByQuarix(lines) ? HasOptions(*command)
                                                     : NeedsCommandReading(*command, rest))) {
                for (FileEntry& row : ReadForeignFileLine(*command, rest, folder, "").rows) {
                    project.files.push_back(std::move(row));
                }
                // Skips the plain row below, or the line would be entered twice.
                continue;
            }
            // Both flags start as "no"; the second loop turns them to "yes" where a line names the
            // row.
            project.files.push_back(FileEntry{ValueAfterKeyword(line, "File"), "no", "no", folder});
        }
    }
    // A second pass, so that a shortcut or delete line also marks rows whose File line comes after
    // it.
    for (size_t i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines.Elements()[i];
        if ((places[i] == 'o' || places[i] == 'i') && StartsWithWord(line, "CreateShortCut")) {
            SetEveryRowNamed(project.files, ValueAfterKeyword(line, "CreateShortCut"),
                             &FileEntry::shortcut);
        }
        // Deletes count outside sections and in uninstall sections, shortcuts outside and in
        // install sections. Lines inside functions mark nothing.
        if ((places[i] == 'o' || places[i] == 'u') &&
            StartsWithKeyword(line, "Delete \"$INSTDIR")) {
            SetEveryRowNamed(project.files, ValueAfterKeyword(line, "Delete"),
                             &FileEntry::uninstall);
        }
    }
    return project;
}

// Writes scripts from a seed, so a failing one can be made again from the seed in the message.
// This holds for one toolchain: the standard fixes the numbers of mt19937, but not how
// uniform_int_distribution maps them, nor the order in which the operands of + are evaluated.
class RandomScript {
public:
    explicit RandomScript(unsigned seed) : random_(seed) {}

    ScriptLines Make(size_t maxLines) {
        ScriptLines lines;
        // Gives 0 to maxLines - 1 lines, so an empty script can occur as well.
        const size_t count = Below(maxLines);
        for (size_t i = 0; i < count; ++i) {
            lines.Append(Pick(kEdges) + Body() + Pick(kEdges));
        }
        return lines;
    }

private:
    // Bytes at the ends of a line: some are trimmed (32 or less), some are not.
    inline static const std::vector<std::string> kEdges = {
        "", "", "", " ", "  ", "\t", std::string(1, '\0'), "\x1f", "\x7f", "\xa0", " ;x", "\""};
    // Includes a pair that differs only in case, and "p$$1.txt", which unescapes to the "p$1.txt"
    // beside it.
    inline static const std::vector<std::string> kNames = {
        "a.exe", "A.exe", "setup.ini", "Uninstall.exe", "r e.txt",
        "",      "q\"x",  "a.exe\"",   "p$$1.txt",      "p$1.txt"};
    inline static const std::vector<std::string> kFolders = {"",
                                                             "C:\\A\\",
                                                             "C:\\B b\\",
                                                             "C:",
                                                             "/x/",
                                                             "$INSTDIR\\",
                                                             "\\",
                                                             "\"C:\\q\" ",
                                                             "$INSTDIR\\p\\",
                                                             "$INSTDIR\\p\\q\\",
                                                             "$INSTDIR\\$$d\\",
                                                             "$INSTDIR\\$R0\\",
                                                             "$INSTDIR\\..\\",
                                                             "\"$INSTDIR\\p/"};
    // Shares folders such as p, p\q and $$d with the pool above, so that rows placed by SetOutPath
    // can be found by shortcut and delete lines.
    inline static const std::vector<std::string> kOutPaths = {
        "$INSTDIR",     "$INSTDIR\\p", "$INSTDIR\\p\\q", "$INSTDIR\\$$d", "$INSTDIR\\$R0",
        "$INSTDIR\\..", "$TEMP",       "$INSTDIR\\p/",   "$INSTDIR\\a:b", ""};
    inline static const std::vector<std::string> kDefineNames = {"APPLICATION_NAME",
                                                                 "application_name",
                                                                 "INSTALL_PATH",
                                                                 "INSTALL_GRAPHICS",
                                                                 "APPLICATION_VERSION_MAJOR",
                                                                 "MUI_ABORTWARNING",
                                                                 "",
                                                                 "\"INSTALL_LICENSE"};
    inline static const std::vector<std::string> kValues = {
        "\"v\"", "\"a b=c\"", "\"\"", "\"", "plain", " \"lead\"", "\"x\" ;c", "\"in\"ner\"", ""};
    // The empty separator glues the keyword to what follows, which often makes it a different
    // word.
    inline static const std::vector<std::string> kSeparators = {" ", "  ", "\t", ""};
    // Lines that open and close sections and functions.
    inline static const std::vector<std::string> kPlaces = {"Section \"Install\"",
                                                            "Section \"Uninstall\"",
                                                            "Section \"un.Files\" SEC02",
                                                            "Section /o \"-un.x\"",
                                                            "Section",
                                                            "SectionEnd",
                                                            "SectionIn RO",
                                                            "Function .onInit",
                                                            "FunctionEnd",
                                                            "Section \"Uninstaller\""};

    // Both bounds are included, hence n - 1. n must be at least 1, as 0 would wrap to the largest
    // size_t.
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    // Returns a reference into the list. For a list written in the call, as in Body, it lives only
    // to the end of that statement, so the result has to be copied or joined there.
    const std::string& Pick(const std::vector<std::string>& from) {
        return from[Below(from.size())];
    }
    // Mostly names of the small pool, which rows then share; now and then one of many.
    std::string Name() {
        // Two names in three come from the pool; the rest run from "n0.dat" to "n4999.dat".
        if (Below(3) != 0) {
            return Pick(kNames);
        }
        std::string name = "n";
        name += std::to_string(Below(5000));
        name += ".dat";
        return name;
    }
    std::string Path() { return Pick(kFolders) + Name(); }
    std::string Quoted(std::string text) { return Below(4) == 0 ? text : "\"" + text + "\""; }

    std::string Noise() {
        std::string noise;
        for (size_t n = Below(12); n > 0; --n) {
            noise += static_cast<char>(Below(256));
        }
        return noise;
    }

    std::string Body() {
        // Draws 0 to 14. File and SetOutPath lines have two numbers each, and so has the default,
        // which takes 10 and 14; the other kinds have one.
        switch (Below(15)) {
        case 0:
            return "!define " + Pick(kDefineNames) + Pick(kSeparators) + Pick(kValues);
        case 1:
        case 2:
            return "File" + Pick(kSeparators) + Quoted(Path());
        case 3:
            // Begins with "File" but is another command and must not give a row.
            return "FileOpen $0 " + Quoted(Path()) + " r";
        case 4:
            return "CreateShortCut " + Quoted(Path() + ".lnk") + Pick(kSeparators) + Quoted(Path());
        case 5:
            return "CreateShortCut" + Pick(kSeparators) + Quoted(Path());
        case 6:
            // The quote opened before $INSTDIR is closed only if the name or the edge happens to
            // bring one.
            return "Delete \"$INSTDIR" + Pick({"", "\\", "\\p\\", "\\p\\q\\", "\\$$d\\"}) +
                   Pick(kFolders) + Name() + Pick(kEdges);
        case 7:
            return "Delete " + Quoted(Path());
        case 8:
            return Pick({"!define", "File", "CreateShortCut", "Delete \"$INSTDIR", "Delete"});
        case 9:
            return Noise();
        case 11:
        case 12:
            return "SetOutPath" + Pick(kSeparators) + Quoted(Pick(kOutPaths));
        case 13:
            return Pick(kPlaces);
        default:
            // The first random byte decides whether the keyword stands: a blank or control byte
            // ends the word, a letter makes it another one.
            return Pick({"File", "CreateShortCut", "Delete \"$INSTDIR", "!define", "SetOutPath"}) +
                   Noise();
        }
    }

    std::mt19937 random_;
};

std::vector<std::pair<std::string, std::string>> RowsOf(const SetupRows& setup) {
    // Copies the rows into pairs, so that one comparison covers labels, values and order.
    std::vector<std::pair<std::string, std::string>> rows;
    for (size_t i = 0; i < setup.Count(); ++i) {
        rows.emplace_back(setup.LabelAt(i), setup.ValueAt(i));
    }
    return rows;
}

void ExpectPlainReading(unsigned seed, size_t maxLines) {
    // Loaded once and shared by all seeds; both readers take it as input, so they work from the
    // same field names.
    static const StartupData startup =
        LoadStartupData(std::string(QUARIX_CONFIG_DIR) + "/quarix", "");
    const ScriptLines lines = RandomScript(seed).Make(maxLines);
    Project imported;
    AnalyzeScript(lines, startup, imported);
    const Project expected = PlainImport(lines, startup);
    // A failed assertion leaves only this function, so the loops in the tests go on to the next
    // seed.
    ASSERT_EQ(imported.files, expected.files) << "seed " << seed;
    ASSERT_EQ(RowsOf(imported.setup), RowsOf(expected.setup)) << "seed " << seed;
}

TEST(ImportReference, GivesWhatThePlainReadingGivesOnRandomScripts) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        ExpectPlainReading(seed, 60);
    }
}

TEST(ImportReference, GivesWhatThePlainReadingGivesOnLargerScripts) {
    // Thousands of rows, many of them sharing names, fill the name index well past
    // its first size.
    for (unsigned seed = 1000; seed <= 1004; ++seed) {
        ExpectPlainReading(seed, 6000);
    }
}

} // namespace
} // namespace quarix
