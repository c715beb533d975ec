// ArchivosEnUso.h — which of some files other processes hold open, seen in
// one look at every visible process.
//
// A process holds a file while one of its descriptors is open on it, one
// of its mappings maps it (a mapping stays after its descriptor is closed)
// or a lock is held on it.  All are read from /proc: each process's
// descriptors (/proc/PID/fd) and its list of mappings (/proc/PID/maps),
// checked against the mapped file itself (/proc/PID/map_files, open to the
// administrator) where the list names it by another device number, and the
// system's table of locks (/proc/locks), which shows every lock, whoever
// holds it.
// Run as the administrator this sees every process; run by a user it sees
// that user's own (the only ones the system lets it look into).  However
// many files are looked for, every process is looked at once.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <unordered_set>
#include <vector>

namespace orv {

class ArchivosEnUso {
public:
    // Looks once at every process, this one included, for the files
    // `buscados` (as stat gave them).
    explicit ArchivosEnUso(const std::vector<struct stat>& buscados);

    // Whether another process holds `archivo` (one of those looked for).
    bool Abierto(const struct stat& archivo) const;

private:
    struct Clave {
        dev_t dispositivo;
        ino_t nodo;
        bool operator==(const Clave&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Clave& c) const noexcept {
            return std::hash<unsigned long long>()(static_cast<unsigned long long>(c.nodo) * 1000003ULL ^
                                                   static_cast<unsigned long long>(c.dispositivo));
        }
    };
    struct Hallazgos {
        std::unordered_set<Clave, Hash> abiertos;
        std::unordered_set<ino_t> nodosMapeados;
    };
    void LeaProceso(int proceso, Hallazgos& h) const;
    void LeaCandados();

    std::unordered_set<Clave, Hash> buscados_;
    std::unordered_set<ino_t> nodosBuscados_;
    std::unordered_set<Clave, Hash> abiertos_;
    // Inode numbers mapped or locked somewhere: the mapping list and the
    // lock table name each file by the device of its file system, which on
    // some file systems is not the one stat gives, so a match of the inode
    // number alone counts (the safe side: such a file stays).
    std::unordered_set<ino_t> nodosMapeados_;
};

}  // namespace orv
