#include "core/exchange/PdfIzvoz.h"

#include <QBuffer>
#include <QFileInfo>
#include <array>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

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

// Sets dst to the bytes, keeping dst's storage when they fit: the rows of
// a page are filled again for every page without new allocations.
void postavi(QByteArray& dst, QByteArrayView bytes) {
    dst.resize(bytes.size());
    if (!bytes.isEmpty()) {
        std::memcpy(dst.data(), bytes.data(), static_cast<size_t>(bytes.size()));
    }
}

// A cell's bytes for a PDF string into dst: as they are when plain ASCII
// without \ ( ), else cleaned, escaped and in WinAnsi.
void postaviCeliju(QByteArray& dst, QByteArrayView utf8) {
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\' || c == '(' || c == ')') {
            dst = winAnsi(PdfText(QString::fromUtf8(utf8)));
            return;
        }
    }
    postavi(dst, utf8);
}

// A row as the statement gives it, copied out on the reading thread; the
// page thread makes its cells (uRed).
struct Sirov {
    QByteArray serBr, brRn;
    std::optional<QDate> dospece;
    double iznos = 0;
    bool realizovano = false;
};

void procitajRed(const Query& q, Sirov& r) {
    postavi(r.serBr, q.asUtf8(0));
    postavi(r.brRn, q.asUtf8(1));
    r.dospece = q.isNull(2) ? std::nullopt : std::optional<QDate>(q.asDate(2));
    r.iznos = q.asDouble(3);
    r.realizovano = q.asFlag(4);
}

