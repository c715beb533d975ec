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
std::optional<QString> PidaRedNueva(MenuPrincipal& m, const QString& titulo, const QString& encabezado) {
    for (;;) {
        const auto elegido = PedirArchivoGuardar(&m, titulo, FiltroAcu, CarpetaRedes(), true);
        if (!elegido) return std::nullopt;
        if (const auto ruta = ConfirmeNombreGuardado(*elegido, encabezado, TituloMensajesMiravel))
            return QFileInfo(*ruta).absoluteFilePath();
    }
}

bool MismoTitulo(const QString& a, const QString& b) { return a.trimmed().toUpper() == b.trimmed().toUpper(); }

void EscribaTitulo(MenuPrincipal& m) { m.setWindowTitle(TituloPrincipalAcueducto(ElAcueducto().TituloArchivoAcueducto)); }

void Aviso(const QString& texto, const QString& encabezado, int icono = 2) {
    MsgBox().Mensaje = texto;
    MostrarMensaje(MsgBox().Mensaje, encabezado, TituloMensajesMiravel, 0, 0, icono);
}

// Makes the chosen file the current network.
void TomeArchivo(MenuPrincipal& m, const QString& ruta) {
    ModeloAcueducto& a = ElAcueducto();
    const QFileInfo f(ruta);
    if (f.absoluteFilePath() != QFileInfo(a.ArchivoAcueducto).absoluteFilePath()) BaseAcueducto().Cerrar();
    a.TituloArchivoAcueducto = f.fileName();
    a.ArchivoAcueducto = f.absoluteFilePath();
    EscribaTitulo(m);
    m.SSActiveToolBars1->Habilitado(IdSalvar, true);
}

// The Open dialog; false when cancelled.
bool ElijaRed(MenuPrincipal& m) {
    const auto elegido = PedirArchivoAbrir(&m, QStringLiteral("Abrir un Proyecto Existente"), FiltroAcu, CarpetaRedes());
    if (!elegido) return false;
    TomeArchivo(m, *elegido);
    return true;
}

// Reads the current network into the erased model; a file that is no
// network is reported and nothing is shown.
bool LeaRed(bool conResultados) {
    ModeloAcueducto& a = ElAcueducto();
    a.DatosAcueductoModificados = false;
    BorreArreglosAcueducto(a);
    if (conResultados) BorreResultadosAcueducto(a);
    BaseAcueducto().Cerrar();
    const ResultadoArchivo r = LeerProyectoAcueducto(a);
    if (r.Correcto) {
        // Held from now on (a file that cannot be held is still worked on
        // by its name, as before).
        AbrirBase(BaseAcueducto(), a.ArchivoAcueducto);
        return true;
    }
    PunteroNormal();
    Aviso(a.TituloArchivoAcueducto + QLatin1Char('\n') + r.Mensaje + QLatin1Char('\n') +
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

Conexion& BaseAcueducto() {
    static Conexion base;
    return base;
}

QString TituloPrincipalAcueducto(const QString& tituloArchivo) {
    return (QStringLiteral("Orv-Miravel ") + ElEntorno().TextoEdicion + QStringLiteral(" (Redes)    Proyecto: [ ") +
            tituloArchivo + QStringLiteral(" ]"))
        .toUpper();
}

QString TituloPrincipalResultadosAcu(const QString& tituloArchivo) {
    return (QStringLiteral("Orv-ACUEDUCTOS    Proyecto:[ ") + tituloArchivo + QStringLiteral(" ]")).toUpper();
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
    if (ElAcueducto().TituloArchivoAcueducto.trimmed().isEmpty() && !ElijaRed(m)) {
        PunteroNormal();
        return;
    }
    if (!LeaRed(false)) return;
    MuestreDatos(m);
}

void ACUResultados(MenuPrincipal& m) {
    if (ElAcueducto().TituloArchivoAcueducto.trimmed().isEmpty() && !ElijaRed(m)) {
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
        m.setWindowTitle(TituloPrincipalResultadosAcu(a.TituloArchivoAcueducto));
    } else {
        PunteroNormal();
        Aviso(a.TituloArchivoAcueducto + QStringLiteral("\nNúmero de Ramales = 0\nRevise el Archivo de Datos..."),
              QStringLiteral("Error en Lectura de Datos..."));
    }
}

void SalvarComoACU(MenuPrincipal& m) {
    ModeloAcueducto& a = ElAcueducto();
    for (;;) {
        const auto elegido = PidaRedNueva(m, a.TituloArchivoAcueducto + QStringLiteral("  Salvarlo como..."),
                                          QStringLiteral("Salvar Proyecto Como..."));
        if (!elegido) {
            PunteroNormal();
            return;
        }
        const QString& ruta = *elegido;
        const QString titulo = QFileInfo(ruta).fileName();
        // The own name is refused while the network's file stands there;
        // where nothing stands any more it puts the file back.
        if (MismoTitulo(titulo, a.TituloArchivoAcueducto) && QFileInfo::exists(a.ArchivoAcueducto)) {
            Aviso(MensajeMismoNombre(a.TituloArchivoAcueducto, titulo), QStringLiteral("Salvar Proyecto Como..."));
            continue;
        }
        // The network as the program holds it: the open file (also when it
        // was moved or deleted since it was read), else the file under its
        // name.  It stays held until the copy has taken the chosen name
        // whole; until then the file there stays as it was.
        Conexion& base = BaseAcueducto();
        const bool retenida = RetieneArchivo(base, a.HuellaAcueducto, a.ArchivoAcueducto);
        QString motivo;
        bool copiado = false;
        {
            CursorEspera espera;
            copiado = CopieArchivoRetenido(base, a.HuellaAcueducto, a.ArchivoAcueducto, ruta, motivo);
        }
        if (!copiado) {
            PunteroNormal();
            if (motivo.trimmed().isEmpty()) motivo = TextoEscrituraIncompleta();
            Aviso(MensajeNoSeSalvo(a.TituloArchivoAcueducto, titulo, motivo), QStringLiteral("Salvar Proyecto Como..."), 3);
            EscribaTitulo(m);
            return;
        }
        a.TituloArchivoAcueducto = titulo;
        a.ArchivoAcueducto = ruta;
        // The copy is the network held from now on, and the model stands
        // for it as it is.
        a.HuellaAcueducto = HuellaDe(ruta);
        if (retenida) AbrirBase(base, ruta);
        else base.Cerrar();
        EscribaTitulo(m);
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
            const bool esActual = MismoTitulo(titulo, a.TituloArchivoAcueducto);
            if (esActual) BaseAcueducto().Cerrar();
            if (!QFile::remove(f.absoluteFilePath()) && f.exists()) {
                Aviso(QStringLiteral("No se Pudo Eliminar el Proyecto: ") + titulo, EncabezadoEliminar, 3);
            } else if (esActual) {
                a.TituloArchivoAcueducto.clear();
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
        ImprimirDatosProyecto(&d, d.Modelo().ArchivoAcueducto);
    };
}

}  // namespace orv
