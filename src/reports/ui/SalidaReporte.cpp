// SalidaReporte.cpp — the common output step of the report producers.
#include "SalidaReporte.h"

#include "OpcionExportar.h"
#include "VerResultados.h"

#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Ventanas.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Exportacion.h"
#include "reports/productores/EstadoReportes.h"
#include "store/ui/MsgBox.h"

#include <QDir>
#include <QWidget>

#include <new>

namespace orv {

using namespace reportes;

// Takes a report from its opened template to the screen or to a file, and tells the user when that
// fails. A producer enters through ProduzcaReporte, whose prepare step fills the work tables and
// calls AbraReporte; that leaves the report in ElEstadoReportes().Reporte, where SalidaReporte
// picks it up. SalidaReporte asks for the output, runs it and then releases the report, on success
// as on error. The message functions restore the pointer before they show their box.
void MuestreErrorReporte(const ErrorReporte& e, const QString& encabezado) {
    PunteroNormal();
    MsgBox().Mensaje = e.Mensaje();
    MostrarMensaje(MsgBox().Mensaje, encabezado, QStringLiteral("Proyecto de Miravel"), 0, 0, 2);
}

QString TextoSinMemoria(SalidaSinMemoria donde) {
    switch (donde) {
    case SalidaSinMemoria::Vista:
        return QStringLiteral("No hay memoria suficiente para mostrar el reporte.\n"
                              "Cierre otros programas, o exporte el reporte a un archivo, e intente de nuevo.");
    case SalidaSinMemoria::Impresora:
        return QStringLiteral("No hay memoria suficiente para imprimir el reporte.\n"
                              "Cierre otros programas, o exporte el reporte a un archivo, e intente de nuevo.");
    // Leaves the switch for the text below, which does not suggest exporting to a file, since that
    // is what failed.
    case SalidaSinMemoria::Archivo: break;
    }
    return QStringLiteral("No hay memoria suficiente para escribir el reporte en el archivo.\n"
                          "Cierre otros programas e intente de nuevo.");
}

void MuestreSinMemoria(const QString& encabezado, SalidaSinMemoria donde) {
    PunteroNormal();
    MsgBox().Mensaje = TextoSinMemoria(donde);
    MostrarMensaje(MsgBox().Mensaje, encabezado, QStringLiteral("Proyecto de Miravel"), 0, 0, 2);
}

void AbraCarpetaExportados() {
    CursorEspera espera;
    AbrirConEscritorio(QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("ReportesExportados")));
}

void AbraArchivoExportado(const QString& archivo, const QString& encabezado) {
    AbraDocumentoOAvise(archivo, encabezado);
    PunteroNormal();
}

void AbraReporte(const QString& carpeta, const QString& plantilla, const QString& base, bool subreportes) {
    EstadoReportes& st = ElEstadoReportes();
    // The earlier report goes first, so if the opening below throws, the shared state holds no
    // report instead of an old one.
    st.Reporte.reset();
    auto r = Reporte::Abrir(QDir(QDir(ElEntorno().RutaPrograma).filePath(carpeta)).filePath(plantilla));
    // The tables are located while the report is still local. It enters the shared state only when
    // everything has succeeded, so SalidaReporte cannot find one that is half prepared.
    r->UbicarTablas(base);
    if (subreportes) r->UbicarSubreportes(base);
    st.Reporte = std::move(r);
}

namespace {

// Pages of a preview that take longer than a blink to give back.
constexpr std::size_t kPaginasQueTardan = 2000;

}  // namespace

void SalidaReporte(QWidget* productor, const EncabezadosSalida& encabezados) {
    EstadoReportes& st = ElEstadoReportes();
    {
        // The inner block destroys the dialog before the windows are repainted and the long work
        // begins.
        OpcionExportar opcion(productor);
        EjecutarModal(opcion);
    }
    if (!st.ExportacionAceptada) return;   // the report stays open until the next one
    // The acceptance is used up here, so it cannot count for a later report.
    st.ExportacionAceptada = false;
    AtiendaPintura(true);   // what the closed dialog covered, before the long step
    if (!st.Reporte) return;
    // Worked out before the try block, so that the handler for lack of memory can say what was
    // being produced.
    const SalidaSinMemoria salida =
        st.FormatoExportacion == SalidaVista ? SalidaSinMemoria::Vista : SalidaSinMemoria::Archivo;
    try {
        if (st.FormatoExportacion == SalidaVista) {
            // Laid out before the screen shows, so an error is reported here.
            {
                // The progress display ends with its block, before the preview opens. An error in
                // the layout goes straight to the handlers below and the preview is not shown.
                ProgresoEspera progreso(QStringLiteral("Preparando el reporte..."), productor);
                st.Reporte->Previa(progreso.Aviso());
            }
            {
                VerResultados vista(productor);
                EjecutarModal(vista);
            }
            // A long report's pages take a while to go.
            if (st.Reporte && st.Reporte->PaginasHechas() > kPaginasQueTardan) {
                // Reached only above the limit: 2001 pages are released here with a progress
                // display, while 2000 are left to the plain reset at the end. The pointer is
                // tested again because the preview has run in between.
                ProgresoEspera progreso(QStringLiteral("Cerrando el reporte..."), productor);
                st.Reporte->Suelte(progreso.Aviso());
                DevuelvaMemoriaLibre();
            }
        } else {
            {
                ProgresoEspera progreso(QStringLiteral("Exportando el reporte..."), productor);
                // The question about opening the file comes only after this returns; an export
                // that throws skips it.
                st.Reporte->Exportar(st.FormatoExportacion, st.ArchivoExportado, progreso.Aviso());
            }
            PunteroNormal();
            MsgBox().Mensaje = QStringLiteral("¿Desea Abrir el Archivo ") + st.TituloArchivoExportado + QStringLiteral("?");
            MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, encabezados.abrir,
                                                       QStringLiteral("Proyecto de Miravel"), 1, 1, 1);
            if (MsgBox().RespuestaMensaje == 1) AbraArchivoExportado(st.ArchivoExportado, encabezados.abrir);
        }
    } catch (const ErrorReporte& e) {
        // The report is released before the message, and the return ends the matter here, so
        // ProduzcaReporte does not show the same error a second time.
        st.Reporte.reset();
        DevuelvaMemoriaLibre();
        MuestreErrorReporte(e, encabezados.error);
        return;
    } catch (const std::bad_alloc&) {
        // What was laid out goes first, so that the message can show.
        st.Reporte.reset();
        DevuelvaMemoriaLibre();
        MuestreSinMemoria(encabezados.error, salida);
        return;
    }
    // The report's rows and pages are gone with it; so is the room they took.
    st.Reporte.reset();
    DevuelvaMemoriaLibre();
    PunteroNormal();
}

void ProduzcaReporte(QWidget* productor, const std::function<void()>& prepare, const EncabezadosSalida& encabezados) {
    try {
        // An ErrorReporte thrown by this step skips the output choice, so the user is not asked
        // for a format for a report that did not open. The pointer is restored below on both
        // paths.
        prepare();
        SalidaReporte(productor, encabezados);
    } catch (const ErrorReporte& e) {
        MuestreErrorReporte(e, encabezados.error);
    }
    PunteroNormal();
}

}  // namespace orv
