// RedesPrueba.h — a data folder of its own for the network screen tests,
// with network files made from the templates or from a small model.
#pragma once

#include "MenuPrueba.h"
#include "RedPrueba.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/CalculoMalla.h"
#include "aqueduct/ModeloAcueducto.h"
#include "aqueduct/ui/ComandosAcueducto.h"
#include "aqueduct/ui/EstadoPantallasAcu.h"
#include "building/entry/comandos/ComandosProyecto.h"
#include "platform/Entorno.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orv::pruebas {

class CarpetaRedes {
public:
    CarpetaRedes() {
        QDir(dir_.path()).mkpath(QStringLiteral("Trabajo"));
        QDir(dir_.path()).mkpath(QStringLiteral("Redes"));
        ElEntorno().DirectorioDatos = dir_.path();
        ElEntorno().RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
        ElEntorno().SeparadorDecimal = QLatin1Char('.');
        ElEntorno().SeparadorMiles = QLatin1Char(',');
    }
    ~CarpetaRedes() { ElEntorno().DirectorioDatos.clear(); }

    QString Ruta(const QString& nombre) const { return QDir(dir_.path()).filePath(QStringLiteral("Redes/") + nombre); }

    // A copy of a template of the program folder ("Maturin.orv", "Varsen.orv", "Malla.orv").
    QString Copia(const QString& plantilla, const QString& nombre) const {
        const QString ruta = Ruta(nombre);
        QFile::remove(ruta);
        [&] { ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + plantilla, ruta)) << ruta.toStdString(); }();
        QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
        return ruta;
    }

    // A network file holding the model `m` (saved over an empty template).
    QString Guarde(ModeloAcueducto m, const QString& nombre) const {
        m.Archivo.Ruta = Copia(QStringLiteral("Malla.orv"), nombre);
        const ResultadoArchivo r = SalvarProyectoAcueducto(m);
        [&] { ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString(); }();
        return m.Archivo.Ruta;
    }

    static QByteArray Bytes(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
};

// The program's network model reset and loaded from `ruta`.  A file that
// does not load stops the test: call it inside ASSERT_NO_FATAL_FAILURE.
inline ModeloAcueducto& CargueRed(const QString& ruta) {
    ModeloAcueducto& m = ElAcueducto();
    m = ModeloAcueducto{};
    m.Archivo.Ruta = ruta;
    m.Archivo.Titulo = QFileInfo(ruta).fileName();
    const ResultadoArchivo r = LeerProyectoAcueducto(m);
    [&] { ASSERT_TRUE(r.Correcto) << ruta.toStdString() << ": " << r.Mensaje.toStdString(); }();
    return m;
}

// The network as its file `archivo` holds it, solved for the average
// demand, into `r`; a file that does not load or a network that does not
// solve stops the test (call it inside ASSERT_NO_FATAL_FAILURE).
inline void RedResuelta(const QString& archivo, ModeloAcueducto& r) {
    r = ModeloAcueducto{};
    r.Archivo.Ruta = archivo;
    const ResultadoArchivo leido = LeerProyectoAcueducto(r);
    ASSERT_TRUE(leido.Correcto) << archivo.toStdString() << ": " << leido.Mensaje.toStdString();
    r.CasoDemanda = 1;
    ASSERT_TRUE(CalculeMalla(r)) << r.MensajeErrorCalculo.toStdString();
}

// A fixture for the main window's network commands: the window `m` in
// network mode, with the project's and the network's commands, on a blank
// network; `redes` is the data folder's "Redes", made.
class MenuAcueductoPrueba : public pruebas::PruebaMenu {
protected:
    MenuAcueductoPrueba() : PruebaMenu({RegistreComandosProyecto, RegistreComandosAcueducto}) {}
    void SetUp() override {
        ElAcueducto() = ModeloAcueducto{};
        PantallasAcu() = EstadoPantallasAcu{};
        PruebaMenu::SetUp();
        if (HasFatalFailure()) return;
        m->Tab1Click(2);
        redes = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Redes"));
        QDir().mkpath(redes);
    }
    void TearDown() override {
        PruebaMenu::TearDown();
        ElAcueducto() = ModeloAcueducto{};
    }

    QString redes;
};

// A small looped network: tank T (level 100) feeding a square A-B-C-D;
// tramo 2 is entered from B to A, against its flow.
inline ModeloAcueducto RedCuadrada() {
    ModeloAcueducto m;
    m.OpcionConsumo = 2;
    PongaTramos(m, {{"T", "A", 50, 0.2, 120}, {"B", "A", 100, 0.15}, {"B", "C", 100, 0.1}, {"D", "C", 100, 0.15},
                    {"A", "D", 100, 0.1}});
    PongaNodos(m, {{"T", 0, 60, 100}, {"A", 2, 50, 0}, {"B", 3, 52, 0}, {"C", 4, 48, 0}, {"D", 1, 50, 0}});
    return m;
}

}  // namespace orv::pruebas
