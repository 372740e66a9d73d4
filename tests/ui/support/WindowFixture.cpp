/*
 * Builds a real main window over temporary folders and drives it through its actions, views and
 * models, the way a user would. What the window would ask is answered by the scripted dialogs, so
 * helpers that set off a dialog queue its answer first and trigger the action second. Results are
 * read back as plain strings from the models behind the views, which lets a test compare whole
 * lists at once. Widgets and actions are found by object name without a check, so the names used
 * here must match those in the window.
 */
#include "tests/ui/support/WindowFixture.h"

#include "ui/FileListModel.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

namespace quarix::testing {

namespace {

// Points the user settings of windows made from now on at a folder.
void UseSettingsIn(const std::string& folder) {
    // The path is shared by the whole process and affects only QSettings objects made later, so
    // with several fixtures the one built last decides.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(folder));
}

std::string ShippedConfig(const char* name) {
    return ReadBytes(std::string(QUARIX_CONFIG_DIR) + "/" + name);
}

} // namespace

// Sends the two events straight to the widget, without a real mouse or drag loop. Both are handled
// before sendEvent returns, so the mime data can live on the stack.
bool DropLocalFiles(QWidget* target, const QStringList& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    mime.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A widget that does not accept the enter event gets no drop, just as in a real drag.
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

void ClickHeader(QTreeView& list, int column) {
    QHeaderView* header = list.header();
    // The section position already allows for horizontal scrolling. The point lies 5 pixels inside
    // the left edge of the section, at half the header's height.
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

const QString kOriginQuestion =
    "This file is not created by QUARIX.\nDo you want to try to import it anyway ?";

QString Q(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes);
}

// The name must belong to a QAction below the form, for the pointer found is used unchecked.
void Trigger(MainWindow& form, const char* name) {
    form.findChild<QAction*>(name)->trigger();
}

WindowFixture::WindowFixture(const std::string& fieldsIni, const std::string& graphicsIni,
                             Launching launching) {
    // This has to come before the window is made, or its settings would be looked up in the place
    // set before.
    UseSettingsIn(settingsFolder_.Path());
    folder_.Write("fields.ini", fieldsIni.empty() ? ShippedConfig("fields.ini") : fieldsIni);
    folder_.Write("graphics.ini",
                  graphicsIni.empty() ? ShippedConfig("graphics.ini") : graphicsIni);
    auto dialogs = std::make_unique<FakeDialogs>();
    auto launcher = launching == Launching::Recorded ? std::make_unique<FakeLauncher>() : nullptr;
    // The window takes ownership of both objects below, so plain pointers are kept here before the
    // moves empty the unique_ptrs. With Launching::Desktop the launcher pointer stays null. The
    // window is the last member declared and so is destroyed first, while both folders still
    // exist.
    dialogs_ = dialogs.get();
    launcher_ = launcher.get();
    form_ = std::make_unique<MainWindow>(QString::fromStdString(folder_.File("quarix")),
                                         std::move(dialogs), std::move(launcher));
}

// False means the window did not become active in time; a test that relies on keyboard focus
// should check the result.
bool WindowFixture::ShowActive() {
    form_->show();
    form_->activateWindow();
    return QTest::qWaitForWindowActive(form_.get());
}

QTreeView& WindowFixture::FileList() {
    return *form_->findChild<QTreeView*>("FileList");
}

QTableView& WindowFixture::Setup() {
    return *form_->findChild<QTableView*>("Setup");
}

// Shortcut and uninstall are read in the edit role, the file name in the display role. An empty
// cell leaves its place between the bars, so a row with only a path reads "path||".
QStringList WindowFixture::FileRows() {
    QStringList rows;
    const QAbstractItemModel& model = *FileList().model();
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.append(model.index(row, FileListModel::Filename).data().toString() + "|" +
                    model.index(row, FileListModel::Shortcut).data(Qt::EditRole).toString() + "|" +
                    model.index(row, FileListModel::Uninstall).data(Qt::EditRole).toString());
    }
    return rows;
}

QStringList WindowFixture::FolderRows() {
    QStringList rows;
    const QAbstractItemModel& model = *FileList().model();
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.append(model.index(row, FileListModel::Filename).data().toString() + "|" +
                    model.index(row, FileListModel::Folder).data().toString());
    }
    return rows;
}

QStringList WindowFixture::SetupRows() {
    QStringList rows;
    const QAbstractItemModel& model = *Setup().model();
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.append(model.index(row, 0).data().toString() + "=" +
                    model.index(row, 1).data().toString());
    }
    return rows;
}

void WindowFixture::SelectFileRows(const std::vector<int>& rows) {
    QItemSelectionModel& selection = *FileList().selectionModel();
    QItemSelection wanted;
    for (const int row : rows) {
        const QModelIndex index = FileList().model()->index(row, 0);
        wanted.select(index, index);
    }
    // All rows are applied in a single call that replaces the old selection, so the window does
    // not see it grow row by row. Rows widens each index in column 0 to its full row, and an empty
    // list clears the selection.
    selection.select(wanted, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void WindowFixture::AddFiles(const QStringList& paths) {
    // The answer goes to the back of the queue, so one left over from an earlier step would be
    // taken in its place.
    dialogs_->addAnswers.push_back(paths);
    Trigger(*form_, "AddInstallFiles");
}

// The label must match exactly, case included, and the first match wins.
int WindowFixture::SetupRowOf(const QString& label) {
    const QAbstractItemModel& setup = *Setup().model();
    for (int row = 0; row < setup.rowCount(); ++row) {
        if (setup.index(row, 0).data().toString() == label) {
            return row;
        }
    }
    return -1;
}

void WindowFixture::SetValue(const QString& label, const QString& value) {
    QAbstractItemModel& setup = *Setup().model();
    // The label must be in the grid: a missing one gives row -1, which is no cell, and the result
    // of setData is not looked at.
    setup.setData(setup.index(SetupRowOf(label), 1), value);
}

void WindowFixture::PickLicense() {
    QTableView& setup = Setup();
    const QModelIndex cell = setup.model()->index(SetupRowOf("Installation License"), 1);
    setup.setFocus();
    setup.setCurrentIndex(cell);
    // Making the cell current may already have opened its editor, depending on the view's edit
    // triggers. It is opened by hand only when that did not happen, since the button exists only
    // inside the editor.
    if (setup.indexWidget(cell) == nullptr) {
        setup.edit(cell);
    }
    setup.indexWidget(cell)->findChild<QToolButton*>("EllipsisButton")->click();
    // Lets events still waiting after the click be handled before the test looks at the result.
    QApplication::processEvents();
}

void WindowFixture::SaveAs(const std::string& path) {
    dialogs_->saveAnswers.push_back(Q(path));
    Trigger(*form_, "Save1");
}

} // namespace quarix::testing
