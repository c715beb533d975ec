// The settings screen, the folder explorer screen and the about box.
#include "LimiteTamano.h"
#include "ProgramaPrueba.h"
#include "PruebasUi.h"

#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Herramientas.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvToolTip.h"
#include "shell/ArchivoTapiz.h"
#include "shell/ConfigurarPrograma.h"
#include "shell/EstadoPrograma.h"
#include "shell/MenuPrincipal.h"
#include "shell/RespaldoArchivos.h"
#include "shell/Sobre.h"
#include "shell/TablaComandos.h"
#include "store/ui/Formularios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace orv;
using namespace orv::pruebas;
using orv::pruebas::LimiteTamano;

// Drives the settings screen, the folder explorer and the about box against a real main window
// started on folders that belong to the test. Answers to dialogs are queued in Guion() before the
// click that raises them, and Guion().Preguntas then shows what was asked. A setting is followed
// through three places: the screen's controls, the shared values in Estado() and AjustesAyuda(),
// and the wallpaper settings file. The tests differ mainly in which of these must change and which
// must stay as they were after accepting, cancelling or a failed write.
class Pantallas : public ::testing::Test {
protected:
    // The shared values outlive a single test, so they are put back before the main window is
    // built. Resetting them after that would wipe whatever its start-up had set.
    void SetUp() override {
        ReinicieGuion();
        OlvideComandos();
        Estado() = EstadoPrograma();
        AjustesAyuda() = General2017();
        ParametrosArranque par;
        par.RutaPrograma = p.Programa.path();
        par.CarpetaBase = p.Base.path();
        par.CarpetaDocumentos = p.Documentos.path();
        m = std::make_unique<MenuPrincipal>(par);
    }
    // The settings file, not the picture: the default picture's path comes from RutaTapizDefecto.
    QString Tapiz() const { return RutaArchivoTapiz(p.Datos()); }
    ProgramaPrueba p;
    // Declared after p so that it is destroyed first: the window goes while its folders still
    // exist.
    std::unique_ptr<MenuPrincipal> m;
};

TEST_F(Pantallas, SettingsScreenShowsTheStoredValues) {
    ConfigurarPrograma c(m.get());
    EXPECT_EQ(c.windowTitle(), "Configurar el Programa");
    EXPECT_EQ(c.Combo1->count(), 5);
    EXPECT_EQ(c.Combo1->currentIndex(), 0);
    EXPECT_EQ(c.LSLabel1->Relleno(), 0xEAFFFFu);   // the corrected colour of the first start
    EXPECT_TRUE(c.Option1->isChecked());
    EXPECT_TRUE(c.Option5->isChecked());
    EXPECT_FALSE(c.Check2->isEnabled());
    EXPECT_EQ(c.ArchivoTapiz, RutaTapizDefecto(p.Datos()));
    EXPECT_FALSE(c.Image1->Vacia());
    EXPECT_TRUE(c.Image2->Vacia());   // cleared after fitting the preview
    EXPECT_EQ(c.CarpetaTapiz, QDir(p.Datos()).filePath("Tapices"));
    EXPECT_FALSE(c.Tab1->PestanaHabilitada(3));
    EXPECT_EQ(c.CargandoOpciones, 0);
    // The preview keeps the picture's proportions inside the area.
    const QImage natural(RutaTapizDefecto(p.Datos()));
    // The casts avoid integer division, which would reduce both ratios to whole numbers. The
    // margin allows for sizes rounded to whole pixels: a 1000 x 700 picture fitted to a width of
    // 205 gets a height of 143 or 144, so its ratio is not exactly 1.4286.
    EXPECT_NEAR(double(c.Image1->width()) / c.Image1->height(), double(natural.width()) / natural.height(), 0.02);
    EXPECT_LE(c.Image1->width(), c.MarcoMuestra->width());
    // Tip2 shows the four buttons with their titles.
    ASSERT_EQ(c.Tip2->Registros().size(), 4u);
    EXPECT_EQ(c.Tip2->RegistroDe(c.OwlButton1)->Titulo, "Mensaje del Botón");
    // Check2 was disabled above and depends on Check1, so ticking the first must enable it at
    // once.
    c.Check1->setChecked(true);
    EXPECT_TRUE(c.Check2->isEnabled());
}

