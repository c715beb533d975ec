// HilosDeTrabajo.h — the threads a piece of work is shared with, when the
// calling thread can also do it alone: as many as the system gives (none
// at all when its address space or its thread limit is reached), each
// waited for on every way out.  Every place that starts several threads
// starts them here.  Links no Qt.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orv {

class HilosDeTrabajo {
public:
    HilosDeTrabajo() = default;
    HilosDeTrabajo(const HilosDeTrabajo&) = delete;
    HilosDeTrabajo& operator=(const HilosDeTrabajo&) = delete;
    // Waits for every thread started (an exception of theirs is dropped:
    // the way out that got here had its own).
    ~HilosDeTrabajo();

    // Starts up to `cuantos` more threads, the k-th of all started here
    // (from 1: the calling thread is the 0th) running trabajo(k); stops at
    // the first the system cannot start and never throws for it.  Returns
    // how many threads run now, those started before included: the work of
    // the others falls to the threads there are.
    std::size_t Inicie(std::size_t cuantos, const std::function<void(std::size_t)>& trabajo);
    std::size_t Cuantos() const { return hilos_.size(); }
    // Waits for every thread started, then throws the first exception one
    // of them ended with.
    void Espere();

private:
    void Junte();

    std::vector<std::thread> hilos_;
    std::mutex m_;
    std::exception_ptr excepcion_;
};

// Test seam: how many more threads the system gives (negative: as many as
// it can); each one started takes one, and with none left a start fails
// as it does when the system has no thread to give.
std::atomic<int>& HilosQueQuedanEnPrueba();

}  // namespace orv
