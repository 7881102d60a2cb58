#pragma once

#include <QStringView>
#include <memory>
#include <vector>

#include "core/spreadsheet/WorkbookReader.h"

// Office Open XML workbooks (.xlsx): the zip read with libzip, every part
// streamed through QXmlStreamReader, so a large sheet's XML never sits whole
// in memory. Damaged or encrypted archives, parts that would unpack past
// sizeLimit and XML with a document type (entity expansion) are refused.
class XlsxReader final : public WorkbookReader {
public:
    explicit XlsxReader(const QString& path);
    ~XlsxReader() override;

    int sheetCount() const override;
    Sheet readSheet(int index) override;

    // Whether a cell with this number format holds a date: the built-in
    // date formats, or a code with a day, month or year part.
    static bool isDateFormat(int id, QStringView code);

    class Archive;

private:
    void readWorkbook();
    void readSharedStrings();
    void readStyles();

    std::unique_ptr<Archive> archive_;
    std::vector<QString> sheetParts_;
    QString sharedStringsPart_;
    QString stylesPart_;
    bool date1904_ = false;
    bool partsRead_ = false;
    std::vector<QString> sharedStrings_;
    std::vector<bool> dateStyles_;
};