TEST_F(Pantallas, DefaultsThenCancelStoresNothing) {
    const QByteArray antes = LeaArchivo(Tapiz());
    ConfigurarPrograma c(m.get());
    // Two controls are moved away from their defaults so that the defaults button has something to
    // undo.
    c.Combo1->setCurrentIndex(3);
    c.Check3->setChecked(true);
    c.OwlButton2->click();
    EXPECT_EQ(c.Combo1->currentIndex(), 0);
    // The default colour differs from the stored 0xEAFFFF. That lets the last check tell a cancel
    // that kept the shared value from one that let the defaults through.
    EXPECT_EQ(c.LSLabel1->Relleno(), 0xD6F4FFu);
    EXPECT_EQ(c.LSLabel2->Relleno(), 0x80000012u);
    EXPECT_FALSE(c.Check3->isChecked());
    c.Command5->click();
    EXPECT_EQ(LeaArchivo(Tapiz()), antes);
    EXPECT_EQ(AjustesAyuda().ColorFondoAyuda, 0xEAFFFFu);
}

TEST_F(Pantallas, ChoosingAPictureThenCancelGivesBackTheSharedValues) {
    // Set before the screen is built, because it takes its initial options from here: 2 and 2 must
    // show as Option3 and Option6.
    Estado().AlineacionVertical = 2;
    Estado().AlineacionHorizontal = 2;
    Estado().EfectoTapiz = 5;
    const QString foto = QDir(p.Datos()).filePath("Tapices/otra.png");
    QImage img(800, 300, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    ASSERT_TRUE(img.save(foto));
    ConfigurarPrograma c(m.get());
    EXPECT_TRUE(c.Option3->isChecked());
    EXPECT_TRUE(c.Option6->isChecked());
    Guion().Archivo(foto);
    c.Abrir->click();
    EXPECT_EQ(Guion().Preguntas.back().Titulo, "Cambiar el Tapiz del Menú Principal");
    EXPECT_EQ(Guion().Preguntas.back().Carpeta, QDir(p.Datos()).filePath("Tapices"));
    EXPECT_EQ(c.ArchivoTapiz, foto);
    EXPECT_TRUE(c.Option1->isChecked());
    EXPECT_TRUE(c.Option4->isChecked());
    EXPECT_EQ(c.Image1->Efecto(), 0);
    // Choosing a picture writes to the shared values straight away, before anything is accepted.
    // Cancelling therefore has to put back 2, 2 and 5 and not merely close the screen.
    EXPECT_EQ(Estado().AlineacionVertical, 0);
    QTest::keyClick(&c, Qt::Key_Escape);
    EXPECT_EQ(Estado().AlineacionVertical, 2);
    EXPECT_EQ(Estado().AlineacionHorizontal, 2);
    EXPECT_EQ(Estado().EfectoTapiz, 5);
}

TEST_F(Pantallas, UnreadablePicturesAreRefusedAndCaseTellsFilesApart) {
    ConfigurarPrograma c(m.get());
    const QString antes = c.ArchivoTapiz;
    // A file the program cannot read (a metafile, here plain bytes).
    const QString wmf = QDir(p.Datos()).filePath("Tapices/dibujo.wmf");
    {
        QFile f(wmf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("d7cdc69a0000") + QByteArray(200, '\x01'));
    }
    Guion().Archivo(wmf);
    c.Abrir->click();
    // The file dialog comes first and the refusal second, so the filter is read from the last
    // entry but one. With fewer than two entries the unsigned subtraction below would wrap round
    // and index out of range.
    ASSERT_GE(Guion().Preguntas.size(), 2u);
    const QString filtro = Guion().Preguntas[Guion().Preguntas.size() - 2].Filtro;
    EXPECT_TRUE(filtro.contains("*.jpg"));
    EXPECT_FALSE(filtro.contains("wmf") || filtro.contains("emf")) << filtro.toStdString();
    EXPECT_EQ(Guion().Preguntas.back().Texto, "No se Puede Leer la Imagen:\n" + wmf + "\nEl Tapiz no se ha Cambiado.");
    EXPECT_EQ(c.ArchivoTapiz, antes);
    EXPECT_FALSE(c.Image1->Vacia());

    // Foto.png and foto.png are two files: choosing the second loads it.
    const QString mayuscula = QDir(p.Datos()).filePath("Tapices/Foto.png");
    const QString minuscula = QDir(p.Datos()).filePath("Tapices/foto.png");
    QImage roja(200, 100, QImage::Format_RGB32), verde(100, 200, QImage::Format_RGB32);
    roja.fill(Qt::red);
    verde.fill(Qt::green);
    ASSERT_TRUE(roja.save(mayuscula));
    ASSERT_TRUE(verde.save(minuscula));
    Guion().Archivo(mayuscula);
    c.Abrir->click();
    EXPECT_EQ(c.ArchivoTapiz, mayuscula);
    // A comparison of paths that ignored case would take this for the picture already chosen and
    // leave Foto.png in place.
    Guion().Archivo(minuscula);
    c.Abrir->click();
    EXPECT_EQ(c.ArchivoTapiz, minuscula);
}

TEST_F(Pantallas, CancelledPictureDialogChangesNothing) {
    ConfigurarPrograma c(m.get());
    const QString antes = c.ArchivoTapiz;
    Guion().Cancelar();
    c.Abrir->click();
    EXPECT_EQ(c.ArchivoTapiz, antes);
}

TEST_F(Pantallas, AcceptAppliesTheWallpaperAndWritesTheFile) {
    const QString foto = QDir(p.Datos()).filePath("Tapices/azul.png");
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(foto));
    ConfigurarPrograma c(m.get());
    Guion().Archivo(foto);
    c.Abrir->click();
    // The alignment is set after the picture, since choosing a picture returns both options to
    // their first position.
    c.Option3->setChecked(true);   // bottom
    c.Option6->setChecked(true);   // right
    c.Combo1->setCurrentIndex(2);
    // This colour is given to LColor only to be replaced: the swatch clicked next must be the one
    // that is stored as the background.
    Guion().Color(QColor(0x10, 0x20, 0x30));
    c.LColor->click();
    c.LSLabel5->Click();
    EXPECT_EQ(c.LSLabel1->Relleno(), 0xE1E1FFu);   // the swatch wins
    Guion().Color(QColor(0x10, 0x20, 0x30));
    c.OwlButton3->click();
    c.Check4->setChecked(true);
    c.Efecto->setValue(3);
    c.Command6->click();
    EXPECT_EQ(c.result(), QDialog::Accepted);

    // Read back from disk into a fresh structure, so these checks prove what was written and not
    // what the shared values hold.
    ConfiguracionTapiz g;
    ASSERT_TRUE(LeaTapiz(Tapiz(), g));
    EXPECT_EQ(g.ArchivoTapiz, foto);
    EXPECT_EQ(g.AlineacionVertical, 2);
    EXPECT_EQ(g.AlineacionHorizontal, 2);
    EXPECT_EQ(g.TamanoLetraAyuda, 2);
    EXPECT_EQ(g.ColorFondoAyuda, 0xE1E1FFu);
    // Red sits in the low byte: the chosen 0x10, 0x20, 0x30 is stored as 0x30 << 16 | 0x20 << 8 |
    // 0x10.
    EXPECT_EQ(g.ColorLetraAyuda, 0x302010u);
    EXPECT_TRUE(g.AyudaTradicional);
    EXPECT_EQ(g.EfectoTapiz, 3);
    // The main window shows the picture at the bottom right of its panel.
    EXPECT_EQ(m->Image1->Imagen().size(), QSize(300, 200));
    EXPECT_EQ(m->Image1->Efecto(), 3);
    // Right alignment means that the picture's right edge meets the panel's: in a panel 1000 wide,
    // a control 300 wide starts at x = 700. One pixel is allowed for rounding.
    EXPECT_NEAR(m->Image1->x() + m->Image1->width(), m->Panel1->width(), 1);
    EXPECT_NEAR(m->Image1->y() + m->Image1->height(), m->Panel1->height(), 1);
}

