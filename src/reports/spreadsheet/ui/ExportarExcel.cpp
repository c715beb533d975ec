// ExportarExcel.cpp — the end of a spreadsheet export on a results screen.
#include "ExportarExcel.h"

#include "OpcionExcel.h"

#include "aqueduct/ModeloAcueducto.h"
#include "platform/Entorno.h"
#include "platform/Textos.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Ventanas.h"
#include "reports/motor/Exportacion.h"
#include "reports/spreadsheet/LibroAcueducto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"
#include "store/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

#include <new>
#include <optional>

namespace orv {

namespace {

// The workbook errors as the spreadsheet application reports them: the
// description under "Error <number>" (MensajeFalla).
void MuestreErrorLibro(int numero, const QString& descripcion) {
    // The wait cursor is lifted before the message opens, since the user has to answer it. The
    // text also stays in the shared MsgBox() state, and the next message overwrites it.
    PunteroNormal();
    MsgBox().Mensaje = MensajeFalla(descripcion);
    MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Error ") + QString::number(numero),
                   QStringLiteral("Control de Errores Ocurridos"), 0, 0, 2);
}

// Builds a workbook; a run-time failure while building it is reported and
// nothing is saved.
template <class F>
bool ArmeSinFallar(F arme) {
    // bad_alloc derives from std::exception, so its handler has to come first; in the other order
    // a shortage of memory would be shown as "Error 1004" instead of "Error 7". An exception of
    // any other kind goes on to the caller.
    try {
        arme();
        return true;
    } catch (const std::bad_alloc&) {
        MuestreErrorLibro(excel::ErrorSinMemoria, QStringLiteral("No hay memoria suficiente para crear el libro de Excel."));
    } catch (const std::exception& e) {
        MuestreErrorLibro(excel::ErrorAplicacionLibro,
                          QStringLiteral("No se pudo crear el libro de Excel: ") + QString::fromUtf8(e.what()) +
                              QLatin1Char('.'));
    }
    return false;
}

}  // namespace

// The file dialog and ArchivoLibroExcel both take the filter from here, so the type offered to the
// user and the one used to complete the name agree.
QString FiltroLibroExcel() {
    return ElEntorno().VersionExcel >= 12 ? QStringLiteral("Archivos Excel (*.xlsx)|*.xlsx;")
                                          : QStringLiteral("Archivos Excel 1997 - 2003 (*.xls)|*.xls;");
}

// Completes the chosen name by the filter's type and has it confirmed. No value means that no name
// was settled, and the exports then stop before building anything.
std::optional<QString> ArchivoLibroExcel(const QString& elegido, const QString& titulo) {
    return ConfirmeNombreGuardado(NombreSegunTipo(elegido, FiltroLibroExcel(), 0), QStringLiteral("Exportar a Excel..."),
                                  titulo);
}

// Returns whether the workbook was saved; the answer about opening it does not change the result.
bool GuardeLibroYPregunte(const excel::LibroExcel& libro, const QString& archivo, const QString& encabezado,
                          const QString& titulo, const std::function<void()>& guardado,
                          const AvisoProgreso& avance) {
    const excel::ResultadoGuardar r = libro.Guarde(archivo, avance);
    // Runs after a failed save as well as a good one, and before any message, so that the caller's
    // progress display is gone when the error or the question appears.
    if (guardado) guardado();
    PunteroNormal();
    if (!r.Correcto) {
        MuestreErrorLibro(r.Numero, r.Mensaje);
        return false;
    }
    MsgBox().Mensaje = QStringLiteral("¿Desea Abrir el Archivo Creado de Excel?");
    MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, encabezado, titulo, 1, 1, 1);
    // Only the answer 1 opens the document; with any other the file simply stays saved.
    if (MsgBox().RespuestaMensaje == 1) AbraDocumentoOAvise(archivo, encabezado, titulo);
    return true;
}

