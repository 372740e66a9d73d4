// Drives the real main window: start-up, the grid, the file list and its commands.
#include "tests/ui/support/WindowFixture.h"
#include "ui/FileListModel.h"
#include "ui/LanguagePicker.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <filesystem>

using namespace quarix;
using namespace quarix::testing;

namespace {

// The grid after start-up, one "label=value" for each row in the order shown. A new row, a moved
// row or another default value has to be entered here.
const QStringList kDefaultRows{
    "Application Name=", "Application Version=", "Application Publisher=", "Application Website=",
    "Installation License=(none)", "Installation Graphics=(default)", "Installation Path=(default)",
    // The rows of the installer's kind, which the reset always makes.
    "Installer Architecture=32-bit", "Install For=All users", "Main Program=(none)",
    "Desktop Shortcut=no", "Run After Install=no", "Compression=zlib", "Installer File=(default)",
    "Languages=English", "Custom Code=(none)"};

// Finds the value cell by the label shown in the first column, since the order of the rows depends
// on the configuration. The comparison is exact, and the first match wins. Without a match the
// index is invalid, and OpenEditor then finds no widget for it.
QModelIndex ValueCell(QTableView& setup, const QString& label) {
    const QAbstractItemModel& model = *setup.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, 0).data().toString() == label) {
            return model.index(row, 1);
        }
    }
    return {};
}

