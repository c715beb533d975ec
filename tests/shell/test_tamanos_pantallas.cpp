// Every screen the user can resize, made as small as it lets itself be
// made: its buttons stay whole and in sight.  The program starts on a data
// folder of its own (its examples and catalogue), one building example and
// one network example are loaded, and each screen is opened on them.
#include "ProgramaPrueba.h"
#include "PruebasUi.h"
#include "TamanosCatalogo.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/ModeloAcueducto.h"
#include "aqueduct/ui/AnalisisACU.h"
#include "aqueduct/ui/CoficientesACU.h"
#include "aqueduct/ui/DatosAcueducto.h"
#include "aqueduct/ui/LongitudTramosAcu.h"
#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/ComentarioRamal.h"
#include "building/analysis/ui/Computos.h"
#include "building/analysis/ui/EstadoAnalisisRed.h"
#include "building/analysis/ui/Hidroneumatico.h"
#include "building/entry/ui/CambiarOpcionDiseno.h"
#include "building/entry/ui/ConexionesRamales.h"
#include "building/entry/ui/CotasNodos.h"
#include "building/entry/ui/DatosRamales.h"
#include "building/entry/ui/LongitudTramosR.h"
#include "building/entry/ui/PiezasRamales.h"
#include "pictures/efectos_ui/ListasEfectos.h"
#include "pictures/efectos_ui/frmEfectoImagenOrv.h"
#include "pictures/ui/CapturaFotoF2.h"
#include "pictures/ui/frmVisualizarImagen.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/Ventanas.h"
#include "reports/spreadsheet/ui/OpcionExcel.h"
#include "reports/ui/VerResultados.h"
#include "shell/ConfigurarPrograma.h"
#include "shell/EstadoPrograma.h"
#include "shell/MenuPrincipal.h"
#include "shell/RespaldoArchivos.h"
#include "shell/Sobre.h"
#include "shell/TablaComandos.h"
#include "shell/mantenimiento/Compactar1.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ui/BuscarPartida.h"
#include "store/ui/Calendario.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>

using namespace orv;
using namespace orv::pruebas;

namespace {

// The first control `w` sits in that does not hold it whole (the window
// included); nullptr when it shows whole.
const QWidget* QueLoCorta(const QWidget* w) {
    const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (!QRect(p->mapTo(p->window(), QPoint(0, 0)), p->size()).contains(r)) return p;
    return nullptr;
}

// What is wrong with the buttons at the window's present size, against the
// sizes they had at its first size (`antes`): one line a button.  A button
// is whole when nothing it sits in cuts it and it is not smaller than both
// its first size and the smallest size its style gives its caption.
QStringList BotonesIncompletos(QWidget* ventana, const std::map<QAbstractButton*, QSize>& antes) {
    QStringList fallos;
    for (const auto& [b, tamano] : antes) {
        const QString nombre = b->text().isEmpty() ? b->objectName() : b->text();
        if (!b->isVisibleTo(ventana)) {
            fallos << nombre + QStringLiteral(": oculto");
            continue;
        }
        const QRect entero(b->mapTo(ventana, QPoint(0, 0)), b->size());
        if (const QWidget* corta = QueLoCorta(b))
            fallos << QStringLiteral("%1: cortado por %2 %3 (%4,%5 %6x%7 en una ventana de %8x%9)")
                          .arg(nombre, QString::fromLatin1(corta->metaObject()->className()), corta->objectName())
                          .arg(entero.x())
                          .arg(entero.y())
                          .arg(entero.width())
                          .arg(entero.height())
                          .arg(ventana->width())
                          .arg(ventana->height());
        // Qt's own smallest size for the control to show whole (its caption
        // and mark), unless it was made smaller by design.
        const QSize necesario = tamano.boundedTo(b->minimumSizeHint());
        if (b->width() < necesario.width() || b->height() < necesario.height())
            fallos << QStringLiteral("%1: estrecho (%2x%3, necesita %4x%5)")
                          .arg(nombre)
                          .arg(b->width())
                          .arg(b->height())
                          .arg(necesario.width())
                          .arg(necesario.height());
    }
    return fallos;
}

class TamanosPantallas : public ::testing::Test {
public:
    void SetUp() override {
        ReinicieGuion();
        OlvideComandos();
        Estado() = EstadoPrograma();
        ParametrosArranque par;
        par.RutaPrograma = p.Programa.path();
        par.CarpetaBase = p.Base.path();
        par.CarpetaDocumentos = p.Documentos.path();
        principal = std::make_unique<MenuPrincipal>(par);

        CargueProyecto(QStringLiteral("Edificio_GeneralesConserjeria.plm"));
        ModeloAcueducto& red = ElAcueducto();
        red = ModeloAcueducto{};
        red.Archivo.Ruta = QDir(p.Datos()).filePath(QStringLiteral("Redes/Maturin.acu"));
        red.Archivo.Titulo = QFileInfo(red.Archivo.Ruta).fileName();
        ASSERT_TRUE(LeerProyectoAcueducto(red).Correcto);
    }
    void TearDown() override {
        Proyecto().ProyectoModificado = false;
        Proyecto().Archivo.Base().Cerrar();
        ElAcueducto() = ModeloAcueducto{};
        principal.reset();
        OlvideComandos();
        ReinicieGuion();
    }

