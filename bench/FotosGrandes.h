// FotosGrandes.h — the large pictures of the picture benches: twenty
// pictures of 32 megapixels (6,532 x 4,900, a BMP of 96 MB each) in a
// pattern, picture k with its first point (k, k, k), written into a
// catalogue file with SQLite directly.
#pragma once

#include "platform/DecodificacionImagen.h"

#include <QImage>
#include <QString>

#include <sqlite3.h>

#include <cstdlib>
#include <functional>

namespace orv::banco {

constexpr int kFotosGrandes = 20, kAnchoGrande = 6532, kAltoGrande = 4900;

inline QImage BaseGrande() {
    QImage base(kAnchoGrande, kAltoGrande, QImage::Format_RGB32);
    for (int y = 0; y < kAltoGrande; ++y) {
        auto* p = reinterpret_cast<QRgb*>(base.scanLine(y));
        for (int x = 0; x < kAnchoGrande; ++x) p[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    return base;
}

// Runs `sql` once per picture, in one transaction of the file `ruta`;
// `enlace` binds picture k's values (its BMP bytes given) before each run.
inline void EscribaFotosGrandes(const QString& ruta, const char* sql,
                                const std::function<void(sqlite3_stmt*, int k, const QByteArray& bmp)>& enlace) {
    sqlite3* db = nullptr;
    sqlite3_open(ruta.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    QImage base = BaseGrande();
    for (int k = 0; k < kFotosGrandes; ++k) {
        base.setPixel(0, 0, qRgb(k, k, k));
        enlace(st, k, CodifiqueBmp(base));
        if (sqlite3_step(st) != SQLITE_DONE) std::abort();
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace orv::banco
