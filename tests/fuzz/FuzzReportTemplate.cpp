// A report template as it could lie beside the program: it parses or ends
// with an Error naming the file; a parsed one answers every band and object.
#include <QByteArray>
#include <cstdint>

#include "core/common/Error.h"
#include "core/report/ReportTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ReportTemplate t = ReportTemplate::parse(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
            QStringLiteral("fuzz.lrf"));
        for (const ReportTemplate::Band& b : t.bands) {
            for (const auto& o : b.objects) {
                try {
                    t.setText(o.name, QStringLiteral("x"));
                } catch (const Error&) {
                }
            }
        }
    } catch (const Error&) {
    }
    return 0;
}
