/*
 * Gathers what was left out into one list of lines per reason, and words the lists only on demand.
 * Take, Refuse and RefuseFile append, so results of several adds build up in the order they came
 * in. Parts then turns each list that has lines into a heading followed by those lines. IsEmpty
 * and Text both rest on Parts, so a new list must be added there or it is never reported.
 */
#include "ui/FolderReport.h"

#include "model/AddFolder.h"
#include "model/ListedFiles.h"
#include "ui/LocalText.h"

#include <string>

namespace quarix {

namespace {

// A report names at most this many folders or files, so that its box fits on the screen.
constexpr size_t kMostNamed = 12;

QStringList LocalPaths(const std::vector<std::string>& paths) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(paths.size()));
    for (const std::string& path : paths) {
        texts.append(FromLocalBytes(path));
    }
    return texts;
}

} // namespace

void FolderReport::Take(const AddFolderResult& result) {
    unreadable_ += LocalPaths(result.unreadableFolders);
    for (const RefusedFolder& folder : result.refusedFolders) {
        Refuse(FromLocalBytes(folder.path), FromLocalBytes(folder.refusal));
    }
    empty_ += LocalPaths(result.emptyFolders);
    special_ += LocalPaths(result.specialFiles);
    linksNotFollowed_ += LocalPaths(result.linksNotFollowed);
    ownFiles_ += LocalPaths(result.ownFiles);
}

void FolderReport::Refuse(const QString& path, const QString& refusal) {
    refused_.append(path + ": " + refusal);
}

// The list is only read here; passing the same one twice reports its files twice.
void FolderReport::Take(std::vector<LeftOutFile>& leftOut) {
    for (LeftOutFile& file : leftOut) {
        // The reason picks the list. The heading for files already listed says everything, so the
        // path goes in alone; any other reason is kept beside its path.
        if (file.reason == kAlreadyListed) {
            listed_.append(FromLocalBytes(file.path));
        } else {
            RefuseFile(FromLocalBytes(file.path), FromLocalBytes(file.reason));
        }
    }
}

void FolderReport::RefuseFile(const QString& path, const QString& reason) {
    refusedFiles_.append(path + ": " + reason);
}

// The order of the calls is the order of the paragraphs in the message.
QStringList FolderReport::Parts() const {
    QStringList parts;
    Add(parts, unreadable_,
        "These folders or links could not be read, so the files in them were not added:");
    Add(parts, refused_,
        "These folders were left out with the files in them, since Windows cannot hold "
        "their names:");
    Add(parts, refusedFiles_, "These files were not added, since Windows cannot hold their names:");
    Add(parts, listed_,
        "These files are already listed for their folder, so they were not added again:");
    Add(parts, empty_, "These folders hold no files, so nothing of them was added:");
    // Add skips an empty list by itself; the check spares wording a heading with a count of zero.
    if (!special_.isEmpty()) {
        Add(parts, special_,
            QString("%1 special %2 skipped (devices, pipes, sockets, or files of /proc or "
                    "/sys):")
                .arg(special_.size())
                .arg(special_.size() == 1 ? "file was" : "files were"));
    }
    Add(parts, linksNotFollowed_,
        "These links lead to folders outside the added folder and were not followed "
        "(\"Follow links when adding folders\" in the file list's menu follows them):");
    Add(parts, ownFiles_, "The project's own script and installer are never added:");
    return parts;
}

void FolderReport::Add(QStringList& parts, const QStringList& lines, const QString& heading) {
    if (lines.isEmpty()) {
        return;
    }
    // mid stops at the end of a shorter list. With 15 lines the first 12 are shown, then "... and
    // 3 more."; exactly 12 get no such ending.
    QString text = heading + '\n' + lines.mid(0, static_cast<qsizetype>(kMostNamed)).join('\n');
    if (static_cast<size_t>(lines.size()) > kMostNamed) {
        text +=
            QString("\n... and %1 more.").arg(lines.size() - static_cast<qsizetype>(kMostNamed));
    }
    parts.append(text);
}

} // namespace quarix
