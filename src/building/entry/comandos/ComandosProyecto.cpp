// ComandosProyecto.cpp — New, Open, Modify, Save As and Delete of building
// project files, as the main window runs them.
#include "ComandosProyecto.h"

#include "building/entry/CompatibilidadNodos.h"
#include "building/entry/EstadoEntrada.h"
#include "building/entry/TextosEntrada.h"
#include "building/entry/ui/DatosRamales.h"
#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"
#include "platform/Textos.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Herramientas.h"
#include "platform/ui/Ventanas.h"
#include "shell/EstadoPrograma.h"
#include "shell/MenuPrincipal.h"
#include "shell/TablaComandos.h"
#include "store/ArchivoProyecto.h"
#include "store/GeneralADO.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"
#include "store/ui/CargaProyecto.h"
#include "store/ui/MensajesProyecto.h"
#include "store/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace orv {

namespace {

const QString FiltroPlm = QStringLiteral("*.plm|*.plm");
const QString TituloEliminar = QStringLiteral("Eliminar Proyecto Existente...");

QString CarpetaProyectos() { return QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Proyectos")); }

// The save dialog of New and Save As, with the extension given before the
// replace question.  Cancel: std::nullopt; "No" to replacing a file that the
// extension named: the dialog again.
std::optional<QString> PidaProyectoNuevo(MenuPrincipal& m, const QString& titulo, const QString& filtro,
                                         const QString& encabezado, const NombreRehusado& rehusado = {}) {
    return PidaNombreGuardado(&m, titulo, filtro, CarpetaProyectos(), encabezado, TituloProyectoMiravel, rehusado);
}

void MostrarDatosRamales(MenuPrincipal& m) {
    Entrada().EdicionDesdeAnalisis = 0;
    // Filling the branch grid of a large project is part of opening it.
    auto progreso = std::make_unique<ProgresoEspera>(QStringLiteral("Abriendo el proyecto..."), &m);
    {
        DatosRamales pantalla(&m);
        progreso.reset();
        EjecutarModal(pantalla);
    }
    // The edits were saved or given up as the screen closed.  Given up, the
    // project's arrays go back (the next command reads the file again; its
    // name and title stay); saved, or never edited, they stay as the file
    // holds them, so that Save As can still write the project whole if
    // another program cuts the file meanwhile.  The file stays held either
    // way, so that Save As still has it whole if another program moves or
    // deletes it.
    if (!ModeloRetenido(Proyecto())) ValoresIniciales();
}

void AvisoArchivo(const QString& texto, const QString& encabezado) {
    MsgBox().Mensaje = texto;
    MostrarMensaje(MsgBox().Mensaje, encabezado, TituloProyectoMiravel, 0, 0, 3);
}

}  // namespace

void NuevoProyecto(MenuPrincipal& m) {
    const auto elegido = PidaProyectoNuevo(m, QStringLiteral("Crear un Nuevo Proyecto"),
                                           QStringLiteral("Miravel (*.plm)|*.plm"), QStringLiteral("Crear un Nuevo Proyecto..."));
    if (!elegido) {
        PunteroNormal();
        return;
    }
    const QString& ruta = *elegido;
    const QString plantilla = QDir(ElEntorno().RutaPrograma).filePath(QStringLiteral("Imagen/Proyecto.orv"));
    // A project that could not be created is reported before any typing;
    // the file it would have replaced stays as it was.
    QString motivo;
    bool copiado = false;
    {
        CursorEspera espera;
        copiado = CopieArchivoEntero(plantilla, ruta, &motivo);
    }
    if (!copiado) {
        AvisoArchivo(MensajeNoSeCreo(QFileInfo(ruta).fileName(), QStringLiteral("Proyecto.orv"), motivo),
                     QStringLiteral("Crear un Nuevo Proyecto..."));
        return;
    }
    ModeloProyecto& p = Proyecto();
    ValoresIniciales();
    p.Archivo.HagaActual(ruta);
    m.EscribaTituloEdificacion();
    p.ProyectoModificado = true;   // a new project starts as modified
    MostrarDatosRamales(m);
    m.SSActiveToolBars1->Habilitado(QStringLiteral("ID_M1_SalvarComo"), true);
}

void AbrirProyecto(MenuPrincipal& m) {
    const auto elegido =
        PedirArchivoAbrir(&m, QStringLiteral("Abrir un Proyecto Existente"), FiltroPlm, CarpetaProyectos());
    if (!elegido) return;
    // The chosen file is the current project from now on, held; one whose
    // companions are refused is said at once, and the current one stays.
    if (!ElijaProyecto(Proyecto().Archivo, *elegido)) return;
    m.EscribaTituloEdificacion();
    m.SSActiveToolBars1->Habilitado(QStringLiteral("ID_M1_SalvarComo"), true);
}

void ModificarProyecto(MenuPrincipal& m) {
    ModeloProyecto& p = Proyecto();
    if (p.Archivo.Titulo.trimmed().isEmpty()) {
        AbrirProyecto(m);
        if (p.Archivo.Titulo.trimmed().isEmpty()) return;
    }
    ValoresIniciales();
    if (!CargueProyecto(p)) {
        m.EscribaTituloEdificacion();
        return;
    }
    MostrarDatosRamales(m);
}

void SalvarComo(MenuPrincipal& m) {
    ModeloProyecto& p = Proyecto();
    for (;;) {
        // The own name is refused in the dialog while the project's file
        // stands there; where nothing stands any more it puts the file back.
        const auto elegido = PidaProyectoNuevo(m, p.Archivo.Titulo + QStringLiteral("  Salvarlo como..."),
                                               FiltroPlm, QStringLiteral("Salvar Proyecto Como..."),
                                               NombrePropioRehusado(p.Archivo.Ruta, p.Archivo.Titulo));
        if (!elegido) {
            PunteroNormal();
            return;
        }
        const QString& ruta = *elegido;
        const QString titulo = QFileInfo(ruta).fileName();
        // The project as the program holds it (also when the file was moved
        // or deleted since it was opened), else the file; held until the
        // copy has taken the chosen name whole, then the copy is held.  A
        // file another program cut no longer holds it whole: while the
        // program holds the project in memory, it is written from the
        // template with it, as the data screen's offer writes it, and what
        // could not be carried is said.
        p.TablaProyecto.Cerrar();
        const QString anterior = p.Archivo.Titulo;
        QString motivo, aviso;
        bool copiado = false;
        {
            CursorEspera espera;
            copiado = !p.Archivo.Entero(ClaseProyecto()) && ModeloRetenido(p)
                          ? SalvarProyectoComo(p, ruta, &motivo, &aviso)
                          : p.Archivo.CopieComo(ruta, ClaseProyecto(), motivo);
        }
        m.EscribaTituloEdificacion();
        if (!copiado) {
            AvisoArchivo(MensajeNoSeSalvo(anterior, titulo, motivo), QStringLiteral("Salvar Proyecto Como..."));
            return;
        }
        if (!aviso.isEmpty()) {
            MsgBox().Mensaje = QStringLiteral("Proyecto: ") + titulo + QLatin1Char('\n') + aviso;
            MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Salvar Proyecto Como..."), TituloProyectoMiravel, 0, 0, 2);
        }
        return;
    }
}

void EliminarProyectos(MenuPrincipal& m) {
    // In aqueduct mode the town-network files are deleted by the network
    // module's own branch of this command.
    if (Estado().ModoRed == 1) {
        if (AccionComando red = ComandoRegistrado(QStringLiteral("EliminarProyectosACU"))) red(m);
        return;
    }
    ModeloProyecto& p = Proyecto();
    const auto elegido = PedirArchivoAbrir(&m, QStringLiteral("Eliminar Proyectos Existentes..."), FiltroPlm,
                                           CarpetaProyectos());
    if (!elegido) return;
    const QFileInfo f(*elegido);
    const QString titulo = f.fileName();

    MsgBox().Mensaje = MensajeEliminarProyecto1(titulo);
    MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, TituloEliminar, TituloProyectoMiravel, 1, 0, 2);
    if (MsgBox().RespuestaMensaje == 1) {
        MsgBox().Mensaje = MensajeEliminarProyecto2(titulo);
        MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, TituloEliminar, TituloProyectoMiravel, 1, 1, 2);
        if (MsgBox().RespuestaMensaje == 1) {
            const bool esActual =
                !p.Archivo.Titulo.trimmed().isEmpty() && MismoTitulo(p.Archivo.Titulo, titulo);
            if (esActual) {
                p.TablaProyecto.Cerrar();
                p.Archivo.Suelte();
            }
            if (!QFile::remove(f.absoluteFilePath()) && f.exists()) {
                // Not deleted: say so, and the current project stays current.
                AvisoArchivo(QStringLiteral("No se Pudo Eliminar el Proyecto: ") + titulo, TituloEliminar);
            } else if (esActual) {
                p.Archivo.Cierre();
                m.SSActiveToolBars1->Habilitado(QStringLiteral("ID_M1_SalvarComo"), false);
            }
        }
    }
    m.EscribaTituloEdificacion();
}

void RegistreComandosProyecto() {
    RegistreComando(QStringLiteral("NuevoProyecto"), [](MenuPrincipal& m) { NuevoProyecto(m); });
    RegistreComando(QStringLiteral("AbrirProyecto"), [](MenuPrincipal& m) { AbrirProyecto(m); });
    RegistreComando(QStringLiteral("ModificarProyecto"), [](MenuPrincipal& m) { ModificarProyecto(m); });
    RegistreComando(QStringLiteral("SalvarComo"), [](MenuPrincipal& m) { SalvarComo(m); });
    RegistreComando(QStringLiteral("EliminarProyectos"), [](MenuPrincipal& m) { EliminarProyectos(m); });
}

}  // namespace orv
