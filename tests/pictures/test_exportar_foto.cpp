// The export dialog: what it shows when it opens, saving in each format
// with the success message only after the file is written, a failed write
// reported, a cancelled save dialog, and the colour box that changes the
// preview only.
#include "pictures/ui/ExportarFoto1.h"
#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"

#include "PruebasUi.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

class Exportar : public ::testing::Test {
protected:
    void SetUp() override {
        pruebas::ReinicieGuion();
        ElEntorno().DirectorioDatos = dir_.path();
        QDir(dir_.path()).mkpath("Fotos");
        imagen_ = QImage(40, 30, QImage::Format_RGB32);
        imagen_.fill(QColor(200, 40, 40));
    }
    void TearDown() override { pruebas::ReinicieGuion(); }
    QString Fotos(const QString& n) const { return QDir(dir_.path()).filePath("Fotos/" + n); }
    QTemporaryDir dir_;
    QImage imagen_;
};

}  // namespace

TEST_F(Exportar, OpensWithBitmapQuality85AndColours) {
    ExportarFoto1 d(imagen_);
    EXPECT_EQ(d.windowTitle(), "Exportar Foto");
    EXPECT_EQ(d.LSFrame1->title(), "Exportar la Imagen");
    EXPECT_TRUE(d.Option2->isChecked());
    EXPECT_FALSE(d.Option1->isChecked());
    EXPECT_EQ(d.Long1->value(), 85);
    EXPECT_EQ(d.Long1->minimum(), 10);
    EXPECT_EQ(d.Long1->maximum(), 100);
    EXPECT_TRUE(d.LSCheck1->isChecked());
    EXPECT_EQ(d.Picture2->Imagen(), imagen_);
    EXPECT_FALSE(d.Picture2->isVisible());
    // Clearing the colour box changes the preview, not what is saved.
    d.LSCheck1->setChecked(false);
    EXPECT_EQ(d.Picture1->Efecto(), 1);
    EXPECT_EQ(d.Picture2->Efecto(), 0);
    Guion().Archivo(Fotos("gris"));
    Guion().Mensaje(0);
    ASSERT_TRUE(d.Exportar());
    EXPECT_EQ(QImage(Fotos("gris.bmp")).pixel(5, 5), imagen_.pixel(5, 5));
}

