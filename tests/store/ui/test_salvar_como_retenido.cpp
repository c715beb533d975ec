// Save As of a building project or a town network whose file another
// program moved or deleted after the program opened it: every route (the
// main window's "Salvar Como" and the data screen's offer of another name
// after "Salvar") writes the whole file from what the program holds, the
// project's own pictures included, under another name or under its own
// (which puts the file back).  The file written must equal, table by table
// and row by row, what the same route writes with the file in place.
// The file stays held from the moment it becomes current, through every
// screen, results screens, Tank and Take-off among them, and a file the
// opening refuses takes nothing from the one held.
#include "ArchivoRetenidoPrueba.h"
#include "RenombreAlEscribir.h"
#include "TablasBase.h"

#include "aqueduct/ModeloAcueducto.h"
#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/ui/AnalisisACU.h"
#include "aqueduct/ui/ComandosAcueducto.h"
#include "aqueduct/ui/DatosAcueducto.h"
#include "aqueduct/ui/EstadoPantallasAcu.h"
#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/ComandoResultadosAnalisis.h"
#include "building/analysis/ui/ComentarioRamal.h"
#include "building/analysis/ui/Computos.h"
#include "building/entry/comandos/ComandosProyecto.h"
#include "building/entry/ui/DatosRamales.h"
#include "platform/BaseDatos.h"
#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "shell/EstadoPrograma.h"
#include "shell/MenuPrincipal.h"
#include "shell/TablaComandos.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

using namespace orv;
using namespace orv::pruebas;

namespace {

// On a data screen of either kind: "Nombre Tecleado" typed over the
// project's name, and its "Salvar" button into `salvar`.
void TecleeNombre(QWidget* w, QPushButton*& salvar) {
    QLineEdit* texto = nullptr;
    if (auto* d = qobject_cast<DatosRamales*>(w)) {
        texto = d->Text1;
        salvar = d->LSButton2;
    } else if (auto* d = qobject_cast<DatosAcueducto*>(w)) {
        texto = d->Text1;
        salvar = d->LSButton2;
    }
    ASSERT_NE(texto, nullptr);
    texto->setFocus();
    texto->selectAll();
    QTest::keyClicks(texto, QStringLiteral("Nombre Tecleado"));
}

// What another program does to the file while it is held: nothing;
// deletes it; moves it; cuts it to nothing or to half its size; renames a
// text file, or another file of the same kind, over it; or renames another
// file of the same kind over it while the program saves it.
enum class Quitar { Nada, Eliminado, Movido, Vaciado, Mitad, Texto, OtroIgual, AlSalvar };

bool Recortado(Quitar q) { return q == Quitar::Vaciado || q == Quitar::Mitad; }
enum class Ruta { Menu, Oferta };

// Each route below puts the window in the mode of the file it saves.
class SalvarComoRetenido : public ArchivoDeCadaRed {
protected:
    // What another program does to the held file `archivo` (through the
    // file system, as a terminal would: the same file cut, or another one
    // renamed over its name).  `movido`: where a move takes it.
    void HagaOtroPrograma(Red red, Quitar quitar, const QString& archivo, const QString& movido) {
        const QString carpeta = Carpeta(red);
        auto renombreEncima = [&](const QString& fuente) {
            ASSERT_EQ(std::rename(QFile::encodeName(fuente).constData(), QFile::encodeName(archivo).constData()), 0);
        };
        switch (quitar) {
        case Quitar::Nada:
            break;
        case Quitar::Eliminado:
            ASSERT_TRUE(QFile::remove(archivo));
            break;
        case Quitar::Movido:
            ASSERT_TRUE(QFile::rename(archivo, movido));
            break;
        case Quitar::Vaciado:
        case Quitar::Mitad: {
            QFile f(archivo);
            const qint64 largo = f.size();
            ASSERT_GT(largo, 4096);
            ASSERT_TRUE(f.resize(quitar == Quitar::Vaciado ? 0 : largo / 2));
            break;
        }
        case Quitar::Texto: {
            const QString texto = QDir(carpeta).filePath(QStringLiteral("notas.txt"));
            QFile f(texto);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("Notas de otro programa\n");
            f.close();
            renombreEncima(texto);
            break;
        }
        case Quitar::OtroIgual:
        case Quitar::AlSalvar: {
            const QString otro = QDir(carpeta).filePath(QStringLiteral("de otro programa.tmp"));
            QFile::remove(otro);
            ASSERT_TRUE(QFile::copy(Plantilla(red), otro));
            QFile(otro).setPermissions(QFile(otro).permissions() | QFileDevice::WriteOwner);
            if (quitar == Quitar::OtroIgual) renombreEncima(otro);
            else otroPrograma_.Arme(otro, archivo);   // once the save writes its first page
            break;
        }
        }
    }

    static QString Plantilla(Red red) {
        return QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") +
               (red == Red::Proyecto ? QStringLiteral("Proyecto.orv") : QStringLiteral("Malla.orv"));
    }

    // The other program that renames its file over the held one while it
    // is saved: it watches every file the test opens.
    RenombreAlEscribir otroPrograma_;

