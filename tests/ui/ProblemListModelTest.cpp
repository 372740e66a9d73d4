// The problem list's model: the texts of each kind of place, made when asked, rows added
// at the top before the check's problems, and Qt's checks of a model.
#include "ui/ProblemListModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>

using namespace quarix;

// Fills a ProblemListModel with three check problems, puts two further rows above them, and reads
// everything back through Text, data and PlaceAt. A place keeps its row counted from 0, while the
// text shown for it counts from 1. Qt's model tester watches the model throughout, so an insertion
// or reset announced wrongly fails the test even where the texts are right.
class ProblemListModelTest : public QObject {
    Q_OBJECT

private slots:
    void showsEachPlaceAndTheRowsAddedFirst() {
        ProblemListModel model;
        // Attached while the model is still empty, so that it sees every later change. Being
        // declared after the model, it is destroyed before it.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // One problem for each form of place: a setup value by name, a file by row and path, and
        // the file list as a whole, marked by kWholeList in place of a row.
        model.ShowProblems(
            {{Severity::Error, {ProblemPlace::Kind::Setup, "Application Name", 0, {}}, "No name."},
             {Severity::Warning,
              {ProblemPlace::Kind::File, {}, 4, "/dist/caf\xC3\xA9.txt"},
              "Gone."},
             {Severity::Warning,
              {ProblemPlace::Kind::File, {}, ProblemPlace::kWholeList, {}},
              "No shortcut."}});
        model.AddFirst(Severity::Error, std::nullopt, "Line 3", "makensis stopped.");
        model.AddFirst(Severity::Warning, ProblemPlace{ProblemPlace::Kind::File, {}, 0, "/a"},
                       "Row 1: /a", "First.");

        QCOMPARE(model.rowCount(), 5);
        const auto row = [&](int r) {
            return QStringList{model.Text(r, ProblemListModel::SeverityColumn),
                               model.Text(r, ProblemListModel::PlaceColumn),
                               model.Text(r, ProblemListModel::MessageColumn)};
        };
        QCOMPARE(row(0), (QStringList{"Warning", "Row 1: /a", "First."}));
        QCOMPARE(row(1), (QStringList{"Error", "Line 3", "makensis stopped."}));
        QCOMPARE(row(2), (QStringList{"Error", "Application Name", "No name."}));
        // The problem was given row 4 and reads "Row 5".
        QCOMPARE(row(3), (QStringList{"Warning", QString::fromUtf8("Row 5: /dist/caf\xC3\xA9.txt"),
                                      "Gone."}));
        QCOMPARE(row(4), (QStringList{"Warning", "File list", "No shortcut."}));
        QCOMPARE(model.data(model.index(3, ProblemListModel::MessageColumn), Qt::ToolTipRole),
                 QVariant("Gone."));

        QVERIFY(!model.PlaceAt(1).has_value());
        QCOMPARE(model.PlaceAt(0)->path, "/a");
        // The place still holds the 0-based row, 4, so callers need not take the number back out
        // of the text.
        QCOMPARE(model.PlaceAt(3)->row, size_t{4});
        // With five rows the last is 4. Asking for row 5 gives an empty result, not an error.
        QVERIFY(!model.PlaceAt(5).has_value());

        // A new check replaces everything, the rows added first included.
        model.ShowProblems({});
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(ProblemListModelTest)
#include "ProblemListModelTest.moc"
