// The catalogue changed by another program while its screens are open:
// entries deleted and their rows taken by new ones, the file replaced, the
// file held locked.  Nothing is written to an entry the screen did not
// read, and the screens say what happened.
#include "AyudaPantallas.h"

#include "catalogue/EscrituraCatalogo.h"
#include "catalogue/ui/EditorCatalogo.h"
#include "catalogue/ui/PantallaCatalogo.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"

#include <QScrollBar>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace orv;
using namespace orv::pruebas;

namespace {

const QColor ColorAjeno(10, 200, 30);

class CambiosExternos : public PantallaPrueba {
protected:
    // Another program deletes entries 20 to 22 and adds 90 to 92, which
    // take the freed rows of the file.
    void CambieEntradas() {
        EspereFotos();   // the screen's pictures read: the file is free for the other program
        Sql(QStringLiteral("DELETE FROM Piezas WHERE ClavePieza IN (20, 21, 22)"));
        for (int k = 0; k < 3; ++k)
            InserteFoto("Piezas", 90 + k, QStringLiteral("AJENA %1").arg(90 + k), BytesBmp(ColorAjeno, 40, 30));
        ASSERT_EQ(Filas(QStringLiteral("SELECT rowid FROM Piezas WHERE ClavePieza >= 90 ORDER BY 1")),
                  QStringList({"20", "21", "22"}));
    }
    // The fixture browse screen, shown, its pictures read.
    std::unique_ptr<BDPiezas> PantallaMostrada() {
        auto p = std::make_unique<BDPiezas>(nullptr, nullptr, bases);
        p->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(p.get()));
        EspereFotos();
        return p;
    }
    // The same, after which another program changes the entries
    // (CambieEntradas).
    std::unique_ptr<BDPiezas> PantallaCambiada() {
        auto p = PantallaMostrada();
        CambieEntradas();
        return p;
    }
    static void ClicFila(Spread& s, int fila) {
        s.ShowCell(3, fila);
        QTest::mouseClick(s.viewport(), Qt::LeftButton, {}, s.CellRect(3, fila).center());
    }
    QStringList Ajenas() const {
        return Filas(QStringLiteral("SELECT ClavePieza, NombrePieza, PrivadoTotal, length(Foto) FROM Piezas "
                                    "WHERE ClavePieza >= 90 ORDER BY 1"));
    }
};

}  // namespace

