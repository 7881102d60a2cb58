/*
 * Reads .xlsx workbooks by streaming the XML parts of the zip archive. Archive opens the zip once
 * and counts every unpacked byte against WorkbookReader::sizeLimit over the reader's whole life.
 * PartReader feeds one entry in 256 KiB chunks to a QXmlStreamReader and compares names by their
 * local part. The constructor runs readWorkbook, which follows relationships from the package root
 * to the workbook part, and from there to shared strings, styles and the worksheet parts in tab
 * order. The first readSheet reads shared strings and styles once; each sheet is then parsed by
 * SheetPartParser into a Sheet seeded with a copy of the shared string pool.
 */
#include "core/spreadsheet/XlsxReader.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <cctype>
#include <map>

#include "core/common/Error.h"
#include "core/common/Napredak.h"
#include "core/common/Natpis.h"
#include "core/data/SqlDate.h"

namespace {

// The detail names what failed, such as a part name or a libzip message.
Error damaged(const QString& detail) {
    return Error(ui("Excel fajl je oštećen i ne može se pročitati (") + detail +
                 QStringLiteral(")."));
}

Error tooLarge() {
    return Error(ui("Excel fajl je prevelik za uvoz: raspakovan bi prešao %1 MB.")
                     .arg(WorkbookReader::sizeLimit / (1024 * 1024)));
}

Error encrypted() {
    return Error(ui("Excel fajl je zaštićen lozinkom. Sačuvajte ga bez lozinke pa ponovite uvoz."));
}

// Days between the 1904 and the 1900 date systems.
constexpr double days1904 = 1462;

}  // namespace

// The zip file and the count of bytes unpacked from it so far.
class XlsxReader::Archive {
public:
    // ZIP_CHECKCONS makes libzip check the archive's consistency on open; a failure code becomes
    // libzip's message inside the damaged error.
    explicit Archive(const QString& path) {
        int code = 0;
        zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (!zip_) {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
            zip_error_fini(&error);
            throw damaged(text);
        }
    }
    // zip_discard closes the read-only archive without writing anything back.
    ~Archive() { zip_discard(zip_); }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Looks up an entry by exact name; optional parts are checked with this first, since openEntry
    // throws on a missing entry.
    bool contains(const QString& name) const {
        return zip_name_locate(zip_, name.toUtf8().constData(), 0) >= 0;
    }

    zip_file_t* openEntry(const QString& name) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(zip_, name.toUtf8().constData(), 0, &st) != 0) {
            throw damaged(ui("nema dela ") + name);
        }
        // An entry encrypted inside the zip means a password-protected workbook.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            throw encrypted();
        }
        // The size the archive declares; what is really unpacked is counted
        // too, since a declared size can lie.
        if ((st.valid & ZIP_STAT_SIZE) && unpacked_ + static_cast<qint64>(st.size) > sizeLimit) {
            throw tooLarge();
        }
        // The entry is opened only after both checks, so an encrypted entry or one declared too
        // large is never decompressed.
        zip_file_t* file = zip_fopen(zip_, name.toUtf8().constData(), 0);
        if (!file) {
            throw damaged(QString::fromLocal8Bit(zip_strerror(zip_)));
        }
        return file;
    }

    // Every PartReader reports each chunk here. The total is never reset, so all parts read by one
    // reader share the single limit, including a sheet read twice.
    void unpacked(qint64 bytes) {
        unpacked_ += bytes;
        if (unpacked_ > sizeLimit) {
            throw tooLarge();
        }
    }

private:
    zip_t* zip_ = nullptr;
    qint64 unpacked_ = 0;
};

namespace {

// One part of the archive read as XML, fed to the reader in chunks.
class PartReader {
public:
    // The entry is opened at once, so a missing, encrypted or oversize part throws before any
    // parsing; the 256 KiB buffer is reused for every chunk.
    PartReader(XlsxReader::Archive& archive, const QString& name)
        : archive_(archive), name_(name), file_(archive.openEntry(name)), chunk_(256 * 1024, '\0') {
        // Names are compared by their local part, whatever the prefix: strict
        // and transitional files name their elements alike.
        xml.setNamespaceProcessing(false);
    }
    ~PartReader() { zip_fclose(file_); }
    PartReader(const PartReader&) = delete;
    PartReader& operator=(const PartReader&) = delete;

