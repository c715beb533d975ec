// GridExcel.cpp — what a workbook copies from a results grid.
#include "GridExcel.h"

#include "platform/Formatos.h"

#include <algorithm>

namespace orv {

// The limits are clamped before any size is computed: a negative column still leaves column 0, and
// negative rows leave no data. With C = 8, 2 header rows and 10 data rows, the width is 9, giving
// 18 header texts and 90 data texts, with one red flag per data text.
GridExcel::GridExcel(int ultimaColumna, int filasEncabezado, int filas)
    : ultimaColumna_(std::max(0, ultimaColumna)), filasEncabezado_(std::clamp(filasEncabezado, 1, 2)),
      filas_(std::max(0, filas)) {
    const std::size_t ancho = static_cast<std::size_t>(ultimaColumna_ + 1);
    encabezados_.assign(ancho * static_cast<std::size_t>(filasEncabezado_), QString());
    textos_.assign(ancho * static_cast<std::size_t>(filas_), QString());
    rojos_.assign(textos_.size(), 0);
}

// Blank text gives an empty value rather than an empty string. A label skips the number reading
// altogether.
excel::Valor ValorDeTexto(const QString& texto, bool etiqueta) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    double v = 0;
    if (!etiqueta && LeerNumero(t, v)) return excel::Valor::Numero(v);
    return excel::Valor::Texto(t);
}

// `textos_` and `rojos_` stay empty here, so the filling accessors throw through `at()`; only the
// headers can be written.
GridExcel::GridExcel(int ultimaColumna, int filasEncabezado, int filas, std::shared_ptr<const FuenteGrid> fuente)
    : ultimaColumna_(std::max(0, ultimaColumna)), filasEncabezado_(std::clamp(filasEncabezado, 1, 2)),
      filas_(std::max(0, filas)), fuente_(std::move(fuente)) {
    encabezados_.assign(static_cast<std::size_t>(ultimaColumna_ + 1) * static_cast<std::size_t>(filasEncabezado_),
                        QString());
}

namespace {

class ValoresDeGrid final : public excel::FuenteValores {
public:
    ValoresDeGrid(const GridExcel& g, int primeraColumna, const std::vector<int>& etiquetas)
        : g_(g), primera_(primeraColumna), etiqueta_(static_cast<std::size_t>(g.UltimaColumna() + 1), 0) {
        // Label columns become flags indexed by grid column, so each cell needs one lookup;
        // columns outside the grid are ignored.
        for (int c : etiquetas)
            if (c >= 0 && c <= g.UltimaColumna()) etiqueta_[static_cast<std::size_t>(c)] = 1;
    }
    int Filas() const override { return 1 + g_.FilasEncabezado() + g_.Filas(); }
    int Columnas() const override { return g_.UltimaColumna() + 1; }
    // Columns keep their grid number, while rows shift: with 2 header rows, table rows 1 and 2 are
    // headers and row 3 is data row 1. Anything outside, row 0 included, is empty.
    excel::Valor En(int fila, int col) const override {
        const int H = g_.FilasEncabezado();
        if (fila < 1 || col < primera_ || col > g_.UltimaColumna() || fila > H + g_.Filas()) return {};
        if (fila <= H) return ValorDeTexto(g_.Encabezado(fila, col), true);
        const bool etiqueta = etiqueta_[static_cast<std::size_t>(col)] != 0;
        double v = 0;
        // Asking for the number first spares building a text; when the source cannot tell it, the
        // text is read below. Being const, this method gets the reading overload of `Texto`, the
        // one that works with a source.
        if (!etiqueta && g_.NumeroDirecto(col, fila - H, v)) return excel::Valor::Numero(v);
        return ValorDeTexto(g_.Texto(col, fila - H), etiqueta);
    }

private:
    // Held by value, so the table can outlive the caller's grid.
    GridExcel g_;
    int primera_;
    std::vector<char> etiqueta_;
};

}  // namespace

std::shared_ptr<const excel::FuenteValores> TablaDeGrid(const GridExcel& g, int primeraColumna,
                                                        const std::vector<int>& etiquetas) {
    return std::make_shared<ValoresDeGrid>(g, primeraColumna, etiquetas);
}

}  // namespace orv
