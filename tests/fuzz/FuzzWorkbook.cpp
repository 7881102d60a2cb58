// A file handed to the import, read by one of the program's workbook
// readers (FUZZ_READER: XlsxReader or XlsReader). It either reads or ends
// with an Error; every cell of its first sheets is then read as text and as
// a date.
#include <cstdint>
#include <memory>

#include "FuzzFile.h"
#include "core/common/Error.h"
#include "core/spreadsheet/XlsReader.h"
#include "core/spreadsheet/XlsxReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzzFile(data, size, ".bin");
    try {
        const auto reader = std::make_unique<FUZZ_READER>(path);
        for (int i = 0; i < reader->sheetCount() && i < 4; ++i) {
            const Sheet s = reader->readSheet(i);
            for (int r = 0; r <= s.lastRow() && r < 64; ++r) {
                for (int c = 0; c <= s.lastColumn() && c < 64; ++c) {
                    s.text(r, c);
                    s.date(r, c);
                }
            }
        }
    } catch (const Error&) {
    }
    return 0;
}
