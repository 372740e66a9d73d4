// "Copy version information" on the real window and the About box, with real
// executables made by mingw-w64 from the version fixtures when the tools are there.
#include "tests/ui/support/WindowFixture.h"
#include "ui/AboutDialog.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <filesystem>

using namespace quarix;
using namespace quarix::testing;

namespace {

// Drives the copy command and the About box through Qt's object names: actions, labels and buttons
// are looked up and triggered, and the outcome is read from the Setup rows, the stored project,
// the recorded dialogs or the fake launcher. Tests that need real version resources ask first
// whether the executables were built and are skipped otherwise; the others run without them. Each
// test makes its own window or box, so no state passes from one to the next.
QString Fixture(const char* name) {
    return QString(QUARIX_VERSION_FIXTURE_DIR) + "/" + name;
}

// The macro tells what the build was set up for, the file check whether the result is really
// there. One executable stands for the whole set, so the fixtures have to be built together.
bool FixturesBuilt() {
    return QUARIX_VERSION_FIXTURES_BUILT &&
           std::filesystem::exists(Fixture("version_2107-64.exe").toStdString());
}

void CopyVersion(WindowFixture& window) {
    window.Form().findChild<QAction*>("Copyversioninformation1")->trigger();
}

// Reads the Link role because Qt paints the anchors of a rich text label with it; a hover effect
// must change the label's palette to be seen here.
QColor TextColour(const QLabel* label) {
    return label->palette().color(QPalette::Link);
}

// A blue of the palette's link colour, or a red, however light or dark it was made.
bool IsBlue(const QColor& colour) {
    // The hue is in degrees and -1 for greys, so a colourless link fails; pure blue has 240 and
    // passes.
    return colour.hsvHue() >= 200 && colour.hsvHue() <= 250;
}
bool IsRed(const QColor& colour) {
    // Hue 0 alone would let a pale pink through: (200, 50, 50) passes since 200 > 100, while (200,
    // 150, 150) fails since 200 is not above 300.
    return colour.hsvHue() == 0 && colour.red() > 2 * colour.green();
}

} // namespace

// Qt Test finds the private slots through the meta-object, so a new test needs no registration,
// only a place in that section.
class VersionCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void copiesTheFirstSelectedFilesVersionIntoThreeRows() {
        if (!FixturesBuilt()) {
            QSKIP("mingw-w64 windres/gcc not found: no version fixtures");
        }
        WindowFixture window;
        window.AddFiles({Fixture("no_version-32.exe"), Fixture("version_2107-64.exe"),
                         Fixture("version_1234-32.exe")});
        QAbstractItemModel& setup = *window.Setup().model();
        setup.setData(setup.index(3, 1), "https://example.org/"); // Website stays
        window.SelectFileRows({2, 1});
        // Taken after the Website edit, so a single Undo that leads back here has to cover the
        // three copied rows and must leave that edit alone.
        const QStringList before = window.SetupRows();
        CopyVersion(window);
        const QStringList copied = window.SetupRows();
        QCOMPARE(copied.mid(0, 4),
                 (QStringList{"Application Name=Sample Tool", "Application Version=2.1.0.7",
                              "Application Publisher=Sample Company",
                              "Application Website=https://example.org/"}));
        // The three rows come and go back as one step.
        Trigger(window.Form(), "Undo");
        QCOMPARE(window.SetupRows(), before);
        Trigger(window.Form(), "Redo");
        QCOMPARE(window.SetupRows(), copied);

