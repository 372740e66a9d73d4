/*
 * Builds the About box in code: a white band with the icon and title, groups of links under
 * headings, and an OK button. The constructor lays out the widgets first, then FormCreate fills in
 * the title, and only then is the size fixed, because the size hint depends on the title's text.
 * Clicks on the icon and on the links all end in Open, which hands the target to the launcher,
 * either one passed in by the caller or a DesktopLauncher made here.
 */
#include "ui/TFormAbout.h"

#include "ui/AppIcon.h"
#include "ui/DesktopLauncher.h"
#include "ui/LinkLabel.h"
#include "versioninfo/ProgramVersion.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace quarix {

namespace {

// Used twice, by the icon in the band and by Label3, so both lead to the same page.
const QUrl kProjectPage("https://quarix.example.org/");
const QUrl kMail("mailto:quarix@example.org");
const QUrl kToolPage("https://www.qt.io/");
const QUrl kThanksPage("https://nsis.sourceforge.io/");

// The picture in the band: the program's icon, opening the project page on a click.
class IconLink : public QLabel {
public:
    // The callback must not be empty, because the release handler calls it without a check.
    IconLink(QWidget* parent, std::function<void()> onClick)
        : QLabel(parent), onClick_(std::move(onClick)) {
        setPixmap(AppIcon().pixmap(32, 32));
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Acts when the left button is let go; other buttons do nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            onClick_();
        }
    }

private:
    std::function<void()> onClick_;
};

// The parent owns the label. The object name matters: FormCreate finds Label1 by it.
QLabel* Text(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

TFormAbout::TFormAbout(const QString& executablePath, std::unique_ptr<Launcher> launcher,
                       QWidget* parent)
    : QDialog(parent), launcher_(std::move(launcher)) {
    // Null means that the caller has no launcher of its own. This must be settled before a link
    // can be clicked, as Open uses launcher_ unchecked.
    if (!launcher_) {
        launcher_ = std::make_unique<DesktopLauncher>(this);
    }
    setObjectName("FormAbout");
    setWindowTitle("About...");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    // No margin at the top and sides, so the white band reaches the window's edges; the 12 pixels
    // keep OK off the bottom.
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(0);

    // The white band with the icon and the title, and a black rule under it.
    auto* panel3 = new QFrame(this);
    panel3->setObjectName("Panel3");
    // A child widget does not paint its own background by default, so the white palette would not
    // show without this.
    panel3->setAutoFillBackground(true);
    QPalette white = panel3->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel3->setPalette(white);
    auto* band = new QVBoxLayout(panel3);
    band->setContentsMargins(0, 0, 0, 0);
    band->setSpacing(0);
    auto* bandRow = new QHBoxLayout;
    bandRow->setContentsMargins(10, 8, 10, 7);
    bandRow->setSpacing(14);
    auto* image1 = new IconLink(panel3, [this] { Open(kProjectPage); });
    image1->setObjectName("Image1");
    bandRow->addWidget(image1, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    // Stays empty until FormCreate sets the title, already in bold.
    QLabel* label1 = Text("Label1", QString(), panel3);
    QFont bold = label1->font();
    bold.setBold(true);
    label1->setFont(bold);
    titles->addWidget(label1);
    titles->addWidget(Text("Label2", "Installer scripts for NSIS", panel3));
    bandRow->addLayout(titles, 1);
    band->addLayout(bandRow);
    auto* panel4 = new QFrame(panel3);
    panel4->setObjectName("Panel4");
    panel4->setFixedHeight(2);
    panel4->setAutoFillBackground(true);
    QPalette black = panel4->palette();
    black.setColor(QPalette::Window, Qt::black);
    panel4->setPalette(black);
    // The band's layout has no margins and bandRow carries its own, so the rule runs the full
    // width.
    band->addWidget(panel4);
    layout->addWidget(panel3);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(2);
    auto heading = [&](const char* name, const QString& text) {
        body->addWidget(Text(name, text, this));
    };
    auto link = [&](const char* name, const QString& caption, const QUrl& target) {
        auto* label = new LinkLabel(caption, this);
        label->setObjectName(name);
        // The target is captured by value: the click comes long after the reference parameter is
        // gone.
        connect(label, &LinkLabel::Clicked, this, [this, target] { Open(target); });
        auto* row = new QHBoxLayout;
        row->setContentsMargins(16, 0, 0, 0);
        row->addWidget(label);
        // Takes up the spare width to the right of the link.
        row->addStretch(1);
        body->addLayout(row);
    };
    heading("Label9", "Internet");
    link("Label3", "quarix.example.org", kProjectPage);
    link("Label4", "mail: quarix@example.org", kMail);
    body->addSpacing(8);
    heading("Label7", "Created with");
    link("Label8", "Qt", kToolPage);
    body->addSpacing(8);
    heading("Label5", "Thanks to");
    link("Label6", "NSIS", kThanksPage);
    layout->addLayout(body);
    layout->addStretch(1);

    // Button1Click: OK closes the box; it is also the cancel button, so Esc does too.
    auto* button1 = new QPushButton("OK", this);
    button1->setObjectName("Button1");
    button1->setMinimumSize(87, 25);
    button1->setDefault(true);
    connect(button1, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(button1, 0, Qt::AlignHCenter);
    button1->setFocus();

    FormCreate(executablePath);
    // Takes the larger value in each direction: a hint of 200 by 300 gives 223 by 300.
    setFixedSize(sizeHint().expandedTo(QSize(223, 253)));
}

// Defined where Launcher is a complete type, which unique_ptr needs to delete it.
TFormAbout::~TFormAbout() = default;

void TFormAbout::FormCreate(const QString& executablePath) {
    const std::string title = ProgramVersionTitle(executablePath.toLocal8Bit().toStdString());
    // Label1 must already exist under this name, so the constructor calls this after building the
    // band.
    findChild<QLabel*>("Label1")->setText(
        QString::fromLocal8Bit(title.data(), static_cast<qsizetype>(title.size())));
}

void TFormAbout::Open(const QUrl& target) {
    // A link that cannot be opened fails quietly, as a web link in a dialog does.
    launcher_->OpenUrl(target);
}

} // namespace quarix
