/*
 * Builds the options page, keeps its controls and the live Opcije in step in both directions, and
 * runs the backup, restore, check and new-register actions. povezi connects each control so that
 * an edit goes through Opcije::izmeni. Opcije::promenjeno calls prikazi, which writes every value
 * back with the controls' signals blocked, so the echo does not feed another izmeni. The printer
 * choice drives the paper list: StampacChange asks izvorPapira_ for the report printer's papers
 * and stores them in Opcije, and prikazi rebuilds the Papir box from them. A restore and a new
 * empty register both go through zameniBazu, which stages the file, makes a backup of the current
 * state and only then replaces it.
 */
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
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "core/app/Opcije.h"
#include "core/app/Podesavanja.h"
#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/Ovlascenja.h"
#include "core/data/ProveraBaze.h"
#include "core/data/RezervnaKopija.h"
#include "core/data/Schema.h"
#include "gui/app/Tucitavanje.h"
#include "gui/common/ErrorBoundary.h"
#include "gui/common/Hint.h"
#include "gui/common/Prompts.h"

namespace {

const QString crlf = QStringLiteral("\r\n");

// A driver's paper name as the box shows it: the sizes keep their names
// (A4, Letter), the English words around them are said in Serbian, and the
// American names few here know get their size in millimetres. The option
// keeps the driver's own name.
QString nazivPapira(QString name) {
    // Each pair is replaced as a case-insensitive substring wherever it occurs; for example, "A4
    // Transverse" becomes "A4 poprečno", and a name with none of these words comes back unchanged.
    const std::pair<const char*, QString> words[] = {
        {"Eight Point 5x13", QStringLiteral("8,5×13 in (216×330 mm)")},
        {"Executive", QStringLiteral("Executive (184×267 mm)")},
        {"Statement", QStringLiteral("Statement (140×216 mm)")},
        {"Tabloid", QStringLiteral("Tabloid (279×432 mm)")},
        {"Ledger", QStringLiteral("Ledger (432×279 mm)")},
        {"Borderless", ui("bez margina")},
        {"Envelope", ui("koverta")},
        {"Transverse", ui("poprečno")},
        {"Rotated", ui("okrenuto")},
        {"Landscape", ui("položeno")},
        {"Custom", ui("prilagođeno")},
        {"Postcard", ui("razglednica")},
        {"Photo", ui("foto")},
        {"Index Card", ui("kartica")},
        {"Small", ui("malo")},
        {"Extra", ui("ekstra")},
        {"Plus", ui("plus")},
    };
    for (const auto& [english, serbian] : words) {
        name.replace(QLatin1String(english), serbian, Qt::CaseInsensitive);
    }
    return name;
}

QStringList papiriSistema(const QString& printer) {
    QStringList names;
    // Names in the driver's order, as QPageSize::name gives them; this is the default
    // izvorPapira_, which setIzvorPapira can replace.
    for (const QPageSize& size : QPrinterInfo::printerInfo(printer).supportedPageSizes()) {
        names << size.name();
    }
    return names;
}

// The object name matches the member's name, as for every control on this page.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The field's range is the option's own Opseg, so typing cannot go past its bounds; with no
// buttons and with group separators shown, it reads like an amount.
QDoubleSpinBox* numberField(QWidget* parent, const char* name, int decimals,
                            VrednostiOpcija::Opseg range) {
    auto* field = new QDoubleSpinBox(parent);
    field->setObjectName(QLatin1String(name));
    field->setDecimals(decimals);
    field->setRange(range.min, range.max);
    field->setGroupSeparatorShown(true);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setAlignment(Qt::AlignRight);
    return field;
}

QSpinBox* wholeField(QWidget* parent, const char* name, VrednostiOpcija::Opseg range) {
    auto* field = new QSpinBox(parent);
    field->setObjectName(QLatin1String(name));
    // The Opseg bounds are cast to int, so a fractional bound is cut toward zero.
    field->setRange(static_cast<int>(range.min), static_cast<int>(range.max));
    return field;
}

void selectIndex(QComboBox* box, int index) {
    // Blocked so that putting the stored choice back does not fire currentIndexChanged and write
    // the option again. An index outside the list, for example 3 in a box of two printers, leaves
    // no item selected instead of clamping.
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

}  // namespace

TOpcijeStrana::TOpcijeStrana(Okruzenje& okruzenje, QWidget* parent)
    : QWidget(parent), okruzenje_(okruzenje), izvorPapira_(papiriSistema) {
    setObjectName(QStringLiteral("TabSheet5"));
    // The long check-box captions take the whole width; the groups sit in
    // two columns below them. At the window's least size the page scrolls
    // rather than squeeze its controls.
    auto* okvir = new QVBoxLayout(this);
    okvir->setContentsMargins(0, 0, 0, 0);
    auto* klizac = new QScrollArea(this);
    klizac->setObjectName(QStringLiteral("OpcijeKlizac"));
    // widgetResizable lets sadrzaj grow with the viewport, so the page scrolls only when it is
    // smaller than its layout's minimum.
    klizac->setWidgetResizable(true);
    klizac->setFrameShape(QFrame::NoFrame);
    // The viewport paints no background of its own, so the page's background shows through.
    klizac->viewport()->setAutoFillBackground(false);
    okvir->addWidget(klizac);
    auto* sadrzaj = new QWidget(klizac);
    klizac->setWidget(sadrzaj);
    auto* root = new QVBoxLayout(sadrzaj);
    auto* top = new QVBoxLayout;
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    root->addLayout(top);
    // Stretch 1 gives the spare height to the two columns, not to the check boxes; the equal
    // stretches below split the width evenly between the columns.
    root->addLayout(columns, 1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // The controls are created with this page as parent; adding them to a layout under sadrzaj
    // reparents them to sadrzaj.
    BrSpecUPozivu =
        checkBox(this, "BrSpecUPozivu", ui("U pozivu na broj navesti broj specifikacije"));
    OznakaUPozivu =
        checkBox(this, "OznakaUPozivu", ui("U pozivu na broj navesti oznaku poslovne jedinice"));
    KorekcijaDRealizacije = checkBox(
        this, "KorekcijaDRealizacije",
        ui("Koriguj datum dospeća čeka na datuma izvršenja prilikom kreiranja specifikacija"));
    ProveraBanke =
        checkBox(this, "ProveraBanke",
                 ui("Provera dal broj računa pripada izabranoj banci prilikom unosa čeka"));
    GrupisanjeSpec =
        checkBox(this, "GrupisanjeSpec", ui("Grupisanje specifikacija po bankama - trasatima"));
    AutoFil = checkBox(this, "AutoFil", ui("Automatsko filtriranje listi nakon svake promene"));
    setHint(AutoFil, ui("Automatsko filtritanje tabela nakon bilo koje promene u filteru"));
    for (QCheckBox* box : {BrSpecUPozivu, OznakaUPozivu, KorekcijaDRealizacije, ProveraBanke,
                           GrupisanjeSpec, AutoFil}) {
        top->addWidget(box);
    }
    auto* days = new QHBoxLayout;
    DaniUpozorenja = wholeField(this, "DaniUpozorenja", VrednostiOpcija::opsegDanaUpozorenja);
    days->addWidget(new QLabel(ui("Upozorenje unapred (dana):"), this));
    days->addWidget(DaniUpozorenja);
    days->addStretch(1);
    top->addLayout(days);
    auto* script = new QHBoxLayout;
    PismoInterfejsa = new QComboBox(this);
    PismoInterfejsa->setObjectName(QStringLiteral("PismoInterfejsa"));
    // The item order is the option's encoding: index 1, ćirilica, sets CirilicaInterfejsa.
    PismoInterfejsa->addItems({ui("latinica"), ui("ćirilica")});
    script->addWidget(new QLabel(ui("Pismo interfejsa:"), this));
    script->addWidget(PismoInterfejsa);
    // The choice applies only at the next start, since Prevodi switches to Cyrillic only before
    // any window is made.
    script->addWidget(new QLabel(ui("(od sledećeg pokretanja)"), this));
    script->addStretch(1);
    top->addLayout(script);

    auto* positions = new QGroupBox(ui("Pozicije teksta naloga (matrični štampač)"), this);
    auto* positionsForm = new QFormLayout(positions);
    // Zero decimals: the two positions take whole values only.
    LevaMarigina = numberField(positions, "LevaMarigina", 0, VrednostiOpcija::opsegPozicije);
    DesnaMarigina = numberField(positions, "DesnaMarigina", 0, VrednostiOpcija::opsegPozicije);
    LevaMarigina->setMaximumWidth(100);
    DesnaMarigina->setMaximumWidth(100);
    positionsForm->addRow(ui("Pozicija leve strane naloga"), LevaMarigina);
    positionsForm->addRow(ui("Pozicija desne strane naloga"), DesnaMarigina);
    left->addWidget(positions);

    auto* backup = new QGroupBox(ui("Rezervna kopija baze"), this);
    auto* backupGrid = new QGridLayout(backup);
    BackupNow = new QPushButton(ui("Napravi rezervnu kopiju baze"), backup);
    BackupNow->setObjectName(QStringLiteral("BackupNow"));
    RestoreBackup = new QPushButton(ui("Vrati rezervnu kopiju"), backup);
    RestoreBackup->setObjectName(QStringLiteral("RestoreBackup"));
    ProveriBazu = new QPushButton(ui("Proveri bazu"), backup);
    ProveriBazu->setObjectName(QStringLiteral("ProveriBazu"));
    MaxBkpBaza = wholeField(backup, "MaxBkpBaza", VrednostiOpcija::opsegBrojaKopijaBaze);
    // BackupNow spans both columns of row 0; restore and check share row 1, and the count of
    // copies is in row 2.
    backupGrid->addWidget(BackupNow, 0, 0, 1, 2);
    backupGrid->addWidget(RestoreBackup, 1, 0);
    backupGrid->addWidget(ProveriBazu, 1, 1);
    backupGrid->addWidget(new QLabel(ui("Maksimalan broj kopija:"), backup), 2, 0);
    backupGrid->addWidget(MaxBkpBaza, 2, 1);
    RegistarBaze = new QLabel(backup);
    RegistarBaze->setObjectName(QStringLiteral("RegistarBaze"));
    RegistarBaze->setWordWrap(true);
    RegistarBaze->setTextInteractionFlags(Qt::TextSelectableByMouse);
    NovaPraznaBaza = new QPushButton(ui("Nova prazna baza…"), backup);
    NovaPraznaBaza->setObjectName(QStringLiteral("NovaPraznaBaza"));
    setHint(NovaPraznaBaza, ui("Prazna baza umesto sadašnje (npr. posle baze sa primerom); "
                               "sadašnja se prvo čuva kao rezervna kopija"));
    backupGrid->addWidget(NovaPraznaBaza, 3, 0, 1, 2);
    // Filled by PrikaziRegistar, which PrimeniPodesavanja calls; prikazi leaves this label alone.
    backupGrid->addWidget(RegistarBaze, 4, 0, 1, 2);
    left->addWidget(backup);
    left->addStretch(1);

    auto* texts = new QFormLayout;
    texts->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    SvrhaPl = new QLineEdit(this);
    SvrhaPl->setObjectName(QStringLiteral("SvrhaPl"));
    SvrhaPl->setMinimumWidth(240);
    LimitCekaMax = numberField(this, "LimitCekaMax", 2, VrednostiOpcija::opsegLimita);
    LimitCekaMin = numberField(this, "LimitCekaMin", 2, VrednostiOpcija::opsegLimita);
    texts->addRow(ui("Svrha plaćanja:"), SvrhaPl);
    texts->addRow(ui("Limit čeka - maksimum:"), LimitCekaMax);
    texts->addRow(ui("Limit  čeka - minimum:"), LimitCekaMin);
    right->addLayout(texts);

    auto* spec = new QGroupBox(ui("Specifikacija: "), this);
    auto* specForm = new QFormLayout(spec);
    Stampac = new QComboBox(spec);
    Stampac->setObjectName(QStringLiteral("Stampac"));
    Papir = new QComboBox(spec);
    Papir->setObjectName(QStringLiteral("Papir"));
    specForm->addRow(ui("Štampač:"), Stampac);
    specForm->addRow(ui("Papir za štampu:"), Papir);
    right->addWidget(spec);

    auto* vir = new QGroupBox(ui("Virmana: "), this);
    auto* virForm = new QFormLayout(vir);
    StampacVirTip = new QComboBox(vir);
    StampacVirTip->setObjectName(QStringLiteral("StampacVirTip"));
    // The item order is the option's encoding: index 0 is the matrix printer, as povezi maps it.
    StampacVirTip->addItems({ui("Matrični štampač"), ui("Laserski štampač")});
    StampacVir = new QComboBox(vir);
    StampacVir->setObjectName(QStringLiteral("StampacVir"));
    BrKopijaVir = wholeField(vir, "BrKopijaVir", VrednostiOpcija::opsegKopija);
    virForm->addRow(ui("Vrsta štampača"), StampacVirTip);
    virForm->addRow(ui("Štampač:"), StampacVir);
    virForm->addRow(ui("Broj kopija: "), BrKopijaVir);
    right->addWidget(vir);
    right->addStretch(1);

    // povezi runs before prikazi; prikazi blocks the signals, so the first fill does not write the
    // options back, and the link to promenjeno keeps the page current afterwards.
    povezi();
    prikazi();
}

void TOpcijeStrana::povezi() {
    Opcije& o = okruzenje_.opcije;
    Prompts& p = okruzenje_.prompts;
    // Each helper binds a control to a VrednostiOpcija member pointer, so one lambda serves every
    // field of that kind.
    const auto flag = [this, &o](QCheckBox* box, bool VrednostiOpcija::*field) {
        connect(box, &QCheckBox::toggled, this,
                [&o, field](bool on) { o.izmeni([&](VrednostiOpcija& v) { v.*field = on; }); });
    };
    flag(BrSpecUPozivu, &VrednostiOpcija::BrSpecUPozivu);
    flag(OznakaUPozivu, &VrednostiOpcija::OznakaUPozivu);
    flag(KorekcijaDRealizacije, &VrednostiOpcija::KorekcijaDRealizacije);
    flag(ProveraBanke, &VrednostiOpcija::ProveraBanke);
    flag(GrupisanjeSpec, &VrednostiOpcija::GrupisanjeSpec);
    flag(AutoFil, &VrednostiOpcija::AutoFil);
    const auto whole = [this, &o](QSpinBox* field, int VrednostiOpcija::*value) {
        // valueChanged fires for each typed step that gives a valid number, so each step is stored
        // at once.
        connect(field, &QSpinBox::valueChanged, this,
                [&o, value](int n) { o.izmeni([&](VrednostiOpcija& v) { v.*value = n; }); });
    };
    whole(DaniUpozorenja, &VrednostiOpcija::DaniUpozorenja);
    whole(MaxBkpBaza, &VrednostiOpcija::MaxBkpBaza);
    whole(BrKopijaVir, &VrednostiOpcija::BrKopija);
    const auto decimal = [this, &o](QDoubleSpinBox* field, double VrednostiOpcija::*value) {
        connect(field, &QDoubleSpinBox::valueChanged, this,
                [&o, value](double x) { o.izmeni([&](VrednostiOpcija& v) { v.*value = x; }); });
    };
    decimal(LimitCekaMax, &VrednostiOpcija::CekLimitMax);
    decimal(LimitCekaMin, &VrednostiOpcija::CekLimitMin);
    decimal(LevaMarigina, &VrednostiOpcija::LevaMarigina);
    decimal(DesnaMarigina, &VrednostiOpcija::DesnaMarigina);
    // textEdited fires only for the user's own edits, so prikazi's setText would not write back
    // even without the blockers.
    connect(SvrhaPl, &QLineEdit::textEdited, this,
            [&o](const QString& text) { o.izmeni([&](VrednostiOpcija& v) { v.SvrhaPl = text; }); });
    const auto printer = [this, &o, &p](QComboBox* box, int VrednostiOpcija::*value) {
        // After the index is stored, the report paper list is refreshed; this is done for
        // StampacVir as well, since either box runs StampacChange, which asks Opcije for
        // stampacIzvestaja.
        connect(box, &QComboBox::currentIndexChanged, this, [this, &o, &p, value](int index) {
            o.izmeni([&](VrednostiOpcija& v) { v.*value = index; });
            // An exception from the paper lookup is shown through the prompts; by then the printer
            // index is already stored.
            guarded(p, [this] { StampacChange(); });
        });
    };
    printer(Stampac, &VrednostiOpcija::Printer);
    printer(StampacVir, &VrednostiOpcija::PrinterVir);
    connect(StampacVirTip, &QComboBox::currentIndexChanged, this, [&o](int index) {
        o.izmeni([index](VrednostiOpcija& v) {
            // Any index other than 0, including -1 for an empty selection, means the laser
            // printer.
            v.PrinterVirTip = index == 0 ? VrednostiOpcija::VrstaStampaca::Matricni
                                         : VrednostiOpcija::VrstaStampaca::Laserski;
        });
    });
    connect(Papir, &QComboBox::currentIndexChanged, this,
            guardedSlot(p, this, &TOpcijeStrana::PapirChange));
    connect(PismoInterfejsa, &QComboBox::currentIndexChanged, this, [&o](int index) {
        // Only the second item, ćirilica, turns Cyrillic on; -1 and 0 both mean Latin.
        o.izmeni([index](VrednostiOpcija& v) { v.CirilicaInterfejsa = index == 1; });
    });
    connect(BackupNow, &QPushButton::clicked, this,
            guardedSlot(p, this, &TOpcijeStrana::BackupNowClick));
    connect(RestoreBackup, &QPushButton::clicked, this,
            guardedSlot(p, this, &TOpcijeStrana::RestoreBackupClick));
    connect(ProveriBazu, &QPushButton::clicked, this,
            guardedSlot(p, this, &TOpcijeStrana::ProveriBazuClick));
    connect(NovaPraznaBaza, &QPushButton::clicked, this,
            guardedSlot(p, this, &TOpcijeStrana::NovaPraznaBazaClick));
    // Every change to the options, made on this page or elsewhere, redraws the page through
    // prikazi.
    connect(&o, &Opcije::promenjeno, this, &TOpcijeStrana::prikazi);
}

void TOpcijeStrana::prikazi() {
    const Opcije& o = okruzenje_.opcije;
    const VrednostiOpcija& v = o.vrednosti();
    // These are the 19 controls that povezi ties to an option; if one were left unblocked, setting
    // its value would go back through izmeni, emit promenjeno and call prikazi again.
    const QList<QWidget*> controls{BrSpecUPozivu,  OznakaUPozivu,  KorekcijaDRealizacije,
                                   ProveraBanke,   GrupisanjeSpec, AutoFil,
                                   DaniUpozorenja, MaxBkpBaza,     BrKopijaVir,
                                   LimitCekaMax,   LimitCekaMin,   LevaMarigina,
                                   DesnaMarigina,  SvrhaPl,        Stampac,
                                   StampacVir,     StampacVirTip,  Papir,
                                   PismoInterfejsa};
    // All the blockers release together when the vector goes out of scope, at the end of prikazi.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget* w : controls) {
        blockers.push_back(std::make_unique<QSignalBlocker>(w));
    }
    BrSpecUPozivu->setChecked(v.BrSpecUPozivu);
    OznakaUPozivu->setChecked(v.OznakaUPozivu);
    KorekcijaDRealizacije->setChecked(v.KorekcijaDRealizacije);
    ProveraBanke->setChecked(v.ProveraBanke);
    GrupisanjeSpec->setChecked(v.GrupisanjeSpec);
    AutoFil->setChecked(v.AutoFil);
    DaniUpozorenja->setValue(v.DaniUpozorenja);
    PismoInterfejsa->setCurrentIndex(v.CirilicaInterfejsa ? 1 : 0);
    MaxBkpBaza->setValue(v.MaxBkpBaza);
    BrKopijaVir->setValue(v.BrKopija);
    LimitCekaMax->setValue(v.CekLimitMax);
    LimitCekaMin->setValue(v.CekLimitMin);
    LevaMarigina->setValue(v.LevaMarigina);
    DesnaMarigina->setValue(v.DesnaMarigina);
    // Rewriting an equal text would move the caret under the user's typing.
    if (SvrhaPl->text() != v.SvrhaPl) {
        SvrhaPl->setText(v.SvrhaPl);
        // The caret goes to the start only after a real change of the text.
        SvrhaPl->setCursorPosition(0);
    }
    for (QComboBox* box : {Stampac, StampacVir}) {
        // The list is rebuilt only when its length or its first name differs from Opcije's, so
        // most calls keep the box as it is.
        if (box->count() != o.stampaci().size() || box->itemText(0) != o.stampaci().value(0)) {
            box->clear();
            box->addItems(o.stampaci());
        }
    }
    // The box shows each name through nazivPapira, while Opcije keeps the driver's own names; the
    // index is what links the two.
    if (Papir->count() != o.papiri().size() || Papir->itemText(0) != o.papiri().value(0)) {
        Papir->clear();
        for (const QString& name : o.papiri()) {
            Papir->addItem(nazivPapira(name));
        }
    }
    // The selection comes last, after any rebuild, because clear() drops the current index.
    selectIndex(Stampac, v.Printer);
    selectIndex(StampacVir, v.PrinterVir);
    selectIndex(StampacVirTip, static_cast<int>(v.PrinterVirTip));
    selectIndex(Papir, v.Papir);
}

void TOpcijeStrana::setIzvorPapira(std::function<QStringList(const QString&)> source) {
    // Replaces the lookup that StampacChange uses; the default is papiriSistema.
    izvorPapira_ = std::move(source);
}

// The order matters: the options go in first, then the paper list for the stored printer is built,
// and only then is the stored paper index chosen from that list; PapirChange then copies the box's
// current index back, if the box has one.
void TOpcijeStrana::PrimeniPodesavanja(const VrednostiOpcija& v) {
    PrikaziRegistar();
    okruzenje_.opcije.postavi(v);
    StampacChange();
    okruzenje_.opcije.izaberiPapir(v.Papir);
    PapirChange();
}

void TOpcijeStrana::StampacChange() {
    const QString printer = okruzenje_.opcije.stampacIzvestaja();
    // With no report printer (an empty name), the paper list is empty and the source is not asked.
    okruzenje_.opcije.postaviPapire(printer.isEmpty() ? QStringList() : izvorPapira_(printer));
}

void TOpcijeStrana::PapirChange() {
    // An empty box (-1) leaves the stored paper as it was.
    if (Papir->currentIndex() >= 0) {
        okruzenje_.opcije.izaberiPapir(Papir->currentIndex());
    }
}

void TOpcijeStrana::PrikaziRegistar() {
    // The address as the settings hold it, never with a password.
    RegistarBaze->setText(
        okruzenje_.naServeru()
            ? ui("Registar na serveru: ") + Connection::withoutPassword(okruzenje_.server)
            : ui("Registar: ") + QDir::toNativeSeparators(okruzenje_.putanjaBaze()));
    // A chain's shared register is not emptied from one counter.
    NovaPraznaBaza->setVisible(!okruzenje_.naServeru());
}

void TOpcijeStrana::BackupNowClick() {
    // An empty path means there is no database file or no backup folder; a failing copy throws out
    // of this slot instead.
    const QString copy = okruzenje_.NapraviRezervnuKopiju();
    if (copy.isEmpty()) {
        okruzenje_.prompts.error(ui("Greška"), ui("Rezervna kopija nije napravljena."));
        return;
    }
    okruzenje_.prompts.message(ui("Rezervna kopija baze je sačuvana u:") + crlf +
                               QDir::toNativeSeparators(copy));
}

void TOpcijeStrana::RestoreBackupClick() {
    Prompts& prompts = okruzenje_.prompts;
    const QString chosen =
        prompts.openFileName(ui("Izaberite rezervnu kopiju baze"), okruzenje_.folderKopija(),
                             ui("SQLite baza (*.db);;Svi fajlovi (*.*)"));
    // A cancelled dialog gives an empty name; a path that is a folder or no longer exists is
    // ignored in the same way.
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) {
        return;
    }
    const bool server = okruzenje_.naServeru();
    if (!prompts.question(ui("Vraćanje baze"),
                          server ? ui("Izabrana rezervna kopija će zameniti registar na serveru "
                                      "„%1“, sa kojim rade sve kase. Nastaviti?")
                                       .arg(Connection::withoutPassword(okruzenje_.server))
                                 : ui("Izabrana rezervna kopija će zameniti trenutnu bazu. "
                                      "Nastaviti?"))) {
        return;
    }
    // On false, nothing further is shown from here.
    if (!zameniBazu(chosen, ui("Baza nije vraćena:\r\n"))) {
        return;
    }
    prompts.information(
        ui("Vraćanje baze"),
        ui("Baza je uspešno vraćena. Program će se sada zatvoriti. Ponovo ga pokrenite."));
    // If ZavrsiProgram is unset, the program is not ended from here.
    if (okruzenje_.ZavrsiProgram) {
        okruzenje_.ZavrsiProgram();
    }
}

