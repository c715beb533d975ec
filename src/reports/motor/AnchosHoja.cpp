// AnchosHoja.cpp — the report sheet's columns' widths and its print's pages.
#include "AnchosHoja.h"

namespace orv::reportes::hoja {

namespace {

// What an ask takes of its columns for a print at `escala` on pages `util`
// points wide, pixels.  A word asks at most half a printed page: a longer
// one (a note's run of letters with no blank) is no label, and its cell
// breaks it by letters as the page does.
double Pide(const Pedido& p, double escala, double util) {
    if (!p.texto) return p.palabra;
    const double pide = AnchoConMargen(p.ancho, LetraPuesta(p, escala));
    return p.numero ? pide : std::min(pide, util / escala / 2.0);
}

// The columns' widths, pixels, for a print at `escala`: as wide as the
// page's, a cell too narrow for its ask widening its last column.
std::vector<double> Medidas(const std::vector<double>& base, const std::vector<Pedido>& pedidos, double escala, double util) {
    std::vector<double> px = base;
    for (const Pedido& p : pedidos) {
        const double pide = Pide(p, escala, util);
        double hay = 0;
        for (int x = p.desde; x <= p.hasta; ++x) hay += px[static_cast<std::size_t>(x)];
        if (pide > hay) px[static_cast<std::size_t>(p.hasta)] += pide - hay;
    }
    return px;
}

// The asks whose merged cells a break of the print across crosses, each
// held in the cells it keeps (those before the break, as AlSalto ends
// them): their last column widened in `px` to what it asks.
void EnSusSaltos(std::vector<double>& px, const std::vector<Pedido>& pedidos, const std::vector<int>& saltos, double escala,
                 double util) {
    for (const Pedido& p : pedidos) {
        const auto s = std::find_if(saltos.begin(), saltos.end(), [&p](int salto) { return p.desde < salto && salto <= p.hasta; });
        if (s == saltos.end()) continue;
        double hay = 0;
        for (int x = p.desde; x < *s; ++x) hay += px[static_cast<std::size_t>(x)];
        const double pide = Pide(p, escala, util);
        if (pide <= hay) continue;
        px[static_cast<std::size_t>(*s - 1)] += pide - hay;
    }
}

}  // namespace

double PalabraMasAncha(MedidaLibro& medida, QStringView texto, bool negrita) {
    double mayor = 0;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i <= texto.size(); ++i) {
        if (i < texto.size() && texto[i] != QLatin1Char(' ') && texto[i] != QLatin1Char('\n')) continue;
        if (i > inicio) mayor = std::max(mayor, medida.Linea(texto.mid(inicio, i - inicio), negrita));
        inicio = i + 1;
    }
    return std::max(0.0, mayor - medida.Linea(QStringView(), negrita));
}

AnchosHoja AnchosDeHoja(const std::vector<double>& base, const std::vector<Pedido>& pedidos, double util) {
    AnchosHoja r;
    std::vector<double> px;
    std::vector<double> columnas(base.size());
    bool estable = false;
    for (int vuelta = 0;; ++vuelta) {
        px = Medidas(base, pedidos, r.escala, util);
        double ancho = 0;
        for (std::size_t c = 0; c < px.size(); ++c) ancho += columnas[c] = Pixeles(Caracteres(px[c]));
        const double nueva = std::min(1.0, util / ancho);
        estable = nueva >= r.escala - 1e-3;
        if (estable || vuelta == 15 || r.escala <= EscalaMenor) break;
        // The print's scale is rounded down to a whole percent.
        r.escala = std::max(EscalaMenor, nueva * 0.98);
    }
    // Every text is set at LetraImpresa / escala or larger.
    const double letraMenor = LetraImpresa / r.escala;
    if (!estable && libro::PaginasDeAncho(columnas, 0, letraMenor, util) > 1) {
        // A page breaks where it can before a column where every ask over
        // merged cells that the break would cross still fits before it;
        // where it cannot, the cells it crosses end at it all the same
        // (AlSalto), and each such ask then widens the last column it keeps,
        // so that no number and no word is narrower than the cells left to
        // it.  The breaks are found again on the widths so made until they
        // hold: for a few rounds from the asks' own widths (a column widened
        // for a break that then moved does not stay wide), then keeping
        // every widening, which only grows the columns and so settles.
        const std::vector<double> propios = px;
        constexpr std::size_t Frescas = 8;
        const std::size_t limite = Frescas + pedidos.size() * px.size();
        for (std::size_t vuelta = 0;; ++vuelta) {
            r.saltos = libro::SaltosEntreColumnas(columnas, 0, letraMenor, util, [&](int c) {
                return std::all_of(pedidos.begin(), pedidos.end(), [&](const Pedido& p) {
                    if (p.desde >= c || p.hasta < c) return true;
                    double hay = 0;
                    for (int x = p.desde; x < c; ++x) hay += columnas[static_cast<std::size_t>(x)];
                    return Pide(p, r.escala, util) <= hay;
                });
            });
            if (vuelta < Frescas) px = propios;
            EnSusSaltos(px, pedidos, r.saltos.saltos, r.escala, util);
            bool iguales = true;
            for (std::size_t c = 0; c < px.size(); ++c) {
                const double w = Pixeles(Caracteres(px[c]));
                iguales = iguales && w == columnas[c];
                columnas[c] = w;
            }
            if (iguales || vuelta >= limite) break;
        }
    }
    r.anchos.resize(px.size());
    for (std::size_t c = 0; c < px.size(); ++c) r.anchos[c] = Caracteres(px[c]);
    return r;
}

double PixelesDe(const std::vector<double>& anchos, const Pedido& p) {
    double hay = 0;
    for (int x = p.desde; x <= p.hasta; ++x) hay += Pixeles(anchos[static_cast<std::size_t>(x)]);
    return hay;
}

double AnchoParaLineas(const Pedido& p, const std::vector<double>& anchos, double letra, MedidaLibro& medida) {
    return std::max(1.0, PixelesDe(anchos, p) - MargenCelda) * LetraMedida / letra + medida.Linea(QStringView(), p.negrita);
}

Asiento AsientoDe(const Pedido& p, const std::vector<double>& anchos, double escala, MedidaLibro& medida) {
    Asiento a;
    a.alto = p.alto;
    if (!p.texto) return a;
    a.letra = LetraPuesta(p, escala);
    const double hay = PixelesDe(anchos, p);
    // A text that may wrap keeps wrapping at its blanks even where its
    // ensanchada columns hold it on one line: an office program that shows it
    // wider wraps it rather than running it past its cells.
    a.ajuste = !p.numero && (p.lineas > 1 || !p.partible.isEmpty() || AnchoConMargen(p.ancho, a.letra) > hay);
    // The lines of a wrapped text, as MedidaLibro counts them at its own
    // size in as much room as the cell gives at the text's.
    const int lineas = !a.ajuste ? 1
                       : !p.partible.isEmpty() ? medida.Lineas(p.partible, p.negrita, AnchoParaLineas(p, anchos, a.letra, medida))
                                               : static_cast<int>(std::ceil(p.ancho * a.letra / LetraMedida / std::max(1.0, hay - MargenCelda)));
    a.alto = std::max(a.alto, AltoLinea(a.letra) * lineas + 2.0);
    return a;
}

}  // namespace orv::reportes::hoja
