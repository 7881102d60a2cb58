/*
 * Copies a register table by table between two connections and proves the copy with a SHA-256
 * digest per table. citaj reads a table in first-column order, through the engine's BulkCopy
 * channel on a server or a Query on a file. It brings each value to one written form, so equal
 * data read from either engine gives equal bytes. upisi writes those rows through COPY or a
 * parameterised insert, and otisak hashes them. kopiraj empties the target, loads it inside one
 * Transaction, and commits only when every table's digest and row count match the source's;
 * otherwise it rolls back and rethrows.
 */
#include "core/data/KopijaRegistra.h"

#include <QCryptographicHash>
#include <charconv>
#include <optional>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/data/BulkCopy.h"
#include "core/data/Connection.h"
#include "core/data/Engine.h"
#include "core/data/OpisRegistra.h"
#include "core/data/Query.h"
#include "core/data/ReadSnapshot.h"
#include "core/data/Transaction.h"

namespace KopijaRegistra {

namespace {

using OpisRegistra::Kolona;
using OpisRegistra::tabele;
using OpisRegistra::Vrsta;
using Opis = OpisRegistra::Tabela;

// A value in its one written form; none for NULL.
using Polje = std::optional<QByteArray>;
using Red = std::vector<Polje>;

QByteArray realan(double v) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return {buffer, static_cast<qsizetype>(end - buffer)};
}

// A server's text form of a value in the one written form of its kind.
QByteArray uObliku(QByteArray text, Vrsta vrsta) {
    // Only a real column's text is rewritten, and only when the whole text parses: "1.50" becomes
    // "1.5". Anything else returns unchanged.
    if (vrsta == Vrsta::Realan) {
        double v = 0;
        const auto [end, ec] = std::from_chars(text.constData(), text.constEnd(), v);
        if (ec == std::errc() && end == text.constEnd()) {
            return realan(v);
        }
    }
    return text;
}

// COPY's text format: backslash escapes for the separators; "\N" is NULL.
QByteArray izCopy(QByteArrayView field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // A backslash as the very last byte is kept as it is.
        if (c != '\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const char e = field[++i];
        switch (e) {
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            default:
                // Any other escaped character stands for itself, so two backslashes give one.
                out += e;
        }
    }
    return out;
}

void uCopy(QByteArray& out, const Polje& p) {
    if (!p) {
        // COPY's NULL marker, "\N", is distinct from any escaped text.
        out += "\\N";
        return;
    }
    // Backslash, tab, newline and carriage return are escaped, the bytes COPY text reads as
    // escape, field or row separators; all other bytes pass raw.
    for (const char c : *p) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
}

QString upitTabele(const Opis& t) {
    return QStringLiteral("select ") + t.nazivi().join(QLatin1Char(',')) +
           QStringLiteral(" from ") + t.tabela + QStringLiteral(" order by ") +
           QLatin1String(t.kolone.front().naziv);
}

// The table's rows in id order, each value in its one written form.
void citaj(Connection& c, const Opis& t, const std::function<void(const Red&)>& uradi) {
    // One Red is reused for every row; uradi may read it only during its call.
    Red red(t.kolone.size());
    if (BulkCopy* server = c.engine().bulkCopy()) {
        server->copyOut(upitTabele(t), [&](QByteArrayView line) {
            if (line.endsWith('\n')) {
                line.chop(1);
            }
            qsizetype start = 0;
            for (size_t k = 0; k < red.size(); ++k) {
                // The separators inside values arrive escaped, so each raw tab ends a field; the
                // last field runs to the end of the line.
                qsizetype end = line.indexOf('\t', start);
                if (end < 0) {
                    end = line.size();
                }
                const QByteArrayView field = line.sliced(start, end - start);
                red[k] =
                    field == "\\N" ? Polje() : Polje(uObliku(izCopy(field), t.kolone[k].vrsta));
                start = end + 1;
            }
            uradi(red);
        });
        return;
    }
    Query q(c);
    q.setSql(upitTabele(t));
    for (q.open(); !q.eof(); q.next()) {
        for (size_t k = 0; k < red.size(); ++k) {
            const int col = static_cast<int>(k);
            const QVariant v = q.value(col);
            if (!v.isValid()) {
                red[k].reset();
            } else if (v.typeId() == QMetaType::Double) {
                // Forms are made to agree with the server's: a whole Double in an integer column
                // is written as an integer (5.0 gives "5"), and an integer in a real column goes
                // through realan (3 gives "3").
                red[k] = t.kolone[k].vrsta == Vrsta::Ceo && v.toDouble() == std::trunc(v.toDouble())
                             ? QByteArray::number(static_cast<qint64>(v.toDouble()))
                             : realan(v.toDouble());
            } else if (v.typeId() == QMetaType::LongLong && t.kolone[k].vrsta == Vrsta::Realan) {
                red[k] = realan(static_cast<double>(v.toLongLong()));
            } else {
                // Everything else is taken as the engine's UTF-8 text.
                red[k] = q.asUtf8(col).toByteArray();
            }
        }
        uradi(red);
    }
}

void upisi(Connection& c, const Opis& t, Connection& izvor, qint64& redova) {
    if (BulkCopy* server = c.engine().bulkCopy()) {
        server->copyIn(t.tabela, t.nazivi(), [&](const std::function<void(QByteArrayView)>& put) {
            QByteArray line;
            citaj(izvor, t, [&](const Red& red) {
                line.clear();
                for (size_t k = 0; k < red.size(); ++k) {
                    if (k > 0) {
                        line += '\t';
                    }
                    // A server keeps no NUL in a text: said of the row, in
                    // Serbian, rather than by the server's COPY.
                    if (red[k] && red[k]->contains('\0')) {
                        // The row is named by its first column, the id, or "?" when that is NULL.
                        throw Error(ui("Tabela %1, red %2: tekst kolone %3 sadrži znak NUL, koji "
                                       "server baze ne prima; ispravite ga u datoteci pre prenosa.")
                                        .arg(t.tabela, QString::fromUtf8(red[0].value_or("?")),
                                             QLatin1String(t.kolone[k].naziv)));
                    }
                    // The line is cleared for each row and handed to put whole, ending in a
                    // newline.
                    uCopy(line, red[k]);
                }
                line += '\n';
                put(line);
                ++redova;
            });
        });
        return;
    }
    // One named parameter per column, :p0, :p1 and so on, in the column order of the insert.
    QStringList parametri;
    for (size_t k = 0; k < t.kolone.size(); ++k) {
        parametri << QStringLiteral(":p%1").arg(k);
    }
    Query q(c);
    q.setSql(QStringLiteral("insert into ") + t.tabela + QStringLiteral(" (") +
             t.nazivi().join(QLatin1Char(',')) + QStringLiteral(") values (") +
             parametri.join(QLatin1Char(',')) + QLatin1Char(')'));
    citaj(izvor, t, [&](const Red& red) {
        for (size_t k = 0; k < red.size(); ++k) {
            const QString name = parametri[static_cast<qsizetype>(k)];
            if (!red[k]) {
                q.bindNull(name);
                continue;
            }
            const QByteArray& text = *red[k];
            bool ok = false;
            // Each value is bound by its column's kind. Text that does not parse as that kind is
            // bound as text rather than dropped: "12a" in an integer column is bound as text.
            switch (t.kolone[k].vrsta) {
                case Vrsta::Ceo: {
                    const qint64 v = text.toLongLong(&ok);
                    ok ? q.bindInt(name, v) : q.bindText(name, QString::fromUtf8(text));
                    break;
                }
                case Vrsta::Realan: {
                    double v = 0;
                    const auto [end, ec] = std::from_chars(text.constData(), text.constEnd(), v);
                    ec == std::errc() && end == text.constEnd()
                        ? q.bindDouble(name, v)
                        : q.bindText(name, QString::fromUtf8(text));
                    break;
                }
                case Vrsta::Tekst:
                    q.bindText(name, QString::fromUtf8(text));
                    break;
            }
        }
        q.exec();
        ++redova;
    });
}

Tabela otisak(Connection& c, const Opis& t) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    Tabela out;
    out.naziv = t.tabela;
    citaj(c, t, [&](const Red& red) {
        for (const Polje& p : red) {
            if (p) {
                // Each value is framed 0x02 … 0x00 and a NULL is a lone 0x01, so NULL and the
                // empty text hash differently. 0x03 marks the end of each row.
                hash.addData(QByteArrayView("\x02", 1));
                hash.addData(*p);
                hash.addData(QByteArrayView("\x00", 1));
            } else {
                hash.addData(QByteArrayView("\x01", 1));
            }
        }
        hash.addData(QByteArrayView("\x03", 1));
        ++out.redova;
    });
    // Hex text, so two digests compare as plain strings.
    out.otisak = hash.result().toHex();
    return out;
}