namespace {

// A grid of a screen as the workbook reads it, cell by cell, when it is saved.
class GridDePantalla final : public FuenteGrid {
public:
    // The separators are compared once, here. Both must match the user's for Numero to answer;
    // otherwise each cell is read through its text.
    explicit GridDePantalla(const Spread& s)
        : s_(s), comoElUsuario_(s.Modelo()->SeparadorDecimal() == ElEntorno().SeparadorDecimal &&
                                s.Modelo()->SeparadorMiles() == ElEntorno().SeparadorMiles) {}
    QString Texto(int c, int r) const override {
        QString t = s_.GetText(c, r);
        // Column 0 is the row header: one without text gets its row number, so row 7 reads "7".
        if (c == 0 && t.isEmpty()) t = QString::number(r);
        return t;
    }
    bool Rojo(int c, int r) const override { return s_.ForeColor(c, r) == QColor(255, 0, 0); }
    // A number cell's value as its text reads, without the text, where the
    // grid prints with the user's separators (the row headers keep theirs).
    bool Numero(int c, int r, double& v) const override {
        // The tests run left to right, so the model is not asked about a row header or when the
        // separators differ.
        return comoElUsuario_ && c > 0 && s_.Modelo()->NumeroMostrado(c, r, &v);
    }

private:
    // Held by reference: the grid must outlive the workbook's save, because its cells are read
    // then.
    const Spread& s_;
    bool comoElUsuario_;
};

}  // namespace

// Copies only the header texts; the body stays in the grid behind GridDePantalla. The grid must
// therefore stay alive and unchanged until the save ends.
GridExcel GridDeSpread(const Spread& s) {
    const int C = s.MaxCols();
    // At least one header row is taken, even when the grid reports none.
    const int H = std::max(1, s.ColHeaderRows());
    GridExcel g(C, H, s.MaxRows(), std::make_shared<GridDePantalla>(s));
    // Header row h lies at grid row FilaEncabezado + h - 1, so h = 1 reads FilaEncabezado itself
    // and h = 2 the row after it. Column 0, the corner over the row headers, is included.
    for (int h = 1; h <= H; ++h)
        for (int c = 0; c <= C; ++c) g.Encabezado(h, c) = s.GetText(c, FilaEncabezado + h - 1);
    return g;
}

DatosLibroEdificacion DatosDeGridsEdificacion(const ModeloProyecto& m, const ResultadosAnalisis& r,
                                              const Spread& Spread4, const Spread& Spread1, const Spread& Spread2,
                                              const Spread& Spread3, const Arreglo<std::int16_t>& filasUnidades,
                                              const Arreglo<std::int16_t>& filasLongitudes,
                                              const AvisoProgreso& aviso) {
    DatosLibroEdificacion d;
    DatosGeneralesLibro(m, r, filasUnidades, filasLongitudes, d);
    d.Predimensionado = GridDeSpread(Spread4);
    d.UnidadesGasto = GridDeSpread(Spread1);
    d.LongitudesEquivalentes = GridDeSpread(Spread2);
    d.PerdidasPresiones = GridDeSpread(Spread3);
    // One step of one: the grid bodies are not read here, so there are no rows to count.
    AviseFila(aviso, 1, 1);
    return d;
}

// `guardado` is called when no name is settled, when the build fails and when the save returns, so
// the caller can close its progress display there.
bool ExportarLibroEdificacion(const DatosLibroEdificacion& d, const QString& elegido, const ProgresoExcel& progreso,
                              const std::function<void()>& guardado, const AvisoProgreso& avance) {
    const QString titulo = QStringLiteral("Proyecto de Miravel");
    const std::optional<QString> archivo = ArchivoLibroExcel(elegido, titulo);
    if (!archivo) {
        if (guardado) guardado();
        return false;
    }
    excel::LibroExcel libro;
    if (!ArmeSinFallar([&] {
            try {
                ArmeLibroEdificacion(libro, Excel(), d, progreso, avance);
            } catch (...) {
                // Called before the exception reaches ArmeSinFallar, which shows the error
                // message; the progress display is closed by then.
                if (guardado) guardado();
                throw;
            }
        }))
        return false;
    // The save comes after the last step and is a step of its own: the bar
    // follows the rows written (the grids read), then, while the file is
    // packed, with no measure of how far it has gone, it is a busy one.
    AvisoProgreso guardando;
    // With neither callback given, `guardando` stays empty and the save runs without reporting.
    if (avance || progreso)
        guardando = [&avance, &progreso, nombrado = false](qint64 hecho, qint64 total) mutable {
            // The first report of the save moves the bar to 100 under the saving label; `nombrado`
            // keeps later reports from repeating it.
            if (!nombrado && progreso) progreso(100, EtiquetaGuardandoExcel());
            nombrado = true;
            if (avance) avance(hecho, total);
        };
    return GuardeLibroYPregunte(libro, *archivo, QStringLiteral("Abrir el Archivo con Excel"), titulo, guardado,
                                guardando);
}