// Returns true only when the replacement finished; any exception inside guarded leaves vraceno
// false, and neuspeh is the text given to guarded for that case.
bool TOpcijeStrana::zameniBazu(const QString& chosen, const QString& neuspeh) {
    const bool server = okruzenje_.naServeru();
    bool vraceno = false;
    guarded(okruzenje_.prompts, ui("Greška"), neuspeh, [&] {
        if (server) {
            // Staged among the copies; the server's state is copied first.
            QDir().mkpath(okruzenje_.folderKopija());
            // The staged copy is x.db in the backup folder; the scope guard deletes it on every
            // way out of this branch.
            const QString staged = RezervnaKopija::pripremiObnovu(
                chosen, QDir(okruzenje_.folderKopija()).absoluteFilePath(QStringLiteral("x.db")));
            const auto cleanup = qScopeGuard([&staged] { QFile::remove(staged); });
            // chosen is passed as the copy the pruning must keep, so a backup picked for the
            // restore is not deleted by the backup made just before it.
            if (okruzenje_.NapraviRezervnuKopiju(chosen).isEmpty()) {
                throw Error(ui("Rezervna kopija trenutne baze nije napravljena."));
            }
            // Unlike the file branch, this branch does not close the connection here.
            RezervnaKopija::zavrsiObnovuNaServeru(staged, okruzenje_.SQLite3Konekcija);
            vraceno = true;
            return;
        }
        const QString baza = okruzenje_.putanjaBaze();
        // Staging comes before the backup, so a failed backup leaves the database untouched, and
        // the guard removes the staged file.
        const QString staged = RezervnaKopija::pripremiObnovu(chosen, baza);
        // Gone after the rename; left over only when a step below fails.
        const auto cleanup = qScopeGuard([&staged] { QFile::remove(staged); });
        // The state being replaced survives as a copy; without one, nothing
        // is replaced.
        if (okruzenje_.NapraviRezervnuKopiju(chosen).isEmpty()) {
            throw Error(ui("Rezervna kopija trenutne baze nije napravljena."));
        }
        // The connection is closed before the file under it is replaced, and it stays closed; both
        // callers then go on to end the program.
        okruzenje_.SQLite3Konekcija.close();
        RezervnaKopija::zavrsiObnovu(staged, baza);
        vraceno = true;
    });
    return vraceno;
}

