// The fixtures and fittings screens of a branch, driven offscreen: the
// branch list and stepping through it, edits kept on closing, and the data
// screen with its preview.
#include "AyudaEntrada.h"
#include "EntradasRamalesPrueba.h"
#include "PruebasUi.h"

#include "building/entry/EstadoEntrada.h"
#include "building/entry/ui/ConexionesRamales.h"
#include "building/entry/ui/DatosRamales.h"
#include "building/entry/ui/PiezasRamales.h"
#include "building/entry/ui/VistaRamal.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "shell/EstadoPrograma.h"
#include "store/ui/ReporteGeneral.h"
#include "store/BaseDatosCatalogo.h"
#include "store/ui/BuscarPartida.h"
#include "store/ui/MsgBox.h"

#include "../../store/AyudaPruebas.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QtEndian>

using namespace orv;
using orv::pruebas::Bmp;
using orv::pruebas::EntradaPrueba;
using orv::pruebas::EntradasRamales;
using orv::pruebas::EspereFotos;

TEST_F(EntradasRamales, SteppingAndSearchKeepTheDataScreenInStep) {
    Modelo(5);
    auto d = std::make_unique<DatosRamales>();
    d->show();
    d->MostrarTab2();
    d->Check5->setChecked(true);
    auto p = Abra<PiezasRamales>(1, d.get());
    p->PasoRamal(false);   // at branch 1: nothing
    EXPECT_EQ(p->Spread2->ActiveRow(), 1);
    for (int i = 0; i < 6; ++i) p->PasoRamal(true);
    EXPECT_EQ(p->Spread2->ActiveRow(), 5);   // no wrap at the end
    EXPECT_EQ(Entrada().RamalActual, 5);
    EXPECT_EQ(p->LSButton8->text(), QStringLiteral("Ramal 5"));
    EXPECT_EQ(d->Spread1->ActiveRow(), 5);
    EXPECT_EQ(d->LRamal->text(), QStringLiteral("Ramal 5"));
    EXPECT_EQ(p->Spread1->MaxRows(), 5);
    // The docked preview shows the new branch: title, 5 fixtures, title, 1 fitting.
    EXPECT_EQ(d->DMat->MaxRows(), 8);
    EXPECT_EQ(d->DMat->GetText(1, 1), QStringLiteral("PIEZAS SANITARIAS EN EL RAMAL ( 5 )"));
    EXPECT_EQ(d->DMat->GetText(1, 7), QStringLiteral("PIEZAS DE CONEXIÓN EN EL RAMAL ( 5 )"));

    struct Caso { int buscado; int mostrado; };
    for (const Caso c : {Caso{0, 1}, Caso{99, 5}, Caso{3, 3}}) {
        Guion().AlMostrar([c](QWidget* w) {
            auto* b = qobject_cast<BuscarPartida*>(w);
            ASSERT_NE(b, nullptr);
            b->Long1->selectAll();
            QTest::keyClicks(b->Long1, QString::number(c.buscado));
            b->Command2->click();
        });
        p->BuscarRamal();
        EXPECT_EQ(p->Spread2->ActiveRow(), c.mostrado) << c.buscado;
        EXPECT_EQ(Entrada().RamalActual, c.mostrado);
    }
    // The step button: one press, one step; released, the repeat stops.
    emit p->LSButton6->pressed();
    emit p->LSButton6->released();
    EXPECT_EQ(p->Spread2->ActiveRow(), 2);
    EXPECT_FALSE(p->Timer2->isActive());
    EXPECT_EQ(p->Timer2->interval(), 250);
    p->close();
    d->Check5->setChecked(false);
    Proyecto().ProyectoModificado = false;
    d->close();
}

