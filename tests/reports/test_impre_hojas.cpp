// The work sheets' screen driven offscreen: the row count box and the
// grid, clearing the labels, the sheets of both network modes exported to
// PDF and read back, a zero row count refused, a failed refill reported,
// and the main window's command; the town-network results producer,
// which shares Resultados.mdb.
#include "ApoyoReportes.h"
#include "EleccionSalida.h"
#include "LectoresExternos.h"
#include "PruebasUi.h"

#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvNumero.h"
#include "reports/productores/EstadoReportes.h"
#include "reports/ui/ComandoImpreHojas.h"
#include "reports/ui/ImpreHojas.h"
#include "reports/ui/ImpreAcueducto.h"
#include "aqueduct/ModeloAcueducto.h"
#include "reports/ui/OpcionExportar.h"
#include "shell/TablaComandos.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::reportes;

namespace {

using pruebas::Captura;

// Fixture shared by the tests below: each one gets its own temporary folder with copies of the
// databases, a cleared dialog script and a cleared report state. The screens run their prints
// inside the click itself, so a test queues its answers first, clicks, and reads the PDF on the
// next line.
class PantallaHojas : public ::testing::Test {
protected:
    void SetUp() override {
        pruebas::ReinicieGuion();
        ASSERT_TRUE(dir_.Valida());
        // Each database is copied under its .mdb name into this test's own Trabajo folder, so a
        // test may refill or even delete it without touching the source or another test.
        for (const char* b : {"Trabajo", "Resultados"})
            dir_.Copie(QString::fromLatin1(b) + QStringLiteral(".orv"),
                       QStringLiteral("Trabajo/") + QString::fromLatin1(b) + QStringLiteral(".mdb"));
        exportados_ = dir_.Ruta(QStringLiteral("ReportesExportados"));
        // The report state is global to the process. It is reset here and again in TearDown, so a
        // title or report left by one test can't satisfy a check in the next.
        ElEstadoReportes() = {};
    }
    void TearDown() override {
        ElEstadoReportes() = {};
        pruebas::ReinicieGuion();
    }

    // Types the row count and presses Enter.
    static void Filas(ImpreHojas& h, int n) {
        h.Long1->setFocus();
        // Selecting first makes the typed digits replace what the box holds; with a 0 already
        // there, typing 5 would otherwise add to it instead of giving 5.
        h.Long1->selectAll();
        QTest::keyClicks(h.Long1, QString::number(n));
        QTest::keyClick(h.Long1, Qt::Key_Return);
        pruebas::Procese();
    }

    // The next output choice: PDF into `nombre`, not opened afterwards.
    void ElijaPdf(const QString& nombre) { orv::pruebas::ElijaPdf(QDir(exportados_).filePath(nombre)); }

    orv::pruebas::CarpetaDatos dir_{"Trabajo", "ReportesExportados"};
    QString exportados_;
};

}  // namespace

