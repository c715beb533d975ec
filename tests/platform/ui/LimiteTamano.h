// LimiteTamano.h — a file size limit for tests of writes that do not reach
// the disk: while it lives, every write past `limite` bytes of any file
// fails with EFBIG, as on a full disk (the signal the system sends for
// such writes is ignored), with no special file system and no root.
#pragma once

#include <csignal>

#include <sys/resource.h>

namespace orv::pruebas {

class LimiteTamano {
public:
    explicit LimiteTamano(rlim_t limite) {
        ::getrlimit(RLIMIT_FSIZE, &antes_);
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit r = antes_;
        r.rlim_cur = limite;
        puesto_ = ::setrlimit(RLIMIT_FSIZE, &r) == 0;
    }
    ~LimiteTamano() {
        ::setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, senal_);
    }
    LimiteTamano(const LimiteTamano&) = delete;
    LimiteTamano& operator=(const LimiteTamano&) = delete;
    bool Puesto() const { return puesto_; }

private:
    struct rlimit antes_{};
    void (*senal_)(int) = nullptr;
    bool puesto_ = false;
};

}  // namespace orv::pruebas