qint64 brojCekova(Connection& c) {
    Query q(c);
    q.setSql(QStringLiteral("select count(*) from cekovi"));
    q.open();
    return q.asInteger(0);
}

}  // namespace

std::vector<Tabela> otisci(Connection& c) {
    // Every table as at one moment, clerks working or not.
    const ReadSnapshot snimak(c);
    std::vector<Tabela> out;
    // Each table is read with only the columns it had at the register's own step, so a register at
    // an older step gives digests of its own columns.
    const int korak = c.schemaVersion();
    for (const Opis& t : tabele()) {
        // A table the register lacks is skipped and gets no entry.
        if (c.hasTable(t.tabela)) {
            out.push_back(otisak(c, t.priKoraku(korak)));
        }
    }
    return out;
}

std::vector<Tabela> kopiraj(Connection& izvor, Connection& cilj, const Opcije& o) {
    // Each table with the columns the source has: a column a later step
    // added is left to its default on the target.
    std::vector<Opis> redom;
    const int korak = izvor.schemaVersion();
    for (const Opis& t : tabele()) {
        // Tables the source lacks are neither read nor loaded, but the target must have each table
        // the source has.
        if (!izvor.hasTable(t.tabela)) {
            continue;
        }
        if (!cilj.hasTable(t.tabela)) {
            throw Error(
                ui("Ciljni registar „%1“ nema tabelu %2.").arg(cilj.displayName(), t.tabela));
        }
        redom.push_back(t.priKoraku(korak));
    }
    // The guard runs before the try, so refusing leaves the target untouched.
    const qint64 postojeci = brojCekova(cilj);
    if (postojeci > 0 && !o.zameni) {
        throw Error(ui("Ciljni registar „%1“ već ima %2 čekova; zamenjuje se samo uz "
                       "--force.")
                        .arg(cilj.displayName())
                        .arg(postojeci));
    }
    Transaction t(cilj);
    // The source as at one moment, while its clerks go on working: every
    // table read, and read again for its digest, in one snapshot.
    const ReadSnapshot snimak(izvor);
    try {
        // Every described table the target has is emptied, including those the source lacks, in
        // the reverse of loading order.
        for (auto it = tabele().rbegin(); it != tabele().rend(); ++it) {
            if (cilj.hasTable(it->tabela)) {
                cilj.execDirect(QStringLiteral("delete from ") + it->tabela);
            }
        }
        for (const Opis& opis : redom) {
            qint64 redova = 0;
            // The target's secondary indexes are built once after the table is loaded, inside the
            // same transaction.
            cilj.engine().withoutIndexes(opis.tabela, [&] { upisi(cilj, opis, izvor, redova); });
            if (cilj.isServer()) {
                // New rows on the server number on from the highest id.
                cilj.execDirect(QStringLiteral("select setval(pg_get_serial_sequence('%1','%2'), "
                                               "coalesce(max(%2),0)+1, 1=0) from %1")
                                    .arg(opis.tabela, QLatin1String(opis.kolone.front().naziv)));
            }
            if (o.napredak) {
                o.napredak(opis.tabela, redova);
            }
        }
        std::vector<Tabela> izvorni;
        std::vector<Tabela> prepisani;
        // Both sides are digested inside the same snapshot and uncommitted transaction, so the
        // target is checked before anything is committed.
        for (const Opis& opis : redom) {
            izvorni.push_back(otisak(izvor, opis));
            prepisani.push_back(otisak(cilj, opis));
            if (izvorni.back().otisak != prepisani.back().otisak ||
                izvorni.back().redova != prepisani.back().redova) {
                throw Error(ui("Prepis tabele %1 se ne slaže sa izvorom (%2 : %3 "
                               "redova); ništa nije upisano.")
                                .arg(opis.tabela)
                                .arg(izvorni.back().redova)
                                .arg(prepisani.back().redova));
            }
        }
        // Reached only when every table matched; prepisani then holds the target's digests.
        t.commitRetaining();
        return prepisani;
    } catch (...) {
        cilj.engine().rollbackAndBegin();
        throw;
    }
}

}  // namespace KopijaRegistra