TEST_F(Pantallas, AcceptThatCannotWriteTheFileSaysSo) {
    // Something that is not a file stands where Tapiz.orv goes.
    ASSERT_TRUE(QFile::remove(Tapiz()));
    // A folder at that path makes the write fail whatever the user's permissions, which a
    // read-only file would not do for a privileged account.
    ASSERT_TRUE(QDir().mkpath(Tapiz()));
    ConfigurarPrograma c(m.get());
    // The middle option gives 1, which differs from the starting 0, so the check on Estado() shows
    // that the choice was really applied.
    c.Option2->setChecked(true);
    Guion().Mensaje(0);
    c.Command6->click();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, QString::fromUtf8("No se Puede Guardar la Configuración en el Archivo:\n") + Tapiz() +
                                              QStringLiteral("\nLa ruta es una carpeta, no un archivo."));
    EXPECT_EQ(Guion().Preguntas[0].Icono, 2);
    EXPECT_EQ(Estado().AlineacionVertical, 1);   // still applied for this run
    EXPECT_EQ(c.result(), QDialog::Accepted);
}

// A disk that takes only part of the file: the settings stay in force for
// the run, the file stays as it was and the message says why.
TEST_F(Pantallas, AcceptOnAFullDiskSaysWhyAndKeepsTheFile) {
    QFile archivo(Tapiz());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray antes = archivo.readAll();
    // Closed so that the same object can be opened again after the failed save and read from the
    // beginning.
    archivo.close();
    ConfigurarPrograma c(m.get());
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    // On its round button (the option may stand wider than its text).
    QTest::mouseClick(c.Option3, Qt::LeftButton, {}, QPoint(6, c.Option3->height() / 2));
    ASSERT_TRUE(c.Option3->isChecked());
    Guion().Mensaje(0);
    {
        // Half of record length times record count lets the write begin but not finish: for a file
        // of 1408 bytes the limit is 704. It surrounds only the click that saves.
        LimiteTamano limite(LongitudRegistroTapiz * RegistrosTapiz / 2);
        // Without the limit in force the save would succeed and the test would say nothing about a
        // full disk.
        ASSERT_TRUE(limite.Puesto());
        QTest::mouseClick(c.Command6, Qt::LeftButton);
    }
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, QString::fromUtf8("No se Puede Guardar la Configuración en el Archivo:\n") +
                                              Tapiz() + QStringLiteral("\nEl archivo excede el tamaño permitido."));
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Configurar el Programa..."));
    EXPECT_EQ(Estado().AlineacionVertical, 2);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // Compared byte for byte, because a save that wrote over the file in place would leave it cut
    // short or half new.
    EXPECT_EQ(archivo.readAll(), antes);
}

