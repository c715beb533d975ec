// The distinct texts of a column: texts taken and let go in any order
// are found again, counted, and their entries used again.
#include "platform/TextosDistintos.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <random>
#include <vector>

using namespace orv;

namespace {

// Cells taking texts (from `texto`) and letting them go in random order,
// checked against a count: one entry per text while any cell holds it, and
// each entry reading back its text; every `control` steps every cell is
// checked.  The cells still holding a text are left in `celdas`.
struct Celda {
    uint32_t entrada;
    QString texto;
};
void TomeYSuelte(TextosDistintos& t, std::mt19937& azar, int pasos, int control,
                 const std::function<QString()>& texto, std::vector<Celda>& celdas) {
    std::map<QString, int> cuenta;
    std::map<QString, uint32_t> entradaDe;
    for (int paso = 0; paso < pasos; ++paso) {
        if (celdas.empty() || azar() % 3 != 0) {
            const QString x = texto();
            const uint32_t e = t.Tomar(x);
            ASSERT_EQ(t.Texto(e), x) << "step " << paso;
            if (cuenta[x]++ > 0) {
                ASSERT_EQ(e, entradaDe[x]) << x.toStdString();
            }
            entradaDe[x] = e;
            celdas.push_back({e, x});
        } else {
            const size_t k = azar() % celdas.size();
            t.Soltar(celdas[k].entrada);
            if (--cuenta[celdas[k].texto] == 0) cuenta.erase(celdas[k].texto);
            celdas[k] = celdas.back();
            celdas.pop_back();
        }
        if (paso % control == 0 || paso + 1 == pasos) {
            for (const Celda& c : celdas) ASSERT_EQ(t.Texto(c.entrada), c.texto);
            ASSERT_EQ(t.Distintos(), cuenta.size());
        }
    }
}

}  // namespace

TEST(TextosDistintos, TakenAndLetGoInAnyOrderAgreeWithACount) {
    // Many distinct texts, so that the table grows, runs of slots form and
    // entries are taken out of the middle of runs.
    std::mt19937 azar(12345);
    const int variedad = 5000;
    TextosDistintos t;
    std::vector<Celda> celdas;
    TomeYSuelte(t, azar, 200000, 20000, [&] { return QStringLiteral("T%1").arg(azar() % variedad); }, celdas);
    ASSERT_FALSE(HasFatalFailure());
    for (const Celda& c : celdas) t.Soltar(c.entrada);
    EXPECT_TRUE(t.Vacio());
    // Entries are used again: a fresh text after everything went takes one
    // of the old entries, and the texts are found again.
    const uint32_t e = t.Tomar(QStringLiteral("nuevo"));
    EXPECT_LT(e, static_cast<uint32_t>(variedad));
    EXPECT_EQ(t.Tomar(QStringLiteral("nuevo")), e);
    EXPECT_EQ(t.Texto(e), QStringLiteral("nuevo"));
    EXPECT_EQ(t.Distintos(), 1u);
    EXPECT_TRUE(t.Texto(t.Tomar(QString())).isEmpty());
}

// Cells handed the same shared texts (a fill gives a column the names its
// model keeps once) over and over, mixed with equal texts of their own and
// with texts over the same characters but shorter: each text keeps its one
// entry while held, and each entry reads back its own text.
TEST(TextosDistintos, SharedTextsAndTextsOverTheSameCharactersKeepTheirOwnEntries) {
    static const char16_t caracteres[] = u"PIEZA 10 CONEXIÓN 2";
    const qsizetype largo = std::char_traits<char16_t>::length(caracteres);
    std::vector<QString> nombres;
    for (int k = 0; k < 40; ++k) nombres.push_back(QStringLiteral("PIEZA %1").arg(k));
    // Texts over one buffer, each a prefix of the next.
    for (qsizetype n = 1; n <= largo; n += 3)
        nombres.push_back(QString::fromRawData(reinterpret_cast<const QChar*>(caracteres), n));
    std::mt19937 azar(777);
    TextosDistintos t;
    std::vector<Celda> celdas;
    TomeYSuelte(t, azar, 100000, 10000, [&] {
        const QString& compartido = nombres[azar() % nombres.size()];
        // Now and then an equal text with characters of its own.
        return azar() % 8 == 0 ? QString(compartido.constData(), compartido.size()) : compartido;
    }, celdas);
    ASSERT_FALSE(HasFatalFailure());
    for (const Celda& c : celdas) t.Soltar(c.entrada);
    EXPECT_TRUE(t.Vacio());
    // A text whose entry went is taken anew, and held once.
    const uint32_t e = t.Tomar(nombres[0]);
    EXPECT_EQ(t.Texto(e), nombres[0]);
    EXPECT_EQ(t.Distintos(), 1u);
    t.Soltar(e);
    EXPECT_TRUE(t.Vacio());
}

