// Another program that renames its own file over a database file at the
// instant the program writes it (a synchronised folder), made at the
// engine's own boundary (AperturasMotor.h).  The connections opened while
// it stands are watched; once armed, the next time the engine opens the
// journal of the watched file (the first page of a write is about to
// change), the other file is renamed over it, once.
#pragma once

#include "AperturasMotor.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace orv::pruebas {

class RenombreAlEscribir {
public:
    RenombreAlEscribir() = default;

    // At the next journal opened for `archivo`, `otro` is renamed over it.
    void Arme(const QString& otro, const QString& archivo) {
        otro_ = QFile::encodeName(QFileInfo(otro).absoluteFilePath()).toStdString();
        archivo_ = QFile::encodeName(QFileInfo(archivo).absoluteFilePath()).toStdString();
        diario_ = "/" + QFile::encodeName(QFileInfo(archivo).fileName()).toStdString() + "-journal";
        hechos_ = 0;
    }
    void Desarme() { diario_.clear(); }
    // How many renames were made (1 once the write met it).
    int Hechos() const { return hechos_; }

private:
    void Oiga(const char* nombre, int banderas) {
        if (!(banderas & SQLITE_OPEN_MAIN_JOURNAL) || !nombre || diario_.empty()) return;
        const std::size_t n = std::strlen(nombre);
        if (n < diario_.size() || std::strcmp(nombre + n - diario_.size(), diario_.c_str()) != 0) return;
        diario_.clear();
        if (std::rename(otro_.c_str(), archivo_.c_str()) == 0) ++hechos_;
        else ADD_FAILURE() << "the other program could not rename " << otro_ << " over " << archivo_;
    }

    std::string otro_, archivo_, diario_;
    int hechos_ = 0;
    AperturasMotor aperturas_{[this](const char* nombre, int banderas) { Oiga(nombre, banderas); }};
};

}  // namespace orv::pruebas
