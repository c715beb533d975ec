// The engine's opens of files, heard at the engine's own boundary: a file
// system in front of the usual one that tells `oyente` the name and the
// kind (SQLITE_OPEN_MAIN_JOURNAL, SQLITE_OPEN_SUBJOURNAL, ...) of every file
// the engine opens, before it opens it, for the connections opened while it
// stands as the default.  One stands at a time.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <utility>

namespace orv::pruebas {

class AperturasMotor {
public:
    using Oyente = std::function<void(const char* nombre, int banderas)>;

    explicit AperturasMotor(Oyente oyente) {
        if (!usual_) {
            usual_ = sqlite3_vfs_find(nullptr);
            propio_ = *usual_;
            propio_.zName = "orv_aperturas_motor";
            propio_.xOpen = &Abra;
        }
        oyente_ = std::move(oyente);
        sqlite3_vfs_register(&propio_, 1);
    }
    ~AperturasMotor() {
        sqlite3_vfs_register(usual_, 1);
        oyente_ = nullptr;
    }
    AperturasMotor(const AperturasMotor&) = delete;
    AperturasMotor& operator=(const AperturasMotor&) = delete;

private:
    static int Abra(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int banderas, int* salida) {
        if (oyente_) oyente_(nombre, banderas);
        return usual_->xOpen(usual_, nombre, f, banderas, salida);
    }

    static inline sqlite3_vfs* usual_ = nullptr;
    static inline sqlite3_vfs propio_{};
    static inline Oyente oyente_;
};

}  // namespace orv::pruebas