// A list given room at once hands out the same entries as one grown step
// by step, whenever the room is given: before the first text, midway, or
// for fewer texts than come.
TEST(TextosDistintos, RoomGivenAtOnceHandsOutTheSameEntries) {
    for (const auto& [cuando, cuantos] : {std::pair{0, 3000}, std::pair{700, 3000}, std::pair{0, 100}}) {
        std::mt19937 azar(99);
        TextosDistintos paso, previsto;
        std::vector<uint32_t> tomadas;
        for (int k = 0; k < 6000; ++k) {
            if (k == cuando) previsto.Prevea(static_cast<std::size_t>(cuantos));
            if (!tomadas.empty() && azar() % 4 == 0) {
                const uint32_t e = tomadas[azar() % tomadas.size()];
                paso.Soltar(e);
                previsto.Soltar(e);
                tomadas.erase(std::find(tomadas.begin(), tomadas.end(), e));
                continue;
            }
            const QString x = QStringLiteral("N%1").arg(azar() % 2500);
            const uint32_t e = paso.Tomar(x);
            ASSERT_EQ(previsto.Tomar(x), e) << "room for " << cuantos << " at " << cuando << ", step " << k;
            ASSERT_EQ(previsto.Texto(e), x);
            tomadas.push_back(e);
        }
        EXPECT_EQ(previsto.Distintos(), paso.Distintos());
    }
}

// Texts made from pairs, met in any order as shared texts, as equal texts
// of their own characters, as prefixes over one buffer and empty or null:
// each pair's text is the one made for it, made once while few pairs are
// met, and made every time beyond that.
TEST(TextosPorPar, EachPairMadeOnceAndHandedOutAgain) {
    static const char16_t caracteres[] = u"1 1/2";
    std::vector<QString> etiquetas = {QStringLiteral("1/2"), QStringLiteral("3/4"), QStringLiteral("1"),
                                      QString(), QStringLiteral(""), QStringLiteral("12")};
    for (qsizetype n = 1; n <= 5; ++n)
        etiquetas.push_back(QString::fromRawData(reinterpret_cast<const QChar*>(caracteres), n));
    std::map<std::pair<QString, QString>, int> hechas;
    const auto hacer = [&](const QString& a, const QString& b) {
        ++hechas[{a, b}];
        return QStringLiteral("[%1|%2]").arg(a, b);
    };
    std::mt19937 azar(4242);
    TextosPorPar textos;
    for (int k = 0; k < 20000; ++k) {
        const QString& a = etiquetas[azar() % etiquetas.size()];
        QString b = etiquetas[azar() % etiquetas.size()];
        if (azar() % 5 == 0) b = QString(b.constData(), b.size());   // equal, its own characters
        ASSERT_EQ(textos.De(a, b, hacer).toStdString(), QStringLiteral("[%1|%2]").arg(a, b).toStdString())
            << "step " << k;
    }
    // Made once each (a null text and an empty one are the same text).
    for (const auto& [par, veces] : hechas) EXPECT_EQ(veces, 1) << par.first.toStdString() << "|" << par.second.toStdString();
    // Beyond a few hundred pairs each is made every time, and still right.
    TextosPorPar muchos;
    int hechos = 0;
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (int k = 0; k < 600; ++k) {
            const QString a = QString::number(k);
            EXPECT_EQ(muchos.De(a, QString(), [&](const QString& x, const QString&) { ++hechos; return x + x; }), a + a);
        }
    EXPECT_GT(hechos, 600);
    EXPECT_LT(hechos, 1200);
}
