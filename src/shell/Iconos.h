// Iconos.h — the pictures of the main window's tools and the program's
// artwork, drawn by the program itself.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace orv {

QIcon IconoHerramienta(const QString& id);
QIcon IconoPrograma();
// The artwork of the about box.
QPixmap ArtePrograma(int ancho, int alto);

}  // namespace orv