    // Opens the example `ruta` as the current file and runs the route:
    // the main window's Modify, the data screen (the project's name typed
    // anew on it with real keys), then, with the file taken away as
    // `quitar` says, the data screen's "Salvar" (whose offer of another
    // name writes `destino`) or, once the screen is closed, the main
    // window's Save As onto `destino`.  With the file in place the offer
    // route saves the file where it is.  Returns the file that holds what
    // the route wrote.
    QString Corra(Red red, Ruta ruta, Quitar quitar, const QString& archivo, const QString& destino) {
        const bool proyecto = red == Red::Proyecto;
        m->Tab1Click(proyecto ? 1 : 2);
        Estado().ModoRed = proyecto ? 0 : 1;
        const QString movido = QDir(Carpeta(red)).filePath(QStringLiteral("llevado a otra parte") + Extension(red));
        QFile::remove(movido);
        auto quite = [&] { ASSERT_NO_FATAL_FAILURE(HagaOtroPrograma(red, quitar, archivo, movido)); };
        Guion().Archivo(archivo);
        m->ToolClick(proyecto ? QStringLiteral("ID_M1_Abrir") : QStringLiteral("ID_A_Abrir"));
        ReinicieGuion();
        Guion().AlMostrar([&](QWidget* w) {
            QPushButton* salvar = nullptr;
            ASSERT_NO_FATAL_FAILURE(TecleeNombre(w, salvar));
            if (ruta == Ruta::Oferta) {
                quite();
                if (quitar != Quitar::Nada) {
                    Guion().Mensaje(1);   // "¿Desea Salvar los Datos con Otro Nombre?": Sí
                    Guion().Archivo(destino);
                }
                QTest::mouseClick(salvar, Qt::LeftButton);
                otroPrograma_.Desarme();
            } else {
                QTest::mouseClick(salvar, Qt::LeftButton);
            }
            w->close();
            // A save that failed leaves edits the screen asks about: the
            // test never waits on it.
            if (w->isVisible()) {
                ADD_FAILURE() << "the data screen stayed open";
                if (auto* dialogo = qobject_cast<QDialog*>(w)) dialogo->done(QDialog::Rejected);
            }
        });
        m->ToolClick(proyecto ? QStringLiteral("ID_M1_Modificar") : QStringLiteral("ID_A_Modificar"));
        EXPECT_EQ(Guion().AccionesPendientes(), 0);
        if (ruta == Ruta::Oferta) {
            bool ofrecida = false;
            for (const auto& p : Guion().Preguntas)
                ofrecida = ofrecida || p.Encabezado == QStringLiteral("Archivo Movido o Eliminado...") ||
                           p.Encabezado == QStringLiteral("Archivo Modificado por Otro Programa...") ||
                           p.Encabezado == QStringLiteral("Archivo Reemplazado por Otro Programa...");
            EXPECT_EQ(ofrecida, quitar != Quitar::Nada);
            for (const auto& p : Guion().Preguntas)
                EXPECT_NE(p.Clase == ClaseDialogo::Mensaje ? p.Icono : 0, 3) << p.Texto.toStdString();
            return quitar == Quitar::Nada ? archivo : destino;
        }
        quite();
        ReinicieGuion();
        Guion().Archivo(destino);
        m->ToolClick(proyecto ? QStringLiteral("ID_M1_SalvarComo") : QStringLiteral("ID_A_Salvar"));
        EXPECT_TRUE(!Guion().Preguntas.empty() && Guion().Preguntas.front().Clase == ClaseDialogo::GuardarArchivo);
        // A file cut under the program has no whole copy left: the project
        // the program holds in memory is written from the template, and
        // the pictures it could not carry are said.
        if (!Recortado(quitar)) {
            for (const auto& p : Guion().Preguntas)
                EXPECT_NE(p.Clase, ClaseDialogo::Mensaje) << p.Texto.toStdString();
            EXPECT_EQ(proyecto ? Proyecto().Archivo.Ruta : ElAcueducto().Archivo.Ruta, destino);
        }
        return destino;
    }
};

}  // namespace

TEST_F(SalvarComoRetenido, EveryRouteWritesTheWholeFileOfAFileMovedOrDeleted) {
    for (const Red red : {Red::Proyecto, Red::Acueducto}) {
        for (const Ruta ruta : {Ruta::Menu, Ruta::Oferta}) {
            SCOPED_TRACE(std::string(red == Red::Proyecto ? "project" : "network") +
                         (ruta == Ruta::Menu ? ", menu Save As" : ", the data screen's offer"));
            // What the route writes with the file in place.
            const QString enSuLugar = Ejemplo(red, QStringLiteral("en su lugar"));
            const QString copia = QDir(Carpeta(red)).filePath(QStringLiteral("copia") + Extension(red));
            QFile::remove(copia);
            const Tablas esperado = LeaTablas(Corra(red, ruta, Quitar::Nada, enSuLugar, copia));
            if (red == Red::Proyecto) {
                ASSERT_EQ(esperado.at(QStringLiteral("ImgPiezas")).size(), 6u);
                ASSERT_EQ(esperado.at(QStringLiteral("ImgConexiones")).size(), 4u);
                ASSERT_GT(esperado.at(QStringLiteral("DatosRamales")).size(), 0u);
            } else {
                ASSERT_GT(esperado.at(QStringLiteral("Tramos")).size(), 0u);
            }
            for (const Quitar quitar : {Quitar::Eliminado, Quitar::Movido}) {
                for (const bool propio : {false, true}) {
                    SCOPED_TRACE(std::string(quitar == Quitar::Eliminado ? "deleted" : "moved") +
                                 (propio ? ", its own name" : ", another name"));
                    const QString archivo = Ejemplo(red, QStringLiteral("quitado"));
                    const QString otro = QDir(Carpeta(red)).filePath(QStringLiteral("otro nombre") + Extension(red));
                    QFile::remove(otro);
                    const QString destino = propio ? archivo : otro;
                    const QString escrito = Corra(red, ruta, quitar, archivo, destino);
                    EXPECT_TRUE(QFileInfo::exists(escrito));
                    if (QFileInfo::exists(escrito)) CompareTablas(LeaTablas(escrito), esperado);
                }
            }
        }
    }
}

