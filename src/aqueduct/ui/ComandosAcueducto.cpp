// ComandosAcueducto.cpp — New, Open, Modify, Analysis, Save As and Delete of
// town-network files, as the main window runs them in aqueduct mode.
#include "ComandosAcueducto.h"

#include "AnalisisACU.h"
#include "DatosAcueducto.h"
#include "EstadoPantallasAcu.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/ModeloAcueducto.h"
#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"
#include "platform/Textos.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Herramientas.h"
#include "platform/ui/Ventanas.h"
#include "reports/spreadsheet/ui/ExportarExcel.h"
#include "reports/ui/ImpreAcueducto.h"
#include "reports/ui/ImpreDatosAcueducto.h"
#include "shell/MenuPrincipal.h"
#include "shell/TablaComandos.h"
#include "store/GeneralADO.h"
#include "store/ui/MensajesProyecto.h"
#include "store/ui/MsgBox.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv {

namespace {

const QString FiltroAcu = QStringLiteral("*.ACU|*.acu");
const QString IdSalvar = QStringLiteral("ID_A_Salvar");
const QString EncabezadoEliminar = QStringLiteral("Eliminar Proyecto Existente...");

QString CarpetaRedes() { return QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Redes")); }

// The save dialog of New and Save As, with the extension given before the
// replace question.  Cancel: std::nullopt; "No" to replacing a file that the
// extension named: the dialog again.
std::optional<QString> PidaRedNueva(MenuPrincipal& m, const QString& titulo, const QString& encabezado,
                                    const NombreRehusado& rehusado = {}) {
    return PidaNombreGuardado(&m, titulo, FiltroAcu, CarpetaRedes(), encabezado, TituloMensajesMiravel, rehusado);
}

void EscribaTitulo(MenuPrincipal& m) { m.SigaArchivo(ElAcueducto().Archivo, FormaTitulo::Acueducto); }

void Aviso(const QString& texto, const QString& encabezado, int icono = 2) {
    MsgBox().Mensaje = texto;
    MostrarMensaje(MsgBox().Mensaje, encabezado, TituloMensajesMiravel, 0, 0, icono);
}

// The window once a file is the current network.
void ArchivoTomado(MenuPrincipal& m) {
    EscribaTitulo(m);
    m.SSActiveToolBars1->Habilitado(IdSalvar, true);
}

// Makes the chosen file the current network, held.
void TomeArchivo(MenuPrincipal& m, const QString& ruta) {
    ElAcueducto().Archivo.HagaActual(ruta);
    ArchivoTomado(m);
}

// The Open dialog; false when cancelled, or when the file chosen has
// companions that are refused (said at once; the current network stays).
bool ElijaRed(MenuPrincipal& m) {
    const auto elegido = PedirArchivoAbrir(&m, QStringLiteral("Abrir un Proyecto Existente"), FiltroAcu, CarpetaRedes());
    if (!elegido) return false;
    QString motivo;
    if (!ElAcueducto().Archivo.Elija(*elegido, motivo)) {
        PunteroNormal();
        Aviso(motivo, QStringLiteral("Error en Lectura de Datos..."), 3);
        return false;
    }
    ArchivoTomado(m);
    return true;
}

// Reads the current network into the erased model; a file that is no
// network is reported and nothing is shown.
bool LeaRed(bool conResultados) {
    ModeloAcueducto& a = ElAcueducto();
    a.DatosAcueductoModificados = false;
    BorreArreglosAcueducto(a);
    if (conResultados) BorreResultadosAcueducto(a);
    // The file held (also when it was moved or deleted since), else the
    // file under its name, held from now on.
    const ResultadoArchivo r = LeerProyectoAcueducto(a);
    if (r.Correcto) return true;
    PunteroNormal();
    Aviso(a.Archivo.Titulo + QLatin1Char('\n') + r.Mensaje + QLatin1Char('\n') +
              QStringLiteral("Revise el Archivo de Datos..."),
          QStringLiteral("Error en Lectura de Datos..."));
    return false;
}

void MuestreDatos(MenuPrincipal& m) {
    PantallasAcu().EdicionDesdeAnalisis = 0;
    DatosAcueducto pantalla(&m);
    EjecutarModal(pantalla);
    PunteroNormal();
}

}  // namespace

QString TituloPrincipalAcueducto(const QString& tituloArchivo) {
    return TituloVentana(FormaTitulo::Acueducto, tituloArchivo);
}

QString TituloPrincipalResultadosAcu(const QString& tituloArchivo) {
    return TituloVentana(FormaTitulo::AcueductoResultados, tituloArchivo);
}

void ACUNuevoProyecto(MenuPrincipal& m) {
    const auto elegido =
        PidaRedNueva(m, QStringLiteral("Crear un Nuevo Proyecto"), QStringLiteral("Crear un Nuevo Proyecto..."));
    if (!elegido) {
        PunteroNormal();
        return;
    }
    const QString& ruta = *elegido;
    const QString plantilla = QDir(ElEntorno().RutaPrograma).filePath(QStringLiteral("Imagen/Malla.orv"));
    {
        CursorEspera espera;
        // A network that could not be created is reported before any
        // typing; the file it would have replaced stays as it was.
        QString motivo;
        if (!CopieArchivoEntero(plantilla, ruta, &motivo)) {
            PunteroNormal();
            Aviso(MensajeNoSeCreo(QFileInfo(ruta).fileName(), QStringLiteral("Malla.orv"), motivo),
                  QStringLiteral("Crear un Nuevo Proyecto..."), 3);
            return;
        }
        ModeloAcueducto& a = ElAcueducto();
        AsigneValoresRedNueva(a, ElEntorno().UsuarioPrograma);
        TomeArchivo(m, ruta);
        if (!LeaRed(false)) return;
    }
    MuestreDatos(m);
}

void ACUAbrirProyecto(MenuPrincipal& m) { ElijaRed(m); }

void ACUModificarProyecto(MenuPrincipal& m) {
    if (ElAcueducto().Archivo.Titulo.trimmed().isEmpty() && !ElijaRed(m)) {
        PunteroNormal();
        return;
    }
    if (!LeaRed(false)) return;
    MuestreDatos(m);
}

void ACUResultados(MenuPrincipal& m) {
    if (ElAcueducto().Archivo.Titulo.trimmed().isEmpty() && !ElijaRed(m)) {
        PunteroNormal();
        return;
    }
    ModeloAcueducto& a = ElAcueducto();
    {
        CursorEspera espera;
        if (!LeaRed(true)) return;
    }
    if (a.NumeroTramos != 0) {
        {
            CursorEspera espera;
            AnalisisACU pantalla(&m);
            EjecutarModal(pantalla);
        }
        PunteroNormal();
        m.setWindowTitle(TituloPrincipalResultadosAcu(a.Archivo.Titulo));
    } else {
        PunteroNormal();
        Aviso(a.Archivo.Titulo + QStringLiteral("\nNúmero de Ramales = 0\nRevise el Archivo de Datos..."),
              QStringLiteral("Error en Lectura de Datos..."));
    }
}

void SalvarComoACU(MenuPrincipal& m) {
    ModeloAcueducto& a = ElAcueducto();
    for (;;) {
        // The own name is refused in the dialog while the network's file
        // stands there; where nothing stands any more it puts the file back.
        const auto elegido = PidaRedNueva(m, a.Archivo.Titulo + QStringLiteral("  Salvarlo como..."),
                                          QStringLiteral("Salvar Proyecto Como..."),
                                          NombrePropioRehusado(a.Archivo.Ruta, a.Archivo.Titulo));
        if (!elegido) {
            PunteroNormal();
            return;
        }
        const QString& ruta = *elegido;
        const QString titulo = QFileInfo(ruta).fileName();
        // The network as the program holds it: the open file (also when it
        // was moved or deleted since it was read), else the file under its
        // name.  It stays held until the copy has taken the chosen name
        // whole (until then the file there stays as it was); then the copy
        // is the network held, and the model stands for it as it is.  A file
        // another program cut no longer holds it whole: while the program
        // holds the network in memory, it is written from the template with
        // it, as the data screen's offer writes it, and what could not be
        // carried is said.
        const QString anterior = a.Archivo.Titulo;
        QString motivo, aviso;
        bool copiado = false;
        {
            CursorEspera espera;
            if (!a.Archivo.Entero(ClaseRed()) && RedRetenida(a)) {
                const ResultadoArchivo como = SalvarProyectoAcueductoComo(a, ruta);
                copiado = como.Correcto;
                motivo = como.Mensaje;
                aviso = como.Aviso;
            } else {
                copiado = a.Archivo.CopieComo(ruta, ClaseRed(), motivo);
            }
        }
        PunteroNormal();
        EscribaTitulo(m);
        if (!copiado) {
            Aviso(MensajeNoSeSalvo(anterior, titulo, motivo), QStringLiteral("Salvar Proyecto Como..."), 3);
            return;
        }
        if (!aviso.isEmpty())
            Aviso(QStringLiteral("Proyecto: ") + titulo + QLatin1Char('\n') + aviso, QStringLiteral("Salvar Proyecto Como..."));
        return;
    }
}

void EliminarProyectosACU(MenuPrincipal& m) {
    ModeloAcueducto& a = ElAcueducto();
    const auto elegido =
        PedirArchivoAbrir(&m, QStringLiteral("Eliminar Proyectos Existentes..."), FiltroAcu, CarpetaRedes());
    if (!elegido) return;
    const QFileInfo f(*elegido);
    const QString titulo = f.fileName();
    MsgBox().Mensaje = MensajeEliminarProyecto1(titulo);
    MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, EncabezadoEliminar, TituloMensajesMiravel, 1, 0, 2);
    if (MsgBox().RespuestaMensaje == 1) {
        MsgBox().Mensaje = MensajeEliminarProyecto2(titulo);
        MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, EncabezadoEliminar, TituloMensajesMiravel, 1, 1, 2);
        if (MsgBox().RespuestaMensaje == 1) {
            const bool esActual = MismoTitulo(titulo, a.Archivo.Titulo);
            if (esActual) a.Archivo.Suelte();
            if (!QFile::remove(f.absoluteFilePath()) && f.exists()) {
                Aviso(QStringLiteral("No se Pudo Eliminar el Proyecto: ") + titulo, EncabezadoEliminar, 3);
            } else if (esActual) {
                a.Archivo.Cierre();
                m.SSActiveToolBars1->Habilitado(IdSalvar, false);
            }
        }
    }
    EscribaTitulo(m);
}

