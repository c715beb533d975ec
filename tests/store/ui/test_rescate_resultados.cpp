// The offer of another name made from the results screen's comment window,
// after another program took the project's file away or put another one
// in its place: the project saved holds what the analysis wrote into the
// file (the reducer texts, and so the take-off's reducers); the file's own
// name typed in the save dialog is refused there, once, before any
// question about replacing it; and once the offer is over the comment
// window has the keyboard again, so that Escape closes it.
#include "PruebasUi.h"
#include "RedesPrueba.h"

#include "building/analysis/ComputosMateriales.h"
#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/ComandoResultadosAnalisis.h"
#include "building/analysis/ui/ComentarioRamal.h"
#include "platform/BaseDatos.h"
#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "shell/EstadoPrograma.h"
#include "shell/MenuPrincipal.h"
#include "store/ModeloProyecto.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

using namespace orv;
using namespace orv::pruebas;

namespace {

// DatosRamales.Reduccion of every branch, in the order of Numero ("(nulo)"
// for Null).
QStringList Reducciones(const QString& ruta) {
    Conexion c;
    if (!c.Abrir(ruta)) return {QStringLiteral("(no se abre)")};
    Sentencia q;
    if (!q.Preparar(c, QStringLiteral("SELECT Reduccion FROM DatosRamales ORDER BY CAST(Numero AS INTEGER)")))
        return {q.UltimoError()};
    QStringList r;
    while (q.Siguiente()) r << (q.EsNula(0) ? QStringLiteral("(nulo)") : q.Columna(0).toString());
    return r;
}

// The take-off's reducers of a file, one text a line: "reducer x count".
QStringList ComputoReducciones(const QString& ruta) {
    Conexion c;
    if (!c.Abrir(ruta)) return {QStringLiteral("(no se abre)")};
    QStringList r;
    for (const FilaComputo& f : ComputosReducciones(c))
        r << f.Descripcion + QStringLiteral(" x ") + QString::number(f.Cantidad);
    return r;
}

enum class Ajeno { Eliminado, Reemplazado };

class RescateResultados : public MenuAcueductoPrueba {
protected:
    void SetUp() override {
        MenuAcueductoPrueba::SetUp();
        if (HasFatalFailure()) return;
        RegistreComandoResultadosAnalisis();
        carpeta = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Proyectos"));
        QDir().mkpath(carpeta);
    }
    // A fresh copy of a shipped example named `nombre`.plm.
    QString Ejemplo(const QString& nombre) const {
        const QString ruta = QDir(carpeta).filePath(nombre + QStringLiteral(".plm"));
        QFile::remove(ruta);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Edificio_ApartamentoTipo.orv"), ruta));
        QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
        return ruta;
    }
    // What another program does to the file while the comment window is up.
    void HagaAjeno(Ajeno ajeno, const QString& archivo) {
        if (ajeno == Ajeno::Eliminado) {
            ASSERT_TRUE(QFile::remove(archivo));
            return;
        }
        const QString otro = QDir(carpeta).filePath(QStringLiteral("de otro programa.tmp"));
        QFile::remove(otro);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv"), otro));
        QFile(otro).setPermissions(QFile(otro).permissions() | QFileDevice::WriteOwner);
        ASSERT_EQ(std::rename(QFile::encodeName(otro).constData(), QFile::encodeName(archivo).constData()), 0);
    }
    // The project `archivo` opened, its results screen shown (the analysis
    // runs and writes into the file), its comment window opened with
    // "Comentarios"; `enResultados` runs on the results screen before, and
    // `enComentario` on the comment window.  Both windows are closed after,
    // when still open.
    void Comente(const QString& archivo, const std::function<void(AnalisisRed&)>& enResultados,
                 const std::function<void(ComentarioRamal&)>& enComentario) {
        m->Tab1Click(1);
        Estado().ModoRed = 0;
        ReinicieGuion();
        Guion().Archivo(archivo);
        m->ToolClick(QStringLiteral("ID_M1_Abrir"));
        Guion().AlMostrar([&](QWidget* w) {
            auto* resultados = qobject_cast<AnalisisRed*>(w);
            ASSERT_NE(resultados, nullptr);
            enResultados(*resultados);
            Guion().AlMostrar([&](QWidget* v) {
                auto* ventana = qobject_cast<ComentarioRamal*>(v);
                ASSERT_NE(ventana, nullptr);
                enComentario(*ventana);
                if (v->isVisible()) v->close();
            });
            QTest::mouseClick(resultados->LSButton9, Qt::LeftButton);
            w->close();
        });
        m->ToolClick(QStringLiteral("ID_M2_AnalisisRed"));
        EXPECT_EQ(Guion().AccionesPendientes(), 0);
    }
    // A comment typed in the window's box.
    static void Escriba(ComentarioRamal& ventana, const QString& comentario) {
        // The window shown has the keyboard, as the desktop gives it.
        ventana.activateWindow();
        (void)QTest::qWaitForWindowActive(&ventana);
        ventana.Text1->setFocus();
        ventana.Text1->selectAll();
        QTest::keyClicks(ventana.Text1, comentario);
    }
    // Tab leaves the box: the comment typed is written into the file.  The
    // answers of what follows are queued before.
    static void Deje(ComentarioRamal& ventana) { QTest::keyClick(ventana.Text1, Qt::Key_Tab); }

    QString carpeta;
};

}  // namespace

