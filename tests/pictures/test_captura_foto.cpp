// The capture dialog: the opener's picture on opening, choosing files (and
// refusing bad ones), the replace question, and the remembered folder.
#include "pictures/CaminoImagen.h"
#include "pictures/efectos_ui/frmEfectoImagenOrv.h"
#include "pictures/ui/CapturaFotoF2.h"
#include "pictures/ui/ExportarFoto1.h"
#include "pictures/ui/frmVisualizarImagen.h"
#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"

#include "PruebasUi.h"

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QTreeView>
#include <QImageReader>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace orv;

namespace {

class Captura : public ::testing::Test {
protected:
    void SetUp() override {
        pruebas::ReinicieGuion();
        ElEntorno().DirectorioDatos = dir_.path();
        QDir(dir_.path()).mkpath("Fotos/Baños");
        Fotos() = EstadoFotos{};
    }
    void TearDown() override {
        pruebas::ReinicieGuion();
        Fotos() = EstadoFotos{};
    }
    QString Archivo(const QString& nombre, const QImage& img, const char* formato) const {
        const QString r = QDir(dir_.path()).filePath("Fotos/Baños/" + nombre);
        img.save(r, formato);
        return r;
    }
    static QImage Imagen(int w, int h, const QColor& c) {
        QImage i(w, h, QImage::Format_RGB32);
        i.fill(c);
        return i;
    }
    QString Carpeta() const { return QDir(dir_.path()).filePath("Fotos/Baños"); }
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(Captura, CapturingWithoutChoosingAFileChangesNothingAndKeepsTheRememberedFolder) {
    OrvPicture opener;
    opener.FijarImagen(Imagen(40, 30, Qt::red));
    Fotos().CaminoImagen = Carpeta();
    ASSERT_TRUE(EscribaCaminoImagen(ArchivoCaminoImagen(), Carpeta(), nullptr));
    CapturaFotoF2 c(&opener);
    EXPECT_EQ(c.windowTitle(), "Capturar Imagenes");
    EXPECT_EQ(c.CarpetaActual(), Carpeta());   // starts in the remembered folder
    EXPECT_EQ(c.Picture1->Imagen(), opener.Imagen());
    c.show();
    c.Command2->click();
    EXPECT_TRUE(Guion().Preguntas.empty());
    EXPECT_FALSE(c.FotoCambiada);
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(Fotos().CaminoImagen, Carpeta());
    EXPECT_EQ(LeaCaminoImagen(ArchivoCaminoImagen()), Carpeta());
}

TEST_F(Captura, AChosenPictureReplacesTheOpenersAfterTheQuestionAndItsFolderIsRemembered) {
    OrvPicture opener;
    opener.FijarImagen(Imagen(40, 30, Qt::red));
    const QString ruta = Archivo("Lavamanos.Bmp", Imagen(60, 45, Qt::blue), "BMP");
    CapturaFotoF2 c(&opener);
    c.show();
    c.ElegirArchivo(ruta);
    EXPECT_EQ(c.CarpetaSeleccionada, Carpeta());
    EXPECT_FALSE(c.Picture1->Vacia());
    Guion().Mensaje(0);   // No: stays open, nothing replaced
    c.Command2->click();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, "El Registro Seleccionado Contiene una Imagen...\n¿Desea Reemplazar la Imagen?");
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, "Reemplazar la Imagen...");
    EXPECT_EQ(Guion().Preguntas[0].Titulo, "Capturar Imágenes");
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(opener.Imagen().pixelColor(1, 1), QColor(Qt::red));
    Guion().Mensaje(1);
    c.Command2->click();
    EXPECT_TRUE(c.FotoCambiada);
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(opener.Imagen().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(Fotos().CaminoImagen, Carpeta());
    EXPECT_EQ(LeaCaminoImagen(ArchivoCaminoImagen()), Carpeta());
}

TEST_F(Captura, AnOpenerWithoutPictureTakesTheChosenOneWithoutAQuestion) {
    OrvPicture opener;
    CapturaFotoF2 c(&opener);
    c.show();
    // Nothing to capture yet.
    Guion().Mensaje(0);
    c.Command2->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto, "¡No ha Seleccionado Ninguna Imagen!");
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, "Imágenes de los Insumos...");
    EXPECT_TRUE(c.isVisible());
    c.Check1->setChecked(false);
    c.ElegirArchivo(Archivo("pequeña.jpeg", Imagen(20, 10, Qt::green), "JPG"));
    EXPECT_EQ(c.ImagenMostrada().size(), QSize(20, 10));   // smaller than the preview: as it is
    c.Command2->click();
    EXPECT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_TRUE(c.FotoCambiada);
    EXPECT_EQ(opener.Imagen().size(), QSize(20, 10));
}

