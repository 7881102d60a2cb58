/*
 * Builds the payment orders of the selected specifications and sends them to the kind of printer
 * the Options name. nalozi() runs the shared specification query for the filter's date range and
 * stores its rows as the dataset frDBDataSetNalog. stampaj() then takes one of two paths. On a
 * matrix printer, popuni() fills a TNalogVirman from each row and the orders are sent as raw jobs.
 * On a laser printer, the same ReportData is returned as a report to preview. PostavkeNaloga::iz
 * copies the option values once, so the later steps read only that struct.
 */
#include "core/print/Virmani.h"

#include <algorithm>

#include <QStringList>
#include <cmath>

#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"
#include "core/print/RawPrinter.h"
#include "core/print/TNalogVirman.h"
#include "core/print/UpitSpecifikacija.h"

namespace Virmani {

namespace {

// Looks the column up by name on every call. A column the query did not return gives a null
// QVariant, so text() returns an empty string and date() returns the serial-0 date instead of
// failing.
QVariant field(const ReportDataset& d, int row, const char* column) {
    const int c = d.column(QLatin1String(column));
    return c < 0 ? QVariant() : d.rows()[row][c];
}

QString text(const ReportDataset& d, int row, const char* column) {
    return field(d, row, column).toString();
}

// A null value and text that does not parse as ISO both fall back to serial 0. Any value that is
// not text is read as the stored serial number.
QDate date(const ReportDataset& d, int row, const char* column) {
    const QVariant v = field(d, row, column);
    if (v.isNull()) {
        return SqlDate::dateFromSerial(0);
    }
    if (v.typeId() == QMetaType::QString) {
        return SqlDate::dateFromSerial(SqlDate::serialFromIsoText(v.toString()).value_or(0));
    }
    return SqlDate::dateFromSerial(SqlDate::serialFromStoredNumber(v.toDouble()));
}

}  // namespace

// The printer name comes from the caller, not from the options; every other field is copied from
// `o` as it stands.
PostavkeNaloga PostavkeNaloga::iz(const VrednostiOpcija& o, const QString& stampac) {
    PostavkeNaloga p;
    p.vrsta = o.PrinterVirTip;
    p.stampac = stampac;
    p.indeksStampaca = o.PrinterVir;
    p.svrha = o.SvrhaPl;
    p.oznakaUPozivu = o.OznakaUPozivu;
    p.brSpecUPozivu = o.BrSpecUPozivu;
    p.levaMargina = o.LevaMarigina;
    p.desnaMargina = o.DesnaMarigina;
    return p;
}

// The names must be ones UpitSpecifikacija::sql accepts. popuni() also reads vrednost, br, datum
// and dospece, which are not in this list. If the query does not return them, field() gives null,
// so they print empty, as zero or as the serial-0 date.
QString sqlNaloga(const std::vector<qint64>& idSpec, const Specifikacije::Filter& f) {
    return UpitSpecifikacija::sql(
        idSpec, f,
        {QStringLiteral("firma"), QStringLiteral("oznaka"), QStringLiteral("fadresa"),
         QStringLiteral("br_rn"), QStringLiteral("mesto"), QStringLiteral("trasat"),
         QStringLiteral("bmesto"), QStringLiteral("bbr_rn"), QStringLiteral("pm_mesto"),
         QStringLiteral("pm_br_rn"), QStringLiteral("pm_banka")});
}

// The dataset key must match the name stampaj() looks up and the dataset of the laser template.
// The date parameters are bound only after setSql, because the query text declares :dod and :ddo.
ReportData nalozi(Connection& c, const std::vector<qint64>& idSpec,
                  const Specifikacije::Filter& f) {
    Query q(c);
    q.setSql(sqlNaloga(idSpec, f));
    q.bindDate(QStringLiteral("dod"), f.od);
    q.bindDate(QStringLiteral("ddo"), f.doDatuma);
    q.open();
    ReportData data;
    data.datasets[QStringLiteral("frDBDataSetNalog")] = ReportDataset::fromQuery(q);
    return data;
}

// The default is clamped first, so a cancelled or unreadable answer still gives an in-range count.
// Parsing to a long long lets a huge typed number such as "99999999999" clamp to the maximum
// instead of overflowing int. For example, " 3 " is trimmed to 3, and "abc" gives the default.
int brojKopija(const std::optional<QString>& odgovor, int podrazumevano) {
    const auto o = VrednostiOpcija::opsegKopija;
    podrazumevano = std::clamp(podrazumevano, static_cast<int>(o.min), static_cast<int>(o.max));
    if (!odgovor) {
        return podrazumevano;
    }
    bool ok = false;
    const qlonglong n = odgovor->trimmed().toLongLong(&ok);
    // The field's range: none or fewer prints nothing, as 0 does.
    return ok ? static_cast<int>(std::clamp(n, qlonglong(o.min), qlonglong(o.max))) : podrazumevano;
}

// The payer lines come from the bank columns (trasat, bmesto, bbr_rn) and the recipient lines from
// the firm columns. Every field not taken from the row is cleared explicitly. stampajMatricno()
// reuses one TNalogVirman for all rows, so without the clears a value from an earlier row could
// stay in place.
void popuni(TNalogVirman& n, const ReportDataset& d, int row, const PostavkeNaloga& p) {
    n.platilac1 = text(d, row, "trasat");
    n.platilac2 = text(d, row, "bmesto");
    n.platilac3.clear();
    n.svrha1 = p.svrha;
    n.svrha2.clear();
    n.svrha3.clear();
    n.primalac1 = text(d, row, "firma");
    n.primalac2 = text(d, row, "fadresa");
    n.primalac3 = text(d, row, "mesto");
    n.sifraPlacanja = QStringLiteral("283");
    n.valuta = QStringLiteral("RSD");
    n.iznos = Format::iznos(field(d, row, "vrednost").toDouble());
    n.racunPlatioca = text(d, row, "bbr_rn");
    n.modelZaduzenja.clear();
    n.pozivZaduzenja.clear();
    n.racunPrimaoca = text(d, row, "br_rn");
    n.modelOdobrenja.clear();
    // The reference number is built from the unit mark and the specification number. The two
    // option flags decide which of the two it contains.
    n.pozivOdobrenja = TNalogVirman::pozivNaBroj(
        text(d, row, "oznaka"), field(d, row, "br").toInt(), p.oznakaUPozivu, p.brSpecUPozivu);
    n.mestoPlacanja = text(d, row, "mesto");
    n.datumPlacanja = date(d, row, "datum");
    n.datumValute = date(d, row, "dospece");
}

int stampajMatricno(RawPrinter& stampac, const ReportDataset& nalozi, int kopija,
                    const PostavkeNaloga& p) {
    // This returns before the printer check, so an empty batch or zero copies never raises the "no
    // printer chosen" error.
    if (nalozi.size() == 0 || kopija <= 0) {
        return 0;
    }
    if (p.stampac.isEmpty()) {
        throw Error(ui("Štampač za virmane nije izabran (Opcije → Virmana: Štampač)."));
    }
    // The printer index and margins are set once for the whole batch; popuni() overwrites only the
    // per-row fields.
    TNalogVirman n;
    n.stampac = p.indeksStampaca;
    // The positions are whole columns, their fractions cut off.
    const auto pozicija = [](double v) {
        // NaN and infinity become 0, and other values are clamped to the option range before
        // truncation. For example, 12.9 becomes column 12, provided 12.9 lies inside the range.
        const auto r = VrednostiOpcija::opsegPozicije;
        return static_cast<qint32>(std::trunc(std::isfinite(v) ? std::clamp(v, r.min, r.max) : 0));
    };
    n.levo = pozicija(p.levaMargina);
    n.desno = pozicija(p.desnaMargina);
    int poslato = 0;
    // Each row is serialised once by tok(), and the same bytes are sent for every copy, one print
    // job per copy.
    for (int row = 0; row < nalozi.size(); ++row) {
        popuni(n, nalozi, row, p);
        const QByteArray bytes = n.tok();
        for (int k = 1; k <= kopija; ++k) {
            // The rethrown message numbers the order from 1 and reports how many jobs had already
            // been sent. Those jobs are not recalled. For example, with 3 orders and 2 copies
            // each, a failure on order 2, copy 1 reports "Virman 2 od 3 … kopija 1 od 2 …
            // Odštampano poslova: 2".
            try {
                stampac.print(p.stampac, bytes,
                              QStringLiteral("Virman %1").arg(field(nalozi, row, "br").toInt()));
            } catch (const Error& e) {
                throw Error(ui("Virman %1 od %2 (specifikacija br. %3), kopija %4 od "
                               "%5 nije odštampan:\r\n%6\r\nOdštampano poslova: %7.")
                                .arg(row + 1)
                                .arg(nalozi.size())
                                .arg(field(nalozi, row, "br").toInt())
                                .arg(k)
                                .arg(kopija)
                                .arg(e.text())
                                .arg(poslato));
            }
            ++poslato;
        }
    }
    return poslato;
}

// The lambda captures a copy of the data and ignores the Connection, so the report can be rebuilt
// or previewed without running the query again. The poziv_o element is shown only when the
// specification number goes into the reference.
Izvestaj izvestajNaloga(const ReportData& nalozi, const PostavkeNaloga& p) {
    Izvestaj i;
    i.sablon = QStringLiteral("nalog_prenos.lrf");
    i.naslov = QStringLiteral("Virmani");
    i.podaci = [nalozi](Connection&) { return nalozi; };
    i.tekstovi = {{QStringLiteral("svrha"), p.svrha}};
    i.vidljivost = {{QStringLiteral("poziv_o"), p.brSpecUPozivu}};
    i.stampac = Izvestaj::Stampac::Virmana;
    return i;
}

std::optional<Izvestaj> stampaj(RawPrinter& stampac, const ReportData& nalozi, int kopija,
                                const PostavkeNaloga& p) {
    // Matricni prints right away and returns nothing. Laserski, and any other value, falls through
    // to the laser report. The count that stampajMatricno() returns is not used here.
    switch (p.vrsta) {
        case VrednostiOpcija::VrstaStampaca::Matricni:
            stampajMatricno(stampac, nalozi.datasets.at(QStringLiteral("frDBDataSetNalog")), kopija,
                            p);
            return std::nullopt;
        case VrednostiOpcija::VrstaStampaca::Laserski:
            break;
    }
    return izvestajNaloga(nalozi, p);
}

}  // namespace Virmani
