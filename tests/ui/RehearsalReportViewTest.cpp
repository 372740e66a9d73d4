// The rehearsal report's tree, from hand-made reports: the faults first, every item
// marked and counted, readable on light and dark palettes.
#include "ui/RehearsalReportView.h"
#include "ui/ReadableColour.h"
#include "ui/RehearsalReportModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

using namespace quarix;

namespace {

// An install, the user's files, an uninstall that left a file behind and deleted one of
// the user's: two faults.
RehearsalReport FaultyReport() {
    // The paths, sizes and titles below are repeated as literals in the tests, so a change here
    // must be carried into the expected texts there.
    RehearsalReport report;
    // A path with folders, while the view's window title is expected to hold only its last part:
    // "Rehearsal of App 1.0 Setup.exe".
    report.installer = "/tmp/build/App 1.0 Setup.exe";
    report.installFolder = "C:\\Program Files\\App";
    StepReport install;
    install.kind = StepKind::Install;
    install.title = "Install App 1.0 Setup.exe";
    install.program = "R:\\1\\App 1.0 Setup.exe";
    install.ran = true;
    // The flag tells a folder from a file, and the two numbers are the size before and after:
    // app.exe goes from 0 to 4096 when added, and from 4096 to 0 in the uninstall step.
    install.files = {{"C:\\Program Files\\App", ChangeKind::Added, true, 0, 0},
                     {"C:\\Program Files\\App\\app.exe", ChangeKind::Added, false, 0, 4096},
                     {"C:\\Program Files\\App\\app.ini", ChangeKind::Added, false, 0, 12}};
    // The flag is true for a key and false for a value in it. The first entry therefore has no
    // value name, and the second is expected as "HKLM\\Software\\App : Path".
    install.registry = {
        {"HKLM\\Software\\App", true, "", ChangeKind::Added, "", ""},
        {"HKLM\\Software\\App", false, "Path", ChangeKind::Added, "", "C:\\Program Files\\App"}};
    install.links = {{"C:\\users\\me\\Desktop\\App.lnk", ChangeKind::Added,
                      "C:\\Program Files\\App\\app.exe", ""}};
    install.uninstallEntries = {
        {"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App", "App", "1.0",
         "Example Soft", "C:\\Program Files\\App\\app.exe", 5,
         "\"C:\\Program Files\\App\\uninstall.exe\"", "C:\\Program Files\\App"}};
    StepReport plant;
    plant.kind = StepKind::PlantUserData;
    plant.title = "Plant user data";
    // The uninstall step lists this same path as removed, 40 bytes to 0, and the first fault names
    // it. The three entries have to agree on the path.
    plant.files = {{"C:\\Program Files\\App\\My own notes.txt", ChangeKind::Added, false, 0, 40}};
    StepReport uninstall;
    uninstall.kind = StepKind::Uninstall;
    uninstall.title = "Uninstall through HKLM\\...\\App";
    uninstall.program = "C:\\Program Files\\App\\uninstall.exe";
    uninstall.ran = true;
    uninstall.files = {
        {"C:\\Program Files\\App\\app.exe", ChangeKind::Removed, false, 4096, 0},
        {"C:\\Program Files\\App\\My own notes.txt", ChangeKind::Removed, false, 40, 0}};
    // The steps are copied in, so each must be complete by now; a later change to a local would
    // not reach the report. Their order gives the numbers 1 to 3 in the tree.
    report.steps = {install, plant, uninstall};
    // One item of each kind, so the install's "What the install left (2)" has two groups of one
    // row.
    report.installed = {
        {"C:\\Program Files\\App\\app.exe", ItemKind::File, RemainderKind::Installed},
        {"C:\\Program Files\\App\\app.ini", ItemKind::File, RemainderKind::KeptByDesign}};
    // One kept, one of the user's and two left behind: the group counts 1, 1 and 2 that add up to
    // "What remains (4)". The last two stay in this order within their group, where the registry
    // key is expected second.
    report.remainder = {
        {"C:\\Program Files\\App\\app.ini", ItemKind::File, RemainderKind::KeptByDesign},
        {"C:\\users\\me\\Documents\\My letter.txt", ItemKind::File, RemainderKind::UserData},
        {"C:\\Program Files\\App\\log.txt", ItemKind::File, RemainderKind::LeftBehind},
        {"HKLM\\Software\\App", ItemKind::RegistryKey, RemainderKind::LeftBehind}};
    report.faults = {{FaultKind::UserFileDeleted, "C:\\Program Files\\App\\My own notes.txt",
                      "the user's own file was deleted", uninstall.title},
                     {FaultKind::LeftBehind, "C:\\Program Files\\App\\log.txt",
                      "it remains after the uninstall", uninstall.title}};
    return report;
}

// Looks only at direct children, in the first column, and returns the first whose text starts with
// the given words. A prefix is enough, so "Files" finds "Files (3)" without repeating the count.
// The result is null when nothing matches.
QStandardItem* ChildTitled(QStandardItem* parent, const QString& start) {
    for (int row = 0; row < parent->rowCount(); ++row) {
        if (parent->child(row)->text().startsWith(start)) {
            return parent->child(row);
        }
    }
    return nullptr;
}

// Reads the machine-readable mark, which is kept apart from the visible words in the mark column.
// An item without one gives an empty string.
QString Mark(QStandardItem* item) {
    return item->data(kRehearsalMarkRole).toString();
}

} // namespace

