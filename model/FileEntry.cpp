#include "model/FileEntry.h"

#include "model/PathParts.h"

namespace quarix {

FileEntry NewFileEntry(std::string path) {
    const std::string_view extension = ExtensionPart(path);
    const bool shortcut = extension == ".exe" || extension == ".doc" || extension == ".txt";
    const bool uninstall = extension != ".ini";
    return FileEntry{std::move(path), std::string(shortcut ? kYes : kNo),
                     std::string(uninstall ? kYes : kNo)};
}

void AddFilesToList(FileEntries& files, const std::vector<std::string>& paths) {
    files.reserve(files.size() + paths.size());
    for (const std::string& path : paths) {
        files.push_back(NewFileEntry(path));
    }
}

} // namespace quarix
