#include "ui/AboutDialog.h"

#include "ui/AppIcon.h"
#include "ui/DesktopLauncher.h"
#include "ui/Handbook.h"
#include "ui/LinkLabel.h"
#include "ui/LocalText.h"
#include "ui/ReadableColour.h"
#include "versioninfo/ProgramVersion.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace quarix {

namespace {

const QUrl kToolPage("https://www.qt.io/");
const QUrl kThanksPage("https://nsis.sourceforge.io/");

// The picture in the band: the program's icon, opening the handbook on a click.
class IconLink : public QLabel {
public:
    IconLink(QWidget* parent, std::function<void()> onClick)
        : QLabel(parent), onClick_(std::move(onClick)) {
        setPixmap(AppIcon().pixmap(32, 32));
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            onClick_();
        }
    }

private:
    std::function<void()> onClick_;
};

QLabel* Text(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

AboutDialog::AboutDialog(const QString& executablePath, std::unique_ptr<Launcher> launcher,
                         QWidget* parent)
    : QDialog(parent), launcher_(std::move(launcher)) {
    if (!launcher_) {
        launcher_ = std::make_unique<DesktopLauncher>(this);
    }
    setObjectName("FormAbout");
    setWindowTitle("About...");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(0);

    // The band with the icon and the title, in the colours of a text field (white in a
    // light theme), and a rule under it in the text colour.
    auto* titleBand = new QFrame(this);
    titleBand->setObjectName("Panel3");
    titleBand->setAutoFillBackground(true);
    auto* band = new QVBoxLayout(titleBand);
    band->setContentsMargins(0, 0, 0, 0);
    band->setSpacing(0);
    auto* bandRow = new QHBoxLayout;
    bandRow->setContentsMargins(10, 8, 10, 7);
    bandRow->setSpacing(14);
    const QUrl handbook =
        QUrl::fromLocalFile(HandbookPath(QFileInfo(executablePath).absolutePath()));
    auto* iconLink = new IconLink(titleBand, [this, handbook] { Open(handbook); });
    iconLink->setObjectName("Image1");
    bandRow->addWidget(iconLink, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    QLabel* titleLine = Text("Label1", QString(), titleBand);
    QFont bold = titleLine->font();
    bold.setBold(true);
    titleLine->setFont(bold);
    titles->addWidget(titleLine);
    titles->addWidget(Text("Label2", "Installer scripts for NSIS", titleBand));
    bandRow->addLayout(titles, 1);
    band->addLayout(bandRow);
    auto* rule = new QFrame(titleBand);
    rule->setObjectName("Panel4");
    rule->setFixedHeight(2);
    rule->setAutoFillBackground(true);
    band->addWidget(rule);
    layout->addWidget(titleBand);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(2);
    auto heading = [&](const char* name, const QString& text) {
        body->addWidget(Text(name, text, this));
    };
    auto link = [&](const char* name, const QString& caption, const QUrl& target) {
        auto* label = new LinkLabel(caption, this);
        label->setObjectName(name);
        connect(label, &LinkLabel::Clicked, this, [this, target] { Open(target); });
        auto* row = new QHBoxLayout;
        row->setContentsMargins(16, 0, 0, 0);
        row->addWidget(label);
        row->addStretch(1);
        body->addLayout(row);
    };
    // The documentation installed with Quarix: the project has no web site of its own.
    heading("Label9", "Documentation");
    link("Label3", "Quarix Handbook", handbook);
    body->addSpacing(8);
    heading("Label7", "Created with");
    link("Label8", "Qt", kToolPage);
    body->addSpacing(8);
    heading("Label5", "Thanks to");
    link("Label6", "NSIS", kThanksPage);
    layout->addLayout(body);
    layout->addStretch(1);

    // OK closes the box; it is also the cancel button, so Esc does too.
    auto* okButton = new QPushButton("OK", this);
    okButton->setObjectName("Button1");
    okButton->setMinimumSize(87, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(okButton, 0, Qt::AlignHCenter);
    okButton->setFocus();

    ShowTitleLine(executablePath);
    ShowColours();
    setFixedSize(sizeHint().expandedTo(QSize(223, 253)));
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::ShowTitleLine(const QString& executablePath) {
    const std::string title = ProgramVersionTitle(ToLocalBytes(executablePath));
    findChild<QLabel*>("Label1")->setText(FromLocalBytes(title));
}

void AboutDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // A new theme or palette: the band and the links follow it. The children's own
    // changes come as their events, not this one.
    if (event->type() == QEvent::PaletteChange) {
        ShowColours();
    }
}

void AboutDialog::ShowColours() {
    const QPalette& colours = palette();
    auto* band = findChild<QFrame*>("Panel3");
    QPalette bandColours = band->palette();
    bandColours.setColor(QPalette::Window, colours.color(QPalette::Base));
    bandColours.setColor(QPalette::WindowText, colours.color(QPalette::Text));
    band->setPalette(bandColours);
    auto* rule = findChild<QFrame*>("Panel4");
    QPalette ruleColours = rule->palette();
    ruleColours.setColor(QPalette::Window, colours.color(QPalette::Text));
    rule->setPalette(ruleColours);
    const QColor background = colours.color(QPalette::Window);
    const QColor normal = ReadableOn(colours.color(QPalette::Link), background);
    const QColor hover = ReadableOn(QColor(255, 0, 0), background);
    for (LinkLabel* link : findChildren<LinkLabel*>()) {
        link->SetColours(normal, hover);
    }
}

void AboutDialog::Open(const QUrl& target) {
    // A link that cannot be opened fails quietly, as a web link in a dialog does.
    launcher_->OpenUrl(target);
}

} // namespace quarix
