// The window's layout kept between runs: size, position and state, the splitter and the
// file list's columns, in the user's settings file. A value that no longer fits (a
// smaller or missing screen, a damaged entry) gives way to the first-start layout.
#include "ui/MainWindow.h"

#include "ui/SetupGridView.h"
#include "ui/UserSettings.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>

namespace quarix {

namespace {

const QString kGeometryKey = QStringLiteral("Window/Geometry");
const QString kStateKey = QStringLiteral("Window/State");
const QString kSplitterKey = QStringLiteral("Window/Splitter");
const QString kColumnsKey = QStringLiteral("Window/FileListColumns");
constexpr int kFileRowsAtFirstStart = 15;

// True when a good part of the window's title bar lies on a screen, so it can be grabbed.
bool ReachableOnAScreen(const QRect& frame) {
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), 32));
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->availableGeometry().intersected(titleBar);
        if (shared.width() >= std::min(100, frame.width()) && shared.height() > 0) {
            return true;
        }
    }
    return false;
}

} // namespace

void MainWindow::SizeForFirstStart() {
    // All setup rows (FitGridToRows sized the grid) and about fifteen file rows, in the
    // desktop's font, below the menu, the tool bar and above the status bar.
    constexpr int kPanelMargins = 16;
    int chrome = menuBar()->sizeHint().height() + kPanelMargins;
    for (const QToolBar* bar : findChildren<QToolBar*>()) {
        chrome += bar->sizeHint().height();
    }
    if (const auto* status = findChild<QStatusBar*>()) {
        chrome += status->sizeHint().height();
    }
    const int fileRows = kFileRowsAtFirstStart * (fileListView_->fontMetrics().height() + 6) +
                         fileListView_->header()->sizeHint().height() +
                         2 * fileListView_->frameWidth();
    const int height = chrome + GridHeightForRows() + splitter_->handleWidth() + fileRows;
    QSize wanted(std::max(900, fileListView_->fontMetrics().averageCharWidth() * 110), height);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        wanted = wanted.boundedTo(room.size() * 9 / 10);
        move(room.center() - QPoint(wanted.width() / 2, wanted.height() / 2));
    }
    setWindowState(Qt::WindowNoState);
    resize(wanted);
}

void MainWindow::RestoreLayout() {
    SizeForFirstStart();
    const QSettings settings = UserSettings();
    const QByteArray saved = settings.value(kGeometryKey).toByteArray();
    if (!saved.isEmpty() && (!restoreGeometry(saved) || !ReachableOnAScreen(geometry()))) {
        SizeForFirstStart();
    }
    restoreState(settings.value(kStateKey).toByteArray());
    // The splitter's sizes only fit once the window has its size: see showEvent.
    keptSplitter_ = settings.value(kSplitterKey).toByteArray();
    QHeaderView* header = fileListView_->header();
    const QByteArray columns = settings.value(kColumnsKey).toByteArray();
    if (!columns.isEmpty()) {
        const QByteArray firstColumns = header->saveState();
        if (!header->restoreState(columns)) {
            header->restoreState(firstColumns);
        }
    }
    // A new project is never sorted, whatever the last one was.
    ClearSortMark();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!splitterPlaced_) {
        splitterPlaced_ = true;
        FitGridToRows();
        if (!keptSplitter_.isEmpty()) {
            const QList<int> fitted = splitter_->sizes();
            if (!splitter_->restoreState(keptSplitter_) || splitter_->sizes().contains(0)) {
                splitter_->setSizes(fitted);
            }
        }
    }
}

void MainWindow::SaveLayout() const {
    QSettings settings = UserSettings();
    settings.setValue(kGeometryKey, saveGeometry());
    settings.setValue(kStateKey, saveState());
    settings.setValue(kSplitterKey, splitter_->saveState());
    settings.setValue(kColumnsKey, fileListView_->header()->saveState());
}

} // namespace quarix
