// FormatosCeldas.h — the cells' own formats of a grid.
//
// Every distinct format a cell holds lives once in the grid's table of them
// (TablaFormatos), counted by the cells and holders that use it and let go
// when none does.  A column keeps its cells with a format of their own as
// (row, index of the format) pairs sorted by row: 8 bytes a cell.  The
// pairs are kept in runs of at most kTrozo, so that a cell set out of row
// order shifts one run, not the whole column, and a setting over many rows
// (a block, a whole column, rows put back after a move) is merged into the
// runs in one pass.  Rows below 1 (the header rows) never move.
#pragma once

#include "TiposSpread.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace orv {

class TablaFormatos {
public:
    static constexpr uint32_t Ninguno = std::numeric_limits<uint32_t>::max();

    TablaFormatos() = default;
    TablaFormatos(const TablaFormatos&) = delete;
    TablaFormatos& operator=(const TablaFormatos&) = delete;

    const Formato& operator[](uint32_t i) const { return *e_[i].formato; }
    // A new entry holding `f`, with one use (its caller's).
    uint32_t Agregue(Formato f);
    void Retenga(uint32_t i) { ++e_[i].usos; }
    // Gives back one use; the last one lets the format go.
    void Suelte(uint32_t i) {
        if (--e_[i].usos == 0) Libere(i);
    }
    // The formats held now.
    std::size_t EnUso() const { return e_.size() - libres_.size(); }

private:
    void Libere(uint32_t i);
    struct Entrada {
        std::unique_ptr<const Formato> formato;   // its address stays while it is held
        uint32_t usos = 0;
    };
    std::vector<Entrada> e_;
    std::vector<uint32_t> libres_;
};

// A cell with a format of its own: its row and the index of its format.
struct FilaFormato {
    int fila;
    uint32_t formato;
};

// Rows taken out of a column for a move, a swap or a sort, by their offset
// from the first row taken; each holds one use of its format, given back if
// the rows are not put back.
struct FormatosExtraidos {
    std::vector<std::pair<int, uint32_t>> filas;
    TablaFormatos* tabla = nullptr;

    FormatosExtraidos() = default;
    FormatosExtraidos(FormatosExtraidos&& o) noexcept : filas(std::move(o.filas)), tabla(o.tabla) { o.filas.clear(); }
    FormatosExtraidos& operator=(FormatosExtraidos&& o) noexcept {
        if (this != &o) {
            Suelte();
            filas = std::move(o.filas);
            o.filas.clear();
            tabla = o.tabla;
        }
        return *this;
    }
    ~FormatosExtraidos() { Suelte(); }

private:
    void Suelte() {
        if (tabla)
            for (const auto& p : filas) tabla->Suelte(p.second);
        filas.clear();
    }
};

class FormatosCeldas {
public:
    static constexpr std::size_t kTrozo = 1024;   // the most pairs of one run

    // Every column of a grid keeps its pairs against the grid's one table.
    explicit FormatosCeldas(TablaFormatos& tabla) : tabla_(&tabla) {}
    FormatosCeldas(FormatosCeldas&& o) noexcept;
    FormatosCeldas& operator=(FormatosCeldas&& o) noexcept;
    FormatosCeldas(const FormatosCeldas&) = delete;
    FormatosCeldas& operator=(const FormatosCeldas&) = delete;
    ~FormatosCeldas() { Limpiar(); }

    // The index of the row's format, or nullptr (valid until the next change).
    const uint32_t* Buscar(int fila) const;
    bool Vacio() const { return trozos_.empty(); }

    // True when pred(formato) holds for some row in desde..hasta.
    template <class P>
    bool Alguna(int desde, int hasta, P&& pred) const {
        if (trozos_.empty() || desde > hasta) return false;
        const Lugar a = Inferior(desde);
        for (std::size_t t = a.t, i = a.i; t < trozos_.size(); ++t, i = 0)
            for (const std::vector<FilaFormato>& v = trozos_[t]; i < v.size(); ++i) {
                if (v[i].fila > hasta) return false;
                if (pred(v[i].formato)) return true;
            }
        return false;
    }

    // The row takes `formato` (one use of it taken here); its earlier one is given back.
    void Fijar(int fila, uint32_t formato);
    // Rows desde..hasta hold none.
    void Borrar(int desde, int hasta);
    // The rows desde..hasta written anew: f(viejas, nuevas) is given the
    // pairs held there, in row order, and appends to `nuevas` the pairs to
    // hold there, in row order and within desde..hasta, taking one use of
    // each one's format; the uses of the old pairs are given back after.
    template <class F>
    void Reescriba(int desde, int hasta, F&& f) {
        if (desde > hasta) return;
        const Lugar a = Inferior(desde), b = Superior(hasta);
        std::vector<FilaFormato> viejas = Copie(a, b);
        std::vector<FilaFormato> nuevas;
        f(static_cast<const std::vector<FilaFormato>&>(viejas), nuevas);
        Reemplace(a, b, nuevas);
        for (const FilaFormato& p : viejas) tabla_->Suelte(p.formato);
    }

    // Rows from `en` (1 or more) move down by n.
    void Insertar(int en, int n);
    // Rows en..en+n-1 go; the rows below move up by n.
    void Eliminar(int en, int n);
    // Drops every row above `ultima` (header rows stay).
    void Truncar(int ultima);
    void Limpiar();
    // Takes rows desde..hasta out, keyed by their offset from `desde`.
    FormatosExtraidos Extraer(int desde, int hasta);
    // Puts rows taken out (in any order of offsets) back at `destino`,
    // replacing what is there.
    void Poner(int destino, FormatosExtraidos&& e);

    // The pairs written or moved so far (the work the changes cost).
    uint64_t Movimientos() const { return movimientos_; }

private:
    // A place between pairs: run t, pair i of it.
    struct Lugar {
        std::size_t t = 0, i = 0;
    };
    std::size_t TrozoDe(int fila) const;
    // The first pair of a row >= fila, or (pasada) of a row > fila.
    Lugar Donde(int fila, bool pasada) const;
    Lugar Inferior(int fila) const { return Donde(fila, false); }
    Lugar Superior(int fila) const { return Donde(fila, true); }
    std::vector<FilaFormato> Copie(Lugar a, Lugar b);
    // The pairs between a and b become `nuevas`.
    void Reemplace(Lugar a, Lugar b, const std::vector<FilaFormato>& nuevas);
    void Desplace(int desde, int n);   // rows >= desde move by n
    void Parta(std::size_t t);

    TablaFormatos* tabla_;                           // the grid's, never null
    std::vector<std::vector<FilaFormato>> trozos_;   // runs in row order, none empty
    std::vector<int> primeras_;                      // each run's first row
    uint64_t movimientos_ = 0;
};

}  // namespace orv