// "Eliminar" on a row whose entry another program deleted: the question
// names the entry shown, and "Sí" deletes nothing (not the entry that took
// its row); the screen says why and shows the file as it is now.
TEST_F(CambiosExternos, DeletingAnEntryWhoseRowWasTakenDeletesNothing) {
    const auto pantalla = PantallaCambiada();
    BDPiezas& p = *pantalla;
    Spread& s = *p.Spread1;
    const QStringList antes = Ajenas();
    ClicFila(s, 22);
    ASSERT_EQ(s.ActiveRow(), 22);
    Guion().Mensaje(1);   // Sí
    Guion().Mensaje(0);   // the notice
    QTest::mouseClick(p.LSButton3, Qt::LeftButton);
    ASSERT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, "Clave de la Pieza: ( 22 )\nSALA DE BAÑO CON WC DE VÁLVULA\n¿Esta Seguro de Eliminar la Pieza?")
        << Guion().Preguntas[0].Texto.toStdString();
    EXPECT_TRUE(Guion().Preguntas[1].Texto.startsWith("Otro programa cambió la Base de Datos de Piezas y Conexiones"))
        << Guion().Preguntas[1].Texto.toStdString();
    EXPECT_TRUE(Guion().Preguntas[1].Texto.contains("( 22 )"));
    EXPECT_TRUE(Guion().Preguntas[1].Texto.contains("No se eliminó nada"));
    EXPECT_EQ(Ajenas(), antes);
    // The grid shows the file now: 1..19, then 90, 91, 92.
    ASSERT_EQ(s.MaxRows(), 22);
    EXPECT_EQ(QStringList({s.GetText(1, 20), s.GetText(3, 20), s.GetText(1, 22)}),
              QStringList({"90", "AJENA 90", "92"}));
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// The same, when what the other program wrote holds a text beyond the text
// rule: the table is not read again; the screen says where the text lies
// and closes, and nothing is deleted.
TEST_F(CambiosExternos, ATableReadAgainWithATextBeyondTheTextRuleIsNotShown) {
    const auto pantalla = PantallaCambiada();
    BDPiezas& p = *pantalla;
    Sql(QStringLiteral("UPDATE Piezas SET NombrePieza = replace(hex(zeroblob(32001)), '00', 'L') WHERE ClavePieza = 91"));
    const QStringList antes = Ajenas();
    ClicFila(*p.Spread1, 22);
    Guion().Mensaje(1);   // Sí
    Guion().Mensaje(0);   // the notice
    Guion().Mensaje(0);   // the text refused
    QTest::mouseClick(p.LSButton3, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(Guion().Preguntas.size(), 3u);
    EXPECT_TRUE(Guion().Preguntas[1].Texto.startsWith("Otro programa cambió la Base de Datos de Piezas y Conexiones"));
    EXPECT_TRUE(Guion().Preguntas[2].Texto.startsWith(
        QStringLiteral("La Tabla Piezas de la Base de Datos de Piezas y Conexiones no se puede leer:\nLa Pieza de Clave "
                       "91 \"LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL...\" de la Tabla Piezas tiene un texto de 32001 "
                       "caracteres en NombrePieza: el máximo es 32000.")))
        << Guion().Preguntas[2].Texto.left(400).toStdString();
    EXPECT_FALSE(bases.TablaPiezas.EstaAbierto());
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(Ajenas(), antes);
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// "Editar" on such a row: the editor shows the entry read, without the
// picture of the entry that took its row, and "Salvar" writes nothing into
// that entry; the editor and the grid then show the file as it is now.
TEST_F(CambiosExternos, SavingAnEntryWhoseRowWasTakenWritesNothing) {
    const auto pantalla = PantallaCambiada();
    BDPiezas& p = *pantalla;
    Spread& s = *p.Spread1;
    const QStringList antes = Ajenas();
    ClicFila(s, 20);
    ASSERT_EQ(s.ActiveRow(), 20);
    bool visto = false;
    Guion().Mensaje(0);   // the notice of the refused save
    Guion().AlMostrar([&](QWidget* w) {
        auto* e = qobject_cast<NewPieza*>(w);
        ASSERT_TRUE(e);
        visto = true;
        EXPECT_EQ(e->LongInteger1->ValorNumero(), 20);
        const QImage foto = e->Picture1->Imagen();
        EXPECT_TRUE(foto.isNull() || foto.pixelColor(5, 5) != ColorAjeno) << "the picture of entry 90 under entry 20";
        e->Double1->setFocus();
        e->Double1->selectAll();
        QTest::keyClicks(e->Double1, "7");
        QTest::mouseClick(e->LSButton2, Qt::LeftButton);
        // Shown again as the file holds it: entry 90 at that place, nothing to save.
        EXPECT_EQ(e->LongInteger1->ValorNumero(), 90);
        EXPECT_FALSE(e->DatosModificados);
        QTest::mouseClick(e->LSButton1, Qt::LeftButton);
    });
    QTest::mouseClick(p.LSButton4, Qt::LeftButton);
    ASSERT_TRUE(visto);
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_TRUE(Guion().Preguntas[0].Texto.startsWith("Otro programa cambió la Base de Datos de Piezas y Conexiones"))
        << Guion().Preguntas[0].Texto.toStdString();
    EXPECT_TRUE(Guion().Preguntas[0].Texto.contains("( 20 )"));
    EXPECT_EQ(Ajenas(), antes);
    EXPECT_EQ(s.GetText(1, 20), "90");
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// The writers themselves, on both tables: a row that another program gave
// to a new entry is neither written nor deleted, and its picture reads as
// none.
TEST_F(CambiosExternos, TheWritersRefuseRowsThatNoLongerHoldTheirKey) {
    // A fitting of its own past the protected ones, then replaced the same way.
    DatosEntrada c;
    c.Clave = 30;
    c.Nombre = QStringLiteral("CONEXIÓN 30");
    c.Valores[0] = 1;
    ASSERT_TRUE(SalveEntrada(bases, TablaCatalogo::Conexiones, true, 0, c).Ok());
    AbrirTablaConexiones(bases);
    CambieEntradas();
    Sql(QStringLiteral("DELETE FROM Conexiones WHERE ClaveConexion = 30"));
    InserteFoto("Conexiones", 95, QStringLiteral("AJENA 95"), BytesBmp(ColorAjeno));
    struct Caso {
        TablaCatalogo tabla;
        int salvar, eliminar;   // positions read before the change
        const char* consulta;   // the entries that took the rows, as the file holds them
    };
    const int ultima = bases.TablaConexiones.RecordCount();
    for (const Caso& k :
         {Caso{TablaCatalogo::Piezas, 20, 22,
               "SELECT ClavePieza, PrivadoTotal, length(Foto) FROM Piezas WHERE ClavePieza >= 90"},
          Caso{TablaCatalogo::Conexiones, ultima, ultima,
               "SELECT ClaveConexion, LongitudEquivalente, length(Foto) FROM Conexiones WHERE ClaveConexion = 95"}}) {
        const QStringList antes = Filas(QString::fromLatin1(k.consulta));
        Recordset& r = TablaDe(bases, k.tabla);
        r.SetAbsolutePosition(k.salvar);
        EXPECT_TRUE(EsNulo(r.Campo(QStringLiteral("Foto")))) << k.consulta;
        DatosEntrada d;
        d.Clave = ClaveDelRegistro(r, k.tabla);
        d.Nombre = QStringLiteral("OTRA");
        d.Valores[0] = 7;
        EXPECT_EQ(SalveEntrada(bases, k.tabla, false, k.salvar, d).Resultado, ResultadoEscritura::Cambiado);
        EXPECT_EQ(EliminarEntrada(bases, k.tabla, k.eliminar).Resultado, ResultadoEscritura::Cambiado);
        EXPECT_EQ(Filas(QString::fromLatin1(k.consulta)), antes) << k.consulta;
    }
}

// The catalogue file replaced under an open screen (another program writes
// a new file and renames it over the old one): "Eliminar" and "Editar" say
// that the file was replaced, write nothing, and the screen opens the file
// now at its place.
TEST_F(CambiosExternos, AFileReplacedUnderTheScreenIsSaidAndOpenedAgain) {
    for (const bool eliminar : {true, false}) {
        SCOPED_TRACE(eliminar ? "Eliminar" : "Editar");
        Abra();
        const auto pantalla = PantallaMostrada();
        BDPiezas& p = *pantalla;
        // The new file: the template with one entry more.
        const QString nuevo = ruta + QStringLiteral(".nuevo");
        QFile::remove(nuevo);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), nuevo));
        QFile(nuevo).setPermissions(QFile(nuevo).permissions() | QFileDevice::WriteOwner);
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(nuevo.toUtf8().constData(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, "INSERT INTO Piezas VALUES (77, 'NUEVA', 1, 1, 1, 1, 0, NULL)", nullptr, nullptr,
                                   nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
        }
        ASSERT_EQ(::rename(nuevo.toUtf8().constData(), ruta.toUtf8().constData()), 0);
        ClicFila(*p.Spread1, 22);
        ReinicieGuion();
        if (eliminar) Guion().Mensaje(1);   // Sí
        Guion().Mensaje(0);                 // the notice
        QTest::mouseClick(eliminar ? p.LSButton3 : p.LSButton4, Qt::LeftButton);
        ASSERT_FALSE(Guion().Preguntas.empty());
        const QString aviso = Guion().Preguntas.back().Texto;
        EXPECT_TRUE(aviso.startsWith("Otro programa reemplazó el archivo de la Base de Datos de Piezas y Conexiones"))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(ruta)) << aviso.toStdString();
        EXPECT_FALSE(aviso.contains("solo lectura")) << aviso.toStdString();
        // Nothing written in the new file; the screen shows it.
        EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM Piezas")), QStringList({"23"}));
        ASSERT_EQ(p.Spread1->MaxRows(), 23);
        EXPECT_EQ(p.Spread1->GetText(1, 23), "77");
        EXPECT_EQ(Guion().SinRespuesta, 0);
        p.close();
        Cierre();
    }
}

