// The report screens driven offscreen through the scripted dialog seam:
// the output choice, the building results producer opened by the results
// screen's "Reportes" button (on an example project), the preview with its
// navigation, print and export, and the error reports.  With ORV_CAPTURAS
// set to a folder, pictures of the preview and the dialogs are saved there.
#include "AnalisisEjemplo.h"
#include "ApoyoReportes.h"
#include "BasePrueba.h"
#include "EleccionSalida.h"
#include "LectoresExternos.h"
#include "LimiteTamano.h"
#include "PruebasUi.h"

#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/ComandoResultadosAnalisis.h"
#include "building/analysis/ui/EstadoAnalisisRed.h"
#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"
#include "platform/Textos.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvNumero.h"
#include "reports/motor/Exportacion.h"
#include "reports/productores/EstadoReportes.h"
#include "reports/ui/ImpreResultados.h"
#include "reports/ui/OpcionExportar.h"
#include "reports/ui/SalidaReporte.h"
#include "reports/ui/VerResultados.h"
#include "reports/ui/VisorReporte.h"
#include "store/ArchivoProyecto.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <utility>

#include <sys/resource.h>

using namespace orv;
using orv::pruebas::FormatoDeBytes;
using namespace orv::reportes;

namespace {

using pruebas::Captura;

// Fixture whose helpers nest: Analisis runs a callback on the results screen, Productor runs one
// on the producer opened from it, and VistaPreviaDeLaCasa runs one on the preview opened from
// that. The answers for a dialog are put in Guion() before the click that opens it, so the tests
// read as answer, click, check.
class PantallasReportes : public orv::pruebas::PruebaResultadosEjemplo {
protected:
    void SetUp() override {
        PruebaResultadosEjemplo::SetUp();
        // The base class sets up first, because the path is built from dir_, which comes from it.
        exportados_ = dir_.Ruta(QStringLiteral("ReportesExportados"));
    }

    // From the results screen: "Reportes", then `prueba` on the producer.
    void Productor(AnalisisRed& p, const std::function<void(ImpreResultados&)>& prueba) {
        // The checks live in a callback, which would be skipped without a word if the producer did
        // not open. This flag turns that case into a failure.
        bool abierta = false;
        // Prepared before LSButton3 is clicked. The lambda holds locals by reference, so it has to
        // run while that click is still being handled, which the check of abierta right after the
        // click confirms.
        Guion().AlMostrar([&](QWidget* w) {
            auto* i = qobject_cast<ImpreResultados*>(w);
            // A failed ASSERT leaves the lambda and not the test: abierta then stays false, and
            // the EXPECT after the click fails too.
            ASSERT_TRUE(i);
            abierta = true;
            prueba(*i);
            // Pressed after prueba has returned, so the caller's checks see the producer still
            // open. A fatal check inside prueba returns from prueba alone, and this click still
            // follows.
            i->Button2->click();
        });
        p.LSButton3->click();
        EXPECT_TRUE(abierta);
    }

    // The house with an elevated tank analysed, its results report
    // ("Option1") shown in the preview with `prueba` run on it; `alVolver`
    // runs once the producer's "Command2" has come back from the preview.
    void VistaPreviaDeLaCasa(const std::function<void(VerResultados*)>& prueba,
                             const std::function<void()>& alVolver = {}) {
        Analisis("Vivienda con Tanque Elevado", [&](AnalisisRed& p) {
            Productor(p, [&](ImpreResultados& i) {
                i.Option1->click();
                // The two answers are prepared in the order Command2 needs them: first the output
                // choice, with the preview picked, then the preview itself.
                Elegir(&OpcionExportar::LSOption1);
                bool vista = false;
                // vista plays the part that abierta plays in Productor: it shows that the preview
                // really came up and that prueba was run on it.
                pruebas::EnLaVistaPrevia(vista, prueba);
                i.Command2->click();
                EXPECT_TRUE(vista);
                // The default is an empty std::function, which tests false; calling it would throw
                // std::bad_function_call.
                if (alVolver) alVolver();
            });
        });
        // Checked after Analisis has returned, so dialogs raised while the screens close are
        // covered as well.
        EXPECT_EQ(Guion().SinRespuesta, 0);
    }

    // The next output choice: `opcion` picked and accepted.
    static void Elegir(QRadioButton* OpcionExportar::*opcion, const QString& archivo = {}) {
        // The button is named by a pointer to member because the OpcionExportar it belongs to does
        // not exist yet: the code under test builds it later. The archivo argument stays empty for
        // choices that ask for no file here.
        orv::pruebas::ElijaSalida(opcion, archivo);
    }

    // Folder where the tests send their exports, and the one the save and print dialogs are
    // expected to propose by themselves.
    QString exportados_;
};

}  // namespace

TEST_F(PantallasReportes, SalidaSinGuardarLaVistaPreviaNoPideArchivo) {
    // A name is planted so that a field left alone can be told from one that was cleared or
    // written again.
    ElEstadoReportes().ArchivoExportado = QStringLiteral("anterior");
    OpcionExportar o;
    EXPECT_TRUE(o.LSOption1->isChecked());
    EXPECT_EQ(o.windowTitle(), QStringLiteral("Exportar los Reportes"));
    EXPECT_EQ(o.LSFrame1->title(), QStringLiteral("Selecione el Formato"));
    // Accepted with nothing touched, so what is checked below is the outcome of the default
    // choice.
    o.LSButton8->click();
    EXPECT_TRUE(ElEstadoReportes().ExportacionAceptada);
    EXPECT_EQ(ElEstadoReportes().FormatoExportacion, SalidaVista);
    EXPECT_EQ(ElEstadoReportes().ArchivoExportado, QStringLiteral("anterior"));
    EXPECT_TRUE(Guion().Preguntas.empty());
}

TEST_F(PantallasReportes, DobleClicEnRtfPideElArchivoEnLaCarpetaDeExportados) {
    OpcionExportar o;
    o.show();
    // The cancel is prepared before the double click, because the double click both picks the
    // option and accepts it, which opens the save dialog at once.
    Guion().Cancelar();
    QTest::mouseDClick(o.Option4, Qt::LeftButton);
    // Fatal, because the lines below index the first question.
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Clase, ClaseDialogo::GuardarArchivo);
    EXPECT_EQ(Guion().Preguntas[0].Titulo, QStringLiteral("Exportar el Reporte a formato: Microsoft Word (RTF)"));
    EXPECT_EQ(Guion().Preguntas[0].Filtro, QStringLiteral("*.rtf|*.rtf"));
    // Compared as QDir objects and not as text, so a trailing slash or another spelling of the
    // same folder makes no difference.
    EXPECT_EQ(QDir(Guion().Preguntas[0].Carpeta), QDir(exportados_));
    // Cancelled: the dialog stays open and nothing is accepted; Escape closes it.
    EXPECT_TRUE(o.isVisible());
    EXPECT_FALSE(ElEstadoReportes().ExportacionAceptada);
    // The flag is looked at again after Escape, since closing the dialog this way must not count
    // as accepting it.
    QTest::keyClick(&o, Qt::Key_Escape);
    EXPECT_FALSE(o.isVisible());
    EXPECT_FALSE(ElEstadoReportes().ExportacionAceptada);
}

