// EstadoAnalisisRed.h — shared state of the building results screen and
// the windows it opens: the screen's one instance, the branch handed to
// the comment window, the take-off flag, and the doors to the screens of
// other modules that the results screen opens (reports, workbook export,
// take-off; the data screen can be replaced too).  A door nobody set shows
// a notice.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace orv {

class AnalisisRed;

struct EstadoAnalisisRed {
    // The open results screen, nullptr when none (released on unload).
    AnalisisRed* Pantalla = nullptr;
    // The branch shown by the comment window.
    std::int16_t RamalComentario = 0;
    // 1 while the take-off screen is open from the results screen.
    std::uint8_t ComputosDesdeAnalisis = 0;

    // Shows the project data screen modally over `padre` (EdicionDesdeAnalisis
    // is already 1); unset, the screen shows DatosRamales itself.
    std::function<void(QWidget* padre)> EditarDatos;
    // Shows the results reports (ImpreResultados) over the screen.
    std::function<void(AnalisisRed&)> Reportes;
    // Shows the workbook options; true when accepted.  Unset: OpcionExcel.
    std::function<bool(AnalisisRed&)> OpcionesExcel;
    // Writes the four grids into a workbook.  Unset: the screen's own
    // ExportarPantallaExcel.
    std::function<void(AnalisisRed&, const QString& archivo)> ExportarExcel;
    // Shows the take-off screen (Computos).
    std::function<void(AnalisisRed&)> Listado;
    // Rewrites the main window's building caption after Abrir.
    std::function<void()> TituloPrincipal;
};

EstadoAnalisisRed& EstadoResultados();

}  // namespace orv
