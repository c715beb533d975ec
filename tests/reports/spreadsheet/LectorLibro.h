// LectorLibro.h — reads a workbook back with openpyxl (an independent
// reader) for the tests: sheets, merges, frozen panes, links and cells.
#pragma once

#include "ProcesoPrueba.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace orv::pruebas {

struct LibroLeido {
    QJsonObject raiz;
    bool ok = false;
    QString error;

    QStringList Hojas() const {
        QStringList n;
        for (const auto& h : raiz[QStringLiteral("sheets")].toArray()) n << h.toObject()[QStringLiteral("name")].toString();
        return n;
    }
    QJsonObject Hoja(const QString& nombre) const {
        for (const auto& h : raiz[QStringLiteral("sheets")].toArray())
            if (h.toObject()[QStringLiteral("name")].toString() == nombre) return h.toObject();
        ADD_FAILURE() << "no sheet " << nombre.toStdString();
        return {};
    }
    QJsonObject Celda(const QString& hoja, const QString& celda) const {
        return Hoja(hoja)[QStringLiteral("cells")].toObject()[celda].toObject();
    }
    QStringList Uniones(const QString& hoja) const {
        QStringList u;
        for (const auto& x : Hoja(hoja)[QStringLiteral("merged")].toArray()) u << x.toString();
        return u;
    }
    QString Vinculo(const QString& hoja, const QString& celda) const {
        return Hoja(hoja)[QStringLiteral("links")].toObject()[celda].toString();
    }
};

inline LibroLeido LeaLibro(const QString& archivo, int filas = 400) {
    LibroLeido l;
    QProcess p;
    p.start(QStringLiteral(ORV_PYTHON3),
            {QStringLiteral(ORV_TEST_DIR "/leer_libro.py"), archivo, QString::number(filas)});
    if (!EspereFin(p) || p.exitCode() != 0) {
        l.error = QString::fromUtf8(p.readAllStandardError());
        return l;
    }
    QJsonParseError e;
    l.raiz = QJsonDocument::fromJson(p.readAllStandardOutput(), &e).object();
    l.ok = e.error == QJsonParseError::NoError;
    if (!l.ok) l.error = e.errorString();
    return l;
}

// A workbook just written, read back; ORV_CAPTURAS=<folder> keeps a copy
// of it there, named after `nombre`, to look at it rendered.
inline LibroLeido LeaLibroEscrito(const QString& ruta, const QString& nombre) {
    if (const QString c = qEnvironmentVariable("ORV_CAPTURAS"); !c.isEmpty()) {
        static int n = 0;
        QFile::copy(ruta, QStringLiteral("%1/%2-%3.xlsx").arg(c, nombre).arg(++n));
    }
    LibroLeido l = LeaLibro(ruta);
    EXPECT_TRUE(l.ok) << l.error.toStdString();
    return l;
}

// How a sheet is to print, as the workbook's "print" entry tells it:
// landscape; fitted `ancho` pages wide and `alto` tall, or, where the
// columns `repetidas` are printed again at the left of every page, across
// pages at a legible scale; the header rows `titulos` atop every page;
// the print area `area`.
inline void RevisaImpresionHoja(const QJsonObject& p, int ancho, int alto, const char* titulos, const QString& area,
                                const char* repetidas) {
    EXPECT_EQ(p[QStringLiteral("orientation")].toString(), QStringLiteral("landscape"));
    if (repetidas) {
        EXPECT_FALSE(p[QStringLiteral("fit")].toBool());
        EXPECT_GE(p[QStringLiteral("scale")].toInt(), 69);
        EXPECT_FALSE(p[QStringLiteral("colbreaks")].toArray().isEmpty());
        EXPECT_EQ(p[QStringLiteral("title_cols")].toString(), QLatin1String(repetidas));
    } else {
        EXPECT_TRUE(p[QStringLiteral("fit")].toBool());
        EXPECT_EQ(p[QStringLiteral("wide")].toInt(), ancho);
        EXPECT_EQ(p[QStringLiteral("tall")].toInt(), alto);
    }
    EXPECT_EQ(p[QStringLiteral("titles")].toString(), QLatin1String(titulos));
    EXPECT_EQ(p[QStringLiteral("area")].toString(), area);
}

}  // namespace orv::pruebas