TEST_F(PantallasReportes, ElArchivoElegidoRecibeLaExtensionDelFormato) {
    // One row per format: the button to press, the format code expected in the shared state, the
    // name typed, the name expected after the extension rule, and the title of the save dialog.
    struct Caso {
        QRadioButton* OpcionExportar::*opcion;
        int formato;
        const char* escrito;
        const char* esperado;
        const char* titulo;
    };
    // The rows cover the ways an extension can come out: "informe" gains ".pdf", "informe.html"
    // and "informe.rtf" are kept as typed, and "informe.xls" ends as "informe.xlsx".
    const Caso casos[] = {
        {&OpcionExportar::Option1, SalidaPdf, "informe", "informe.pdf", "Exportar el Reporte a formato: Adobe Acrobat(PDF)"},
        {&OpcionExportar::Option2, SalidaHtml, "informe.html", "informe.html", "Exportar el Reporte a formato: HTLM 4.0"},
        {&OpcionExportar::Option3, SalidaHoja, "informe.xls", "informe.xlsx",
         "Exportar el Reporte a formato: Microsoft Excel 97-2000 (XLS)"},
        {&OpcionExportar::Option4, SalidaRtf, "informe.rtf", "informe.rtf", "Exportar el Reporte a formato: Microsoft Word (RTF)"},
    };
    for (const Caso& c : casos) {
        // The script is cleared for each row, so that question 0 at the end of the loop belongs to
        // this row and not to the first one.
        Guion().Reiniciar();
        Guion().Estricto = true;
        OpcionExportar o;
        (o.*c.opcion)->click();
        Guion().Archivo(QDir(exportados_).filePath(QString::fromUtf8(c.escrito)));
        o.LSButton8->click();
        EXPECT_TRUE(ElEstadoReportes().ExportacionAceptada);
        EXPECT_EQ(ElEstadoReportes().FormatoExportacion, c.formato);
        EXPECT_EQ(ElEstadoReportes().ArchivoExportado, QDir(exportados_).filePath(QString::fromUtf8(c.esperado)));
        // The shared state holds the file twice: ArchivoExportado with its full path, and
        // TituloArchivoExportado as the bare name.
        EXPECT_EQ(ElEstadoReportes().TituloArchivoExportado, QString::fromUtf8(c.esperado));
        EXPECT_EQ(Guion().Preguntas.at(0).Titulo, QString::fromUtf8(c.titulo));
    }
    // The name the extension made is an existing file: asked before
    // replacing it; No keeps the dialog open.
    QFile(QDir(exportados_).filePath(QStringLiteral("existe.pdf"))).open(QIODevice::WriteOnly);
    OpcionExportar o;
    o.Option1->click();
    // The last row of the loop left this flag true. It is cleared so that the check after the
    // click speaks of this dialog alone.
    ElEstadoReportes().ExportacionAceptada = false;
    Guion().Reiniciar();
    Guion().Estricto = true;
    // "existe" has no file of its own. The clash appears once the extension is added and the name
    // becomes "existe.pdf", so the question has to come after that step.
    Guion().Archivo(QDir(exportados_).filePath(QStringLiteral("existe")));
    // Second answer, for the replace question; 0 is No.
    Guion().Mensaje(0);
    o.LSButton8->click();
    EXPECT_FALSE(ElEstadoReportes().ExportacionAceptada);
    // Question 0 is the save dialog and question 1 the one about replacing the file.
    ASSERT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_EQ(Guion().Preguntas[1].Texto, QStringLiteral("El Archivo existe.pdf ya Existe.\n¿Desea Reemplazarlo?"));
}

