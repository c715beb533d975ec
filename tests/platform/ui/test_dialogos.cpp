// The scripted dialog seam: queued answers, strict mode, driving a real
// modal window, filters and the desktop.
#include "PruebasUi.h"

#include "platform/ui/Dialogos.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;

class Dialogos : public ::testing::Test {
protected:
    void SetUp() override { pruebas::ReinicieGuion(); }
};

TEST_F(Dialogos, QueuedAnswersAreTakenInOrderAndRecorded) {
    Guion().Archivo("/tmp/a.plm");
    Guion().Texto("hola");
    Guion().Cancelar();
    EXPECT_EQ(PedirArchivoAbrir(nullptr, "Abrir", "*.plm|*.plm", "/tmp"), std::optional<QString>("/tmp/a.plm"));
    EXPECT_EQ(PedirTexto(nullptr, "T", "Etiqueta"), std::optional<QString>("hola"));
    EXPECT_FALSE(PedirColor(nullptr, Qt::red).has_value());
    ASSERT_EQ(Guion().Preguntas.size(), 3u);
    EXPECT_EQ(Guion().Preguntas[0].Clase, ClaseDialogo::AbrirArchivo);
    EXPECT_EQ(Guion().Preguntas[0].Filtro, "*.plm|*.plm");
    EXPECT_EQ(Guion().Preguntas[0].Carpeta, "/tmp");
    EXPECT_EQ(Guion().Pendientes(), 0);
    EXPECT_TRUE(Guion().Errores.isEmpty());
}

TEST_F(Dialogos, FileAnswerServesSaveDialogsToo) {
    Guion().Archivo("/tmp/b.plm");
    EXPECT_EQ(PedirArchivoGuardar(nullptr, "Salvar", "*.plm|*.plm", "/tmp"), std::optional<QString>("/tmp/b.plm"));
}

TEST_F(Dialogos, AnswerOfAnotherKindIsAScriptError) {
    Guion().Fecha(QDate(2024, 5, 1));
    EXPECT_FALSE(PedirColor(nullptr, Qt::red).has_value());
    EXPECT_EQ(Guion().Errores.size(), 1);
    EXPECT_EQ(Guion().SinRespuesta, 1);   // strict: then treated as unanswered
}

TEST_F(Dialogos, StrictModeNeverShowsAnUnscriptedWindow) {
    QDialog d;
    EXPECT_EQ(EjecutarModal(d), QDialog::Rejected);
    EXPECT_FALSE(PedirFecha(nullptr, "Fecha", QDate::currentDate()).has_value());
    EXPECT_EQ(Guion().SinRespuesta, 2);
}

TEST_F(Dialogos, AlMostrarDrivesARealModalWindow) {
    QDialog d;
    auto* b = new QPushButton("Aceptar", &d);
    QObject::connect(b, &QPushButton::clicked, &d, &QDialog::accept);
    QWidget* visto = nullptr;
    Guion().AlMostrar([&](QWidget* w) {
        visto = w;
        QTest::mouseClick(b, Qt::LeftButton);
    });
    EXPECT_EQ(EjecutarModal(d), QDialog::Accepted);
    EXPECT_EQ(visto, &d);
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
}

TEST_F(Dialogos, FiltersBecomeQtFilters) {
    const struct {
        const char* orv;
        const char* qt;
    } casos[] = {
        {"Miravel (*.plm)|*.plm", "Miravel (*.plm)"},
        {"*.plm|*.plm", "*.plm (*.plm)"},
        {"Archivos de Dibujo|*.bmp; *.jpg; *.gif; *.dib; *.wmf, *.emf",
         "Archivos de Dibujo (*.bmp *.jpg *.gif *.dib *.wmf *.emf)"},
        {"Archivos Excel (*.xlsx)|*.xlsx;", "Archivos Excel (*.xlsx)"},
        {"A|*.a|B|*.b", "A (*.a);;B (*.b)"},
    };
    for (const auto& c : casos) EXPECT_EQ(FiltroQt(c.orv), c.qt) << c.orv;
}

TEST_F(Dialogos, DesktopOpeningRecordsAndRefusesMissingPaths) {
    QTemporaryDir dir;
    EXPECT_TRUE(AbrirConEscritorio(dir.path()));
    EXPECT_FALSE(AbrirConEscritorio(dir.filePath("no-existe.pdf")));
    EXPECT_FALSE(AbrirConEscritorio(QString()));
    ASSERT_EQ(Guion().DocumentosAbiertos.size(), 3);
    EXPECT_EQ(Guion().DocumentosAbiertos[0], dir.path());
}

TEST(DialogoArchivo, QtsOwnDialogsSpeakSpanish) {
    ASSERT_TRUE(InstaleTraduccionQt()) << "qt6-translations-l10n is not installed";
    QTemporaryDir dir;
    QFileDialog d(nullptr, QStringLiteral("Abrir un Proyecto Existente"), dir.path(), QStringLiteral("Miravel (*.plm)"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    PrepareDialogoArchivo(d, true, false);
    auto* botones = d.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(botones);
    auto texto = [](QPushButton* b) { return b ? b->text().remove(QLatin1Char('&')) : QString(); };
    EXPECT_EQ(texto(botones->button(QDialogButtonBox::Open)), QStringLiteral("Abrir"));
    EXPECT_EQ(texto(botones->button(QDialogButtonBox::Cancel)), QStringLiteral("Cancelar"));
    EXPECT_GE(d.width(), 100 * d.fontMetrics().averageCharWidth());
}