TEST_F(EntradasRamales, AnEditIsNeverLostWhenTheScreenClosesOrTheBranchChanges) {
    Modelo(3);
    ModeloProyecto& m = Proyecto();
    auto p = Abra<PiezasRamales>(2);
    Spread* s = p->Spread1;
    // Typed, not confirmed, and the screen closed by its button.
    Active(s);
    s->setFocus();
    s->SetActiveCell(5, 1);
    QTest::keyClicks(s, QStringLiteral("9"));
    ASSERT_TRUE(s->IsEditing());
    p->LSButton1->click();
    EXPECT_EQ(m.CantidadPieza(1, 2), 9);
    EXPECT_FALSE(p->isVisible());

    // Typed, then a step to the next branch: the edit belongs to the branch left.
    p = Abra<PiezasRamales>(2);
    s = p->Spread1;
    Active(s);
    s->setFocus();
    s->SetActiveCell(5, 2);
    QTest::keyClicks(s, QStringLiteral("7"));
    ASSERT_TRUE(s->IsEditing());
    p->PasoRamal(true);
    EXPECT_EQ(m.CantidadPieza(2, 2), 7);
    EXPECT_EQ(p->Spread2->ActiveRow(), 3);
    EXPECT_EQ(m.CantidadPieza(2, 3), 2);

    // Confirmed with Enter, then Escape closes the screen: kept too.
    Celda(s, 5, 1, QStringLiteral("6"));
    QTest::keyClick(p.get(), Qt::Key_Escape);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(m.CantidadPieza(1, 3), 6);

    // A key typed as 0 empties its row on the screen; closing at once with
    // Escape, before any mouse move, still takes the empty row to the model.
    p = Abra<PiezasRamales>(3);
    s = p->Spread1;
    ASSERT_EQ(m.ClavePieza(2, 3), 2);
    Celda(s, 1, 2, QStringLiteral("0"));
    EXPECT_EQ(Fila(s, 2), QStringLiteral("|||"));
    QTest::keyClick(p.get(), Qt::Key_Escape);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(m.ClavePieza(2, 3), 0);
    EXPECT_EQ(m.NPiezas(3), 3);
    EXPECT_EQ(m.ClavePieza(3, 3), 3);
}

TEST_F(EntradasRamales, PreviewListsTheBranchAndPopsUpOnlyWhenHeld) {
    Modelo(4);
    ModeloProyecto& m = Proyecto();
    m.NPiezas(3) = 3;
    m.NConexiones(3) = 2;
    m.ClaveConexion(2, 3) = 12;
    m.NombreConexion(2, 3) = QStringLiteral("ESPECIAL");
    m.CantidadConexion(2, 3) = 1;
    m.NPiezas(4) = 0;
    m.NConexiones(4) = 0;
    EscribaProyecto(("INSERT INTO ImgPiezas VALUES (1, 1, x'" + Bmp(Qt::red).toHex() + "');"
                             "INSERT INTO ImgPiezas VALUES (2, 0, NULL);"));
    auto d = std::make_unique<DatosRamales>();
    d->resize(1200, 800);
    d->show();
    d->MostrarTab2();
    QApplication::processEvents();
    d->ColoquePiezasTemp(3);
    Spread* v = d->DMat;
    ASSERT_EQ(v->MaxRows(), 7);
    EXPECT_EQ(v->GetText(1, 1), QStringLiteral("PIEZAS SANITARIAS EN EL RAMAL ( 3 )"));
    EXPECT_EQ(v->GetText(3, 2), QStringLiteral("P3.1"));
    EXPECT_EQ(v->GetPicture(2, 2).pixelColor(3, 3), QColor(Qt::red));
    // Key 2 has no picture in the project: the catalogue's stands in.
    EXPECT_FALSE(v->GetPicture(2, 3).isNull());
    EXPECT_EQ(v->GetText(1, 5), QStringLiteral("PIEZAS DE CONEXIÓN EN EL RAMAL ( 3 )"));
    EXPECT_EQ(v->GetText(3, 7), QStringLiteral("ESPECIAL"));
    d->ColoquePiezasTemp(4);
    EXPECT_EQ(v->MaxRows(), 4);
    EXPECT_EQ(v->GetText(1, 3), QStringLiteral("PIEZAS DE CONEXIÓN EN EL RAMAL ( 4 )"));

    // Pop-up: a press held past 250 ms shows it; releasing hides it; a
    // click on the design-option column never shows it.
    Spread* g = d->Spread1;
    emit g->MouseDown(1, 0, 300, 300);
    emit g->Click(2, 2);
    EXPECT_FALSE(v->isVisible());
    EXPECT_TRUE(d->Vista->Timer1->isActive());
    QTest::qWait(320);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->GetText(1, 1), QStringLiteral("PIEZAS SANITARIAS EN EL RAMAL ( 2 )"));
    const QPoint esquina = g->mapTo(d.get(), QPoint(0, 0));
    EXPECT_EQ(v->pos(), QPoint(esquina.x() + Px(300 + 200), esquina.y() + Px(300 + 200)));
    emit g->MouseUp(1, 0, 300, 300);
    EXPECT_FALSE(v->isVisible());
    emit g->MouseDown(1, 0, 300, 300);
    emit g->Click(4, 2);
    EXPECT_FALSE(d->Vista->Timer1->isActive());

    // Docked: ticked, it stands over the grid's top right corner and follows the row.
    g->SetActiveCell(1, 3);
    d->Check5->setChecked(true);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->y(), g->mapTo(d.get(), QPoint(0, 0)).y());
    EXPECT_EQ(v->x() + v->width(), g->mapTo(d.get(), QPoint(0, 0)).x() + g->width() - Px(350));
    g->SetActiveCell(1, 1);
    EXPECT_EQ(v->GetText(1, 1), QStringLiteral("PIEZAS SANITARIAS EN EL RAMAL ( 1 )"));
    d->Check5->setChecked(false);
    EXPECT_FALSE(v->isVisible());
    m.ProyectoModificado = false;
    d->close();
}

