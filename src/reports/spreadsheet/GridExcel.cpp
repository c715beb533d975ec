#include "GridExcel.h"

#include "platform/Formatos.h"

#include <algorithm>

namespace orv {

GridExcel::GridExcel(int ultimaColumna, int filasEncabezado, int filas)
    : ultimaColumna_(std::max(0, ultimaColumna)), filasEncabezado_(std::clamp(filasEncabezado, 1, 2)),
      filas_(std::max(0, filas)) {
    const std::size_t ancho = static_cast<std::size_t>(ultimaColumna_ + 1);
    encabezados_.assign(ancho * static_cast<std::size_t>(filasEncabezado_), QString());
    textos_.assign(ancho * static_cast<std::size_t>(filas_), QString());
    rojos_.assign(textos_.size(), 0);
}

excel::Valor ValorDeTexto(const QString& texto, bool etiqueta) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    double v = 0;
    if (!etiqueta && LeerNumero(t, v)) return excel::Valor::Numero(v);
    return excel::Valor::Texto(t);
}

excel::TablaValores TablaDeGrid(const GridExcel& g, int primeraColumna, const std::vector<int>& etiquetas,
                                const AvisoProgreso& aviso) {
    const int C = g.UltimaColumna();
    const int H = g.FilasEncabezado();
    std::vector<char> esEtiqueta(static_cast<std::size_t>(C + 1), 0);
    for (int c : etiquetas)
        if (c >= 0 && c <= C) esEtiqueta[static_cast<std::size_t>(c)] = 1;
    excel::TablaValores t;
    t.Redimensionar(1 + H + g.Filas(), C + 1);
    for (int h = 1; h <= H; ++h)
        for (int c = primeraColumna; c <= C; ++c) t.En(h, c) = ValorDeTexto(g.Encabezado(h, c), true);
    for (int r = 1; r <= g.Filas(); ++r) {
        for (int c = primeraColumna; c <= C; ++c)
            t.En(H + r, c) = ValorDeTexto(g.Texto(c, r), esEtiqueta[static_cast<std::size_t>(c)] != 0);
        AviseFila(aviso, r, g.Filas());
    }
    return t;
}

}  // namespace orv
