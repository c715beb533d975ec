// ReservaEntradas.cpp — entries of one size carved from growing blocks.
#include "ReservaEntradas.h"

#include "platform/BloquesFilas.h"

#include <algorithm>
#include <new>

namespace orv {

namespace {
// The first block holds a few dozen entries (a small grid stays small);
// each next one doubles up to 2 MB.  Past those, a grid of many entries
// takes blocks of 8 MB on the system's large pages (ReserveBloque): their
// first writes fault once each 2 MB, not once each 4 kB page, and the room
// a large page's alignment costs stays small beside them.
constexpr std::size_t kPrimerBloque = 4 << 10;
constexpr std::size_t kMayorPequeno = 2 << 20;
constexpr std::size_t kBloqueGrande = 8 << 20;
}  // namespace

ReservaEntradas::~ReservaEntradas() {
    for (const auto& [bloque, bytes] : bloques_) LibereBloque(bloque, bytes);
}

void* ReservaEntradas::Tome(std::size_t bytes, std::size_t alineacion) {
    if (tamano_ == 0 && bytes >= sizeof(Libre) && alineacion <= alignof(std::max_align_t)) {
        pedido_ = bytes;
        const std::size_t a = std::max(alineacion, alignof(Libre));
        tamano_ = (bytes + a - 1) / a * a;
    }
    if (!DeLaReserva(bytes)) return ::operator new(bytes);
    if (Libre* l = libres_) {
        libres_ = l->siguiente;
        return l;
    }
    if (static_cast<std::size_t>(fin_ - proxima_) < tamano_) NuevoBloque();
    void* e = proxima_;
    proxima_ += tamano_;
    return e;
}

void ReservaEntradas::Devuelva(void* entrada, std::size_t bytes) noexcept {
    if (!DeLaReserva(bytes)) {
        ::operator delete(entrada);
        return;
    }
    Libre* l = ::new (entrada) Libre{libres_};
    libres_ = l;
}

void ReservaEntradas::NuevoBloque() {
    const std::size_t ultimo = bloques_.empty() ? 0 : bloques_.back().second;
    const std::size_t bytes = ultimo == 0              ? kPrimerBloque
                              : ultimo < kMayorPequeno ? std::min(ultimo * 2, kMayorPequeno)
                                                       : kBloqueGrande;
    bloques_.reserve(bloques_.size() + 1);   // the block is kept once it is taken
    char* b = static_cast<char*>(ReserveBloque(bytes));
    bloques_.emplace_back(b, bytes);
    proxima_ = b;
    fin_ = b + bytes / tamano_ * tamano_;
}

}  // namespace orv
