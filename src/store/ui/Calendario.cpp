// Calendario.cpp — the date picker.
#include "Calendario.h"

#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/EstadoDialogos.h"
#include "store/ui/Formularios.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace orv {

namespace {

// Lets the user pick a date on a month calendar and passes it through FechaCalendario and
// FechaAceptada of DialogosComunes(). MostrarCalendario runs the window through Preguntar and
// settles the final state from the answer: the chosen date with the flag set, or the caller's
// earlier date with the flag cleared. The day colours are per-date formats, rebuilt when the month
// shown changes. ColoresDias has to run before ColorHoy, because it wipes the formats and styles
// that ColorHoy then adds to.
const QString TituloCalendario = QStringLiteral("Calendario de Fechas");

// A style without a case of its own, 3 among them, gets black text and no background.
QTextCharFormat FormatoEstilo(int estilo) {
    QTextCharFormat f;
    switch (estilo) {
    case 1:   // today
        f.setFontWeight(QFont::Bold);
        f.setForeground(Qt::white);
        f.setBackground(QColor(0, 84, 166));
        break;
    case 2:   // weekend
        f.setForeground(QColor(192, 0, 0));
        f.setBackground(QColor(255, 240, 240));
        break;
    default:
        f.setForeground(Qt::black);
        break;
    }
    return f;
}

}  // namespace

Calendario::Calendario(QWidget* padre) : PantallaModal(padre) {
    setWindowTitle(TituloCalendario);
    setModal(true);

    Frame1 = new QGroupBox(TituloCalendario, this);
    CSCalendar1 = new QCalendarWidget(Frame1);
    CSCalendar1->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    CSCalendar1->setFirstDayOfWeek(Qt::Sunday);
    CSCalendar1->setGridVisible(true);
    CSCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The day names as the program writes them, above the seven columns.
    CSCalendar1->setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
    auto* nombres = new QWidget(CSCalendar1);
    auto* filaNombres = new QHBoxLayout(nombres);
    filaNombres->setContentsMargins(1, 2, 1, 2);
    filaNombres->setSpacing(0);
    // The order must match setFirstDayOfWeek above: with Sunday first, "Dom" stands over the first
    // column. Equal stretch and the hidden week-number column keep the seven labels in step with
    // the seven day columns.
    for (const char* d : {"Dom", "Lun", "Mar", "Mié", "Jue", "Vie", "Sáb"}) {
        auto* l = new QLabel(QString::fromUtf8(d), nombres);
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        filaNombres->addWidget(l, 1);
    }
    // In Qt's calendar layout the navigation bar is item 0, so index 1 puts the names between it
    // and the day grid.
    if (auto* caja = qobject_cast<QBoxLayout*>(CSCalendar1->layout())) caja->insertWidget(1, nombres);
    // Every weekday neutral: the per-day styles decide the colours.
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d)
        CSCalendar1->setWeekdayTextFormat(static_cast<Qt::DayOfWeek>(d), FormatoEstilo(3));

    Command2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), this);
    Command2->setToolTip(QStringLiteral(" Aceptar "));
    Command1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    Command1->setToolTip(QStringLiteral(" Cancelar "));
    for (QPushButton* b : {Command2, Command1}) {
        b->setIconSize(QSize(24, 24));
        b->setMinimumSize(64, 36);
        b->setAutoDefault(false);
    }
    Tip1 = new OrvToolTip(this);

    auto* marco = new QVBoxLayout(Frame1);
    marco->addWidget(CSCalendar1);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Frame1);
    todo->addLayout(BotonesCentrados({Command2, Command1}));

    connect(Command2, &QPushButton::clicked, this, &Calendario::Aceptar);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    // Qt sends activated for a double click or Enter on a day, so either one accepts without
    // Command2.
    connect(CSCalendar1, &QCalendarWidget::activated, this, [this](QDate) { Aceptar(); });
    connect(CSCalendar1, &QCalendarWidget::currentPageChanged, this, &Calendario::AlCambiarPagina);

    // Opening.
    AsigneToolTips(this, Tip1);
    EstadoDialogos& e = DialogosComunes();
    // A null or invalid stored date opens the calendar on today.
    const QDate inicial = e.FechaCalendario.isValid() ? e.FechaCalendario : QDate::currentDate();
    CSCalendar1->setSelectedDate(inicial);
    CSCalendar1->setCurrentPage(inicial.year(), inicial.month());
    e.FechaAceptada = false;
    // Called outright because Qt signals only a change of page: when the opening date lies in the
    // month already shown, AlCambiarPagina does not run.
    ColoresCalendario();
    resize(sizeHint().expandedTo(QSize(360, 300)));
}

