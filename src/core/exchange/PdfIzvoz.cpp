#include "core/exchange/PdfIzvoz.h"

#include <QBuffer>
#include <QFileInfo>
#include <cstring>
#include <functional>
#include <map>

#include "core/common/Error.h"
#include "core/common/ReplacingFile.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/exchange/PdfObjectWriter.h"

namespace PdfIzvoz {

namespace {

constexpr int redovaPoStrani = 26;
const QByteArray crlf("\r\n");

// The characters of WinAnsi's 0x80 to 0x9F; 0xA0 to 0xFF are Latin-1.
const std::map<char16_t, char>& winAnsiHigh() {
    static const std::map<char16_t, char> t{
        {0x20AC, '\x80'}, {0x201A, '\x82'}, {0x0192, '\x83'}, {0x201E, '\x84'}, {0x2026, '\x85'},
        {0x2020, '\x86'}, {0x2021, '\x87'}, {0x02C6, '\x88'}, {0x2030, '\x89'}, {0x0160, '\x8A'},
        {0x2039, '\x8B'}, {0x0152, '\x8C'}, {0x017D, '\x8E'}, {0x2018, '\x91'}, {0x2019, '\x92'},
        {0x201C, '\x93'}, {0x201D, '\x94'}, {0x2022, '\x95'}, {0x2013, '\x96'}, {0x2014, '\x97'},
        {0x02DC, '\x98'}, {0x2122, '\x99'}, {0x0161, '\x9A'}, {0x203A, '\x9B'}, {0x0153, '\x9C'},
        {0x017E, '\x9E'}, {0x0178, '\x9F'}};
    return t;
}

QByteArray number(long long n) {
    return QByteArray::number(n);
}

// A cell's bytes for a PDF string: cleaned, escaped and in WinAnsi. Plain
// ASCII without \ ( ) goes through as it is.
QByteArray cell(QByteArray utf8) {
    for (const char c : std::as_const(utf8)) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\' || c == '(' || c == ')') {
            return winAnsi(PdfText(QString::fromUtf8(utf8)));
        }
    }
    return utf8;
}

// dd.mm.yyyy. without a detour through a QString.
QByteArray datum(const QDate& date) {
    int y = 0;
    int m = 0;
    int d = 0;
    date.getDate(&y, &m, &d);
    if (!date.isValid() || y < 1000 || y > 9999) {
        return Format::datum(date).toLatin1();
    }
    const char text[] = {char('0' + d / 10),
                         char('0' + d % 10),
                         '.',
                         char('0' + m / 10),
                         char('0' + m % 10),
                         '.',
                         char('0' + y / 1000),
                         char('0' + y / 100 % 10),
                         char('0' + y / 10 % 10),
                         char('0' + y % 10),
                         '.'};
    return QByteArray(text, sizeof text);
}

// "(" text ") Tj" after the fixed start of a text line.
void tj(QByteArray& out, const char* start, const QByteArray& text) {
    out += start;
    out += '(';
    out += text;
    out += ") Tj\r\n";
}

}  // namespace

QString PdfText(const QString& text) {
    QString t;
    t.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'č':
            case u'ć':
                t += QLatin1Char('c');
                break;
            case u'Č':
            case u'Ć':
                t += QLatin1Char('C');
                break;
            case u'ž':
                t += QLatin1Char('z');
                break;
            case u'Ž':
                t += QLatin1Char('Z');
                break;
            case u'š':
                t += QLatin1Char('s');
                break;
            case u'Š':
                t += QLatin1Char('S');
                break;
            case u'đ':
                t += QLatin1Char('d');
                break;
            case u'Đ':
                t += QLatin1Char('D');
                break;
            case u'\\':
            case u'(':
            case u')':
                t += QLatin1Char('\\');
                t += c;
                break;
            default:
                t += c;
        }
    }
    return t;
}

QByteArray winAnsi(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
        } else {
            const auto it = winAnsiHigh().find(u);
            out += it == winAnsiHigh().end() ? '?' : it->second;
        }
    }
    return out;
}

