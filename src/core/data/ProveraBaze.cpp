/*
 * Reports on the database for people and for the start-up check. izvestaj puts the integrity
 * check's text above one row of six counts, all in CR LF separated lines. automatska reduces the
 * integrity text to a lower-case word, reports anything but "ok", warns about orphan cheques, and
 * turns any Error into one more message. upozorenjeODospecu binds :danas and :do for the statement
 * from sqlUpozorenja and words up to two paragraphs from its counts and sums.
 */
#include "core/data/ProveraBaze.h"

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"

namespace ProveraBaze {

namespace {

// Every line break in these texts is CR LF, including the blank line between sections.
const QString crlf = QStringLiteral("\r\n");

QString integrityText(Connection& connection) {
    return connection.integrityCheck();
}

}  // namespace

// The integrity text is taken before the counts, and nothing here is caught, so a failure of
// either throws out.
QString izvestaj(Connection& connection) {
    const QString integrity = integrityText(connection);
    // One row holds all six figures. A cheque counts as without firm or bank when the left join
    // finds no row, which also covers a NULL id_firme or id_banke.
    Query q(connection);
    q.setSql(QStringLiteral(
        "select (select count(*) from firme) as firme, (select count(*) from radnje) as radnje, "
        "(select count(*) from cekovi) as cekovi, (select count(*) from specifikacije) as "
        "specifikacije, (select count(*) from cekovi c left join firme f on f.id=c.id_firme where "
        "f.id is null) as cekovi_bez_firme, (select count(*) from cekovi c left join banke b on "
        "b.id=c.id_banke where b.id is null) as cekovi_bez_banke"));
    q.open();
    // A server keeps its own files whole; what it was asked is said.
    const QString naServeru =
        connection.isServer()
            ? crlf + ui("(server: provereni indeksi i čekovi bez firme ili banke)")
            : QString();
    // Each figure is read through asText, so a count of 12 reads "Firme: 12"; the server note, if
    // any, sits right under the integrity line.
    return ui("Integritet baze: ") + integrity + naServeru + crlf + crlf + ui("Firme: ") +
           q.asText(QStringLiteral("firme")) + crlf + ui("Poslovne jedinice: ") +
           q.asText(QStringLiteral("radnje")) + crlf + ui("Čekovi: ") +
           q.asText(QStringLiteral("cekovi")) + crlf + ui("Specifikacije: ") +
           q.asText(QStringLiteral("specifikacije")) + crlf + crlf +
           ui("Čekovi bez postojeće firme: ") + q.asText(QStringLiteral("cekovi_bez_firme")) +
           crlf + ui("Čekovi bez postojeće banke: ") + q.asText(QStringLiteral("cekovi_bez_banke"));
}

std::vector<Poruka> automatska(Connection& connection) {
    std::vector<Poruka> poruke;
    try {
        QString result = integrityText(connection);
        // Trim characters up to the space from both ends; lower-case A..Z only.
        qsizetype from = 0;
        qsizetype to = result.size();
        while (from < to && result[from].unicode() <= 32) {
            ++from;
        }
        while (to > from && result[to - 1].unicode() <= 32) {
            --to;
        }
        result = result.mid(from, to - from);
        for (QChar& c : result) {
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
                c = QChar(c.unicode() + 32);
            }
        }
        // For example "  OK\r\n" trims to "OK", lowers to "ok" and passes; any other text, several
        // lines included, becomes one error message as it stands after trimming.
        if (result != QLatin1String("ok")) {
            poruke.push_back({Poruka::Vrsta::Greska,
                              ui("Automatska provera je pronašla problem:") + crlf + result});
        }
        // The orphan count runs even after an integrity error, so both messages can come out, in
        // that order.
        Query q(connection);
        q.setSql(QStringLiteral(
            "select (select count(*) from cekovi c left join firme f on f.id=c.id_firme where f.id "
            "is null) + (select count(*) from cekovi c left join banke b on b.id=c.id_banke where "
            "b.id is null) as orphani"));
        q.open();
        // Both orphan counts are summed, so one warning covers missing firms and missing banks
        // alike.
        if (q.asInteger(QStringLiteral("orphani")) > 0) {
            poruke.push_back(
                {Poruka::Vrsta::Upozorenje,
                 ui("Automatska provera je pronašla zapise bez povezane firme ili banke.") + crlf +
                     ui("Otvorite Opcije → Proveri bazu za detaljan izveštaj.")});
        }
    } catch (const Error& e) {
        // An Error from the count keeps an integrity message already pushed; the failure is
        // appended after it.
        poruke.push_back(
            {Poruka::Vrsta::Greska, ui("Automatska provera baze nije uspela:") + crlf + e.text()});
    }
    return poruke;
}

QString sqlUpozorenja() {
    // Overdue means not realised (a NULL realizovano counts as 0) and due strictly before :danas;
    // soon means due from :danas to :do, both ends included. Sums are 0, not NULL, when nothing
    // matches.
    return QStringLiteral(
        "select (select count(*) from cekovi where coalesce(realizovano,0)=0 and "
        "d_dospeca<:danas) as neizmireno, (select coalesce(sum(iznos),0) from cekovi where "
        "coalesce(realizovano,0)=0 and d_dospeca<:danas) as suma_neizmireno, (select count(*) "
        "from cekovi where coalesce(realizovano,0)=0 and d_dospeca>=:danas and d_dospeca<=:do) "
        "as uskoro, (select coalesce(sum(iznos),0) from cekovi where coalesce(realizovano,0)=0 "
        "and d_dospeca>=:danas and d_dospeca<=:do) as suma_uskoro");
}

QString upozorenjeODospecu(Connection& connection, const QDate& danas, int dani,
                           const Format::Separators& separators) {
    Query q(connection);
    q.setSql(sqlUpozorenja());
    q.bindDate(QStringLiteral("danas"), danas);
    // For danas 10 March and dani 7, :do is 17 March: a cheque due on the 17th counts as soon, one
    // due on the 9th as overdue.
    q.bindDate(QStringLiteral("do"), danas.addDays(dani));
    q.setWholeResult();
    q.open();
    const int neizmireno = q.asInt(QStringLiteral("neizmireno"));
    const int uskoro = q.asInt(QStringLiteral("uskoro"));
    QString poruka;
    if (neizmireno > 0) {
        poruka = ui("Isteklo je %1 nerealizovanih čekova u ukupnom iznosu %2 RSD.")
                     .arg(neizmireno)
                     .arg(Format::iznos(q.asDouble(QStringLiteral("suma_neizmireno")), separators));
    }
    if (uskoro > 0) {
        // The blank line goes in only when the overdue paragraph was written; with both counts 0
        // the result stays the empty string.
        if (!poruka.isEmpty()) {
            poruka += crlf + crlf;
        }
        poruka += ui("U narednih %1 dana dospeva %2 nerealizovanih čekova u ukupnom iznosu %3 RSD.")
                      .arg(dani)
                      .arg(uskoro)
                      .arg(Format::iznos(q.asDouble(QStringLiteral("suma_uskoro")), separators));
    }
    return poruka;
}

}  // namespace ProveraBaze
