// FilasExcel.cpp — rows put into a sheet after it is laid out (a text too
// tall for one row going on over the rows below it), and the formulas of
// their cells.
#include "LibroExcel.h"

#include <algorithm>
#include <stdexcept>

namespace orv::excel {

void HojaExcel::EscribaFormula(int fila, int col, const std::string& formula, const QString& valor) {
    EscribaValor(fila, col, Valor::Texto(valor));
    if (!valor.isEmpty()) formulas_[Clave(fila, col)] = formula;
}

Rango HojaExcel::Vinculo::DestinoEn(const QString& hoja) const {
    const qsizetype signo = destino.lastIndexOf(QLatin1Char('!'));
    const Rango ninguno{0, 0, 0, 0};
    if (signo < 0) return ninguno;
    QString nombre = destino.left(signo);
    if (nombre.size() >= 2 && nombre.startsWith(QLatin1Char('\'')) && nombre.endsWith(QLatin1Char('\'')))
        nombre = nombre.mid(1, nombre.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (nombre != hoja) return ninguno;
    try {
        return LeaRango(destino.mid(signo + 1).remove(QLatin1Char('$')));
    } catch (const std::invalid_argument&) {
        return ninguno;   // a name, not a cell
    }
}

void HojaExcel::InserteFilas(int fila, int n) { InserteFilas(std::vector<std::pair<int, int>>{{fila, n}}); }

void HojaExcel::InserteFilas(std::vector<std::pair<int, int>> lugares) {
    std::erase_if(lugares, [](const std::pair<int, int>& l) { return l.second <= 0; });
    if (lugares.empty()) return;
    std::sort(lugares.begin(), lugares.end());
    long long total = 0;
    for (const auto& [fila, n] : lugares) {
        Compruebe(fila, 1);
        total += n;
    }
    if (UltimaFila() + total > 1048576) throw std::out_of_range("rows outside the sheet");
    // Where row `f` goes: down by the rows put in after every row above it.
    // Rows are asked for in order mostly, so the place found last is
    // where the search starts.
    std::vector<int> antes(lugares.size() + 1, 0);   // rows put in after the first k places
    for (std::size_t k = 0; k < lugares.size(); ++k) antes[k + 1] = antes[k] + lugares[k].second;
    const auto baje = [&](int f) {
        const auto k = std::lower_bound(lugares.begin(), lugares.end(), std::pair<int, int>{f, 0}) - lugares.begin();
        return f + antes[static_cast<std::size_t>(k)];
    };
    // Keyed by cell: every cell takes its new key in one pass (the order of
    // the keys stays the same).
    const auto bajeClaves = [&](auto& mapa) {
        std::decay_t<decltype(mapa)> nuevo;
        std::size_t k = 0;
        int mas = 0;
        for (auto& [clave, v] : mapa) {
            const int f = static_cast<int>(clave >> 14);
            while (k < lugares.size() && lugares[k].first < f) mas += lugares[k++].second;
            nuevo.emplace_hint(nuevo.end(), clave + (std::uint64_t(mas) << 14), std::move(v));
        }
        mapa = std::move(nuevo);
    };
    bajeClaves(celdas_);
    bajeClaves(formulas_);
    // A block over a place and the rows below it parts around the new rows.
    std::vector<Bloque> bloques;
    bloques.reserve(bloques_.size() + lugares.size());
    for (Bloque b : bloques_) {
        auto k = std::upper_bound(lugares.begin(), lugares.end(), std::pair<int, int>{b.r.fila1 - 1, 1 << 30});
        for (; k != lugares.end() && k->first < b.r.fila2; ++k) {
            Bloque abajo = b;
            b.r.fila2 = k->first;
            abajo.desde += k->first + 1 - abajo.r.fila1;
            abajo.r.fila1 = k->first + 1;
            b.r.fila1 = baje(b.r.fila1);
            b.r.fila2 = baje(b.r.fila2);
            bloques.push_back(b);
            b = std::move(abajo);
        }
        b.r.fila1 = baje(b.r.fila1);
        b.r.fila2 = baje(b.r.fila2);
        bloques.push_back(std::move(b));
    }
    bloques_ = std::move(bloques);
    // The styles' runs: a run over a place lasts over its new rows.
    for (std::size_t c = 0; c < estilos_.size(); ++c) {
        auto& runs = estilos_[c];
        std::map<int, std::uint32_t> movidas;
        for (const auto& [f, id] : runs) movidas.emplace_hint(movidas.end(), baje(f), id);
        runs = std::move(movidas);
        for (const auto& [lugar, n] : lugares) {
            const int fila = baje(lugar);
            // The row's bottom edge on the last new row, its top edge not on them.
            const std::uint32_t id = EstiloEn(fila, static_cast<int>(c) + 1);
            Estilo e = libro_->EstiloN(id);
            if (!(e.bordes & (BordeArriba | BordeAbajo))) continue;
            const std::uint32_t siguiente = EstiloEn(fila + n + 1, static_cast<int>(c) + 1);
            const bool abajo = (e.bordes & BordeAbajo) != 0;
            e.bordes &= static_cast<std::uint8_t>(~BordeAbajo);
            if (abajo) runs[fila] = libro_->Interne(e);
            e.bordes &= static_cast<std::uint8_t>(~BordeArriba);
            runs[fila + 1] = libro_->Interne(e);
            if (abajo) {
                e.bordes |= BordeAbajo;
                runs[fila + n] = libro_->Interne(e);
            }
            runs.emplace(fila + n + 1, siguiente);
        }
    }
    for (Rango& u : uniones_) {
        u.fila1 = baje(u.fila1);
        u.fila2 = baje(u.fila2);
    }
    ordenUniones_.Desordene();
    for (Vinculo& v : vinculos_) v.fila = baje(v.fila);
    // Every link of the workbook to a place of this sheet keeps going to it.
    if (libro_)
        for (int k = 1; k <= libro_->CuentaHojas(); ++k)
            for (Vinculo& v : libro_->Hoja(k).vinculos_) {
                Rango r = v.DestinoEn(nombre_);
                if (r.fila1 < 1 || (baje(r.fila1) == r.fila1 && baje(r.fila2) == r.fila2)) continue;
                r.fila1 = baje(r.fila1);
                r.fila2 = baje(r.fila2);
                QString lugar = Direccion(r.fila1, r.col1);
                if (r.fila2 != r.fila1 || r.col2 != r.col1) lugar += QLatin1Char(':') + Direccion(r.fila2, r.col2);
                v.destino = v.destino.left(v.destino.lastIndexOf(QLatin1Char('!')) + 1) + lugar;
            }
    std::unordered_map<int, double> altos;
    for (const auto& [f, alto] : altos_) altos.emplace(baje(f), alto);
    altos_ = std::move(altos);
    if (area_.Valido()) {
        area_.fila1 = baje(area_.fila1);
        area_.fila2 = baje(area_.fila2);
    }
    if (repetirDesde_ > 0) {
        repetirDesde_ = baje(repetirDesde_);
        repetirHasta_ = baje(repetirHasta_);
    }
    congeladaFila_ = baje(congeladaFila_);
    seleccionFila_ = baje(seleccionFila_);
}

}  // namespace orv::excel