void RegistreComandosAcueducto() {
    RegistreComando(QStringLiteral("ACUNuevoProyecto"), [](MenuPrincipal& m) { ACUNuevoProyecto(m); });
    RegistreComando(QStringLiteral("ACUAbrirProyecto"), [](MenuPrincipal& m) { ACUAbrirProyecto(m); });
    RegistreComando(QStringLiteral("ACUModificarProyecto"), [](MenuPrincipal& m) { ACUModificarProyecto(m); });
    RegistreComando(QStringLiteral("ACUResultados"), [](MenuPrincipal& m) { ACUResultados(m); });
    RegistreComando(QStringLiteral("SalvarComoACU"), [](MenuPrincipal& m) { SalvarComoACU(m); });
    RegistreComando(QStringLiteral("EliminarProyectosACU"), [](MenuPrincipal& m) { EliminarProyectosACU(m); });
    // The results screen's workbook button.
    PantallasAcu().ExportarExcel = [](AnalisisACU& p) {
        ExportarExcelAcueducto(&p, ElAcueducto(), *p.Spread1, *p.Spread2, p.Combo1->currentText());
    };
    // The results screen's print button.
    PantallasAcu().ImprimirResultados = [](AnalisisACU& p) {
        ImpreAcueducto pantalla(ElAcueducto(), &p);
        EjecutarModal(pantalla);
    };
    // The data screen's print button: the network as last saved.
    PantallasAcu().ImprimirDatosProyecto = [](DatosAcueducto& d) {
        ImprimirDatosProyecto(&d, d.Modelo().Archivo.Ruta);
    };
}

}  // namespace orv