TEST_F(PantallasReportes, TodasLasTablasAPdfDesdeElBotonReportes) {
    Analisis("Edificio_MontantePH", [&](AnalisisRed& p) {
        // Three texts are taken from the grids before the producer opens and looked for in the PDF
        // later, which ties the report to this very analysis. GetText takes the column first and
        // then the row, as the call with MaxRows() shows.
        const QString nodo = p.Spread3->GetText(1, 1);
        const QString presion = p.Spread3->GetText(15, p.Spread3->MaxRows());
        const QString pieza = p.Spread1->GetText(3, 1);
        Productor(p, [&](ImpreResultados& i) {
            EXPECT_EQ(i.windowTitle(), QStringLiteral("EXPORTAR RESULTADOS"));
            EXPECT_TRUE(i.Option6->isChecked());
            EXPECT_TRUE(i.Check1->isChecked());
            // The title box is closed while a table option is chosen; PortadaConSusDosTitulos
            // checks that it opens with the cover option.
            EXPECT_FALSE(i.Text1->isEnabled());
            EXPECT_EQ(i.Text1->text(), QStringLiteral("ANÁLISIS Y DISEÑO DE LA RED DE MIRAVEL"));
            Captura(&i, QStringLiteral("ImpreResultados"));
            // Typed without an extension: the file looked for below is "todas.pdf".
            Elegir(&OpcionExportar::Option1, QDir(exportados_).filePath(QStringLiteral("todas")));
            // Answers Yes to opening the file, which is why it must then be listed in
            // DocumentosAbiertos.
            Guion().Mensaje(1);
            i.Command2->click();
            const QString pdf = QDir(exportados_).filePath(QStringLiteral("todas.pdf"));
            ASSERT_TRUE(QFileInfo::exists(pdf));
            // The reference points into the list of questions, so it is read before anything else
            // can add to that list.
            const Pregunta& q = Guion().Preguntas.back();
            EXPECT_EQ(q.Texto, QStringLiteral("¿Desea Abrir el Archivo todas.pdf?"));
            EXPECT_EQ(q.Encabezado, QStringLiteral("Abrir el Reporte Exportado..."));
            EXPECT_EQ(q.Botones, 1);
            EXPECT_EQ(Guion().DocumentosAbiertos, QStringList{pdf});
            EXPECT_FALSE(ElEstadoReportes().Reporte);   // released
            EXPECT_GE(orv::pruebas::PaginasPdf(pdf), 4);
            const QString texto = orv::pruebas::TextoPdf(pdf);
            for (const QString& s : {QStringLiteral("RESUMEN DEL ANÁLISIS"), QStringLiteral("TABLA DE UNIDADES DE GASTO"),
                                     QStringLiteral("LONGITUDES EQUIVALENTES POR CONEXIONES"),
                                     QStringLiteral("PÉRDIDAS EN LOS RAMALES"), pieza, presion, nodo})
                EXPECT_TRUE(texto.contains(s)) << s.toStdString();
            EXPECT_TRUE(i.isVisible());   // the producer stays open
        });
    });
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

TEST_F(PantallasReportes, VistaPreviaNavegaImprimeYExporta) {
    VistaPreviaDeLaCasa([&](VerResultados* v) {
        EXPECT_TRUE(v->windowTitle().isEmpty());   // no town-network report shown yet
        EXPECT_TRUE(v->isMaximized());
        EXPECT_FALSE(v->LSButton5->isEnabled());
        // The page count is read from the viewer and not fixed in the test. The page label, the
        // button for the last page and the printed file are all checked against this one number.
        const int n = v->CRViewer1->NumeroPaginas();
        ASSERT_GE(n, 1);
        EXPECT_EQ(v->CRViewer1->EtiquetaPagina->text(), QStringLiteral("Página 1 de %1").arg(n));
        // The button frame stands near the viewer's top-right corner.
        EXPECT_GT(v->Frame3->geometry().right(), v->width() * 3 / 4);
        // With a window of 1280 by 900, the two checks ask for a right edge beyond 960 and a top
        // above 225.
        EXPECT_LT(v->Frame3->geometry().top(), v->height() / 4);
        Captura(v, QStringLiteral("Vista_UnidadesGasto"));
        // Last page first and then back, so that in a report of several pages both buttons have to
        // move the viewer. With a single page both checks hold without any movement.
        v->CRViewer1->BotonUltima->click();
        EXPECT_EQ(v->CRViewer1->PaginaActual(), n);
        v->CRViewer1->BotonPrimera->click();
        EXPECT_EQ(v->CRViewer1->PaginaActual(), 1);

        // Print to a file through the print dialog.
        const QString impreso = dir_.Ruta(QStringLiteral("impreso.pdf"));
        // The printer is given its format and file before the dialog opens, so accepting the
        // dialog unchanged prints to that file. The other printing tests rely on the same
        // preparation.
        v->Impresora().setOutputFormat(QPrinter::PdfFormat);
        v->Impresora().setOutputFileName(impreso);
        Guion().AlMostrar([](QWidget* d) {
            // The type is checked before the static_cast, which checks nothing itself; a wrong
            // widget ends the lambda here.
            ASSERT_TRUE(qobject_cast<QPrintDialog*>(d));
            static_cast<QDialog*>(d)->accept();
        });
        // Answers No to the question about opening the printed file, which comes after the print
        // dialog.
        Guion().Mensaje(0);
        v->Button1->click();
        // The file must have as many pages as the preview counted.
        EXPECT_EQ(orv::pruebas::PaginasPdf(impreso), n);
        EXPECT_TRUE(orv::pruebas::TextoPdf(impreso).contains(QStringLiteral("TABLA DE UNIDADES DE GASTO")));
        // Where the file went is told, with the question to open it.
        EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("¿Desea Abrir el Archivo: ") +
                                                      QDir::toNativeSeparators(impreso) + QStringLiteral("?"));

        // Export from the preview: RTF, open question with ":", No.
        Elegir(&OpcionExportar::Option4, QDir(exportados_).filePath(QStringLiteral("vista")));
        Guion().Mensaje(0);
        v->Button2->click();
        EXPECT_TRUE(QFileInfo::exists(QDir(exportados_).filePath(QStringLiteral("vista.rtf"))));
        EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("¿Desea Abrir el Archivo: vista.rtf?"));
        EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Abrir el Archivo Exportado..."));
        // Both questions so far, after the print and after the export, were answered No, so the
        // list must still be empty.
        EXPECT_TRUE(Guion().DocumentosAbiertos.isEmpty());

        // "Impresión Normal..." from the preview: the engine's own
        // save dialog, the format from the extension, no question.
        Elegir(&OpcionExportar::LSOption1);
        Guion().Archivo(QDir(exportados_).filePath(QStringLiteral("propia.xlsx")));
        // The count is taken just before the click, so the difference is what this export asked.
        // The output choice is not counted among the questions: the one added is the save dialog.
        const auto preguntas = Guion().Preguntas.size();
        v->Button2->click();
        // Reading cells back shows that a real workbook was written, and not merely a file with
        // that name.
        EXPECT_FALSE(orv::pruebas::CeldasXlsx(QDir(exportados_).filePath(QStringLiteral("propia.xlsx"))).isEmpty());
        EXPECT_EQ(Guion().Preguntas.size(), preguntas + 1);   // the save dialog only

        v->Button3->click();
        // Nothing had been opened before, so the folder is the first entry. value(0) gives an
        // empty string when there is none, so a failure shows as a mismatch and not as a crash.
        EXPECT_EQ(QDir(Guion().DocumentosAbiertos.value(0)), QDir(exportados_));
        // Closes the preview, which lets Command2 in the producer return; the second callback then
        // checks that the report has been released.
        v->btoRetorno->click();
    }, [] { EXPECT_FALSE(ElEstadoReportes().Reporte); });
}

