// VerResultados.cpp — the report preview screen.
#include "VerResultados.h"

#include "OpcionExportar.h"
#include "SalidaReporte.h"
#include "VisorReporte.h"

#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Pintura.h"
#include "reports/productores/EstadoReportes.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Textos.h"

#include <algorithm>
#include <new>

namespace orv {

namespace {

// The types of the engine's own export, in the order of their formats.
const QString FiltroExportarVista =
    QStringLiteral("Adobe Acrobat (PDF)|*.pdf|HTML 4.0|*.htm;*.html|Microsoft Excel|*.xlsx|Microsoft Word (RTF)|*.rtf");

// The folder of the exported reports: where a report printed to a file
// named without a folder is written (the "Reportes Exportados" button
// opens it).
QString CarpetaExportados() {
    return QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("ReportesExportados"));
}

QString EnCarpetaExportados(const QString& nombre) {
    if (nombre.isEmpty() || !QFileInfo(nombre).isRelative()) return nombre;
    QDir().mkpath(CarpetaExportados());
    return QDir(CarpetaExportados()).absoluteFilePath(nombre);
}

// The file a report printed to a file is proposed: the report's name in the
// exported reports' folder.
QString ArchivoPropuesto(const reportes::Reporte* r) {
    QString nombre = r ? QFileInfo(r->Nombre()).completeBaseName() : QString();
    if (nombre.trimmed().isEmpty() && r) nombre = r->Titulo();
    // A title may hold characters no file name takes.
    for (QChar& c : nombre)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    nombre = nombre.trimmed();
    if (nombre.isEmpty() || nombre.startsWith(QLatin1Char('.'))) nombre.prepend(QStringLiteral("Reporte"));
    return EnCarpetaExportados(nombre + QStringLiteral(".pdf"));
}

// Qt's print dialog with the exported reports' folder in its file box: the
// report's name proposed there, and a file name typed without a folder
// placed there before the dialog checks and takes it (it would otherwise
// put it in the home folder, where nobody looks for it).
class DialogoImprimir final : public QPrintDialog {
public:
    DialogoImprimir(QPrinter* impresora, const QString& propuesta, QWidget* padre)
        : QPrintDialog(impresora, padre), propuesta_(propuesta) {}

    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        // With a printer chosen the dialog proposes its own file in the
        // home folder for the file entry; ours replaces it.
        if (visible && printer()->outputFileName().isEmpty())
            if (auto* nombre = findChild<QLineEdit*>(QStringLiteral("filename"))) nombre->setText(propuesta_);
        // Qt sizes this dialog to its controls each time they change (its
        // options shown or hidden, a printer chosen); a width fixed before
        // it filled its boxes would cut its labels ("Fichero de salida:")
        // and the printer's name.  It takes its own sizing back.
        if (visible && layout()) {
            layout()->setSizeConstraint(QLayout::SetFixedSize);
            layout()->activate();
        }
    }

    void accept() override {
        auto* nombre = findChild<QLineEdit*>(QStringLiteral("filename"));
        if (nombre && nombre->isEnabled()) {
            const QString escrito = nombre->text().trimmed();
            if (!escrito.isEmpty() && QFileInfo(escrito).isRelative()) nombre->setText(EnCarpetaExportados(escrito));
        }
        QPrintDialog::accept();
    }

private:
    QString propuesta_;
};

// The question after a report went into a file, and the file opened on "Sí".
void PregunteAbrirExportado(const QString& mostrado, const QString& archivo) {
    PunteroNormal();
    MsgBox().Mensaje = QStringLiteral("¿Desea Abrir el Archivo: ") + mostrado + QStringLiteral("?");
    MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Abrir el Archivo Exportado..."),
                                               QStringLiteral("Proyecto de Miravel"), 1, 1, 1);
    if (MsgBox().RespuestaMensaje == 1) AbraArchivoExportado(archivo, QStringLiteral("Abrir el Archivo Exportado..."));
}

}  // namespace

