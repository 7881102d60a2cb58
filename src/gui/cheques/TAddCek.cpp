/*
 * A dialog for entering or correcting a cheque. The firm, unit and bank are chosen in editable
 * combo boxes; it also takes the amount, the receipt and due dates, the serial and account number
 * and, for new cheques, an optional series previewed in an editable table. postaviCek fills the
 * fields from a cheque and preuzmiCek writes them back. BitBtn1Click checks them in a fixed order
 * and accepts only when every check and the account-history question pass. Typed combo text is
 * matched to an entry in stages, and a change of firm refills the units. The account is checked
 * against the bank and its history when editing ends and again on OK; the last number checked and
 * its answer are remembered so the same number is not queried or asked about twice.
 */
#include "gui/cheques/TAddCek.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

#include "core/app/Opcije.h"
#include "core/cheques/KontrolaRacuna.h"
#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/common/Natpis.h"
#include "core/common/Tekstovi.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"
#include "core/registers/Pretraga.h"
#include "core/registers/Registri.h"
#include "core/returns/VraceniCekovi.h"
#include "gui/app/Okruzenje.h"
#include "gui/common/AmountField.h"
#include "gui/common/Buttons.h"
#include "gui/common/DateField.h"
#include "gui/common/ErrorBoundary.h"
#include "gui/common/IdCombo.h"
#include "gui/common/Prompts.h"
#include "gui/registers/TFindObj.h"

namespace {

// NoInsert keeps typed text from becoming a new entry; inline completion fills in the rest of the
// first matching entry as the user types, ignoring case.
QComboBox* editableBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(300);
    box->completer()->setCompletionMode(QCompleter::InlineCompletion);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    return box;
}

// Every label is bold; italic marks the three register choices.
QLabel* label(QWidget* parent, const QString& text, bool italic) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setItalic(italic);
    l->setFont(f);
    return l;
}