    // The example project of that name, as the program opens it.
    void CargueProyecto(const QString& nombre) {
        ModeloProyecto& m = Proyecto();
        m.Archivo.Base().Cerrar();
        ValoresIniciales();
        m.Archivo.Ruta = QDir(p.Datos()).filePath(QStringLiteral("Proyectos/") + nombre);
        m.Archivo.Titulo = QFileInfo(m.Archivo.Ruta).fileName();
        AbrirBaseProyecto(m);
        ASSERT_TRUE(LeerProyecto(m));
    }

    // Shows the screen as the program does, then makes it as small as it
    // allows and reports its buttons that are no longer whole.
    void Reduzca(QWidget& w, const char* nombre) {
        SCOPED_TRACE(nombre);
        AnchoSegunTitulo(&w);   // what EjecutarModal does first
        w.show();
        Procese();
        ASSERT_NE(w.minimumSize(), w.maximumSize()) << "a screen of fixed size has no place in this table";
        std::map<QAbstractButton*, QSize> antes;
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
            if (b->isVisibleTo(&w)) antes[b] = b->size();
        ASSERT_FALSE(antes.empty());
        w.resize(1, 1);
        Procese();
        const QStringList fallos = BotonesIncompletos(&w, antes);
        EXPECT_TRUE(fallos.isEmpty()) << nombre << ":\n" << fallos.join(QLatin1Char('\n')).toStdString();
        w.hide();
        Procese();
    }
    // The same on a screen made here from `args`.
    template <class Pantalla, class... Args>
    void Reduzca(const char* nombre, Args&&... args) {
        Pantalla pantalla(std::forward<Args>(args)...);
        Reduzca(pantalla, nombre);
    }

