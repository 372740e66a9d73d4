// The About box in light and dark palettes, and its links by keyboard.
#include "tests/ui/support/FakeLauncher.h"
#include "ui/AboutDialog.h"
#include "ui/LinkLabel.h"
#include "ui/ReadableColour.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace quarix;
using namespace quarix::testing;

namespace {

// A light palette as most desktops give it.
QPalette LightPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    return palette;
}

// A dark one whose link colour is still the pure blue of light themes: the worst case.
QPalette DarkPalette() {
    // On this window colour pure blue has a contrast of only about 1.4, so a link left at the
    // palette's colour would fail the 4.5 asked for below.
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    palette.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    return palette;
}

// The colour the widget's palette resolves for a role, whether set on it or inherited, not a pixel
// read from the screen.
QColor Colour(const QWidget* widget, QPalette::ColorRole role) {
    return widget->palette().color(role);
}

} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this function first because of its _data suffix, then calls the test of the
    // same name once for each row.
    void everyTextReadsOnItsBackground_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << LightPalette() << false;
        QTest::newRow("dark") << DarkPalette() << true;
    }

    void everyTextReadsOnItsBackground() {
        QFETCH(QPalette, palette);
        QFETCH(bool, dark);
        AboutDialog about(QString(), std::make_unique<FakeLauncher>());
        // A palette set after the box was made: the box follows a change of theme too.
        about.setPalette(palette);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));

        const auto* band = about.findChild<QFrame*>("Panel3");
        const QColor bandColour = Colour(band, QPalette::Window);
        // The band is the theme's, not white on a dark theme.
        QCOMPARE(bandColour, palette.color(QPalette::Base));
        // White against white gives 1.0 and the 0x24 grey against white about 15.5, so the
        // comparison is false for the light row and true for the dark one.
        QCOMPARE(ContrastRatio(bandColour, Qt::white) > 3.0, dark);
        for (const char* name : {"Label1", "Label2"}) {
            const auto* label = about.findChild<QLabel*>(name);
            const double contrast = ContrastRatio(Colour(label, QPalette::WindowText), bandColour);
            QVERIFY2(contrast >= 4.5, qPrintable(QString("%1: %2").arg(name).arg(contrast)));
        }
        // The labels and links from here on are measured against the dialog's own window colour,
        // not the band's.
        const QColor background = Colour(&about, QPalette::Window);
        // The rule under the band stands out from both sides of it.
        const QColor rule = Colour(about.findChild<QFrame*>("Panel4"), QPalette::Window);
        QVERIFY(ContrastRatio(rule, bandColour) >= 3.0);
        for (const char* name : {"Label9", "Label7", "Label5"}) {
            const auto* label = about.findChild<QLabel*>(name);
            QVERIFY2(ContrastRatio(Colour(label, QPalette::WindowText), background) >= 4.5, name);
        }
        for (const char* name : {"Label3", "Label8", "Label6"}) {
            auto* link = about.findChild<LinkLabel*>(name);
            const QColor normal = link->Colour();
            // Sending the enter event directly brings out the hover colour without moving the real
            // pointer. The colour has to be read before the leave event below undoes it.
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(link, &enter);
            const QColor hover = link->Colour();
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(link, &leave);
            QVERIFY2(ContrastRatio(normal, background) >= 4.5,
                     qPrintable(QString("%1 %2: %3")
                                    .arg(name, normal.name())
                                    .arg(ContrastRatio(normal, background))));
            QVERIFY2(ContrastRatio(hover, background) >= 4.5,
                     qPrintable(QString("%1 %2").arg(name, hover.name())));
            // Still the link's blue and the hover's red, only lighter or darker.
            QCOMPARE(normal.hsvHue(), QColor(0, 0, 255).hsvHue());
            // Hue 0 is red. A grey has hue -1, so a link faded to grey to gain contrast would fail
            // here and in the check above.
            QCOMPARE(hover.hsvHue(), 0);
            QVERIFY(hover != normal);
        }
    }

    void contrastIsMeasuredAsTheGuidelinesDo_data() {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same") << QColor(0x77, 0x77, 0x77) << QColor(0x77, 0x77, 0x77) << 1.0;
        QTest::newRow("blue on white") << QColor(0, 0, 255) << QColor(Qt::white) << 8.59;
        QTest::newRow("light text on a white band")
            << QColor(0xee, 0xee, 0xee) << QColor(Qt::white) << 1.16;
    }

    void contrastIsMeasuredAsTheGuidelinesDo() {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, ratio);
        // The expected ratios are rounded to two decimals, hence the tolerance: blue on white is
        // 1.05 / 0.1222, about 8.592, against 8.59 in the table.
        QVERIFY2(qAbs(ContrastRatio(first, second) - ratio) < 0.01,
                 qPrintable(QString::number(ContrastRatio(first, second))));
        // The lighter colour may be either argument: the test above passes black text first in one
        // palette and near-white text first in the other.
        QCOMPARE(ContrastRatio(second, first), ContrastRatio(first, second));
    }

    void tabReachesEveryLinkAndEnterFollowsIt() {
        auto launcher = std::make_unique<FakeLauncher>();
        // Taken before the move, which leaves launcher null. The fake then belongs to the dialog,
        // so links must not be used once about is gone.
        FakeLauncher& links = *launcher;
        AboutDialog about(QString(), std::move(launcher));
        about.show();
        // focusWidget() is null while no window of this application is active, and the key clicks
        // below need a widget to go to.
        QApplication::setActiveWindow(&about);
        QVERIFY(QTest::qWaitForWindowActive(&about));
        QCOMPARE(QApplication::focusWidget(), about.findChild<QPushButton*>("Button1"));
        QStringList reached;
        // Each pass tabs on from the link before it, so reached also proves the tab order, and
        // links.urls gains one address per Enter in that same order.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(about.isVisible()); // Enter followed the link, it did not press OK
        }
        QCOMPARE(reached, (QStringList{"Label3", "Label8", "Label6"}));
        QCOMPARE(links.urls.size(), size_t(3));
        QCOMPARE(links.urls[1], QUrl("https://www.qt.io/"));
        QCOMPARE(links.urls[2], QUrl("https://nsis.sourceforge.io/"));
        // The first link, Label3, leads to a file on disk, so only the end of its path is
        // compared.
        QVERIFY(links.urls[0].isLocalFile());
        QVERIFY(links.urls[0].toLocalFile().endsWith("guide.html"));
        // A fourth Tab comes back to the button, so the focus is not trapped among the links.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), about.findChild<QPushButton*>("Button1"));
    }
};

// Supplies main() with the QApplication that widgets need. The moc file included below it is
// required because a Q_OBJECT class is declared in this source file itself.
QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
