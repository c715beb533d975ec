// ImpreGeneral.cpp — the general reports' producer screen.
#include "ImpreGeneral.h"

#include "SalidaReporte.h"

#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "reports/productores/EstadoReportes.h"
#include "store/ModeloProyecto.h"
#include "store/ui/Formularios.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace orv {

using namespace reportes;

// Produces the general reports, kinds 1 to 7, from one window with a title, a colour choice and an
// image choice. MostrarImpreGeneral stores the kind in the shared report state and the constructor
// copies it from there, so the kind must be set before the window is built. Exportar takes the
// choices from Opciones, fills the work database with the routine for that kind and opens the
// template on it. Kinds 5 to 7 copy the project in the background under a progress dialog, and
// kinds 3 and 4 read from two databases.
ImpreGeneral::ImpreGeneral(const FuenteGeneral& fuente, QWidget* padre)
    : PantallaModal(padre), fuente_(fuente), tipo_(ElEstadoReportes().TipoReporte) {
    setObjectName(QStringLiteral("ImpreGeneral"));
    setWindowTitle(QStringLiteral("Imprimir"));
    LSFrame3 = new QGroupBox(this);
    auto* etiqueta = new QLabel(QStringLiteral("Título del Reporte:"), LSFrame3);
    Text1 = new QLineEdit(LSFrame3);
    Text1->setMaxLength(100);
    Check1 = new QCheckBox(QStringLiteral("Formato a Color"), LSFrame3);
    Check3 = new QCheckBox(QStringLiteral("Imprimir las Imagenes"), LSFrame3);
    Command2 = BotonConAyuda(this, QStringLiteral("Exportar"), {}, QStringLiteral(" Aceptar "));
    LSButton4 = BotonConAyuda(this, QStringLiteral("Directorio"), QStringLiteral("Reportes Exportados"),
                              QStringLiteral("Directorio de los reportes exportados. "));
    Button2 = BotonConAyuda(this, QStringLiteral("Cancelar"), {}, QStringLiteral(" Cancelar "));
    Tip1 = new OrvToolTip(this);

    Check1->setChecked(true);
    Check3->setChecked(true);
    // Ticked but disabled until the kind is consulted below; Opciones counts the tick only while
    // the box is enabled.
    Check3->setEnabled(false);

    ColoqueTwips(LSFrame3, 120, 60, 5880, 1920);
    ColoqueTwips(etiqueta, 240, 240, 5400, 300);
    ColoqueTwips(Text1, 240, 570, 5400, 345);
    ColoqueTwips(Check1, 240, 1080, 2700, 330);
    ColoqueTwips(Check3, 240, 1440, 2700, 330);
    ColoqueTwips(Command2, 240, 2160, 1800, 495);
    ColoqueTwips(LSButton4, 2160, 2160, 1800, 495);
    ColoqueTwips(Button2, 4080, 2160, 1800, 495);
    setFixedSize(Px(6120), Px(2820));

    // Typed in capitals.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Replacing the text moves the cursor to the end, so its position is saved and put back;
        // otherwise typing in the middle of a title would jump after each letter. The setText call
        // does not emit textEdited, so this handler does not call itself.
        const int cursor = Text1->cursorPosition();
        Text1->setText(t.toUpper());
        Text1->setCursorPosition(cursor);
    });
    connect(Command2, &QPushButton::clicked, this, &ImpreGeneral::Exportar);
    connect(LSButton4, &QPushButton::clicked, this, [] { AbraCarpetaExportados(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Loading.
    AsigneToolTips(this, Tip1);
    // Set from code, so the capitals handler does not run: the proposed title appears just as
    // TituloGeneral gives it.
    Text1->setText(TituloGeneral(tipo_));
    Check3->setEnabled(OfreceImagenes(tipo_));
    PunteroNormal();
}

OpcionesGenerales ImpreGeneral::Opciones() const {
    OpcionesGenerales o;
    o.tipo = tipo_;
    o.color = Check1->isChecked();
    // A kind without images leaves the box disabled yet ticked, so the tick alone would ask for
    // images that the report does not offer.
    o.imagenes = Check3->isEnabled() && Check3->isChecked();
    o.titulo = Text1->text().trimmed();
    return o;
}

void ImpreGeneral::Exportar() {
    const OpcionesGenerales o = Opciones();
    // A kind outside 1 to 7 does nothing and shows no message. The check also lets the default
    // branch of the switch below stand for exactly 5, 6 and 7.
    if (o.tipo < 1 || o.tipo > 7) return;
    const Entorno& e = ElEntorno();
    const QString base = BaseGeneral(o.tipo, e);
    ProduzcaReporte(this, [&] {
        // The copy of a large project takes seconds: its progress shows.
        CursorEspera espera;
        // Declared outside the test so that the progress dialog, when there is one, lasts until
        // the report has been opened. It stays empty for kinds 1 to 4.
        std::optional<ProgresoEspera> progreso;
        if (o.tipo >= 5) progreso.emplace(QStringLiteral("Preparando el reporte..."), this);
        switch (o.tipo) {
            case 1: LleneComputos(base, o, fuente_.computos, Proyecto(), e); break;
            case 2: LleneHidroneumatico(base, o, fuente_.hidro, Proyecto(), e); break;
            case 3:
            case 4: LleneCatalogo(base, o, e); break;
            default: {
                // The copy of the project runs on a thread of its own: the
                // dialog paints at once and its bar moves through the
                // statements that copy large pictures.
                const QString archivo = Proyecto().Archivo.Ruta;
                // Reading `progreso` without a test is valid because this branch is reached only
                // with kinds 5 to 7, for which it was created above.
                TrabajoEnFondo fondo([&](qint64 hecho, qint64 total) { Avise(progreso->Aviso(), hecho, total); });
                const AvisoProgreso aviso = fondo.Aviso();
                const auto paso = fondo.Paso();
                // The copy gets the path of the project file, not the project in memory that kinds
                // 1 and 2 use.
                fondo.Ejecute([&] { LleneProyecto(base, o, archivo, e, aviso, paso); });
                break;
            }
        }
        const QString plantilla = PlantillaGeneral(o.tipo, o.imagenes);
        if (o.tipo == 3 || o.tipo == 4) {
            // The heading row from the work database, the entries from
            // the live catalogue.
            AbraReporte(QStringLiteral("Reportes"), plantilla, BaseCatalogo(e), false);
            Reporte& r = *ElEstadoReportes().Reporte;
            // The report is opened on the catalogue, then its DatosGenerales table alone is
            // pointed at the work database, where LleneCatalogo was given the title and options.
            // Names are compared trimmed, but the table is relocated under the name exactly as the
            // report lists it.
            for (const QString& t : r.Tablas())
                if (t.trimmed() == QLatin1String("DatosGenerales")) r.UbicarTabla(t, base);
        } else {
            // The last argument is true for kinds 1, 5, 6 and 7 and false for kind 2.
            AbraReporte(QStringLiteral("Reportes"), plantilla, base, o.tipo != 2);
        }
    });
}

void MostrarImpreGeneral(QWidget* padre, int tipoReporte, const FuenteGeneral& fuente) {
    CursorEspera espera;
    // Must come before the window is built, since the constructor reads the kind once and keeps
    // it; a later change to the shared value does not affect an open window.
    ElEstadoReportes().TipoReporte = tipoReporte;
    ImpreGeneral ventana(fuente, padre);
    EjecutarModal(ventana);
}

}  // namespace orv