TEST_F(EntradasRamales, FromTheDataScreenToTheFileAndBack) {
    Modelo(3);
    ModeloProyecto& m = Proyecto();
    m.NPiezas(2) = 3;
    m.ClavePieza(3, 2) = 0;
    auto d = std::make_unique<DatosRamales>();
    d->show();
    d->MostrarTab2();
    // No branches would leave "Gráficos" clear; with branches it stays.
    d->Check5->setChecked(true);
    EXPECT_TRUE(d->Check5->isChecked());
    d->Check5->setChecked(false);

    // A double-click on the fixture count opens the fixtures screen of that
    // branch; a quick-add fills the empty third row; the screen closes.
    Guion().AlMostrar([](QWidget* w) {
        auto* p = qobject_cast<PiezasRamales*>(w);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Spread2->ActiveRow(), 2);
        p->Spread1->SetActiveCell(1, 3);
        p->Button1[1]->click();   // key 2
        p->LSButton1->click();
    });
    emit d->Spread1->DblClick(6, 2);
    EXPECT_EQ(m.ClavePieza(3, 2), 2);
    EXPECT_EQ(d->Spread1->GetText(6, 2), QStringLiteral("3"));
    EXPECT_EQ(Estado().CatalogoDesdeRamal, 0);
    // The fittings screen through its button, emptied with delete-all.
    Guion().AlMostrar([](QWidget* w) {
        auto* c = qobject_cast<ConexionesRamales*>(w);
        ASSERT_NE(c, nullptr);
        Guion().Mensaje(1);
        c->LSButton2->click();
        c->close();
    });
    d->Spread1->SetActiveCell(3, 1);
    d->LSButton4->click();
    EXPECT_EQ(m.NConexiones(1), 0);
    EXPECT_EQ(d->Spread1->GetText(7, 1), QString());

    ASSERT_TRUE(d->Salvar());
    d->close();
    Recargue();
    EXPECT_EQ(Proyecto().NPiezas(2), 3);
    EXPECT_EQ(Proyecto().ClavePieza(3, 2), 2);
    EXPECT_EQ(Proyecto().NombrePieza(3, 2),
              orv::pruebas::Filas(catalogo_, "SELECT NombrePieza FROM Piezas WHERE ClavePieza = 2").value(0));
    EXPECT_EQ(Proyecto().NConexiones(1), 0);
    EXPECT_EQ(orv::pruebas::Filas(ruta_, "SELECT count(*) FROM ImgPiezas WHERE ExisteFoto = 1 AND Foto IS NOT NULL").value(0),
              orv::pruebas::Filas(catalogo_, "SELECT count(*) FROM Piezas WHERE ExisteFoto = 1 AND Foto IS NOT NULL").value(0));
}