// The catalogue file moved or deleted under an open screen: "Eliminar"
// and "Editar" say so (not that it was replaced and is opened again),
// write nothing, and make no file where it was.
TEST_F(CambiosExternos, AFileMovedOrDeletedUnderTheScreenIsSaidSo) {
    for (const bool eliminar : {true, false}) {
        for (const bool movido : {true, false}) {
            SCOPED_TRACE(eliminar ? "Eliminar" : "Editar");
            SCOPED_TRACE(movido ? "moved" : "deleted");
            Abra();
            const auto pantalla = PantallaMostrada();
            BDPiezas& p = *pantalla;
            const QString otroLugar = ruta + QStringLiteral(".movido");
            QFile::remove(otroLugar);
            const QStringList antes = Filas(QStringLiteral("SELECT ClavePieza, NombrePieza FROM Piezas ORDER BY 1"));
            if (movido) ASSERT_EQ(::rename(ruta.toUtf8().constData(), otroLugar.toUtf8().constData()), 0);
            else ASSERT_TRUE(QFile::remove(ruta));
            ClicFila(*p.Spread1, 22);
            ReinicieGuion();
            if (eliminar) Guion().Mensaje(1);   // Sí
            for (int i = 0; i < 3; ++i) Guion().Mensaje(0);   // the notices
            QTest::mouseClick(eliminar ? p.LSButton3 : p.LSButton4, Qt::LeftButton);
            ASSERT_FALSE(Guion().Preguntas.empty());
            const QString aviso = Guion().Preguntas[eliminar ? 1 : 0].Texto;
            EXPECT_TRUE(aviso.contains(QStringLiteral("El archivo fue movido o eliminado desde que se abrió.")))
                << aviso.toStdString();
            EXPECT_TRUE(aviso.contains(ruta)) << aviso.toStdString();
            EXPECT_FALSE(aviso.contains(QStringLiteral("reemplaz"))) << aviso.toStdString();
            EXPECT_FALSE(aviso.contains(QStringLiteral("de nuevo"))) << aviso.toStdString();
            EXPECT_FALSE(QFileInfo::exists(ruta));
            if (movido) {
                QFile::rename(otroLugar, ruta);
                EXPECT_EQ(Filas(QStringLiteral("SELECT ClavePieza, NombrePieza FROM Piezas ORDER BY 1")), antes);
            }
            p.close();
            Cierre();
            if (!QFileInfo::exists(ruta)) {
                ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), ruta));
            }
            QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
        }
    }
}

