// SistemaHilosPrueba.h — a machine's threads as a test wants them, put in
// the place of the system's own while the object lives: it gives so many
// more threads and no more (as a system at its thread limit does), says it
// has so many cores, and may give each new thread the core until its job
// is done before the thread that started it goes on (the order of a busy
// machine that runs the newest thread first).
#pragma once

#include "platform/HilosDeTrabajo.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace orv::pruebas {

class SistemaHilosPrueba : public SistemaHilos {
public:
    enum class Orden { ElQueArranca, ElNuevoPrimero };

    // `quedan` more threads (negative: as many as asked for); `nucleos`
    // cores said (0: those of the system it stands in for).
    explicit SistemaHilosPrueba(int quedan, Orden orden = Orden::ElQueArranca, unsigned nucleos = 0)
        : quedan_(quedan), orden_(orden), nucleos_(nucleos), anterior_(PongaSistemaHilos(this)) {}
    ~SistemaHilosPrueba() override { PongaSistemaHilos(anterior_); }
    SistemaHilosPrueba(const SistemaHilosPrueba&) = delete;
    SistemaHilosPrueba& operator=(const SistemaHilosPrueba&) = delete;

    // From now on `n` more threads (negative: as many as asked for).
    void Quedan(int n) { quedan_.store(n); }

    unsigned Nucleos() const override { return nucleos_ > 0 ? nucleos_ : anterior_->Nucleos(); }

    std::thread Arranque(std::function<void()> trabajo) override {
        for (int q = quedan_.load(); q >= 0;) {
            if (q == 0) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            if (quedan_.compare_exchange_weak(q, q - 1)) break;
        }
        if (orden_ == Orden::ElQueArranca) return std::thread(std::move(trabajo));
        // The new thread runs its job to the end; only then is it handed
        // back (its join then waits for nothing).
        auto fin = std::make_shared<std::promise<void>>();
        std::future<void> hecho = fin->get_future();
        std::thread t([trabajo = std::move(trabajo), fin] {
            struct Avise {
                std::promise<void>& p;
                ~Avise() { p.set_value(); }
            } avise{*fin};
            trabajo();
        });
        hecho.wait();
        return t;
    }

private:
    std::atomic<int> quedan_;
    const Orden orden_;
    const unsigned nucleos_;
    SistemaHilos* const anterior_;
};

}  // namespace orv::pruebas
