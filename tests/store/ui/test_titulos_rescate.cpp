// The captions of the open windows after the file they name was taken
// away and the offer saved the project under another name: every window
// open then names the file the program holds from then on, each in its own
// form, the results screen behind the data screen among them.  A write of
// the results screen whose offer the user turns down shows nothing more.
#include "ArchivoRetenidoPrueba.h"

#include "aqueduct/ModeloAcueducto.h"
#include "aqueduct/ui/AnalisisACU.h"
#include "aqueduct/ui/DatosAcueducto.h"
#include "aqueduct/ui/EstadoPantallasAcu.h"
#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/ComandoResultadosAnalisis.h"
#include "building/analysis/ui/ComentarioRamal.h"
#include "building/entry/ui/DatosRamales.h"
#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "shell/EstadoPrograma.h"
#include "shell/MenuPrincipal.h"
#include "store/ModeloProyecto.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace orv;
using namespace orv::pruebas;

namespace {

// What each window open over the file must read for the file titled `t`
// (the main window in the mode of `red`).
QString Esperado(const QWidget* w, const QString& t, Red red) {
    const QString T = t.toUpper();
    if (qobject_cast<const MenuPrincipal*>(w))
        return red == Red::Acueducto ? QStringLiteral("ORV-MIRAVEL 2024 (REDES)    PROYECTO: [ ") + T + QStringLiteral(" ]")
                                     : QStringLiteral("ORV-MIRAVEL 2024    PROYECTO: [ ") + T + QStringLiteral(" ]");
    if (qobject_cast<const DatosRamales*>(w)) return QStringLiteral("ORV-MIRAVEL 2024    PROYECTO: [ ") + T + QStringLiteral(" ]");
    if (qobject_cast<const AnalisisRed*>(w)) return QStringLiteral("RESULTADO DEL ANÁLISIS  PROYECTO: [ ") + T + QStringLiteral(" ]");
    if (qobject_cast<const DatosAcueducto*>(w) || qobject_cast<const AnalisisACU*>(w))
        return QStringLiteral("REDES DE ZURUVODERA   PROYECTO: [ ") + T + QStringLiteral(" ]");
    return {};
}

// Every open window that names the project (the main window, shown or
// not) names `titulo` in its own form; `cuantas` of them are looked at.
void RevisaTitulos(const QString& titulo, Red red, int cuantas) {
    int vistas = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() && !qobject_cast<MenuPrincipal*>(w)) continue;
        const QString esperado = Esperado(w, titulo, red);
        if (esperado.isEmpty()) continue;
        ++vistas;
        EXPECT_EQ(w->windowTitle(), esperado) << w->metaObject()->className();
    }
    EXPECT_EQ(vistas, cuantas) << "windows that name the project";
}

class TitulosRescate : public ArchivoDeCadaRed {
protected:
    void SetUp() override {
        ArchivoDeCadaRed::SetUp();
        if (HasFatalFailure()) return;
        RegistreComandoResultadosAnalisis();
    }
};

}  // namespace