    // Steps to the next token; false at the end of the part.
    bool next() {
        // The reader starts with no data, so the first readNext reports a premature end and
        // triggers the first feed; parsing resumes where it stopped after each chunk.
        for (;;) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::DTD) {
                // No part of a workbook has one; a document type is how
                // entity expansion attacks start.
                throw Error(
                    ui("Excel fajl ima nedozvoljen sadržaj (XML sa deklaracijom tipa dokumenta)."));
            }
            if (!xml.hasError()) {
                return token != QXmlStreamReader::EndDocument;
            }
            // A premature end after the entry is used up, as with an empty or truncated part, and
            // any other XML error throws damaged with the part name.
            if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || eof_) {
                throw damaged(name_ + QStringLiteral(": ") + xml.errorString());
            }
            feed();
        }
    }

    // Matches on the local name, so x:sheet and sheet both match sheet.
    bool startOf(QStringView name) const {
        return xml.isStartElement() && local(xml.name()) == name;
    }
    bool endOf(QStringView name) const { return xml.isEndElement() && local(xml.name()) == name; }
    // The attribute's value by its local name; empty when there is none.
    static QStringView attribute(const QXmlStreamAttributes& attributes, QStringView name) {
        // The first attribute with that local name wins, whatever its prefix.
        for (const QXmlStreamAttribute& a : attributes) {
            if (local(a.name()) == name) {
                return a.value();
            }
        }
        return {};
    }
    static QStringView local(QStringView name) {
        // r:id gives id; a name without a colon is returned whole.
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        return colon < 0 ? name : name.sliced(colon + 1);
    }

    QXmlStreamReader xml;

private:
    void feed() {
        // Reads at most one chunk. n == 0 sets eof_, so next can tell a truncated part from one
        // still being fed.
        const zip_int64_t n =
            zip_fread(file_, chunk_.data(), static_cast<zip_uint64_t>(chunk_.size()));
        if (n < 0) {
            throw damaged(name_ + QStringLiteral(": ") +
                          QString::fromLocal8Bit(zip_file_strerror(file_)));
        }
        if (n == 0) {
            eof_ = true;
            return;
        }
        // The bytes are counted before the XML sees them, so passing the limit throws first.
        archive_.unpacked(n);
        xml.addData(QByteArray(chunk_.constData(), static_cast<qsizetype>(n)));
    }

    XlsxReader::Archive& archive_;
    QString name_;
    zip_file_t* file_;
    QByteArray chunk_;
    bool eof_ = false;
};

// The type is matched by its ending; the target is already a part name from the package root.
struct Relationship {
    QString type;
    QString target;
};

// The folder part of a part name ("xl/workbook.xml" -> "xl").
QString folderOf(const QString& part) {
    // A name without a slash, including the package root's empty name, has an empty folder.
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// A part's relationships by id, targets made into part names.
std::map<QString, Relationship> relationships(XlsxReader::Archive& archive, const QString& part) {
    const QString folder = folderOf(part);
    // For xl/workbook.xml this is xl/_rels/workbook.xml.rels; for the root (empty part) it is
    // _rels/.rels.
    const QString rels =
        (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") +
        part.mid(folder.isEmpty() ? 0 : folder.size() + 1) + QStringLiteral(".rels");
    std::map<QString, Relationship> result;
    // A part without relationships gives an empty map, not an error.
    if (!archive.contains(rels)) {
        return result;
    }
    PartReader r(archive, rels);
    while (r.next()) {
        if (!r.startOf(u"Relationship")) {
            continue;
        }
        const QXmlStreamAttributes a = r.xml.attributes();
        // External targets name no part in the archive and are skipped.
        if (PartReader::attribute(a, u"TargetMode") == u"External") {
            continue;
        }
        const QString target = PartReader::attribute(a, u"Target").toString();
        // An absolute target drops its leading slash, and a relative one joins the folder and is
        // cleaned. From xl, worksheets/sheet1.xml gives xl/worksheets/sheet1.xml and ../media/x
        // gives media/x.
        const QString name =
            target.startsWith(QLatin1Char('/'))
                ? target.mid(1)
                : QDir::cleanPath((folder.isEmpty() ? QString() : folder + QLatin1Char('/')) +
                                  target);
        // A repeated Id keeps the last relationship.
        result[PartReader::attribute(a, u"Id").toString()] = {
            PartReader::attribute(a, u"Type").toString(), name};
    }
    return result;
}

// A cell reference such as "AB12" as a zero-based row and column.
bool parseReference(QStringView ref, int& row, int& column) {
    // Letters build a base-26 column with A as 1: AB gives 1*26+2 = 28, so column 27, and row 12
    // gives 11.
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        const char16_t c = ref[i].toUpper().unicode();
        // A non-Latin letter makes the reference invalid, and a letter after col has passed 16384
        // is refused, keeping col far from int overflow.
        if (c < u'A' || c > u'Z' || col > 16384) {
            return false;
        }
        col = col * 26 + (c - u'A' + 1);
    }
    bool ok = false;
    const int r = ref.sliced(i).toInt(&ok);
    // Letters must come first and be followed by a positive row and nothing else: $A$1, A0, 12 and
    // A1x all fail.
    if (i == 0 || !ok || r < 1) {
        return false;
    }
    row = r - 1;
    column = col - 1;
    return true;
}

}  // namespace