namespace {

const char* NombreQuitar(Quitar q) {
    static const char* nombres[] = {"in place", "deleted", "moved", "cut to nothing", "cut to half",
                                    "a text file renamed over it", "another file of its kind renamed over it",
                                    "another file renamed over it while it is saved"};
    return nombres[static_cast<int>(q)];
}

// The files of `carpeta`, hidden ones included, as the user would list them.
QStringList Listado(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

// Another program cuts the held file or renames another over it while an
// edit is on the data screen: the screen's "Salvar" offers another name and
// writes there what the same edit rescued after a plain deletion writes
// (the pictures but those the cut took), and so does the main window's Save
// As once the screen closed: the held file whole or, where the cut left
// nothing whole, the project it holds in memory written from the template.
// The file under the old name stays as the other program left it, and
// nothing else is left beside it.
TEST_F(SalvarComoRetenido, ACutOrReplacedFileIsSavedAsTheDeletedOneIs) {
    for (const Red red : {Red::Proyecto, Red::Acueducto}) {
        const bool proyecto = red == Red::Proyecto;
        const QString carpeta = Carpeta(red);
        for (const Ruta ruta : {Ruta::Oferta, Ruta::Menu}) {
            const std::string nombreRuta = ruta == Ruta::Menu ? "menu Save As" : "the data screen's Salvar and its offer";
            // The same edit rescued after a plain deletion.
            const QString rescate = QDir(carpeta).filePath(QStringLiteral("rescate") + Extension(red));
            QFile::remove(rescate);
            const QString eliminado = Ejemplo(red, QStringLiteral("sostenido"));   // the name each row holds
            Tablas esperado;
            {
                SCOPED_TRACE(std::string(proyecto ? "project, " : "network, ") + nombreRuta + ", deleted (the yardstick)");
                ASSERT_TRUE(QFileInfo::exists(Corra(red, ruta, Quitar::Eliminado, eliminado, rescate)));
                esperado = LeaTablas(rescate);
            }
            ASSERT_FALSE(esperado.empty());
            for (const Quitar quitar : {Quitar::Vaciado, Quitar::Mitad, Quitar::Texto, Quitar::OtroIgual, Quitar::Eliminado}) {
                SCOPED_TRACE(std::string(proyecto ? "project, " : "network, ") + nombreRuta + ", " + NombreQuitar(quitar));
                const QString archivo = Ejemplo(red, QStringLiteral("sostenido"));
                const QString otro = QDir(carpeta).filePath(QStringLiteral("otro nombre") + Extension(red));
                QFile::remove(otro);
                const QStringList antes = Listado(carpeta);
                const QString escrito = Corra(red, ruta, quitar, archivo, otro);
                const QByteArray dejado = [&] {
                    QFile f(archivo);
                    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                }();
                const QStringList listado = Listado(carpeta);
                SCOPED_TRACE("the folder: " + listado.join(QStringLiteral(", ")).toStdString());
                // Nothing is left in the folder but what was there and the
                // file written.
                for (const QString& nombre : listado)
                    EXPECT_TRUE(antes.contains(nombre) || nombre == QFileInfo(otro).fileName()) << nombre.toStdString();
                EXPECT_EQ(listado.contains(QFileInfo(archivo).fileName()), quitar != Quitar::Eliminado);
                // The old name keeps what the other program left there.
                if (quitar == Quitar::Vaciado) {
                    EXPECT_EQ(dejado.size(), 0);
                }
                if (quitar == Quitar::Texto) {
                    EXPECT_EQ(dejado, QByteArray("Notas de otro programa\n"));
                }
                ASSERT_EQ(escrito, otro);
                if (!QFileInfo::exists(otro)) {
                    ADD_FAILURE() << "nothing was written";
                    continue;
                }
                Tablas leido = LeaTablas(otro);
                // The pictures the cut took are not in the file written; those
                // it holds are the user's own.
                if (Recortado(quitar)) {
                    for (const char* imagenes : {"ImgPiezas", "ImgConexiones"}) {
                        const auto e = esperado.find(QLatin1String(imagenes));
                        auto l = leido.find(QLatin1String(imagenes));
                        if (e == esperado.end() || l == leido.end()) continue;
                        for (const Fila& f : l->second)
                            EXPECT_NE(std::find(e->second.begin(), e->second.end(), f), e->second.end())
                                << imagenes << ": a picture that is not the user's";
                        l->second = e->second;
                    }
                    bool avisado = false;
                    for (const auto& p : Guion().Preguntas)
                        avisado = avisado || (p.Clase == ClaseDialogo::Mensaje && p.Texto.contains(QStringLiteral("imágenes")));
                    EXPECT_EQ(avisado, proyecto) << "the pictures not carried are said once, for a project";
                }
                CompareTablas(leido, esperado);
            }
        }
    }
}

namespace {

// Whether any value of any table of the file `ruta` is "Nombre Tecleado".
bool TieneLoTecleado(const QString& ruta) {
    for (const auto& [tabla, filas] : LeaTablas(ruta))
        for (const Fila& f : filas)
            for (const auto& [tipo, b] : f)
                if (b == QByteArray("Nombre Tecleado")) return true;
    return false;
}

QByteArray Bytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Another program renames its own file over the held one at the instant
// the data screen's "Salvar" writes it (when the engine opens its journal,
// the first page about to change): the save is not taken as done.  The
// program says the file was replaced and offers another name; the file
// written there holds the edit, it is the current file from then on, and
// the other program's file stays under the old name byte for byte.
TEST_F(SalvarComoRetenido, AFileRenamedOverTheHeldOneWhileItIsSavedIsSaidAndTheEditIsRescued) {
    for (const Red red : {Red::Proyecto, Red::Acueducto}) {
        const bool proyecto = red == Red::Proyecto;
        SCOPED_TRACE(proyecto ? "project" : "network");
        const QString archivo = Ejemplo(red, QStringLiteral("sincronizado"));
        const QString destino = QDir(Carpeta(red)).filePath(QStringLiteral("rescatado") + Extension(red));
        QFile::remove(destino);
        ASSERT_EQ(Corra(red, Ruta::Oferta, Quitar::AlSalvar, archivo, destino), destino);
        ASSERT_EQ(otroPrograma_.Hechos(), 1) << "the other program's rename did not happen during the save";
        QStringList encabezados;
        for (const auto& p : Guion().Preguntas) encabezados << p.Encabezado;
        EXPECT_TRUE(encabezados.contains(QStringLiteral("Archivo Reemplazado por Otro Programa...")))
            << "asked: " << encabezados.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(Bytes(archivo), Bytes(Plantilla(red))) << "the other program's file was touched";
        ASSERT_TRUE(QFileInfo::exists(destino)) << "nothing was rescued";
        EXPECT_TRUE(TieneLoTecleado(destino)) << "the rescued file lacks the edit";
        const ArchivoAbierto& a = proyecto ? Proyecto().Archivo : ElAcueducto().Archivo;
        EXPECT_EQ(a.Ruta, destino);
        EXPECT_TRUE(a.Retiene());
    }
}

namespace {

// How the file became the current one before it is taken away.
enum class Entrada { Abrir, Modificar, Resultados, Tanque, Computos };
// What happens to it: deleted; moved; or, on the data screen, an edit saved
// with the file deleted, rescued by the offer under its own name.
enum class Suceso { Eliminado, Movido, Rescatado };

struct Caso {
    Red red;
    Entrada entrada;
    Suceso suceso;
    bool propio;   // Save As onto the file's own name (only where nothing stands there)
};

std::string Nombre(const Caso& c) {
    static const char* entradas[] = {"Open only", "Modify", "results screen", "Tank", "Take-off"};
    static const char* sucesos[] = {"deleted", "moved", "edited, deleted and rescued under its own name"};
    return std::string(c.red == Red::Proyecto ? "project" : "network") + ", " +
           entradas[static_cast<int>(c.entrada)] + ", " + sucesos[static_cast<int>(c.suceso)] +
           (c.propio ? ", Save As its own name" : ", Save As another name");
}

// The main window with every command on a file of either kind, the results
// screens, Tank and Take-off among them.
class ArchivoRetenido : public SalvarComoRetenido {
protected:
    void SetUp() override {
        SalvarComoRetenido::SetUp();
        if (HasFatalFailure()) return;
        RegistreComandoResultadosAnalisis();
        RegistreComandosTanqueComputos();
    }

    // The row: the file becomes current by `c.entrada`, is taken away as
    // `c.suceso` says, and the main window's Save As writes `destino`.
    // Returns the tables the written file must hold.
    Tablas Corra(const Caso& c, const QString& archivo, const QString& destino) {
        const bool proyecto = c.red == Red::Proyecto;
        m->Tab1Click(proyecto ? 1 : 2);
        Estado().ModoRed = proyecto ? 0 : 1;
        Tablas esperado;
        const QString movido = QDir(Carpeta(c.red)).filePath(QStringLiteral("llevado a otra parte") + Extension(c.red));
        QFile::remove(movido);
        ReinicieGuion();
        Guion().Archivo(archivo);
        m->ToolClick(proyecto ? QStringLiteral("ID_M1_Abrir") : QStringLiteral("ID_A_Abrir"));
        if (c.entrada != Entrada::Abrir) {
            Guion().AlMostrar([&](QWidget* w) {
                if (c.suceso == Suceso::Rescatado) {
                    QPushButton* salvar = nullptr;
                    ASSERT_NO_FATAL_FAILURE(TecleeNombre(w, salvar));
                    EXPECT_TRUE(QFile::remove(archivo));
                    Guion().Mensaje(1);   // "¿Desea Salvar los Datos con Otro Nombre?": Sí
                    Guion().Archivo(archivo);
                    QTest::mouseClick(salvar, Qt::LeftButton);
                    ASSERT_TRUE(QFileInfo::exists(archivo));
                    esperado = LeaTablas(archivo);
                }
                w->close();
                if (w->isVisible()) {
                    ADD_FAILURE() << "the screen stayed open";
                    if (auto* dialogo = qobject_cast<QDialog*>(w)) dialogo->done(QDialog::Rejected);
                }
            });
            QString id;
            switch (c.entrada) {
            case Entrada::Modificar: id = proyecto ? QStringLiteral("ID_M1_Modificar") : QStringLiteral("ID_A_Modificar"); break;
            case Entrada::Resultados: id = proyecto ? QStringLiteral("ID_M2_AnalisisRed") : QStringLiteral("ID_A_Analisis"); break;
            case Entrada::Tanque: id = QStringLiteral("ID_M2_TanqueH"); break;
            default: id = QStringLiteral("ID_M2_Computos"); break;
            }
            m->ToolClick(id);
            EXPECT_EQ(Guion().AccionesPendientes(), 0);
        }
        // What the file holds once the screen closed (the analysis writes
        // its assumed diameters into it): what the Save As must write.
        if (c.suceso != Suceso::Rescatado) esperado = LeaTablas(archivo);
        if (c.suceso == Suceso::Eliminado) {
            EXPECT_TRUE(QFile::remove(archivo));
        } else if (c.suceso == Suceso::Movido) {
            EXPECT_TRUE(QFile::rename(archivo, movido));
        }
        for (const auto& p : Guion().Preguntas)
            EXPECT_NE(p.Clase == ClaseDialogo::Mensaje ? p.Icono : 0, 3) << p.Texto.toStdString();
        ReinicieGuion();
        Guion().Archivo(destino);
        m->ToolClick(proyecto ? QStringLiteral("ID_M1_SalvarComo") : QStringLiteral("ID_A_Salvar"));
        for (const auto& p : Guion().Preguntas)
            EXPECT_NE(p.Clase, ClaseDialogo::Mensaje) << p.Texto.toStdString();
        return esperado;
    }
};

}  // namespace

// Every route by which a file becomes current keeps it held until another
// becomes current: whatever happened to it since, the main window's Save As
// writes it whole (the edit a rescue saved included), and afterwards the
// program holds the file its title names.
TEST_F(ArchivoRetenido, SaveAsWritesTheHeldFileWholeAfterEveryRoute) {
    const std::vector<Caso> casos = {
        {Red::Proyecto, Entrada::Abrir, Suceso::Eliminado, false},
        {Red::Acueducto, Entrada::Abrir, Suceso::Movido, false},
        {Red::Proyecto, Entrada::Abrir, Suceso::Movido, true},
        {Red::Proyecto, Entrada::Resultados, Suceso::Eliminado, false},
        {Red::Proyecto, Entrada::Resultados, Suceso::Movido, true},
        {Red::Acueducto, Entrada::Resultados, Suceso::Eliminado, false},
        {Red::Proyecto, Entrada::Tanque, Suceso::Eliminado, false},
        {Red::Proyecto, Entrada::Computos, Suceso::Movido, false},
        {Red::Proyecto, Entrada::Modificar, Suceso::Rescatado, false},
        {Red::Acueducto, Entrada::Modificar, Suceso::Rescatado, false},
        {Red::Acueducto, Entrada::Modificar, Suceso::Eliminado, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(Nombre(c));
        const QString archivo = Ejemplo(c.red, QStringLiteral("retenido"));
        const QString otro = QDir(Carpeta(c.red)).filePath(QStringLiteral("otro nombre") + Extension(c.red));
        QFile::remove(otro);
        const QString destino = c.propio ? archivo : otro;
        const Tablas esperado = Corra(c, archivo, destino);
        if (!QFileInfo::exists(destino)) {
            ADD_FAILURE() << "nothing was written";
            continue;
        }
        CompareTablas(LeaTablas(destino), esperado);
        if (c.suceso == Suceso::Rescatado) {
            bool tecleado = false;
            for (const auto& [tabla, filas] : esperado)
                for (const Fila& f : filas)
                    for (const auto& [tipo, b] : f) tecleado = tecleado || b == QByteArray("Nombre Tecleado");
            EXPECT_TRUE(tecleado) << "the rescued file lacks the edit";
        }
        const ArchivoAbierto& a = c.red == Red::Proyecto ? Proyecto().Archivo : ElAcueducto().Archivo;
        EXPECT_EQ(a.Ruta, destino);
        EXPECT_EQ(a.Titulo, QFileInfo(destino).fileName());
        EXPECT_TRUE(a.Retiene());
        EXPECT_EQ(QFileInfo(a.Base().Ruta()).absoluteFilePath(), destino);
    }
}

// A write of the results screen ("Comentarios", "Fijar") that finds the
// project's file deleted, or changed by another program, never writes it:
// it offers the project under another name, and the file written there
// holds every table of the project (its pictures among them) with the
// comment; the other program's work stays where it was.
TEST_F(ArchivoRetenido, AResultsScreenWriteOnAFileTakenAwayOffersAnotherName) {
    for (const bool eliminado : {true, false}) {
        SCOPED_TRACE(eliminado ? "deleted" : "changed by another program");
        const QString archivo = Ejemplo(Red::Proyecto, QStringLiteral("comentado"));
        const QString otro = QDir(Carpeta(Red::Proyecto)).filePath(QStringLiteral("con comentario.plm"));
        QFile::remove(otro);
        const Tablas antes = LeaTablas(archivo);
        m->Tab1Click(1);
        Estado().ModoRed = 0;
        ReinicieGuion();
        Guion().Archivo(archivo);
        m->ToolClick(QStringLiteral("ID_M1_Abrir"));
        bool ofrecida = false;
        Guion().AlMostrar([&](QWidget* w) {
            auto* resultados = qobject_cast<AnalisisRed*>(w);
            ASSERT_NE(resultados, nullptr);
            Guion().AlMostrar([&](QWidget* v) {
                auto* ventana = qobject_cast<ComentarioRamal*>(v);
                ASSERT_NE(ventana, nullptr);
                ventana->Text1->setFocus();
                ventana->Text1->selectAll();
                QTest::keyClicks(ventana->Text1, QStringLiteral("Comentario Retenido"));
                if (eliminado) {
                    ASSERT_TRUE(QFile::remove(archivo));
                } else {
                    sqlite3* db = nullptr;
                    ASSERT_EQ(sqlite3_open(QFile::encodeName(archivo).constData(), &db), SQLITE_OK);
                    EXPECT_EQ(sqlite3_exec(db, "UPDATE DatosGenerales SET Proyecto = 'PUESTO POR OTRO PROGRAMA'",
                                           nullptr, nullptr, nullptr),
                              SQLITE_OK);
                    sqlite3_close(db);
                }
                const int antesPreguntas = static_cast<int>(Guion().Preguntas.size());
                Guion().Mensaje(1);   // "¿Fijar el Comentario Seleccionado del Ramal?": Sí
                Guion().Mensaje(1);   // "¿Desea Salvar los Datos con Otro Nombre?": Sí
                Guion().Archivo(otro);
                QTest::mouseClick(ventana->LSButton1, Qt::LeftButton);
                for (int k = antesPreguntas; k < static_cast<int>(Guion().Preguntas.size()); ++k)
                    ofrecida = ofrecida || Guion().Preguntas[k].Texto.contains(QStringLiteral("Otro Nombre"));
                v->close();
            });
            QTest::mouseClick(resultados->LSButton9, Qt::LeftButton);
            // The results screen names the file it now writes to.
            EXPECT_TRUE(resultados->windowTitle().contains(QStringLiteral("con comentario.plm"), Qt::CaseInsensitive))
                << resultados->windowTitle().toStdString();
            w->close();
        });
        m->ToolClick(QStringLiteral("ID_M2_AnalisisRed"));
        // So does the main window, once the screen is closed.
        EXPECT_TRUE(m->windowTitle().contains(QStringLiteral("CON COMENTARIO.PLM"))) << m->windowTitle().toStdString();
        EXPECT_EQ(Guion().AccionesPendientes(), 0);
        EXPECT_EQ(Guion().Pendientes(), 0);
        EXPECT_TRUE(ofrecida);
        for (const auto& p : Guion().Preguntas)
            EXPECT_NE(p.Clase == ClaseDialogo::Mensaje ? p.Icono : 0, 3) << p.Texto.toStdString();
        ASSERT_TRUE(QFileInfo::exists(otro));
        Tablas escrito = LeaTablas(otro);
        bool comentado = false;
        for (const Fila& f : escrito[QStringLiteral("DatosRamales")])
            for (const auto& [tipo, b] : f) comentado = comentado || b == QByteArray("Comentario Retenido");
        EXPECT_TRUE(comentado) << "the file written lacks the comment";
        // The tables the model writes hold its rows; every other table (the
        // pictures among them) is the project's file as it was read.
        Tablas esperado = antes;
        for (const QString& tabla : TablasProyecto()) {
            EXPECT_EQ(escrito[tabla].size(), esperado[tabla].size()) << tabla.toStdString();
            escrito.erase(tabla);
            esperado.erase(tabla);
        }
        ASSERT_EQ(esperado.count(QStringLiteral("ImgPiezas")), 1u);
        CompareTablas(escrito, esperado);
        if (!eliminado) {
            // The other program's change stays in its file, which the program never wrote.
            const Tablas ajeno = LeaTablas(archivo);
            bool suyo = false;
            for (const Fila& f : ajeno.at(QStringLiteral("DatosGenerales")))
                for (const auto& [tipo, b] : f) suyo = suyo || b == QByteArray("PUESTO POR OTRO PROGRAMA");
            EXPECT_TRUE(suyo);
            const auto& filas = ajeno.at(QStringLiteral("DatosRamales"));
            for (const Fila& f : filas)
                for (const auto& [tipo, b] : f) EXPECT_NE(b, QByteArray("Comentario Retenido"));
        }
        EXPECT_EQ(Proyecto().Archivo.Ruta, otro);
        EXPECT_TRUE(Proyecto().Archivo.Retiene());
    }
}

// The town results screen's "Corregir" on a network whose file was deleted
// offers the corrected network under another name: the file written holds
// the tramo against its flow turned round, and is the network held from then on.
TEST_F(ArchivoRetenido, CorrectingANetworkWhoseFileWasDeletedOffersAnotherName) {
    ModeloAcueducto cuadrada = orv::pruebas::RedCuadrada();
    const QString archivo = Ejemplo(Red::Acueducto, QStringLiteral("cuadrada"));
    cuadrada.Archivo.Ruta = archivo;
    ASSERT_TRUE(SalvarProyectoAcueducto(cuadrada).Correcto);
    const QString otro = QDir(Carpeta(Red::Acueducto)).filePath(QStringLiteral("corregida.acu"));
    QFile::remove(otro);
    m->Tab1Click(2);
    Estado().ModoRed = 1;
    ReinicieGuion();
    Guion().Archivo(archivo);
    m->ToolClick(QStringLiteral("ID_A_Abrir"));
    bool ofrecida = false;
    Guion().AlMostrar([&](QWidget* w) {
        auto* resultados = qobject_cast<AnalisisACU*>(w);
        ASSERT_NE(resultados, nullptr);
        ASSERT_TRUE(QFile::remove(archivo));
        const int antes = static_cast<int>(Guion().Preguntas.size());
        Guion().Mensaje(1);   // invert the tramos with negative flow: Sí
        Guion().Mensaje(1);   // "¿Desea Salvar los Datos con Otro Nombre?": Sí
        Guion().Archivo(otro);
        QTest::mouseClick(resultados->LSButton1, Qt::LeftButton);
        for (int k = antes; k < static_cast<int>(Guion().Preguntas.size()); ++k)
            ofrecida = ofrecida || Guion().Preguntas[k].Texto.contains(QStringLiteral("Otro Nombre"));
        w->close();
    });
    m->ToolClick(QStringLiteral("ID_A_Analisis"));
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
    EXPECT_EQ(Guion().Pendientes(), 0);
    EXPECT_TRUE(ofrecida);
    for (const auto& p : Guion().Preguntas)
        EXPECT_NE(p.Clase == ClaseDialogo::Mensaje ? p.Icono : 0, 3) << p.Texto.toStdString();
    ASSERT_TRUE(QFileInfo::exists(otro));
    ModeloAcueducto leida;
    leida.Archivo.Ruta = otro;
    ASSERT_TRUE(LeerProyectoAcueducto(leida).Correcto);
    ASSERT_EQ(leida.NumeroTramos, 5);
    EXPECT_EQ(leida.InicioTramo[2], QStringLiteral("A"));   // entered from B to A, against its flow
    EXPECT_EQ(leida.FinalTramo[2], QStringLiteral("B"));
    EXPECT_EQ(leida.InicioTramo[1], QStringLiteral("T"));
    EXPECT_EQ(ElAcueducto().Archivo.Ruta, otro);
    EXPECT_TRUE(ElAcueducto().Archivo.Retiene());
}

// The main window's Save As of a file another program cut to nothing once
// the screen closed: where the program holds the model (read by the data
// screen or the tank screen, no edit pending) it is written from the
// template, and the pictures that could not be carried are said; where the
// program holds none (the file only named by Open), it says the data can
// no longer be read and writes nothing.
TEST_F(ArchivoRetenido, SaveAsOfAFileCutToNothingWritesTheModelTheProgramHolds) {
    const struct {
        Red red;
        Entrada entrada;
        bool escrito;
    } casos[] = {
        {Red::Proyecto, Entrada::Modificar, true}, {Red::Proyecto, Entrada::Tanque, true},
        {Red::Acueducto, Entrada::Modificar, true}, {Red::Proyecto, Entrada::Abrir, false},
        {Red::Acueducto, Entrada::Abrir, false},
    };
    for (const auto& c : casos) {
        const bool proyecto = c.red == Red::Proyecto;
        SCOPED_TRACE(Nombre({c.red, c.entrada, Suceso::Eliminado, false}));
        m->Tab1Click(proyecto ? 1 : 2);
        Estado().ModoRed = proyecto ? 0 : 1;
        const QString archivo = Ejemplo(c.red, QStringLiteral("recortado"));
        const QString destino = QDir(Carpeta(c.red)).filePath(QStringLiteral("salvado como") + Extension(c.red));
        QFile::remove(destino);
        const Tablas antes = LeaTablas(archivo);
        ReinicieGuion();
        Guion().Archivo(archivo);
        m->ToolClick(proyecto ? QStringLiteral("ID_M1_Abrir") : QStringLiteral("ID_A_Abrir"));
        if (c.entrada != Entrada::Abrir) {
            Guion().AlMostrar([&](QWidget* w) {
                w->close();
                if (w->isVisible()) {
                    ADD_FAILURE() << "the screen stayed open";
                    if (auto* dialogo = qobject_cast<QDialog*>(w)) dialogo->done(QDialog::Rejected);
                }
            });
            m->ToolClick(c.entrada == Entrada::Tanque ? QStringLiteral("ID_M2_TanqueH")
                         : proyecto                   ? QStringLiteral("ID_M1_Modificar")
                                                      : QStringLiteral("ID_A_Modificar"));
        }
        ASSERT_TRUE(QFile::resize(archivo, 0));
        ReinicieGuion();
        Guion().Archivo(destino);
        m->ToolClick(proyecto ? QStringLiteral("ID_M1_SalvarComo") : QStringLiteral("ID_A_Salvar"));
        QStringList dichos;
        for (const auto& p : Guion().Preguntas)
            if (p.Clase == ClaseDialogo::Mensaje) dichos << p.Texto;
        const ArchivoAbierto& a = proyecto ? Proyecto().Archivo : ElAcueducto().Archivo;
        if (!c.escrito) {
            EXPECT_FALSE(QFileInfo::exists(destino));
            EXPECT_TRUE(dichos.join(QLatin1Char('\n')).contains(QStringLiteral("recortó")))
                << "said: " << dichos.join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(a.Ruta, archivo);
            continue;
        }
        ASSERT_TRUE(QFileInfo::exists(destino)) << "said: " << dichos.join(QStringLiteral(" / ")).toStdString();
        const Tablas leido = LeaTablas(destino);
        const QStringList tablas = proyecto ? QStringList{QStringLiteral("DatosGenerales"), QStringLiteral("DatosRamales"),
                                                          QStringLiteral("DatosNodos"), QStringLiteral("DatosPiezas"),
                                                          QStringLiteral("DatosConexiones")}
                                            : QStringList{QStringLiteral("Generales"), QStringLiteral("Tramos"),
                                                          QStringLiteral("Nodos")};
        for (const QString& t : tablas) {
            ASSERT_TRUE(antes.count(t) && leido.count(t)) << t.toStdString();
            EXPECT_EQ(leido.at(t).size(), antes.at(t).size()) << t.toStdString();
        }
        // The project's name, as the file held it.
        const QString general = proyecto ? QStringLiteral("DatosGenerales") : QStringLiteral("Generales");
        const int columna = static_cast<int>(antes.Columnas.at(general).indexOf(QStringLiteral("Proyecto")));
        ASSERT_GE(columna, 0);
        ASSERT_FALSE(antes.at(general).empty());
        ASSERT_FALSE(leido.at(general).empty());
        const int leida = static_cast<int>(leido.Columnas.at(general).indexOf(QStringLiteral("Proyecto")));
        ASSERT_GE(leida, 0);
        EXPECT_EQ(leido.at(general).front().at(static_cast<std::size_t>(leida)).second,
                  antes.at(general).front().at(static_cast<std::size_t>(columna)).second);
        EXPECT_EQ(dichos.join(QLatin1Char('\n')).contains(QStringLiteral("imágenes")), proyecto)
            << "said: " << dichos.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(a.Ruta, destino);
    }
}

// "Abrir" of a file of either kind beside which the engine's journal is not
// the user's (here a link): the refusal is said at once, and the window's
// title, the current file and the file held stay as they were.
TEST_F(SalvarComoRetenido, OpeningAFileWhoseCompanionIsNotTheUsersSaysSoAndKeepsTheCurrentOne) {
    for (const Red red : {Red::Proyecto, Red::Acueducto}) {
        SCOPED_TRACE(red == Red::Proyecto ? "project" : "network");
        const ArchivoAbierto& abierto = red == Red::Proyecto ? Proyecto().Archivo : ElAcueducto().Archivo;
        const QString actual = Ejemplo(red, QStringLiteral("actual"));
        Abra(red, actual);
        ASSERT_EQ(abierto.Titulo, QFileInfo(actual).fileName());
        const QString titulo = m->windowTitle();
        const QString ajeno = Ejemplo(red, QStringLiteral("ajeno"));
        const QString companero = ajeno + QStringLiteral("-journal");
        QFile::remove(companero);
        ASSERT_EQ(::symlink(QFile::encodeName(QDir(Carpeta(red)).filePath(QStringLiteral("otro-journal"))).constData(),
                            QFile::encodeName(companero).constData()),
                  0);
        // "Abrir" again, in the mode the window already shows.
        ReinicieGuion();
        Guion().Archivo(ajeno);
        m->ToolClick(red == Red::Proyecto ? QStringLiteral("ID_M1_Abrir") : QStringLiteral("ID_A_Abrir"));
        ASSERT_TRUE(PreguntasDeClases({ClaseDialogo::AbrirArchivo, ClaseDialogo::Mensaje}));   // the dialog, then the refusal
        const Pregunta& p = Guion().Preguntas.back();
        EXPECT_TRUE(p.Texto.contains(QFileInfo(companero).fileName())) << p.Texto.toStdString();
        EXPECT_TRUE(p.Texto.contains(QStringLiteral("no es suyo"))) << p.Texto.toStdString();
        EXPECT_EQ(m->windowTitle(), titulo);
        EXPECT_EQ(abierto.Titulo, QFileInfo(actual).fileName());
        EXPECT_EQ(abierto.Ruta, QFileInfo(actual).absoluteFilePath());
        EXPECT_TRUE(abierto.Retiene());
        QFile::remove(companero);
    }
}