// Results screen, its "Editar Datos" / "Editar", the file deleted, "Salvar",
// the offer taken under another name: the data screen, the results screen
// behind it and the main window name the new file, there and once the data
// screen is closed.
TEST_F(TitulosRescate, EveryOpenWindowNamesTheFileTheOfferWrote) {
    for (const Red red : {Red::Proyecto, Red::Acueducto}) {
        SCOPED_TRACE(red == Red::Proyecto ? "project" : "network");
        const bool proyecto = red == Red::Proyecto;
        const QString archivo = Ejemplo(red, QStringLiteral("borrado"));
        const QString otro = QDir(Carpeta(red)).filePath(QStringLiteral("rescatado") + Extension(red));
        QFile::remove(otro);
        const QString titulo = QFileInfo(otro).fileName();
        Abra(red, archivo);
        Guion().AlMostrar([&](QWidget* resultados) {
            ASSERT_TRUE(proyecto ? qobject_cast<AnalisisRed*>(resultados) != nullptr
                                 : qobject_cast<AnalisisACU*>(resultados) != nullptr);
            Guion().AlMostrar([&](QWidget* datos) {
                QPushButton* salvar = nullptr;
                QLineEdit* texto = nullptr;
                if (auto* d = qobject_cast<DatosRamales*>(datos)) {
                    salvar = d->LSButton2;
                    texto = d->Text1;
                } else if (auto* d = qobject_cast<DatosAcueducto*>(datos)) {
                    salvar = d->LSButton2;
                    texto = d->Text1;
                }
                ASSERT_NE(salvar, nullptr);
                texto->setFocus();
                texto->selectAll();
                QTest::keyClicks(texto, QStringLiteral("Nombre Tecleado"));
                ASSERT_TRUE(QFile::remove(archivo));
                Guion().Mensaje(1);   // "¿Desea Salvar los Datos con Otro Nombre?": Sí
                Guion().Archivo(otro);
                QTest::mouseClick(salvar, Qt::LeftButton);
                ASSERT_TRUE(QFileInfo::exists(otro));
                SCOPED_TRACE("the data screen open");
                RevisaTitulos(titulo, red, 3);
                datos->close();
                if (datos->isVisible()) {
                    ADD_FAILURE() << "the data screen stayed open";
                    if (auto* dialogo = qobject_cast<QDialog*>(datos)) dialogo->done(QDialog::Rejected);
                }
            });
            QTest::mouseClick(proyecto ? qobject_cast<AnalisisRed*>(resultados)->LSButton11
                                       : qobject_cast<AnalisisACU*>(resultados)->LSButton2,
                              Qt::LeftButton);
            SCOPED_TRACE("back on the results screen");
            RevisaTitulos(titulo, red, 2);
            resultados->close();
        });
        m->ToolClick(proyecto ? QStringLiteral("ID_M2_AnalisisRed") : QStringLiteral("ID_A_Analisis"));
        EXPECT_EQ(Guion().AccionesPendientes(), 0);
        EXPECT_EQ(Guion().Pendientes(), 0);
        EXPECT_EQ((proyecto ? Proyecto().Archivo : ElAcueducto().Archivo).Titulo, titulo);
        if (!proyecto) {
            // Once the results screen closed the main window takes the form
            // its results leave; the next change of name, its own again.
            EXPECT_EQ(m->windowTitle(), QStringLiteral("ORV-ACUEDUCTOS    PROYECTO:[ RESCATADO.ACU ]"));
        } else {
            RevisaTitulos(titulo, red, 1);
        }
    }
}

// "Fijar" and "Quitar" of the comment window on a deleted file, the offer
// of another name turned down: the offer is the last thing shown, the
// caption still names the file held, and nothing was written.
TEST_F(TitulosRescate, ACommentWhoseOfferIsTurnedDownShowsNothingMore) {
    for (const bool fijar : {true, false}) {
        SCOPED_TRACE(fijar ? "Fijar" : "Quitar");
        const QString archivo = Ejemplo(Red::Proyecto, QStringLiteral("comentado"));
        Abra(Red::Proyecto, archivo);
        int despuesDeLaOferta = -1;
        Guion().AlMostrar([&](QWidget* w) {
            auto* resultados = qobject_cast<AnalisisRed*>(w);
            ASSERT_NE(resultados, nullptr);
            Guion().AlMostrar([&](QWidget* v) {
                auto* ventana = qobject_cast<ComentarioRamal*>(v);
                ASSERT_NE(ventana, nullptr);
                ventana->Text1->setFocus();
                ventana->Text1->selectAll();
                QTest::keyClicks(ventana->Text1, QStringLiteral("Comentario Rehusado"));
                ASSERT_TRUE(QFile::remove(archivo));
                Guion().Mensaje(1);   // "¿Fijar / Quitar el Comentario ...?": Sí
                Guion().Mensaje(0);   // "¿Desea Salvar los Datos con Otro Nombre?": No
                QTest::mouseClick(fijar ? ventana->LSButton1 : ventana->LSButton2, Qt::LeftButton);
                for (int k = 0; k < static_cast<int>(Guion().Preguntas.size()); ++k)
                    if (Guion().Preguntas[k].Texto.contains(QStringLiteral("Otro Nombre"))) despuesDeLaOferta = k + 1;
                ASSERT_GT(despuesDeLaOferta, 0) << "no offer";
                for (int k = despuesDeLaOferta; k < static_cast<int>(Guion().Preguntas.size()); ++k) {
                    const Pregunta& p = Guion().Preguntas[k];
                    ADD_FAILURE() << "shown after the offer: heading \"" << p.Encabezado.toStdString() << "\", text \""
                                  << p.Texto.toStdString() << "\"";
                }
                RevisaTitulos(QStringLiteral("comentado.plm"), Red::Proyecto, 2);
                v->close();
            });
            QTest::mouseClick(resultados->LSButton9, Qt::LeftButton);
            w->close();
        });
        m->ToolClick(QStringLiteral("ID_M2_AnalisisRed"));
        EXPECT_EQ(Guion().AccionesPendientes(), 0);
        EXPECT_FALSE(QFileInfo::exists(archivo));
    }
}
