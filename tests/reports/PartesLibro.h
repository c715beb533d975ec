// PartesLibro.h — whether two workbooks hold the same parts, read by
// Python's zip reader (not ours): usable by the test programs and by the
// hand-run sweeps alike (no test framework needed).
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace orv::pruebas {

// Empty when the workbooks `a` and `b` hold the same parts with the same
// bytes, the document's properties (the time of writing) aside, and `b` is
// a whole zip; otherwise what differs (a part's name), or why it could not
// be read.  It waits for the reader as long as it takes: the test's own
// timeout stops a reader that hangs.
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
    if (!p.waitForFinished(-1)) return QStringLiteral("python3 could not be run: ") + p.errorString();
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return {};
    const QString dicho = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return dicho.isEmpty() ? QStringLiteral("python3 failed") : dicho.split(QLatin1Char('\n')).last();
}

}  // namespace orv::pruebas