// readWorkbook runs at once, so a workbook without its part, or with a sheet lacking one, fails at
// construction.
XlsxReader::XlsxReader(const QString& path) : archive_(std::make_unique<Archive>(path)) {
    readWorkbook();
}

XlsxReader::~XlsxReader() = default;

int XlsxReader::sheetCount() const {
    return static_cast<int>(sheetParts_.size());
}

void XlsxReader::readWorkbook() {
    // The usual name is the fallback when the root relationships are absent or name no office
    // document.
    QString workbook = QStringLiteral("xl/workbook.xml");
    for (const auto& [id, rel] : relationships(*archive_, QString())) {
        if (rel.type.endsWith(QLatin1String("/officeDocument"))) {
            workbook = rel.target;
        }
    }
    if (!archive_->contains(workbook)) {
        throw damaged(ui("nema radne sveske"));
    }
    // Shared strings and styles are only located here; they are read on the first readSheet.
    const std::map<QString, Relationship> rels = relationships(*archive_, workbook);
    for (const auto& [id, rel] : rels) {
        if (rel.type.endsWith(QLatin1String("/sharedStrings"))) {
            sharedStringsPart_ = rel.target;
        } else if (rel.type.endsWith(QLatin1String("/styles"))) {
            stylesPart_ = rel.target;
        }
    }
    PartReader r(*archive_, workbook);
    while (r.next()) {
        // date1904 is on only for 1 or true.
        if (r.startOf(u"workbookPr")) {
            const QXmlStreamAttributes a = r.xml.attributes();
            const QStringView v = PartReader::attribute(a, u"date1904");
            date1904_ = v == u"1" || v == u"true";
        } else if (r.startOf(u"sheet")) {
            // The relationship id is the prefixed attribute "id" ("r:id" in
            // most files), not "sheetId".
            QString id;
            // Any prefixed attribute ending in :id is taken, the last one if there are several.
            for (const QXmlStreamAttribute& a : r.xml.attributes()) {
                if (a.qualifiedName().endsWith(u":id")) {
                    id = a.value().toString();
                }
            }
            const auto it = rels.find(id);
            // A sheet whose id matches no relationship, or that has no id, makes the whole
            // workbook unreadable.
            if (it == rels.end()) {
                throw damaged(ui("list bez dela"));
            }
            // Parts are kept in the order of the sheet elements; this order is the index readSheet
            // takes.
            sheetParts_.push_back(it->second.target);
        }
    }
}

