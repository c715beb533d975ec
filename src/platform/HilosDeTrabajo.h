// HilosDeTrabajo.h — the threads a piece of work is shared with, when the
// calling thread can also do it alone: as many as the system gives (none
// at all when its address space or its thread limit is reached), each
// waited for on every way out.  Every place that starts several threads
// starts them here.  Links no Qt.
#pragma once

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

// The system's threads as the program asks for them: the cores work may be
// shared among, and a thread started to run a job.  Every thread the program
// starts of its own (the stored pictures' reader, the background work of a
// screen, the threads of HilosDeTrabajo; only the one Qt's painter keeps in
// its global pool, taken at the start by main, aside) and every count of
// cores it shares work by comes from the one in use (the system's own, or
// another put in its place: a system that gives fewer threads, or gives a
// new thread the core before the one that started it goes on), and
// whoever asks for a thread does the work itself when none is given.
class SistemaHilos {
public:
    virtual ~SistemaHilos() = default;
    // The cores the system has (at least 1).
    virtual unsigned Nucleos() const;
    // A thread running `trabajo`; throws std::system_error when the system
    // has no thread to give, as std::thread does.
    virtual std::thread Arranque(std::function<void()> trabajo);
};

// The system in use.
SistemaHilos& ElSistemaHilos();
// Puts `sistema` in use (nullptr: the system's own); returns the one that
// was, to be put back.  Threads already started keep running.
SistemaHilos* PongaSistemaHilos(SistemaHilos* sistema);

}  // namespace orv
