#include "core/exchange/PdfIzvoz.h"

#include <QBuffer>
#include <QFileInfo>
#include <array>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/common/ReplacingFile.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/ReadSnapshot.h"
#include "core/exchange/PdfFont.h"
#include "core/exchange/PdfObjectWriter.h"
#include "core/exchange/PdfTextEncoder.h"

namespace PdfIzvoz {

namespace {

constexpr int redovaPoStrani = 26;
// How wide a cell's text may be, in thousandths of the 8-point font: from
// where it starts to 2 points before the column's right line (columns of
// serial, account, due date, amount, status; then the whole row).
constexpr std::array<int, 6> granice{(145 - 44 - 2) * 125,  (255 - 150 - 2) * 125,
                                     (360 - 260 - 2) * 125, (460 - 365 - 2) * 125,
                                     (555 - 465 - 2) * 125, (555 - 44 - 2) * 125};
// The firm's line, 11 points from 40 to the right edge of the table.
constexpr int granicaFirme = (555 - 40 - 2) * 1000 / 11;
const QByteArray crlf("\r\n");

QByteArray number(long long n) {
    return QByteArray::number(n);
}

QString uslov(qint64 idFirme) {
    return idFirme > 0 ? QStringLiteral(" where c.id_firme=") + QString::number(idFirme)
                       : QString();
}

// The year, month and day of a Julian day in the Gregorian calendar, as
// QDate counts them, without its calendar's general code (H. Hinnant's
// civil_from_days).
void izJulijanskogDana(qint64 jd, int& y, int& m, int& d) {
    const qint64 z = jd - 2440588 + 719468;  // days from 1 March of the year 0
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<qint64>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
}

// Writes at o the date as every screen writes it (dd.mm.yyyy.) and returns
// its length: 11 bytes, without a QString or an allocation. 0 for a date
// outside the common years, which Format::datum writes.
int napisiDatum(char* o, const QDate& date) {
    if (!date.isValid()) {
        return 0;
    }
    int y = 0;
    int m = 0;
    int d = 0;
    izJulijanskogDana(date.toJulianDay(), y, m, d);
    if (y < 1000 || y > 9999) {
        return 0;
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
    std::memcpy(o, text, sizeof text);
    return sizeof text;
}

// A row as the statement gives it, copied out on the reading thread; the
// page thread makes its cells (uCelije).
struct Sirov {
    // std::string keeps its room and copies a short text inline, without a
    // call into Qt: these are copied on the reading thread, the export's
    // slower side.
    std::string serBr, brRn;
    std::optional<QDate> dospece;
    double iznos = 0;
    bool realizovano = false;
};

void procitajRed(const Query& q, Sirov& r) {
    const auto kopiraj = [](std::string& dst, QByteArrayView text) {
        // A null value's view has no pointer to copy from.
        dst.assign(text.isEmpty() ? "" : text.data(), static_cast<size_t>(text.size()));
    };
    kopiraj(r.serBr, q.asUtf8(0));
    kopiraj(r.brRn, q.asUtf8(1));
    r.dospece = q.isNull(2) ? std::nullopt : std::optional<QDate>(q.asDate(2));
    r.iznos = q.asDouble(3);
    r.realizovano = q.asFlag(4);
}

// A row's five cells as a page writes them: views of the row's own texts
// and of the due date and the amount made here. Filled where it stays (the
// views may point into it), so never copied.
struct Celije {
    Celije() = default;
    Celije(const Celije&) = delete;
    Celije& operator=(const Celije&) = delete;

    std::array<QByteArrayView, 5> tekst;
    std::array<char, 16> datum{};
    std::array<char, 68> iznos{};
    // A date and an amount the fast paths above do not make.
    QByteArray datumDugo, iznosDugo;
};

void uCelije(const Red& r, Celije& c) {
    c.tekst = {r.serBr, r.brRn, r.dospece, r.iznos, r.status};
}

void uCelije(const Sirov& sirov, const Format::Separators& s, Celije& c) {
    c.tekst[0] = QByteArrayView(sirov.serBr.data(), static_cast<qsizetype>(sirov.serBr.size()));
    c.tekst[1] = QByteArrayView(sirov.brRn.data(), static_cast<qsizetype>(sirov.brRn.size()));
    if (!sirov.dospece) {
        c.tekst[2] = "bez datuma";
    } else if (const int n = napisiDatum(c.datum.data(), *sirov.dospece); n > 0) {
        c.tekst[2] = QByteArrayView(c.datum.data(), n);
    } else {
        c.datumDugo = Format::datum(*sirov.dospece).toUtf8();
        c.tekst[2] = c.datumDugo;
    }
    // The common amounts are made here in place; the rest as every screen
    // makes them.
    char16_t text[64];
    const int length = Format::iznosKratko(sirov.iznos, s, text, 64);
    bool ascii = length >= 0;
    for (int i = 0; ascii && i < length; ++i) {
        ascii = text[i] < 0x80;
        c.iznos[static_cast<size_t>(i)] = static_cast<char>(text[i]);
    }
    if (ascii) {
        std::memcpy(c.iznos.data() + length, " RSD", 4);
        c.tekst[3] = QByteArrayView(c.iznos.data(), length + 4);
    } else {
        c.iznosDugo = (Format::iznos(sirov.iznos, s) + QStringLiteral(" RSD")).toUtf8();
        c.tekst[3] = c.iznosDugo;
    }
    c.tekst[4] = sirov.realizovano ? QByteArrayView("Realizovan") : QByteArrayView("Nerealizovan");
}

}  // namespace

QByteArray PdfText(PdfTextEncoder& e, const QString& text, int limit) {
    return e.encode(text, limit);
}

namespace {

// The lines of a page's rows that do not depend on their texts: each row's
// five cells up to their string, and the rule under it (row i at height
// 712 - 24i).
struct Okvir {
    std::array<std::array<QByteArray, 5>, redovaPoStrani> celija;
    std::array<QByteArray, redovaPoStrani> linija;
};

const Okvir& okvir() {
    static const Okvir o = [] {
        Okvir r;
        for (int i = 0; i < redovaPoStrani; ++i) {
            const QByteArray y = QByteArray::number(712 - 24 * i);
            const QByteArray ispod = QByteArray::number(712 - 24 * i - 8);
            auto& c = r.celija[static_cast<size_t>(i)];
            c[0] = "/F1 8 Tf 1 0 0 1 44 " + y + " Tm (";
            c[1] = "1 0 0 1 150 " + y + " Tm (";
            c[2] = "1 0 0 1 260 " + y + " Tm (";
            c[3] = "1 0 0 1 365 " + y + " Tm (";
            c[4] = "1 0 0 1 465 " + y + " Tm (";
            r.linija[static_cast<size_t>(i)] =
                "ET\r\n40 " + ispod + " m 555 " + ispod + " l S\r\nBT\r\n";
        }
        return r;
    }();
    return o;
}

// Sets page to the content; its storage is kept from page to page.
void sadrzajStrane(int p, int pages, std::span<const Celije> redovi, const QByteArray& firma,
                   PdfTextEncoder& e, QByteArray& page) {
    // Sized once for the page and filled through a pointer: the rows are
    // nearly all of a large export's time.
    constexpr int b = PdfTextEncoder::bytesPerByte;
    constexpr int e3 = PdfTextEncoder::ellipsisBytes;
    Q_ASSERT(redovi.size() <= redovaPoStrani);
    redovi = redovi.first(std::min<size_t>(redovi.size(), redovaPoStrani));
    qsizetype bound = 2000 + firma.size();
    for (const Celije& r : redovi) {
        bound += 250 + 5 * e3;
        for (const QByteArrayView t : r.tekst) {
            bound += b * t.size();
        }
    }
    page.resize(bound);
    char* o = page.data();
    const auto put = [&o](QByteArrayView bytes) {
        // An empty (null) text has no bytes to copy; memcpy wants a pointer.
        if (bytes.isEmpty()) {
            return;
        }
        std::memcpy(o, bytes.data(), static_cast<size_t>(bytes.size()));
        o += bytes.size();
    };
    const auto putNumber = [&o](int n) { o = std::to_chars(o, o + 12, n).ptr; };
    const auto text = [&](QByteArrayView start, QByteArrayView utf8, int limit) {
        put(start);
        put("(");
        o = e.encode(o, utf8, limit);
        put(") Tj\r\n");
    };
    put("BT\r\n");
    text("/F1 16 Tf 1 0 0 1 40 800 Tm ", "ORVAKS - LISTA SVIH CEKOVA", 0);
    put("/F1 11 Tf 1 0 0 1 40 776 Tm (");
    put(firma);
    put(") Tj\r\n");
    put("ET\r\n");
    put("0.5 w 40 752 m 555 752 l S 40 728 m 555 728 l S\r\n");
    put("BT\r\n");
    text("1 0 0 1 44 736 Tm ", "Serijski broj", 0);
    text("1 0 0 1 150 736 Tm ", "Broj racuna", 0);
    text("1 0 0 1 260 736 Tm ", "Dospece", 0);
    text("1 0 0 1 365 736 Tm ", "Iznos", 0);
    text("1 0 0 1 465 736 Tm ", "Status", 0);
    const Okvir& linije = okvir();
    int i = 0;
    for (const Celije& r : redovi) {
        // A row of only its first cell (the empty list's line) takes the
        // row's width.
        const bool alone = r.tekst[1].isEmpty() && r.tekst[2].isEmpty() && r.tekst[3].isEmpty() &&
                           r.tekst[4].isEmpty();
        const auto& celija = linije.celija[static_cast<size_t>(i)];
        for (size_t k = 0; k < 5; ++k) {
            put(celija[k]);
            o = e.encode(o, r.tekst[k], k == 0 && alone ? granice[5] : granice[k]);
            put(") Tj\r\n");
        }
        put(linije.linija[static_cast<size_t>(i)]);
        ++i;
    }
    put("ET\r\n");
    const int bottom = 712 - 24 * (i - 1) - 8;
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
    put("\r\nBT\r\n");
    const QByteArray strana =
        "Strana " + QByteArray::number(p + 1) + " od " + QByteArray::number(pages);
    text("/F1 8 Tf 1 0 0 1 40 40 Tm ", strana, 0);
    put("ET\r\n");
    Q_ASSERT(o - page.data() <= bound);
    page.truncate(o - page.data());
}

}  // namespace

QByteArray PdfPage(int p, int pages, std::span<const Red> redovi, const QByteArray& firma,
                   PdfTextEncoder& e) {
    std::vector<Celije> celije(redovi.size());
    for (size_t i = 0; i < redovi.size(); ++i) {
        uCelije(redovi[i], celije[i]);
    }
    QByteArray page;
    sadrzajStrane(p, pages, celije, firma, e, page);
    return page;
}

namespace {

// The document as pisi() describes it, its rows read as Row on the
// caller's thread and made into cells by uCelije on the page thread.
template <class Row>
void pisiStrane(QIODevice& out, qsizetype brojRedova, const QString& firma,
                const std::function<int(std::span<Row>)>& sledecaStrana,
                const std::function<void(const Row&, Celije&)>& uCelije) {
    PdfTextEncoder e(PdfFont::standard());
    const QByteArray label = PdfText(e, QStringLiteral("Firma: ") + firma, granicaFirme);
    const int pages =
        brojRedova == 0 ? 1 : static_cast<int>((brojRedova + redovaPoStrani - 1) / redovaPoStrani);
    const int font = 2 * pages + 3;
    PdfObjectWriter w(out, font + PdfTextEncoder::objects - 1);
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
    // between them, their storage reused. A side that must wait sleeps
    // until the other is half the ring ahead (or done), so the two hand
    // over in batches rather than waking each other at every page.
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
    // What a waiting side waits for (pages read, pages written); nobody
    // to wake while it is beyond any count.
    constexpr int neCeka = std::numeric_limits<int>::max();
    int pisacCekaDo = neCeka;
    int citacCekaDo = neCeka;
    std::exception_ptr greskaPisanja;
    std::thread pisac([&] {
        try {
            std::vector<Celije> celije(redovaPoStrani);
            // The same storage for every page's content.
            QByteArray content;
            const QByteArray stranaPocetak =
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 " +
                number(font) + " 0 R >> >> /Contents ";
            for (int p = 0; p < pages; ++p) {
                {
                    std::unique_lock lock(m);
                    if (procitano <= p && !stani) {
                        pisacCekaDo = std::min(p + mesta / 2, pages);
                        promena.wait(lock, [&] { return procitano >= pisacCekaDo || stani; });
                        pisacCekaDo = neCeka;
                    }
                    if (procitano <= p) {
                        return;
                    }
                }
                const Strana& strana = strane[static_cast<size_t>(p % mesta)];
                int broj = 1;
                if (brojRedova == 0) {
                    celije[0].tekst = {"Nema unetih cekova za izabranu firmu.", {}, {}, {}, {}};
                } else {
                    broj = strana.broj;
                    for (int i = 0; i < broj; ++i) {
                        uCelije(strana.redovi[static_cast<size_t>(i)],
                                celije[static_cast<size_t>(i)]);
                    }
                }
                w.begin(2 * p + 3);
                w.raw(stranaPocetak);
                w.decimal(2 * p + 4);
                w.raw(" 0 R >>");
                w.end();
                sadrzajStrane(p, pages,
                              std::span<const Celije>(celije).first(static_cast<size_t>(broj)),
                              label, e, content);
                w.begin(2 * p + 4);
                w.raw("<< /Length ");
                w.decimal(content.size());
                w.raw(" >>\r\nstream\r\n");
                w.raw(content);
                w.raw("endstream");
                w.end();
                bool budi = false;
                {
                    const std::lock_guard lock(m);
                    ++ispisano;
                    budi = ispisano >= citacCekaDo;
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
                if (ispisano <= p - mesta && !stani) {
                    citacCekaDo = p - mesta + 1 + mesta / 2;
                    promena.wait(lock, [&] { return ispisano >= citacCekaDo || stani; });
                    citacCekaDo = neCeka;
                }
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
                    throw Error(ui("Broj čekova se promenio tokom izvoza."));
                }
                left -= wanted;
            }
            bool budi = false;
            {
                const std::lock_guard lock(m);
                ++procitano;
                budi = procitano >= pisacCekaDo;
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
    // Only now are all the document's glyphs known.
    e.writeFont(w, font);
    w.finish();
}

}  // namespace

void pisi(QIODevice& out, qsizetype brojRedova, const QString& firma,
          const std::function<int(std::span<Red>)>& sledecaStrana) {
    pisiStrane<Red>(out, brojRedova, firma, sledecaStrana,
                    [](const Red& red, Celije& celije) { uCelije(red, celije); });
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
    // The count and the rows see the same moment of the register: the pages
    // are laid out for the count.
    const ReadSnapshot snimak(c);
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
        file.device(), brojRedova, idFirme > 0 ? firma : QString(),
        [&q](std::span<Sirov> rows) {
            size_t n = 0;
            for (; !q.eof() && n < rows.size(); q.next()) {
                procitajRed(q, rows[n++]);
            }
            return static_cast<int>(n);
        },
        [&s](const Sirov& sirov, Celije& celije) { uCelije(sirov, s, celije); });
    file.replaceTarget();
    if (!QFileInfo::exists(path)) {
        throw Error(ui("PDF fajl nije kreiran."));
    }
}

}  // namespace PdfIzvoz
