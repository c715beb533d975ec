// ReservaEntradas.h — room for the entries of a grid's sparse maps (a
// cell's own format by row): entries of one size carved one after another
// from blocks, and a freed entry kept for the next one, so that a table
// giving a format of their own to a million cells pays neither a call of
// the allocator nor a page fault for each.  The blocks go back when the
// room itself goes.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace orv {

class ReservaEntradas {
public:
    ReservaEntradas() = default;
    ReservaEntradas(const ReservaEntradas&) = delete;
    ReservaEntradas& operator=(const ReservaEntradas&) = delete;
    ~ReservaEntradas();

    // Room for one entry of `bytes` (the first size asked is the size kept;
    // another size is ordinary room).  std::bad_alloc when there is none.
    void* Tome(std::size_t bytes, std::size_t alineacion);
    // Takes back an entry Tome gave for the same size.
    void Devuelva(void* entrada, std::size_t bytes) noexcept;

private:
    struct Libre {
        Libre* siguiente;
    };
    bool DeLaReserva(std::size_t bytes) const { return bytes == pedido_ && tamano_ != 0; }
    void NuevoBloque();

    std::size_t pedido_ = 0;   // the size of the entries kept
    std::size_t tamano_ = 0;   // ... rounded up for their alignment
    Libre* libres_ = nullptr;
    char* proxima_ = nullptr;  // the next entry of the last block
    char* fin_ = nullptr;
    std::vector<std::pair<void*, std::size_t>> bloques_;
};

// The allocator of a map whose entries live in a ReservaEntradas (none:
// ordinary room).  Maps exchange entries only when they share the room.
template <typename T>
struct EnReserva {
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    ReservaEntradas* reserva = nullptr;

    EnReserva() = default;
    explicit EnReserva(ReservaEntradas* r) noexcept : reserva(r) {}
    template <typename U>
    EnReserva(const EnReserva<U>& o) noexcept : reserva(o.reserva) {}

    T* allocate(std::size_t n) {
        if (n == 1 && reserva) return static_cast<T*>(reserva->Tome(sizeof(T), alignof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1 && reserva) reserva->Devuelva(p, sizeof(T));
        else std::allocator<T>().deallocate(p, n);
    }
    template <typename U>
    bool operator==(const EnReserva<U>& o) const noexcept { return reserva == o.reserva; }
};

}  // namespace orv
