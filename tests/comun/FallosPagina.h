// FallosPagina.h — the memory a piece of work takes anew from the system,
// counted as the pages it touches for the first time (the minor page faults
// of the calling thread), with the allocator giving every block from 64 KB
// up straight from the system and taking it back when freed, and keeping no
// freed memory at the top of its heap: as it does on every machine with the
// blocks of a large picture (past 32 MB), so that a small picture shows what
// a large one costs.  A buffer kept and reused faults once; a buffer freed
// and allocated again faults every time.  Made at the start of a test,
// before the blocks it counts are first allocated.
#pragma once

#include <malloc.h>
#include <sys/resource.h>

namespace orv::pruebas {

class FallosPagina {
public:
    static constexpr int kUmbral = 64 * 1024;
    FallosPagina() {
        mallopt(M_MMAP_THRESHOLD, kUmbral);
        mallopt(M_TRIM_THRESHOLD, kUmbral);
        mallopt(M_TOP_PAD, 0);
        inicio_ = Ahora();
    }
    ~FallosPagina() {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        mallopt(M_TOP_PAD, 128 * 1024);
    }
    FallosPagina(const FallosPagina&) = delete;
    FallosPagina& operator=(const FallosPagina&) = delete;

    // Pages touched for the first time since the count began (or was begun again).
    long Fallos() const { return Ahora() - inicio_; }
    void Reinicie() { inicio_ = Ahora(); }

    // The pages of `bytes` bytes, rounded up.
    static long Paginas(long long bytes) { return static_cast<long>((bytes + 4095) / 4096); }

private:
    static long Ahora() {
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        return u.ru_minflt;
    }
    long inicio_ = 0;
};

}  // namespace orv::pruebas
