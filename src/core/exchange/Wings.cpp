/*
 * Builds the plain-text transfer for the Wings package. tekstTransfera reads the cheques of the
 * given specifications, and for each one zapis writes a fixed record in which only the partner
 * line and the amount line vary. iznos formats the amount through Format::iznos with a point as
 * the decimal separator. Every line ends with CR LF, and the three static lists set the order of
 * the fixed lines around the two variable ones.
 */
#include "core/exchange/Wings.h"

#include <QStringList>

#include "core/common/Format.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"

namespace Wings {

QString iznos(double value) {
    // "0.00" with the point whatever the regional settings, rounded as every
    // amount the program shows and exports.
    return Format::iznos(value, {QStringLiteral("."), QString()});
}

QString zapis(const QString& partner, double value) {
    // The three fixed blocks are built once and reused for every cheque. The partner line goes
    // right after `before` and the amount line right after `middle`, so moving an entry from one
    // list to another moves it across those lines.
    static const QStringList before{QStringLiteral("doc=PAR"), QStringLiteral("doc=PAR"),
                                    QStringLiteral("exc=")};
    static const QStringList middle{
        QStringLiteral("sif="),          QStringLiteral("par2="),      QStringLiteral("adr1="),
        QStringLiteral("adr2="),         QStringLiteral("adr3="),      QStringLiteral("tel="),
        QStringLiteral("tel2="),         QStringLiteral("mob="),       QStringLiteral("rac="),
        QStringLiteral("kon="),          QStringLiteral("kd=X"),       QStringLiteral("rab=0.000"),
        QStringLiteral("rabu=0.000"),    QStringLiteral("idu="),       QStringLiteral("mail="),
        QStringLiteral("rv="),           QStringLiteral("kom="),       QStringLiteral("reg="),
        QStringLiteral("pib="),          QStringLiteral("ugo="),       QStringLiteral("dugo="),
        QStringLiteral("ugon=0"),        QStringLiteral("ugov=0.000"), QStringLiteral("izj="),
        QStringLiteral("idat=  .  .  "), QStringLiteral("tol="),       QStringLiteral("lim=0.00"),
        QStringLiteral("kat="),          QStringLiteral("km=0"),       QStringLiteral("mb="),
        QStringLiteral("kla="),          QStringLiteral("kk="),        QStringLiteral("rp=0"),
        QStringLiteral("begin rac"),     QStringLiteral("end rac"),    QStringLiteral("end"),
        QStringLiteral("begins"),        QStringLiteral("ak="),        QStringLiteral("kd=X"),
        QStringLiteral("dok=-"),         QStringLiteral("dug=0.000")};
    static const QStringList after{QStringLiteral("mar="),          QStringLiteral("sek="),
                                   QStringLiteral("pro="),          QStringLiteral("dim3="),
                                   QStringLiteral("dim4="),         QStringLiteral("txt="),
                                   QStringLiteral("kepu="),         QStringLiteral("kon="),
                                   QStringLiteral("vdat=  .  .  "), QStringLiteral("ends")};
    // Every line ends with CR LF, the last one too, so tekstTransfera can join records with no
    // separator between them.
    const QString crlf = QStringLiteral("\r\n");
    QString out;
    for (const QString& line : before) {
        out += line + crlf;
    }
    // The partner code is inserted as given. An empty code still writes "par=", so every record
    // keeps its 56 lines: 3 + 1 + 41 + 1 + 10.
    out += QStringLiteral("par=") + partner + crlf;
    for (const QString& line : middle) {
        out += line + crlf;
    }
    // Two decimals and a point, so 1234.5 gives "pot=1234.50".
    out += QStringLiteral("pot=") + iznos(value) + crlf;
    for (const QString& line : after) {
        out += line + crlf;
    }
    return out;
}

// A subquery takes the partner code from the unit (radnje) of each cheque. When no cheque matches,
// the result is an empty string.
QString tekstTransfera(Connection& c, const std::vector<qint64>& idSpec) {
    Query q(c);
    q.add(
        QStringLiteral("select *,(select ozn_wings from radnje where id=CE.id_radnje) as Partner"));
    // As the file reads it on its index of specifications: specification by
    // specification, each in the order its cheques were entered; said
    // rather than left to the engine's plan.
    q.add(QStringLiteral("from cekovi CE where id_spec in (") + Format::listaId(idSpec) +
          QStringLiteral(") order by CE.id_spec,CE.id"));
    q.open();
    // Both column indexes are looked up once by name, and the loop then reads each row by index.
    const int partner = q.column(u"Partner");
    const int amount = q.column(u"Iznos");
    QString text;
    for (; !q.eof(); q.next()) {
        text += zapis(q.asText(partner), q.asDouble(amount));
    }
    return text;
}

}  // namespace Wings
