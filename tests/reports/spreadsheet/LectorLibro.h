// LectorLibro.h — reads a workbook back with openpyxl (an independent
// reader) for the tests: sheets, merges, frozen panes, links and cells.
#pragma once

#include "ProcesoPrueba.h"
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

}  // namespace orv::pruebas