        QVERIFY(window.Form().IsModified());
        QVERIFY(window.Dialogs().warnings.empty());
    }

    // A file without version information keeps what the user typed and says why
    // nothing happened; the project stays unmodified.
    void aFileWithoutVersionInformationChangesNothing() {
        WindowFixture window;
        // The text file needs no tools, so at least one round runs on every machine.
        std::vector<QString> files{Q(window.ProgramFolder().Write("readme.txt", "plain text"))};
        if (FixturesBuilt()) {
            files.push_back(Fixture("no_version-32.exe"));
        }
        for (const QString& file : files) {
            window.Form().findChild<QAction*>("New1")->trigger(); // clean: no question
            window.AddFiles({file});
            QAbstractItemModel& setup = *window.Setup().model();
            setup.setData(setup.index(0, 1), "Typed Name");
            const std::string saved = window.ProgramFolder().File("saved.nsi");
            // The answer is queued before Save asks for a file name. Saving also clears the
            // modified state, without which the check after copying would prove nothing.
            window.Dialogs().saveAnswers.push_back(Q(saved));
            window.Form().findChild<QAction*>("Save1")->trigger();
            const QStringList before = window.SetupRows();

            // Drops what earlier steps and the previous round left, so that the single warning
            // expected below comes from this copy.
            window.Dialogs().warnings.clear();
            window.SelectFileRows({0});
            CopyVersion(window);
            QCOMPARE(window.SetupRows(), before);
            QVERIFY(!window.Form().IsModified());
            QCOMPARE(window.Dialogs().warnings.size(), size_t(1));
            QCOMPARE(window.Dialogs().warnings[0].text,
                     QFileInfo(file).fileName() + " has no version information");
        }
        QVERIFY(window.Dialogs().unexpected.isEmpty());
    }

    void missingRowsAreAppendedInOrder() {
        if (!FixturesBuilt()) {
            QSKIP("mingw-w64 windres/gcc not found: no version fixtures");
        }
        // The given Setup section has a Website row but none for name, version and publisher, so
        // copying cannot fill in existing rows and has to add them at the end, in that order.
        WindowFixture window("[Basic]\nAPPLICATION_WEB_SITE=Application Website\n");
        window.AddFiles({Fixture("version_2107-32.exe")});
        window.SelectFileRows({0});
        CopyVersion(window);
        QCOMPARE(
            window.SetupRows(),
            (QStringList{"Application Website=", "Installation License=(none)",
                         "Installation Graphics=(default)", "Installation Path=(default)",
                         "Installer Architecture=32-bit", "Install For=All users",
                         "Main Program=(none)", "Desktop Shortcut=no", "Run After Install=no",
                         "Compression=zlib", "Installer File=(default)", "Languages=English",
                         "Custom Code=(none)", "Application Name=Sample Tool",
                         "Application Version=2.1.0.7", "Application Publisher=Sample Company"}));
    }

    // A line break ends an instruction in an NSIS script, so the text after it would be read as a
    // command of its own. The expected name stays on one line, with two blanks where the break
    // was.
    void aLineBreakInAVersionStringArrivesAsABlank() {
        if (!FixturesBuilt()) {
            QSKIP("mingw-w64 windres/gcc not found: no version fixtures");
        }
        WindowFixture window;
        window.AddFiles({Fixture("line_break-64.exe")});
        window.SelectFileRows({0});
        CopyVersion(window);
        const Project& project = window.Form().CurrentProject();
        QCOMPARE(project.setup.Read("Application Name"), "Demo  !define INJECTED");
        QCOMPARE(project.setup.Read("Application Publisher"), "Line Break Inc");
        QCOMPARE(project.setup.Read("Application Version"), "3.0.0.1");
    }

    void withoutASelectedRowNothingChanges() {
        WindowFixture window;
        // The path has no file behind it and no row is selected afterwards, so the command must
        // stop before it reads anything or reports an error.
        window.AddFiles({"/no/such/file.exe"});
        const QStringList before = window.SetupRows();
        CopyVersion(window);
        QCOMPARE(window.SetupRows(), before);
        QVERIFY(window.Dialogs().errors.empty());
    }

    void theAboutBoxShowsTheProgramVersionAndItsLinks() {
        auto launcher = std::make_unique<FakeLauncher>();
        // The reference is taken before the launcher is moved into the dialog, and is valid only
        // as long as the dialog lives.
        FakeLauncher& links = *launcher;
        // The program file need not exist: its folder alone decides where docs/guide.html is
        // looked for.
        AboutDialog about(QString(QUARIX_SOURCE_DIR) + "/no-such-quarix", std::move(launcher));
        QCOMPARE(about.objectName(), "FormAbout");
        QCOMPARE(about.windowTitle(), "About...");
        QCOMPARE(about.findChild<QLabel*>("Label1")->text(), "Quarix v1.0.0.0");
        QCOMPARE(about.findChild<QLabel*>("Label9")->text(), "Documentation");
        QCOMPARE(about.findChild<QLabel*>("Label7")->text(), "Created with");
        QCOMPARE(about.findChild<QLabel*>("Label5")->text(), "Thanks to");
        // No address that does not exist: the project has no web site or mail of its own.
        QVERIFY(about.findChild<QLabel*>("Label4") == nullptr);

        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        for (const char* name : {"Label3", "Label8", "Label6"}) {
            auto* link = about.findChild<QLabel*>(name);
            const QColor normal = TextColour(link);
            QVERIFY2(IsBlue(normal), qPrintable(normal.name()));
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
            // Enter and leave are sent by hand, so the colours do not depend on where the real
            // pointer is.
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(link, &enter);
            QVERIFY2(IsRed(TextColour(link)), qPrintable(TextColour(link).name()));
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(link, &leave);
            QCOMPARE(TextColour(link), normal);
            // The signal carries only "#", so the target has to come from the label itself: guide,
            // Qt and NSIS in the order of the loop. The click on the image below adds the guide a
            // second time.
            emit link->linkActivated("#");
        }
        QTest::mouseClick(about.findChild<QLabel*>("Image1"), Qt::LeftButton);
        // The program "lies" in the sources, whose docs/ holds the guide.
        const QUrl handbook = QUrl::fromLocalFile(QString(QUARIX_SOURCE_DIR) + "/docs/guide.html");
        QCOMPARE(links.urls, (std::vector<QUrl>{handbook, QUrl("https://www.qt.io/"),
                                                QUrl("https://nsis.sourceforge.io/"), handbook}));

        QTest::keyClick(&about, Qt::Key_Escape);
        QVERIFY(!about.isVisible());
        // Escape only hides the box, so the same object can be shown again to try the button.
        about.show();
        about.findChild<QPushButton*>("Button1")->click();
        QVERIFY(!about.isVisible());
    }

    void aboutShowsTheBoxModally() {
        WindowFixture window;
        // Declared after the window, its parent, so it is destroyed first and leaves the parent's
        // child list; the other way round the window would delete an object on the stack.
        AboutDialog about(QString(), std::make_unique<FakeLauncher>(), &window.Form());
        window.Form().SetAboutBox(&about);
        QVERIFY(window.ShowActive());
        Trigger(window.Form(), "About1");
        QCOMPARE(window.Dialogs().modalRuns, 1);
    }
};

// The moc include has to follow because the Q_OBJECT class is declared in this source file and not
// in a header.
QTEST_MAIN(VersionCommandsTest)
#include "VersionCommandsTest.moc"