// Every save dialog of the reports with a list of types: the type chosen
// gives the format and the extension of a name typed without one; a typed
// extension of another type of the list wins.  The output choice offers
// its format's type alone: another format's extension typed there is part
// of the name, and the file gets its own.
TEST_F(PantallasReportes, ElTipoElegidoDaElFormatoYLaExtension) {
    // The order matters: t indexes this list, the buttons in opciones and the list of types in the
    // preview's save dialog, so the three must run in step.
    const QStringList extensiones = {QStringLiteral("pdf"), QStringLiteral("htm"), QStringLiteral("xlsx"),
                                     QStringLiteral("rtf")};
    QRadioButton* OpcionExportar::*opciones[] = {&OpcionExportar::Option1, &OpcionExportar::Option2,
                                                 &OpcionExportar::Option3, &OpcionExportar::Option4};
    const QDir exportados(exportados_);
    // One preview serves the whole loop: four types with four names each make sixteen exports of
    // the same report.
    VistaPreviaDeLaCasa([&](VerResultados* v) {
        for (int t = 0; t < 4; ++t) {
            const QString& propia = extensiones[t];
            // The next type in the list, going round at the end: for t = 3 (rtf), (3 + 1) % 4
            // gives 0, which is pdf.
            const QString& otra = extensiones[(t + 1) % 4];
            // The name typed, the file expected on disk, and the format its contents must have.
            struct Caso {
                QString escrito, archivo, formato;
            };
            // The preview's own dialog (all four types).
            const Caso propios[] = {
                {QStringLiteral("vista%1").arg(t), QStringLiteral("vista%1.%2").arg(t).arg(propia), propia},
                {QStringLiteral("vista%1.%2").arg(t).arg(otra), QStringLiteral("vista%1.%2").arg(t).arg(otra), otra},
            };
            // For t = 0, "vista0" must become "vista0.pdf" holding a PDF, while "vista0.htm" keeps
            // its name and must hold HTML although the pdf type was chosen in the list.
            for (const Caso& c : propios) {
                SCOPED_TRACE(("vista, tipo " + propia + ", " + c.escrito).toStdString());
                Elegir(&OpcionExportar::LSOption1);
                // The second argument is the type picked in the dialog's list, by its position.
                Guion().Archivo(exportados.filePath(c.escrito), t);
                v->Button2->click();
                // A file under the bare typed name is wrong only where an extension was due. The
                // second half lets the row pass when the typed name is already the expected one.
                EXPECT_FALSE(QFileInfo::exists(exportados.filePath(c.escrito)) && c.escrito != c.archivo);
                // The format is told from the file's bytes, so a PDF written under a name ending
                // in ".htm" would be caught.
                EXPECT_EQ(FormatoDeBytes(exportados.filePath(c.archivo)), c.formato);
            }
            // The output choice (its format's type alone).
            const Caso salida[] = {
                {QStringLiteral("salida%1").arg(t), QStringLiteral("salida%1.%2").arg(t).arg(propia), propia},
                {QStringLiteral("salida%1.%2").arg(t).arg(otra), QStringLiteral("salida%1.%2.%3").arg(t).arg(otra, propia),
                 propia},
            };
            // For t = 0, "salida0" must become "salida0.pdf", and "salida0.htm" must become
            // "salida0.htm.pdf", a PDF in both cases.
            for (const Caso& c : salida) {
                SCOPED_TRACE(("salida, tipo " + propia + ", " + c.escrito).toStdString());
                Elegir(opciones[t], exportados.filePath(c.escrito));
                Guion().Mensaje(0);   // not opened
                v->Button2->click();
                // Both names typed here gain an extension, so nothing may exist under the typed
                // name and the exception made for the preview's dialog is not needed.
                EXPECT_FALSE(QFileInfo::exists(exportados.filePath(c.escrito)));
                EXPECT_EQ(FormatoDeBytes(exportados.filePath(c.archivo)), c.formato);
            }
        }

        v->btoRetorno->click();
    });
}