void TOpcijeStrana::NovaPraznaBazaClick() {
    Prompts& prompts = okruzenje_.prompts;
    // On a server PrikaziRegistar hides the button, and this check refuses the click as well.
    if (okruzenje_.naServeru() ||
        !prompts.question(ui("Nova prazna baza"),
                          ui("Sadašnja baza će se sačuvati kao rezervna kopija i zameniti "
                             "praznom bazom (bez firmi, banaka i čekova). Nastaviti?"))) {
        return;
    }
    // QTemporaryDir deletes its folder, with prazna.db in it, when privremeni goes out of scope at
    // the end of this click.
    QTemporaryDir privremeni;
    if (!privremeni.isValid()) {
        throw Error(ui("Privremeni folder za novu bazu nije moguće napraviti."));
    }
    const QString prazna = privremeni.filePath(QStringLiteral("prazna.db"));
    Schema::createDatabase(prazna, false);
    if (!zameniBazu(prazna, ui("Nova baza nije napravljena:\r\n"))) {
        return;
    }
    prompts.information(ui("Nova prazna baza"),
                        ui("Napravljena je nova prazna baza; prethodna je sačuvana među "
                           "rezervnim kopijama. Program će se sada zatvoriti. Ponovo ga "
                           "pokrenite."));
    if (okruzenje_.ZavrsiProgram) {
        okruzenje_.ZavrsiProgram();
    }
}

void TOpcijeStrana::ProveriBazuClick() {
    guarded(okruzenje_.prompts, ui("Provera baze"), ui("Provera nije uspela:\r\n"), [this] {
        QString izvestaj;
        {
            // A full integrity check of a large file takes seconds.
            const Tucitavanje::Prikaz cekanje(okruzenje_.ucitavanje);
            izvestaj = ProveraBaze::izvestaj(okruzenje_.SQLite3Konekcija);
        }
        okruzenje_.prompts.information(ui("Provera baze"), izvestaj);
    });
}

void TOpcijeStrana::PrimeniOvlascenja(const Ovlascenja& o) {
    // A restore replaces every table.
    dozvoliPoUlozi(RestoreBackup, o.registri && o.specifikacije && o.brisanjeCekova);
}
