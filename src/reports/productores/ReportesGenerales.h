// ReportesGenerales.h — the general reports of a building project and of
// the catalogue, by kind (TipoReporte):
//
//   1 material take-off        Trabajo.mdb   Computos.rpt
//   2 hydropneumatic tank      Trabajo.mdb   Hidroneumatico.rpt
//   3 fixture catalogue        Trabajo.mdb   BDPiezas.rpt / BDPiezasFoto.rpt
//   4 fitting catalogue        Trabajo.mdb   BDConexiones.rpt / BDConexionesFoto.rpt
//   5 project data             Proyecto.mdb  DatosProyecto.rpt
//   6 fixtures per branch      Proyecto.mdb  PiezasRamales.rpt / PiezasRamalesFoto.rpt
//   7 fittings per branch      Proyecto.mdb  ConexionesRamales.rpt / ConexionesRamalesFoto.rpt
//
// Kinds 1 and 2 read their opener's grids and result boxes as shown and
// the project in memory; 3 and 4 only write the heading row (the catalogue
// tables are read from the live catalogue database); 5 to 7 copy the
// project file as last saved.  Headless.
#pragma once

#include <functional>

#include "TrabajoResultados.h"

#include "building/analysis/TanqueHidroneumatico.h"
#include "platform/Entorno.h"
#include "platform/Progreso.h"
#include "store/ModeloProyecto.h"

#include <QString>
#include <QStringList>

#include <array>

namespace orv::reportes {

// What the screen chose.
struct OpcionesGenerales {
    int tipo = 1;             // TipoReporte, 1 to 7
    bool color = true;        // "Formato a Color"
    bool imagenes = true;     // "Imprimir las Imagenes" (kinds 3, 4, 6 and 7)
    QString titulo;           // the title box, stored trimmed
};

// The take-off screen's four grids: column 1 the description, column 2
// the quantity (pieces; metres for the pipes).
struct FuenteComputos {
    RejillaTexto piezas, conexiones, reducciones, tuberias;
};

// The tank inputs and the seven result boxes as shown (pump flow, total,
// minimum, useful and maximum volume, pump and motor power).
struct FuenteHidro {
    DatosHidroneumatico datos;
    std::array<QString, 7> resultados;
};

// The title proposed for a kind ("COMPUTOS DE MATERIALES", ...).
QString TituloGeneral(int tipo);
// Whether the kind offers the picture variant.
bool OfreceImagenes(int tipo);
// The template of the kind, the picture variant when asked and offered.
QString PlantillaGeneral(int tipo, bool imagenes);
// The work database the kind writes (Trabajo.mdb or Proyecto.mdb).
QString BaseGeneral(int tipo, const Entorno& e);
// The catalogue database the kinds 3 and 4 read.
QString BaseCatalogo(const Entorno& e);
// The method line of the tank report (empty for an unknown method).
QString TextoMetodoHidro(int metodo);

// The refills, each in one transaction: the tables keep what they held
// when anything fails (ErrorReporte, ErrorRellenoTablas).
void LleneComputos(const QString& base, const OpcionesGenerales& o, const FuenteComputos& f, const ModeloProyecto& m,
                   const Entorno& e);
void LleneHidroneumatico(const QString& base, const OpcionesGenerales& o, const FuenteHidro& f, const ModeloProyecto& m,
                         const Entorno& e);
void LleneCatalogo(const QString& base, const OpcionesGenerales& o, const Entorno& e);
// Copies the seven tables of the project file `archivo` as saved, stamps
// colour, company and title on its general data row, and lists the
// fixtures and fittings of every branch, each saying whether its key has a
// picture (ImprePiezasRamales, ImpreConexionesRamales).  The rows of the
// project's picture tables come without their bytes: the pictures the
// report prints (in the class of a picture variant, the first picture of
// each key a branch names) are stored once, one row per key, in
// FotosPiezasRamales / FotosConexionesRamales, where the report reads
// them.  `aviso` hears how far the copy has gone, and `paso` where each
// statement or picture begun will end (so that a statement that copies
// large pictures can be shown moving); the steps a slow disk makes long
// are said through EmpieceEtapaRelleno (EtapasRelleno.h).  Touches nothing but its own
// connections: it may run on a thread of its own.
void LleneProyecto(const QString& base, const OpcionesGenerales& o, const QString& archivo, const Entorno& e,
                   const AvisoProgreso& aviso = {}, const std::function<void(qint64 hasta)>& paso = {});

}  // namespace orv::reportes