TEST_F(PantallasReportes, PortadaConSusDosTitulos) {
    Analisis("Vivienda con Tanque Hidroneumatico", [&](AnalisisRed& p) {
        Productor(p, [&](ImpreResultados& i) {
            // The cover option opens both title boxes and takes the mark away from Option6, the
            // choice the producer starts with.
            i.Option4->click();
            EXPECT_TRUE(i.Text1->isEnabled());
            EXPECT_TRUE(i.Text2->isEnabled());
            EXPECT_FALSE(i.Option6->isChecked());
            i.Text1->clear();
            // Typed key by key, as a user would, to see the box turn small letters into capitals.
            // The second title is set directly and is expected in the file with its small letters.
            QTest::keyClicks(i.Text1, QStringLiteral("memoria descriptiva"));
            EXPECT_EQ(i.Text1->text(), QStringLiteral("MEMORIA DESCRIPTIVA"));
            i.Text2->setText(QStringLiteral("  Instalaciones Sanitarias  "));
            i.Check1->click();
            Elegir(&OpcionExportar::Option2, QDir(exportados_).filePath(QStringLiteral("portada.htm")));
            Guion().Mensaje(0);
            i.Command2->click();
            QFile f(QDir(exportados_).filePath(QStringLiteral("portada.htm")));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // The page is read by an HTML parser and searched as plain text, so tags or entities
            // around the titles do not disturb the check.
            QTextDocument d;
            d.setHtml(QString::fromUtf8(f.readAll()));
            EXPECT_TRUE(d.toPlainText().contains(QStringLiteral("MEMORIA DESCRIPTIVA")));
            EXPECT_TRUE(d.toPlainText().contains(QStringLiteral("Instalaciones Sanitarias")));
            // A click on a table option disables the titles again, texts kept.
            i.Option2->click();
            EXPECT_FALSE(i.Text1->isEnabled());
            EXPECT_EQ(i.Text1->text(), QStringLiteral("MEMORIA DESCRIPTIVA"));
        });
    });
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

TEST_F(PantallasReportes, ErroresSeInformanYElProductorSigueAbierto) {
    Analisis("Edificio_ApartamentoTipo", [&](AnalisisRed& p) {
        Productor(p, [&](ImpreResultados& i) {
            // The template folder without the template.
            QTemporaryDir vacia;
            // The program folder is shared state. Pointing it at an empty folder hides the
            // template, and it has to be put back before the next step, which is about another
            // error.
            ElEntorno().RutaPrograma = vacia.path();
            Guion().Mensaje(0);
            i.Command2->click();
            // A copy and not a reference: later dialogs add to the list, and this variable is used
            // again for the second error.
            Pregunta q = Guion().Preguntas.back();
            EXPECT_EQ(q.Encabezado, QStringLiteral("Error Exportando el Reporte..."));
            EXPECT_EQ(q.Titulo, QStringLiteral("Proyecto de Miravel"));
            EXPECT_EQ(q.Icono, 2);
            EXPECT_TRUE(q.Texto.startsWith(QStringLiteral("Error Número: 501\nDescripción: ")));
            EXPECT_TRUE(i.isVisible());
            // With the program folder back in place, the missing database is the one fault left,
            // so the next click must report 507 and not 501 again.
            ElEntorno().RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);

            // The work database gone: reported before any output is asked.
            ASSERT_TRUE(QFile::remove(trabajo_));
            Guion().Mensaje(0);
            i.Command2->click();
            q = Guion().Preguntas.back();
            EXPECT_TRUE(q.Texto.startsWith(QStringLiteral("Error Número: 507\nDescripción: "))) << q.Texto.toStdString();
            EXPECT_TRUE(i.isVisible());

            // Restored: the same screen produces the report.
            ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Trabajo.orv"), trabajo_));
            // QFile::copy carries over the permissions of the source, which may be read-only in
            // the program folder. The report's tables are filled in this copy, so its owner must
            // be able to write to it.
            QFile::setPermissions(trabajo_, QFile::ReadOwner | QFile::WriteOwner);
            i.Option3->click();
            Elegir(&OpcionExportar::Option1, QDir(exportados_).filePath(QStringLiteral("perdidas.pdf")));
            Guion().Mensaje(0);
            i.Command2->click();
            EXPECT_TRUE(orv::pruebas::TextoPdf(QDir(exportados_).filePath(QStringLiteral("perdidas.pdf")))
                            .contains(QStringLiteral("PRESIONES DISPONIBLES")));
            // Cancelling the output choice: nothing more, the tables stay refilled.
            Guion().AlMostrar([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
            // Counted before the click: a rejected output choice must lead to no message at all,
            // neither an error nor an offer to open a file.
            const auto preguntas = Guion().Preguntas.size();
            i.Command2->click();
            EXPECT_EQ(Guion().Preguntas.size(), preguntas);
        });
    });
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// Pictures of the preview of every building report (ORV_CAPTURAS only).
TEST_F(PantallasReportes, CapturasDeLaVistaPrevia) {
    // Skipped before Analisis is called, so an ordinary run does not pay for the analysis.
    if (qEnvironmentVariableIsEmpty("ORV_CAPTURAS")) GTEST_SKIP() << "ORV_CAPTURAS not set";
    Analisis("Edificio_MontantePH", [&](AnalisisRed& p) {
        using orv::pruebas::RejillaDe;
        // The producer is not opened here. The test takes the four grids and the value of Double1
        // itself and goes through the steps by hand: fill the work tables, open the report, show
        // the viewer.
        const reportes::FuenteResultados fuente{RejillaDe(p.Spread1), RejillaDe(p.Spread2), RejillaDe(p.Spread3),
                                                RejillaDe(p.Spread4), p.Double1->text()};
        // 0 is this loop's own mark for the cover: it gives opcion 6 with portada true, while 6
        // itself gives opcion 6 with portada false. The other numbers pass through unchanged.
        for (int opcion : {0, 1, 2, 3, 5, 6}) {
            OpcionesResultados o;
            o.opcion = opcion == 0 ? 6 : opcion;
            o.portada = opcion == 0;
            o.titulo1 = QStringLiteral("ANÁLISIS Y DISEÑO DE LA RED DE MIRAVEL");
            o.titulo2 = QStringLiteral("Edificio de apartamentos – Montante PH");
            // The tables are filled before the report is opened on the same database, trabajo_.
            LleneTrabajoResultados(trabajo_, o, fuente, Proyecto(), Resultados(), ElEntorno());
            // The last argument is true for both runs with opcion 6, the one with the cover and
            // the one without.
            AbraReporte(QStringLiteral("Reportes"), PlantillaResultados(o), trabajo_, o.opcion == 6);
            // Built after AbraReporte and given no argument: it shows the report held in the
            // shared state.
            VerResultados v;
            // The viewer can come up maximized, so it is put back to normal first; the fixed size
            // then gives pictures of equal dimensions.
            v.showNormal();
            v.resize(1280, 900);
            pruebas::Procese();
            const QString nombre = QFileInfo(PlantillaResultados(o)).baseName();
            Captura(&v, QStringLiteral("Vista_") + nombre);
            if (opcion == 6) {
                // Page 1 has been captured already. A report of three pages adds pages 2 and 3, a
                // longer one stops at page 4, and a single page adds nothing.
                for (int k = 2; k <= std::min(4, v.CRViewer1->NumeroPaginas()); ++k) {
                    v.CRViewer1->IrAPagina(k);
                    pruebas::Procese();
                    Captura(&v, QStringLiteral("Vista_%1_p%2").arg(nombre).arg(k));
                }
            }
            // Exported from the shared state before the next turn of the loop opens another report
            // there.
            ElEstadoReportes().Reporte->Exportar(SalidaPdf, QDir(qEnvironmentVariable("ORV_CAPTURAS")).filePath(nombre + QStringLiteral(".pdf")));
        }
        OpcionExportar o;
        o.show();
        pruebas::Procese();
        Captura(&o, QStringLiteral("OpcionExportar"));
    });
}

// Printing to a file under a file-size limit that takes only half of it:
// the user is told that limit, and the file printed before stays as it was.
TEST_F(PantallasReportes, ImprimirAUnArchivoQueNoCabeEnElDiscoLoDiceYElAnteriorQueda) {
    const QString base = dir_.Ruta(QStringLiteral("Trabajo/prueba.mdb"));
    ASSERT_TRUE(orv::pruebas::CreeBase(base, 3));
    // The report is put straight into the shared state, without the producer, and before the
    // viewer that shows it is built.
    ElEstadoReportes().Reporte = orv::pruebas::ReportePrueba(base);
    const QString archivo = dir_.Ruta(QStringLiteral("impreso.pdf"));
    VerResultados v;
    // Run twice, with and without the limit. The script is cleared at the start of each run, so
    // the questions left afterwards belong to the last print.
    auto imprima = [&] {
        pruebas::ReinicieGuion();
        v.Impresora().setOutputFormat(QPrinter::PdfFormat);
        v.Impresora().setOutputFileName(archivo);
        Guion().AlMostrar([](QWidget* d) {
            ASSERT_TRUE(qobject_cast<QPrintDialog*>(d));
            static_cast<QDialog*>(d)->accept();
        });
        Guion().Mensaje(0);
        QTest::mouseClick(v.Button1, Qt::LeftButton);
    };
    // The first print runs without a limit. It gives both the earlier file that must survive and
    // the size from which the limit is worked out.
    imprima();
    ASSERT_EQ(orv::pruebas::PaginasPdf(archivo), 1);
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    {
        // The limit holds for this block alone: a first file of 20000 bytes gives a limit of
        // 10000, and the limit is gone again before the file is read back.
        pruebas::LimiteTamano limite(static_cast<rlim_t>(antes.size() / 2));
        // Without this check a limit that was refused would let the second print succeed, and the
        // failure would show up further on with a misleading message.
        ASSERT_TRUE(limite.Puesto());
        imprima();
    }
    // Exactly one: the failure is told, and no question about opening the file may follow it.
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, QStringLiteral("No se pudo imprimir el reporte en el archivo:\n") +
                                              QDir::toNativeSeparators(archivo) + QLatin1Char('\n') +
                                              orv::ConArchivoConservado(QStringLiteral("El archivo excede el tamaño permitido."), true));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even a complete new file in its place would be noticed if it
    // differed.
    EXPECT_EQ(f.readAll(), antes);
    // The report sits in state that outlives the test body, so it is dropped here and not left for
    // the next test.
    ElEstadoReportes().Reporte.reset();
}

namespace {

// The process's address space now ("VmSize" of /proc/self/status), in bytes.
rlim_t EspacioActual() {
    QFile f(QStringLiteral("/proc/self/status"));
    // 0 stands for a size that could not be read, here and when no line matches.
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // A line such as "VmSize:   123456 kB" loses its 7-character label and its blanks, the first
    // word is taken as 123456, and 1024 times that gives 126418944 bytes.
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmSize:")) return linea.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
    return 0;
}

}  // namespace

// Too little memory for the report (the address space held a few MB above
// what a fresh process already has): the message says what failed, and
// offers the export to a file only when the file is not what failed.
// Nothing is left where the file was to go.  Each output runs in a fresh
// process of this program (SinMemoriaEnUnProcesoNuevo): no thread could
// start under the limit, and a forked copy would wait on the threads of
// this one.
TEST_F(PantallasReportes, SinMemoriaElAvisoDiceQueFallo) {
    const QString base = dir_.Ruta(QStringLiteral("Trabajo/prueba.mdb"));
    // Far more than the 3 given to CreeBase in the other tests, so that producing the report needs
    // more memory than the child process is allowed.
    ASSERT_TRUE(orv::pruebas::CreeBase(base, 400000));
    // nombre is also the word the child process uses to pick its output, and donde selects the
    // text expected from it. The preview has no file, so its archivo is empty.
    struct Caso {
        const char* nombre;
        QString archivo;
        SalidaSinMemoria donde;
    };
    const Caso casos[] = {
        {"preview", QString(), SalidaSinMemoria::Vista},
        {"PDF", QDir(exportados_).filePath(QStringLiteral("grande.pdf")), SalidaSinMemoria::Archivo},
        {"HTML", QDir(exportados_).filePath(QStringLiteral("grande.htm")), SalidaSinMemoria::Archivo},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString dicho = dir_.Ruta(QStringLiteral("dicho.txt"));
        // Removed before each child starts, so the words of the previous case cannot be taken for
        // this one's.
        QFile::remove(dicho);
        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        // Four fields, one per line: output, database, target file and the file for the answer.
        // The child insists on exactly four, and the empty target of the preview still counts as
        // one.
        entorno.insert(QStringLiteral("ORV_PRUEBA_SIN_MEMORIA"),
                       QStringList{QString::fromLatin1(caso.nombre), base, caso.archivo, dicho}.join(QLatin1Char('\n')));
        hijo.setProcessEnvironment(entorno);
        // What the child prints goes straight to this test's own output, where a failure inside it
        // can be read.
        hijo.setProcessChannelMode(QProcess::ForwardedChannels);
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=PantallasReportes.SinMemoriaEnUnProcesoNuevo")});
        ASSERT_TRUE(orv::pruebas::EspereFin(hijo));
        // The exit status tells a crash apart from the next check, where a non-zero code means
        // that the child's own test failed.
        EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(hijo.exitCode(), 0);
        QFile f(dicho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "el proceso no dijo nada";
        // The child writes heading and text joined by a bar, and puts a separator between
        // messages. An exact match therefore also proves that there was one message and no more.
        EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Error en Reporte... | ") + TextoSinMemoria(caso.donde));
        if (!caso.archivo.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(caso.archivo));
        }
    }
    // The three texts are checked side by side: a preview or a printer that runs out of memory can
    // still be replaced by an export to a file, while a failed file cannot.
    EXPECT_TRUE(TextoSinMemoria(SalidaSinMemoria::Vista).contains(QStringLiteral("exporte el reporte a un archivo")));
    EXPECT_TRUE(TextoSinMemoria(SalidaSinMemoria::Impresora).contains(QStringLiteral("exporte el reporte a un archivo")));
    EXPECT_FALSE(TextoSinMemoria(SalidaSinMemoria::Archivo).contains(QStringLiteral("exporte")));
}

// The fresh process of SinMemoriaElAvisoDiceQueFallo (skipped otherwise):
// the output named, under the limit, and what was said written down.
TEST_F(PantallasReportes, SinMemoriaEnUnProcesoNuevo) {
    // In an ordinary run the variable is not set, and splitting the empty text gives a list of one
    // element, so the check for four skips the test.
    const QStringList pedido = qEnvironmentVariable("ORV_PRUEBA_SIN_MEMORIA").split(QLatin1Char('\n'));
    if (pedido.size() != 4) GTEST_SKIP() << "sólo en el proceso de SinMemoriaElAvisoDiceQueFallo";
    const QString& salida = pedido[0];
    // The report, the output choice and the answer to the message are all made ready before the
    // limit is set, so what runs short is the output itself.
    ElEstadoReportes().Reporte = orv::pruebas::ReportePrueba(pedido[1]);
    Elegir(salida == QLatin1String("PDF")    ? &OpcionExportar::Option1
           : salida == QLatin1String("HTML") ? &OpcionExportar::Option2
                                             : &OpcionExportar::LSOption1,
           pedido[2]);
    Guion().Mensaje(0);
    // The painting threads start before the limit: none could start under
    // it, and a paint would wait for them for ever.
    {
        // The canvas takes 2048 x 2048 x 4 bytes, 16 MB. The block around it ends before
        // EspacioActual is read, so the canvas is freed by then.
        QImage lienzo(2048, 2048, QImage::Format_ARGB32_Premultiplied);
        QPainter pintor(&lienzo);
        pintor.fillRect(lienzo.rect(), QColor(10, 20, 30, 128));
        pintor.drawLine(0, 0, 2047, 2047);
    }
    struct rlimit r{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &r), 0);
    // The limit is set relative to what the process already uses, since that differs between
    // machines: a process at 500 MB may grow to 524 MB. The soft limit alone is lowered, because
    // an ordinary process cannot raise the hard one again.
    r.rlim_cur = EspacioActual() + 24 * 1024 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &r), 0);
    // Goes through the whole output under the limit: the prepared choice, the attempt and the
    // message about its failure.
    SalidaReporte(nullptr);
    QStringList textos;
    for (const Pregunta& p : Guion().Preguntas)
        if (p.Clase == ClaseDialogo::Mensaje) textos << p.Encabezado + QStringLiteral(" | ") + p.Texto;
    // Raised to the hard limit before the answer is written, so that a shortage of memory cannot
    // hide what was said.
    r.rlim_cur = r.rlim_max;
    ::setrlimit(RLIMIT_AS, &r);
    QFile f(pedido[3]);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(textos.join(QStringLiteral("\n--\n")).toUtf8());
}

