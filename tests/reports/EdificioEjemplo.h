// EdificioEjemplo.h — the small example building the report tests fill
// their work tables from: the heading of the project, the results of its
// three branches A-B, B-C, C-D and the four grids of the results screen.
#pragma once

#include "ApoyoReportes.h"

#include "platform/Entorno.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QDate>
#include <QString>

namespace orv::pruebas {

// The user, edition and separators ("," decimal, "." thousands) of the
// environment and the project's name, location, calculist and date.
inline void EncabezadoEjemplo(orv::Entorno& e, orv::ModeloProyecto& m) {
    e.UsuarioPrograma = QStringLiteral("Ingeniería Pérez");
    e.TextoEdicion = QStringLiteral("2024");
    e.SeparadorDecimal = QLatin1Char(',');
    e.SeparadorMiles = QLatin1Char('.');
    m.NombreProyecto = QStringLiteral("Edificio Las Acacias");
    m.UbicacionProyecto = QStringLiteral("Mérida");
    m.Calculista = QStringLiteral("Ing. Núñez");
    m.FechaProyecto = QDate(2026, 3, 9);
}

// Three branches fed at node 1 with 14,25 m and 1,37 l/s; the critical
// node `critico` (named `nombre`) is left with 6,5 m.
inline void RedEjemplo(orv::ModeloProyecto& m, orv::ResultadosAnalisis& r, int critico, const QString& nombre) {
    m.OpcionPresionInicial = 2;
    m.NumeroRamales = 3;
    r.NodoInicioRamal.Redimensionar(4);
    r.NodoInicioRamal(1) = 1;
    r.PresionNodo.Redimensionar(critico + 1);
    r.PresionNodo(1) = 14.25;
    r.PresionNodo(critico) = 6.5;
    r.GastoProbable.Redimensionar(3);
    r.GastoProbable(1) = 1.37;
    r.NodoCritico = critico;
    r.NombreNodoCritico = nombre;
}

// The results screen's grids for those branches, as their cells show them.
inline void RejillasEjemplo(Rejilla& unidades, Rejilla& longitudes, Rejilla& presiones, Rejilla& predim) {
    // Fixture units: branch 3 (C-D) then 2 (B-C) then 1 (A-B), last first.
    unidades.filas = {
        {"D", "C", "Lavamanos", "2", "0,75", "1,50", "", "", ""},
        {"", "", "Ducha", "1", "1,50", "1,50", "3,00", "0,20", "3"},
        {"C", "B", "Fregadero", "1", "2,00", "2,00", "5,00", "0,35", "2"},
        {"B", "A", "", "", "", "", "5,00", "1.234,56", "1"},
    };
    longitudes.filas = {
        {"A", "B", "Codo 90°", "3/4\"", "2", "0,60", "1,20", "", ""},
        {"", "", "Reducción 1\" x 3/4\"", "3/4\"", "1", "0,30", "0,30", "1,50", "1"},
        {"B", "C", "Tee", "1/2\"", "1", "1,00", "1,00", "1,00", "2"},
        {"C", "D", "", "1/2\"", "", "", "", "0,00", "3"},
    };
    presiones.filas = {
        {"A", "B", "1,37", "1\"", "3,00", "1,50", "4,50", "1,20", "0,0812", "0,37", "14,25", "13,88", "-3,00", "", "16,88"},
        {"B", "C", "0,35", "3/4\"", "2,00", "1,00", "3,00", "0,90", "0,0500", "0,15", "13,88", "13,73", "", "2,00", "11,73"},
        {"C", "D", "0,20", "1/2\"", "1,00", "0,00", "1,00", "0,80", "0,0700", "0,07", "13,73", "13,66", "", "", "6,50"},
    };
    predim.filas = {
        {"A", "B", "5,00", "1,37", "1\"", "2,70", "1\"", "2,70", "Montante principal"},
        {"B", "C", "5,00", "0,35", "3/4\"", "1,23", "3/4\"", "1,23", ""},
        {"C", "D", "3,00", "0,20", "1/2\"", "1,58", "3/4\"", "0,70", "Diámetro mínimo"},
    };
}

}  // namespace orv::pruebas
