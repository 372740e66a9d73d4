#include "ui/AboutDialog.h"

#include "ui/AppIcon.h"
#include "ui/DesktopLauncher.h"
#include "ui/LinkLabel.h"
#include "ui/LocalText.h"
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

const QUrl kProjectPage("https://quarix.example.org/");
const QUrl kMail("mailto:quarix@example.org");
const QUrl kToolPage("https://www.qt.io/");
const QUrl kThanksPage("https://nsis.sourceforge.io/");

// The picture in the band: the program's icon, opening the project page on a click.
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

    // The white band with the icon and the title, and a black rule under it.
    auto* whiteBand = new QFrame(this);
    whiteBand->setObjectName("Panel3");
    whiteBand->setAutoFillBackground(true);
    QPalette white = whiteBand->palette();
    white.setColor(QPalette::Window, Qt::white);
    whiteBand->setPalette(white);
    auto* band = new QVBoxLayout(whiteBand);
    band->setContentsMargins(0, 0, 0, 0);
    band->setSpacing(0);
    auto* bandRow = new QHBoxLayout;
    bandRow->setContentsMargins(10, 8, 10, 7);
    bandRow->setSpacing(14);
    auto* iconLink = new IconLink(whiteBand, [this] { Open(kProjectPage); });
    iconLink->setObjectName("Image1");
    bandRow->addWidget(iconLink, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    QLabel* titleLine = Text("Label1", QString(), whiteBand);
    QFont bold = titleLine->font();
    bold.setBold(true);
    titleLine->setFont(bold);
    titles->addWidget(titleLine);
    titles->addWidget(Text("Label2", "Installer scripts for NSIS", whiteBand));
    bandRow->addLayout(titles, 1);
    band->addLayout(bandRow);
    auto* rule = new QFrame(whiteBand);
    rule->setObjectName("Panel4");
    rule->setFixedHeight(2);
    rule->setAutoFillBackground(true);
    QPalette black = rule->palette();
    black.setColor(QPalette::Window, Qt::black);
    rule->setPalette(black);
    band->addWidget(rule);
    layout->addWidget(whiteBand);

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

    // OK closes the box; it is also the cancel button, so Esc does too.
    auto* okButton = new QPushButton("OK", this);
    okButton->setObjectName("Button1");
    okButton->setMinimumSize(87, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(okButton, 0, Qt::AlignHCenter);
    okButton->setFocus();

    ShowTitleLine(executablePath);
    setFixedSize(sizeHint().expandedTo(QSize(223, 253)));
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::ShowTitleLine(const QString& executablePath) {
    const std::string title = ProgramVersionTitle(ToLocalBytes(executablePath));
    findChild<QLabel*>("Label1")->setText(FromLocalBytes(title));
}

void AboutDialog::Open(const QUrl& target) {
    // A link that cannot be opened fails quietly, as a web link in a dialog does.
    launcher_->OpenUrl(target);
}

} // namespace quarix
