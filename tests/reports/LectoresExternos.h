// LectoresExternos.h — the report files read back by programs that are not
// ours: pdftotext / pdfinfo (poppler-utils) for PDF, python3-openpyxl for
// .xlsx and Chromium for printed HTML, run directly (no shell) with QProcess.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "ProcesoPrueba.h"

#include <initializer_list>

namespace orv::pruebas {

// Output of a program run with its arguments; empty, and the test failed
// naming the program, when it could not start or did not end: a reader of
// PDF within kEsperaLector, a converter or any other program within
// kEsperaPrograma.
inline QString Ejecute(const QString& programa, const QStringList& argumentos, int* codigo = nullptr) {
    const QString nombre = QFileInfo(programa).fileName();
    const bool lector = nombre == QLatin1String("pdftotext") || nombre == QLatin1String("pdfinfo");
    QProcess p;
    p.start(programa, argumentos);
    if (!EspereFin(p, lector ? kEsperaLector : kEsperaPrograma)) return {};
    if (codigo) *codigo = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What a Python reader `guion` prints about `archivo` (python3 -c guion
// archivo): its whole output, or its non-empty lines.
inline QString SalidaDePython(const QString& guion, const QString& archivo, int* codigo = nullptr) {
    return Ejecute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), guion, archivo}, codigo);
}
inline QStringList LineasDePython(const QString& guion, const QString& archivo, int* codigo = nullptr) {
    return SalidaDePython(guion, archivo, codigo).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The first of the programs `nombres` found on the PATH; empty when none is.
inline QString Programa(std::initializer_list<const char*> nombres) {
    for (const char* n : nombres) {
        const QString p = QStandardPaths::findExecutable(QString::fromLatin1(n));
        if (!p.isEmpty()) return p;
    }
    return {};
}

// The browser that prints the HTML pages (empty when not installed).
inline QString Chromium() { return Programa({"chromium", "chromium-browser"}); }

// The HTML page `htm` printed by Chromium to the PDF `pdf`, with its own
// profile in the folder `perfil`, and no header or footer of its own.
inline void ImprimaHtml(const QString& chromium, const QString& htm, const QString& pdf, const QString& perfil) {
    Ejecute(chromium, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                       QStringLiteral("--user-data-dir=") + perfil, QStringLiteral("--no-pdf-header-footer"),
                       QStringLiteral("--print-to-pdf=") + pdf, QUrl::fromLocalFile(htm).toString()});
}

// LibreOffice, which converts the rich text and the workbooks as a word
// processor and a spreadsheet read them (empty when not installed).
inline QString LibreOffice() { return Programa({"soffice", "libreoffice"}); }

// The document `archivo` converted to PDF by LibreOffice into the folder
// `carpeta`, with a profile of its own in the folder `perfil`: the path of
// the PDF (its name, ".pdf"; no file there when the conversion failed).
inline QString ConviertaConLibreOffice(const QString& soffice, const QString& archivo, const QString& carpeta,
                                       const QString& perfil, int* codigo = nullptr) {
    Ejecute(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                      QStringLiteral("--outdir"), carpeta, archivo},
            codigo);
    return QDir(carpeta).filePath(QFileInfo(archivo).completeBaseName() + QStringLiteral(".pdf"));
}

// The documents `archivos` converted to PDF by LibreOffice into the folder
// `carpeta` in one run (a run costs seconds; many files take little more
// than one), with a profile of its own in `perfil`: the paths of the PDFs,
// in the order of the documents (no file where a conversion failed).
inline QStringList ConviertaVariosConLibreOffice(const QString& soffice, const QStringList& archivos, const QString& carpeta,
                                                 const QString& perfil) {
    QStringList argumentos{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                           QStringLiteral("--outdir"), carpeta};
    argumentos << archivos;
    Ejecute(soffice, argumentos);
    QStringList r;
    for (const QString& a : archivos) r << QDir(carpeta).filePath(QFileInfo(a).completeBaseName() + QStringLiteral(".pdf"));
    return r;
}

// A file's bytes, as they lie (empty when it cannot be read).
inline QByteArray BytesArchivo(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text of a PDF, in physical layout.
inline QString TextoPdf(const QString& ruta) {
    return Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
}

// The page count and page size reported by pdfinfo (-1 when unreadable).
inline int PaginasPdf(const QString& ruta, QString* tamano = nullptr) {
    const QString info = Ejecute(QStringLiteral("pdfinfo"), {ruta});
    int paginas = -1;
    for (const QString& l : info.split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("Pages:"))) paginas = l.mid(6).trimmed().toInt();
        if (tamano && l.startsWith(QLatin1String("Page size:"))) *tamano = l.mid(10).trimmed();
    }
    return paginas;
}

// Every non-empty cell of the first sheet as "A1|value|type" lines, read by
// openpyxl (type "n" number, "s" text); the lines of a wrapped text are read
// as one, joined by spaces.
inline QStringList CeldasXlsx(const QString& ruta) {
    static const QString guion = QStringLiteral(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.worksheets[0]\n"
        "for row in ws.iter_rows():\n"
        "    for c in row:\n"
        "        if c.value is not None:\n"
        "            t = 'n' if isinstance(c.value, (int, float)) else 's'\n"
        "            v = c.value.replace('\\n', ' ') if isinstance(c.value, str) else c.value\n"
        "            print('%s|%s|%s' % (c.coordinate, v, t))\n");
    int codigo = -1;
    const QString salida = SalidaDePython(guion, ruta, &codigo);
    if (codigo != 0) return {};
    return salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace orv::pruebas
