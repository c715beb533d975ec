// Progreso.h — how a long step of calculation or file work says how far it
// has gone, without knowing who shows it: `hecho` of `total` units (total
// 0 when unknown).  An empty callback is allowed and costs nothing.
#pragma once

#include <QtGlobal>

#include <functional>

namespace orv {

using AvisoProgreso = std::function<void(qint64 hecho, qint64 total)>;

inline void Avise(const AvisoProgreso& aviso, qint64 hecho, qint64 total) {
    if (aviso) aviso(hecho, total);
}

}  // namespace orv