// Fills estilos_ and the calendar's formats side by side, so that EstiloDia reports what is drawn.
// Days of the neighbouring months visible on the page get no entry, and EstiloDia gives 0 for
// them.
void Calendario::ColoresDias() {
    CSCalendar1->setDateTextFormat(QDate(), QTextCharFormat());   // forget the month shown before
    estilos_.clear();
    const int anio = CSCalendar1->yearShown();
    const int mes = CSCalendar1->monthShown();
    const QDate primero(anio, mes, 1);
    if (!primero.isValid()) return;
    for (int d = 1; d <= primero.daysInMonth(); ++d) {
        const QDate dia(anio, mes, d);
        const int estilo = (dia.dayOfWeek() == Qt::Saturday || dia.dayOfWeek() == Qt::Sunday) ? 2 : 3;
        estilos_.insert(dia, estilo);
        CSCalendar1->setDateTextFormat(dia, FormatoEstilo(estilo));
    }
}

void Calendario::ColorHoy() {
    if (CSCalendar1->yearShown() == Hoy.year() && CSCalendar1->monthShown() == Hoy.month()) {
        // Replaces the style ColoresDias gave the day: a today that falls on a Saturday goes from
        // 2 to 1.
        estilos_.insert(Hoy, 1);
        CSCalendar1->setDateTextFormat(Hoy, FormatoEstilo(1));
    }
}

void Calendario::ColoresCalendario() {
    ColoresDias();
    ColorHoy();
}

// The arguments only decide whether the days are redone; the colouring itself reads the page from
// the calendar. With 0 and 0 just today is coloured again.
void Calendario::AlCambiarPagina(int anio, int mes) {
    if (anio > 0 || mes != 0) {
        CursorEspera espera;
        ColoresDias();
    }
    ColorHoy();
}

void Calendario::Aceptar() {
    EstadoDialogos& e = DialogosComunes();
    // Flag and date are stored before accept(), since MostrarCalendario reads both as soon as
    // exec() returns.
    e.FechaAceptada = true;
    e.FechaCalendario = CSCalendar1->selectedDate();
    accept();
}

void MostrarCalendario(QWidget* padre) {
    EstadoDialogos& e = DialogosComunes();
    e.FechaAceptada = false;
    Pregunta p;
    p.Clase = ClaseDialogo::Fecha;
    p.Titulo = TituloCalendario;
    p.FechaInicial = e.FechaCalendario;
    // Kept because Aceptar writes straight into the shared state, and the caller's date must be
    // there to put back.
    const QDate antes = e.FechaCalendario;
    const Respuesta r = Preguntar(p, [&] {
        Calendario c(padre);
        c.exec();
        Respuesta x;
        x.Aceptada = e.FechaAceptada;
        x.Fecha = e.FechaCalendario;
        return x;
    });
    // An accepted answer with an invalid date counts as a cancel, so the caller's date is
    // restored.
    if (r.Aceptada && r.Fecha.isValid()) {
        e.FechaCalendario = r.Fecha;
        e.FechaAceptada = true;
    } else {
        e.FechaCalendario = antes;
        e.FechaAceptada = false;
    }
}

}  // namespace orv