class RehearsalReportViewTest : public QObject {
    Q_OBJECT

private slots:
    void FaultsComeFirstAndEveryRemainderIsMarkedAndCounted();
    void StepsListTheirChangesAndTheAddRemoveEntry();
    void ACleanReportSaysSo();
    void MarksStayReadable_data();
    void MarksStayReadable();
    void TheSummaryNamesTheCauseAndTheWayOut_data();
    void TheSummaryNamesTheCauseAndTheWayOut();
    void TheViewOpensTheFaultsAndWhatRemains();
};

void RehearsalReportViewTest::FaultsComeFirstAndEveryRemainderIsMarkedAndCounted() {
    QStandardItemModel model;
    // Created before the fill so that it sees the signals the fill sends; a broken row or index
    // then fails this test. It is declared after the model and so is destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    FillRehearsalReportModel(FaultyReport(), QApplication::palette(), model);

    QCOMPARE(model.rowCount(), 4); // the faults, then the three steps
    QStandardItem* faults = model.item(0);
    QCOMPARE(faults->text(), QString("Faults (2)"));
    QCOMPARE(faults->rowCount(), 2);
    QCOMPARE(faults->child(0)->text(), QString("C:\\Program Files\\App\\My own notes.txt"));
    QCOMPARE(Mark(faults->child(0)), QString("fault"));
    QVERIFY(faults->child(0, kMarkColumn)->text().contains("FAULT"));
    QVERIFY(faults->child(0, kDetailColumn)->text().contains("the user's own file was deleted"));
    // The faults take row 0, so step n stands at row n, and its title is prefixed with "n. ".
    QCOMPARE(model.item(1)->text(), QString("1. Install App 1.0 Setup.exe"));
    QCOMPARE(model.item(3)->text(), QString("3. Uninstall through HKLM\\...\\App"));

    QStandardItem* remains = ChildTitled(model.item(3), "What remains");
    // A failed check returns from the test at once, so the lines below never touch a null item.
    QVERIFY(remains != nullptr);
    QCOMPARE(remains->text(), QString("What remains (4)"));
    struct Expected {
        const char* group;
        const char* mark;
        int count;
    };
    // The groups are expected in this order. Each count is checked twice: in the title's text and
    // against the rows really present.
    const Expected groups[] = {{"Kept by design (1)", "kept", 1},
                               {"The user's data (1)", "user-data", 1},
                               {"Left behind (2)", "left-behind", 2}};
    QCOMPARE(remains->rowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QStandardItem* group = remains->child(i);
        QCOMPARE(group->text(), QString(groups[i].group));
        QCOMPARE(group->rowCount(), groups[i].count);
        for (int row = 0; row < group->rowCount(); ++row) {
            QCOMPARE(Mark(group->child(row)), QString(groups[i].mark));
            QVERIFY(!group->child(row, kMarkColumn)->text().isEmpty());
            // A screen reader hears the mark with the path.
            QVERIFY(group->child(row)
                        ->data(Qt::AccessibleTextRole)
                        .toString()
                        .contains(group->child(row)->text()));
        }
    }
    QCOMPARE(remains->child(2)->child(1)->text(), QString("HKLM\\Software\\App"));
    QCOMPARE(remains->child(2)->child(1, kDetailColumn)->text(), QString("key"));

    QStandardItem* left = ChildTitled(model.item(1), "What the install left");
    QVERIFY(left != nullptr);
    QCOMPARE(left->text(), QString("What the install left (2)"));
    // The first child is the group and its child is the item; only items are checked for marks.
    QCOMPARE(Mark(left->child(0)->child(0)), QString("installed"));
    QCOMPARE(Mark(left->child(1)->child(0)), QString("kept"));
}