// Without focus, the search buttons stay out of the Tab and Enter walk through the fields.
QToolButton* searchButton(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

TAddCek::TAddCek(Okruzenje& okruzenje, QWidget* parent) : QDialog(parent), okruzenje_(okruzenje) {
    setObjectName(QStringLiteral("AddCek"));
    cbFirma = editableBox(this, "cbFirma");
    cbJedinica = editableBox(this, "cbJedinica");
    cbBanke = editableBox(this, "cbBanke");
    SpeedButton2 = searchButton(this, "SpeedButton2");
    SpeedButton3 = searchButton(this, "SpeedButton3");
    SpeedButton4 = searchButton(this, "SpeedButton4");
    iznos = new AmountField(this);
    iznos->setObjectName(QStringLiteral("iznos"));
    iznos->setMinimumWidth(160);
    dPrijema = makeDateField(this, QStringLiteral("dPrijema"));
    dDospeca = makeDateField(this, QStringLiteral("dDospeca"));
    ser_br = new QLineEdit(this);
    ser_br->setMaxLength(Tekstovi::najvise(Tekstovi::Polje::SerBr));
    ser_br->setObjectName(QStringLiteral("ser_br"));
    br_rn = new QLineEdit(this);
    br_rn->setMaxLength(Tekstovi::najvise(Tekstovi::Polje::BrRn));
    br_rn->setObjectName(QStringLiteral("br_rn"));
    IstorijaRacuna = new QLabel(this);
    IstorijaRacuna->setObjectName(QStringLiteral("IstorijaRacuna"));
    IstorijaRacuna->setWordWrap(true);
    // Two lines are kept for the account's line from the start: it appears
    // as the focus leaves the number, which is when a click on OK is half
    // done, and a dialog that grew then would move OK from under the mouse.
    IstorijaRacuna->setMinimumHeight(2 * IstorijaRacuna->fontMetrics().lineSpacing());
    pPonovo = new QCheckBox(ui("Pokreni ponovo"), this);
    pPonovo->setObjectName(QStringLiteral("pPonovo"));
    SerijaCekova = new QCheckBox(ui("Serija čekova"), this);
    SerijaCekova->setObjectName(QStringLiteral("SerijaCekova"));
    PanelSerije = new QWidget(this);
    PanelSerije->setObjectName(QStringLiteral("PanelSerije"));
    BrojRata = new QSpinBox(PanelSerije);
    BrojRata->setObjectName(QStringLiteral("BrojRata"));
    BrojRata->setRange(SerijaCekova::najmanje, SerijaCekova::najvise);
    BrojRata->setValue(6);
    RazmakRata = new QComboBox(PanelSerije);
    RazmakRata->setObjectName(QStringLiteral("RazmakRata"));
    // The item order matters: PopuniSeriju casts the index to SerijaCekova::Razmak, and index 2
    // ("Broj dana") is the one that enables DanaRazmaka.
    RazmakRata->addItems({ui("Mesečno"), ui("Svakih 15 dana"), ui("Broj dana")});
    DanaRazmaka = new QSpinBox(PanelSerije);
    DanaRazmaka->setObjectName(QStringLiteral("DanaRazmaka"));
    DanaRazmaka->setRange(1, 366);
    DanaRazmaka->setValue(30);
    DanaRazmaka->setEnabled(false);
    NacinIznosa = new QComboBox(PanelSerije);
    NacinIznosa->setObjectName(QStringLiteral("NacinIznosa"));
    // Index 1, the total to divide, becomes ukupanIznos in PopuniSeriju.
    NacinIznosa->addItems({ui("Iznos svakog čeka"), ui("Ukupan iznos za podelu")});
    PregledSerije = new QTableWidget(0, 3, PanelSerije);
    PregledSerije->setObjectName(QStringLiteral("PregledSerije"));
    PregledSerije->setHorizontalHeaderLabels(
        {ui("Serijski broj"), ui("Datum dospeća"), ui("Iznos")});
    PregledSerije->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    PregledSerije->setSelectionBehavior(QAbstractItemView::SelectRows);
    PregledSerije->setMinimumHeight(180);
    ZbirSerije = new QLabel(PanelSerije);
    ZbirSerije->setObjectName(QStringLiteral("ZbirSerije"));
    {
        auto* panel = new QGridLayout(PanelSerije);
        panel->setContentsMargins(0, 0, 0, 0);
        panel->addWidget(new QLabel(ui("Broj čekova:"), PanelSerije), 0, 0);
        panel->addWidget(BrojRata, 0, 1);
        panel->addWidget(new QLabel(ui("Razmak:"), PanelSerije), 0, 2);
        panel->addWidget(RazmakRata, 0, 3);
        panel->addWidget(DanaRazmaka, 0, 4);
        panel->addWidget(new QLabel(ui("Iznos:"), PanelSerije), 1, 0);
        panel->addWidget(NacinIznosa, 1, 1, 1, 4);
        panel->addWidget(PregledSerije, 2, 0, 1, 5);
        panel->addWidget(ZbirSerije, 3, 0, 1, 5);
    }
    // The series panel stays hidden until the series box is checked.
    PanelSerije->setVisible(false);

    auto* grid = new QGridLayout(this);
    auto row = [grid](int r, QLabel* l, QWidget* field, QWidget* extra) {
        grid->addWidget(l, r, 0);
        grid->addWidget(field, r, 1);
        if (extra) {
            grid->addWidget(extra, r, 2);
        }
    };
    auto* mark = new QLabel(QStringLiteral("*"), this);
    mark->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    row(0, label(this, ui("Firma:"), true), cbFirma, SpeedButton2);
    row(1, label(this, ui("Jedinica:"), true), cbJedinica, SpeedButton3);
    row(2, label(this, ui("Banka:"), true), cbBanke, SpeedButton4);
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(iznos);
    amountRow->addWidget(mark);
    amountRow->addStretch(1);
    grid->addWidget(label(this, ui("Iznos čeka:"), false), 3, 0);
    grid->addLayout(amountRow, 3, 1);
    auto* dates = new QHBoxLayout;
    dates->addWidget(dPrijema);
    dates->addWidget(label(this, ui("Datum dospeća:"), false));
    dates->addWidget(dDospeca);
    dates->addStretch(1);
    grid->addWidget(label(this, ui("Datum prijema:"), false), 4, 0);
    grid->addLayout(dates, 4, 1);
    row(5, label(this, ui("Ser.broj:"), false), ser_br, nullptr);
    row(6, label(this, ui("Broj računa:"), false), br_rn, nullptr);
    grid->addWidget(IstorijaRacuna, 7, 1, 1, 2);
    grid->addWidget(PanelSerije, 8, 0, 1, 3);
    // Both check boxes are inserted at position 0, so pPonovo ends up first and SerijaCekova
    // second, before the dialog's buttons.
    QHBoxLayout* buttons = makeDialogButtons(this, ui("Zatvori"), &BitBtn1, &BitBtn2);
    buttons->insertWidget(0, SerijaCekova);
    buttons->insertWidget(0, pPonovo);
    grid->addLayout(buttons, 9, 0, 1, 3);

    setTabOrder(cbFirma, cbJedinica);
    setTabOrder(cbJedinica, cbBanke);
    setTabOrder(cbBanke, iznos);
    setTabOrder(iznos, dPrijema);
    setTabOrder(dPrijema, dDospeca);
    setTabOrder(dDospeca, ser_br);
    setTabOrder(ser_br, br_rn);
    setTabOrder(br_rn, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, pPonovo);
    // The filter gives these fields Enter-to-next-field, and snaps a combo box's text to its
    // matched entry when focus leaves; for the firm box it also catches key releases.
    for (QWidget* w : std::initializer_list<QWidget*>{cbFirma, cbJedinica, cbBanke, iznos, dPrijema,
                                                      dDospeca, ser_br, br_rn}) {
        w->installEventFilter(this);
    }

    // Inactive until a firm is chosen.
    cbFirmaChange();
    connect(cbFirma, &QComboBox::activated, this,
            guardedSlot(okruzenje_.prompts, this, &TAddCek::cbFirmaChange));
    // Typing changes the firm twice: the typed text, then the entry the
    // type-ahead completes it to, which sends no signal; the key's release
    // comes after both (see eventFilter). Selections from code (the search
    // picker) bring neither and leave the unit box alone.
    connect(cbFirma->lineEdit(), &QLineEdit::textEdited, this,
            guardedSlot(okruzenje_.prompts, this, &TAddCek::pratiFirmu));
    connect(BitBtn1, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TAddCek::BitBtn1Click));
    // This slot is connected before the preview slot, and Qt calls slots in connection order, so
    // the panel is shown and the dialog resized before the table is filled.
    connect(SerijaCekova, &QCheckBox::toggled, this, [this](bool on) {
        PanelSerije->setVisible(on);
        prilagodiVelicinu();
    });
    // Any field of the series makes the preview again.
    const auto popuni = guardedSlot(okruzenje_.prompts, this, &TAddCek::PopuniSeriju);
    connect(SerijaCekova, &QCheckBox::toggled, this, popuni);
    connect(BrojRata, &QSpinBox::valueChanged, this, popuni);
    connect(RazmakRata, &QComboBox::currentIndexChanged, this, [this, popuni] {
        // Only "Broj dana" uses the day count, so the spin box is enabled for that choice alone.
        DanaRazmaka->setEnabled(RazmakRata->currentIndex() == 2);
        popuni();
    });
    connect(DanaRazmaka, &QSpinBox::valueChanged, this, popuni);
    connect(NacinIznosa, &QComboBox::currentIndexChanged, this, popuni);
    connect(iznos, &QDoubleSpinBox::valueChanged, this, popuni);
    connect(dDospeca, &QDateEdit::dateChanged, this, popuni);
    connect(ser_br, &QLineEdit::textChanged, this, popuni);
    // itemChanged fires on the user's cell edits. PopuniSeriju and urediCeliju block the table's
    // signals while they set text, so their own writes do not come back here.
    connect(PregledSerije, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        urediCeliju(item);
        saberiSeriju();
    });
    connect(br_rn, &QLineEdit::editingFinished, this,
            guardedSlot(okruzenje_.prompts, this, &TAddCek::br_rnExit));
    connect(SpeedButton2, &QToolButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TAddCek::SpeedButton2Click));
    connect(SpeedButton3, &QToolButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TAddCek::SpeedButton3Click));
    connect(SpeedButton4, &QToolButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TAddCek::SpeedButton4Click));
    // The size is fixed from the contents' hint; prilagodiVelicinu fixes it again whenever the
    // contents change.
    setFixedSize(sizeHint());
}