namespace {

QString uslov(qint64 idFirme) {
    return idFirme > 0 ? QStringLiteral(" where c.id_firme=") + QString::number(idFirme)
                       : QString();
}

Red procitajRed(const Query& q, const Format::Separators& s) {
    static const QByteArray bezDatuma("bez datuma");
    static const QByteArray realizovan("Realizovan");
    static const QByteArray nerealizovan("Nerealizovan");
    QByteArray iznos = Format::iznos(q.asDouble(3), s).toUtf8();
    iznos += " RSD";
    return {cell(q.asUtf8(0).toByteArray()), cell(q.asUtf8(1).toByteArray()),
            q.isNull(2) ? bezDatuma : datum(q.asDate(2)), cell(std::move(iznos)),
            q.asFlag(4) ? realizovan : nerealizovan};
}

}  // namespace

QByteArray PdfPage(int p, int pages, std::span<const Red> redovi, const QByteArray& firma) {
    // Sized once for the page and filled through a pointer: the rows are
    // nearly all of a large export's time.
    qsizetype bound = 1200 + firma.size();
    for (const Red& r : redovi) {
        bound += 250 + r.serBr.size() + r.brRn.size() + r.dospece.size() + r.iznos.size() +
                 r.status.size();
    }
    QByteArray page(bound, Qt::Uninitialized);
    char* o = page.data();
    const auto put = [&o](QByteArrayView bytes) {
        // An empty (null) text has no bytes to copy; memcpy wants a pointer.
        if (bytes.isEmpty()) {
            return;
        }
        std::memcpy(o, bytes.data(), static_cast<size_t>(bytes.size()));
        o += bytes.size();
    };
    const auto putNumber = [&o](int n) {
        char buf[12];
        int i = sizeof buf;
        const bool negative = n < 0;
        unsigned v = negative ? 0U - static_cast<unsigned>(n) : static_cast<unsigned>(n);
        do {
            buf[--i] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        if (negative) {
            buf[--i] = '-';
        }
        std::memcpy(o, buf + i, sizeof buf - static_cast<size_t>(i));
        o += sizeof buf - static_cast<size_t>(i);
    };
    QByteArray c;
    c += "BT\r\n";
    c += "/F1 16 Tf 1 0 0 1 40 800 Tm (ORVAKS - LISTA SVIH CEKOVA) Tj\r\n";
    tj(c, "/F1 11 Tf 1 0 0 1 40 776 Tm ", "Firma: " + firma);
    c += "ET\r\n";
    c += "0.5 w 40 752 m 555 752 l S 40 728 m 555 728 l S\r\n";
    c += "BT\r\n";
    c += "1 0 0 1 44 736 Tm (Serijski broj) Tj\r\n";
    c += "1 0 0 1 150 736 Tm (Broj racuna) Tj\r\n";
    c += "1 0 0 1 260 736 Tm (Dospece) Tj\r\n";
    c += "1 0 0 1 365 736 Tm (Iznos) Tj\r\n";
    c += "1 0 0 1 465 736 Tm (Status) Tj\r\n";
    put(c);
    int y = 712;
    const auto at = [&](QByteArrayView x, const QByteArray& text) {
        put(x);
        putNumber(y);
        put(" Tm (");
        put(text);
        put(") Tj\r\n");
    };
    for (const Red& r : redovi) {
        at("/F1 8 Tf 1 0 0 1 44 ", r.serBr);
        at("1 0 0 1 150 ", r.brRn);
        at("1 0 0 1 260 ", r.dospece);
        at("1 0 0 1 365 ", r.iznos);
        at("1 0 0 1 465 ", r.status);
        put("ET\r\n40 ");
        putNumber(y - 8);
        put(" m 555 ");
        putNumber(y - 8);
        put(" l S\r\nBT\r\n");
        y -= 24;
    }
    put("ET\r\n");
    const int bottom = y + 24 - 8;
    bool firstLine = true;
    for (const QByteArrayView x : {"40", "145", "255", "360", "460", "555"}) {
        if (!firstLine) {
            put(" ");
        }
        firstLine = false;
        put(x);
        put(" 752 m ");
        put(x);
        put(" ");
        putNumber(bottom);
        put(" l S");
    }
    put("\r\nBT\r\n/F1 8 Tf 1 0 0 1 40 40 Tm (Strana ");
    putNumber(p + 1);
    put(" od ");
    putNumber(pages);
    put(") Tj\r\nET\r\n");
    Q_ASSERT(o - page.data() <= bound);
    page.truncate(o - page.data());
    return page;
}

void pisi(QIODevice& out, qsizetype brojRedova, const QString& firma,
          const std::function<void(std::vector<Red>&)>& sledecaStrana) {
    const QByteArray label = winAnsi(firma);
    const int pages =
        brojRedova == 0 ? 1 : static_cast<int>((brojRedova + redovaPoStrani - 1) / redovaPoStrani);
    const int font = 2 * pages + 3;
    PdfObjectWriter w(out, font);
    w.raw("%PDF-1.4" + crlf + QByteArray("%\xC3\xA2\xC3\xA3\xC3\x8F\xC3\x93") + crlf);
    w.PdfObject(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.begin(2);
    w.raw("<< /Type /Pages /Kids [");
    for (int p = 0; p < pages; ++p) {
        w.raw(number(2 * p + 3) + " 0 R ");
    }
    w.raw("] /Count " + number(pages) + " >>");
    w.end();
    std::vector<Red> rows;
    rows.reserve(redovaPoStrani);
    qsizetype left = brojRedova;
    for (int p = 0; p < pages; ++p) {
        w.PdfObject(2 * p + 3,
                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources "
                    "<< /Font << /F1 " +
                        number(font) + " 0 R >> >> /Contents " + number(2 * p + 4) + " 0 R >>");
        rows.clear();
        if (brojRedova == 0) {
            rows.push_back({"Nema unetih cekova za izabranu firmu.", {}, {}, {}, {}});
        } else {
            sledecaStrana(rows);
            if (static_cast<qsizetype>(rows.size()) != std::min<qsizetype>(left, redovaPoStrani)) {
                throw Error(QStringLiteral("Broj čekova se promenio tokom izvoza."));
            }
            left -= static_cast<qsizetype>(rows.size());
        }
        const QByteArray content = PdfPage(p, pages, rows, label);
        w.begin(2 * p + 4);
        w.raw("<< /Length " + number(content.size()) + " >>\r\nstream\r\n");
        w.raw(content);
        w.raw("endstream");
        w.end();
    }
    // WinAnsi lets the Latin letters beyond ASCII print as themselves.
    w.PdfObject(
        font, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.finish();
}

QByteArray dokument(const std::vector<Red>& redovi, const QString& firma) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    size_t next = 0;
    pisi(buffer, static_cast<qsizetype>(redovi.size()), firma, [&](std::vector<Red>& rows) {
        const size_t last = std::min(redovi.size(), next + redovaPoStrani);
        rows.assign(redovi.begin() + static_cast<std::ptrdiff_t>(next),
                    redovi.begin() + static_cast<std::ptrdiff_t>(last));
        next = last;
    });
    return buffer.data();
}

void ExportPDF(Connection& c, qint64 idFirme, const QString& firma, const QString& path,
               const Format::Separators& s) {
    // The count and the rows come from the connection's one open
    // transaction: the same snapshot of the register.
    Query count(c);
    count.setSql(QStringLiteral("select count(*) from cekovi c") + uslov(idFirme));
    count.open();
    const qsizetype brojRedova = count.asInteger(0);
    count.close();
    Query q(c);
    q.setSql(
        QStringLiteral("select c.ser_br,c.br_rn,c.d_dospeca,c.iznos,c.realizovano from cekovi c") +
        uslov(idFirme) + QStringLiteral(" order by c.d_dospeca,c.id"));
    q.open();
    ReplacingFile file(path);
    pisi(file.device(), brojRedova, idFirme > 0 ? PdfText(firma) : QString(),
         [&q, &s](std::vector<Red>& rows) {
             for (; !q.eof() && rows.size() < redovaPoStrani; q.next()) {
                 rows.push_back(procitajRed(q, s));
             }
         });
    file.replaceTarget();
    if (!QFileInfo::exists(path)) {
        throw Error(QStringLiteral("PDF fajl nije kreiran."));
    }
}

}  // namespace PdfIzvoz