void RehearsalReportViewTest::StepsListTheirChangesAndTheAddRemoveEntry() {
    QStandardItemModel model;
    FillRehearsalReportModel(FaultyReport(), QApplication::palette(), model);
    QStandardItem* install = model.item(1);
    // The fixture sets no exit code for this step, so the 0 is not taken from a value given here.
    // Only the start is compared, which leaves room for more text after it.
    QVERIFY(model.item(1, kDetailColumn)->text().startsWith("exit 0"));
    QStandardItem* files = ChildTitled(install, "Files");
    QCOMPARE(files->text(), QString("Files (3)"));
    // The report holds this path without the trailing backslash; the row shows one.
    QCOMPARE(files->child(0)->text(), QString("C:\\Program Files\\App\\")); // a folder
    QCOMPARE(files->child(1, kDetailColumn)->text(), QString("4096 bytes"));
    QCOMPARE(Mark(files->child(1)), QString("added"));
    QStandardItem* keys = ChildTitled(install, "Registry");
    QCOMPARE(keys->text(), QString("Registry (2)"));
    QCOMPARE(keys->child(1)->text(), QString("HKLM\\Software\\App : Path"));
    QCOMPARE(keys->child(1, kDetailColumn)->text(), QString("C:\\Program Files\\App"));
    QStandardItem* links = ChildTitled(install, "Links");
    QVERIFY(links->child(0, kDetailColumn)->text().contains("app.exe"));
    QStandardItem* entry = ChildTitled(install, "Add/Remove programs: App");
    QVERIFY(entry != nullptr);
    // ChildTitled returns the first-column item, so the value is read from the same row through
    // its index, one sibling column over.
    QCOMPARE(
        ChildTitled(entry, "Version")->index().siblingAtColumn(kDetailColumn).data().toString(),
        QString("1.0"));
    QCOMPARE(
        ChildTitled(entry, "Publisher")->index().siblingAtColumn(kDetailColumn).data().toString(),
        QString("Example Soft"));
    QVERIFY(ChildTitled(entry, "Uninstall command")
                ->index()
                .siblingAtColumn(kDetailColumn)
                .data()
                .toString()
                .contains("uninstall.exe"));
    QStandardItem* removed = ChildTitled(model.item(3), "Files");
    QCOMPARE(Mark(removed->child(0)), QString("removed"));
}

// The steps still record the user's notes as removed, yet "No faults" is expected: the verdict
// follows the fault list, not the changes. A file kept by design does not spoil a clean result
// either.
void RehearsalReportViewTest::ACleanReportSaysSo() {
    RehearsalReport report = FaultyReport();
    report.faults.clear();
    report.remainder = {
        {"C:\\Program Files\\App\\app.ini", ItemKind::File, RemainderKind::KeptByDesign}};
    QStandardItemModel model;
    FillRehearsalReportModel(report, QApplication::palette(), model);
    QCOMPARE(model.item(0)->text(), QString("No faults"));
    QCOMPARE(model.item(0)->rowCount(), 0);
    QVERIFY(RehearsalSummary(report).startsWith("Rehearsal clean"));
    report.remainder.clear();
    // Fills the same model again, which must replace the old rows. Were they appended, row 3 would
    // still be the earlier uninstall step with "What remains (1)", and the search would give null.
    FillRehearsalReportModel(report, QApplication::palette(), model);
    QVERIFY(ChildTitled(model.item(3), "Nothing remains") != nullptr);
}

