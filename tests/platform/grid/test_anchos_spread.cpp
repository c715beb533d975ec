// test_anchos_spread.cpp — columns as wide as their texts: what measuring
// the labels of several grids filled in one step costs.
#include "platform/grid/Spread.h"
#include "ReservasContadas.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orv;

namespace {

constexpr int kEtiquetas = 3000;

// A grid whose column 1 fits its texts, filled with the same node labels
// as a results screen's grids, its redraw held until the fill is done.
void Llene(Spread& s) {
    s.SetMaxCols(2);
    s.SetMaxRows(kEtiquetas);
    s.SetColWidthFitsText(1, true);
    s.SetReDraw(false);
    for (int f = 1; f <= kEtiquetas; ++f) s.SetText(1, f, QStringLiteral("Nodo-%1").arg(f));
}

// Control returned to an event loop, as when the step is over.
void VuelvaAlBucle() {
    QEventLoop bucle;
    QTimer::singleShot(0, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// The allocations made to lay the filled grid out (its redraw let go).
long long ReservasAlMostrar(Spread& s, int* ancho) {
    const long long antes = ReservasContadas();
    s.SetReDraw(true);
    *ancho = s.ColWidthPixels(1);
    return ReservasContadas() - antes;
}

}  // namespace

// Grids filled one after another in one step, the progress painted between
// them (the event loop turned without control going back to it): each
// label is measured once for the step; once control is back in the loop
// the measures go, and a later step measures again.
TEST(AnchosSpread, LabelsOfGridsFilledInOneStepAreMeasuredOnce) {
    VuelvaAlBucle();   // nothing an earlier test measured
    Spread primera, segunda, despues;
    Llene(primera);
    int anchoPrimera = 0, anchoSegunda = 0, anchoDespues = 0;
    const long long midiendo = ReservasAlMostrar(primera, &anchoPrimera);
    ASSERT_GT(midiendo, kEtiquetas) << "measuring the labels allocates: the count below means something";
    // The progress bar painted between the fills.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Llene(segunda);
    EXPECT_LT(ReservasAlMostrar(segunda, &anchoSegunda), kEtiquetas / 10)
        << "the second grid's labels measured again";
    EXPECT_EQ(anchoSegunda, anchoPrimera);
    VuelvaAlBucle();
    Llene(despues);
    EXPECT_GT(ReservasAlMostrar(despues, &anchoDespues), kEtiquetas) << "measures kept past the step";
    EXPECT_EQ(anchoDespues, anchoPrimera);
}
