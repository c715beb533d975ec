// ProyectoGrande.h — the generated building project of the benches: 5,000
// branches with 5 fixtures and 2 fittings each, saved from the template.
#pragma once

#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace orv::banco {

constexpr int Ramales = 5000;

// A riser feeding floors: every branch has up to three children, listed
// depth first, so tees leave end nodes of earlier branches.
inline void Genere(ModeloProyecto& m, int n = Ramales) {
    m.NumeroRamales = n;
    RedimensioneVariables(m);
    m.NombreNodo.Redimensionar(n + 1);
    m.AlturaNodo.Redimensionar(n + 1);
    int i = 0;
    std::function<void(const QString&, int)> rama = [&](const QString& desde, int nivel) {
        for (int hijo = 0; hijo < 3 && i < n; ++hijo) {
            ++i;
            const QString hasta = QStringLiteral("N%1").arg(i);
            m.NodoI(i) = desde;
            m.NodoJ(i) = hasta;
            m.LongitudReal(i) = 2.0 + (i % 7);
            m.OpcionDiseno(i) = static_cast<std::uint8_t>(i % 5 == 0);
            m.ValvulaR(i) = i % 97 == 0 ? 2.0 : 0.0;
            m.CotaPiso(i + 1) = (nivel % 4) * 3.0;
            m.NPiezas(i) = 5;
            for (int k = 1; k <= 5; ++k) {
                m.ClavePieza(k, i) = static_cast<std::int16_t>(k);
                m.NombrePieza(k, i) = QStringLiteral("PIEZA %1").arg(k);
                m.CantidadPieza(k, i) = 1;
                m.UnidadesGastoPieza(k, i) = 0.5 * k;
            }
            m.NConexiones(i) = 2;
            m.ClaveConexion(1, i) = 5;
            m.NombreConexion(1, i) = QStringLiteral("CODO 90");
            m.CantidadConexion(1, i) = 2;
            m.ClaveConexion(2, i) = 12;
            m.NombreConexion(2, i) = QStringLiteral("VÁLVULA");
            m.CantidadConexion(2, i) = 1;
            m.LongitudEquivalente(2, i) = 0.5;
            if (nivel < 9) rama(hasta, nivel + 1);
        }
    };
    rama(QStringLiteral("N0"), 0);
    m.NombreNodo(1) = m.NodoI(1);
    for (int k = 1; k <= n; ++k) m.NombreNodo(k + 1) = m.NodoJ(k);
}

// The generated project saved in a file of its own; `retoque` may change
// the model before it is saved.
struct Archivo {
    QTemporaryDir dir;
    QString ruta;
    explicit Archivo(int ramales = Ramales, const std::function<void(ModeloProyecto&)>& retoque = {}) {
        ruta = dir.filePath(QStringLiteral("grande.plm"));
        QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv"), ruta);
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        ModeloProyecto m;
        Genere(m, ramales);
        if (retoque) retoque(m);
        m.Archivo.Ruta = ruta;
        SalvarProyecto(m);
    }
};

// Every branch full: the thirty fixtures and thirty fittings a branch may hold.
inline void LleneRamales(ModeloProyecto& m) {
    for (int i = 1; i <= m.NumeroRamales; ++i) {
        m.NPiezas(i) = MaximoLineasRamal;
        m.NConexiones(i) = MaximoLineasRamal;
        for (int k = 1; k <= MaximoLineasRamal; ++k) {
            m.ClavePieza(k, i) = static_cast<std::int16_t>(1 + k % 20);
            m.NombrePieza(k, i) = QStringLiteral("PIEZA %1").arg(k);
            m.CantidadPieza(k, i) = 1;
            m.UnidadesGastoPieza(k, i) = 0.5;
            m.ClaveConexion(k, i) = static_cast<std::int16_t>(1 + k % 11);
            m.NombreConexion(k, i) = QStringLiteral("CONEXIÓN %1").arg(k);
            m.CantidadConexion(k, i) = 1;
        }
    }
}

// The largest legal project (32,766 branches) with every branch full.
inline Archivo& ProyectoGrandeLleno() {
    static Archivo a(32766, LleneRamales);
    return a;
}

inline Archivo& ProyectoGrande() {
    static Archivo a;
    return a;
}

// The generated project loaded into the program's model.
inline void Cargue() {
    ModeloProyecto& m = Proyecto();
    m.Archivo.Ruta = ProyectoGrande().ruta;
    m.Archivo.Titulo = QStringLiteral("grande.plm");
    ValoresIniciales(m, Resultados());
    AbrirBaseProyecto(m);
    LeerProyecto(m);
}

}  // namespace orv::banco
