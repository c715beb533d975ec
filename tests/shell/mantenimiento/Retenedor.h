// Retenedor.h — another program that holds a file, for the tests of the
// clean-up of leftovers: a child process that opens, locks or maps the file
// as told and keeps it so until it is let go.
#pragma once

#include <QByteArray>

#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orv::pruebas {

// How another program holds a file.
enum class Como { Posix, Ofd, Flock, Abierto, SoloLectura, OtraCuenta, Mapeado };

// Another process that holds `ruta` as told, until it lets go.  Several
// let go in the reverse order they were made (each later one holds a copy
// of the earlier ones' pipes, which keeps them waiting).
class Retenedor {
public:
    Retenedor(const QByteArray& ruta, Como como) {
        int listo[2], fin[2];
        if (::pipe(listo) != 0) return;
        if (::pipe(fin) != 0) return;
        hijo_ = ::fork();
        if (hijo_ == 0) {
            ::close(listo[0]);
            ::close(fin[1]);
            const bool lectura = como == Como::SoloLectura || como == Como::OtraCuenta;
            int fd = ::open(ruta.constData(), lectura ? O_RDONLY : O_RDWR);
            struct flock candado{};
            candado.l_type = F_WRLCK;
            candado.l_whence = SEEK_SET;
            bool bien = fd >= 0;
            if (como == Como::Posix) bien = bien && ::fcntl(fd, F_SETLK, &candado) == 0;
            if (como == Como::Ofd) bien = bien && ::fcntl(fd, F_OFD_SETLK, &candado) == 0;
            if (como == Como::Flock) bien = bien && ::flock(fd, LOCK_SH) == 0;
            if (como == Como::OtraCuenta && ::geteuid() == 0) bien = bien && ::setgid(65534) == 0 && ::setuid(65534) == 0;
            if (como == Como::Mapeado) {
                // A shared mapping outlives the descriptor it was made from.
                bien = bien && ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0) != MAP_FAILED && ::close(fd) == 0;
                fd = -1;
            }
            const char b = bien ? 'y' : 'n';
            if (::write(listo[1], &b, 1) != 1) std::_Exit(2);
            char x;
            (void)::read(fin[0], &x, 1);   // until told to end
            std::_Exit(0);
        }
        ::close(listo[1]);
        ::close(fin[0]);
        fin_ = fin[1];
        char b = 0;
        listo_ = hijo_ > 0 && ::read(listo[0], &b, 1) == 1 && b == 'y';
        ::close(listo[0]);
    }
    ~Retenedor() { Suelte(); }
    Retenedor(const Retenedor&) = delete;
    Retenedor& operator=(const Retenedor&) = delete;

    bool Listo() const { return listo_; }
    // Lets go: the process ends.
    void Suelte() {
        if (fin_ >= 0) ::close(fin_);
        fin_ = -1;
        if (hijo_ > 0) ::waitpid(hijo_, nullptr, 0);
        hijo_ = -1;
    }

private:
    pid_t hijo_ = -1;
    int fin_ = -1;
    bool listo_ = false;
};

}  // namespace orv::pruebas
