// ImpresionLibro.cpp — the room texts take in a workbook's cells, and the
// pages a sheet prints on.
#include "ImpresionLibro.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>

namespace orv::libro {

namespace {

// Advances of the printable ASCII letters (from the blank), thousandths of
// the letter's size: the regular and the bold face.
constexpr std::array<short, 95> Regular = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,   // ' '../
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,   // 0..?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @..O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // P.._
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // `..o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};       // p..~
constexpr std::array<short, 95> Negrita = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};
constexpr double Ancha = 1015;

// The letter an accented letter is measured as: the first of its
// decomposition, or the letter itself.
char16_t LetraBase(char16_t u) {
    const QString base = QChar(u).decomposition();
    return base.isEmpty() ? u : base.front().unicode();
}

double Milesimas(QChar c, bool negrita) {
    char16_t u = c.unicode();
    if (u < 32 || u > 126) {
        // An accented letter as wide as its letter; those of the Latin-1
        // block (every accent of Spanish) looked up once, not per letter.
        static const std::array<char16_t, 256> latinas = [] {
            std::array<char16_t, 256> t{};
            for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = LetraBase(static_cast<char16_t>(i));
            return t;
        }();
        u = u < 256 ? latinas[u] : LetraBase(u);
    }
    if (u < 32 || u > 126) return Ancha;
    return (negrita ? Negrita : Regular)[u - 32];
}

double PixelesDePuntos(double milesimas, double puntos) { return milesimas / 1000.0 * puntos * 96.0 / 72.0; }

// Milesimas of the Latin-1 letters (every letter of Spanish), each face,
// looked up once: a long note is measured letter by letter.  Whole
// numbers, summed as such (exact, and without waiting on each sum).
using TablaLatina = std::array<std::int32_t, 256>;
const TablaLatina& Latinas(bool negrita) {
    static const std::array<TablaLatina, 2> tablas = [] {
        std::array<TablaLatina, 2> t{};
        for (int cara = 0; cara < 2; ++cara)
            for (int u = 0; u < 256; ++u)
                t[static_cast<std::size_t>(cara)][static_cast<std::size_t>(u)] =
                    static_cast<std::int32_t>(Milesimas(QChar(static_cast<char16_t>(u)), cara == 1));
        return t;
    }();
    return tablas[negrita ? 1 : 0];
}

std::int64_t MilesimasDe(char16_t u, const TablaLatina& latinas, bool negrita) {
    return u < 256 ? latinas[u] : static_cast<std::int64_t>(Milesimas(QChar(u), negrita));
}

}  // namespace

double AnchoTextoPixeles(QStringView texto, double puntos, bool negrita) {
    // Line by line in one pass: a label is measured on every row of a
    // table, so nothing is made for it.
    const TablaLatina& latinas = Latinas(negrita);
    std::int64_t r = 0, m = 0;
    const char16_t* d = texto.utf16();
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = d[i];
        if (u == u'\n') {
            r = std::max(r, m);
            m = 0;
            continue;
        }
        m += MilesimasDe(u, latinas, negrita);
    }
    return PixelesDePuntos(static_cast<double>(std::max(r, m)), puntos);
}

double AnchoMenorPixeles(double letras, double puntos, bool negrita) {
    static const double menores[2] = {*std::min_element(Regular.begin(), Regular.end()),
                                      *std::min_element(Negrita.begin(), Negrita.end())};
    return PixelesDePuntos(letras * std::min(menores[negrita ? 1 : 0], Ancha), puntos);
}

int LineasTexto(QStringView texto, double puntos, bool negrita, double pixeles) {
    const double util = std::max(1.0, pixeles - MargenCeldaPixeles);
    const double blanco = PixelesDePuntos(Milesimas(QLatin1Char(' '), negrita), puntos);
    return LineasAjustadas(texto, util, blanco,
                           [&](QStringView palabra) { return AnchoTextoPixeles(palabra, puntos, negrita); });
}

std::vector<qsizetype> RenglonesTexto(QStringView texto, double puntos, bool negrita, double pixeles) {
    const double util = std::max(1.0, pixeles - MargenCeldaPixeles);
    const double blanco = PixelesDePuntos(Milesimas(QLatin1Char(' '), negrita), puntos);
    // A piece measured as AnchoTextoPixeles measures it, from its letters'
    // widths summed as the text is gone over.
    const TablaLatina& latinas = Latinas(negrita);
    return InicioDeLineas(
        texto, util, blanco, [&](char16_t u) { return MilesimasDe(u, latinas, negrita); },
        [&](QStringView, std::int64_t suma) { return PixelesDePuntos(static_cast<double>(suma), puntos); });
}

int PaginasDeAncho(const std::vector<double>& columnas, int repetidas, double letraMenor, double util) {
    double total = 0;
    for (const double c : columnas) total += c;
    if (total <= 0 || letraMenor <= 0) return 1;
    // The print's scale rounded down to a whole percent, as an office
    // program sets it.
    const double escalaUna = std::floor(std::min(1.0, util / total) * 100.0) / 100.0;
    if (letraMenor * escalaUna >= LetraImpresa) return 1;
    // The widest each page may be at the smallest scale that keeps the
    // words legible; the columns laid along the pages, the repeated ones
    // at the left of each.
    const double cabe = util * letraMenor / LetraImpresa;
    repetidas = std::clamp(repetidas, 0, static_cast<int>(columnas.size()));
    double fijas = 0;
    for (int c = 0; c < repetidas; ++c) fijas += columnas[static_cast<std::size_t>(c)];
    if (fijas >= cabe * 0.5) fijas = 0;   // repeated columns that would fill the page are not repeated
    int paginas = 1;
    double x = 0;
    bool vacia = true;
    for (std::size_t c = 0; c < columnas.size(); ++c) {
        const double w = columnas[c];
        if (!vacia && static_cast<int>(c) >= repetidas && x + w > cabe) {
            ++paginas;
            x = fijas;
        }
        x += w;
        vacia = false;
    }
    return paginas;
}

}  // namespace orv::libro
