#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

// What libfreexl leaves out of a BIFF8 workbook (.xls): the stored results of
// formula cells, and whether the workbook is encrypted. Reads the workbook
// stream's records itself, bounded by the stream: the globals (sheets, date
// system, number formats, cell formats, FILEPASS) and each sheet's FORMULA
// and STRING records.
class BiffWorkbook {
public:
    // A formula's stored result. An error or an empty text is no cell.
    struct Formula {
        enum class Kind : quint8 { Number, Date, Text, Boolean };
        quint32 row = 0;
        quint16 column = 0;
        Kind kind = Kind::Number;
        double value = 0;  // the number, the day count since 1899-12-30, or 0/1
        QString text;
    };

    // The "Workbook" (or older "Book") stream of the compound file; throws an
    // Error when the file is no compound file or has no such stream.
    static QByteArray readStream(const QString& path);

    explicit BiffWorkbook(QByteArray stream);

    bool encrypted() const { return encrypted_; }
    // The worksheets' names, in the workbook's order.
    const QStringList& sheetNames() const { return names_; }
    std::vector<Formula> formulas(int sheet) const;

private:
    struct Record {
        quint16 id = 0;
        qsizetype start = 0;  // of the data
        quint16 length = 0;
    };
    // The record at pos, or none when the stream ends there.
    bool record(qsizetype pos, Record& r) const;
    void readGlobals();
    bool isDate(quint16 xf) const;

    QByteArray stream_;
    bool encrypted_ = false;
    bool date1904_ = false;
    QStringList names_;
    std::vector<quint32> offsets_;
    std::vector<quint16> xfFormats_;
    std::vector<std::pair<quint16, QString>> formats_;
};