TEST_F(Exportar, SavesInTheChosenFormatAndSaysSoAfterwards) {
    ExportarFoto1 d(imagen_);
    d.Option1->setChecked(true);
    d.Long1->setValue(40);
    Guion().Archivo(Fotos("entrada.jpg"));
    Guion().Mensaje(0);
    d.Command2->click();
    ASSERT_EQ(Guion().Preguntas.size(), 2u);
    const Pregunta& dialogo = Guion().Preguntas[0];
    EXPECT_EQ(dialogo.Clase, ClaseDialogo::GuardarArchivo);
    EXPECT_EQ(dialogo.Titulo, "Salvar la Imagen Seleccionada");
    EXPECT_EQ(dialogo.Filtro, "Image (*.jpg)|*.jpg");
    EXPECT_EQ(dialogo.Carpeta, QDir(dir_.path()).filePath("Fotos"));
    const Pregunta& m = Guion().Preguntas[1];
    EXPECT_EQ(m.Texto, "entrada.jpg\nLa Imagen se Exportó con Exito!");
    EXPECT_EQ(m.Encabezado, "Exportar la Imagen...");
    EXPECT_EQ(m.Titulo, "Exportar Imagen de los Insumos");
    EXPECT_EQ(m.Icono, 0);
    QImageReader r(Fotos("entrada.jpg"));
    EXPECT_EQ(r.format(), "jpeg");
    EXPECT_EQ(r.size(), QSize(40, 30));
    // The dialog stays open for another export.
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

TEST_F(Exportar, AFailedWriteIsReportedAndACancelledDialogChangesNothing) {
    ExportarFoto1 d(imagen_);
    Guion().Cancelar();
    EXPECT_FALSE(d.Exportar());
    EXPECT_EQ(Guion().Preguntas.size(), 1u);
    Guion().Archivo(QDir(dir_.path()).filePath("no/existe/foto.bmp"));
    Guion().Mensaje(0);
    EXPECT_FALSE(d.Exportar());
    ASSERT_EQ(Guion().Preguntas.size(), 3u);
    EXPECT_TRUE(Guion().Preguntas[2].Texto.startsWith("No se pudo Exportar la Imagen:\nfoto.bmp\n"));
    EXPECT_FALSE(Guion().Preguntas[2].Texto.contains("Exito"));
    EXPECT_EQ(Guion().Preguntas[2].Icono, 2);
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// With JPG chosen, a name typed with another extension gets ".jpg": the
// name never hides what the file holds.
TEST_F(Exportar, TheFileTakesTheChosenFormatsExtension) {
    ExportarFoto1 d(imagen_);
    d.show();
    QTest::mouseClick(d.Option1, Qt::LeftButton);
    ASSERT_TRUE(d.Option1->isChecked());
    Guion().Archivo(Fotos("x.png"));
    Guion().Mensaje(0);
    QTest::mouseClick(d.Command2, Qt::LeftButton);
    ASSERT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_EQ(Guion().Preguntas[1].Texto, "x.png.jpg\nLa Imagen se Exportó con Exito!");
    EXPECT_FALSE(QFileInfo::exists(Fotos("x.png")));
    QImageReader r(Fotos("x.png.jpg"));
    EXPECT_EQ(r.format(), "jpeg");
    EXPECT_EQ(r.size(), imagen_.size());
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// Each format chosen, a name typed without an extension and one typed with
// the other format's: the file written has the chosen format's extension
// and begins with its bytes (the dialog offers that format's type alone).
TEST_F(Exportar, CadaFormatoEscribeSusBytesConSuExtension) {
    struct Caso {
        bool jpeg;
        const char* escrito;
        const char* archivo;
    };
    const Caso casos[] = {{true, "a", "a.jpg"}, {true, "b.bmp", "b.bmp.jpg"}, {false, "c", "c.bmp"}, {false, "d.jpg", "d.jpg.bmp"}};
    ExportarFoto1 d(imagen_);
    d.show();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        QTest::mouseClick(c.jpeg ? d.Option1 : d.Option2, Qt::LeftButton);
        Guion().Archivo(Fotos(QString::fromUtf8(c.escrito)));
        Guion().Mensaje(0);
        QTest::mouseClick(d.Command2, Qt::LeftButton);
        EXPECT_FALSE(QFileInfo::exists(Fotos(QString::fromUtf8(c.escrito))));
        QFile f(Fotos(QString::fromUtf8(c.archivo)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray inicio = f.read(3);
        EXPECT_TRUE(c.jpeg ? inicio.startsWith("\xff\xd8\xff") : inicio.startsWith("BM")) << inicio.toHex().toStdString();
    }
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// A name typed without the extension that names an existing picture once
// it has it: asked before it is replaced; "No" leaves it as it was.
TEST_F(Exportar, AnExistingPictureNamedByTheExtensionIsAskedAbout) {
    QFile vieja(Fotos("vieja.bmp"));
    ASSERT_TRUE(vieja.open(QIODevice::WriteOnly));
    vieja.write("antes");
    vieja.close();
    ExportarFoto1 d(imagen_);
    d.show();
    ASSERT_TRUE(d.Option2->isChecked());
    Guion().Archivo(Fotos("vieja"));
    Guion().Mensaje(0);
    QTest::mouseClick(d.Command2, Qt::LeftButton);
    ASSERT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_EQ(Guion().Preguntas[1].Texto, "El Archivo vieja.bmp ya Existe.\n¿Desea Reemplazarlo?");
    ASSERT_TRUE(vieja.open(QIODevice::ReadOnly));
    EXPECT_EQ(vieja.readAll(), QByteArray("antes"));
    vieja.close();
    EXPECT_FALSE(QFileInfo::exists(Fotos("vieja")));

    Guion().Archivo(Fotos("vieja"));
    Guion().Mensaje(1);
    Guion().Mensaje(0);
    QTest::mouseClick(d.Command2, Qt::LeftButton);
    ASSERT_EQ(Guion().Preguntas.size(), 5u);
    EXPECT_EQ(Guion().Preguntas[4].Texto, "vieja.bmp\nLa Imagen se Exportó con Exito!");
    EXPECT_EQ(QImageReader(Fotos("vieja.bmp")).size(), imagen_.size());
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// A picture taller than JPEG can hold: the dialog says so and offers the
// bitmap format; "No" writes nothing, "Sí" writes a bitmap.
TEST_F(Exportar, APictureTooTallForJpegIsOfferedAsBitmap) {
    QImage alta(6, 65501, QImage::Format_RGB32);
    alta.fill(QColor(10, 80, 160));
    ExportarFoto1 d(alta);
    d.show();
    QTest::mouseClick(d.Option1, Qt::LeftButton);
    Guion().Mensaje(0);   // No
    QTest::mouseClick(d.Command2, Qt::LeftButton);
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_TRUE(Guion().Preguntas[0].Texto.contains("JPG no puede guardar una imagen de más de 65500 puntos"))
        << Guion().Preguntas[0].Texto.toStdString();
    EXPECT_TRUE(Guion().Preguntas[0].Texto.endsWith("¿Desea Exportarla como Mapa de Bits (BMP)?"));
    EXPECT_TRUE(d.Option1->isChecked());
    EXPECT_EQ(QDir(Fotos("")).entryList(QDir::Files), QStringList());
    Guion().Mensaje(1);   // Sí
    Guion().Archivo(Fotos("alta"));
    Guion().Mensaje(0);
    QTest::mouseClick(d.Command2, Qt::LeftButton);
    ASSERT_EQ(Guion().Preguntas.size(), 4u);
    EXPECT_EQ(Guion().Preguntas[2].Filtro, "Image (*.bmp)|*.bmp");
    EXPECT_EQ(Guion().Preguntas[3].Texto, "alta.bmp\nLa Imagen se Exportó con Exito!");
    EXPECT_TRUE(d.Option2->isChecked());
    QImageReader r(Fotos("alta.bmp"));
    EXPECT_EQ(r.format(), "bmp");
    EXPECT_EQ(r.size(), alta.size());
    EXPECT_EQ(Guion().SinRespuesta, 0);
}
