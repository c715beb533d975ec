// RangoCampo.h — the range rule of one number field: its caption in
// messages, its limits and the decimals it keeps.  Each subsystem lists its
// fields in one table (RangosAcueducto, RangosProyecto) that the screens'
// boxes and cells, the block fills, the file's save and its load all use,
// so that what a screen accepts is saved and what is saved opens again.
#pragma once

#include <QString>

namespace orv {

struct RangoCampo {
    const char* Nombre;  // the field's caption in messages
    double Minimo;
    double Maximo;
    int Decimales;       // decimals a value keeps (boxes, cells, file)
};

// True when v is a finite number that, at the field's decimals, lies within
// its limits (whole-number fields round halves to even, as the loaders read
// them; the others with RoundOrv).
bool DentroDeRango(const RangoCampo& r, double v);

// A limit in the program's own form ("9999999999.99", "-99999.99", "32767")
// for the number cells.
QString LimiteCelda(double limite, int decimales);

// "Longitud Real = -5,00" + line feed + "El Valor debe estar entre 0,00 y
// 9.999.999.999,99...": the reason a value is refused, in the locale's form.
QString MensajeFueraDeRango(const RangoCampo& r, double v);

}  // namespace orv