namespace {

// "_xHHHH_" in a workbook's text is the character HHHH: "_x000D_" a carriage
// return, "_x005F_" the underscore of a text that holds such a run itself.
QString unescaped(const QString& text) {
    // A text without _x is returned as it is.
    if (!text.contains(u"_x")) {
        return text;
    }
    // Tests four hex digits; a non-ASCII character is passed as 0, so isxdigit sees only ASCII.
    const auto hex = [&text](qsizetype at) {
        for (qsizetype k = at; k < at + 4; ++k) {
            if (!isxdigit(text[k].unicode() < 128 ? text[k].unicode() : 0)) {
                return false;
            }
        }
        return true;
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // i + 6 < size makes sure the closing underscore and all four digits exist before hex
        // reads them.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' &&
            text[i + 6] == u'_' && hex(i + 2)) {
            // A run becomes one UTF-16 unit: a_x0041_b gives aAb, and i skips all seven
            // characters.
            out += QChar(static_cast<char16_t>(text.mid(i + 2, 4).toUInt(nullptr, 16)));
            i += 7;
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

void XlsxReader::readSharedStrings() {
    // Without a shared strings part the pool stays empty, and any shared cell then fails its range
    // check.
    if (sharedStringsPart_.isEmpty() || !archive_->contains(sharedStringsPart_)) {
        return;
    }
    PartReader r(*archive_, sharedStringsPart_);
    QString text;
    bool inItem = false;
    int phonetic = 0;  // inside <rPh>: a reading aid, not part of the text
    bool inText = false;
    // Position in sharedStrings_ is the index cells use, so each si is pushed in document order,
    // even an empty one.
    while (r.next()) {
        if (r.xml.isCharacters()) {
            // All t runs of a rich text item are joined; text outside t, or inside rPh, is
            // dropped.
            if (inItem && inText && phonetic == 0) {
                text += r.xml.text();
            }
        } else if (r.startOf(u"si")) {
            inItem = true;
            text.clear();
        } else if (r.endOf(u"si")) {
            inItem = false;
            sharedStrings_.push_back(unescaped(text));
        } else if (r.startOf(u"rPh")) {
            ++phonetic;
        } else if (r.endOf(u"rPh")) {
            --phonetic;
        } else if (r.startOf(u"t")) {
            inText = true;
        } else if (r.endOf(u"t")) {
            inText = false;
        }
    }
}

// Must run before any sheet is parsed: a cell's s attribute is a position in dateStyles_.
void XlsxReader::readStyles() {
    if (stylesPart_.isEmpty() || !archive_->contains(stylesPart_)) {
        return;
    }
    PartReader r(*archive_, stylesPart_);
    // Custom format codes by id. They must be seen before cellXfs, which is the order the schema
    // gives numFmts and cellXfs.
    std::map<int, QString> formats;
    bool inCellXfs = false;
    while (r.next()) {
        if (r.startOf(u"numFmt")) {
            const QXmlStreamAttributes a = r.xml.attributes();
            formats[PartReader::attribute(a, u"numFmtId").toInt()] =
                PartReader::attribute(a, u"formatCode").toString();
        } else if (r.startOf(u"cellXfs")) {
            // Only xf entries under cellXfs count; those under cellStyleXfs would shift the
            // positions cells refer to.
            inCellXfs = true;
        } else if (r.endOf(u"cellXfs")) {
            inCellXfs = false;
        } else if (inCellXfs && r.startOf(u"xf")) {
            const QXmlStreamAttributes a = r.xml.attributes();
            const int id = PartReader::attribute(a, u"numFmtId").toInt();
            const auto it = formats.find(id);
            // A missing numFmtId reads as 0, which is no date; an id without a custom code falls
            // back to the built-in ids.
            dateStyles_.push_back(isDateFormat(id, it == formats.end() ? QString() : it->second));
        }
    }
}

bool XlsxReader::isDateFormat(int id, QStringView code) {
    // Without a code, only the built-in ids listed here are dates.
    if (code.isEmpty()) {
        return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) ||
               (id >= 50 && id <= 58);
    }
    // What is left once quoted texts, escaped and spacing characters and
    // [colours]/[locales] are taken out, in the first section only.
    bool day = false;
    bool month = false;
    bool year = false;
    bool time = false;
    // dd.mm.yyyy has d and is a date. In h:mm and mm:ss the m only stands beside h or s, so they
    // are not dates. General and 0.00 hold none of the letters.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char16_t c = QChar::toLower(code[i].unicode());
        if (c == u'"') {
            // An unterminated quote or bracket ends the scan with what was seen before it.
            i = code.indexOf(QLatin1Char('"'), i + 1);
            if (i < 0) {
                break;
            }
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // Skips the one character the escape or spacing mark applies to.
            ++i;
        } else if (c == u'[') {
            i = code.indexOf(QLatin1Char(']'), i + 1);
            if (i < 0) {
                break;
            }
        } else if (c == u';') {
            break;
        } else if (c == u'd') {
            day = true;
        } else if (c == u'y') {
            year = true;
        } else if (c == u'm') {
            month = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        }
    }
    // "m" next to hours or seconds is minutes.
    return day || year || (month && !time);
}

namespace {

// The cells of one worksheet part as they stream by: each <c> opens a cell
// (its address, type and style), its <v> or inline <is><t> text collects
// the value, and </c> adds it to the sheet by its type.
class SheetPartParser {
public:
    // sheet and dateStyles are held by reference and must outlive the parser; sharedCount bounds
    // shared text indexes.
    SheetPartParser(Sheet& sheet, int sharedCount, const std::vector<bool>& dateStyles,
                    bool date1904, Napredak* napredak)
        : sheet_(sheet),
          dateStyles_(dateStyles),
          date1904_(date1904),
          napredak_(napredak),
          sharedCount_(sharedCount) {}

