// test_anchos_spread.cpp — columns as wide as their texts: the width each
// gets, to the pixel, and what measuring the labels of several grids filled
// in one step costs.
#include "platform/grid/Spread.h"
#include "ReservasContadas.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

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

// A grid whose column 1 fits its texts and is narrower than any of them,
// holding `textos` (copies sharing their characters) in its rows.
std::unique_ptr<Spread> GridCon(const QStringList& textos, const QFont* fuente = nullptr) {
    auto s = std::make_unique<Spread>();
    s->SetMaxCols(2);
    s->SetColWidth(1, 0.5);
    s->SetColWidthFitsText(1, true);
    if (fuente) s->SetCellFont(1, Todas, 1, Todas, *fuente);
    s->SetReDraw(false);
    s->SetMaxRows(static_cast<int>(textos.size()));
    for (int f = 1; f <= textos.size(); ++f) s->SetText(1, f, textos[f - 1]);
    s->SetReDraw(true);
    return s;
}

// The width column 1 of `s` must have with `textos` in it, worked out text
// by text: each line's advance in the cells' font, the widest rounded up,
// with the painter's margins; never narrower than the width set.
int AnchoTextoPorTexto(const Spread& s, const QStringList& textos) {
    const QFontMetricsF fm(s.CellFont(1, 1));
    qreal mayor = 0;
    for (const QString& t : textos)
        for (const QString& linea : t.split(QLatin1Char('\n'))) mayor = std::max(mayor, fm.horizontalAdvance(linea));
    const int propio = static_cast<int>(std::lround(s.ColWidth(1) * QFontMetricsF(s.font()).horizontalAdvance(QLatin1Char('0')))) + 6;
    return std::max(propio, mayor > 0 ? static_cast<int>(std::ceil(mayor)) + 8 : 0);
}

// Labels of a network, a few thousand, as a screen's grids hold them.
QStringList Etiquetas(int n, const QString& prefijo = QStringLiteral("N")) {
    QStringList r;
    for (int i = 0; i < n; ++i) r << prefijo + QString::number(i);
    return r;
}

// Equal texts of characters of their own (no string shares them).
QStringList CopiasPropias(const QStringList& textos) {
    QStringList r;
    for (const QString& t : textos) r << QString(t.constData(), t.size());
    return r;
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

// Every column as wide as its widest line measured text by text, whatever
// the texts: kerning pairs, accents, tabs, lines of their own, scripts the
// grid's font lacks (drawn from other fonts), a few or thousands; in a grid
// filled first, in one holding the very same strings after it, in one
// holding equal copies of them, and in a bold font.
TEST(AnchosSpread, EveryColumnAsWideAsItsWidestLineMeasuredTextByText) {
    struct Caso {
        const char* nombre;
        QStringList textos;
    };
    const QStringList muchas = Etiquetas(3000);
    const Caso casos[] = {
        {"kerning pairs", {QStringLiteral("AV"), QStringLiteral("To"), QStringLiteral("WAVE"), QStringLiteral("LTAVYo"),
                           QStringLiteral("VA VA VA")}},
        {"accents and enye", {QStringLiteral("ÁÉÍÓÚ"), QStringLiteral("Ñandú"), QStringLiteral("Pingüino"),
                              QStringLiteral("ÑÑÑÑ"), QStringLiteral("Válvula de compuerta")}},
        {"tabs", {QStringLiteral("a\tb"), QStringLiteral("\tsangría"), QStringLiteral("x\t\ty\tz"), QStringLiteral("tab\t")}},
        {"own lines", {QStringLiteral("corto\nuna línea bastante más larga"), QStringLiteral("dos\nlíneas"),
                       QStringLiteral("\n"), QStringLiteral("sola"), QStringLiteral("una línea bastante más larga")}},
        {"mixed scripts", {QStringLiteral("Nodo 東京"), QStringLiteral("☃ nieve"), QStringLiteral("שלום N1"),
                           QStringLiteral("Ωμέγα AV"), QStringLiteral("Привет"), QStringLiteral("مرحبا To")}},
        {"thousands of labels", muchas + QStringList{QStringLiteral("WAVE-ÑÁ\tAV"), QStringLiteral("To\nT")}},
        {"an empty text among them", {QString(), QStringLiteral("N1"), QStringLiteral("AV")}},
    };
    QFont negrita = QApplication::font();
    negrita.setBold(true);
    negrita.setPointSizeF(negrita.pointSizeF() + 3);
    VuelvaAlBucle();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList textos = CopiasPropias(c.textos);
        const auto primera = GridCon(textos);
        EXPECT_EQ(primera->ColWidthPixels(1), AnchoTextoPorTexto(*primera, textos)) << "first grid";
        const auto mismas = GridCon(textos);
        EXPECT_EQ(mismas->ColWidthPixels(1), AnchoTextoPorTexto(*mismas, textos)) << "the same strings again";
        const QStringList copias = CopiasPropias(textos);
        const auto iguales = GridCon(copias);
        EXPECT_EQ(iguales->ColWidthPixels(1), AnchoTextoPorTexto(*iguales, copias)) << "equal copies";
        const auto literales = GridCon(c.textos);
        EXPECT_EQ(literales->ColWidthPixels(1), AnchoTextoPorTexto(*literales, c.textos)) << "strings of the program's own text";
        const auto gruesa = GridCon(textos, &negrita);
        EXPECT_EQ(gruesa->ColWidthPixels(1), AnchoTextoPorTexto(*gruesa, textos)) << "the same strings in bold";
        ASSERT_NE(gruesa->ColWidthPixels(1), primera->ColWidthPixels(1)) << "the bold font widens the column";
        VuelvaAlBucle();
    }
}

// Characters a string does not own (raw data) may change once their
// owner's strings are gone: a later grid on the same place, its characters
// changed, gets the width of what it holds now, though many texts were
// measured in between.
TEST(AnchosSpread, RawCharactersChangedLaterAreMeasuredAsTheyAreNow) {
    VuelvaAlBucle();
    static char16_t letras[] = u"iiiiiiiiiiiiiiiiiiii";
    constexpr qsizetype n = 20;
    const QStringList antes{QString::fromRawData(reinterpret_cast<const QChar*>(letras), n)};
    {
        const auto s = GridCon(antes);
        ASSERT_EQ(s->ColWidthPixels(1), AnchoTextoPorTexto(*s, antes));
    }
    std::fill(letras, letras + n, u'W');
    // Thousands of labels measured meanwhile (the kept measures grow).
    const auto otras = GridCon(Etiquetas(5000, QStringLiteral("M")));
    const QStringList ahora{QString::fromRawData(reinterpret_cast<const QChar*>(letras), n)};
    const auto s = GridCon(ahora);
    const int esperado = AnchoTextoPorTexto(*s, ahora);
    EXPECT_EQ(s->ColWidthPixels(1), esperado) << "the same place, its characters changed";
    const QStringList propias{QString(n, QLatin1Char('W'))};
    const auto t = GridCon(propias);
    EXPECT_EQ(t->ColWidthPixels(1), esperado) << "the changed text as a string of its own";
}