// "Sí" to open an exported file when the desktop has no program for its
// kind: the user is told so, with the file's full path.
TEST_F(PantallasReportes, SinProgramaParaAbrirElArchivoSeDiceDondeEsta) {
    const QString base = dir_.Ruta(QStringLiteral("Trabajo/prueba.mdb"));
    ASSERT_TRUE(orv::pruebas::CreeBase(base, 3));
    for (const auto& [opcion, nombre] : {std::pair{&OpcionExportar::Option1, QStringLiteral("informe.pdf")},
                                        std::pair{&OpcionExportar::Option2, QStringLiteral("informe.htm")}}) {
        // Cleared on each pass, so the questions and opened documents checked below come from one
        // export; the desktop without programs is then set again.
        pruebas::ReinicieGuion();
        Guion().EscritorioSinProgramas = true;
        // Given anew on each pass, since the report of the previous pass is not counted on to
        // outlive its export.
        ElEstadoReportes().Reporte = orv::pruebas::ReportePrueba(base);
        const QString archivo = QDir(exportados_).filePath(nombre);
        Elegir(opcion, archivo);
        // Two answers in order: 1 is Yes to opening the file, and 0 closes the notice that no
        // program can do it.
        Guion().Mensaje(1);
        Guion().Mensaje(0);
        SalidaReporte(nullptr);
        ASSERT_TRUE(QFileInfo::exists(archivo));
        // The attempt to open the file is recorded even though it fails, which shows that the
        // notice follows a real attempt.
        EXPECT_EQ(Guion().DocumentosAbiertos, QStringList{archivo});
        ASSERT_FALSE(Guion().Preguntas.empty());
        const Pregunta& q = Guion().Preguntas.back();
        const QString tipo = nombre.endsWith(QStringLiteral(".pdf")) ? QStringLiteral("PDF") : QStringLiteral("HTML");
        EXPECT_EQ(q.Texto, QStringLiteral("No hay ningún programa instalado para abrir los archivos ") + tipo +
                               QStringLiteral(".\nEl archivo está en:\n") + QDir::toNativeSeparators(archivo));
        EXPECT_EQ(q.Encabezado, QStringLiteral("Abrir el Archivo Exportado..."));
        EXPECT_EQ(Guion().SinRespuesta, 0);
    }
}