// Opens the value editor of a row and returns it, or null if there is none. Making the cell
// current can already open the editor, so edit() is called only where none is found. The caller
// casts the result to the kind of editor it expects. The editor may close when the focus moves on,
// so fetch it again instead of keeping the pointer.
QWidget* OpenEditor(QTableView& setup, const QString& label) {
    const QModelIndex cell = ValueCell(setup, label);
    setup.setFocus();
    setup.setCurrentIndex(cell);
    if (setup.indexWidget(cell) == nullptr) {
        setup.edit(cell);
    }
    return setup.indexWidget(cell);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The "..." of "Custom Code" picks any file; one below the script's folder is kept
    // relative to it, so that the two move together, and one elsewhere as it is.
    void customCodeFileBelowTheScriptIsKeptRelative() {
        WindowFixture window;
        FakeDialogs& dialogs = window.Dialogs();
        const TempDir& folder = window.ProgramFolder();
        // Saving gives the script a folder, and the relative path is measured from that.
        window.SaveAs(folder.File("demo.nsi"));
        const std::string below =
            folder.Write("hooks/custom.nsh", "!macro customInit\n!macroend\n");
        TempDir elsewhere;
        const std::string outside = elsewhere.Write("custom.nsh", "");
        // Each pair holds the file picked and the text expected in the project. The first file
        // loses the folder of the script and becomes "hooks/custom.nsh"; the second lies in
        // another temporary folder and keeps its full path.
        for (const auto& [chosen, kept] :
             {std::pair{below, std::string("hooks/custom.nsh")}, std::pair{outside, outside}}) {
            // The fake dialogs answer from a queue, so the answer must be there before the button
            // is clicked.
            dialogs.openAnswers.push_back(Q(chosen));
            QTableView& setup = window.Setup();
            const QModelIndex cell = setup.model()->index(window.SetupRowOf("Custom Code"), 1);
            setup.setFocus();
            setup.setCurrentIndex(cell);
            // The same care as in OpenEditor: an editor that the change of cell has already opened
            // is used as it is.
            if (setup.indexWidget(cell) == nullptr) {
                setup.edit(cell);
            }
            setup.indexWidget(cell)->findChild<QToolButton*>("EllipsisButton")->click();
            // Gives the editor the chance to finish its commit before the project is read.
            QApplication::processEvents();
            QCOMPARE(window.Form().CurrentProject().setup.Read("Custom Code"), kept);
        }
        QCOMPARE(dialogs.openFilters.back(), OpenFilter::AllFiles);
        // The license's "..." still writes the license.
        dialogs.openAnswers.push_back(Q(outside));
        // The same file goes through the license row this time, to show that each button writes to
        // its own row.
        window.PickLicense();
        QCOMPARE(window.Form().CurrentProject().setup.Read("Installation License"), outside);
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    void startUpBuildsTheRowsFromTheConfiguration() {
        WindowFixture window;
        MainWindow& form = window.Form();
        QCOMPARE(form.objectName(), "Form1");
        QCOMPARE(form.windowTitle(), "QUARIX");
        QCOMPARE(window.SetupRows(), kDefaultRows);
        QVERIFY(window.FileRows().isEmpty());
        // Without a selected file there is no flag to show or change, so both boxes start
        // disabled.
        QVERIFY(!form.findChild<QCheckBox*>("CheckBox1")->isEnabled());
        QVERIFY(!form.findChild<QCheckBox*>("CheckBox2")->isEnabled());
        QCOMPARE(form.findChild<QCheckBox*>("CheckBox1")->text(), "&Shortcut in the startmenu");
        QCOMPARE(form.findChild<QCheckBox*>("CheckBox2")->text(), "This file can be &uninstalled");
        QCOMPARE(form.findChild<QPushButton*>("AddFiles")->text(), "A&dd files...");
        QCOMPARE(form.findChild<QPushButton*>("Button3")->text(), "&Remove files");
        QCOMPARE(form.findChild<QPushButton*>("AddFolder")->text(), "Add f&older...");
        // Other code and the tests look these objects up by name. On a failure the message gives
        // the name that was not found.
        for (const char* name : {"Panel1", "Panel2", "Splitter1", "MainMenu1", "PopupMenu1",
                                 "File1", "Action1", "Help1", "StDropFiles1"}) {
            QVERIFY2(form.findChild<QObject*>(name) != nullptr, name);
        }
        // An empty string means that the action must exist but have no key of its own. So "Del"
        // belongs to RemoveInstallFiles alone, while RemoveFiles1 has none.
        const QList<std::pair<const char*, QString>> shortcuts{{"New1", "Ctrl+N"},
                                                               {"Open1", "Ctrl+O"},
                                                               {"Save2", "Ctrl+S"},
                                                               {"Save1", ""},
                                                               {"ViewScript", ""},
                                                               {"CreateExecutable", "F9"},
                                                               {"About1", ""},
                                                               {"Handbook", "F1"},
                                                               {"WhatsThis", "Shift+F1"},
                                                               {"AddInstallFiles", "Ins"},
                                                               {"RemoveInstallFiles", "Del"},
                                                               {"Copyversioninformation1", ""},
                                                               {"CreateScript", ""},
                                                               {"AnalyzeScript", ""},
                                                               {"ClearAll", ""},
                                                               {"AddFiles1", ""},
                                                               {"AddInstallFolder", ""},
                                                               {"AddFolder1", ""},
                                                               {"RemoveFiles1", ""}};
        for (const auto& [name, keys] : shortcuts) {
            auto* action = form.findChild<QAction*>(name);
            QVERIFY2(action != nullptr, name);
            QCOMPARE(action->shortcut().toString(), keys);
        }
        // Qt shows the text after a tab in the shortcut column of a menu. The item can thus
        // display "Del" without owning the key, as the empty entry for it in the list above
        // demands.
        QVERIFY(form.findChild<QAction*>("RemoveFiles1")->text().endsWith("\tDel"));
        QCOMPARE(form.findChild<QAction*>("Quit1")->shortcut().toString(), "Ctrl+Q");
        // The hint says what the flag does, as the caption does.
        QCOMPARE(form.findChild<QCheckBox*>("CheckBox2")->toolTip(),
                 "The uninstaller removes this file. Clear this for configuration and data "
                 "files, which are then left in place.");
    }

    void rowsFollowTheKeyOrderOfFieldsIni() {
        // The first text names the fields, the second the graphics by its section names.
        // INSTALL_PATH comes first and therefore heads the grid. OTHER repeats a label in another
        // letter case and adds no row of its own.
        WindowFixture window("[Basic]\nINSTALL_PATH=Installation Path\n"
                             "APPLICATION_NAME=Application Name\nOTHER=application name\n",
                             "[one]\n[two]\n");
        // The license and the graphics appear although the text above names neither, and so do the
        // rows for the kind of installer.
        QCOMPARE(window.SetupRows(),
                 (QStringList{"Installation Path=(default)", "Application Name=",
                              "Installation License=(none)", "Installation Graphics=(default)",
                              "Installer Architecture=32-bit", "Install For=All users",
                              "Main Program=(none)", "Desktop Shortcut=no", "Run After Install=no",
                              "Compression=zlib", "Installer File=(default)", "Languages=English",
                              "Custom Code=(none)"}));
        QVERIFY(window.ShowActive());
        auto* combo = qobject_cast<QComboBox*>(OpenEditor(window.Setup(), "Installation Graphics"));
        QVERIFY(combo != nullptr);
        QVERIFY(combo->isEditable());
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            items.append(combo->itemText(i));
        }
        // The sections follow in their own order, after the entry for the default.
        QCOMPARE(items, (QStringList{"(default)", "one", "two"}));
    }

    // The main program is picked from the programs the file list holds when the list opens.
    void mainProgramChoicesAreTheListedPrograms() {
        WindowFixture window;
        // Two programs, one of them with its extension in capitals, and a text file that must not
        // be offered.
        window.AddFiles({"/dist/app.exe", "/dist/readme.txt", "/dist/TOOL.EXE"});
        QVERIFY(window.ShowActive());
        auto* combo = qobject_cast<QComboBox*>(OpenEditor(window.Setup(), "Main Program"));
        QVERIFY(combo != nullptr);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            items.append(combo->itemText(i));
        }
        // The entries are bare file names in their own spelling, without the folder, and "(none)"
        // comes first.
        QCOMPARE(items, (QStringList{"(none)", "app.exe", "TOOL.EXE"}));
    }

    void choiceRowsTakeAPickedOrATypedValue() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        auto* combo = qobject_cast<QComboBox*>(OpenEditor(window.Setup(), "Installation Path"));
        QVERIFY(combo != nullptr);
        QCOMPARE(combo->count(), 5);
        combo->setCurrentIndex(1);
        // Setting the index from code does not emit activated(), which a pick by the user would,
        // so the test emits it itself.
        emit combo->activated(1);
        // A pick reaches the grid at once, while the editor is still open. The typed text below is
        // written only when the focus leaves.
        QCOMPARE(ValueCell(window.Setup(), "Installation Path").data().toString(),
                 "$PROGRAMFILES\\${APPLICATION_NAME}");
        // Not one of the entries offered: the list is a help, and free text is accepted as well.
        combo->setEditText("/opt/Custom Place");
        window.Form().findChild<QTreeView*>("FileList")->setFocus(); // leaving commits
        QCOMPARE(window.Form().CurrentProject().setup.Read("Installation Path"),
                 "/opt/Custom Place");
    }

    // The languages' drop-down holds the Modern UI languages of the NSIS found, the
    // row's checked; a click checks one more at the end of the list or takes one out.
    void languagesArePickedFromTheNsisInstallation() {
        TempDir nsis;
        std::filesystem::create_directories(nsis.File("Contrib/Language files"));
        // Written out of order, so the sorted list below is the picker's doing. German.nlf must
        // not give a second "German".
        for (const char* file : {"German.nsh", "English.nsh", "French.nsh", "German.nlf"}) {
            nsis.Write(std::string("Contrib/Language files/") + file, "");
        }
        // The variable is needed until the editor has been opened. It holds for the whole process,
        // so it is cleared before the check on the picker, which could end the test early.
        qputenv("NSISDIR", QByteArray::fromStdString(nsis.Path()));
        WindowFixture window;
        QVERIFY(window.ShowActive());
        auto* picker = qobject_cast<LanguagePicker*>(OpenEditor(window.Setup(), "Languages"));
        qunsetenv("NSISDIR");
        QVERIFY(picker != nullptr);
        // Gives the names in list order, each with a "+" if it is checked. The cast relies on the
        // picker keeping its entries in a QStandardItemModel.
        const auto checked = [picker] {
            QStringList names;
            auto* languages = static_cast<QStandardItemModel*>(picker->model());
            for (int row = 0; row < languages->rowCount(); ++row) {
                names.append(languages->item(row)->text() +
                             (languages->item(row)->checkState() == Qt::Checked ? "+" : ""));
            }
            return names;
        };
        QCOMPARE(checked(), (QStringList{"English+", "French", "German"}));

        picker->showPopup();
        QAbstractItemView* list = picker->view();
        // A real click in the middle of the third entry, which is German. It is added behind
        // English, the value the row had before.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(picker->model()->index(2, 0)).center());
        QCOMPARE(picker->currentText(), "English, German");
        QVERIFY(list->isVisible()); // still open for the next language
        // English is the first entry and is checked, so this takes it out and leaves German alone.
        picker->ToggleLanguageAt(0);
        QCOMPARE(picker->currentText(), "German");
        QCOMPARE(checked(), (QStringList{"English", "French", "German+"}));
        picker->hidePopup();

        // No blank after the comma, unlike the text the picker writes itself. The check marks must
        // follow typed text too.
        picker->setEditText("French,German");
        QCOMPARE(checked(), (QStringList{"English", "French+", "German+"}));
        window.Form().findChild<QTreeView*>("FileList")->setFocus(); // leaving commits
        // The text is stored as it was typed, without a blank being put in.
        QCOMPARE(window.Form().CurrentProject().setup.Read("Languages"), "French,German");
    }

    void addsFilesByDialogAndByDropAnywhere() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        // The default flags follow the extension in any letter case.
        window.AddFiles({"/app/setup.exe", "/app/README.TXT", "/app/APP.INI", "/app/data.bin"});
        // An empty answer stands for a cancelled dialog, so the click that follows must add
        // nothing.
        window.Dialogs().addAnswers.push_back({}); // cancelled
        window.Form().findChild<QPushButton*>("AddFiles")->click();
        QCOMPARE(window.FileRows(),
                 (QStringList{"/app/setup.exe|yes|yes", "/app/README.TXT|yes|yes",
                              "/app/APP.INI|no|no", "/app/data.bin|no|yes"}));

        // On the list, on the grid, on the side panel and on an open value editor.
        QVERIFY(
            DropLocalFiles(window.FileList().viewport(), {"/d/one.txt", "/d/two", "/d/one.txt"}));
        QVERIFY(DropLocalFiles(window.Setup().viewport(), {"/d/folder"}));
        QVERIFY(DropLocalFiles(window.Form().findChild<QCheckBox*>("CheckBox2"), {"/d/x.doc"}));
        // An open editor lies on top of the grid and would by itself take a drop as text. The drop
        // has to reach the file list, and the editor must stay empty.
        QWidget* editor = OpenEditor(window.Setup(), "Application Name");
        QVERIFY(editor != nullptr);
        QVERIFY(DropLocalFiles(editor, {"/d/y.ini"}));
        QCOMPARE(qobject_cast<QLineEdit*>(editor)->text(), QString()); // no text was dropped in
        // A file already listed for its folder is not added twice.
        QCOMPARE(window.FileRows().mid(4),
                 (QStringList{"/d/one.txt|yes|yes", "/d/two|no|yes", "/d/folder|no|yes",
                              "/d/x.doc|yes|yes", "/d/y.ini|no|no"}));
        QCOMPARE(window.Dialogs().warnings.size(), size_t{1});
        QVERIFY(window.Dialogs().warnings[0].text.endsWith("again:\n/d/one.txt"));

        // A drag that carries no local file is not taken.
        QMimeData text;
        text.setText("plain words");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        // Sent to the viewport because that is the widget of the list which receives drags.
        QApplication::sendEvent(window.FileList().viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(window.Dialogs().unexpected.isEmpty());
    }

    void removesTheSelectedRowsByButtonAndDelete() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        window.AddFiles({"/f0", "/f1", "/f2", "/f3", "/f4"});
        // The rows are not all adjacent. Removing row 1 moves the later ones up, so the indexes
        // must not be used as they stand after the first removal; only /f0 and /f2 may remain.
        window.SelectFileRows({1, 3, 4});
        window.Form().findChild<QPushButton*>("Button3")->click();
        QCOMPARE(window.FileRows(), (QStringList{"/f0|no|yes", "/f2|no|yes"}));

        // With no row selected the button must leave the list alone.
        window.Form().findChild<QPushButton*>("Button3")->click(); // nothing selected
        QCOMPARE(window.FileRows().size(), 2);

        window.SelectFileRows({0});
        // The key works on files only while the list has the focus, unlike the button.
        window.FileList().setFocus();
        QTest::keyClick(&window.FileList(), Qt::Key_Delete);
        QCOMPARE(window.FileRows(), (QStringList{"/f2|no|yes"}));
    }

    void deleteInAValueEditorDeletesTextNotFiles() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        window.AddFiles({"/keep.exe"});
        // The row is selected on purpose: if the key got past the editor to the remove command,
        // this file would disappear.
        window.SelectFileRows({0});
        auto* editor = qobject_cast<QLineEdit*>(OpenEditor(window.Setup(), "Application Name"));
        QVERIFY(editor != nullptr);
        editor->setFocus();
        QTest::keyClicks(editor, "Demo");
        // Puts the cursor before the "D", so that Delete has a character to remove and "Demo"
        // becomes "emo".
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_Delete);
        QCOMPARE(editor->text(), "emo");
        QCOMPARE(window.FileRows(), QStringList{"/keep.exe|yes|yes"});

        // Ins still adds files from anywhere in the window, the editor included.
        window.Dialogs().addAnswers.push_back({"/more.txt"});
        QTest::keyClick(editor, Qt::Key_Insert);
        QCOMPARE(window.FileRows().size(), 2);
    }

    // Delete in the grid must not remove file rows the user is not looking at; the
    // button and the menu item still remove them from anywhere.
    void deleteRemovesFilesOnlyWhileTheFileListHasTheFocus() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        window.AddFiles({"/a.exe", "/b.exe"});
        window.SelectFileRows({0});
        QTableView& setup = window.Setup();
        const QModelIndex key = setup.model()->index(0, 0);
        // Clicks the label column, which moves the focus to the grid while the file row stays
        // selected.
        QTest::mouseClick(setup.viewport(), Qt::LeftButton, Qt::NoModifier,
                          setup.visualRect(key).center());
        QVERIFY(setup.hasFocus());
        // Closes an editor that the click may have opened, so that the next key goes to the grid
        // itself.
        QTest::keyClick(&setup, Qt::Key_Escape);
        QTest::keyClick(&setup, Qt::Key_Delete);
        QCOMPARE(window.FileRows().size(), 2);

        // Triggered directly, the action does not depend on the focus and removes the selected
        // file while the grid is in use.
        window.Form().findChild<QAction*>("RemoveFiles1")->trigger();
        QCOMPARE(window.FileRows(), QStringList{"/b.exe|yes|yes"});
        window.SelectFileRows({0});
        window.Form().findChild<QPushButton*>("Button3")->click();
        QVERIFY(window.FileRows().isEmpty());
    }

    // A value never spans lines: a line break pasted into a cell would become a script
    // line of its own.
    void pastedLineBreaksBecomeBlanks() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        // Three kinds of editor: a plain line, a drop-down with a line inside, and a line with the
        // "..." button.
        for (const char* label :
             {"Application Name", "Installation Path", "Installation License"}) {
            QWidget* editor = OpenEditor(window.Setup(), label);
            auto* edit = qobject_cast<QLineEdit*>(editor);
            // For a drop-down the keys have to go to the line edit inside it.
            if (auto* combo = qobject_cast<QComboBox*>(editor)) {
                edit = combo->lineEdit();
            }
            QVERIFY2(edit != nullptr, label);
            edit->setFocus();
            edit->selectAll();
            QApplication::clipboard()->setText("line1\nline2\r\n!system x");
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            // Each line break character becomes one blank: "\n" gives one, "\r\n" gives two, hence
            // the two blanks after "line2".
            QCOMPARE(edit->text(), "line1 line2  !system x");
            QTest::keyClick(edit, Qt::Key_Return);
            QApplication::processEvents(); // the editor commits on its way out
            QCOMPARE(window.Form().CurrentProject().setup.Read(label), "line1 line2  !system x");
        }
        // Written by code rather than typed, the value is kept on one line too.
        QAbstractItemModel& model = *window.Setup().model();
        // Row 1 is "Application Version" in the default order, and column 1 holds the value. This
        // way in passes no editor, so the model itself has to replace the line break.
        model.setData(model.index(1, 1), QString("2.0\r\n!define X"));
        QCOMPARE(window.Form().CurrentProject().setup.Read("Application Version"),
                 "2.0  !define X");
    }

    void checkBoxesFollowTheSelectionAndWriteOnlyOnAClick() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        window.AddFiles({"/a.exe", "/b.ini", "/c.dat"});
        auto* box1 = window.Form().findChild<QCheckBox*>("CheckBox1");
        auto* box2 = window.Form().findChild<QCheckBox*>("CheckBox2");
        window.Form().findChild<QAction*>("RemoveInstallFiles"); // present

        window.SelectFileRows({2}); // "no", "yes"
        QVERIFY(box1->isEnabled() && box2->isEnabled());
        QVERIFY(!box1->isChecked() && box2->isChecked());
        // Several rows: a box is partly checked where their flags differ.
        window.SelectFileRows({0, 2});
        QVERIFY(box1->isEnabled() && box2->isEnabled());
        QCOMPARE(box1->checkState(), Qt::PartiallyChecked);
        QCOMPARE(box2->checkState(), Qt::Checked);
        // Showing the flags must not write them: the rows are the same as before the selection.
        QCOMPARE(window.FileRows(),
                 (QStringList{"/a.exe|yes|yes", "/b.ini|no|no", "/c.dat|no|yes"}));
        // A click sets the flag on all of them, then clears it on all of them.
        QTest::mouseClick(box1, Qt::LeftButton);
        QCOMPARE(window.FileRows(),
                 (QStringList{"/a.exe|yes|yes", "/b.ini|no|no", "/c.dat|yes|yes"}));
        QCOMPARE(box1->checkState(), Qt::Checked);
        QTest::mouseClick(box1, Qt::LeftButton);
        QCOMPARE(window.FileRows(),
                 (QStringList{"/a.exe|no|yes", "/b.ini|no|no", "/c.dat|no|yes"}));
        QCOMPARE(box1->checkState(), Qt::Unchecked);
        QTest::mouseClick(box1, Qt::LeftButton); // a box left mixed never gets a third state
        QCOMPARE(box1->checkState(), Qt::Checked);
        QTest::mouseClick(box1, Qt::LeftButton);

        // With a single row each box changes only its own flag, starting from no and no.
        window.SelectFileRows({1});
        QTest::mouseClick(box1, Qt::LeftButton);
        QTest::mouseClick(box2, Qt::LeftButton);
        QCOMPARE(window.FileRows().at(1), "/b.ini|yes|yes");
        QTest::mouseClick(box1, Qt::LeftButton);
        QCOMPARE(window.FileRows().at(1), "/b.ini|no|yes");

        // A click on a row selects the whole row and shows its flags.
        QTreeView& list = window.FileList();
        // Clicks in the third column, not the first, and the whole row must still be selected. The
        // earlier clicks have left /a.exe with no and yes, which the boxes now show.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                          list.visualRect(list.model()->index(0, 2)).center());
        QCOMPARE(list.selectionModel()->selectedRows().size(), 1);
        QVERIFY(list.selectionModel()->isRowSelected(0, {}));
        QVERIFY(!box1->isChecked() && box2->isChecked());

        // Without a selection the box is not just disabled but also cleared, so no flag of the
        // former row stays in view.
        window.FileList().selectionModel()->clearSelection();
        QVERIFY(!box1->isEnabled() && !box1->isChecked());
    }

    void headerClicksSortByEachColumnAndDirection() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        QTreeView& list = window.FileList();
        // The state gives the column, counted from 1, with a minus for descending order. A first
        // click on a column sorts ascending, the next one on the same column turns the order
        // round. Column 0 gives 1, then -1.
        ClickHeader(list, 0); // an empty list: only the state changes
        QCOMPARE(window.Form().SortState(), 1);
        // Backslash paths: "\" sorts after the letters, "_" after "\". They go straight into
        // the model, as rows of a script written on Windows: on POSIX, adding a file whose
        // name holds "\" is refused.
        auto* model = qobject_cast<FileListModel*>(list.model());
        QVERIFY(model != nullptr);
        // Two of the paths differ only in letter case, and two have the other signs right behind
        // an "a", so their place depends on how letters, "\" and "_" compare.
        model->AddFiles({"b\\x.dat", "A_\\x.exe", "a\\x.exe", "AB\\y.dat", "a\\X.EXE"});
        ClickHeader(list, 0);
        QCOMPARE(window.Form().SortState(), -1);
        QCOMPARE(window.FileRows(),
                 (QStringList{"b\\x.dat|no|yes", "A_\\x.exe|yes|yes", "a\\x.exe|yes|yes",
                              "a\\X.EXE|yes|yes", "AB\\y.dat|no|yes"}));
        ClickHeader(list, 0);
        // Paths equal but for letter case keep their order.
        QCOMPARE(window.FileRows(),
                 (QStringList{"AB\\y.dat|no|yes", "a\\x.exe|yes|yes", "a\\X.EXE|yes|yes",
                              "A_\\x.exe|yes|yes", "b\\x.dat|no|yes"}));
        // Another column starts ascending again, with no before yes. Rows with the same flag stay
        // as the sort by path left them, so AB is still ahead of b.
        ClickHeader(list, FileListModel::Shortcut);
        QCOMPARE(window.Form().SortState(), 3);
        QCOMPARE(window.FileRows(),
                 (QStringList{"AB\\y.dat|no|yes", "b\\x.dat|no|yes", "a\\x.exe|yes|yes",
                              "a\\X.EXE|yes|yes", "A_\\x.exe|yes|yes"}));
        ClickHeader(list, FileListModel::Shortcut);
        QCOMPARE(window.Form().SortState(), -3);
        // Turning the order round puts yes first but does not reverse equal rows: a\x.exe still
        // leads its group.
        QCOMPARE(window.FileRows().first(), "a\\x.exe|yes|yes");
        ClickHeader(list, FileListModel::Uninstall);
        QCOMPARE(window.Form().SortState(), 4);

        // Rows added after a sort go to the end; the state survives "New".
        window.AddFiles({"/0.exe"});
        QCOMPARE(window.FileRows().last(), "/0.exe|yes|yes");
        // Coming back from another column, column 0 begins ascending whatever its last direction
        // was.
        ClickHeader(list, 0);
        QCOMPARE(window.Form().SortState(), 1);
        // The project has changes, so "New" asks about saving them first and needs an answer.
        window.Dialogs().saveChangesAnswers.push_back(SaveChoice::Discard);
        window.Form().findChild<QAction*>("New1")->trigger();
        QCOMPARE(window.Form().SortState(), 1);
        window.AddFiles({"/a", "/c", "/b"});
        // The state was still 1 after "New", so this click counts as the second one on the column
        // and sorts descending.
        ClickHeader(list, 0);
        QCOMPARE(window.FileRows(), (QStringList{"/c|no|yes", "/b|no|yes", "/a|no|yes"}));
    }

    void licenseButtonPicksATextFile() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        FakeDialogs& dialogs = window.Dialogs();
        // An answer without a value stands for a cancelled dialog, and the license must then stay
        // "(none)".
        dialogs.openAnswers.push_back(std::nullopt);
        auto* editor = qobject_cast<QLineEdit*>(OpenEditor(window.Setup(), "Installation License"));
        QVERIFY(editor != nullptr);
        QToolButton* ellipsis = editor->findChild<QToolButton*>("EllipsisButton");
        QVERIFY(ellipsis != nullptr && ellipsis->text() == "...");
        ellipsis->click();
        QCOMPARE(window.Form().CurrentProject().setup.Read("Installation License"), "(none)");

        dialogs.openAnswers.push_back("/docs/License Text.txt");
        // Fetched again rather than reused, since the earlier editor may have been closed in the
        // meantime.
        editor = qobject_cast<QLineEdit*>(OpenEditor(window.Setup(), "Installation License"));
        // Text typed just before the button is used must give way to the picked file, not be
        // joined to it or written after it.
        QTest::keyClicks(editor, "typed");
        editor->findChild<QToolButton*>("EllipsisButton")->click();
        QApplication::processEvents();
        QCOMPARE(window.Form().CurrentProject().setup.Read("Installation License"),
                 "/docs/License Text.txt");

        // The open dialog starts with "NSIS files" again for "Open...".
        dialogs.saveChangesAnswers.push_back(SaveChoice::Discard);
        dialogs.openAnswers.push_back(std::nullopt);
        window.Form().findChild<QAction*>("Open1")->trigger();
        // A dialog that was cancelled is recorded too: two for the license, then one for the
        // script.
        QCOMPARE(dialogs.openFilters,
                 (std::vector<OpenFilter>{OpenFilter::TextFiles, OpenFilter::TextFiles,
                                          OpenFilter::NsisFiles}));
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    void anErrorIsShownAndTheProgramGoesOn() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        // The file is never created, so opening it must fail.
        const QString missing = QString::fromStdString(window.ProgramFolder().File("gone.nsi"));
        window.Dialogs().openAnswers.push_back(missing);
        // The key is sent to the file list, yet the window's shortcut must respond. The project is
        // unchanged, so no question about saving is expected.
        QTest::keyClick(&window.FileList(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(window.Dialogs().errors,
                 std::vector<QString>{"Cannot open file " + missing + "."});
        // Adding a file afterwards shows that the window still does its work after the error.
        window.AddFiles({"/still/works.exe"});
        QCOMPARE(window.FileRows().size(), 1);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
