// TamanosCatalogo.h — the catalogue screens for the test of the smallest
// sizes, made in a file of their own (the catalogue's names and the branch
// screens' cannot meet in one file).
#pragma once

#include <functional>

class QWidget;

namespace orv::pruebas {

// Opens each browse and entry screen of the catalogue in turn and hands it
// to `reduzca` with its name.
void PantallasDelCatalogo(const std::function<void(QWidget&, const char*)>& reduzca);

}  // namespace orv::pruebas