bool TAddCek::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QComboBox*>(watched);
    // Leaving a combo box turns typed text that matches an entry into that entry's own spelling.
    if (box && event->type() == QEvent::FocusOut) {
        potvrdiUnos(box);
    }
    // The completer has finished by the time the key is released, so this call sees the completed
    // firm name as well.
    if (box == cbFirma && event->type() == QEvent::KeyRelease) {
        guardedSlot(okruzenje_.prompts, this, &TAddCek::pratiFirmu)();
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (box) {
                potvrdiUnos(box);
            }
            // Enter walks the tab order. A date picker takes Tab itself (to
            // its next section), so the dialog moves the focus.
            static_cast<QWidget*>(watched)->setFocus();
            focusNextChild();
            // Returning true consumes Enter, so it only moves the focus and goes no further.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAddCek::kopirajStavke(const QComboBox* firme, const QComboBox* banke) {
    IdCombo::copyEntries(firme, cbFirma);
    IdCombo::copyEntries(banke, cbBanke);
}

// Matching goes in stages. The current entry is used if its text equals the typed text; next an
// exact, case-sensitive match; then a match ignoring case ("beograd" finds "Beograd"); then
// kljucNaziva equality across scripts. If none matches, the result is -1.
int TAddCek::indeksUnosa(const QComboBox* box) {
    const int index = box->currentIndex();
    if (index >= 0 && box->itemText(index) == box->currentText()) {
        return index;
    }
    const int exact =
        box->findText(box->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (exact >= 0) {
        return exact;
    }
    const int anyCase = box->findText(box->currentText(), Qt::MatchFixedString);
    if (anyCase >= 0) {
        return anyCase;
    }
    // A name typed in the other script than the register keeps it in.
    const QString key = kljucNaziva(box->currentText());
    for (int i = 0; i < box->count(); ++i) {
        if (kljucNaziva(box->itemText(i)) == key) {
            return i;
        }
    }
    return -1;
}

qint64 TAddCek::izabraniId(const QComboBox* box) {
    const int index = indeksUnosa(box);
    // Text that matches no entry gives IdCombo::all, which the checks on OK treat as nothing
    // chosen.
    return index < 0 ? IdCombo::all : box->itemData(index).toLongLong();
}

void TAddCek::potvrdiUnos(QComboBox* box) {
    const int index = indeksUnosa(box);
    // The box changes only when the match is a different entry or the text differs from the
    // entry's, so an exact match is left as it is.
    if (index >= 0 &&
        (index != box->currentIndex() || box->currentText() != box->itemText(index))) {
        // Signals are blocked so that handlers of the box's signals do not react to this
        // correction.
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(index);
    }
}

void TAddCek::pratiFirmu() {
    // firmaJedinica_ is the firm the unit list was built for; the units are refilled only when the
    // matched firm changes, so typing that keeps the same firm keeps the chosen unit.
    if (izabraniId(cbFirma) != firmaJedinica_) {
        cbFirmaChange();
    }
}

void TAddCek::izaberi(QComboBox* box, qint64 id) {
    const QSignalBlocker blocker(box);
    // An unknown id gives index -1, and the edit text is cleared so no stale name stays in the
    // box.
    const int index = box->findData(id);
    box->setCurrentIndex(index);
    if (index < 0) {
        box->setEditText(QString());
    }
}

void TAddCek::cbFirmaChange() {
    const bool chosen = indeksUnosa(cbFirma) >= 0;
    // With no match the id is IdCombo::all, so the next typed match always differs and refills the
    // units.
    firmaJedinica_ = izabraniId(cbFirma);
    IdCombo::fillWithAll(
        cbJedinica, chosen ? Registri::naziviJedinica(okruzenje_.SQLite3Konekcija, firmaJedinica_)
                           : std::vector<Registri::Naziv>{});
    cbJedinica->setEnabled(chosen);
}

void TAddCek::postaviCek(const TCekovi& c) {
    // The firm is set before cbFirmaChange builds its units, and only then is the unit picked; a
    // unit missing from the new list falls back to IdCombo::all.
    izaberi(cbBanke, c.id_banke);
    izaberi(cbFirma, c.id_firme);
    cbFirmaChange();
    izaberi(cbJedinica, cbJedinica->findData(c.id_radnje) >= 0 ? c.id_radnje : IdCombo::all);
    iznos->setValue(c.iznos);
    dDospeca->setDate(SqlDate::dateFromSerial(c.d_dospeca));
    dPrijema->setDate(SqlDate::dateFromSerial(c.d_prijema));
    ser_br->setText(c.ser_br);
    br_rn->setText(c.br_rn);
    idCeka_ = c.id;
    // A correction is of one cheque, a series' cheque too.
    SerijaCekova->setVisible(c.id == 0);
    // A stored cheque's own account is not news to anyone.
    if (c.id != 0) {
        // Marking the stored account as already checked and accepted keeps its history from being
        // queried and asked about again unless the number is changed.
        proverenRacun_ = c.br_rn;
        racunPrihvacen_ = true;
    }
}

void TAddCek::preuzmiCek(TCekovi& c) const {
    // The ids come from izabraniId, so typed text that matches an entry counts even if it was
    // never confirmed; text without a match gives IdCombo::all.
    c.id_firme = izabraniId(cbFirma);
    c.id_radnje = izabraniId(cbJedinica);
    c.id_banke = izabraniId(cbBanke);
    c.iznos = iznos->value();
    c.d_prijema = SqlDate::serialFromDate(dPrijema->date());
    c.d_dospeca = SqlDate::serialFromDate(dDospeca->date());
    c.ser_br = ser_br->text();
    c.br_rn = br_rn->text();
}

void TAddCek::upozori(const QString& text, QWidget* focus) {
    okruzenje_.prompts.warning(ui("Upozorenje"), text);
    // The focus moves to the field at fault once the warning is closed.
    focus->setFocus();
}

bool TAddCek::serija() const {
    return SerijaCekova->isChecked();
}

// The preview is rebuilt from the fields each time. An empty serial yields no cheques, so the
// table is emptied. An Error from SerijaCekova::rate leaves the table empty and puts its text
// where the total goes.
void TAddCek::PopuniSeriju() {
    if (!serija()) {
        return;
    }
    SerijaCekova::Zahtev z;
    z.broj = BrojRata->value();
    z.razmak = static_cast<SerijaCekova::Razmak>(RazmakRata->currentIndex());
    z.dana = DanaRazmaka->value();
    z.ukupanIznos = NacinIznosa->currentIndex() == 1;
    z.iznos = iznos->value();
    z.prvoDospece = dDospeca->date();
    z.prviSerijski = ser_br->text().trimmed();
    std::vector<SerijaCekova::Rata> rate;
    QString zasto;
    if (!z.prviSerijski.isEmpty()) {
        try {
            rate = SerijaCekova::rate(z);
        } catch (const Error& e) {
            zasto = e.text();
        }
    }
    // The table's signals are blocked while it is filled, so filling does not run urediCeliju and
    // saberiSeriju once per cell.
    const QSignalBlocker tiho(PregledSerije);
    PregledSerije->setRowCount(static_cast<int>(rate.size()));
    for (int r = 0; r < static_cast<int>(rate.size()); ++r) {
        const SerijaCekova::Rata& rata = rate[static_cast<size_t>(r)];
        PregledSerije->setItem(r, 0, new QTableWidgetItem(rata.serBr));
        PregledSerije->setItem(r, 1, new QTableWidgetItem(Format::datum(rata.dospece)));
        auto* amount = new QTableWidgetItem(Format::iznos(rata.iznos));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PregledSerije->setItem(r, 2, amount);
    }
    if (!zasto.isEmpty()) {
        ZbirSerije->setText(zasto);
        // On error the function returns before summing, so the error text stays visible in place
        // of the total.
        return;
    }
    saberiSeriju();
}

void TAddCek::prilagodiVelicinu() {
    // The dialog keeps a fixed size: the one its contents ask for. It grows
    // and shrinks at the top, so that its buttons stay where they were.
    const QRect staro = frameGeometry();
    // The table first gets its full 180 pixels. Only if the dialog is then taller than the
    // screen's available area, and the series is shown, is the table shrunk by the excess, to no
    // less than 80. For a 900-pixel screen and a 960-pixel frame, the table's minimum becomes 120.
    const int najmanjiPregled = 180;
    PregledSerije->setMinimumHeight(najmanjiPregled);
    layout()->activate();
    setFixedSize(sizeHint());
    // A hidden dialog, or one without a screen, only takes its new size; positioning waits until
    // it is shown.
    if (!isVisible() || !screen()) {
        return;
    }
    const QRect ekran = screen()->availableGeometry();
    if (const int visak = frameGeometry().height() - ekran.height();
        visak > 0 && PanelSerije->isVisible()) {
        PregledSerije->setMinimumHeight(std::max(80, najmanjiPregled - visak));
        layout()->activate();
        setFixedSize(sizeHint());
    }
    QRect mesto = frameGeometry();
    // The new frame keeps the old bottom edge, so growth goes upward, and it is then pushed back
    // inside the screen's available area on each side.
    mesto.moveBottom(staro.bottom());
    if (mesto.bottom() > ekran.bottom()) {
        mesto.moveBottom(ekran.bottom());
    }
    if (mesto.top() < ekran.top()) {
        mesto.moveTop(ekran.top());
    }
    if (mesto.right() > ekran.right()) {
        mesto.moveRight(ekran.right());
    }
    if (mesto.left() < ekran.left()) {
        mesto.moveLeft(ekran.left());
    }
    move(mesto.topLeft());
}

void TAddCek::urediCeliju(QTableWidgetItem* item) {
    // A typed date or amount takes the form of every other field: "15.5.27"
    // is 15.05.2027., "2000" is 2.000,00. What cannot be read stays as typed
    // for the check on OK to point at.
    QString oblik;
    if (item->column() == 1) {
        // A date is read with the first due date as reference; the amount column is read as an
        // amount; other columns are left as typed.
        if (const QDate d = DateField::procitaj(item->text(), dDospeca->date()); d.isValid()) {
            oblik = Format::datum(d);
        }
    } else if (item->column() == 2) {
        if (const std::optional<double> v = Format::procitajIznos(item->text())) {
            oblik = Format::iznos(*v);
        }
    }
    // The text is replaced only when it differs, with signals blocked so the change does not fire
    // itemChanged again; the connected slot still sums the series afterwards.
    if (!oblik.isEmpty() && oblik != item->text()) {
        const QSignalBlocker tiho(PregledSerije);
        item->setText(oblik);
    }
}

void TAddCek::saberiSeriju() {
    double zbir = 0;
    for (int r = 0; r < PregledSerije->rowCount(); ++r) {
        const QTableWidgetItem* item = PregledSerije->item(r, 2);
        // Missing cells and amounts that cannot be read count as zero in the shown total.
        zbir += item ? Format::procitajIznos(item->text()).value_or(0) : 0;
    }
    ZbirSerije->setText(
        ui("Čekova: %1, ukupno %2 RSD").arg(PregledSerije->rowCount()).arg(Format::iznos(zbir)));
}

std::vector<SerijaCekova::Rata> TAddCek::rateSerije() const {
    std::vector<SerijaCekova::Rata> out;
    for (int r = 0; r < PregledSerije->rowCount(); ++r) {
        const auto text = [this, r](int column) {
            const QTableWidgetItem* item = PregledSerije->item(r, column);
            return item ? item->text().trimmed() : QString();
        };
        SerijaCekova::Rata rata;
        rata.serBr = text(0);
        // An unreadable date stays invalid and an unreadable amount becomes 0; proveriSeriju
        // rejects both.
        rata.dospece = DateField::procitaj(text(1), dDospeca->date());
        rata.iznos = Format::procitajIznos(text(2)).value_or(0);
        out.push_back(rata);
    }
    return out;
}

bool TAddCek::proveriSeriju() {
    const double min = okruzenje_.opcije.vrednosti().CekLimitMin;
    const double max = okruzenje_.opcije.vrednosti().CekLimitMax;
    const std::vector<SerijaCekova::Rata> rate = rateSerije();
    if (rate.empty()) {
        // An empty table shows the preview's own error text when there is one, and otherwise asks
        // for the serial number.
        upozori(ZbirSerije->text().isEmpty() ? ui("Niste uneli serijski broj čeka!!")
                                             : ZbirSerije->text(),
                ser_br);
        return false;
    }
    for (int r = 0; r < static_cast<int>(rate.size()); ++r) {
        const SerijaCekova::Rata& rata = rate[static_cast<size_t>(r)];
        QString poruka;
        int kolona = 2;
        // The checks go in order: positive amount, amount within the option limits, serial
        // present, due date valid. Written as !(x > 0), the first test also catches NaN. The first
        // failing cheque's cell is made current, and the warning names its position in the series,
        // counting from 1.
        if (!(rata.iznos > 0)) {
            poruka = ui("Iznos čeka mora biti veći od nule!");
        } else if (rata.iznos < min || rata.iznos > max) {
            poruka = ui("Iznos čeka mora biti u opsegu od ") + Format::iznos(min) + ui(" do ") +
                     Format::iznos(max) + QLatin1Char('!');
        } else if (rata.serBr.isEmpty()) {
            poruka = ui("Niste uneli serijski broj čeka!!");
            kolona = 0;
        } else if (!rata.dospece.isValid()) {
            poruka = ui("Neispravan datum dospeća!");
            kolona = 1;
        }
        if (!poruka.isEmpty()) {
            PregledSerije->setCurrentCell(r, kolona);
            upozori(ui("Ček %1 serije: ").arg(r + 1) + poruka, PregledSerije);
            return false;
        }
    }
    return true;
}

void TAddCek::BitBtn1Click() {
    // A value typed but not yet taken by the field counts.
    iznos->interpretText();
    const double min = okruzenje_.opcije.vrednosti().CekLimitMin;
    const double max = okruzenje_.opcije.vrednosti().CekLimitMax;
    // The firm and bank are checked before the amount. A series then checks only the account here,
    // leaving the amount limits and serials to proveriSeriju. A single cheque goes through limits,
    // serial, account and the length rules of Tekstovi::zasto. The account-history question comes
    // last, after every field check has passed.
    if (izabraniId(cbFirma) == IdCombo::all) {
        upozori(ui("Niste izabrali firmu!"), cbFirma);
    } else if (izabraniId(cbBanke) == IdCombo::all) {
        upozori(ui("Niste izabrali banku!"), cbBanke);
    } else if (!(iznos->value() > 0)) {
        upozori(ui("Iznos čeka mora biti veći od nule!"), iznos);
    } else if (serija()) {
        // The limits hold for each cheque of the series, checked in the
        // preview with its corrections; the account once for all.
        if (br_rn->text().isEmpty()) {
            upozori(ui("Niste uneli broj računa čeka!!"), br_rn);
        } else if (proveriSeriju() && UpozoriNaIstorijuRacuna()) {
            accept();
        }
    } else if (iznos->value() < min || iznos->value() > max) {
        upozori(ui("Iznos čeka mora biti u opsegu od ") + Format::iznos(min) + ui(" do ") +
                    Format::iznos(max) + QLatin1Char('!'),
                iznos);
    } else if (ser_br->text().isEmpty()) {
        upozori(ui("Niste uneli serijski broj čeka!!"), ser_br);
    } else if (br_rn->text().isEmpty()) {
        upozori(ui("Niste uneli broj računa čeka!!"), br_rn);
    } else if (const QString z = Tekstovi::zasto(ser_br->text(), Tekstovi::Polje::SerBr);
               !z.isEmpty()) {
        upozori(z, ser_br);
    } else if (const QString z = Tekstovi::zasto(br_rn->text(), Tekstovi::Polje::BrRn);
               !z.isEmpty()) {
        upozori(z, br_rn);
    } else if (UpozoriNaIstorijuRacuna()) {
        accept();
    }
}

void TAddCek::br_rnExit() {
    // With bank checking on, the typed number is replaced by the checked result. A non-empty
    // number that comes back empty was refused: focus stays in the field and the history is not
    // looked up.
    if (okruzenje_.opcije.vrednosti().ProveraBanke) {
        const QString typed = br_rn->text();
        br_rn->setText(ProveriRacunBanke(typed));
        // A refused number is typed again where it was refused.
        if (!typed.isEmpty() && br_rn->text().isEmpty()) {
            br_rn->setFocus();
            return;
        }
    }
    UpozoriNaIstorijuRacuna();
}

bool TAddCek::UpozoriNaIstorijuRacuna() {
    const QString racun = br_rn->text();
    // An empty account clears the history line and never blocks OK.
    if (racun.isEmpty()) {
        IstorijaRacuna->clear();
        return true;
    }
    // The history is queried only for a number different from the last one checked. A number with
    // no returned cheques is accepted at once; otherwise the question is asked below.
    if (racun != proverenRacun_) {
        const VraceniCekovi::Istorija i =
            VraceniCekovi::istorijaRacuna(okruzenje_.SQLite3Konekcija, racun, idCeka_);
        proverenRacun_ = racun;
        racunPrihvacen_ = i.vraceni == 0;
        // An amount and its currency stay on one line.
        IstorijaRacuna->setText(
            i.vraceni == 0 && i.otvoreni == 0
                ? QString()
                : VraceniCekovi::tekstIstorije(i, Format::regionalSeparators())
                      .replace(QStringLiteral(" RSD"), QStringLiteral("\u00a0RSD")));
        // Red text marks an account with returned cheques.
        IstorijaRacuna->setStyleSheet(i.vraceni > 0 ? QStringLiteral("color: rgb(176, 0, 0);")
                                                    : QString());
        // The dialog's size is fixed: the line gets the height its wrapped
        // text needs, or the grid squeezes it and cuts accents and commas.
        const int visina =
            std::max(2 * IstorijaRacuna->fontMetrics().lineSpacing(),
                     IstorijaRacuna->heightForWidth(IstorijaRacuna->contentsRect().width()));
        if (visina != IstorijaRacuna->minimumHeight()) {
            IstorijaRacuna->setMinimumHeight(visina);
            prilagodiVelicinu();
        }
    }
    if (racunPrihvacen_) {
        return true;
    }
    // The no-break spaces go back to plain spaces for the question text. The answer is remembered
    // for this number, so OK after leaving the field does not ask again.
    racunPrihvacen_ = okruzenje_.prompts.question(
        ui("Istorija računa"),
        IstorijaRacuna->text().replace(QChar(0x00a0), QLatin1Char(' ')) +
            ui("\r\n\r\nNastaviti unos čeka?"),
        Prompts::Question::WarningYesNo);
    // After a "No", the number is selected for retyping. racunPrihvacen_ stays false, so the next
    // check of the same number asks again.
    if (!racunPrihvacen_) {
        br_rn->setFocus();
        br_rn->selectAll();
    }
    return racunPrihvacen_;
}

QString TAddCek::ProveriRacunBanke(const QString& typed) {
    // With no bank chosen, the result is empty and no message is shown; br_rnExit then treats a
    // non-empty typed number as refused.
    const qint64 idBanke = izabraniId(cbBanke);
    if (idBanke == IdCombo::all) {
        return {};
    }
    Query q(okruzenje_.SQLite3Konekcija);
    q.setSql(QStringLiteral("SELECT br_rn from banke where id=:id"));
    q.bindInt(QStringLiteral("id"), idBanke);
    q.open();
    // A bank that is not found gives an empty bank account to compare against.
    const QString bankAccount = q.eof() ? QString() : q.asText(0);
    if (!KontrolaRacuna::pripadaBanci(typed, bankAccount)) {
        okruzenje_.prompts.error(ui("Greška"), ui("Uneti račun ne pripada izabranoj banci!"));
        return {};
    }
    // ProveriKontrolniBroj returns the number in its full form, or an empty string, which is
    // reported as an invalid account and clears the field.
    const QString full = KontrolaRacuna::ProveriKontrolniBroj(typed);
    if (full.isEmpty()) {
        okruzenje_.prompts.error(ui("Greška"), ui("Neispravan tekući račun!!!"));
    }
    return full;
}

void TAddCek::SpeedButton2Click() {
    IzaberiPretragom(okruzenje_.prompts, this, cbFirma, ui("PRETAGA FIRMI"), true);
}

void TAddCek::SpeedButton3Click() {
    // Units can be searched only while the box is enabled, that is, while a firm is chosen.
    if (cbJedinica->isEnabled()) {
        IzaberiPretragom(okruzenje_.prompts, this, cbJedinica, ui("PRETAGA POSL.JEDINICE"), true);
    }
}

void TAddCek::SpeedButton4Click() {
    IzaberiPretragom(okruzenje_.prompts, this, cbBanke, ui("PRETAGA BANAKA"), true);
}
