#include "model/FileEntry.h"

#include "model/PathParts.h"
#include "platform/AsciiText.h"

namespace quarix {

FileEntry NewFileEntry(std::string path) {
    const std::string_view extension = ExtensionPart(path);
    // Windows names ignore letter case, and so do their extensions: README.TXT is as
    // much a text file as readme.txt.
    const auto is = [extension](std::string_view known) {
        return EqualIgnoringAsciiCase(extension, known);
    };
    const bool shortcut = is(".exe") || is(".doc") || is(".txt");
    const bool uninstall = !is(".ini");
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
