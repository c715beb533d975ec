// ComputosMateriales.h — the material take-off of a building project, read
// from the project file as saved: fixtures by name, fittings by type and
// pipe diameter (then the catalogue's own fittings by name), reducers by
// text, and pipe length by diameter.
//
// Only the rows the analysis uses are counted: the branches numbered 1 to
// 32,766, and of the fixture and fitting lines of branch i only those at
// positions 1 to NPiezas(i) / NConexiones(i) (at most 30), as the project
// save writes them.  Lines of a branch that does not exist are left out.
// Diameter labels are compared trimmed.  A line's quantity counts as the
// project loader reads it (a whole number of 0..32767, else 0); quantities
// are summed in 64 bits and no list is capped.
#pragma once

#include "platform/BaseDatos.h"
#include "platform/Progreso.h"

#include <QString>

#include <vector>

namespace orv {

struct FilaComputo {
    QString Descripcion;
    qint64 Cantidad = 0;     // pieces (fixtures, fittings, reducers)
    double Longitud = 0;     // m (pipes)
};

struct ComputosProyecto {
    std::vector<FilaComputo> Piezas;
    std::vector<FilaComputo> Conexiones;
    std::vector<FilaComputo> Reducciones;
    std::vector<FilaComputo> Tuberias;
};

// Name of the automatic fitting types 1..10 (10 stands for keys 10 and 11).
QString NombreTipoConexion(int clave);

// The four lists.  A closed connection or a file without the tables gives
// empty lists.  CalculeComputos tells through `aviso` how far it has gone.
std::vector<FilaComputo> ComputosPiezas(Conexion& base);
std::vector<FilaComputo> ComputosConexiones(Conexion& base);
std::vector<FilaComputo> ComputosReducciones(Conexion& base);
std::vector<FilaComputo> ComputosTuberias(Conexion& base);
ComputosProyecto CalculeComputos(Conexion& base, const AvisoProgreso& aviso = {});

}  // namespace orv
