#include "AboutBox.h"

#include "UrazData.h"
#include "Utils.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("O programu"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setPixmap(windowIcon().pixmap(48, 48));
    top->addWidget(picture);
    top->addWidget(new QLabel(QStringLiteral("<b style='font-size:20pt; color:#006040'>Trelvo</b>"), this));
    auto *form = new QFormLayout;
    Version = new QLabel(this);
    form->addRow(QStringLiteral("Verze :"), Version);
    Databases = new QLabel(this);
    form->addRow(QStringLiteral("Databáze :"), Databases);
    form->addRow(QStringLiteral("Výrobce :"), new QLabel(QStringLiteral("Kavrin"), this));
    form->addRow(QStringLiteral("Autoři :"), new QLabel(QStringLiteral("Vývojový tým Kavrin"), this));
    top->addLayout(form, 1);
    layout->addLayout(top);

    Comments = new QLabel(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()), this);
    Comments->setWordWrap(true);
    Comments->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(Comments);

    // Links open with the system's default handler for web and mail addresses.
    Links = new QLabel(QStringLiteral("<a href=\"https://www.kavrin.example/\">www.kavrin.example</a>, "
                                      "<a href=\"mailto:info@kavrin.example\">info@kavrin.example</a>"),
                       this);
    Links->setOpenExternalLinks(true);
    Links->setTextInteractionFlags(Qt::TextBrowserInteraction);
    layout->addWidget(Links);

    UpdateLabel = new QLabel(QStringLiteral("Aktualizace č.x"), this);
    UpdateLabel->setVisible(false);
    layout->addWidget(UpdateLabel);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);

    showVersions();
    setFixedSize(sizeHint());
}

void TAboutBox::showEvent(QShowEvent *event)
{
    showVersions();
    QDialog::showEvent(event);
}

void TAboutBox::showVersions()
{
    Version->setText(VersionText());
    const TUrazData *module = TUrazData::instance();
    const int company = module ? module->companySchemaVersion() : 0;
    const int common = module ? module->commonSchemaVersion() : 0;
    Databases->setText(company > 0 || common > 0
                           ? QStringLiteral("firma verze %1, číselníky verze %2").arg(company).arg(common)
                           : QStringLiteral("neotevřeny"));
}