using namespace reportes;

VerResultados::VerResultados(QWidget* padre) : PantallaModal(padre) {
    setObjectName(QStringLiteral("VerResultados"));
    setWindowTitle(QStringLiteral("VISTA PREVIA DE LOS REPORTES DEL PROGRAMA"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    CRViewer1 = new VisorReporte(this);
    Frame3 = new QGroupBox(QStringLiteral("Reportes"), this);
    OrvPanel1 = new QFrame(Frame3);
    Button1 = BotonConAyuda(OrvPanel1, QStringLiteral("Imprimir"), {}, {});
    Button2 = BotonConAyuda(OrvPanel1, QStringLiteral("Exportar"), {}, {});
    Button3 = BotonConAyuda(OrvPanel1, QStringLiteral("Directorio"), {}, {});
    btoRetorno = BotonConAyuda(OrvPanel1, QStringLiteral("Retorno"), {}, QStringLiteral(" Retorno "));
    auto* v = new QVBoxLayout(OrvPanel1);
    v->setContentsMargins(4, 4, 4, 4);
    for (QPushButton* b : {Button1, Button2, Button3, btoRetorno}) {
        b->setMinimumSize(Px(1455), Px(420));
        v->addWidget(b);
    }
    auto* f = new QVBoxLayout(Frame3);
    f->setContentsMargins(6, 6, 6, 6);
    f->addWidget(OrvPanel1);
    Frame3->adjustSize();
    LSPanel1 = new QFrame(this);
    LSButton5 = BotonConAyuda(LSPanel1, QStringLiteral("✕"), {}, QStringLiteral(" Cerrar la Vista Actual "));
    LSButton5->setGeometry(0, 0, 26, 24);
    LSButton5->setEnabled(false);
    LSPanel1->resize(26, 24);
    // The smallest window Disponga lays out whole: the viewer's bar beside
    // the close button, the button frame below the bar.
    const QSize visor = CRViewer1->minimumSizeHint();
    setMinimumSize(std::max(visor.width() + LSPanel1->width() + Px(100), Frame3->width() + Px(500)),
                   std::max(visor.height(), Px(600) + Frame3->height() + Px(100)));
    Tip1 = new OrvToolTip(this);

    connect(Button1, &QPushButton::clicked, this, &VerResultados::Imprimir);
    connect(Button2, &QPushButton::clicked, this, &VerResultados::Exportar);
    connect(Button3, &QPushButton::clicked, this, &VerResultados::Directorio);
    connect(btoRetorno, &QPushButton::clicked, this, &QDialog::reject);
    // Sub-views: a click on a group opens its view; the close-view button
    // works while a sub-view is shown and closes the last one opened.
    CRViewer1->FijarFuenteVistas([](const GrupoDocumento& g) -> std::optional<Documento> {
        if (!ElEstadoReportes().Reporte) return std::nullopt;
        try {
            CursorEspera espera;
            return ElEstadoReportes().Reporte->Vista(g);
        } catch (const ErrorReporte& e) {
            MuestreErrorReporte(e, QStringLiteral("Error en Reporte..."));
            return std::nullopt;
        } catch (const std::bad_alloc&) {
            MuestreSinMemoria(QStringLiteral("Error en Reporte..."), SalidaSinMemoria::Vista);
            return std::nullopt;
        }
    });
    connect(CRViewer1, &VisorReporte::VistaCambiada, this, [this](int, int actual) { LSButton5->setEnabled(actual != 1); });
    connect(LSButton5, &QPushButton::clicked, this, [this] {
        if (CRViewer1->NumeroVistas() >= 2) CRViewer1->CerrarVista(CRViewer1->NumeroVistas());
    });

    // Loading.
    InicializarToolTips();
    AsigneToolTips(this, Tip1);
    cargando_ = true;
    setWindowTitle(ElEstadoReportes().TituloReporte);
    if (ElEstadoReportes().Reporte) {
        try {
            CRViewer1->MostrarPaginas(&ElEstadoReportes().Reporte->Previa());
        } catch (const ErrorReporte&) {
            CRViewer1->MostrarDocumento(nullptr);   // the producer laid it out and reported already
        }
    }
    ColoquePantallaFormulario(this, 2, 0.9, 0.9, true, true);
    cargando_ = false;
    Disponga();
    PunteroNormal();
}

VerResultados::~VerResultados() = default;

void VerResultados::InicializarToolTips() {
    AsignarEtiqueta(Button1, QStringLiteral("Imprimir el Reporte"));
    Button1->setToolTip(QStringLiteral("Imprimir las hojas del reporte \nseleccionado. "));
    AsignarEtiqueta(Button2, QStringLiteral("Exportar el Reporte"));
    Button2->setToolTip(QStringLiteral("Exportar el reporte en diferentes \nformatos. "));
    AsignarEtiqueta(Button3, QStringLiteral("Reportes Exportados"));
    Button3->setToolTip(QStringLiteral("Se accede a la carpeta de los \nreportes exportados. "));
}

QPrinter& VerResultados::Impresora() {
    if (!impresora_) {
        impresora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        impresora_->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        impresora_->setFullPage(true);
        impresora_->setDocName(ElEstadoReportes().Reporte ? ElEstadoReportes().Reporte->Titulo() : QString());
    }
    return *impresora_;
}

void VerResultados::Imprimir() {
    EstadoReportes& st = ElEstadoReportes();
    if (st.Reporte) {
        SalidaSinMemoria salida = SalidaSinMemoria::Vista;
        try {
            PaginasVisibles& doc = st.Reporte->Previa();
            QPrinter& impresora = Impresora();
            // Printing to a file: the report's name in the exported
            // reports' folder is proposed, and a name without a folder lies
            // there, typed in the dialog or not.
            const QString propuesta = ArchivoPropuesto(st.Reporte.get());
            if (impresora.outputFormat() == QPrinter::PdfFormat && impresora.outputFileName().isEmpty())
                impresora.setOutputFileName(propuesta);
            else
                impresora.setOutputFileName(EnCarpetaExportados(impresora.outputFileName()));
            DialogoImprimir dialogo(&impresora, propuesta, this);
            dialogo.setWindowTitle(QStringLiteral("Imprimir el Reporte"));
            dialogo.setMinMax(1, static_cast<int>(doc.Cuantas()));
            if (EjecutarModal(dialogo) == QDialog::Accepted) {
                const QString nombre = impresora.outputFileName();
                const QString archivo = EnCarpetaExportados(nombre);
                if (!archivo.isEmpty()) impresora.setOutputFileName(archivo);
                bool impreso = false;
                QString motivo;
                salida = archivo.isEmpty() ? SalidaSinMemoria::Impresora : SalidaSinMemoria::Archivo;
                {
                    CursorEspera espera;
                    impresora.setFullPage(true);
                    if (archivo.isEmpty()) {
                        impreso = ImprimaDocumento(doc, impresora);
                    } else {
                        // A file printed to replaces the one there whole, or
                        // not at all, as every exported file does.
                        try {
                            // The printer writes a PDF; the document goes
                            // to the temporary file's own device, which
                            // tells every write that did not complete.
                            EscribaArchivoSeguro(archivo,
                                                 [&](QFileDevice& salida) { return EscribaPdf(doc, &salida); });
                            impreso = true;
                        } catch (const ErrorReporte& e) {
                            impresora.setOutputFileName(archivo);
                            // The writer's reason (a write that did not
                            // complete says why), and whether the file that
                            // stood there was left as it was, follow the
                            // line naming the file.
                            if (e.Numero() == ErrorEscrituraArchivo)
                                motivo = e.Descripcion().section(QLatin1Char('\n'), 1).trimmed();
                        }
                    }
                }
                if (!archivo.isEmpty()) {
                    // A file that cannot be written is told; one written,
                    // where it is.
                    if (!impreso || !QFileInfo(archivo).isFile()) {
                        PunteroNormal();
                        MsgBox().Mensaje = QStringLiteral("No se pudo imprimir el reporte en el archivo:\n") +
                                           QDir::toNativeSeparators(archivo) + QLatin1Char('\n') +
                                           (ProtegidoContraEscritura(archivo) ? TextoProtegidoContraEscritura(archivo)
                                            : !motivo.isEmpty()
                                                ? motivo
                                                : QStringLiteral("Compruebe que la carpeta existe y permite escribir en ella."));
                        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Imprimir el Reporte..."),
                                       QStringLiteral("Proyecto de Miravel"), 0, 0, 2);
                    } else {
                        PregunteAbrirExportado(QDir::toNativeSeparators(archivo), archivo);
                    }
                }
            }
        } catch (const ErrorReporte&) {
            // printing ignores run-time errors
        } catch (const std::bad_alloc&) {
            MuestreSinMemoria(QStringLiteral("Imprimir el Reporte..."), salida);
        }
    }
    PunteroNormal();
    CRViewer1->setFocus();
}

void VerResultados::Exportar() {
    EstadoReportes& st = ElEstadoReportes();
    {
        OpcionExportar opcion(this);
        EjecutarModal(opcion);
    }
    AtiendaPintura(true);   // what the closed dialog covered, before the export
    if (st.ExportacionAceptada && st.Reporte) {
        try {
            if (st.FormatoExportacion == SalidaVista) {
                // The engine's own export: one save dialog for every format,
                // the format the type chosen in it (or the one of a typed
                // extension of the list); no question after.
                static constexpr int formatos[] = {SalidaPdf, SalidaHtml, SalidaHoja, SalidaRtf};
                const std::optional<ArchivoGuardado> elegido = PedirArchivoGuardar(
                    this, QStringLiteral("Exportar el Reporte"), FiltroExportarVista,
                    ElEntorno().DirectorioDatos + QStringLiteral("/ReportesExportados"), true);
                const std::optional<QString> ruta =
                    (elegido && !elegido->Ruta.trimmed().isEmpty())
                        ? ConfirmeNombreGuardado(*elegido, QStringLiteral("Exportar el Reporte..."))
                        : std::nullopt;
                if (ruta) {
                    CursorEspera espera;
                    st.Reporte->Exportar(formatos[std::clamp(elegido->Tipo, 0, 3)], *ruta);
                }
            } else {
                {
                    CursorEspera espera;
                    st.Reporte->Exportar(st.FormatoExportacion, st.ArchivoExportado);
                }
                PregunteAbrirExportado(st.TituloArchivoExportado, st.ArchivoExportado);
            }
        } catch (const ErrorReporte& e) {
            MuestreErrorReporte(e, QStringLiteral("Error en Reporte..."));
        } catch (const std::bad_alloc&) {
            MuestreSinMemoria(QStringLiteral("Error en Reporte..."), SalidaSinMemoria::Archivo);
        }
    }
    st.ExportacionAceptada = false;
    PunteroNormal();
    CRViewer1->setFocus();
}

void VerResultados::Directorio() { AbraCarpetaExportados(); }

void VerResultados::Disponga() {
    if (cargando_) return;
    const int ancho = width(), alto = height();
    CRViewer1->setGeometry(0, 0, ancho, std::max(0, alto - 1));
    LSPanel1->move(ancho - LSPanel1->width() - Px(100), Px(35));
    Frame3->adjustSize();
    Frame3->move(CRViewer1->x() + CRViewer1->width() - Frame3->width() - Px(500), CRViewer1->y() + Px(600));
    Frame3->raise();
    LSPanel1->raise();
    // The page stays clear of the button frame.
    CRViewer1->FijarMargenDerecho(CRViewer1->width() - Frame3->x() + 12);
}

void VerResultados::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Disponga();
}

void VerResultados::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!activada_) {
        activada_ = true;
        PunteroNormal();
        CRViewer1->setFocus();
    }
}

}  // namespace orv