TEST_F(EntradasRamales, GraficosNeedsBranchesAndFollowsTheTabs) {
    CreeProyecto(QStringLiteral("vacio.plm"));
    auto vacio = std::make_unique<DatosRamales>();
    vacio->show();
    vacio->MostrarTab2();
    vacio->Check5->setChecked(true);
    EXPECT_FALSE(vacio->Check5->isChecked());
    EXPECT_FALSE(vacio->DMat->isVisible());
    vacio->close();

    Modelo(2);
    auto d = std::make_unique<DatosRamales>();
    d->show();
    d->MostrarTab2();
    d->Check5->setChecked(true);
    EXPECT_TRUE(d->DMat->isVisible());
    d->MostrarTab1();   // Anterior: hidden, the tick stays
    EXPECT_FALSE(d->DMat->isVisible());
    EXPECT_TRUE(d->Check5->isChecked());
    d->MostrarTab2();   // Siguiente: docked again
    EXPECT_TRUE(d->DMat->isVisible());
    d->Check5->setChecked(false);
    Proyecto().ProyectoModificado = false;
    d->close();
}

// Taking the screen down: the preview's filter sits on the preview's own
// viewport and reads the screen.  A spy filter, installed after it (so it
// sees every event first), notes any event that reaches the viewport while
// the screen is no longer a whole DatosRamales (its own destructor has run)
// and the preview's filter is still there to receive it.
TEST_F(EntradasRamales, NoPreviewFilterRunsWhileTheScreenIsTakenDown) {
    class Espia : public QObject {
    public:
        Espia(QWidget* pantalla, QObject* vista) : pantalla_(pantalla), vista_(vista) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (!qobject_cast<DatosRamales*>(pantalla_) && vista_) tarde << e->type();
            return QObject::eventFilter(o, e);
        }
        QList<QEvent::Type> tarde;

    private:
        QWidget* pantalla_;
        QPointer<QObject> vista_;
    };
    // The preview docked, hidden, about to pop up (the left button held on
    // a branch cell, its delay running) and popped up with the button
    // still held, the pointer over it.
    enum class Estado { Oculta, Acoplada, PorSalir, Emergente };
    Modelo(3);
    for (const Estado estado : {Estado::Oculta, Estado::Acoplada, Estado::PorSalir, Estado::Emergente}) {
        SCOPED_TRACE(static_cast<int>(estado));
        auto d = std::make_unique<DatosRamales>();
        d->resize(1000, 700);
        d->show();
        d->MostrarTab2();
        d->Check5->setChecked(estado == Estado::Acoplada);
        QApplication::processEvents();
        EXPECT_EQ(d->DMat->isVisible(), estado == Estado::Acoplada);
        if (estado == Estado::PorSalir || estado == Estado::Emergente) {
            QWidget* celdas = d->Spread1->viewport();
            QTest::mousePress(celdas, Qt::LeftButton, {}, d->Spread1->CellRect(2, 2).center());
            EXPECT_TRUE(d->Vista->Timer1->isActive());
            if (estado == Estado::Emergente) {
                QTest::qWait(320);
                EXPECT_TRUE(d->DMat->isVisible());
                QTest::mouseMove(d->DMat->viewport(), d->DMat->viewport()->rect().center());
            }
        }
        Espia espia(d.get(), d->Vista);
        d->DMat->viewport()->installEventFilter(&espia);
        Proyecto().ProyectoModificado = false;
        d.reset();
        EXPECT_TRUE(espia.tarde.isEmpty()) << "events after the screen's destructor: " << espia.tarde.size()
                                           << ", the first " << int(espia.tarde.value(0));
        QTest::qWait(300);   // the pop-up's delay, had it outlived the screen, would end here
    }
}

