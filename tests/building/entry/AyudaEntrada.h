// AyudaEntrada.h — support of the data-entry widget tests: a data folder of
// its own with a project file made from the template, the shared state
// reset between tests, and typing into the screens as the user would.
#pragma once

#include "building/entry/EstadoEntrada.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ui/EstadoDialogos.h"

#include "PruebasUi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orv::pruebas {

class EntradaPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        ReinicieGuion();
        Entorno& e = ElEntorno();
        e.RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
        e.DirectorioDatos = datos_.path();
        e.DirectorioTemporales = datos_.filePath(QStringLiteral("Temporales"));
        e.SeparadorDecimal = QLatin1Char('.');
        e.SeparadorMiles = QLatin1Char(',');
        e.UsuarioPrograma = QStringLiteral("Ana Pérez");
        e.TextoEdicion = QStringLiteral("2024");
        QDir(datos_.path()).mkpath(QStringLiteral("Proyectos"));
        QDir(datos_.path()).mkpath(QStringLiteral("Temporales"));
        ValoresIniciales();
        Entrada() = EstadoEntrada{};
        DialogosComunes() = EstadoDialogos{};
        ModeloProyecto& m = Proyecto();
        m.ProyectoModificado = false;
        m.Archivo.Ruta.clear();
        m.Archivo.Titulo.clear();
    }
    void TearDown() override {
        ValoresIniciales();   // closes the project file
        ReinicieGuion();
    }

    QString Proyectos() const { return datos_.filePath(QStringLiteral("Proyectos")); }
    QString Plantilla() const { return QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv"); }

    // A new project file from the template, made current and open.
    QString CreeProyecto(const QString& nombre) {
        const QString ruta = QDir(Proyectos()).filePath(nombre);
        QFile::remove(ruta);
        EXPECT_TRUE(QFile::copy(Plantilla(), ruta)) << ruta.toStdString();
        QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
        ModeloProyecto& m = Proyecto();
        ValoresIniciales();
        m.Archivo.Ruta = ruta;
        m.Archivo.Titulo = nombre;
        AbrirBaseProyecto(m);
        return ruta;
    }

    // Loads the current project file again, as Modify does.
    static void Recargue() {
        ModeloProyecto& m = Proyecto();
        ValoresIniciales();
        AbrirBaseProyecto(m);
        LeerProyecto(m);
    }

    // ---- typing as the user does ----
    // Shown windows take keys only once active.
    static void Active(QWidget* w) {
        QWidget* v = w->window();
        if (QApplication::activeWindow() != v) {
            v->activateWindow();
            (void)QTest::qWaitForWindowActive(v);  // offscreen may not report it; keys still arrive
        }
    }
    static void Teclas(QWidget* w, const QString& texto) {
        Active(w);
        w->setFocus();
        QTest::keyClicks(w, texto);
    }
    static void Tecla(int k) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, static_cast<Qt::Key>(k));
    }
    // Types into a grid cell and presses Enter.  Keys go to the grid, then
    // to its cell editor once one is open (a dialog shares activation with
    // its opener, so the application's focus widget may be the opener's).
    static void Celda(Spread* s, int col, int fila, const QString& texto) {
        Active(s);
        s->setFocus();
        s->SetActiveCell(col, fila);
        auto destino = [s]() -> QWidget* { return s->IsEditing() ? s->Editor() : static_cast<QWidget*>(s); };
        for (QChar ch : texto) QTest::keyClicks(destino(), QString(ch));
        QTest::keyClick(destino(), Qt::Key_Return);
    }

    static QStringList Encabezados() {
        QStringList l;
        for (const Pregunta& p : Guion().Preguntas) l << p.Encabezado;
        return l;
    }

    QTemporaryDir datos_;
};

}  // namespace orv::pruebas