TEST_F(PantallaHojas, FilasEtiquetasYHojaDeUnidadesDeGasto) {
    ImpreHojas h(0);
    h.show();
    pruebas::Procese();
    EXPECT_EQ(h.windowTitle(), QStringLiteral("Imprimir Hojas de Trabajo"));
    EXPECT_EQ(h.Spread1->MaxRows(), 0);
    // Cells are addressed column first, then row, and row 0 holds the headings; that is why they
    // can be read while MaxRows is still 0.
    EXPECT_EQ(h.Spread1->GetText(0, 0), QStringLiteral("No"));
    EXPECT_EQ(h.Spread1->GetText(1, 0), QStringLiteral("( I ) -"));
    EXPECT_TRUE(h.Option1->isChecked());
    EXPECT_EQ(h.Option1->text(), QStringLiteral("Tabla de Unidades de Gasto"));
    EXPECT_TRUE(h.Check1->isChecked());
    EXPECT_TRUE(h.Check1->isEnabled());

    // Zero rows: refused, nothing asked.
    h.Command2->click();
    EXPECT_TRUE(Guion().Preguntas.empty());
    EXPECT_TRUE(h.Long1->hasFocus());

    Filas(h, 5);
    EXPECT_EQ(h.Spread1->MaxRows(), 5);
    // Enter both applies the count and moves the focus out of the box, the reverse of the refused
    // print above, which puts the focus back in it.
    EXPECT_FALSE(h.Long1->hasFocus());
    h.Spread1->SetText(1, 1, QStringLiteral("  Ñandú "));
    h.Spread1->SetText(2, 1, QStringLiteral("B-2"));

    // Clearing the labels: No keeps them, Sí clears them.
    Guion().Mensaje(0);
    h.LSButton1->click();
    EXPECT_EQ(h.Spread1->GetText(2, 1), QStringLiteral("B-2"));
    const Pregunta q = Guion().Preguntas.back();
    EXPECT_EQ(q.Texto, QStringLiteral("Borrar el ( I )-( J ) de los Ramales?"));
    EXPECT_EQ(q.Encabezado, QStringLiteral("Impresión de Hojas de Trabajo..."));
    EXPECT_EQ(q.Botones, 1);
    Guion().Mensaje(1);
    h.LSButton1->click();
    EXPECT_EQ(h.Spread1->GetText(1, 1), QString());
    EXPECT_EQ(h.Spread1->GetText(2, 1), QString());
    // Clearing empties the cells but leaves the rows: the count typed before is still 5.
    EXPECT_EQ(h.Spread1->MaxRows(), 5);

    // The labels were just cleared, so they are typed again, now in row 2. The name carries blanks
    // around it and letters outside ASCII; the check on the PDF looks for the bare word, so it
    // proves the letters and says nothing of the blanks.
    h.Spread1->SetText(1, 2, QStringLiteral("  Ñandú "));
    h.Spread1->SetText(2, 2, QStringLiteral("B-2"));
    Captura(&h, QStringLiteral("ImpreHojas"));
    ElijaPdf(QStringLiteral("unidades.pdf"));
    h.Command2->click();
    const QString texto = orv::pruebas::TextoPdf(QDir(exportados_).filePath(QStringLiteral("unidades.pdf")));
    for (const char* s : {"TABLA DE UNIDADES DE GASTO Y GASTO PROBABLE", "Ñandú", "B-2"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(h.isVisible());   // ready for another sheet
    EXPECT_FALSE(ElEstadoReportes().Reporte);

    // The same rows as equivalent lengths.
    h.Option2->click();
    // A file name of its own, so the text read back can't come from the first sheet's PDF.
    ElijaPdf(QStringLiteral("longitudes.pdf"));
    h.Command2->click();
    EXPECT_TRUE(orv::pruebas::TextoPdf(QDir(exportados_).filePath(QStringLiteral("longitudes.pdf")))
                    .contains(QStringLiteral("LONGITUDES EQUIVALENTES")));
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

TEST_F(PantallaHojas, RedDeAcueductoTramosYNodos) {
    ImpreHojas h(1);
    h.show();
    pruebas::Procese();
    EXPECT_EQ(h.Option1->text(), QStringLiteral("Imprimir Tabla de los Ramales"));
    EXPECT_EQ(h.Option2->text(), QStringLiteral("Imprimir Tabla de los Nodos"));
    EXPECT_FALSE(h.Check1->isEnabled());
    Filas(h, 3);
    // Row 3 is the last of the three, so finding its label in the PDF also shows that the print
    // reaches the end of the grid.
    h.Spread1->SetText(1, 3, QStringLiteral("N-7"));
    h.Spread1->SetText(2, 3, QStringLiteral("N-8"));
    ElijaPdf(QStringLiteral("tramos.pdf"));
    h.Command2->click();
    const QString tramos = orv::pruebas::TextoPdf(QDir(exportados_).filePath(QStringLiteral("tramos.pdf")));
    EXPECT_TRUE(tramos.contains(QStringLiteral("TABLA DE LOS TRAMOS DE LA RED")));
    EXPECT_TRUE(tramos.contains(QStringLiteral("N-8")));

    h.Option2->click();
    // The nodes' table hides columns 1 and 2, where N-7 and N-8 were typed; the PDF must then
    // leave N-8 out, although the same text was printed with the branches.
    EXPECT_TRUE(h.Spread1->ColHidden(1));
    EXPECT_TRUE(h.Spread1->ColHidden(2));
    ElijaPdf(QStringLiteral("nodos.pdf"));
    h.Command2->click();
    const QString nodos = orv::pruebas::TextoPdf(QDir(exportados_).filePath(QStringLiteral("nodos.pdf")));
    EXPECT_TRUE(nodos.contains(QStringLiteral("TABLA DE LOS NODOS DE LA RED")));
    EXPECT_FALSE(nodos.contains(QStringLiteral("N-8")));
    h.Option1->click();
    EXPECT_FALSE(h.Spread1->ColHidden(1));

    // The work database gone: the refill is reported and the screen stays.
    ASSERT_TRUE(QFile::remove(dir_.Ruta(QStringLiteral("Trabajo/Resultados.mdb"))));
    Guion().Mensaje(0);
    // This comes last because the database is gone for good in this test. No PDF choice is queued
    // for this click, only the answer to the error message.
    h.Command2->click();
    const Pregunta q = Guion().Preguntas.back();
    // Only the start is compared, number 507 and the label; the description that follows is left
    // free.
    EXPECT_TRUE(q.Texto.startsWith(QStringLiteral("Error Número: 507\nDescripción: "))) << q.Texto.toStdString();
    EXPECT_EQ(q.Encabezado, QStringLiteral("Error en Reporte..."));
    EXPECT_TRUE(h.isVisible());
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

TEST_F(PantallaHojas, ComandoDeLaVentanaPrincipal) {
    RegistreComandoImpreHojas();
    // Checks the registration alone; the command is not run and no screen opens.
    EXPECT_TRUE(ComandoRegistrado(QStringLiteral("ImpreHojas")));
}

TEST_F(PantallaHojas, ResultadosDeAcueductoDosReportesSeguidos) {
    ModeloAcueducto m;
    m.ProyectoAcueducto = QStringLiteral("Urbanismo Ñandú");
    m.NumeroTramos = 1;
    m.NumeroNodosAcu = 0;
    // The arrays are sized before they are filled, and are indexed from 1: with NumeroTramos at 1,
    // the single branch, T to A, is element 1.
    m.InicioTramo.Redimensionar(1);
    m.FinalTramo.Redimensionar(1);
    m.InicioTramo(1) = QStringLiteral("T");
    m.FinalTramo(1) = QStringLiteral("A");
    // Case 2 is what the heading checked below prints as the maximum flow, 2.50 times the mean
    // consumption.
    m.CasoDemanda = 2;
    ImpreAcueducto i(m);
    i.show();
    EXPECT_EQ(i.windowTitle(), QStringLiteral("Redes de Zuruvodera"));
    EXPECT_TRUE(i.Option1->isChecked());
    EXPECT_TRUE(i.Check1->isChecked());
    i.Option2->click();
    // The box starts checked, so this click clears it, and it stays cleared for both reports.
    i.Check1->click();
    ElijaPdf(QStringLiteral("tramos.pdf"));
    i.Command2->click();
    EXPECT_EQ(ElEstadoReportes().TituloReporte, QStringLiteral("Resultados del Análisis"));
    const QString texto = orv::pruebas::TextoPdf(QDir(exportados_).filePath(QStringLiteral("tramos.pdf")));
    EXPECT_TRUE(texto.contains(QStringLiteral("RESULTADOS DE LOS RAMALES")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Caso: Q Máximo = 2.50 Consumo Medio")));
    // All tables, with the direction: the subreports read the refilled tables.
    i.Option6->click();
    // Second report from the same open screen: it must refill tables that the first one has
    // already filled and read.
    ElijaPdf(QStringLiteral("todo.pdf"));
    i.Command2->click();
    const QString todo = orv::pruebas::TextoPdf(QDir(exportados_).filePath(QStringLiteral("todo.pdf")));
    EXPECT_TRUE(todo.contains(QStringLiteral("DIRECCIÓN DEL FLUJO")));
    EXPECT_TRUE(todo.contains(QStringLiteral("Urbanismo Ñandú")));
    EXPECT_TRUE(i.isVisible());
    EXPECT_EQ(Guion().SinRespuesta, 0);
}
