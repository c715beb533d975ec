// Calendario.h — the date picker "Calendario de Fechas": a month calendar
// opened from the date fields of the data screens of both network kinds and
// of the workbook options.
//
// Caller's protocol: put the date in DialogosComunes().FechaCalendario
// (EstadoDialogos.h), call MostrarCalendario(), then read
// DialogosComunes().FechaAceptada; when true, take FechaCalendario and reset
// the flag.  When false, FechaCalendario still holds the caller's date.
#pragma once

#include <QDate>
#include <QDialog>
#include <QHash>
#include "platform/ui/Pantalla.h"

class QCalendarWidget;
class QGroupBox;
class QLabel;
class QPushButton;

namespace orv {

class OrvToolTip;

class Calendario : public PantallaModal {
    Q_OBJECT
public:
    explicit Calendario(QWidget* padre = nullptr);

    QGroupBox* Frame1;
    QCalendarWidget* CSCalendar1;
    QPushButton* Command2;   // Aceptar
    QPushButton* Command1;   // Cancelar
    OrvToolTip* Tip1;

    // Today as the colouring sees it (the real today unless a test sets it).
    QDate Hoy = QDate::currentDate();

    // Day styles of the month shown: 1 today, 2 Saturday and Sunday, 3 others.
    void ColoresCalendario();
    int EstiloDia(const QDate& dia) const { return estilos_.value(dia, 0); }

private:
    void ColoresDias();     // style 2 or 3 for every day of the month shown
    void ColorHoy();        // style 1 for today when its month is shown
    void AlCambiarPagina(int anio, int mes);
    void Aceptar();

    QHash<QDate, int> estilos_;
};

// Shows the date picker through the dialog seam (a test answers it with
// Guion().Fecha(...) or Guion().Cancelar(), or drives the real window).
void MostrarCalendario(QWidget* padre);

}  // namespace orv
