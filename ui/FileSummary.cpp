/*
 * Totals the file list in two steps: Count gathers the numbers and Text words them. Count keeps
 * sizes_ between calls, so a file that grows, appears or vanishes later keeps its first result
 * until Forget is called.
 */
#include "ui/FileSummary.h"

#include "ui/LocalText.h"

#include <QFileInfo>
#include <QLocale>

#include <unordered_set>

namespace quarix {

FileSummary::Counts FileSummary::Count(const FileEntries& files) {
    Counts counts;
    counts.files = files.size();
    // Views into the entries' own strings, which must stay unchanged during the loop. Folders that
    // differ only in letter case count as two.
    std::unordered_set<std::string_view> folders;
    for (const FileEntry& entry : files) {
        folders.insert(entry.folder);
        // A path listed twice is looked up once, but its size or its miss is counted both times.
        auto [place, isNew] = sizes_.try_emplace(entry.path, -1);
        if (isNew) {
            const QFileInfo info(FromLocalBytes(entry.path));
            place->second = info.isFile() ? info.size() : -1;
        }
        if (place->second < 0) {
            ++counts.missing;
        } else {
            counts.bytes += static_cast<std::uint64_t>(place->second);
        }
    }
    counts.folders = folders.size();
    return counts;
}

QString FileSummary::Text(const Counts& counts) {
    if (counts.files == 0) {
        return QStringLiteral("No files");
    }
    QString text = QStringLiteral("%1 %2 in %3 %4, %5")
                       .arg(counts.files)
                       .arg(counts.files == 1 ? "file" : "files")
                       .arg(counts.folders)
                       .arg(counts.folders == 1 ? "folder" : "folders")
                       .arg(QLocale::c().formattedDataSize(static_cast<qint64>(counts.bytes), 1,
                                                           QLocale::DataSizeSIFormat));
    if (counts.missing > 0) {
        text += QStringLiteral(" (%1 not found)").arg(counts.missing);
    }
    return text;
}

} // namespace quarix
