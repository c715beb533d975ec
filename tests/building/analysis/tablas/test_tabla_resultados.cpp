// The storage of one grid fill: what is written reads back as it was, cell
// by cell, whatever else the column holds.
#include "building/analysis/tablas/TablaResultados.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

using namespace orv::analisis;

namespace {

using Clase = CeldaTabla::Clase;

double DeBits(std::uint64_t b) { return std::bit_cast<double>(b); }

}  // namespace

// Numbers come back with their exact bits, whatever those bits are; a NaN
// stays a number (the grid fill shows it empty), never becomes a text or an
// unwritten cell.
TEST(TablaResultados, NumerosVuelvenComoSeEscribieron) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso {
        double v;
        bool nan;
    } casos[] = {
        {0.0, false},
        {-0.0, false},
        {1.5, false},
        {-9999999999.99, false},
        {std::numeric_limits<double>::denorm_min(), false},
        {inf, false},
        {-inf, false},
        {std::numeric_limits<double>::quiet_NaN(), true},
        {-std::numeric_limits<double>::quiet_NaN(), true},
        // quiet NaNs with the very bits of the storage's own marks
        {DeBits(0x7FFD'0000'0000'0000ULL), true},
        {DeBits(0x7FFD'0000'0000'0001ULL), true},
        {DeBits(0x7FFE'0000'0000'0000ULL), true},
        {DeBits(0x7FFE'0000'0000'0003ULL), true},
    };
    TablaResultados t(2, static_cast<int>(std::size(casos)));
    t.PonerTexto(2, 1, QStringLiteral("otra"));
    for (int i = 0; i < static_cast<int>(std::size(casos)); ++i) t.PonerNumero(1, i + 1, casos[i].v);
    for (int i = 0; i < static_cast<int>(std::size(casos)); ++i) {
        const CeldaTabla x = t.En(1, i + 1);
        ASSERT_EQ(x.clase, Clase::Numero) << i;
        EXPECT_TRUE(x.texto.isEmpty()) << i;
        if (casos[i].nan)
            EXPECT_TRUE(std::isnan(x.numero)) << i;
        else
            EXPECT_EQ(std::bit_cast<std::uint64_t>(x.numero), std::bit_cast<std::uint64_t>(casos[i].v)) << i;
    }
}

// A cell takes the last thing written into it; an emptied cell is a text
// cell without text; cells never written stay apart from emptied ones.
TEST(TablaResultados, LaUltimaEscrituraManda) {
    TablaResultados t(3, 4);
    t.PonerTexto(1, 1, QStringLiteral("A"));
    t.PonerTexto(1, 1, QStringLiteral("B"));
    t.PonerTexto(1, 2, QStringLiteral("C"));
    t.PonerNumero(1, 3, 7.0);
    t.PonerTexto(1, 3, QStringLiteral("D"));
    t.PonerTexto(1, 4, QStringLiteral("E"));
    t.PonerNumero(1, 4, 8.0);
    t.PonerNumeroPositivo(2, 1, 0.0);
    t.PonerNumeroPositivo(2, 2, -1.0);
    t.PonerNumeroPositivo(2, 3, 2.5);
    t.PonerTexto(2, 4, QStringLiteral("F"));
    t.PonerTexto(2, 4, QString());

    struct Caso {
        int c, f;
        Clase clase;
        const char* texto;
        double numero;
    } casos[] = {
        {1, 1, Clase::Texto, "B", 0}, {1, 2, Clase::Texto, "C", 0}, {1, 3, Clase::Texto, "D", 0},
        {1, 4, Clase::Numero, "", 8}, {2, 1, Clase::Texto, "", 0},  {2, 2, Clase::Texto, "", 0},
        {2, 3, Clase::Numero, "", 2.5}, {2, 4, Clase::Texto, "", 0}, {3, 1, Clase::NoEscrita, "", 0},
        {0, 4, Clase::NoEscrita, "", 0},
    };
    for (const Caso& c : casos) {
        const CeldaTabla x = t.En(c.c, c.f);
        EXPECT_EQ(x.clase, c.clase) << c.c << "," << c.f;
        EXPECT_EQ(x.texto, QString::fromUtf8(c.texto)) << c.c << "," << c.f;
        EXPECT_EQ(x.numero, c.numero) << c.c << "," << c.f;
        EXPECT_FALSE(x.conFondo || x.conLetra || x.contorno) << c.c << "," << c.f;
    }
}

// Colours and outlines belong to their one cell, set in any row order and
// over one another; the column lists its marked rows in order.
TEST(TablaResultados, MarcasDeUnaCelda) {
    TablaResultados t(2, 6);
    t.PonerFondo(2, 5, ColorValvula);
    t.PonerContorno(2, 5);
    t.PonerFondo(2, 2, ColorTotales);    // before a row already marked
    t.PonerLetra(2, 2, ColorRojo);
    t.PonerFondo(2, 5, ColorNodoCritico);  // the later colour wins
    t.PonerLetra(1, 3, ColorRojo);

    const CeldaTabla a = t.En(2, 5);
    EXPECT_TRUE(a.conFondo);
    EXPECT_EQ(a.fondo, ColorNodoCritico);
    EXPECT_TRUE(a.contorno);
    EXPECT_FALSE(a.conLetra);
    const CeldaTabla b = t.En(2, 2);
    EXPECT_EQ(b.fondo, ColorTotales);
    EXPECT_TRUE(b.conLetra);
    EXPECT_EQ(b.letra, ColorRojo);
    EXPECT_FALSE(b.contorno);
    for (int f : {1, 3, 4, 6}) EXPECT_FALSE(t.En(2, f).conFondo || t.En(2, f).conLetra || t.En(2, f).contorno) << f;
    EXPECT_FALSE(t.En(1, 2).conLetra);
    EXPECT_FALSE(t.En(1, 3).Escrita());   // a colour writes no value

    ASSERT_EQ(t.Marcas(2).size(), 2u);
    EXPECT_EQ(t.Marcas(2)[0].fila, 2);
    EXPECT_EQ(t.Marcas(2)[1].fila, 5);
    EXPECT_TRUE(t.Marcas(0).empty());
    EXPECT_TRUE(t.Marcas(9).empty());
}

// Outside the table every access is refused, reads and writes alike; a
// resize starts from an empty table.
TEST(TablaResultados, FueraDeLaTablaSeRechaza) {
    TablaResultados t(2, 3);
    t.PonerTexto(1, 1, QStringLiteral("X"));
    t.PonerFondo(1, 1, ColorRojo);
    for (auto [c, f] : {std::pair{-1, 1}, {3, 1}, {1, 0}, {1, 4}}) {
        EXPECT_THROW(t.En(c, f), std::out_of_range) << c << "," << f;
        EXPECT_THROW(t.PonerNumero(c, f, 1.0), std::out_of_range) << c << "," << f;
        EXPECT_THROW(t.PonerFondo(c, f, ColorRojo), std::out_of_range) << c << "," << f;
    }
    t.Redimensionar(2, 3);
    EXPECT_FALSE(t.En(1, 1).Escrita());
    EXPECT_FALSE(t.En(1, 1).conFondo);
    EXPECT_TRUE(t.Marcas(1).empty());
}
