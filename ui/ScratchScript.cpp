#include "ui/ScratchScript.h"

#include "model/Startup.h"
#include "platform/FileIo.h"
#include "ui/LocalText.h"

#include <QDir>
#include <QStandardPaths>

namespace quarix {

namespace {

constexpr std::string_view kScratchScript = "test.nsi";

} // namespace

std::string ScratchScriptPath(const StartupData& startup) {
    if (FolderIsWritable(startup.ProgramDir)) {
        return ProgramFile(startup, kScratchScript);
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // A folder that cannot be made shows up as the write's own error, naming the path.
    QDir().mkpath(folder);
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(
        QString::fromLatin1(kScratchScript.data(), static_cast<qsizetype>(kScratchScript.size()))));
    return ToLocalBytes(path);
}

} // namespace quarix
