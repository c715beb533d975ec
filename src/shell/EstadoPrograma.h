// EstadoPrograma.h — shared state of the main window that other modules
// read: the network mode, the catalogue flag, the help file and the
// wallpaper settings.  (Folders, user, edition and separators live in
// platform/Entorno.h; tool-tip settings in store/ui/Formularios.h.)
#pragma once

#include <QString>

#include <cstdint>

namespace orv {

struct EstadoPrograma {
    // 0 building networks (tab 1), 1 town networks (tab 2).  Set only by
    // the start-up and by the main window's tab strip.
    std::uint8_t ModoRed = 0;
    // 1 while a branch screen uses the catalogue; 0 on every activation of
    // the main window and before the catalogue commands.
    std::uint8_t CatalogoDesdeRamal = 0;
    // The help's contents page.
    QString ArchivoAyuda;

    // Wallpaper settings of the configuration file.
    std::int16_t AlineacionVertical = 0;    // 0 centred, 1 top, 2 bottom
    std::int16_t AlineacionHorizontal = 0;  // 0 left, 1 centred, 2 right
    bool AjustarTapiz = false;
    std::uint8_t EfectoTapiz = 0;           // 0..27
    bool AjusteProporcional = false;
};

EstadoPrograma& Estado();

}  // namespace orv