// Each row runs the test once, with a background and a plain text colour. The column names must
// match those fetched there.
void RehearsalReportViewTest::MarksStayReadable_data() {
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(30, 30, 30) << QColor(230, 230, 230);
}

void RehearsalReportViewTest::MarksStayReadable() {
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    QPalette palette;
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    QStandardItemModel model;
    FillRehearsalReportModel(FaultyReport(), palette, model);
    const QColor fault = model.item(0)->child(0)->foreground().color();
    // The same bound holds for white and for the near-black 30, 30, 30, so the mark's colour has
    // to suit the palette passed in. On failure the message shows the colour chosen.
    QVERIFY2(ContrastRatio(fault, base) >= 4.5, qPrintable(fault.name()));
    // A fault stands out from the plain rows.
    QStandardItem* installed = ChildTitled(model.item(1), "What the install left")->child(0);
    // An installed item takes the palette's text colour unchanged. Without the comparison after
    // it, a fault drawn in that same colour would pass the contrast check too.
    QCOMPARE(installed->child(0)->foreground().color(), text);
    QVERIFY(fault != text);
}

void RehearsalReportViewTest::TheSummaryNamesTheCauseAndTheWayOut_data() {
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("endText");
    QTest::addColumn<QStringList>("words");
    // "could not run" does not occur in the end text, so the summary has to add it; the other
    // words may come from the text itself.
    QTest::newRow("32-bit")
        << int(RehearsalEnd::Cannot32Bit)
        << QString("Setup.exe is a 32-bit program, and this system cannot start 32-bit "
                   "programs. Build the installer for 64-bit Windows or give wine 32-bit support")
        << QStringList{"could not run", "32-bit program", "64-bit", "32-bit support"};
    // The search is case-sensitive: the end text begins with "wine", and the summary must show
    // "Wine was not found".
    QTest::newRow("no wine") << int(RehearsalEnd::WineMissing)
                             << QString("wine was not found; install it (on Debian: sudo apt "
                                        "install wine wine64) to rehearse installers")
                             << QStringList{"Wine was not found", "apt install wine"};
    QTest::newRow("cancelled") << int(RehearsalEnd::Cancelled) << QString("cancelled")
                               << QStringList{"cancelled"};
}

void RehearsalReportViewTest::TheSummaryNamesTheCauseAndTheWayOut() {
    QFETCH(int, end);
    QFETCH(QString, endText);
    QFETCH(QStringList, words);
    RehearsalReport report;
    // The enum travels through the data table as an int, a type the table can already store, and
    // is cast back here. The report has no steps or faults, so the summary rests on the end and
    // its text.
    report.end = static_cast<RehearsalEnd>(end);
    report.endText = endText.toStdString();
    const QString summary = RehearsalSummary(report);
    for (const QString& word : words) {
        QVERIFY2(summary.contains(word), qPrintable(summary));
    }
}

void RehearsalReportViewTest::TheViewOpensTheFaultsAndWhatRemains() {
    // The view is never shown, so the rows must already be expanded when the constructor returns.
    RehearsalReportView view(FaultyReport());
    QTreeView* tree = view.Tree();
    QCOMPARE(tree->accessibleName(), QString("Rehearsal report"));
    QCOMPARE(view.windowTitle(), QString("Rehearsal of App 1.0 Setup.exe"));
    QStandardItemModel* model = view.Model();
    QVERIFY(tree->isExpanded(model->index(0, 0)));
    const QModelIndex uninstall = model->index(3, 0);
    const QModelIndex remains = ChildTitled(model->item(3), "What remains")->index();
    // Expansion is kept for each row separately, and an open row under a closed parent stays
    // hidden. Every level down to the paths is therefore checked.
    QVERIFY(tree->isExpanded(uninstall));
    QVERIFY(tree->isExpanded(remains));
    QVERIFY(tree->isExpanded(model->index(2, 0, remains))); // left behind, opened to its paths
}

// Creates the QApplication before the tests run; the palette calls and the view need it.
QTEST_MAIN(RehearsalReportViewTest)
#include "RehearsalReportViewTest.moc"