// A file name typed without a folder in the print dialog itself: the report
// is written in the exported reports' folder, not in the home folder, and
// the user is told where.  The dialog proposes the report's name there.
TEST_F(PantallasReportes, NombreSinCarpetaTecleadoEnElDialogoDeImprimir) {
    const QString base = dir_.Ruta(QStringLiteral("Trabajo/prueba.mdb"));
    ASSERT_TRUE(orv::pruebas::CreeBase(base, 3));
    ElEstadoReportes().Reporte = orv::pruebas::ReportePrueba(base);
    const QString escrito = QDir(exportados_).filePath(QStringLiteral("tecleado.pdf"));
    // A file left by an earlier run, here or in the home folder, would falsify the checks at the
    // end, so both places are cleared first.
    QFile::remove(escrito);
    QFile::remove(QDir::home().filePath(QStringLiteral("tecleado.pdf")));
    {
        VerResultados v;
        v.Impresora().setOutputFormat(QPrinter::PdfFormat);
        // With no name on the printer, the one found later in the dialog has to be the program's
        // own proposal.
        v.Impresora().setOutputFileName(QString());
        bool visto = false;
        Guion().AlMostrar([&](QWidget* d) {
            ASSERT_TRUE(qobject_cast<QPrintDialog*>(d));
            // The controls are found by the object names that Qt's own print dialog gives them.
            // Should those change, the ASSERT below stops the lambda before a null pointer is
            // used.
            auto* impresoras = d->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_TRUE(impresoras && nombre);
            // The last printer of the list is the file.
            impresoras->setFocus();
            // Sent as a key, so the dialog reacts as it does to a user; the name box has to be
            // enabled after it.
            QTest::keyClick(impresoras, Qt::Key_End);
            ASSERT_TRUE(nombre->isEnabled());
            EXPECT_EQ(nombre->text(), QDir(exportados_).filePath(QStringLiteral("Prueba.pdf")));
            nombre->setFocus();
            // Select all and delete, so that the typed name replaces the proposed path and is not
            // added to it.
            QTest::keyClick(nombre, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(nombre, Qt::Key_Delete);
            QTest::keyClicks(nombre, QStringLiteral("tecleado.pdf"));
            // Set once the name has been typed, so a lambda that left early on a failed ASSERT is
            // noticed after the click.
            visto = true;
            Captura(d, QStringLiteral("DialogoImprimir"));
            QTest::keyClick(nombre, Qt::Key_Return);
            // If Return did not close the dialog it is rejected here, so that the test ends with a
            // failure and does not wait for ever.
            if (d->isVisible()) static_cast<QDialog*>(d)->reject();
        });
        Guion().Mensaje(0);
        QTest::mouseClick(v.Button1, Qt::LeftButton);
        EXPECT_TRUE(visto);
    }
    EXPECT_EQ(orv::pruebas::PaginasPdf(escrito), 1) << escrito.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir::home().filePath(QStringLiteral("tecleado.pdf"))));
    // One question, the one about opening the file: no warning or error came with it.
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto,
              QStringLiteral("¿Desea Abrir el Archivo: ") + QDir::toNativeSeparators(escrito) + QStringLiteral("?"));
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Abrir el Archivo Exportado..."));
    EXPECT_TRUE(Guion().DocumentosAbiertos.isEmpty());
    EXPECT_EQ(Guion().SinRespuesta, 0);
    ElEstadoReportes().Reporte.reset();
}

