// The window's layout kept between runs in the user's settings file, and the first-start
// layout wherever a kept value no longer fits.
#include "tests/ui/support/WindowFixture.h"
#include "ui/FileListModel.h"
#include "ui/QtUserDialogs.h"
#include "ui/UserSettings.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace quarix;
using namespace quarix::testing;

namespace {

// A second run of the program, reading the settings the fixture's run left.
std::unique_ptr<MainWindow> NextRun(WindowFixture& window) {
    // The fixture's program path is passed on unchanged, so both windows belong to the same
    // program folder. The dialogs are fresh fakes: answers queued in the fixture do not reach this
    // window. The caller owns the result.
    return std::make_unique<MainWindow>(Q(window.ProgramFolder().File("quarix")),
                                        std::make_unique<FakeDialogs>());
}

// The form must have a child splitter of this name, since the search result is dereferenced at
// once.
QSplitter& Splitter(QWidget& form) {
    return *form.findChild<QSplitter*>("Splitter1");
}

QHeaderView& Columns(QWidget& form) {
    return *form.findChild<QTreeView*>("FileList")->header();
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    // All setup rows and about fifteen file rows, as far as the screen allows.
    void theFirstStartShowsEverySetupRowAndFifteenFileRows() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        QTableView& grid = window.Setup();
        const int rows = grid.model()->rowCount();
        // The top of the last row plus its height is its lower edge. With 16 rows of 20 pixels
        // that is 300 + 20, so the viewport must be at least 320 high for no row to be cut off.
        QVERIFY(grid.rowViewportPosition(rows - 1) + grid.rowHeight(rows - 1) <=
                grid.viewport()->height());
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        const int fileRowHeight = window.FileList().fontMetrics().height();
        // Either 14 lines of text fit into the list, or the window already fills nine tenths of
        // the usable screen height, less one pixel. With 1000 usable pixels a window of 899
        // passes, however few rows it shows.
        QVERIFY(window.FileList().viewport()->height() >= 14 * fileRowHeight ||
                window.Form().height() >= room.height() * 9 / 10 - 1);
        QVERIFY(room.contains(window.Form().geometry()));
    }

    void theLastLayoutComesBack() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        MainWindow& form = window.Form();
        form.resize(640, 480);
        Splitter(form).setSizes({200, 250});
        Columns(form).resizeSection(FileListModel::Folder, 177);
        // A splitter fits the sizes it is given to the room it has, so 200 and 250 may not be what
        // it ends up with. The sizes really in use are read back and compared later.
        const QList<int> sizes = Splitter(form).sizes();
        // The second window may be built only after this, as it starts from what the first one
        // left. A close that was refused gives false and ends the test here.
        QVERIFY(form.close());

        std::unique_ptr<MainWindow> next = NextRun(window);
        next->show();
        QCOMPARE(next->size(), QSize(640, 480));
        QCOMPARE(Splitter(*next).sizes(), sizes);
        QCOMPARE(Columns(*next).sectionSize(FileListModel::Folder), 177);
        QVERIFY(!Columns(*next).isSortIndicatorShown()); // a new project is not sorted
    }

    void brokenOrUnreachableValuesGiveTheFirstStartLayout_data() {
        QTest::addColumn<bool>("offScreen");
        QTest::newRow("damaged entries") << false;
        QTest::newRow("a screen that is gone") << true;
    }

    void brokenOrUnreachableValuesGiveTheFirstStartLayout() {
        QFETCH(bool, offScreen);
        WindowFixture window;
        window.Form().show();
        // Measured before the settings are damaged; these numbers are what the second window must
        // return to.
        const QSize firstStart = window.Form().size();
        const QList<int> firstSizes = Splitter(window.Form()).sizes();
        const int firstFolderWidth = Columns(window.Form()).sectionSize(FileListModel::Folder);
        {
            // The inner block ends the life of this settings object, which writes pending values
            // out, before the next window is built.
            QSettings settings = UserSettings();
            if (offScreen) {
                // Kept on a second screen to the right, which is no longer there.
                window.Form().setGeometry(QRect(QPoint(20000, 20000), QSize(700, 500)));
                // A well-formed geometry taken from a real window: only its position is of no use,
                // unlike the plain text written below.
                settings.setValue("Window/Geometry", window.Form().saveGeometry());
            } else {
                settings.setValue("Window/Geometry", QByteArray("not a geometry"));
                settings.setValue("Window/Splitter", QByteArray("\x01\x02", 2));
                settings.setValue("Window/FileListColumns", QByteArray("junk"));
                settings.setValue("Window/State", 42);
            }
        }
        std::unique_ptr<MainWindow> next = NextRun(window);
        next->show();
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        // Overlapping the screen is enough here. The sizes are compared only for the damaged
        // entries, because the other row stores a readable size of its own.
        QVERIFY(room.intersects(next->geometry()));
        if (!offScreen) {
            QCOMPARE(next->size(), firstStart);
            QCOMPARE(Splitter(*next).sizes(), firstSizes);
            QCOMPARE(Columns(*next).sectionSize(FileListModel::Folder), firstFolderWidth);
        }
    }

    // Each file dialog opens where it was last used, in the next run too; a folder
    // removed since is forgotten.
    void fileDialogsKeepTheirFolders() {
        WindowFixture window; // its own settings file
        TempDir folder;
        QWidget parent;
        {
            // This object is gone before the next one is made, so the folder can reach that one
            // only through the settings.
            QtUserDialogs dialogs(&parent);
            std::unique_ptr<QFileDialog> dialog = dialogs.MakeAddFilesDialog();
            dialog->setDirectory(Q(folder.Path()));
            dialogs.Remember(*dialog, dialogs.AddFilesMemory());
        }
        QtUserDialogs nextRun(&parent);
        QCOMPARE(nextRun.MakeAddFilesDialog()->directory().absolutePath(), Q(folder.Path()));

        // Nothing was ever created under this path, so for the program it is the same as a folder
        // removed since.
        UserSettings().setValue("FileDialogs/AddFiles", Q(folder.File("gone")));
        QtUserDialogs afterRemoval(&parent);
        QVERIFY(afterRemoval.AddFilesMemory().directory.isEmpty());
    }
};

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
