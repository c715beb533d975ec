// FilasExcel.cpp — rows put into a sheet after it is laid out (a text too
// tall for one row going on over the rows below it), and the formulas of
// their cells.
#include "LibroExcel.h"

#include <stdexcept>

namespace orv::excel {

void HojaExcel::EscribaFormula(int fila, int col, const std::string& formula, const QString& valor) {
    EscribaValor(fila, col, Valor::Texto(valor));
    if (!valor.isEmpty()) formulas_[Clave(fila, col)] = formula;
}

void HojaExcel::InserteFilas(int fila, int n) {
    if (n <= 0) return;
    Compruebe(fila, 1);
    if (UltimaFila() + n > 1048576) throw std::out_of_range("rows outside the sheet");
    const auto baje = [fila, n](int f) { return f > fila ? f + n : f; };
    // Keyed by cell: the cells below `fila` take their new keys (the order
    // of the keys stays the same).
    const auto bajeClaves = [&](auto& mapa) {
        auto it = mapa.lower_bound(Clave(fila + 1, 1));
        std::vector<std::pair<std::uint64_t, typename std::decay_t<decltype(mapa)>::mapped_type>> movidas;
        for (auto j = it; j != mapa.end(); ++j) movidas.emplace_back(j->first + (std::uint64_t(n) << 14), std::move(j->second));
        mapa.erase(it, mapa.end());
        for (auto& [clave, v] : movidas) mapa.emplace_hint(mapa.end(), clave, std::move(v));
    };
    bajeClaves(celdas_);
    bajeClaves(formulas_);
    // A block over `fila` and the rows below it parts in two around the new rows.
    std::vector<Bloque> bloques;
    for (Bloque b : bloques_) {
        if (b.r.fila1 <= fila && b.r.fila2 > fila) {
            Bloque abajo = b;
            b.r.fila2 = fila;
            abajo.desde += fila + 1 - abajo.r.fila1;
            abajo.r.fila1 = fila + 1 + n;
            abajo.r.fila2 += n;
            bloques.push_back(b);
            bloques.push_back(std::move(abajo));
            continue;
        }
        b.r.fila1 = baje(b.r.fila1);
        b.r.fila2 = baje(b.r.fila2);
        bloques.push_back(std::move(b));
    }
    bloques_ = std::move(bloques);
    // The styles' runs: a run over `fila` lasts over the new rows.
    for (std::size_t c = 0; c < estilos_.size(); ++c) {
        auto& runs = estilos_[c];
        std::vector<std::pair<int, std::uint32_t>> movidas(runs.upper_bound(fila), runs.end());
        runs.erase(runs.upper_bound(fila), runs.end());
        for (const auto& [f, id] : movidas) runs.emplace_hint(runs.end(), f + n, id);
        // Row `fila`'s bottom edge on the last new row, its top edge not on them.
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
    for (Rango& u : uniones_) {
        u.fila1 = baje(u.fila1);
        u.fila2 = baje(u.fila2);
    }
    ordenUniones_.Desordene();
    for (Vinculo& v : vinculos_) v.fila = baje(v.fila);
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
