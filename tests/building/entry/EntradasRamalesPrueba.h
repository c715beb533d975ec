// EntradasRamalesPrueba.h — the fixture of the branch entry screen tests:
// the catalogue copied from the program folder and opened, a project of a
// few branches in memory and in a file, a screen opened on a branch, and a
// small BMP picture.
#pragma once

#include "AyudaEntrada.h"
#include "../../store/AyudaPruebas.h"

#include "building/entry/EstadoEntrada.h"
#include "building/entry/ui/DatosRamales.h"
#include "catalogue/CapturaCatalogo.h"
#include "shell/EstadoPrograma.h"
#include "store/BaseDatosCatalogo.h"
#include "store/ui/BuscarPartida.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QImage>

#include <algorithm>
#include <memory>

namespace orv::pruebas {

inline QByteArray Bmp(QColor color) {
    QImage i(16, 12, QImage::Format_RGB32);
    i.fill(color);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "BMP");
    return b;
}

class EntradasRamales : public EntradaPrueba {
protected:
    void SetUp() override {
        EntradaPrueba::SetUp();
        catalogo_ = QDir(datos_.path()).filePath(QStringLiteral("catalogo.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), catalogo_));
        QFile(catalogo_).setPermissions(QFile(catalogo_).permissions() | QFileDevice::WriteOwner);
        AbrirBaseCatalogo(catalogo_);
        AbrirTablaPiezas();
        AbrirTablaConexiones();
        Estado().CatalogoDesdeRamal = 0;
        AbridorCatalogoPiezas() = nullptr;
        AbridorCatalogoConexiones() = nullptr;
    }
    void TearDown() override {
        BasesDatos().TablaPiezas.Cerrar();
        BasesDatos().TablaConexiones.Cerrar();
        BasesDatos().BaseCatalogo.Cerrar();
        AbridorCatalogoPiezas() = nullptr;
        AbridorCatalogoConexiones() = nullptr;
        EntradaPrueba::TearDown();
    }
    // A project of n branches in memory and in a file from the template;
    // branch i holds i fixtures (keys 1..i) and one fitting.
    void Modelo(int n) {
        ruta_ = CreeProyecto(QStringLiteral("entradas.plm"));
        ModeloProyecto& m = Proyecto();
        m.NumeroRamales = static_cast<std::int16_t>(n);
        RedimensioneVariables(m);
        for (int i = 1; i <= n; ++i) {
            m.NodoI(i) = QStringLiteral("N%1").arg(i - 1);
            m.NodoJ(i) = QStringLiteral("N%1").arg(i);
            m.NPiezas(i) = static_cast<std::int16_t>(std::min(i, 5));
            for (int k = 1; k <= m.NPiezas(i); ++k) {
                m.ClavePieza(k, i) = static_cast<std::int16_t>(k);
                m.NombrePieza(k, i) = QStringLiteral("P%1.%2").arg(i).arg(k);
                m.UnidadesGastoPieza(k, i) = 0.5 * k;
                m.CantidadPieza(k, i) = static_cast<std::int16_t>(k);
            }
            m.NConexiones(i) = 1;
            m.ClaveConexion(1, i) = 5;
            m.NombreConexion(1, i) = QStringLiteral("CODO");
            m.CantidadConexion(1, i) = 2;
            m.OpcionAutomatico(1, i) = false;   // shown as automatic all the same
        }
    }
    // Puts rows into the project's file as it stood when the program read
    // it (through a connection of the test's own), then the held file's
    // fingerprint is taken anew, as the program's read takes it.
    void EscribaProyecto(const QByteArray& sql) {
        ASSERT_NO_FATAL_FAILURE(Ejecutar(ruta_, sql));
        Proyecto().Archivo.AnoteLectura();
    }
    template <class P>
    std::unique_ptr<P> Abra(int ramal, DatosRamales* datos = nullptr) {
        Entrada().RamalActual = static_cast<std::int16_t>(ramal);
        auto p = std::make_unique<P>(datos);
        p->show();
        QApplication::processEvents();
        return p;
    }
    static QString Fila(Spread* s, int f) {
        return QStringLiteral("%1|%2|%3|%4").arg(s->GetText(1, f), s->GetText(3, f), s->GetText(4, f), s->GetText(5, f));
    }
    QString catalogo_, ruta_;
};

}  // namespace orv::pruebas