bool ExportarPantallaExcelAcueducto(const ModeloAcueducto& m, const Spread& Spread1, const Spread& Spread2,
                                    const QString& demanda, const QString& elegido, QWidget* pantalla) {
    const QString titulo = QStringLiteral("Datos del Proyecto de Zuruvodera");
    const std::optional<QString> archivo = ArchivoLibroExcel(elegido, titulo);
    if (!archivo) return false;
    std::optional<ProgresoEspera> progreso;
    progreso.emplace(QStringLiteral("Exportando el libro de Excel..."), pantalla);
    const AvisoProgreso avance = progreso->Aviso();
    // Destroys the progress window. `avance` comes from that window, so nothing may report through
    // it afterwards.
    const auto guardado = [&progreso] { progreso.reset(); };
    // The workbook built, then the save's rows (the grids read), in one bar;
    // the packing of the file has no measure.  The save names its step.
    enum Etapa { Arme, Guarde };
    // The figures follow the order of Etapa, the build first and the save second; keep both lists
    // in step.
    const EtapasProgreso etapas(avance, {1, 3});
    bool nombrado = false;
    const AvisoProgreso guardando = [&](qint64 hecho, qint64 total) {
        if (!nombrado && progreso) progreso->Dialogo()->setLabelText(EtiquetaGuardandoExcel());
        nombrado = true;
        // A total of 0 marks the packing, which has no measure. It goes straight to the window,
        // past the stages, to show a busy bar.
        if (total > 0) etapas.Avance(Guarde, hecho, total);
        else avance(0, 0);
    };
    DatosLibroAcueducto d;
    d.ProyectoAcueducto = m.ProyectoAcueducto;
    d.CalculistaAcueducto = m.CalculistaAcueducto;
    d.Demanda = demanda;
    d.NodoPresionMinima = m.NodoPresionMinima;
    d.NodoPresionMaxima = m.NodoPresionMaxima;
    d.Tramos = GridDeSpread(Spread1);
    d.Nodos = GridDeSpread(Spread2);
    excel::LibroExcel libro;
    if (!ArmeSinFallar([&] {
            try {
                ArmeLibroAcueducto(libro, Excel(), d, etapas.De(Arme));
            } catch (...) {
                // Closes the window before the error message, then lets ArmeSinFallar report the
                // failure.
                guardado();
                throw;
            }
        }))
        return false;
    return GuardeLibroYPregunte(libro, *archivo, QStringLiteral("Abrir el Archivo con Excel..."), titulo, guardado,
                                guardando);
}

void ExportarExcelAcueducto(QWidget* pantalla, const ModeloAcueducto& m, const Spread& Spread1,
                            const Spread& Spread2, const QString& demanda) {
    // A first grid without rows ends the export before any dialog is shown.
    if (Spread1.MaxRows() == 0) return;
    if (!MuestreOpcionExcel(pantalla, LibroAnalisis::Acueducto)) return;
    const std::optional<ArchivoGuardado> archivo =
        PedirArchivoGuardar(pantalla, QStringLiteral("Exportar Pantalla Actual a EXCEL"), FiltroLibroExcel(),
                            QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("ReportesExportados")), true);
    if (!archivo) return;
    // Set only after both dialogs have been answered, so they appear under the normal cursor.
    CursorEspera espera;
    // The result is not needed here: failures have already been shown to the user.
    ExportarPantallaExcelAcueducto(m, Spread1, Spread2, demanda, archivo->Escrito, pantalla);
    // Also covers the return without a settled name, where no message has restored the cursor.
    PunteroNormal();
}

}  // namespace orv
