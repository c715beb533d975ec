// PartesLibro.h — whether two workbooks hold the same parts, read by
// Python's zip reader (not ours): usable by the test programs and by the
// hand-run sweeps alike (no test framework needed).
#pragma once

#include "EsperasProceso.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace orv::pruebas {

// Empty when the workbooks `a` and `b` hold the same parts with the same
// bytes, the document's properties (the time of writing) aside, and `b` is
// a whole zip; otherwise what differs (a part's name), or why it could not
// be read.  A reader that has not ended within kEsperaLector is ended, and
// that is said, naming it and the workbooks.
inline QString PartesDistintas(const QString& a, const QString& b) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, zipfile\n"
                            "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
                            "assert b.testzip() is None\n"
                            "assert a.namelist() == b.namelist(), 'partes'\n"
                            "for n in a.namelist():\n"
                            "    if n != 'docProps/core.xml': assert a.read(n) == b.read(n), n\n"),
             a, b});
    if (!p.waitForFinished(kEsperaLector)) {
        if (p.state() == QProcess::NotRunning) return QStringLiteral("python3 could not be run: ") + p.errorString();
        p.kill();   // the reader this call started, by its own handle
        p.waitForFinished(10000);
        return QStringLiteral("python3 comparing %1 and %2 did not end within %3 s (ended)")
            .arg(a, b)
            .arg(kEsperaLector / 1000);
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return {};
    const QString dicho = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return dicho.isEmpty() ? QStringLiteral("python3 failed") : dicho.split(QLatin1Char('\n')).last();
}

}  // namespace orv::pruebas
