#include "core/print/Virmani.h"

#include <algorithm>

#include <QStringList>
#include <cmath>

#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"
#include "core/print/RawPrinter.h"
#include "core/print/TNalogVirman.h"

namespace Virmani {

namespace {

QVariant field(const ReportDataset& d, int row, const char* column) {
    const int c = d.column(QLatin1String(column));
    return c < 0 ? QVariant() : d.rows()[row][c];
}

QString text(const ReportDataset& d, int row, const char* column) {
    return field(d, row, column).toString();
}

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

QString sqlNaloga(const std::vector<qint64>& idSpec, const Specifikacije::Filter& f) {
    QStringList lines{
        QStringLiteral("select *,"),
        QStringLiteral("(select naziv from firme where ID=S.ID_FIRME) as firma,"),
        QStringLiteral("(select oznaka from radnje where ID_firme=S.ID_FIRME) as oznaka,"),
        QStringLiteral("(select adresa from firme where ID=S.ID_FIRME) as fadresa,"),
        QStringLiteral("(select br_rn from firme where ID=S.ID_FIRME) as br_rn,"),
        QStringLiteral("(select mesto from firme where ID=S.ID_FIRME) as mesto,"),
        QStringLiteral("(select naziv from banke where ID=S.ID_TRASATA) as trasat,"),
        QStringLiteral("(select mesto from banke where ID=S.ID_TRASATA) as bmesto,"),
        QStringLiteral("(select br_rn from banke where ID=S.ID_TRASATA) as bbr_rn,"),
        QStringLiteral("(select mesto from banke where ID=S.ID_PRIJEMNO) as pm_mesto,"),
        QStringLiteral("(select br_rn from banke where ID=S.ID_PRIJEMNO) as pm_br_rn,"),
        QStringLiteral("(select naziv from banke where ID=S.ID_PRIJEMNO) as pm_banka"),
        QStringLiteral("from specifikacije S where id in (") + Format::listaId(idSpec) +
            QLatin1Char(')')};
    const QString uslov = Specifikacije::uslovFiltera(f);
    if (!uslov.isEmpty()) {
        lines << uslov;
    }
    lines << QStringLiteral("and (datum >=:dod and datum<=:ddo)") << QStringLiteral("order by ID");
    return lines.join(QLatin1Char('\n'));
}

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

void popuni(TNalogVirman& n, const ReportDataset& d, int row, const VrednostiOpcija& o) {
    n.platilac1 = text(d, row, "trasat");
    n.platilac2 = text(d, row, "bmesto");
    n.platilac3.clear();
    n.svrha1 = o.SvrhaPl;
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
    n.pozivOdobrenja = TNalogVirman::pozivNaBroj(
        text(d, row, "oznaka"), field(d, row, "br").toInt(), o.OznakaUPozivu, o.BrSpecUPozivu);
    n.mestoPlacanja = text(d, row, "mesto");
    n.datumPlacanja = date(d, row, "datum");
    n.datumValute = date(d, row, "dospece");
}

int stampajMatricno(RawPrinter& stampac, const QString& imeStampaca, const ReportDataset& nalozi,
                    int kopija, const VrednostiOpcija& o) {
    if (nalozi.size() == 0 || kopija <= 0) {
        return 0;
    }
    if (imeStampaca.isEmpty()) {
        throw Error(QStringLiteral("Štampač za virmane nije izabran (Opcije → Virmana: Štampač)."));
    }
    TNalogVirman n;
    n.stampac = o.PrinterVir;
    // The positions are whole columns, their fractions cut off.
    const auto pozicija = [](double v) {
        const auto r = VrednostiOpcija::opsegPozicije;
        return static_cast<qint32>(std::trunc(std::isfinite(v) ? std::clamp(v, r.min, r.max) : 0));
    };
    n.levo = pozicija(o.LevaMarigina);
    n.desno = pozicija(o.DesnaMarigina);
    int poslato = 0;
    for (int row = 0; row < nalozi.size(); ++row) {
        popuni(n, nalozi, row, o);
        const QByteArray bytes = n.tok();
        for (int k = 1; k <= kopija; ++k) {
            try {
                stampac.print(imeStampaca, bytes,
                              QStringLiteral("Virman %1").arg(field(nalozi, row, "br").toInt()));
            } catch (const Error& e) {
                throw Error(QStringLiteral("Virman %1 od %2 (specifikacija br. %3), kopija %4 od "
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

}  // namespace Virmani