    // Only character data inside v or an inline t is collected; formula text in f and everything
    // else is ignored.
    void read(PartReader& r) {
        while (r.next()) {
            switch (r.xml.tokenType()) {
                case QXmlStreamReader::Characters:
                    if (inValue_ || inInlineText_) {
                        value_ += r.xml.text();
                    }
                    break;
                case QXmlStreamReader::StartElement:
                    start(PartReader::local(r.xml.name()), r.xml.attributes());
                    break;
                case QXmlStreamReader::EndElement:
                    end(PartReader::local(r.xml.name()));
                    break;
                default:
                    break;
            }
        }
    }

private:
    enum class CellType { Number, Shared, Text, Boolean, Date };

    void start(QStringView name, const QXmlStreamAttributes& a) {
        if (name == u"c") {
            startCell(a);
        } else if (name == u"v") {
            // hasValue_ records that the cell has a v or an inline is; without one, </c> adds
            // nothing.
            inValue_ = true;
            hasValue_ = true;
        } else if (name == u"is") {
            inInline_ = true;
            hasValue_ = true;
        } else if (name == u"t") {
            // A t counts as inline text only inside is.
            inInlineText_ = inInline_;
        } else if (name == u"row") {
            startRow(a);
        } else if (name == u"dimension") {
            // "A1:I100001": the last row, for the progress shown.
            const QStringView ref = PartReader::attribute(a, u"ref");
            int lastRow = 0;
            int lastColumn = 0;
            // For A1:I100001 the part after the colon gives row 100000, so 100001 rows are
            // expected. Without a colon the whole ref is parsed, and an unparseable one leaves the
            // previous expectation (0 at first).
            if (parseReference(ref.mid(ref.indexOf(QLatin1Char(':')) + 1), lastRow, lastColumn)) {
                expectedRows_ = lastRow + 1;
            }
        }
    }

    void end(QStringView name) {
        if (name == u"v") {
            inValue_ = false;
        } else if (name == u"t") {
            inInlineText_ = false;
        } else if (name == u"is") {
            inInline_ = false;
        } else if (name == u"c" && hasValue_ && !value_.trimmed().isEmpty()) {
            // A formula without its stored result (as openpyxl writes them)
            // is an empty cell.
            addCell();
        }
    }

    void startRow(const QXmlStreamAttributes& a) {
        bool ok = false;
        const int n = PartReader::attribute(a, u"r").toInt(&ok);
        // A row without r follows the previous one; column_ resets so an unaddressed first cell
        // lands in column 0.
        row_ = ok && n >= 1 ? n - 1 : row_ + 1;
        column_ = -1;
        // Every 1000 rows javiNapredak gets the count so far, the expected count (0 when unknown)
        // and an interruption message.
        if (++rows_ % 1000 == 0) {
            javiNapredak(napredak_, ui("Čitanje radne sveske"), rows_, expectedRows_,
                         ui("Uvoz je prekinut."));
        }
    }

