/*
 * Checks a table model that works directly on a list of file entries owned by the caller, along
 * with the functions that compare and order those entries. The tests add paths, change flags or
 * folders, sort or remove rows, and then read the result back through model indexes or from the
 * list itself. Because both sides share that list, it is declared before the model and must
 * outlive it. Sort orders are signed numbers counted from 1: 3 means column 2 ascending, -3 the
 * same column descending, and 0 unsorted.
 */
#include "ui/FileListModel.h"
#include "ui/FileListSort.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QTest>

#include <algorithm>
#include <random>

using namespace quarix;

class FileListModelTest : public QObject {
    Q_OBJECT

private:
    // Reads the Filename column from top to bottom, so one comparison checks both which rows are
    // left and their order.
    static QStringList Paths(const FileListModel& model) {
        QStringList paths;
        for (int row = 0; row < model.rowCount(); ++row) {
            paths.append(model.index(row, FileListModel::Filename).data().toString());
        }
        return paths;
    }

private slots:
    void compareTextOrders_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("case is ignored")
            << QByteArray("C:\\App\\Setup.EXE") << QByteArray("c:\\app\\setup.exe") << 0;
        // Letters fold to capitals: "z" counts as "Z" (0x5A), which is below "_" (0x5F). Folding
        // to small letters would put "_" first and turn the sign around.
        QTest::newRow("underscore after letters") << QByteArray("a_b") << QByteArray("azb") << 1;
        QTest::newRow("underscore after capitals") << QByteArray("a_") << QByteArray("aZ") << 1;
        QTest::newRow("backslash after letters") << QByteArray("a\\x") << QByteArray("ab\\x") << 1;
        // The first difference is "b" against the backslash. As "B" (0x42) is below 0x5C, the
        // longer folder name comes first.
        QTest::newRow("folder ab before file in a")
            << QByteArray("C:\\ab\\f") << QByteArray("C:\\a\\f") << -1;
        QTest::newRow("prefix first") << QByteArray("abc") << QByteArray("abcd") << -1;
        // Bytes compare as unsigned values, 233 against 126. As signed chars the first would be
        // -23 and sort before "~".
        QTest::newRow("high bytes after ASCII") << QByteArray("\xe9") << QByteArray("~") << 1;
        QTest::newRow("only a-z fold") << QByteArray("\xe9") << QByteArray("\xc9") << 1;
        QTest::newRow("no before yes") << QByteArray("no") << QByteArray("yes") << -1;
        QTest::newRow("equal empty") << QByteArray() << QByteArray() << 0;
    }

    void compareTextOrders() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(int, sign);
        const auto view = [](const QByteArray& bytes) {
            return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
        };
        const int result = CompareText(view(a), view(b));
        // Only the sign of the result counts, so it is reduced to -1, 0 or 1. Swapping the
        // arguments must then give the opposite sign, which a sort relies on.
        QCOMPARE((result > 0) - (result < 0), sign);
        const int reverse = CompareText(view(b), view(a));
        QCOMPARE((reverse > 0) - (reverse < 0), -sign);
    }

    void sortStateTurnsOnRepeatedClicks() {
        int state = 0;
        state = NextSortState(state, 0);
        QCOMPARE(state, 1);
        state = NextSortState(state, 0);
        QCOMPARE(state, -1);
        state = NextSortState(state, 0);
        QCOMPARE(state, 1);
        state = NextSortState(state, 2);
        QCOMPARE(state, 3);
        // Column 1 has the states 2 and -2, so a click on it while it is descending returns to
        // ascending.
        state = NextSortState(-2, 1);
        QCOMPARE(state, 2);
    }

    // The model keeps its contract through every kind of change it offers.
    void passesTheModelTesterThroughEveryChange() {
        FileEntries files;
        FileListModel model(files);
        // The tester listens to the model's signals from here on and fails the test when a change
        // breaks the rules of Qt's item models.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.AddFiles({"b.txt", "A.exe", "c.ini", "d.dat", "e.doc", "f", "g"});
        QCOMPARE(model.rowCount(), 7);
        // Row 1 is "A.exe" and row 2 "c.ini", so the flags a new row starts with depend on its
        // extension.
        QCOMPARE(model.index(1, FileListModel::Shortcut).data(Qt::EditRole).toString(), "yes");
        QCOMPARE(model.index(2, FileListModel::Uninstall).data(Qt::EditRole).toString(), "no");
        model.SetFlag(3, FileListModel::Shortcut, true);
        QCOMPARE(model.index(3, FileListModel::Shortcut).data(Qt::EditRole).toString(), "yes");
        model.Sort(1);
        model.Sort(-3);
        // The folder is stored with backslashes whatever was typed. The two refused edits below
        // cover a folder with a drive and the Filename column, which cannot be edited.
        QVERIFY(model.setData(model.index(0, FileListModel::Folder), "a/b"));
        QCOMPARE(model.index(0, FileListModel::Folder).data().toString(), "a\\b");
        QVERIFY(!model.setData(model.index(0, FileListModel::Folder), "C:\\x"));
        QVERIFY(!model.setData(model.index(0, FileListModel::Filename), "renamed"));
        model.Sort(2);
        model.AddEntries({FileEntry{"t", "no", "no", "t"}});
        // Rows 0 and 1 are adjacent and row 4 stands alone, so this covers a run and a single row
        // in one call.
        model.RemoveRows({0, 1, 4});
        std::vector<int> scattered;
        model.AddFiles(std::vector<std::string>(60, "x"));
        // Taking every second row leaves no two removed rows next to each other, so each one is a
        // run of its own.
        for (int row = 0; row < model.rowCount(); row += 2) {
            scattered.push_back(row);
        }
        model.RemoveRows(scattered);
        // The list is cleared from inside the callback, so the model can announce the change.
        // Clearing it directly would leave views and the tester with stale rows.
        model.ResetWith([&] { files.clear(); });
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), "Filename");
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), "Folder");
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), "Shortcut");
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), "Uninstall");
    }

    void removesRunsAndScatteredRowsKeepingTheOrder_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("removed");
        QTest::newRow("rows 1, 3, 4 of five") << 5 << QList<int>{1, 3, 4};
        QTest::newRow("all") << 5 << QList<int>{0, 1, 2, 3, 4};
        QList<int> everyThird;
        // This gives rows 0, 3, up to 297: 100 separate runs among 300 rows.
        for (int row = 0; row < 300; row += 3) {
            everyThird.append(row);
        }
        QTest::newRow("many runs") << 300 << everyThird;
    }

    void removesRunsAndScatteredRowsKeepingTheOrder() {
        QFETCH(int, count);
        QFETCH(QList<int>, removed);
        FileEntries files;
        FileListModel model(files);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        std::vector<std::string> paths;
        QStringList expected;
        for (int row = 0; row < count; ++row) {
            // The names are numbered and therefore unique, so a wrongly removed or misplaced row
            // shows up in the comparison.
            paths.push_back("f");
            paths.back() += std::to_string(row);
            if (!removed.contains(row)) {
                expected.append(QString::fromStdString(paths.back()));
            }
        }
        model.AddFiles(paths);
        // The row numbers refer to the list as it was before the call, not to positions that shift
        // as rows go.
        model.RemoveRows(std::vector<int>(removed.begin(), removed.end()));
        QCOMPARE(Paths(model), expected);
    }

    void sortIsStableAndMovesPersistentIndexes() {
        FileEntries files;
        FileListModel model(files);
        model.AddFiles({"b.exe", "a.dat", "C.exe", "d.dat"});
        // This index is tied to "C.exe" and has to move with it through every sort below.
        const QPersistentModelIndex followed = model.index(2, FileListModel::Uninstall);
        // By Shortcut ascending: "no" rows first, each group in its old order.
        model.Sort(FileListModel::Shortcut + 1);
        QCOMPARE(Paths(model), (QStringList{"a.dat", "d.dat", "b.exe", "C.exe"}));
        QCOMPARE(followed.row(), 3);
        QCOMPARE(followed.column(), int(FileListModel::Uninstall));
        // Descending swaps the two groups but keeps the order inside each, so the result is not
        // simply the ascending list reversed.
        model.Sort(-(FileListModel::Shortcut + 1));
        QCOMPARE(Paths(model), (QStringList{"b.exe", "C.exe", "a.dat", "d.dat"}));
        model.Sort(1);
        QCOMPARE(Paths(model), (QStringList{"a.dat", "b.exe", "C.exe", "d.dat"}));
        model.Sort(-1);
        QCOMPARE(Paths(model), (QStringList{"d.dat", "C.exe", "b.exe", "a.dat"}));
        QCOMPARE(followed.data(Qt::EditRole).toString(), "yes");
        QCOMPARE(model.index(followed.row(), 0).data().toString(), "C.exe");
    }

    // The model's fast sort (folded keys) orders exactly as FileListCompare does.
    void sortAgreesWithFileListCompare() {
        // The fixed seed yields the same paths on every run, so a failure can be repeated.
        std::mt19937 random(11);
        // The characters sit where folding matters: letters in both cases, signs around the letter
        // range and bytes above ASCII. With lengths of 0 to 5, empty and repeated paths turn up as
        // well.
        const std::string alphabet = std::string("aAbB_\\/.zZ") + "\x80\xe9\xc9";
        std::vector<std::string> paths;
        for (int i = 0; i < 2000; ++i) {
            std::string path;
            const int length = static_cast<int>(random() % 6);
            for (int j = 0; j < length; ++j) {
                path += alphabet[random() % alphabet.size()];
            }
            paths.push_back(path);
        }
        for (const int sortState : {1, -1, 2, -2, 3, -3, 4, -4}) {
            FileEntries files;
            FileListModel model(files);
            model.AddFiles(paths);
            // The last value is 1998, so row + 1 reaches 1999, the last row. A different number of
            // paths could push it out of range.
            for (int row = 0; row < 2000; row += 3) {
                model.SetFlag(row, FileListModel::Shortcut, true);
                model.SetFlag(row + 1, FileListModel::Uninstall, false);
                files[static_cast<size_t>(row) + 1].folder = paths[static_cast<size_t>(row)];
            }
            // The copy is made before sorting because the model reorders the shared list in place.
            FileEntries expected = files;
            // Entries that tie on the sorted column still differ elsewhere, so comparing whole
            // lists also requires the model's sort to be stable.
            std::stable_sort(expected.begin(), expected.end(),
                             [&](const FileEntry& a, const FileEntry& b) {
                                 return FileListCompare(sortState, a, b) < 0;
                             });
            model.Sort(sortState);
            QVERIFY2(files == expected, QByteArray::number(sortState).constData());
        }
    }

    void bytesShowInTheLocalEncoding() {
        FileEntries files;
        FileListModel model(files);
        // The path is turned into the bytes of the current locale, and the check compares bytes
        // again, so the model has to decode with that same encoding.
        const QByteArray path = QString::fromUtf8("/home/\xc3\xa9t\xc3\xa9/a b.exe").toLocal8Bit();
        model.AddFiles({path.toStdString()});
        QCOMPARE(model.index(0, 0).data().toString().toLocal8Bit(), path);
    }
};

QTEST_MAIN(FileListModelTest)
#include "FileListModelTest.moc"
