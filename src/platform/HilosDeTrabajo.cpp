// HilosDeTrabajo.cpp — threads started as far as the system gives them.
#include "platform/HilosDeTrabajo.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace orv {

// The standard library may answer 0 when the count is unknown; callers still get at least 1.
unsigned SistemaHilos::Nucleos() const { return std::max(1u, std::thread::hardware_concurrency()); }

std::thread SistemaHilos::Arranque(std::function<void()> trabajo) { return std::thread(std::move(trabajo)); }

namespace {

SistemaHilos& Propio() {
    static SistemaHilos propio;
    return propio;
}

std::atomic<SistemaHilos*>& EnUso() {
    static std::atomic<SistemaHilos*> enUso{&Propio()};
    return enUso;
}

}  // namespace

SistemaHilos& ElSistemaHilos() { return *EnUso().load(); }

// Null puts the built-in one back. The previous pointer is returned so that a caller can restore
// it; nothing here owns or deletes either.
SistemaHilos* PongaSistemaHilos(SistemaHilos* sistema) { return EnUso().exchange(sistema ? sistema : &Propio()); }

// Destroying a joinable std::thread would end the process, and the workers use `this`. An
// exception not collected by Espere() is dropped here.
HilosDeTrabajo::~HilosDeTrabajo() { Junte(); }

std::size_t HilosDeTrabajo::Inicie(std::size_t cuantos, const std::function<void(std::size_t)>& trabajo) {
    // Room first: a push_back that had to grow could throw while holding a running thread.
    hilos_.reserve(hilos_.size() + cuantos);
    for (std::size_t i = 0; i < cuantos; ++i) {
        // Numbers start at 1 and go on across calls: with two threads held, the next gets 3.
        const std::size_t k = hilos_.size() + 1;
        try {
            hilos_.push_back(ElSistemaHilos().Arranque([this, trabajo, k] {
                // An exception leaving a thread's function would call std::terminate; the first is
                // kept for Espere().
                try {
                    trabajo(k);
                } catch (...) {
                    const std::lock_guard<std::mutex> l(m_);
                    if (!excepcion_) excepcion_ = std::current_exception();
                }
            }));
        } catch (const std::exception&) {
            break;   // no thread to be had (or no memory for one): the ones there are share the work
        }
    }
    return hilos_.size();
}

void HilosDeTrabajo::Junte() {
    for (std::thread& t : hilos_)
        if (t.joinable()) t.join();
    hilos_.clear();
}

void HilosDeTrabajo::Espere() {
    Junte();
    std::exception_ptr e;
    {
        const std::lock_guard<std::mutex> l(m_);
        // Swapped out, so a later Espere() does not throw it again.
        std::swap(e, excepcion_);
    }
    if (e) std::rethrow_exception(e);
}

}  // namespace orv