void uRed(const Sirov& sirov, const Format::Separators& s, Red& r) {
    static const QByteArray bezDatuma("bez datuma");
    static const QByteArray realizovan("Realizovan");
    static const QByteArray nerealizovan("Nerealizovan");
    postaviCeliju(r.serBr, sirov.serBr);
    postaviCeliju(r.brRn, sirov.brRn);
    postavi(r.dospece, sirov.dospece ? datum(*sirov.dospece) : bezDatuma);
    // The common amounts are made here in place; the rest as every screen
    // makes them.
    char16_t text[64];
    const int length = Format::iznosKratko(sirov.iznos, s, text, 64);
    char bytes[68];
    bool ascii = length >= 0;
    for (int i = 0; ascii && i < length; ++i) {
        ascii = text[i] < 0x80;
        bytes[i] = static_cast<char>(text[i]);
    }
    if (ascii) {
        std::memcpy(bytes + length, " RSD", 4);
        postaviCeliju(r.iznos, QByteArrayView(bytes, length + 4));
    } else {
        postaviCeliju(r.iznos, (Format::iznos(sirov.iznos, s) + QStringLiteral(" RSD")).toUtf8());
    }
    postavi(r.status, sirov.realizovano ? realizovan : nerealizovan);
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

namespace {

// The document as pisi() describes it, its rows read as Row on the
// caller's thread and made into cells by uRed on the page thread.
template <class Row>
void pisiStrane(QIODevice& out, qsizetype brojRedova, const QString& firma,
                const std::function<int(std::span<Row>)>& sledecaStrana,
                const std::function<void(const Row&, Red&)>& uRed) {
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
    // The rows of the next pages are read on this thread while a second one
    // makes and writes the pages already read: on a large register the two
    // take about as long as each other. Thirty-two pages' rows go round
    // between them, their storage reused; a side is woken only when it
    // waits, not at every page.
    constexpr int mesta = 32;
    struct Strana {
        std::vector<Row> redovi = std::vector<Row>(redovaPoStrani);
        int broj = 0;
    };
    std::array<Strana, mesta> strane;
    std::mutex m;
    std::condition_variable promena;
    int procitano = 0;  // pages whose rows are in
    int ispisano = 0;   // pages written
    bool stani = false;
    bool pisacCeka = false;
    bool citacCeka = false;
    std::exception_ptr greskaPisanja;
    std::thread pisac([&] {
        try {
            std::vector<Red> celije(redovaPoStrani);
            for (int p = 0; p < pages; ++p) {
                {
                    std::unique_lock lock(m);
                    pisacCeka = true;
                    promena.wait(lock, [&] { return procitano > p || stani; });
                    pisacCeka = false;
                    if (procitano <= p) {
                        return;
                    }
                }
                const Strana& strana = strane[static_cast<size_t>(p % mesta)];
                int broj = 1;
                if (brojRedova == 0) {
                    celije[0] = {"Nema unetih cekova za izabranu firmu.", {}, {}, {}, {}};
                } else {
                    broj = strana.broj;
                    for (int i = 0; i < broj; ++i) {
                        uRed(strana.redovi[static_cast<size_t>(i)], celije[static_cast<size_t>(i)]);
                    }
                }
                w.PdfObject(2 * p + 3,
                            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources "
                            "<< /Font << /F1 " +
                                number(font) + " 0 R >> >> /Contents " + number(2 * p + 4) +
                                " 0 R >>");
                const QByteArray content =
                    PdfPage(p, pages, std::span(celije).first(static_cast<size_t>(broj)), label);
                w.begin(2 * p + 4);
                w.raw("<< /Length " + number(content.size()) + " >>\r\nstream\r\n");
                w.raw(content);
                w.raw("endstream");
                w.end();
                bool budi = false;
                {
                    const std::lock_guard lock(m);
                    ++ispisano;
                    budi = citacCeka;
                }
                if (budi) {
                    promena.notify_all();
                }
            }
        } catch (...) {
            const std::lock_guard lock(m);
            greskaPisanja = std::current_exception();
            stani = true;
            promena.notify_all();
        }
    });
    const auto zaustavi = [&] {
        {
            const std::lock_guard lock(m);
            stani = true;
        }
        promena.notify_all();
        pisac.join();
    };
    try {
        qsizetype left = brojRedova;
        for (int p = 0; p < pages; ++p) {
            {
                std::unique_lock lock(m);
                citacCeka = true;
                promena.wait(lock, [&] { return ispisano > p - mesta || stani; });
                citacCeka = false;
                if (stani) {
                    break;
                }
            }
            Strana& strana = strane[static_cast<size_t>(p % mesta)];
            if (brojRedova == 0) {
                strana.broj = 0;
            } else {
                const auto wanted = static_cast<int>(std::min<qsizetype>(left, redovaPoStrani));
                strana.broj =
                    sledecaStrana(std::span(strana.redovi).first(static_cast<size_t>(wanted)));
                if (strana.broj != wanted) {
                    throw Error(QStringLiteral("Broj čekova se promenio tokom izvoza."));
                }
                left -= wanted;
            }
            bool budi = false;
            {
                const std::lock_guard lock(m);
                ++procitano;
                budi = pisacCeka;
            }
            if (budi) {
                promena.notify_all();
            }
        }
    } catch (...) {
        zaustavi();
        throw;
    }
    pisac.join();
    if (greskaPisanja) {
        std::rethrow_exception(greskaPisanja);
    }
    // WinAnsi lets the Latin letters beyond ASCII print as themselves.
    w.PdfObject(
        font, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.finish();
}

}  // namespace

void pisi(QIODevice& out, qsizetype brojRedova, const QString& firma,
          const std::function<int(std::span<Red>)>& sledecaStrana) {
    pisiStrane<Red>(out, brojRedova, firma, sledecaStrana,
                    [](const Red& red, Red& celije) { celije = red; });
}

QByteArray dokument(const std::vector<Red>& redovi, const QString& firma) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    size_t next = 0;
    pisi(buffer, static_cast<qsizetype>(redovi.size()), firma, [&](std::span<Red> rows) {
        const size_t last = std::min(redovi.size(), next + rows.size());
        std::copy(redovi.begin() + static_cast<std::ptrdiff_t>(next),
                  redovi.begin() + static_cast<std::ptrdiff_t>(last), rows.begin());
        const auto n = static_cast<int>(last - next);
        next = last;
        return n;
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
    pisiStrane<Sirov>(
        file.device(), brojRedova, idFirme > 0 ? PdfText(firma) : QString(),
        [&q](std::span<Sirov> rows) {
            size_t n = 0;
            for (; !q.eof() && n < rows.size(); q.next()) {
                procitajRed(q, rows[n++]);
            }
            return static_cast<int>(n);
        },
        [&s](const Sirov& sirov, Red& red) { uRed(sirov, s, red); });
    file.replaceTarget();
    if (!QFileInfo::exists(path)) {
        throw Error(QStringLiteral("PDF fajl nije kreiran."));
    }
}

}  // namespace PdfIzvoz
