#pragma once

#include "ui/Launcher.h"

#include <QStringList>

#include <vector>

namespace quarix::testing {

// Records what the window would start, and starts nothing.
class FakeLauncher : public Launcher {
public:
    bool openSucceeds = true;
    QStringList documents;
    std::vector<QUrl> urls;
    std::vector<CompileRequest> compilerStarts;
    QStringList runningScripts; // compiles that run, as far as the window can tell
    QStringList raised;         // the running compiles brought to the front

    bool OpenDocument(const QString& path) override {
        documents.append(path);
        return openSucceeds;
    }
    bool OpenUrl(const QUrl& url) override {
        urls.push_back(url);
        return true;
    }
    bool RaiseRunningCompile(const QString& scriptPath) override {
        if (!runningScripts.contains(scriptPath)) {
            return false;
        }
        raised.append(scriptPath);
        return true;
    }
    bool AnyCompileRunning() override { return !runningScripts.isEmpty(); }
    void StartCompiler(const CompileRequest& request) override {
        compilerStarts.push_back(request);
    }
};

} // namespace quarix::testing
