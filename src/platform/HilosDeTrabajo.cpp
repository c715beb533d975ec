// HilosDeTrabajo.cpp — threads started as far as the system gives them.
#include "platform/HilosDeTrabajo.h"

#include <system_error>
#include <utility>

namespace orv {

std::atomic<int>& HilosQueQuedanEnPrueba() {
    static std::atomic<int> quedan{-1};
    return quedan;
}

namespace {

// A thread running `trabajo`, as std::thread starts it (it throws
// std::system_error when the system has none to give).
std::thread Arranque(std::function<void()> trabajo) {
    std::atomic<int>& quedan = HilosQueQuedanEnPrueba();
    for (int q = quedan.load(); q >= 0;) {
        if (q == 0) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        if (quedan.compare_exchange_weak(q, q - 1)) break;
    }
    return std::thread(std::move(trabajo));
}

}  // namespace

HilosDeTrabajo::~HilosDeTrabajo() { Junte(); }

std::size_t HilosDeTrabajo::Inicie(std::size_t cuantos, const std::function<void(std::size_t)>& trabajo) {
    hilos_.reserve(hilos_.size() + cuantos);
    for (std::size_t i = 0; i < cuantos; ++i) {
        const std::size_t k = hilos_.size() + 1;
        try {
            hilos_.push_back(Arranque([this, trabajo, k] {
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
        std::swap(e, excepcion_);
    }
    if (e) std::rethrow_exception(e);
}

}  // namespace orv