    void startCell(const QXmlStreamAttributes& a) {
        // A cell without an address follows the one before it.
        const QStringView ref = PartReader::attribute(a, u"r");
        int refRow = row_;
        int refColumn = column_ + 1;
        // An empty ref keeps the current row and takes the next column.
        if (!ref.isEmpty() && !parseReference(ref, refRow, refColumn)) {
            throw damaged(ui("neispravna adresa ćelije ") + ref.toString());
        }
        row_ = refRow;
        column_ = refColumn;
        const QStringView t = PartReader::attribute(a, u"t");
        // e (error values) counts as text, and n or a missing t counts as a number.
        type_ = t == u"s"                                       ? CellType::Shared
                : t == u"str" || t == u"inlineStr" || t == u"e" ? CellType::Text
                : t == u"b"                                     ? CellType::Boolean
                : t == u"d"                                     ? CellType::Date
                                                                : CellType::Number;
        // A missing s reads as 0, the first cellXfs entry.
        style_ = PartReader::attribute(a, u"s").toInt();
        // value_ and hasValue_ are cleared for each cell so nothing carries over from the one
        // before.
        value_.clear();
        hasValue_ = false;
    }

    void addCell() {
        switch (type_) {
            case CellType::Shared: {
                bool ok = false;
                const int i = value_.toInt(&ok);
                // The index goes straight to the sheet, whose pool starts as a copy of the shared
                // strings; an index outside them is a damaged file.
                if (!ok || i < 0 || i >= sharedCount_) {
                    throw damaged(ui("tekst ćelije ne postoji"));
                }
                sheet_.addText(row_, column_, i);
                break;
            }
            case CellType::Text:
                // Inline and formula texts are unescaped here; shared texts were unescaped when
                // read.
                sheet_.addText(row_, column_, sheet_.addString(unescaped(value_)));
                break;
            case CellType::Boolean:
                // Only 1 is true; 0 or anything else is false.
                sheet_.addBoolean(row_, column_, value_.trimmed() == u"1");
                break;
            case CellType::Date:
                // A d cell holds ISO text; text SqlDate cannot convert is kept as text.
                if (const std::optional<double> serial =
                        SqlDate::serialFromIsoText(value_.trimmed())) {
                    sheet_.addDate(row_, column_, *serial);
                } else {
                    sheet_.addText(row_, column_, sheet_.addString(value_));
                }
                break;
            case CellType::Number:
                addNumber();
                break;
        }
    }

    // A number, or a date when its style's format is one.
    void addNumber() {
        bool ok = false;
        const double number = QStringView(value_).trimmed().toDouble(&ok);
        if (!ok) {
            throw damaged(ui("neispravan broj ") + value_);
        }
        // A style index outside dateStyles_, as when the workbook has no styles part, gives a
        // plain number.
        if (style_ >= 0 && static_cast<std::size_t>(style_) < dateStyles_.size() &&
            dateStyles_[static_cast<std::size_t>(style_)]) {
            // In a 1904 workbook, 0 becomes 1462, the same day in the 1900 system.
            sheet_.addDate(row_, column_, number + (date1904_ ? days1904 : 0));
        } else {
            sheet_.addNumber(row_, column_, number);
        }
    }

    Sheet& sheet_;
    const std::vector<bool>& dateStyles_;
    const bool date1904_;
    Napredak* const napredak_;
    const int sharedCount_;
    int row_ = -1;
    int column_ = -1;
    CellType type_ = CellType::Number;
    int style_ = 0;
    QString value_;
    bool inValue_ = false;
    bool inInline_ = false;
    bool inInlineText_ = false;
    bool hasValue_ = false;
    qint64 rows_ = 0;
    qint64 expectedRows_ = 0;
};

}  // namespace

Sheet XlsxReader::readSheet(int index) {
    if (index < 0 || index >= sheetCount()) {
        throw Error(ui("Radni list ne postoji."));
    }
    // Shared strings and styles are read once, on the first call, and reused for later sheets.
    if (!partsRead_) {
        readSharedStrings();
        readStyles();
        partsRead_ = true;
    }
    Sheet sheet;
    // The pool is copied in before any cell, keeping shared indexes, so addString appends after
    // them.
    sheet.setSharedStrings(sharedStrings_);
    PartReader r(*archive_, sheetParts_[static_cast<std::size_t>(index)]);
    SheetPartParser(sheet, static_cast<int>(sharedStrings_.size()), dateStyles_, date1904_,
                    napredak_)
        .read(r);
    // finish puts any cells written out of order in place.
    sheet.finish();
    return sheet;
}