TEST_F(Captura, BadFilesAreRefusedWithAMessageAndRestablecerBringsBackTheOpenersPicture) {
    OrvPicture opener;
    opener.FijarImagen(Imagen(40, 30, Qt::red));
    CapturaFotoF2 c(&opener);
    c.show();
    const QString texto = QDir(Carpeta()).filePath("nota.jpg");
    {
        QFile f(texto);
        f.open(QIODevice::WriteOnly);
        f.write("no es una imagen");
    }
    QByteArray enorme;
    {
        QBuffer b(&enorme);
        b.open(QIODevice::WriteOnly);
        Imagen(8, 8, Qt::black).save(&b, "BMP");
    }
    qToLittleEndian<qint32>(20000, enorme.data() + 18);
    qToLittleEndian<qint32>(20000, enorme.data() + 22);
    const QString grande = QDir(Carpeta()).filePath("grande.bmp");
    {
        QFile f(grande);
        f.open(QIODevice::WriteOnly);
        f.write(enorme);
    }
    for (const QString& r : {texto, grande}) {
        Guion().Mensaje(0);
        c.ElegirArchivo(r);
        EXPECT_TRUE(Guion().Preguntas.back().Texto.startsWith("No se puede usar la Imagen:")) << r.toStdString();
        EXPECT_EQ(c.Picture1->Imagen(), opener.Imagen());
        EXPECT_TRUE(c.CarpetaSeleccionada.isEmpty());
    }
    EXPECT_TRUE(Guion().Preguntas.back().Texto.contains("20000 x 20000"));
    // A name that is no picture at all is not even tried.
    const size_t preguntas = Guion().Preguntas.size();
    c.ElegirArchivo(QDir(Carpeta()).filePath("plano.png"));
    EXPECT_EQ(Guion().Preguntas.size(), preguntas);
    // Restablecer after a good choice: nothing is replaced, the folder is remembered.
    c.ElegirArchivo(Archivo("b.jpg", Imagen(30, 30, Qt::blue), "JPG"));
    c.Button1->click();
    EXPECT_EQ(c.Picture1->Imagen(), opener.Imagen());
    c.Command2->click();
    EXPECT_FALSE(c.FotoCambiada);
    EXPECT_EQ(Fotos().CaminoImagen, Carpeta());
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// "Fijar Efectos": the effects window works on the preview's picture; a
// fixed result becomes the preview (and what is captured), a cancelled one
// changes nothing.
TEST_F(Captura, FixedEffectsBecomeThePreviewAndCancelledOnesChangeNothing) {
    OrvPicture opener;
    opener.FijarImagen(Imagen(40, 30, QColor(200, 40, 40)));
    CapturaFotoF2 c(&opener);
    c.show();
    c.ElegirArchivo(Archivo("Ducha.bmp", Imagen(60, 45, QColor(30, 90, 220)), "BMP"));
    const QImage antes = c.Picture1->Imagen();
    Guion().AlMostrar([](QWidget* w) {
        auto* v = qobject_cast<frmEfectoImagenOrv*>(w);
        ASSERT_NE(v, nullptr);
        v->Button2->click();   // cancel
    });
    c.Button2->click();
    EXPECT_EQ(c.Picture1->Imagen(), antes);
    Guion().AlMostrar([](QWidget* w) {
        auto* v = qobject_cast<frmEfectoImagenOrv*>(w);
        ASSERT_NE(v, nullptr);
        v->OrvButton7->click();   // "Gris Escala"
        v->Command2->click();     // "Fijar"
    });
    c.Button2->click();
    const QColor p = c.Picture1->Imagen().pixelColor(1, 1);
    EXPECT_EQ(p.red(), p.green());
    EXPECT_EQ(p.green(), p.blue());
    EXPECT_EQ(c.ImagenMostrada(), c.Picture1->Imagen());
    Guion().Mensaje(1);   // replace the opener's picture
    c.Command2->click();
    EXPECT_TRUE(c.FotoCambiada);
    EXPECT_EQ(opener.Imagen().pixelColor(1, 1), p);
}

// "Copiar un Área" opens the viewer on the file's picture; leaving it
// without a copy keeps the preview.
TEST_F(Captura, CopyAnAreaOpensTheViewerOnTheFilePicture) {
    OrvPicture opener;
    CapturaFotoF2 c(&opener);
    c.show();
    c.ElegirArchivo(Archivo("Bañera.bmp", Imagen(64, 48, Qt::darkGreen), "BMP"));
    const QImage antes = c.Picture1->Imagen();
    QSize vista;
    Guion().AlMostrar([&](QWidget* w) {
        auto* v = qobject_cast<frmVisualizarImagen*>(w);
        ASSERT_NE(v, nullptr);
        vista = QSize(v->AnchoFoto, v->AltoFoto);
        v->reject();
    });
    c.Button3->click();
    EXPECT_EQ(vista, QSize(64, 48));
    EXPECT_EQ(c.Picture1->Imagen(), antes);
}

// After "Fijar Efectos", "Copiar un Área" works on the picture with its
// effects: the viewer holds it, and the area copied keeps them.
TEST_F(Captura, CopyAnAreaAfterFixedEffectsKeepsTheEffects) {
    OrvPicture opener;
    CapturaFotoF2 c(&opener);
    c.show();
    c.ElegirArchivo(Archivo("Lavamanos.bmp", Imagen(64, 48, QColor(30, 90, 220)), "BMP"));
    Guion().AlMostrar([](QWidget* w) {
        auto* v = qobject_cast<frmEfectoImagenOrv*>(w);
        ASSERT_NE(v, nullptr);
        QTest::mouseClick(v->OrvButton7, Qt::LeftButton);   // "Gris Escala"
        QTest::mouseClick(v->Command2, Qt::LeftButton);     // "Fijar"
    });
    QTest::mouseClick(c.Button2, Qt::LeftButton);   // "Fijar Efectos"
    const QColor gris = c.ImagenMostrada().pixelColor(1, 1);
    ASSERT_EQ(gris.red(), gris.blue());
    QColor enVisor;
    Guion().AlMostrar([&](QWidget* w) {
        auto* v = qobject_cast<frmVisualizarImagen*>(w);
        ASSERT_NE(v, nullptr);
        enVisor = v->PicBack.pixelColor(1, 1);
        // A band over part of the picture, then "Capturar Área".
        const auto raton = [&](QEvent::Type tipo, QPoint p) {
            const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(tipo, QPointF(p), v->PicMain->mapToGlobal(QPointF(p)), Qt::LeftButton, botones,
                          Qt::NoModifier);
            QApplication::sendEvent(v->PicMain, &e);
        };
        raton(QEvent::MouseButtonPress, {2, 2});
        raton(QEvent::MouseMove, {12, 10});
        raton(QEvent::MouseMove, {22, 18});
        raton(QEvent::MouseButtonRelease, {22, 18});
        QTest::mouseClick(v->Command2, Qt::LeftButton);
    });
    QTest::mouseClick(c.Button3, Qt::LeftButton);   // "Copiar un Área"
    EXPECT_EQ(enVisor, gris);
    ASSERT_FALSE(c.ImagenMostrada().isNull());
    EXPECT_LT(c.ImagenMostrada().width(), 64);
    EXPECT_EQ(c.ImagenMostrada().pixelColor(1, 1), gris);
}

// The effects window gets the loaded picture, not the preview's thumbnail:
// effects run on it at full size, "Exportar" writes it at full size, and
// the capture hands it to the opener at full size; the preview only draws
// it scaled.
TEST_F(Captura, EffectsExportAndCaptureWorkOnTheLoadedPictureAtFullSize) {
    QImage foto(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < foto.height(); ++y)
        for (int x = 0; x < foto.width(); ++x) foto.setPixel(x, y, qRgb(x * 255 / 600, y * 255 / 400, 120));
    OrvPicture opener;
    CapturaFotoF2 c(&opener);
    c.show();
    c.ElegirArchivo(Archivo("Lavadero.bmp", foto, "BMP"));
    EXPECT_EQ(c.ImagenMostrada().size(), QSize(600, 400));
    const QSize caja = c.Picture1->parentWidget()->size();
    EXPECT_LE(c.Picture1->width(), caja.width());
    EXPECT_LE(c.Picture1->height(), caja.height());
    EXPECT_NEAR(double(c.Picture1->width()) / c.Picture1->height(), 1.5, 0.05);

    const QString exportada = QDir(dir_.path()).filePath("Fotos/efecto.jpg");
    QSize recibida;
    Guion().AlMostrar([&](QWidget* w) {
        auto* v = qobject_cast<frmEfectoImagenOrv*>(w);
        ASSERT_NE(v, nullptr);
        recibida = v->ImageF.size();
        QTest::mouseClick(v->OrvButton7, Qt::LeftButton);   // "Gris Escala"
        Guion().AlMostrar([&](QWidget* e) {
            auto* d = qobject_cast<ExportarFoto1*>(e);
            ASSERT_NE(d, nullptr);
            QTest::mouseClick(d->Option1, Qt::LeftButton);   // "Imagen (JPG)"
            Guion().Archivo(exportada);
            Guion().Mensaje(0);
            QTest::mouseClick(d->Command2, Qt::LeftButton);
            QTest::mouseClick(d->Cancelar, Qt::LeftButton);
        });
        QTest::mouseClick(v->OrvButton8, Qt::LeftButton);   // "Exportar"
        QTest::mouseClick(v->Command2, Qt::LeftButton);     // "Fijar"
    });
    QTest::mouseClick(c.Button2, Qt::LeftButton);   // "Fijar Efectos"
    EXPECT_EQ(recibida, QSize(600, 400));
    QImageReader lector(exportada);
    EXPECT_EQ(lector.format(), "jpeg");
    EXPECT_EQ(lector.size(), QSize(600, 400));
    EXPECT_EQ(c.ImagenMostrada().size(), QSize(600, 400));

    QTest::mouseClick(c.Command2, Qt::LeftButton);   // "Capturar Imagen": no question, the opener had none
    EXPECT_TRUE(c.FotoCambiada);
    ASSERT_EQ(opener.Imagen().size(), QSize(600, 400));
    const QColor p = opener.Imagen().pixelColor(450, 300);
    EXPECT_EQ(p.red(), p.green());
    EXPECT_EQ(p.green(), p.blue());
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// The folder tree opens at the folder the list shows (the remembered one):
// selected and in view once the folders on its way are read, not at "/".
TEST_F(Captura, TheFolderTreeOpensAtTheRememberedFolder) {
    OrvPicture opener;
    Fotos().CaminoImagen = Carpeta();
    CapturaFotoF2 c(&opener);
    c.show();
    const auto* modelo = static_cast<const QFileSystemModel*>(c.FolderView1->model());
    const auto enVista = [&c] {
        const QModelIndex i = c.FolderView1->currentIndex();
        const QRect r = c.FolderView1->visualRect(i);
        return i.isValid() && !r.isEmpty() && c.FolderView1->viewport()->rect().contains(r);
    };
    // The folders are read on the model's own thread: a loaded machine is
    // given up to ten seconds to come to the folder.
    const auto llego = [&] {
        return QDir::cleanPath(modelo->filePath(c.FolderView1->currentIndex())) == QDir::cleanPath(Carpeta()) && enVista();
    };
    for (int i = 0; i < 200 || (i < 1000 && !llego()); ++i) pruebas::Procese(10);
    EXPECT_EQ(QDir::cleanPath(modelo->filePath(c.FolderView1->currentIndex())), QDir::cleanPath(Carpeta()));
    EXPECT_TRUE(enVista()) << "selected folder at y " << c.FolderView1->visualRect(c.FolderView1->currentIndex()).y()
                           << " of a view " << c.FolderView1->viewport()->height() << " high";
    pruebas::Captura(&c, QStringLiteral("CapturaFotoArbol"));
    c.close();
}