// Printing to a file: a name without a folder is written in the current
// folder; a folder that does not exist is told; a file protected against
// writing is told so and stays as it was (the printed file replaces the one
// there whole, through the writer every exported file goes through).
TEST_F(PantallasReportes, ImprimirAUnArchivoSinCarpetaOEnUnaCarpetaQueNoExiste) {
    const QString base = dir_.Ruta(QStringLiteral("Trabajo/prueba.mdb"));
    ASSERT_TRUE(orv::pruebas::CreeBase(base, 3));
    ElEstadoReportes().Reporte = orv::pruebas::ReportePrueba(base);
    const QString antes = QDir::currentPath();
    // The current folder belongs to the whole process, so the old one is kept in antes and put
    // back after the loop. Moving to the exports folder makes a relative name resolve to a place
    // the test can check.
    ASSERT_TRUE(QDir::setCurrent(dir_.Ruta(QStringLiteral("ReportesExportados"))));
    const QString protegido = dir_.Ruta(QStringLiteral("protegido.pdf"));
    {
        QFile f(protegido);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Known contents, compared at the end to show that the refused print did not touch the
        // file.
        f.write("%PDF-1.4 anterior\n");
    }
    // Read permission alone, for the owner as well, which is what makes the print to this file
    // fail.
    ASSERT_TRUE(QFile::setPermissions(protegido, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    {
        VerResultados v;
        // Three names for three outcomes: a relative one is written, one in a missing folder is
        // refused, and the protected file is refused for another reason.
        for (const QString& nombre :
             {QStringLiteral("sin carpeta.pdf"), dir_.Ruta(QStringLiteral("no existe/impreso.pdf")), protegido}) {
            SCOPED_TRACE(nombre.toStdString());
            pruebas::ReinicieGuion();
            v.Impresora().setOutputFormat(QPrinter::PdfFormat);
            v.Impresora().setOutputFileName(nombre);
            Guion().AlMostrar([](QWidget* d) {
                ASSERT_TRUE(qobject_cast<QPrintDialog*>(d));
                static_cast<QDialog*>(d)->accept();
            });
            Guion().Mensaje(0);
            QTest::mouseClick(v.Button1, Qt::LeftButton);
            // True for the first name alone; the other two are full paths inside dir_ and go to
            // the branch for errors.
            if (QFileInfo(nombre).isRelative()) {
                const QString escrito = QDir(exportados_).filePath(nombre);
                EXPECT_EQ(orv::pruebas::PaginasPdf(escrito), 1) << escrito.toStdString();
                ASSERT_EQ(Guion().Preguntas.size(), 1u);
                EXPECT_EQ(Guion().Preguntas[0].Texto, QStringLiteral("¿Desea Abrir el Archivo: ") +
                                                          QDir::toNativeSeparators(escrito) + QStringLiteral("?"));
            } else {
                ASSERT_EQ(Guion().Preguntas.size(), 1u);
                EXPECT_EQ(Guion().Preguntas[0].Texto,
                          QStringLiteral("No se pudo imprimir el reporte en el archivo:\n") + QDir::toNativeSeparators(nombre) +
                              (nombre == protegido
                                   ? QStringLiteral("\nEl archivo está protegido contra escritura.")
                                   : QStringLiteral("\nLa carpeta no existe.")));
                EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Imprimir el Reporte..."));
            }
        }
    }
    QDir::setCurrent(antes);
    {
        QFile f(protegido);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("%PDF-1.4 anterior\n"));
    }
    ElEstadoReportes().Reporte.reset();
}

namespace {

// The texts of a dialog's labels, check boxes, radio buttons, group titles
// and lists that do not show whole in their controls: one line each.
QStringList TextosCortados(QWidget* d) {
    QStringList cortados;
    // The "&" marks a shortcut letter and is not drawn as such, so it is taken out before
    // measuring: "&Copias" is measured as "Copias".
    auto limpio = [](QString t) { return t.remove(QLatin1Char('&')); };
    for (QLabel* l : d->findChildren<QLabel*>()) {
        // Labels that wrap or hold rich text are passed over, because the width of their text on
        // one line says nothing about whether it fits.
        if (!l->isVisibleTo(d) || l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText) continue;
        const int avance = l->fontMetrics().horizontalAdvance(limpio(l->text()));
        // A text 120 px long in a label with 100 px inside its margins is reported as 100 of 120
        // px.
        if (avance > l->contentsRect().width())
            cortados << QStringLiteral("«%1»: %2 de %3 px").arg(l->text()).arg(l->contentsRect().width()).arg(avance);
    }
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(d) || b->text().isEmpty()) continue;
        // Buttons are held against their size hints and not their text width, since the hints also
        // count the mark, the icon and the margins. QAbstractButton takes in push buttons, check
        // boxes and radio buttons alike.
        if (b->width() < b->minimumSizeHint().width() || b->width() < b->sizeHint().width())
            cortados << QStringLiteral("«%1»: %2 de %3 px").arg(b->text()).arg(b->width()).arg(b->sizeHint().width());
    }
    for (QGroupBox* g : d->findChildren<QGroupBox*>()) {
        if (!g->isVisibleTo(d) || g->title().isEmpty()) continue;
        if (g->width() < g->minimumSizeHint().width())
            cortados << QStringLiteral("«%1»: %2 de %3 px").arg(g->title()).arg(g->width()).arg(g->minimumSizeHint().width());
    }
    for (QComboBox* c : d->findChildren<QComboBox*>()) {
        if (!c->isVisibleTo(d)) continue;
        QStyleOptionComboBox op;
        op.initFrom(c);
        // The style is asked for the part of the list box that holds the text, so the arrow and
        // the frame are not counted as room for it.
        const QRect texto = c->style()->subControlRect(QStyle::CC_ComboBox, &op, QStyle::SC_ComboBoxEditField, c);
        // Every entry is measured and not just the current one, because any of them may be chosen
        // and then has to fit.
        for (int i = 0; i < c->count(); ++i) {
            const int avance = c->fontMetrics().horizontalAdvance(c->itemText(i));
            if (avance > texto.width())
                cortados << QStringLiteral("«%1»: %2 de %3 px").arg(c->itemText(i)).arg(texto.width()).arg(avance);
        }
    }
    return cortados;
}

}  // namespace

// The print dialog of the preview shows each of its texts whole, in
// Spanish: its labels ("Fichero de salida:"), its choices and its lists.
TEST_F(PantallasReportes, ElDialogoDeImprimirMuestraSusTextosEnteros) {
    // Needed before the dialog is built: without the Spanish texts the widths would be those of
    // other words, and no button starting with "Opciones" would be found.
    ASSERT_TRUE(InstaleTraduccionQt()) << "qt6-translations-l10n is not installed";
    const QString base = dir_.Ruta(QStringLiteral("Trabajo/prueba.mdb"));
    ASSERT_TRUE(orv::pruebas::CreeBase(base, 3));
    ElEstadoReportes().Reporte = orv::pruebas::ReportePrueba(base);
    // The dialog is opened twice, once set to the native printer and once to a PDF file, and
    // measured in both states.
    for (const bool archivo : {false, true}) {
        SCOPED_TRACE(archivo ? "a un archivo" : "a la impresora");
        VerResultados v;
        v.Impresora().setOutputFormat(archivo ? QPrinter::PdfFormat : QPrinter::NativeFormat);
        QStringList cortados;
        bool visto = false;
        Guion().AlMostrar([&](QWidget* d) {
            ASSERT_TRUE(qobject_cast<QPrintDialog*>(d));
            // Pending events are run before measuring, so that the widths are those of the
            // finished layout.
            pruebas::Procese(50);
            visto = true;
            cortados = TextosCortados(d);
            Captura(d, archivo ? QStringLiteral("DialogoImprimirArchivo") : QStringLiteral("DialogoImprimirImpresora"));
            // As small as it lets itself be made, too.
            d->resize(1, 1);
            // Qt stops the shrinking at the dialog's minimum size; the layout then needs its
            // events before it is measured again.
            pruebas::Procese(50);
            cortados << TextosCortados(d);
            // And with its options shown.
            QPushButton* opciones = nullptr;
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->isVisible() && b->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Opciones"))) opciones = b;
            EXPECT_TRUE(opciones);
            // The EXPECT above does not stop the lambda, so a missing button is guarded against
            // here, and the dialog is still closed further down.
            if (opciones) {
                QTest::mouseClick(opciones, Qt::LeftButton);
                pruebas::Procese(50);
                cortados << TextosCortados(d);
                Captura(d, archivo ? QStringLiteral("DialogoImprimirArchivoOpciones")
                                   : QStringLiteral("DialogoImprimirImpresoraOpciones"));
            }
            // Rejected, so nothing is printed and no answer to a later question has to be
            // prepared.
            static_cast<QDialog*>(d)->reject();
        });
        QTest::mouseClick(v.Button1, Qt::LeftButton);
        EXPECT_TRUE(visto);
        // The three measurements are gathered in one list, so a failure names each cut text with
        // the room it has and the room it needs.
        EXPECT_TRUE(cortados.isEmpty()) << cortados.join(QLatin1Char('\n')).toStdString();
    }
    ElEstadoReportes().Reporte.reset();
}