// The catalogue file deleted or moved under an open screen: the program
// still holds it whole and offers to save it under another name, its own
// place first.  "Sí" and a name write every entry and picture there (the
// file's own name restores it; another name is a new file), and the screen
// goes on with that file: a later deletion is written into it.  A folder
// that cannot be written says so, writes nothing, and the offer stays.
TEST_F(CambiosExternos, AFileMovedOrDeletedCanBeSavedWhole) {
    struct Caso {
        const char* nombre;
        bool movido;
        bool mismoLugar;   // saved at its own name, else beside it under another
        bool carpetaProtegida;   // a first choice where nothing can be written
    };
    const Caso casos[] = {
        {"deleted, saved at its place", false, true, false},
        {"deleted, saved under another name", false, false, false},
        {"moved, saved at its place", true, true, false},
        {"deleted, a protected folder first", false, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Abra();
        const QString todo = QStringLiteral(
            "SELECT ClavePieza, NombrePieza, PrivadoTotal, length(Foto), hex(substr(Foto, 1, 64)) FROM Piezas ORDER BY 1");
        const QStringList antes = Filas(todo);
        ASSERT_EQ(antes.size(), PiezasPlantilla);
        const auto pantalla = PantallaMostrada();
        BDPiezas& p = *pantalla;
        const QString otroLugar = ruta + QStringLiteral(".movido");
        QFile::remove(otroLugar);
        if (c.movido) ASSERT_EQ(::rename(ruta.toUtf8().constData(), otroLugar.toUtf8().constData()), 0);
        else ASSERT_TRUE(QFile::remove(ruta));
        // A "folder" that is a file: no account can write into it.
        const QString noCarpeta = QDir(Datos()).filePath(QStringLiteral("NoCarpeta"));
        {
            QFile f(noCarpeta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const QString destino = c.mismoLugar ? ruta : QDir(Datos()).filePath(QStringLiteral("BDatos/Rescate.mdb"));
        ClicFila(*p.Spread1, 22);
        ReinicieGuion();
        Guion().Mensaje(1);   // Sí: save it under another name
        if (c.carpetaProtegida) {
            Guion().Archivo(noCarpeta + QStringLiteral("/Catalogo"));
            Guion().Mensaje(0);   // the failure
        }
        Guion().Archivo(c.mismoLugar ? ruta : QDir(Datos()).filePath(QStringLiteral("BDatos/Rescate")));
        QTest::mouseClick(p.LSButton4, Qt::LeftButton);   // "Editar"
        ASSERT_FALSE(Guion().Preguntas.empty());
        const QString oferta = Guion().Preguntas[0].Texto;
        EXPECT_TRUE(oferta.contains(QStringLiteral("El archivo fue movido o eliminado desde que se abrió."))) << oferta.toStdString();
        EXPECT_TRUE(oferta.contains(QStringLiteral("¿Desea Salvar la Base de Datos Abierta con Otro Nombre?")))
            << oferta.toStdString();
        if (c.carpetaProtegida) {
            QStringList textos;
            for (const Pregunta& q : Guion().Preguntas) textos << q.Texto;
            EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [](const QString& t) {
                return t.startsWith(QStringLiteral("No se Pudo Salvar la Base de Datos de Piezas y Conexiones"));
            })) << textos.join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(QFileInfo(noCarpeta).size(), 0);
        }
        // Every entry and picture written, and the screen goes on with that file.
        const QString original = ruta;
        ruta = destino;
        ASSERT_TRUE(QFileInfo::exists(destino));
        EXPECT_EQ(Filas(todo), antes);
        EXPECT_EQ(bases.BaseCatalogo.Ruta(), destino);
        EXPECT_EQ(p.Spread1->MaxRows(), PiezasPlantilla);
        ReinicieGuion();
        ClicFila(*p.Spread1, 22);
        Guion().Mensaje(1);   // Sí: delete it
        QTest::mouseClick(p.LSButton3, Qt::LeftButton);
        EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM Piezas")), QStringList({QString::number(PiezasPlantilla - 1)}));
        p.close();
        Cierre();
        ruta = original;
        QFile::remove(ruta);
        QFile::remove(otroLugar);
        QFile::remove(QDir(Datos()).filePath(QStringLiteral("BDatos/Rescate.mdb")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), ruta));
        QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
    }
}