    ProgramaPrueba p;
    std::unique_ptr<MenuPrincipal> principal;
};

TEST_F(TamanosPantallas, ButtonsStayWholeAtTheSmallestSize) {
    using Abra = std::function<void(TamanosPantallas&)>;
    const QImage foto = [] {
        QImage i(320, 240, QImage::Format_RGB32);
        i.fill(Qt::darkCyan);
        return i;
    }();
    const std::pair<const char*, Abra> pantallas[] = {
        {"MenuPrincipal", [](TamanosPantallas& t) { t.Reduzca(*t.principal, "MenuPrincipal"); }},
        {"ConfigurarPrograma", [](TamanosPantallas& t) { t.Reduzca<ConfigurarPrograma>("ConfigurarPrograma", t.principal.get()); }},
        {"Sobre", [](TamanosPantallas& t) { t.Reduzca<Sobre>("Sobre"); }},
        {"RespaldoArchivos", [](TamanosPantallas& t) { t.Reduzca<RespaldoArchivos>("RespaldoArchivos"); }},
        {"Compactar1", [](TamanosPantallas& t) { t.Reduzca<Compactar1>("Compactar1"); }},
        {"DatosRamales y sus ventanas",
         [](TamanosPantallas& t) {
             DatosRamales d;
             t.Reduzca(d, "DatosRamales");
             d.show();
             d.MostrarTab2();
             t.Reduzca(d, "DatosRamales, página de los ramales");
             d.show();
             t.Reduzca<CambiarOpcionDiseno>("CambiarOpcionDiseno", &d);
             t.Reduzca<LongitudTramosR>("LongitudTramosR", d);
             t.Reduzca<PiezasRamales>("PiezasRamales", &d);
             t.Reduzca<ConexionesRamales>("ConexionesRamales", &d);
             Proyecto().ProyectoModificado = false;
         }},
        {"CotasNodos", [](TamanosPantallas& t) { t.Reduzca<CotasNodos>("CotasNodos"); }},
        {"AnalisisRed y sus ventanas",
         [](TamanosPantallas& t) {
             {
                 AnalisisRed a;
                 t.Reduzca(a, "AnalisisRed");
                 a.show();
                 t.Reduzca<ComentarioRamal>("ComentarioRamal");
             }
             // With an elevated tank the tank frame and its two buttons show too.
             t.CargueProyecto(QStringLiteral("Vivienda con Tanque Elevado.plm"));
             AnalisisRed a;
             ASSERT_FALSE(a.Frame3->isHidden());
             t.Reduzca(a, "AnalisisRed con tanque elevado");
         }},
        {"Computos", [](TamanosPantallas& t) { t.Reduzca<Computos>("Computos"); }},
        {"Hidroneumatico y sus ventanas",
         [](TamanosPantallas& t) {
             Hidroneumatico h;
             t.Reduzca(h, "Hidroneumatico");
             t.Reduzca<Peerlees>("Peerlees", h.sidbEdit4);
             t.Reduzca<ResultadosHidro>("ResultadosHidro");
         }},
        {"DatosAcueducto y sus ventanas",
         [](TamanosPantallas& t) {
             DatosAcueducto d;
             t.Reduzca(d, "DatosAcueducto");
             d.show();
             t.Reduzca<CoficientesACU>("CoficientesACU", d);
             t.Reduzca<LongitudTramosAcu>("LongitudTramosAcu", d);
             ElAcueducto().DatosAcueductoModificados = false;
         }},
        {"AnalisisACU", [](TamanosPantallas& t) { t.Reduzca<AnalisisACU>("AnalisisACU"); }},
        {"BuscarPartida", [](TamanosPantallas& t) { t.Reduzca<BuscarPartida>("BuscarPartida"); }},
        {"Calendario", [](TamanosPantallas& t) { t.Reduzca<Calendario>("Calendario"); }},
        {"VerResultados", [](TamanosPantallas& t) { t.Reduzca<VerResultados>("VerResultados"); }},
        {"OpcionExcel", [](TamanosPantallas& t) { t.Reduzca<OpcionExcel>("OpcionExcel", LibroAnalisis::Edificacion); }},
        {"catálogo",
         [](TamanosPantallas& t) {
             PantallasDelCatalogo([&t](QWidget& w, const char* nombre) { t.Reduzca(w, nombre); });
         }},
        {"CapturaFotoF2",
         [](TamanosPantallas& t) {
             OrvPicture destino;
             t.Reduzca<CapturaFotoF2>("CapturaFotoF2", &destino);
         }},
        {"frmVisualizarImagen", [foto](TamanosPantallas& t) { t.Reduzca<frmVisualizarImagen>("frmVisualizarImagen", foto); }},
        {"frmRGBColors",
         [foto](TamanosPantallas& t) {
             frmEfectoImagenOrv efectos(foto);
             t.Reduzca<frmRGBColors>("frmRGBColors", efectos);
         }},
    };
    for (const auto& [nombre, abra] : pantallas) {
        SCOPED_TRACE(nombre);
        abra(*this);   // a screen's own notices on opening are answered as cancelled
        ReinicieGuion();
    }
}

}  // namespace
