/*
 * Sends one raw print job through CUPS. It first finds the named destination and refuses it if its
 * printer-state says stopped. It then creates a job, sends the bytes as a single raw document and
 * finishes it. Every failure is thrown as an Error whose message names the printer.
 */
#include "core/print/CupsRawPrinter.h"

#include <cups/cups.h>

#include "core/common/Error.h"
#include "core/common/Natpis.h"

namespace {

// `sentence` names the printer with %1.
[[noreturn]] void fail(const QString& printer, const QString& sentence) {
    throw Error(sentence.arg(printer));
}

QString lastError() {
    // Only meaningful right after a failing CUPS call, which is the only place it is called.
    return QString::fromUtf8(cupsLastErrorString());
}

}  // namespace

void CupsRawPrinter::print(const QString& printer, const QByteArray& bytes, const QString& title) {
    const QByteArray name = printer.toUtf8();
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cups_dest_t* dest = cupsGetDest(name.constData(), nullptr, count, dests);
    if (!dest) {
        // fail() never returns, so the destination list is freed before it throws.
        cupsFreeDests(count, dests);
        fail(printer, ui("Štampač „%1“ nije instaliran."));
    }
    // IPP printer-state 5: stopped.
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state && QByteArray(state) == "5";
    // Freed before the job is created; `dest` is not used after this point.
    cupsFreeDests(count, dests);
    if (stopped) {
        fail(printer, ui("Štampač „%1“ je zaustavljen i ne prima poslove."));
    }
    const QByteArray docName = title.toUtf8();
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), docName.constData(), 0, nullptr);
    if (job == 0) {
        // The first arg() puts "%1" back in for the printer and the CUPS error into %2, so that
        // fail()'s own arg() fills in the printer name.
        fail(printer,
             ui("Štampač „%1“ nije prihvatio posao (%2).").arg(QStringLiteral("%1"), lastError()));
    }
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, docName.constData(),
                          CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE ||
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(),
                             static_cast<size_t>(bytes.size())) != HTTP_STATUS_CONTINUE) {
        // Captured before the cancel, which is itself a CUPS call.
        const QString why = lastError();
        // Cancels the created job so that a partly sent job does not stay queued.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        fail(printer,
             ui("Slanje na štampač „%1“ nije uspelo (%2).").arg(QStringLiteral("%1"), why));
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK) {
        fail(printer,
             ui("Štampač „%1“ nije završio posao (%2).").arg(QStringLiteral("%1"), lastError()));
    }
}
