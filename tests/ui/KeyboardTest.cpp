// The window by keyboard alone: Tab through every control and back, the grid's keys,
// F6 between the panes, mnemonics and the license picker without a mouse.
#include "tests/ui/support/WindowFixture.h"
#include "ui/CompileWindow.h"
#include "ui/FileListModel.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace quarix;
using namespace quarix::testing;

namespace {

// The control that holds the focus, or the item view around a cell editor.
QWidget* FocusControl(QWidget* grid) {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && grid->isAncestorOf(focus) ? grid : focus;
}

// Presses a key where the focus is and names the control that has it afterwards.
QString PressAndName(Qt::Key key, QWidget* grid, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QWidget* focus = FocusControl(grid);
    return focus != nullptr ? focus->objectName() : QString();
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void tabReachesEveryControlInReadingOrderAndBack() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        window.AddFiles({"/app/a.exe", "/app/b.ini"});
        window.SelectFileRows({0}); // the flag boxes take part while a row is selected
        QTableView& grid = window.Setup();
        grid.setFocus();
        const QStringList forward{"FileList",  "AddFiles",  "AddFolder", "Button3",
                                  "CheckBox1", "CheckBox2", "Setup"};
        QStringList reached;
        for (int i = 0; i < forward.size(); ++i) {
            reached.append(PressAndName(Qt::Key_Tab, &grid));
        }
        QCOMPARE(reached, forward);

        QStringList back;
        for (int i = 0; i < forward.size(); ++i) {
            back.append(PressAndName(Qt::Key_Backtab, &grid, Qt::ShiftModifier));
        }
        QCOMPARE(back, (QStringList{"CheckBox2", "CheckBox1", "Button3", "AddFolder", "AddFiles",
                                    "FileList", "Setup"}));
    }

    // Arrows move between cells without opening editors; Enter and F2 edit; Tab in an
    // editor keeps the value and leaves the grid rather than walking its cells.
    void theGridIsKeptLikeASpreadsheet() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        QTableView& grid = window.Setup();
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(0, 0));
        QTest::keyClick(&grid, Qt::Key_Down);
        QTest::keyClick(&grid, Qt::Key_Right);
        QCOMPARE(grid.currentIndex(), grid.model()->index(1, 1));
        QCOMPARE(QApplication::focusWidget(), &grid); // no editor opened

        QTest::keyClick(&grid, Qt::Key_Up);
        QTest::keyClick(&grid, Qt::Key_Left);
        QTest::keyClick(&grid, Qt::Key_Return); // on the label: edits the value beside it
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, "Demo");
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(window.Form().CurrentProject().setup.Read("Application Name"), "Demo");
        QCOMPARE(QApplication::focusWidget(), &window.FileList());

        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(1, 1));
        QTest::keyClick(&grid, Qt::Key_F2);
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, "2.0");
        QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(window.Form().CurrentProject().setup.Read("Application Version"), "2.0");
        QVERIFY(!grid.isAncestorOf(QApplication::focusWidget()));
        QVERIFY(QApplication::focusWidget() != &grid);
    }

    void f6JumpsBetweenTheGridAndTheFileList() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        QTableView& grid = window.Setup();
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), &window.FileList());
        QTest::keyClick(&window.FileList(), Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), &grid);

        // From a value editor too, and what was typed is kept.
        grid.setCurrentIndex(grid.model()->index(0, 1));
        QTest::keyClick(&grid, Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), "Typed");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), &window.FileList());
        QCOMPARE(window.Form().CurrentProject().setup.Read("Application Name"), "Typed");
    }

    void f4InTheLicenseValueChoosesTheFile() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        QTableView& grid = window.Setup();
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(window.SetupRowOf("Installation License"), 1));
        QTest::keyClick(&grid, Qt::Key_Return);
        window.Dialogs().openAnswers.push_back("/docs/license.txt");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QCOMPARE(window.Form().CurrentProject().setup.Read("Installation License"),
                 "/docs/license.txt");
    }

    void mnemonicsReachTheButtonsAndBoxes() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        window.AddFiles({"/app/a.exe"});
        window.SelectFileRows({0});
        window.FileList().setFocus();
        QTest::keyClick(&window.FileList(), Qt::Key_U, Qt::AltModifier);
        // A mnemonic clicks as the mouse does, after the button's short press.
        QTRY_COMPARE(window.FileRows(), QStringList{"/app/a.exe|yes|no"});
        window.Dialogs().addAnswers.push_back({"/app/b.txt"});
        QTest::keyClick(&window.FileList(), Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(window.FileRows().size(), 2);
    }

    void theViewsHaveAccessibleNames() {
        WindowFixture window;
        QCOMPARE(window.Setup().accessibleName(), "Setup");
        QCOMPARE(window.FileList().accessibleName(), "Files to install");
        CompileWindow compile;
        QCOMPARE(compile.findChild<QWidget*>("CompileOutput")->accessibleName(), "Compiler output");
        QCOMPARE(compile.findChild<QWidget*>("ProblemList")->accessibleName(), "Problems");
    }
};

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
