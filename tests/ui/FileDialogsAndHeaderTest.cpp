// The file dialogs as they reopen, and the file list's header captions.
#include "tests/support/TempDir.h"
#include "tests/ui/support/WindowFixture.h"
#include "ui/FileListModel.h"
#include "ui/QtUserDialogs.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QTreeView>

using namespace quarix;
using namespace quarix::testing;

namespace {

// What a caption needs beside the arrow in the header's own style: its text, the arrow
// and a margin on each side of both.
int NeededWidth(const QHeaderView& header, int column) {
    const QString caption = header.model()->headerData(column, Qt::Horizontal).toString();
    const QStyle* style = header.style();
    // Three margins are enough because the text and the arrow share the middle one. With a caption
    // of 60 pixels, an arrow of 10 and margins of 4, the result is 60 + 10 + 12 = 82.
    return header.fontMetrics().horizontalAdvance(caption) +
           style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header) +
           3 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
}

} // namespace

class FileDialogsAndHeaderTest : public QObject {
    Q_OBJECT

private slots:
    void addFilesReopensInTheLastFolderWithNothingSelected() {
        TempDir folder;
        folder.Write("a.exe", "a");
        folder.Write("b.txt", "b");
        QWidget parent;
        QtUserDialogs dialogs(&parent);

        std::unique_ptr<QFileDialog> first = dialogs.MakeAddFilesDialog();
        first->setDirectory(QString::fromStdString(folder.Path()));
        first->selectNameFilter("Executables (*.exe)");
        // This is the object name that Qt's own file dialog gives its name field, so the lookup
        // works only with Qt's widget dialog and not with a native one.
        auto* nameEdit = first->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(nameEdit != nullptr);
        // Quoted names separated by a space are how the dialog reads several files from one field.
        nameEdit->setText("\"a.exe\" \"b.txt\"");
        QCOMPARE(first->selectedFiles().size(), 2);
        // The dialog is never run, so its state is stored by hand. The next dialog takes its
        // folder and filter from this memory.
        dialogs.Remember(*first, dialogs.AddFilesMemory());

        std::unique_ptr<QFileDialog> second = dialogs.MakeAddFilesDialog();
        QCOMPARE(second->directory().absolutePath(),
                 QDir(QString::fromStdString(folder.Path())).absolutePath());
        QCOMPARE(second->selectedNameFilter(), "Executables (*.exe)");
        QCOMPARE(second->findChild<QLineEdit*>("fileNameEdit")->text(), QString());
        // The loop does not demand an empty list; it only rules out the two files chosen before.
        for (const QString& selected : second->selectedFiles()) {
            QVERIFY2(!selected.endsWith("a.exe") && !selected.endsWith("b.txt"),
                     qPrintable(selected));
        }
    }

    void theFirstOpeningOffersAllFiles() {
        QWidget parent;
        QtUserDialogs dialogs(&parent);
        // Nothing has been remembered by this new object, so the default filter shows.
        QCOMPARE(dialogs.MakeAddFilesDialog()->selectedNameFilter(), "All files (*)");
    }

    void sortedHeadersShowTheirWholeCaptions() {
        WindowFixture window;
        window.AddFiles({"/app/a.exe", "/app/b.ini"});
        QTreeView& list = window.FileList();
        for (const int column : {int(FileListModel::Shortcut), int(FileListModel::Uninstall)}) {
            ClickHeader(list, column);
            // The arrow has to be visible before measuring, since it is what takes room away from
            // the caption.
            QVERIFY(list.header()->isSortIndicatorShown());
            QVERIFY2(list.header()->sectionSize(column) >= NeededWidth(*list.header(), column),
                     qPrintable(list.model()->headerData(column, Qt::Horizontal).toString()));
        }
    }

    void newClearsTheSortMark() {
        WindowFixture window;
        window.AddFiles({"/app/a.exe"});
        ClickHeader(window.FileList(), FileListModel::Filename);
        QVERIFY(window.FileList().header()->isSortIndicatorShown());
        // Adding a file modified the project, so New asks about the changes. Discard lets it go on
        // to reset the list and its sort mark.
        window.Dialogs().saveChangesAnswers.push_back(SaveChoice::Discard);
        window.Form().findChild<QAction*>("New1")->trigger();
        QVERIFY(!window.FileList().header()->isSortIndicatorShown());
    }
};

QTEST_MAIN(FileDialogsAndHeaderTest)
#include "FileDialogsAndHeaderTest.moc"