TEST_F(Pantallas, CommandsOpenTheirScreensModally) {
    const struct {
        const char* herramienta;
        const char* clase;
    } casos[] = {{"ID_M4_Configurar", "orv::ConfigurarPrograma"},
                 {"ID_M5_Respaldar", "orv::RespaldoArchivos"},
                 {"ID_Sobre", "orv::Sobre"}};
    for (const auto& c : casos) {
        // Declared inside the loop so that a command that shows nothing leaves it empty and cannot
        // pass with the previous screen's name.
        QString vista;
        // Registered before the command runs: a modal screen holds Pulsar until it closes, so the
        // Escape that closes it has to come from inside this callback.
        Guion().AlMostrar([&](QWidget* w) {
            vista = w ? QString::fromLatin1(w->metaObject()->className()) : QString();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        m->SSActiveToolBars1->Pulsar(c.herramienta);
        EXPECT_EQ(vista, c.clase) << c.herramienta;
    }
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

TEST_F(Pantallas, FolderExplorerScreenOpensTheFolderOfTheMode) {
    RespaldoArchivos r;
    EXPECT_EQ(r.windowTitle(), "Respaldar Archivos");
    EXPECT_TRUE(r.Option1->isChecked());
    r.Command2->click();
    EXPECT_EQ(Guion().DocumentosAbiertos.last(), QDir(p.Datos()).filePath("Proyectos"));
    // Changed while the screen is open: the same option must now lead to another folder, so the
    // mode has to be read at each click and not when the screen is built.
    Estado().ModoRed = 1;
    r.Command2->click();
    EXPECT_EQ(Guion().DocumentosAbiertos.last(), QDir(p.Datos()).filePath("Redes"));
    r.Option7->setChecked(true);
    r.Command2->click();
    EXPECT_EQ(Guion().DocumentosAbiertos.last(), QDir(p.Datos()).filePath("ReportesExportados"));
    // Option7 was selected, so the double click has to select Option1 as well as open its folder.
    // The mode is still 1, which gives Redes.
    QTest::mouseDClick(r.Option1, Qt::LeftButton);   // a double click is Aceptar
    EXPECT_EQ(Guion().DocumentosAbiertos.last(), QDir(p.Datos()).filePath("Redes"));
    // Three clicks on the button and one double click: the double click must open its folder once,
    // not once for each press.
    EXPECT_EQ(Guion().DocumentosAbiertos.size(), 4);
    EXPECT_FALSE(r.isVisible());   // the screen stays as it was: it copies nothing
}

TEST_F(Pantallas, AboutBoxShowsVersionAndUser) {
    EXPECT_EQ(TextoVersion(24, 0, 8), "Versión 24.0.8");
    EXPECT_EQ(TextoVersion(24, 1, 0), "Versión 24.1.0");
    // SetUp does not reset the user's name, so it is kept here and put back at the end for the
    // tests that follow.
    const QString antes = ElEntorno().UsuarioPrograma;
    ElEntorno().UsuarioPrograma = "Ana Pérez";
    {
        // Built after the name is set, and a new box is used for each name, so neither case relies
        // on an open box following a change.
        Sobre s;
        EXPECT_EQ(s.windowTitle(), "Acerca de Orv-Miravel");
        EXPECT_TRUE(s.lblVersion->text().startsWith("Versión 24."));
        EXPECT_EQ(s.SSPanel1->text(), "Ana Pérez");
        EXPECT_EQ(s.cmdOK->text(), "Aceptar");
        EXPECT_NE(s.Tip1->RegistroDe(s.cmdOK), nullptr);
    }
    ElEntorno().UsuarioPrograma = "";
    {
        Sobre s;
        EXPECT_EQ(s.SSPanel1->text(), "");
    }
    ElEntorno().UsuarioPrograma = antes;
}
