// OpcionExportar.cpp — the output choice dialog.
#include "OpcionExportar.h"

#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "reports/motor/Exportacion.h"
#include "reports/productores/EstadoReportes.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv {

using namespace reportes;

// Asks how a report should leave the program and, for an export, into which file. The answer
// travels through ElEstadoReportes() and not through a return value: the constructor clears
// ExportacionAceptada and Aceptar sets it as its last step before closing. Leaving the dialog in
// another way therefore reads as a refusal, whatever else was written to the state. The caller
// must look at that flag before it trusts the format or the file.
OpcionExportar::OpcionExportar(QWidget* padre) : PantallaModal(padre) {
    setObjectName(QStringLiteral("OpcionExportar"));
    setWindowTitle(QStringLiteral("Exportar los Reportes"));
    LSFrame1 = new QGroupBox(QStringLiteral("Selecione el Formato"), this);
    LSOption1 = new QRadioButton(QStringLiteral("Impresión Normal..."), LSFrame1);
    Option1 = new QRadioButton(QStringLiteral("Adobe Acrobat (PDF)..."), LSFrame1);
    Option2 = new QRadioButton(QStringLiteral("HTML 4.0 (Para la Web)..."), LSFrame1);
    Option3 = new QRadioButton(QStringLiteral("Microsoft Excel..."), LSFrame1);
    Option4 = new QRadioButton(QStringLiteral("Microsoft Word (RTF)..."), LSFrame1);
    auto* v = new QVBoxLayout(LSFrame1);
    for (QRadioButton* o : {LSOption1, Option1, Option2, Option3, Option4}) {
        v->addWidget(o);
        o->installEventFilter(this);
    }
    LSButton8 = BotonConAyuda(this, QStringLiteral("Aceptar"), {}, QStringLiteral(" Aceptar "));
    LSButton6 = BotonConAyuda(this, QStringLiteral("Cancelar"), {}, QStringLiteral(" Cancelar "));
    Tip1 = new OrvToolTip(this);
    LSOption1->setChecked(true);

    ColoqueTwips(LSFrame1, 120, 60, 4200, 2400);
    ColoqueTwips(LSButton8, 480, 2580, 1455, 495);
    ColoqueTwips(LSButton6, 2400, 2580, 1455, 495);
    setFixedSize(Px(4440), Px(3240));

    connect(LSButton8, &QPushButton::clicked, this, &OpcionExportar::Aceptar);
    connect(LSButton6, &QPushButton::clicked, this, &QDialog::reject);

    AsigneToolTips(this, Tip1);
    ElEstadoReportes().ExportacionAceptada = false;
    PunteroNormal();
}

// The preview is the fallback: it is returned for LSOption1 and also if no button is checked.
int OpcionExportar::FormatoSeleccionado() const {
    if (Option1->isChecked()) return SalidaPdf;
    if (Option2->isChecked()) return SalidaHtml;
    if (Option3->isChecked()) return SalidaHoja;
    if (Option4->isChecked()) return SalidaRtf;
    return SalidaVista;
}

QString OpcionExportar::TituloDialogo(int formato) {
    switch (formato) {
        case SalidaPdf: return QStringLiteral("Exportar el Reporte a formato: Adobe Acrobat(PDF)");
        case SalidaHtml: return QStringLiteral("Exportar el Reporte a formato: HTLM 4.0");
        case SalidaHoja: return QStringLiteral("Exportar el Reporte a formato: Microsoft Excel 97-2000 (XLS)");
        case SalidaRtf: return QStringLiteral("Exportar el Reporte a formato: Microsoft Word (RTF)");
        default: return {};
    }
}

QString OpcionExportar::FiltroDialogo(int formato) {
    // The text before the bar and the pattern after it are the same, so an extension of pdf gives
    // "*.pdf|*.pdf".
    const QString e = QStringLiteral("*.") + ExtensionFormato(formato);
    return e + QLatin1Char('|') + e;
}

void OpcionExportar::Aceptar() {
    EstadoReportes& st = ElEstadoReportes();
    const int formato = FormatoSeleccionado();
    // Written before the file is asked for, so it keeps the new format even if the user then
    // cancels. That does no harm while ExportacionAceptada is still false.
    st.FormatoExportacion = formato;
    // The preview needs no file and skips this block. ArchivoExportado then keeps its earlier
    // value, which SalidaReporte does not read for a preview.
    if (formato != SalidaVista) {
        // The file gets the format's extension before any replace question.
        const std::optional<ArchivoGuardado> elegido =
            PedirArchivoGuardar(this, TituloDialogo(formato), FiltroDialogo(formato),
                                ElEntorno().DirectorioDatos + QStringLiteral("/ReportesExportados"), true);
        // A blank path is treated like a cancelled save dialog. Neither accept nor reject is
        // called, so the user can pick another format.
        if (!elegido || elegido->Ruta.trimmed().isEmpty()) {
            PunteroNormal();
            return;   // the dialog stays open
        }
        // The confirmed name is the one stored, not the one first chosen. Without a confirmation
        // the file fields stay as they were and the dialog remains open.
        const std::optional<QString> confirmado = ConfirmeNombreGuardado(*elegido, QStringLiteral("Exportar el Reporte..."));
        if (!confirmado) return;
        const QString& ruta = *confirmado;
        st.ArchivoExportado = ruta;
        // The bare file name, which SalidaReporte puts in its question about opening the file.
        st.TituloArchivoExportado = QFileInfo(ruta).fileName();
    }
    st.ExportacionAceptada = true;
    accept();
}

bool OpcionExportar::eventFilter(QObject* o, QEvent* e) {
    // A double click on a format chooses it and accepts in one gesture. The button is checked
    // first because Aceptar reads the format from the checked button. The constructor installs
    // this filter on the five radio buttons.
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (auto* b = qobject_cast<QRadioButton*>(o)) {
            b->setChecked(true);
            Aceptar();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace orv