// Another program holds the catalogue locked: "Editar" says that it is
// busy at once and opens no editor.
TEST_F(CambiosExternos, AFileLockedByAnotherProgramIsSaidToBeBusy) {
    BDPiezas p(nullptr, nullptr, bases);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &otro), SQLITE_OK);
    sqlite3_busy_timeout(otro, 10000);   // past a read of the screen's picture reader
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ClicFila(*p.Spread1, 5);
    bool abierto = false;
    Guion().AlMostrar([&](QWidget* w) {
        abierto = true;
        w->close();
    });
    Guion().Mensaje(0);
    QTest::mouseClick(p.LSButton4, Qt::LeftButton);
    sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otro);
    EXPECT_FALSE(abierto);
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_TRUE(Guion().Preguntas[0].Texto.startsWith("La Base de Datos de Piezas y Conexiones está ocupada por otro programa"))
        << Guion().Preguntas[0].Texto.toStdString();
}

// The catalogue file moved or deleted under the browse screen: the first
// rows scrolled into view after it say so at once (the same notice as the
// commands), not empty pictures with no word; said once, not at every
// scroll.
TEST_F(CambiosExternos, RowsScrolledIntoViewAfterTheFileIsGoneSayItAtOnce) {
    Abra();
    const auto pantalla = PantallaMostrada();
    BDPiezas& p = *pantalla;
    ASSERT_GT(p.Spread1->verticalScrollBar()->maximum(), 0);   // rows out of view
    ASSERT_TRUE(QFile::remove(ruta));
    ReinicieGuion();
    for (int i = 0; i < 3; ++i) Guion().Mensaje(0);   // No to saving it elsewhere, the notices
    p.Spread1->setFocus();
    QTest::keyClick(p.Spread1, Qt::Key_PageDown);
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_FALSE(Guion().Preguntas.empty());
    const QString aviso = Guion().Preguntas[0].Texto;
    EXPECT_TRUE(aviso.contains(QStringLiteral("El archivo fue movido o eliminado desde que se abrió."))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(ruta)) << aviso.toStdString();
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Archivo Movido o Eliminado..."));
    // Said once: further scrolling asks nothing more.
    const auto dichas = Guion().Preguntas.size();
    QTest::keyClick(p.Spread1, Qt::Key_PageDown);
    QTest::keyClick(p.Spread1, Qt::Key_PageDown);
    QApplication::processEvents();
    EXPECT_EQ(Guion().Preguntas.size(), dichas);
    p.close();
    Cierre();
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), ruta));
    QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
}