// Held, "Baja" steps once at the press, again after 250 ms and then every
// 50 ms; released, it stops.
TEST_F(EntradasRamales, AHeldStepButtonRepeats) {
    Modelo(60);
    auto p = Abra<PiezasRamales>(1);
    Active(p->Spread1);
    p->Spread1->setFocus();
    QElapsedTimer reloj;
    reloj.start();
    QTest::mousePress(p->LSButton5, Qt::LeftButton);
    EXPECT_EQ(p->Spread2->ActiveRow(), 2);
    QTest::qWait(120);
    if (reloj.elapsed() < 240) {
        EXPECT_EQ(p->Spread2->ActiveRow(), 2);
    }
    QTest::qWait(580);
    const qint64 sostenido = reloj.elapsed();
    QTest::mouseRelease(p->LSButton5, Qt::LeftButton);
    const int pasos = p->Spread2->ActiveRow() - 1;
    // 700 ms held: 1 + 1 + 9 steps when every tick is on time; a busy
    // machine may lose some ticks but never gains any.
    EXPECT_GE(pasos, 5);
    EXPECT_LE(pasos, 2 + (sostenido - 250) / 50);
    EXPECT_FALSE(p->Timer2->isActive());
    EXPECT_EQ(p->Timer2->interval(), 250);
    QTest::qWait(300);
    EXPECT_EQ(p->Spread2->ActiveRow(), pasos + 1);
    EXPECT_EQ(Entrada().RamalActual, pasos + 1);
    // "Sube" held goes back the same way.
    QTest::mousePress(p->LSButton6, Qt::LeftButton);
    QTest::qWait(450);
    QTest::mouseRelease(p->LSButton6, Qt::LeftButton);
    EXPECT_LE(p->Spread2->ActiveRow(), pasos + 1 - 3);
}

// The branch list shows every node label whole, 20 characters long, on
// both screens at the smallest size they let themselves be made: each
// label's advance in its cell's font fits the room its cell shows.
TEST_F(EntradasRamales, TheBranchListShowsEveryLabelWholeAtTheSmallestSize) {
    const QStringList etiquetas = {QStringLiteral("HIDRONEUMATICOSOTANO"), QStringLiteral("BANOPRINCIPALPISO001"),
                                   QStringLiteral("MONTANTE00001"),        QStringLiteral("MONTANTE00002"),
                                   QStringLiteral("MMMMMMMMMMMMMMMMMMMM"), QStringLiteral("N5")};
    Modelo(static_cast<int>(etiquetas.size()) - 1);
    ModeloProyecto& m = Proyecto();
    for (int i = 1; i < etiquetas.size(); ++i) {
        m.NodoI(i) = etiquetas[i - 1];
        m.NodoJ(i) = etiquetas[i];
    }
    auto revise = [&](PantallaEntradasRamal& p, const char* nombre) {
        SCOPED_TRACE(nombre);
        p.resize(1, 1);
        QApplication::processEvents();
        ASSERT_GT(p.width(), 1);
        pruebas::Captura(&p, QStringLiteral("%1Minima").arg(QLatin1String(nombre)));
        Spread& r = *p.Spread2;
        // The node labels of the branch shown, above its entries.
        for (QLabel* l : {p.LSLabel1, p.LSLabel2}) {
            const qreal avance = QFontMetricsF(l->font()).horizontalAdvance(l->text());
            EXPECT_LE(avance, l->contentsRect().width()) << l->text().toStdString();
        }
        // The list itself lies whole inside the window.
        const QRect lista(r.mapTo(&p, QPoint(0, 0)), r.size());
        EXPECT_TRUE(p.rect().contains(lista)) << lista.width() << " en " << p.width();
        for (int f = 1; f <= r.MaxRows(); ++f) {
            r.SetTopRow(f);   // the list is short at this size: each row scrolled into view
            QApplication::processEvents();
            for (int c = 1; c <= 2; ++c) {
                const QString texto = r.GetText(c, f);
                ASSERT_FALSE(texto.isEmpty());
                // The room the painter gives the text: the visible cell less
                // its margins (3 pixels left, 4 right).
                const QRect celda = r.CellRect(c, f);
                const qreal avance = QFontMetricsF(r.CellFont(c, f)).horizontalAdvance(texto);
                EXPECT_LE(avance, celda.adjusted(3, 1, -4, -2).width())
                    << texto.toStdString() << " (columna " << c << ", fila " << f << ") en " << celda.width() << " píxeles";
            }
        }
    };
    {
        auto p = Abra<PiezasRamales>(1);
        revise(*p, "PiezasRamales");
    }
    {
        auto p = Abra<ConexionesRamales>(1);
        revise(*p, "ConexionesRamales");
    }
}
