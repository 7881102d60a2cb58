/*
 * Derives a register's three role names, quotes an identifier for SQL where needed, and gives the
 * subquery that finds the register's schema. A name longer than the byte limit is shortened by
 * naziv.
 */
#include "core/data/UlogeRegistra.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace UlogeRegistra {

namespace {

QString naziv(const QString& osnova, const QString& uloga) {
    constexpr int najvise = 63;
    QString ime = osnova + QLatin1Char('_') + uloga;
    if (ime.toUtf8().size() <= najvise) {
        return ime;
    }
    const QString otisak = QString::fromLatin1(
        QCryptographicHash::hash(osnova.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    // Only the base is cut, and length is counted in UTF-8 bytes. An ASCII base of 70 bytes with
    // the role "vlasnik" keeps 46 of them, as 46+1+8+1+7 = 63. The digest covers the base alone,
    // so all three roles of one register share it.
    QString pocetak = osnova;
    while ((pocetak + QLatin1Char('_') + otisak + QLatin1Char('_') + uloga).toUtf8().size() >
           najvise) {
        pocetak.chop(1);
    }
    return pocetak + QLatin1Char('_') + otisak + QLatin1Char('_') + uloga;
}

}  // namespace

Nazivi zaRegistar(const QString& baza, const QString& sema) {
    const QString osnova = sema == QLatin1String("public") ? baza : baza + QLatin1Char('_') + sema;
    return {naziv(osnova, QStringLiteral("blagajna")), naziv(osnova, QStringLiteral("kancelarija")),
            naziv(osnova, QStringLiteral("vlasnik"))};
}

QString identifikator(const QString& ime) {
    static const QRegularExpression jednostavno(QStringLiteral("^[a-z_][a-z0-9_$]*$"));
    if (jednostavno.match(ime).hasMatch()) {
        return ime;
    }
    return QLatin1Char('"') + QString(ime).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString semaRegistraSql() {
    // Each search path entry has spaces and quotes trimmed and $user replaced by the current user.
    // The join drops entries with no such schema, and ordinality keeps the path's order, so limit
    // 1 gives the first entry that exists.
    return QStringLiteral(
        "(select n.oid from unnest(string_to_array(current_setting('search_path'), ',')) with "
        "ordinality as p(s, ord) join pg_namespace n on n.nspname = replace(trim(both ' \"' from "
        "p.s), '$user', current_user) order by p.ord limit 1)");
}

}  // namespace UlogeRegistra
