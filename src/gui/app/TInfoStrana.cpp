/*
 * Builds a form of bold, mouse-selectable labels: one for each program fact, plus the data folder.
 * The labels stay empty until prikazi and prikaziFolder fill them in.
 */
#include "gui/app/TInfoStrana.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/app/InfoPrograma.h"
#include "core/common/Natpis.h"

TInfoStrana::TInfoStrana(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet6"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(ui("O programu "), this);
    group->setObjectName(QStringLiteral("GroupBox6"));
    auto* form = new QFormLayout(group);
    // Every value label is made the same way: parented to the group, so the group owns it, and
    // bold and selectable, so its text can be copied.
    auto value = [group](const char* name) {
        auto* label = new QLabel(group);
        label->setObjectName(QLatin1String(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        return label;
    };
    Company = value("Company");
    Company1 = value("Company1");
    Company2 = value("Company2");
    ProductName = value("ProductName");
    ProductVersion = value("ProductVersion");
    LegalCopyright = value("LegalCopyright");
    // These captions are fixed text and are not passed through ui, unlike the data folder's
    // caption below.
    form->addRow(QStringLiteral("Company: "), Company);
    // Company1 and Company2 carry the support e-mail and phone, as prikazi sets them.
    form->addRow(QStringLiteral("E-mail:"), Company1);
    form->addRow(QStringLiteral("Phone:"), Company2);
    form->addRow(QStringLiteral("Product name:"), ProductName);
    form->addRow(QStringLiteral("Product version:"), ProductVersion);
    form->addRow(QStringLiteral("Legal copyright:"), LegalCopyright);
    FolderPodataka = value("FolderPodataka");
    // Word wrap lets a long path break over several lines instead of widening the tab.
    FolderPodataka->setWordWrap(true);
    form->addRow(ui("Folder podataka:"), FolderPodataka);
    layout->addWidget(group);
    layout->addStretch(1);
}

void TInfoStrana::prikaziFolder(const QString& folder) {
    // toNativeSeparators gives backslashes on Windows; for example, C:/Orvaks is shown as
    // C:\Orvaks.
    FolderPodataka->setText(QDir::toNativeSeparators(folder));
}

void TInfoStrana::prikazi(const InfoPrograma& info) {
    Company->setText(info.company);
    Company1->setText(info.supportEmail);
    Company2->setText(info.supportPhone);
    ProductName->setText(info.productName);
    ProductVersion->setText(info.fileVersion);
    LegalCopyright->setText(info.legalCopyright);
}
