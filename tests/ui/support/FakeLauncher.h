#pragma once

#include "ui/Launcher.h"

#include <QStringList>

#include <vector>

namespace quarix::testing {

// Records what the window would start, and starts nothing.
class FakeLauncher : public Launcher {
public:
    struct CompilerStart {
        QString nsisDir;
        QString scriptPath;
    };

    bool openSucceeds = true;
    QStringList documents;
    std::vector<QUrl> urls;
    std::vector<CompilerStart> compilerStarts;

    bool OpenDocument(const QString& path) override {
        documents.append(path);
        return openSucceeds;
    }
    bool OpenUrl(const QUrl& url) override {
        urls.push_back(url);
        return true;
    }
    void StartCompiler(const QString& nsisDir, const QString& scriptPath) override {
        compilerStarts.push_back({nsisDir, scriptPath});
    }
};

} // namespace quarix::testing
