// The repair and compaction screen: the file list of a folder, nothing
// selected, a run over a project, a town network, the catalogue and a
// damaged file, the temporary folder, and CompactarBase's own failure
// notice through the message box.
#include "shell/mantenimiento/CompactacionArchivos.h"
#include "shell/mantenimiento/Compactar1.h"

#include "platform/Entorno.h"
#include "shell/TablaComandos.h"
#include "platform/ui/Dialogos.h"
#include "store/BaseDatosCatalogo.h"
#include "store/ModeloProyecto.h"

#include "PruebasUi.h"

#include <QDir>
#include <QFileSystemModel>
#include <QTreeView>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Overwrites the b-tree header of the root page of DatosRamales.
void Dane(const QString& ruta) {
    // The two numbers are read in a block of their own, so the statements and the connection are
    // destroyed before the file is overwritten below.
    qint64 raiz = 0, pagina = 0;
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        Sentencia s;
        ASSERT_TRUE(s.Preparar(c, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='DatosRamales'")));
        ASSERT_TRUE(s.Siguiente());
        raiz = s.Columna(0).toLongLong();
        Sentencia p;
        ASSERT_TRUE(p.Preparar(c, QStringLiteral("PRAGMA page_size")));
        ASSERT_TRUE(p.Siguiente());
        pagina = p.Columna(0).toLongLong();
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Page numbers start at 1: root page 3 with 4096-byte pages begins at byte 8192.
    f.seek((raiz - 1) * pagina);
    f.write(QByteArray(12, '\x5a'));
}

// Lays out a data folder with three files the screen lists, one it does not, and an open catalogue
// in BDatos. The screen works on process-wide objects (environment, open bases, register of
// temporaries, message script), so SetUp fills them and TearDown empties them for the next test.
class Compactar1Prueba : public ::testing::Test {
protected:
    void SetUp() override {
        pruebas::ReinicieGuion();
        Entorno& e = ElEntorno();
        // Set before any test builds the screen, which starts in the data folder.
        e.DirectorioDatos = datos_.path();
        e.DirectorioTemporales = datos_.filePath(QStringLiteral("Temporales"));
        QDir d(datos_.path());
        d.mkpath(QStringLiteral("BDatos"));
        d.mkpath(QStringLiteral("Temporales"));
        Copie(QStringLiteral("BDPiezasConexiones.orv"), QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"));
        Copie(QStringLiteral("Vivienda con Tanque Elevado.orv"), QStringLiteral("Vivienda.plm"));
        Copie(QStringLiteral("Maturin.orv"), QStringLiteral("Maturin.acu"));
        Copie(QStringLiteral("Proyecto.orv"), QStringLiteral("Dañado.plm"));
        // A sound database under an extension the screen does not list, to show that files are
        // chosen by name.
        Copie(QStringLiteral("Proyecto.orv"), QStringLiteral("otro.txt"));
        Dane(datos_.filePath(QStringLiteral("Dañado.plm")));
        // The catalogue is open as in normal use, so the tests can tell whether the screen leaves
        // it open or opens it again.
        AbrirBaseCatalogo(datos_.filePath(QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb")));
        AbrirTablaPiezas();
        AbrirTablaConexiones();
        // Drops paths an earlier test may have registered, so a run deletes only what its own test
        // registers.
        ArchivosTemporales().Olvide();
    }
    void TearDown() override {
        // The tables are closed before the base they belong to, and all of them before the folder
        // is removed.
        BasesDatos().TablaPiezas.Cerrar();
        BasesDatos().TablaConexiones.Cerrar();
        BasesDatos().BaseCatalogo.Cerrar();
        // RegistreCompactar1 installs this notice; left in place it would reach the tests that
        // follow.
        BasesDatos().AvisoError = nullptr;
        ArchivosTemporales().Olvide();
        pruebas::ReinicieGuion();
    }
    void Copie(const QString& plantilla, const QString& destino) {
        const QString r = datos_.filePath(destino);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + plantilla, r));
        // The copy takes on the template's permissions; the owner must be able to write for the
        // damage and the compaction.
        QFile::setPermissions(r, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Keeps the order of the list, so comparing with it checks the sorting as well.
    static QStringList Nombres(const QListWidget* l) {
        QStringList n;
        for (int i = 0; i < l->count(); ++i) n << l->item(i)->text();
        return n;
    }
    QTemporaryDir datos_;
};

TEST_F(Compactar1Prueba, NothingSelectedSaysSoAndClosesNothing) {
    Compactar1 c;
    EXPECT_EQ(c.CarpetaActual, datos_.path());
    EXPECT_EQ(Nombres(c.FileView1), (QStringList{"Dañado.plm", "Maturin.acu", "Vivienda.plm"}));
    c.Command2->click();
    // A single box means the run ended at the empty selection.
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, QStringLiteral("No ha Seleccionado ningún Archivo..."));
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Reparar Archivos..."));
    EXPECT_EQ(Guion().Preguntas[0].Titulo, QStringLiteral("Reparar y Compactar Archivos"));
    EXPECT_TRUE(BasesDatos().BaseCatalogo.EstaAbierta());
    // Changing folder fills the list anew: the catalogue's file shows up only once its own folder
    // is chosen.
    c.MuestreCarpeta(datos_.filePath(QStringLiteral("BDatos")));
    EXPECT_EQ(Nombres(c.FileView1), (QStringList{"BD_Piezas_Conexiones.mdb"}));
}

TEST_F(Compactar1Prueba, ARunReplacesTheSoundFilesOnlyAndKeepsForeignTemporaries) {
    const QString ajeno = datos_.filePath(QStringLiteral("Temporales/notas del usuario.txt"));
    const QString propio = datos_.filePath(QStringLiteral("Temporales/Imagen.bmp"));
    for (const QString& r : {ajeno, propio}) {
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Only this path is registered; the user's file beside it is known to no one and has to
    // survive.
    ArchivosTemporales().Registre(propio);

    Compactar1 c;
    c.SSCommand1->click();
    // The click below runs the whole job and the boxes come up inside it, so the answers are
    // queued beforehand, one for each box in order.
    Guion().Mensaje(0);   // the damaged file
    Guion().Mensaje(0);   // the count
    c.Command2->click();
    ASSERT_EQ(Guion().Preguntas.size(), 2u);
    // Dañado.plm comes first in the list, so its failure is the first box, and the run goes on
    // with the other two.
    const Pregunta& fallo = Guion().Preguntas[0];
    EXPECT_TRUE(fallo.Texto.startsWith(QStringLiteral("Archivo: Dañado.plm\n¡Falló la Acción de Reparar Y Compactar el Archivo!\n")))
        << fallo.Texto.toStdString();
    // A reason in words is shown without the engine's error number.
    EXPECT_FALSE(fallo.Texto.contains(QStringLiteral("Número de Error"))) << fallo.Texto.toStdString();
    EXPECT_EQ(fallo.Encabezado, QStringLiteral("Mantenimiento de Archivos..."));
    EXPECT_EQ(fallo.Icono, 3);
    EXPECT_EQ(Guion().Preguntas[1].Texto, QStringLiteral("¡Se Repararon Y Compactaron ( 2 ) Archivos con Exito!"));
    EXPECT_EQ(Guion().Preguntas[1].Encabezado, QStringLiteral("Mantenimientos de Archivos..."));
    // Three files are selected and one is damaged, which leaves two replaced.
    EXPECT_EQ(c.ArchivosReemplazados, 2);
    ASSERT_EQ(c.AvancesMostrados.size(), 3);
    // The bar advances after each file, failed or not: 1/3, 2/3 and 3/3 of 100.
    EXPECT_NEAR(c.AvancesMostrados[0], 33.33, 0.01);
    EXPECT_NEAR(c.AvancesMostrados[1], 66.67, 0.01);
    EXPECT_NEAR(c.AvancesMostrados[2], 100.0, 0.01);
    EXPECT_FALSE(c.ProgressBar1->isVisible());
    EXPECT_TRUE(QFile::exists(ajeno));
    EXPECT_FALSE(QFile::exists(propio));
    // The catalogue is open again with its two tables.
    EXPECT_TRUE(BasesDatos().BaseCatalogo.EstaAbierta());
    // The run closes the catalogue so that its file could be worked on; the rest of the program
    // expects the base and both tables open again.
    EXPECT_TRUE(BasesDatos().TablaPiezas.EstaAbierto());
    EXPECT_GT(BasesDatos().TablaPiezas.RecordCount(), 0);
    EXPECT_TRUE(BasesDatos().TablaConexiones.EstaAbierto());
    EXPECT_EQ(Nombres(c.FileView1), (QStringList{"Dañado.plm", "Maturin.acu", "Vivienda.plm"}));
}

TEST_F(Compactar1Prueba, AnEmptyFileIsReportedAsNoDatabaseLeftAloneAndNotCounted) {
    const QString vacio = datos_.filePath(QStringLiteral("Vacío.plm"));
    {
        QFile f(vacio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Compactar1 c;
    ASSERT_EQ(Nombres(c.FileView1), (QStringList{"Dañado.plm", "Maturin.acu", "Vacío.plm", "Vivienda.plm"}));
    // Rows 2 and 3 are Vacío.plm and Vivienda.plm; the check of the names above stops the test if
    // the order differs.
    c.FileView1->item(2)->setSelected(true);
    c.FileView1->item(3)->setSelected(true);
    Guion().Mensaje(0);   // the empty file
    Guion().Mensaje(0);   // the count
    c.Command2->click();
    ASSERT_EQ(Guion().Preguntas.size(), 2u);
    const QString& fallo = Guion().Preguntas[0].Texto;
    // The Spanish reason alone, without the engine's code (26).
    EXPECT_TRUE(fallo.startsWith(QStringLiteral("Archivo: Vacío.plm\n¡Falló la Acción de Reparar Y Compactar el Archivo!\n"
                                                "El archivo está vacío")))
        << fallo.toStdString();
    EXPECT_FALSE(fallo.contains(QStringLiteral("26"))) << fallo.toStdString();
    EXPECT_TRUE(fallo.contains(QStringLiteral("no es una base de datos"))) << fallo.toStdString();
    // Two files were selected, but the count takes in only those replaced.
    EXPECT_EQ(Guion().Preguntas[1].Texto, QStringLiteral("¡Se Repararon Y Compactaron ( 1 ) Archivos con Exito!"));
    EXPECT_EQ(c.ArchivosReemplazados, 1);
    EXPECT_EQ(QFileInfo(vacio).size(), 0);
}

// The folder tree opens on the data folder: expanded down to it, with it
// selected and in sight, however many folders stand before it on the way
// (the tree is read folder by folder after it shows).
TEST(Compactar1Arbol, TheTreeOpensScrolledToTheDataFolder) {
    pruebas::ReinicieGuion();
    QTemporaryDir base;
    QDir d(base.path());
    // Sixty folders, "carpeta 00" to "carpeta 59", sort before "zz usuario" and push the data
    // folder well below the first screenful.
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(d.mkpath(QStringLiteral("carpeta %1").arg(i, 2, 10, QLatin1Char('0'))));
    const QString datos = d.filePath(QStringLiteral("zz usuario/Orv Software/Orv-Miravel 2024"));
    ASSERT_TRUE(d.mkpath(datos));
    // The screen picks its starting folder when it is built, so the path goes in before that.
    ElEntorno().DirectorioDatos = datos;
    Compactar1 c;
    c.show();
    // The row must lie wholly inside the viewport; one cut by the edge does not count. An item not
    // laid out yet has an empty rectangle and is turned down too.
    const auto enVista = [&c] {
        const QModelIndex i = c.FolderView1->currentIndex();
        const QRect r = c.FolderView1->visualRect(i);
        return i.isValid() && !r.isEmpty() && c.FolderView1->viewport()->rect().contains(r);
    };
    // Every folder on the way is read on the model's own thread: a loaded
    // machine takes longer, so the tree is given up to ten seconds to come
    // to the data folder.
    const auto* modelo = static_cast<const QFileSystemModel*>(c.FolderView1->model());
    const auto llego = [&] {
        // Both paths are cleaned so that a trailing or doubled slash does not make them differ.
        return QDir::cleanPath(modelo->filePath(c.FolderView1->currentIndex())) == QDir::cleanPath(datos) && enVista();
    };
    // The first 200 rounds run in any case, about two seconds, so a tree that arrives early and
    // then scrolls away as more folders load is caught. From there up to round 1000 it waits only
    // while the folder is not yet in view.
    for (int i = 0; i < 200 || (i < 1000 && !llego()); ++i) pruebas::Procese(10);
    EXPECT_EQ(QDir::cleanPath(modelo->filePath(c.FolderView1->currentIndex())), QDir::cleanPath(datos));
    EXPECT_TRUE(enVista()) << "selected folder at y " << c.FolderView1->visualRect(c.FolderView1->currentIndex()).y()
                           << " of a view " << c.FolderView1->viewport()->height() << " high";
    pruebas::Captura(&c, QStringLiteral("Compactar1Arbol"));
}

TEST_F(Compactar1Prueba, CompactarBaseReportsItsFailureThroughTheMessageBox) {
    // Registering the screen is what installs AvisoError; SetUp does not, so the check after it
    // shows where the notice comes from.
    RegistreCompactar1();
    ASSERT_TRUE(static_cast<bool>(BasesDatos().AvisoError));
    Guion().Mensaje(0);
    // The source does not exist, so the call fails and its notice has to name that file.
    EXPECT_FALSE(CompactarBase(datos_.filePath(QStringLiteral("no existe.plm")), datos_.filePath(QStringLiteral("x.plm"))));
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_TRUE(Guion().Preguntas[0].Texto.contains(QStringLiteral("no existe.plm")));
    EXPECT_EQ(Guion().Preguntas[0].Botones, 0);
    EXPECT_EQ(Guion().Preguntas[0].Icono, 3);
    OlvideComandos();
}

}  // namespace