// The analysis wrote the reducer texts into the file; the file taken away
// (deleted, or another project renamed over it), the offer saves the
// project under another name: that file holds the same reducers, branch by
// branch, and its take-off lists the same reducers with the same counts.
TEST_F(RescateResultados, TheProjectSavedKeepsTheReducersTheAnalysisWrote) {
    for (const Ajeno ajeno : {Ajeno::Eliminado, Ajeno::Reemplazado}) {
        SCOPED_TRACE(ajeno == Ajeno::Eliminado ? "file deleted" : "another file renamed over it");
        const QString archivo = Ejemplo(QStringLiteral("reducido"));
        {
            // A project never analysed: no reducer text yet.
            Conexion c;
            ASSERT_TRUE(c.Abrir(archivo));
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE DatosRamales SET Reduccion = NULL"))) << c.UltimoError().toStdString();
        }
        ASSERT_EQ(ComputoReducciones(archivo), QStringList{});
        const QString otro = QDir(carpeta).filePath(QStringLiteral("rescatado.plm"));
        QFile::remove(otro);
        QStringList reducciones, computo;
        Comente(
            archivo,
            [&](AnalisisRed&) {
                reducciones = Reducciones(archivo);
                computo = ComputoReducciones(archivo);
            },
            [&](ComentarioRamal& ventana) {
                Escriba(ventana, QStringLiteral("Comentario del Rescate"));
                HagaAjeno(ajeno, archivo);
                Guion().Mensaje(1);   // "¿Desea Salvar los Datos con Otro Nombre?": Sí
                Guion().Archivo(otro);
                Deje(ventana);
            });
        ASSERT_FALSE(computo.isEmpty()) << "the analysis wrote no reducer: the example does not show the fault";
        ASSERT_TRUE(QFileInfo::exists(otro)) << "the offer saved nothing";
        EXPECT_EQ(Reducciones(otro), reducciones) << "Reduccion of the file saved (left) and of the analysed file (right)";
        EXPECT_EQ(ComputoReducciones(otro), computo)
            << "take-off reducers of the file saved (left) and of the analysed file (right)";
        EXPECT_EQ(Proyecto().Archivo.Ruta, otro);
    }
}

// The file's own name typed in the offer's save dialog (another program
// put another project under it) is refused in the dialog, with the one
// message that says why: no question about replacing it comes first, and
// nothing more is said once the dialog is closed.
TEST_F(RescateResultados, TheFilesOwnNameIsRefusedInTheDialogOnce) {
    const QString archivo = Ejemplo(QStringLiteral("propio"));
    QString pregunta;
    std::size_t preguntasAntes = 0;
    Comente(
        archivo, [](AnalisisRed&) {},
        [&](ComentarioRamal& ventana) {
            Escriba(ventana, QStringLiteral("Comentario Propio"));
            HagaAjeno(Ajeno::Reemplazado, archivo);
            Guion().Mensaje(1);   // "¿Desea Salvar los Datos con Otro Nombre?": Sí
            Guion().AlMostrar([&](QWidget* dialogo) {
                preguntasAntes = Guion().Preguntas.size();
                pregunta = EscribaEnDialogoGuardar(dialogo, QStringLiteral("propio"));
            });
            Deje(ventana);
            // Nothing said through the program's messages after the dialog.
            for (std::size_t k = preguntasAntes; k < Guion().Preguntas.size(); ++k) {
                const Pregunta& p = Guion().Preguntas[k];
                if (p.Clase != ClaseDialogo::Mensaje) continue;
                ADD_FAILURE() << "said after the dialog: heading \"" << p.Encabezado.toStdString() << "\", text \""
                              << p.Texto.toStdString() << "\"";
            }
        });
    EXPECT_EQ(pregunta, QStringLiteral("Proyecto Existente: propio.plm\nSalvarlo Como: propio.plm\n"
                                       "No se Puede Salvar el Proyecto con el Mismo Nombre..."))
        << "the first thing the dialog said";
    // The other program's file stays as it left it.
    EXPECT_EQ(ComputoReducciones(archivo), QStringList{});
    EXPECT_EQ(Reducciones(archivo), Reducciones(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv")));
}

// Once the offer's save dialog is closed (a name taken, or the dialog
// cancelled) the comment window has the keyboard again: Escape, the key a
// user presses next, closes it.
TEST_F(RescateResultados, AfterTheOffersDialogEscapeClosesTheCommentWindow) {
    for (const bool salvado : {true, false}) {
        SCOPED_TRACE(salvado ? "saved under another name" : "the save dialog cancelled");
        const QString archivo = Ejemplo(QStringLiteral("teclado"));
        const QString otro = QDir(carpeta).filePath(QStringLiteral("tecleado.plm"));
        QFile::remove(otro);
        bool cerrada = false;
        QString conTeclado;
        Comente(
            archivo, [](AnalisisRed&) {},
            [&](ComentarioRamal& ventana) {
                Escriba(ventana, QStringLiteral("Comentario con Teclado"));
                HagaAjeno(Ajeno::Eliminado, archivo);
                Guion().Mensaje(1);   // "¿Desea Salvar los Datos con Otro Nombre?": Sí
                Guion().AlMostrar([&](QWidget* dialogo) {
                    if (salvado) {
                        EscribaEnDialogoGuardar(dialogo, QStringLiteral("tecleado"));
                    } else {
                        QTest::keyClick(dialogo, Qt::Key_Escape);
                    }
                });
                Deje(ventana);
                Procese(50);
                // The key goes where the keyboard is.
                QWidget* foco = QApplication::focusWidget();
                conTeclado = foco ? QString::fromLatin1(foco->window()->metaObject()->className()) : QStringLiteral("(nadie)");
                if (foco) QTest::keyClick(foco, Qt::Key_Escape);
                Procese(50);
                cerrada = !ventana.isVisible();
            });
        EXPECT_EQ(QFileInfo::exists(otro), salvado);
        EXPECT_TRUE(cerrada) << "Escape did not close the comment window; the keyboard was on " << conTeclado.toStdString();
    }
}
