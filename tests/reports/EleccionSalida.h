// EleccionSalida.h — the scripted answer of the output choice in the report
// screens' tests: an option picked and accepted, with the file the save
// dialog is to give; and the preview those screens show.
#pragma once

#include "platform/ui/Dialogos.h"
#include "reports/ui/OpcionExportar.h"
#include "reports/ui/VerResultados.h"

#include "PruebasUi.h"

#include <QByteArray>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include <gtest/gtest.h>

namespace orv::pruebas {

inline void ElijaSalida(QRadioButton* orv::OpcionExportar::*opcion, const QString& archivo = {}) {
    if (!archivo.isEmpty()) orv::Guion().Archivo(archivo);
    orv::Guion().AlMostrar([opcion](QWidget* w) {
        auto* o = qobject_cast<orv::OpcionExportar*>(w);
        ASSERT_TRUE(o);
        (o->*opcion)->click();
        o->LSButton8->click();
    });
}

// The next window shown is to be the preview: `vista` tells whether it was;
// `prueba` runs on it once its events are processed.
template <class Prueba>
void EnLaVistaPrevia(bool& vista, Prueba prueba) {
    vista = false;
    orv::Guion().AlMostrar([&vista, prueba](QWidget* w) mutable {
        auto* v = qobject_cast<orv::VerResultados*>(w);
        ASSERT_TRUE(v);
        vista = true;
        Procese();
        prueba(v);
    });
}

// PDF into `archivo`, then "No" to opening it.
inline void ElijaPdf(const QString& archivo) {
    ElijaSalida(&orv::OpcionExportar::Option1, archivo);
    orv::Guion().Mensaje(0);
}

// The format a file's first bytes show: "pdf", "htm", "xlsx" (a zip), "rtf",
// or the first bytes in hexadecimal when none of these.
inline QString FormatoDeBytes(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("(no se abre)");
    const QByteArray inicio = f.read(64);
    if (inicio.startsWith("%PDF")) return QStringLiteral("pdf");
    if (inicio.startsWith("PK\x03\x04")) return QStringLiteral("xlsx");
    if (inicio.startsWith("{\\rtf")) return QStringLiteral("rtf");
    const QByteArray pagina = inicio.trimmed().toLower();
    if (pagina.startsWith("<!doctype") || pagina.startsWith("<html")) return QStringLiteral("htm");
    return QString::fromLatin1(inicio.left(8).toHex());
}

}  // namespace orv::pruebas
