// The records of a workbook stream (.xls), read for what libfreexl leaves
// out: the globals, then every sheet's formula results.
#include <cstdint>

#include "core/spreadsheet/BiffWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const BiffWorkbook wb(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (int i = 0; i < wb.sheetNames().size(); ++i) {
        for (const BiffWorkbook::Formula& f : wb.formulas(i)) {
            (void)f.text.size();
        }
    }
    return 0;
}
