/*
 * Builds the cheque selection and walks it row by row into one reused Red whose texts view the
 * query's current row. It also checks files after they are written. The Export calls fill
 * Izvoz::Parametri and pass the cheque list to the shared writers.
 */
#include "core/exchange/IzvozCekova.h"

#include <QFileInfo>

#include "core/common/Error.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"
#include "core/exchange/Izvoz.h"

namespace IzvozCekova {

void proveriFajl(const QString& path, const QString& nema, const QString& prazan) {
    const QFileInfo info(path);
    // A missing file and a zero-byte file are told apart by their own messages, and either one
    // throws.
    if (!info.exists()) {
        throw Error(nema);
    }
    if (info.size() == 0) {
        throw Error(prazan);
    }
}

QString sqlIzvoza(qint64 idFirme) {
    QString sql = QStringLiteral(
        "select coalesce(f.naziv,'') as firma,c.ser_br,c.br_rn,c.d_dospeca,c.iznos,c.realizovano "
        "from cekovi c left join firme f on f.id=c.id_firme");
    // The firm id is a number, so it enters the SQL as digits. An id of 0 or less leaves the where
    // clause out. Ordering by id after the due date keeps cheques of one date in a fixed order.
    if (idFirme > 0) {
        sql += QStringLiteral(" where c.id_firme=") + QString::number(idFirme);
    }
    return sql + QStringLiteral(" order by c.d_dospeca,c.id");
}

void zaSvakiRed(Connection& c, qint64 idFirme, const std::function<void(const Red&)>& uradi) {
    Query q(c);
    q.setSql(sqlIzvoza(idFirme));
    Red r;
    for (q.open(); !q.eof(); q.next()) {
        r.firma = q.asUtf8(0);
        r.serBr = q.asUtf8(1);
        r.brRn = q.asUtf8(2);
        // A null due date becomes no date rather than an invalid one.
        r.dospece = q.isNull(3) ? std::nullopt : std::optional<QDate>(q.asDate(3));
        r.iznos = q.asDouble(4);
        r.realizovano = q.asFlag(5);
        uradi(r);
    }
}

void ExportCSV(Connection& c, qint64 idFirme, const QString& path, const Format::Separators& s) {
    Izvoz::Parametri p;
    p.idFirme = idFirme;
    p.separatori = s;
    Izvoz::upisiCsv(c, Izvoz::cekovi(), p, path);
}

void ExportXLSX(Connection& c, qint64 idFirme, const QString& path, const QDateTime& now) {
    Izvoz::Parametri p;
    p.idFirme = idFirme;
    p.vreme = now;
    Izvoz::upisiXlsx(c, Izvoz::cekovi(), p, path);
}

QString predlozenNaziv(const QString& prefix, const QString& ekstenzija, const QDateTime& now) {
    return Izvoz::predlozenNaziv(prefix, ekstenzija, now);
}

}  // namespace IzvozCekova
