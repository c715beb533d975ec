// ComposicionMedida.h — the measures of the layout: the report font's
// metrics in points, a text broken into lines no wider than its box, a text
// cut short with the mark, and a stroke cut at the bottom of the body.
#pragma once

#include "Documento.h"

#include "platform/libro/ImpresionLibro.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace orv::reportes::medida {

// The metrics of one report font.  Without kerning or shaping the width of
// a line is the sum of the advances of its characters, each a whole number
// of 1/64 point, so adding them up gives the width the font engine gives,
// to the last bit; the advances of the Latin-1 characters met are kept, and
// any other text is measured by the engine.  Long reports measure hundreds
// of thousands of cells, mostly numbers.
class MetricasFuente {
public:
    MetricasFuente(const QFont& f, QPaintDevice* lienzo) : fm_(f, lienzo) { conocido_.fill(false); }

    double horizontalAdvance(const QString& texto) const {
        double ancho = 0;
        for (const QChar c : texto) {
            const char16_t u = c.unicode();
            if (u >= 256 || !c.isPrint()) return fm_.horizontalAdvance(texto);
            if (!conocido_[u]) {
                avance_[u] = fm_.horizontalAdvance(QString(c));
                conocido_[u] = true;
            }
            ancho += avance_[u];
        }
        return ancho;
    }
    qreal lineSpacing() const { return fm_.lineSpacing(); }

    // The advance of each UTF-16 unit of a text: a Latin-1 character's as
    // horizontalAdvance adds it up, any other character's as the engine
    // gives it alone (a surrogate pair's on its first unit, 0 on its second).
    std::vector<double> Avances(const QString& texto) const {
        std::vector<double> r;
        Avances(texto, r);
        return r;
    }
    // The same into `r` (resized to the text's length), for a caller that
    // measures many pieces of a text one after another.
    void Avances(QStringView texto, std::vector<double>& r) const {
        r.assign(static_cast<std::size_t>(texto.size()), 0.0);
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const QChar c = texto[i];
            const char16_t u = c.unicode();
            if (u < 256 && c.isPrint()) {
                if (!conocido_[u]) {
                    avance_[u] = fm_.horizontalAdvance(QString(c));
                    conocido_[u] = true;
                }
                r[static_cast<std::size_t>(i)] = avance_[u];
            } else if (c.isLowSurrogate() && i > 0 && texto[i - 1].isHighSurrogate()) {
                r[static_cast<std::size_t>(i)] = 0.0;
            } else {
                const bool par = c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
                const char32_t clave = par ? QChar::surrogateToUcs4(c, texto[i + 1]) : u;
                auto it = otros_.find(clave);
                if (it == otros_.end()) it = otros_.emplace(clave, fm_.horizontalAdvance(texto.mid(i, par ? 2 : 1).toString())).first;
                r[static_cast<std::size_t>(i)] = it->second;
            }
        }
    }

private:
    QFontMetricsF fm_;
    mutable std::unordered_map<char32_t, double> otros_;
    mutable std::array<double, 256> avance_{};
    mutable std::array<bool, 256> conocido_{};
};

// The characters the layout has gone over breaking, joining and cutting
// texts, since the program started: the measure of its work, which grows
// with the length of the texts laid out, never faster.
void CuenteCaracteres(qsizetype n);
qint64 CaracteresRecorridos();

// Metrics in points: a device of 72 dots per inch.
const MetricasFuente& Metricas(double letra, bool negrita, bool cursiva);

// The size (points) at which a text of `letra` points is measured and drawn
// on the page: the font system sizes a font in whole pixels (a size half
// way up goes up), and the page's pixels are points, so a 9.5-point text
// is set at 10.  The formats that name a text's size give this one, so
// that their texts are as wide as the page's.
inline double LetraDibujada(double letra) { return std::floor(letra + 0.5); }

inline constexpr double Relleno = 2.0;   // inner space on each side of a text box

// The mark that ends a line where a word too long for it goes on on the
// next one: the typographic hyphen, not the one typed on the keyboard (a
// label's own "-" stays what it is), the same in every format the lines
// are written to.
inline const QString MarcaContinuacion = QStringLiteral("\u2010");

// Breaks a text into lines no wider than `ancho`: at blanks (runs of blanks
// become one); a word longer than a line after the last of its own hyphens
// that fits (libro::CorteTrasGuion), or where none does where it must be,
// the piece ending in MarcaContinuacion.  Widths are sums of
// character advances kept as they are added up, so every character is
// measured once or twice, however long the text or its words.
QStringList Partir(const QString& texto, double letra, bool negrita, bool cursiva, double ancho);

// The lines of a laid-out text read as one text again: a line that ends in
// MarcaContinuacion goes on in the next one without it; one that ends in
// its own hyphen, where `texto` (the text they were laid out from, its
// blanks made single) goes on there with no blank, goes on in the next one
// as it is; the others are followed by a blank.
QString Unidas(const QString& lineas, QStringView texto);

// The text `t` stands for, unbroken and uncut: its fields whole
// (`entero`) where the template cut one, else its own (`fuente`) where the
// layout wrapped it, else its lines as they are.
inline QString TextoEntero(const Trazo& t) {
    return !t.entero.isEmpty() ? t.entero : t.fuente.isEmpty() ? t.texto : t.fuente;
}

// After `t.texto` was cut to some of its lines (the part of a page, a text
// cut short), its own text stays the field's whole text: the page shows
// the lines it keeps, the spreadsheet's cell the text whole, once (the
// pieces of a text run on over several pages are told apart by
// TextosPartidos), never a piece ending in a mark.
inline void FuenteDeLineas(Trazo& t) {
    if (!t.fuente.isEmpty() && t.fuente == t.texto) t.fuente.clear();
}

// The mark that ends a text cut short.
inline const QString MarcaCorte = QStringLiteral("…");

// The smallest size a text is set at to fit its box: `fraccion` of its own
// size, never below a legible 6 points (unless its own size is smaller).
inline constexpr double LetraLegible = 6.0;
inline double LetraMinima(double letra, double fraccion) { return std::max(letra * fraccion, std::min(letra, LetraLegible)); }

// A field's text of at most `largo` characters (0: any length): a longer
// one keeps its first `largo` and ends in the mark.
QString Corto(const QString& texto, int largo);

// The size at which every word of a text fits in `ancho`, so that the text
// wraps only between words: `letra` when they all fit, else smaller, down
// to half of it and never below 6 points (LetraMinima); that smallest size
// when even then the longest word does not (Partir breaks it, marked).
double LetraDePalabras(const QString& texto, double letra, bool negrita, bool cursiva, double ancho);

// Keeps the first `k` (at least 1) of the lines, the last one ending in the
// cut mark and shortened until it fits in `ancho` with it.
QString LineasCortadas(const QStringList& lineas, qsizetype k, double letra, bool negrita, bool cursiva, double ancho);

// Height of a text box holding `n` lines (as a wrapped text's box grows).
double AltoLineas(qsizetype n, double letra, bool negrita, bool cursiva);

// How many of a text's lines fit between its top and `tope`.
qsizetype LineasQueCaben(const Trazo& t, double tope);

// Cuts a stroke at `tope`: the part below it is dropped; a text keeps the
// lines that fit, the last one marked.  False when nothing is left.
bool Recorte(Trazo& t, double tope);

}  // namespace orv::reportes::medida
