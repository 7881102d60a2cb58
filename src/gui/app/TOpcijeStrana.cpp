#include "gui/app/TOpcijeStrana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/app/Podesavanja.h"
#include "core/common/Error.h"
#include "gui/common/Hint.h"
#include "gui/common/Prompts.h"
#include "core/data/Connection.h"
#include "core/data/ProveraBaze.h"
#include "core/data/RezervnaKopija.h"

namespace {

const QString crlf = QStringLiteral("\r\n");

QStringList papiriSistema(const QString& printer) {
    QStringList names;
    for (const QPageSize& size : QPrinterInfo::printerInfo(printer).supportedPageSizes()) {
        names << size.name();
    }
    return names;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QDoubleSpinBox* numberField(QWidget* parent, const char* name, int decimals, double max) {
    auto* field = new QDoubleSpinBox(parent);
    field->setObjectName(QLatin1String(name));
    field->setDecimals(decimals);
    field->setRange(0, max);
    field->setGroupSeparatorShown(true);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setAlignment(Qt::AlignRight);
    return field;
}

QSpinBox* wholeField(QWidget* parent, const char* name, int min, int max) {
    auto* field = new QSpinBox(parent);
    field->setObjectName(QLatin1String(name));
    field->setRange(min, max);
    return field;
}

void selectIndex(QComboBox* box, int index) {
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

}  // namespace

TOpcijeStrana::TOpcijeStrana(Okruzenje& okruzenje, QWidget* parent)
    : QWidget(parent), okruzenje_(okruzenje), izvorPapira_(papiriSistema) {
    setObjectName(QStringLiteral("TabSheet5"));
    // The long check-box captions take the whole width; the groups sit in
    // two columns below them.
    auto* root = new QVBoxLayout(this);
    auto* top = new QVBoxLayout;
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    root->addLayout(top);
    root->addLayout(columns, 1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    BrSpecUPozivu = checkBox(this, "BrSpecUPozivu",
                             QStringLiteral("U pozivu na broj navesti broj specifikacije"));
    OznakaUPozivu = checkBox(this, "OznakaUPozivu",
                             QStringLiteral("U pozivu na broj navesti oznaku poslovne jedinice"));
    KorekcijaDRealizacije = checkBox(
        this, "KorekcijaDRealizacije",
        QStringLiteral(
            "Koriguj datum dospeća čeka na datuma izvršenja prilikom kreiranja specifikacija"));
    ProveraBanke = checkBox(
        this, "ProveraBanke",
        QStringLiteral("Provera dal broj računa pripada izabranoj banci prilikom unosa čeka"));
    GrupisanjeSpec = checkBox(this, "GrupisanjeSpec",
                              QStringLiteral("Grupisanje specifikacija po bankama - trasatima"));
    AutoFil = checkBox(this, "AutoFil",
                       QStringLiteral("Automatsko filtriranje listi nakon svake promene"));
    postaviHint(AutoFil,
                QStringLiteral("Automatsko filtritanje tabela nakon bilo koje promene u filteru"));
    for (QCheckBox* box : {BrSpecUPozivu, OznakaUPozivu, KorekcijaDRealizacije, ProveraBanke,
                           GrupisanjeSpec, AutoFil}) {
        top->addWidget(box);
    }
    auto* days = new QHBoxLayout;
    DaniUpozorenja = wholeField(this, "DaniUpozorenja", 1, 3650);
    days->addWidget(new QLabel(QStringLiteral("Upozorenje unapred (dana):"), this));
    days->addWidget(DaniUpozorenja);
    days->addStretch(1);
    top->addLayout(days);

    auto* positions =
        new QGroupBox(QStringLiteral("Pozicije teksta naloga (matrični štampač)"), this);
    auto* positionsForm = new QFormLayout(positions);
    LevaMarigina = numberField(positions, "LevaMarigina", 0, 500);
    DesnaMarigina = numberField(positions, "DesnaMarigina", 0, 500);
    LevaMarigina->setMaximumWidth(100);
    DesnaMarigina->setMaximumWidth(100);
    positionsForm->addRow(QStringLiteral("Pozicija leve strane naloga"), LevaMarigina);
    positionsForm->addRow(QStringLiteral("Pozicija desne strane naloga"), DesnaMarigina);
    left->addWidget(positions);

    auto* backup = new QGroupBox(QStringLiteral("Rezervna kopija baze"), this);
    auto* backupGrid = new QGridLayout(backup);
    BackupNow = new QPushButton(QStringLiteral("Napravi rezervnu kopiju baze"), backup);
    BackupNow->setObjectName(QStringLiteral("BackupNow"));
    RestoreBackup = new QPushButton(QStringLiteral("Vrati rezervnu kopiju"), backup);
    RestoreBackup->setObjectName(QStringLiteral("RestoreBackup"));
    ProveriBazu = new QPushButton(QStringLiteral("Proveri bazu"), backup);
    ProveriBazu->setObjectName(QStringLiteral("ProveriBazu"));
    MaxBkpBaza = wholeField(backup, "MaxBkpBaza", 0, 9999);
    backupGrid->addWidget(BackupNow, 0, 0, 1, 2);
    backupGrid->addWidget(RestoreBackup, 1, 0);
    backupGrid->addWidget(ProveriBazu, 1, 1);
    backupGrid->addWidget(new QLabel(QStringLiteral("Maksimalan broj kopija:"), backup), 2, 0);
    backupGrid->addWidget(MaxBkpBaza, 2, 1);
    left->addWidget(backup);
    left->addStretch(1);

    auto* texts = new QFormLayout;
    texts->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    SvrhaPl = new QLineEdit(this);
    SvrhaPl->setObjectName(QStringLiteral("SvrhaPl"));
    SvrhaPl->setMinimumWidth(240);
    LimitCekaMax = numberField(this, "LimitCekaMax", 2, 999999999.99);
    LimitCekaMin = numberField(this, "LimitCekaMin", 2, 999999999.99);
    texts->addRow(QStringLiteral("Svrha plaćanja:"), SvrhaPl);
    texts->addRow(QStringLiteral("Limit čeka - maksimum:"), LimitCekaMax);
    texts->addRow(QStringLiteral("Limit  čeka - minimum:"), LimitCekaMin);
    right->addLayout(texts);

    auto* spec = new QGroupBox(QStringLiteral("Specifikacija: "), this);
    auto* specForm = new QFormLayout(spec);
    Stampac = new QComboBox(spec);
    Stampac->setObjectName(QStringLiteral("Stampac"));
    Papir = new QComboBox(spec);
    Papir->setObjectName(QStringLiteral("Papir"));
    specForm->addRow(QStringLiteral("Štampač:"), Stampac);
    specForm->addRow(QStringLiteral("Papir za štampu:"), Papir);
    right->addWidget(spec);

    auto* vir = new QGroupBox(QStringLiteral("Virmana: "), this);
    auto* virForm = new QFormLayout(vir);
    StampacVirTip = new QComboBox(vir);
    StampacVirTip->setObjectName(QStringLiteral("StampacVirTip"));
    StampacVirTip->addItems(
        {QStringLiteral("Matrični štampač"), QStringLiteral("Laserski štampač")});
    StampacVir = new QComboBox(vir);
    StampacVir->setObjectName(QStringLiteral("StampacVir"));
    BrKopijaVir = wholeField(vir, "BrKopijaVir", 0, 99);
    virForm->addRow(QStringLiteral("Vrsta štampača"), StampacVirTip);
    virForm->addRow(QStringLiteral("Štampač:"), StampacVir);
    virForm->addRow(QStringLiteral("Broj kopija: "), BrKopijaVir);
    right->addWidget(vir);
    right->addStretch(1);

    for (QComboBox* box : {Stampac, StampacVir, StampacVirTip}) {
        connect(box, &QComboBox::currentIndexChanged, this, &TOpcijeStrana::StampacChange);
    }
    connect(Papir, &QComboBox::currentIndexChanged, this, &TOpcijeStrana::PapirChange);
    connect(BackupNow, &QPushButton::clicked, this, &TOpcijeStrana::BackupNowClick);
    connect(RestoreBackup, &QPushButton::clicked, this, &TOpcijeStrana::RestoreBackupClick);
    connect(ProveriBazu, &QPushButton::clicked, this, &TOpcijeStrana::ProveriBazuClick);
}

void TOpcijeStrana::setIzvorPapira(std::function<QStringList(const QString&)> source) {
    izvorPapira_ = std::move(source);
}

void TOpcijeStrana::PopuniStampace(const QStringList& printers) {
    for (QComboBox* box : {Stampac, StampacVir}) {
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(printers);
        box->setCurrentIndex(printers.isEmpty() ? -1 : 0);
    }
}

void TOpcijeStrana::PrimeniPodesavanja(const Podesavanja& p) {
    BrKopijaVir->setValue(p.BrKopija);
    AutoFil->setChecked(p.AutoFil);
    LimitCekaMax->setValue(p.CekLimitMax);
    LimitCekaMin->setValue(p.CekLimitMin);
    selectIndex(Stampac, p.Printer);
    selectIndex(StampacVir, p.PrinterVir);
    selectIndex(StampacVirTip, p.PrinterVirTip);
    BrSpecUPozivu->setChecked(p.BrSpecUPozivu);
    OznakaUPozivu->setChecked(p.OznakaUPozivu);
    KorekcijaDRealizacije->setChecked(p.KorekcijaDRealizacije);
    ProveraBanke->setChecked(p.ProveraBanke);
    SvrhaPl->setText(p.SvrhaPl);
    SvrhaPl->setCursorPosition(0);
    GrupisanjeSpec->setChecked(p.GrupisanjeSpec);
    DesnaMarigina->setValue(p.DesnaMarigina);
    LevaMarigina->setValue(p.LevaMarigina);
    StampacChange();
    selectIndex(Papir, p.Papir);
    PapirChange();
    MaxBkpBaza->setValue(p.MaxBkpBaza);
    DaniUpozorenja->setValue(p.DaniUpozorenja < 1 ? 7 : p.DaniUpozorenja);
}

void TOpcijeStrana::PreuzmiPodesavanja(Podesavanja& p) const {
    p.BrKopija = BrKopijaVir->value();
    p.AutoFil = AutoFil->isChecked();
    p.CekLimitMax = LimitCekaMax->value();
    p.CekLimitMin = LimitCekaMin->value();
    p.Printer = Stampac->currentIndex();
    p.PrinterVir = StampacVir->currentIndex();
    p.PrinterVirTip = StampacVirTip->currentIndex();
    p.Papir = Papir->currentIndex();
    p.BrSpecUPozivu = BrSpecUPozivu->isChecked();
    p.OznakaUPozivu = OznakaUPozivu->isChecked();
    p.KorekcijaDRealizacije = KorekcijaDRealizacije->isChecked();
    p.ProveraBanke = ProveraBanke->isChecked();
    p.SvrhaPl = SvrhaPl->text();
    p.GrupisanjeSpec = GrupisanjeSpec->isChecked();
    p.DesnaMarigina = DesnaMarigina->value();
    p.LevaMarigina = LevaMarigina->value();
    p.MaxBkpBaza = MaxBkpBaza->value();
    p.DaniUpozorenja = DaniUpozorenja->value();
}

void TOpcijeStrana::StampacChange() {
    trenutniStampac_ = Stampac->currentText();
    trenutniPapir_.clear();
    const QSignalBlocker blocker(Papir);
    Papir->clear();
    if (Stampac->currentIndex() >= 0) {
        Papir->addItems(izvorPapira_(trenutniStampac_));
    }
    Papir->setCurrentIndex(-1);
}

void TOpcijeStrana::PapirChange() {
    if (Papir->currentIndex() >= 0) {
        trenutniPapir_ = Papir->currentText();
    }
}

QString TOpcijeStrana::putanjaBaze() const {
    return QDir(okruzenje_.folderPrograma).absoluteFilePath(QStringLiteral("baza.db"));
}

QString TOpcijeStrana::folderKopija() const {
    return QDir(okruzenje_.folderPrograma).absoluteFilePath(QStringLiteral("backups"));
}

QString TOpcijeStrana::NapraviRezervnuKopiju() {
    return RezervnaKopija::napravi(putanjaBaze(), folderKopija(), MaxBkpBaza->value());
}

void TOpcijeStrana::BackupNowClick() {
    const QString copy = NapraviRezervnuKopiju();
    if (copy.isEmpty()) {
        okruzenje_.prompts.error(QStringLiteral("Greška"),
                                 QStringLiteral("Rezervna kopija nije napravljena."));
        return;
    }
    okruzenje_.prompts.message(QStringLiteral("Rezervna kopija baze je sačuvana u:") + crlf +
                               QDir::toNativeSeparators(copy));
}

void TOpcijeStrana::RestoreBackupClick() {
    Prompts& prompts = okruzenje_.prompts;
    const QString chosen =
        prompts.openFileName(QStringLiteral("Izaberite rezervnu kopiju baze"), folderKopija(),
                             QStringLiteral("SQLite baza (*.db);;Svi fajlovi (*.*)"));
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) {
        return;
    }
    if (!prompts.question(
            QStringLiteral("Vraćanje baze"),
            QStringLiteral("Izabrana rezervna kopija će zameniti trenutnu bazu. Nastaviti?"))) {
        return;
    }
    const QString baza = putanjaBaze();
    QString staged;
    try {
        staged = RezervnaKopija::pripremiVracanje(chosen, baza);
        // The state being replaced survives as a copy; without one, nothing
        // is replaced.
        if (okruzenje_.NapraviRezervnuKopiju().isEmpty()) {
            throw Error(QStringLiteral("Rezervna kopija trenutne baze nije napravljena."));
        }
        okruzenje_.SQLite3Konekcija.close();
        RezervnaKopija::zavrsiVracanje(staged, baza);
    } catch (const Error& e) {
        if (!staged.isEmpty()) {
            QFile::remove(staged);
        }
        prompts.error(QStringLiteral("Greška"),
                      QStringLiteral("Baza nije vraćena:") + crlf + e.text());
        return;
    }
    prompts.information(
        QStringLiteral("Vraćanje baze"),
        QStringLiteral(
            "Baza je uspešno vraćena. Program će se sada zatvoriti. Ponovo ga pokrenite."));
    if (okruzenje_.ZavrsiProgram) {
        okruzenje_.ZavrsiProgram();
    }
}

void TOpcijeStrana::ProveriBazuClick() {
    try {
        okruzenje_.prompts.information(QStringLiteral("Provera baze"),
                                       ProveraBaze::izvestaj(okruzenje_.SQLite3Konekcija));
    } catch (const Error& e) {
        okruzenje_.prompts.error(QStringLiteral("Provera baze"),
                                 QStringLiteral("Provera nije uspela:") + crlf + e.text());
    }
}
