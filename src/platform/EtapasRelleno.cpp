// EtapasRelleno.cpp — the one hook by which a test holds a refill's steps.
#include "EtapasRelleno.h"

namespace orv {

namespace {

std::function<void(EtapaRelleno, long long)>& Demora() {
    static std::function<void(EtapaRelleno, long long)> d;
    return d;
}

}  // namespace

void FijeDemoraRelleno(std::function<void(EtapaRelleno, long long)> demora) { Demora() = std::move(demora); }

void EmpieceEtapaRelleno(EtapaRelleno etapa, long long fila) {
    if (Demora()) Demora()(etapa, fila);
}

}  // namespace orv
