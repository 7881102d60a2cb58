#pragma once

#include <QCoreApplication>
#include <QString>

// A text of the program's interface, written in Serbian Latin: in the
// Cyrillic interface its Cyrillic form, made at build time from the same
// literal (orvaks-tsgen finds every call of ui() in the sources) and loaded
// as a Qt translation. Only for literals; names, data and file contents never
// pass through it.
inline QString ui(const char* text) {
    return QCoreApplication::translate("orvaks", text);
}

// A literal of a table that serves files as well as the screen, marked where
// it is written so that orvaks-tsgen finds it; uiIz() gives it in the
// interface's script where it is shown.
#define UI_TEKST(text) text

// A literal in Serbian that is not a text of the interface: sample data, a
// file's own contents, SQL, a settings value. It stays as written in either
// script; the mark says so where it is written.
#define PODATAK(text) text

inline QString uiIz(const char* marked) {
    return QCoreApplication::translate("orvaks", marked);
}

inline QString uiIz(const QString& marked) {
    return uiIz(marked.toUtf8().constData());
}
