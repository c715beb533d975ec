// PruebasUi.h — support shared by the widget tests: the gtest main with a
// QApplication (offscreen), the strict dialog script, and small helpers.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/ui/Dialogos.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

class QWidget;

namespace orv {

// What a failing check prints of a question asked: its kind, its title or
// heading, its text.
void PrintTo(const Pregunta& pregunta, std::ostream* os);

}  // namespace orv

namespace orv::pruebas {

// Whether the questions asked so far (Guion().Preguntas) are of the kinds
// `esperadas`, in that order.  When not: the first that differs, the one
// expected and the one asked, and every question asked.
::testing::AssertionResult PreguntasDeClases(std::initializer_list<ClaseDialogo> esperadas);

// Whether two pictures are the same point for point (their colours, whatever
// their formats).  When not: their sizes, or how many points differ and the
// first of them with both colours.
::testing::AssertionResult MismaImagenPrueba(const char* a, const char* b, const QImage& x, const QImage& y);

// Clears the dialog script (strict, desktop intercepted) between tests.
void ReinicieGuion();

// Waits for pending events (and deferred deletes) to be processed.
void Procese(int milisegundos = 0);

// Waits until every stored picture asked for has been read off the
// interface thread and its answer handed to the screen that asked; the
// screens' repaints that ask for more are waited for too.
void EspereFotos();

// With ORV_CAPTURAS set to a folder, saves a picture of `w` there as
// `nombre`.png, to be looked at; does nothing otherwise.
void Captura(QWidget* w, const QString& nombre);

// Drives a save dialog of the program (`w`, shown by PedirArchivoGuardar)
// as a user does: types `nombre` in its file-name box and presses Enter.
// When the dialog asks before replacing a file, the question is answered
// "Sí" (`reemplazar`) or "No"; after "No" the dialog is closed with Escape.
// Returns the text of that question, empty when none was asked.
QString EscribaEnDialogoGuardar(QWidget* w, const QString& nombre, bool reemplazar = false);

// Chooses the type `tipo` (0 the first) in the "Ficheros de tipo" list of a
// file dialog (`w`) as a user does: a click opens the list, the arrow keys
// go to the type and Enter takes it.  Returns the name of the type shown
// afterwards, or what went wrong in brackets.
QString ElijaTipoEnDialogo(QWidget* w, int tipo);

// What a window needs at least for its title to show whole in a title bar:
// the title in bold at the application's size and room for three buttons of
// the bar's height (never more than the screen's width).
int AnchoMinimoTitulo(const QString& titulo);

// The same on an open dialog (PedirArchivoAbrir): types `nombre` and presses
// Enter; a notice that the file is not there is accepted and the dialog is
// closed with Escape.  Returns the text of that notice, empty when none.
QString EscribaEnDialogoAbrir(QWidget* w, const QString& nombre);

// A stand-in for the desktop's opener: a script named xdg-open in a folder
// of its own, put first on the PATH while the object lives.  It writes its
// arguments, one per line, to Registro() and ends with `salida`; with
// `segundos` > 0 it first sleeps that long (an opener that stays running).
class AbridorSimulado {
public:
    explicit AbridorSimulado(int salida, int segundos = 0);
    ~AbridorSimulado();
    QString Registro() const;
    QStringList Argumentos() const;   // what the runs so far were given

private:
    QTemporaryDir carpeta_;
    QByteArray pathAnterior_;
};

}  // namespace orv::pruebas
