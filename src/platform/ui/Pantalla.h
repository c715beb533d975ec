// Pantalla.h — the base of every screen of the program.
#pragma once

#include "platform/ui/Ventanas.h"

#include <QDialog>
#include <QMainWindow>

namespace orv {

// A screen whose controls' signals reach its own slots.  As the screen
// goes, every connection from its controls to it is cut before the base
// destructor takes the controls down (a grid loses the focus as its window
// closes, a box ends its edit, a child tells it is destroyed), so no slot
// of the half-destroyed screen runs on their signals.  Every screen derives
// from it, so a new one cannot forget the rule.
template <class Base>
class PantallaDe : public Base {
public:
    using Base::Base;
    ~PantallaDe() override { DesconecteControles(this); }
};

// A modal screen (every screen but the main window).
using PantallaModal = PantallaDe<QDialog>;
// The main window.
using VentanaPrincipal = PantallaDe<QMainWindow>;

}  // namespace orv
