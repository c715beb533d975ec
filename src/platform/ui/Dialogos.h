// Dialogos.h — the one door through which every modal question of the
// program passes: message box answers, the input box, open/save file
// dialogs, the date picker, the colour dialog, the folder chooser and the
// opening of documents with the desktop's program.
//
// Screens never call QFileDialog, QInputDialog, QColorDialog, ... directly.
// They call the helpers at the bottom of this header (PedirArchivoAbrir,
// PedirTexto, PedirColor, ...), or Preguntar() with a function that shows
// their own dialog (the message box and the calendar do this).  Screens are
// shown modally with EjecutarModal() instead of QDialog::exec().
//
// Tests drive all of it headless through the script, Guion():
//
//     orv::Guion().Mensaje(1);                 // next message box: "Sí"
//     orv::Guion().Archivo("/tmp/x.plm");      // next file dialog: this file
//     orv::Guion().Cancelar();                 // next question: cancelled
//     orv::Guion().AlMostrar([](QWidget* w) {  // next real modal window:
//         QTest::keyClick(w, Qt::Key_Escape);  //   act on it once it shows
//     });
//     ... run the command ...
//     EXPECT_EQ(orv::Guion().Preguntas.back().Encabezado, "Salir de Orv-Miravel...");
//
// Queued answers are taken in order, one per question.  An answer queued
// for another kind of question is a script error: it is recorded in
// Guion().Errores and the question is treated as unanswered.
//
// In strict mode (Guion().Estricto, set by the tests' main) a question with
// nothing queued never shows a window: it is counted in SinRespuesta and
// answered as cancelled (message boxes: 0), and EjecutarModal() does not
// open a screen unless an AlMostrar action is queued.  No test can hang on
// a dialog nobody answers.
#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

class QFileDialog;
class QAbstractFileIconProvider;

namespace orv {

enum class ClaseDialogo { Mensaje, Entrada, AbrirArchivo, GuardarArchivo, Fecha, Color, Carpeta };

// What a screen asks.  Fields that do not apply stay empty.
struct Pregunta {
    ClaseDialogo Clase = ClaseDialogo::Mensaje;
    QString Titulo;         // window caption or dialog title
    QString Texto;          // message text or input-box prompt
    QString Encabezado;     // message box heading
    int Botones = 0;        // message box button set (0, 1, 2)
    int BotonInicial = 0;   // message box default button
    int Icono = 0;          // message box icon
    QString Filtro;         // file dialogs, in the program's form "Description|*.ext"
    QString Carpeta;        // initial folder of file dialogs
    QString ValorInicial;   // input-box default text
    QDate FechaInicial;
    QColor ColorInicial;
};

// The user's answer.
struct Respuesta {
    ClaseDialogo Clase = ClaseDialogo::Mensaje;
    bool Aceptada = false;  // false: cancelled (cancel button, Escape, close box)
    int Boton = 0;          // message box: the answer of the button (1 Sí, 0 No/Aceptar, 2 Cancelar)
    bool Escape = false;    // message box: the Escape key instead of a button
    QString Texto;          // input text, or the path chosen in a file/folder dialog
    int Tipo = -1;          // save dialog: the type chosen in its list (0 the first; -1 the one it showed)
    QDate Fecha;
    QColor Color;
};

class GuionDialogos {
public:
    // ---- queue answers, taken in order by the next questions ----
    void Mensaje(int boton);            // a message-box button: 0, 1 or 2
    void EscapeMensaje();               // the Escape key on the next message box
    void Texto(const QString& texto);   // input box accepted with this text
    void Archivo(const QString& ruta);  // open or save dialog accepted with this path
    // Save dialog accepted with this path typed and the type `tipo` of its
    // list chosen (0 the first).
    void Archivo(const QString& ruta, int tipo);
    void Carpeta(const QString& ruta);  // folder chooser accepted with this folder
    void Fecha(const QDate& fecha);     // date picker accepted with this date
    void Color(const QColor& color);    // colour dialog accepted with this colour
    void Cancelar();                    // the next question of any kind is cancelled
    // Runs `accion` on the next real modal window (a screen shown with
    // EjecutarModal or a dialog that nobody scripted) once it is showing.
    void AlMostrar(std::function<void(QWidget*)> accion);

    int Pendientes() const { return static_cast<int>(respuestas_.size()); }
    int AccionesPendientes() const { return static_cast<int>(acciones_.size()); }

    // Forgets every queued answer and action and clears the records.
    void Reiniciar();

    // ---- records ----
    std::vector<Pregunta> Preguntas;     // every question asked, scripted or not
    QStringList DocumentosAbiertos;      // every path handed to the desktop
    QStringList Errores;                 // script errors (answer of the wrong kind)
    int SinRespuesta = 0;                // strict mode: questions met with nothing queued

    // ---- modes ----
    bool Estricto = false;               // never show an unscripted window
    bool InterceptarEscritorio = false;  // record documents instead of opening them
    bool EscritorioSinProgramas = false; // intercepted: the desktop has no program to open any file
    int EsperaEscritorio = 3000;         // ms the desktop's opener is waited for (see AbrirConEscritorio)

    // ---- used by the helpers below ----
    // Records the question; returns the queued answer for it, if any.
    std::optional<Respuesta> Tomar(const Pregunta& p);
    std::optional<std::function<void(QWidget*)>> TomarAccion();

private:
    std::deque<Respuesta> respuestas_;
    std::deque<std::function<void(QWidget*)>> acciones_;
};

// The program's one script.
GuionDialogos& Guion();

// Asks `p`.  A scripted answer is returned at once; otherwise `mostrar`
// shows the real dialog and its answer is returned (in strict mode with
// nothing scripted: a cancelled answer, without showing anything).
Respuesta Preguntar(const Pregunta& p, const std::function<Respuesta()>& mostrar);

// QDialog::exec() for the program's screens, with the queued AlMostrar
// action run once the screen shows.  In strict mode without an action it
// returns QDialog::Rejected without opening the screen.
int EjecutarModal(QDialog& dialogo);

// ---- standard questions ----
// Each returns std::nullopt when the user cancelled.
std::optional<QString> PedirTexto(QWidget* padre, const QString& titulo, const QString& etiqueta,
                                  const QString& inicial = {});
// `filtro` in the program's form: "Description|*.a;*.b|Other|*.c".  The open
// dialog asks for an existing file; a name typed without its extension is
// taken with the extension of the filter shown when that file exists
// (NombreParaAbrir), a scripted answer alike with the first filter.  The
// save dialog asks before overwriting when `confirmarSobrescribir`.
std::optional<QString> PedirArchivoAbrir(QWidget* padre, const QString& titulo, const QString& filtro,
                                         const QString& carpeta);

// What a save dialog answers: the file to write, with the extension of its
// type, the type of the dialog's list it is to be written as (0 the first),
// and the name as the dialog gave it.  The real dialog makes the name final
// before it asks whether to replace an existing file, so its question names
// the file that will be written (Escrito == Ruta); a scripted answer stands
// for the name as typed, and the caller asks about a name that the
// extension made (ConfirmeNombreGuardado in store/ui).
struct ArchivoGuardado {
    QString Ruta;
    int Tipo = 0;
    QString Escrito;
};

// The one rule of every save dialog with a list of types (`filtro` in the
// program's form): a name ending in an extension of one of the types is
// written as that type, as typed (the typed extension wins; ".xls" becomes
// ".xlsx" where the list has a workbook); otherwise it is written as the
// chosen type `tipo` and gets that type's first extension.  The blanks
// around the name go.  A list without extensions ("Todos|*") leaves the
// name as it is.
ArchivoGuardado NombreSegunTipo(const QString& ruta, const QString& filtro, int tipo);

// The save dialog, showing the type `tipoInicial` of its list; it asks
// before replacing a file when `confirmarSobrescribir`.  The answer went
// through NombreSegunTipo with the type chosen in the dialog.  A name
// `rehusado` gives a text for (the file as it would be written) is refused
// in the dialog itself, before any question about replacing it: the text
// is shown once and the dialog stays open.  A scripted answer is not
// judged here (the caller judges it: PidaNombreGuardado in store/ui).
using NombreRehusado = std::function<QString(const QString& ruta)>;
std::optional<ArchivoGuardado> PedirArchivoGuardar(QWidget* padre, const QString& titulo, const QString& filtro,
                                                   const QString& carpeta, bool confirmarSobrescribir = true,
                                                   int tipoInicial = 0, const NombreRehusado& rehusado = {});
std::optional<QString> PedirCarpeta(QWidget* padre, const QString& titulo, const QString& carpeta);
std::optional<QDate> PedirFecha(QWidget* padre, const QString& titulo, const QDate& inicial);
std::optional<QColor> PedirColor(QWidget* padre, const QColor& inicial, const QString& titulo = {});

// Loads Qt's own Spanish texts (qtbase_es: the buttons and menus of the file,
// print and colour dialogs and of the text boxes' context menus) into the
// application.  Returns false when the translation is not installed.
bool InstaleTraduccionQt();

// A file dialog of the program: open or save mode, overwrite question, and a
// size at which its columns are not clipped.  It is Qt's own dialog (the same
// on every desktop), it lists every entry of a folder, FIFOs and devices too,
// and it chooses icons and types by name (IconosSinContenido): it never opens
// a listed file, so a FIFO, a device or a file of /proc cannot block it.
void PrepareDialogoArchivo(QFileDialog& dialogo, bool abrir, bool confirmarSobrescribir);

// The icon and type provider of the program's file dialogs: by the entry's
// kind and name only, never by its contents.
QAbstractFileIconProvider* IconosSinContenido();

// "Archivos|*.bmp; *.jpg|Todos|*.*" -> "Archivos (*.bmp *.jpg);;Todos (*.*)".
QString FiltroQt(const QString& filtroOrv);

// The plain extensions of one Qt filter, lower case, in order:
// "Archivos (*.bmp *.JPG)" -> bmp, jpg; "Todos (*.*)" -> none.
QStringList ExtensionesDeFiltro(const QString& filtroQt);

// The file an open dialog takes for `ruta`: `ruta` itself when it exists;
// otherwise, when it has none of `extensiones`, the same name with the first
// of them (ConExtensionDe, the rule of the save dialogs) that names an
// existing file; otherwise `ruta`, which the dialog then refuses.
QString NombreParaAbrir(const QString& ruta, const QStringList& extensiones);

// Opens a document or a folder with the desktop's program: the desktop's
// opener, `xdg-open` found on the PATH, is started with the full path as its
// one argument (never a command line) and its exit status read.  Returns
// false when the path does not exist, when there is no opener, or when the
// opener fails (no program for that kind of file, or the program failed).
// The opener is waited for at most Guion().EsperaEscritorio ms, with the
// window still painted but no input taken; an opener still running then
// (some desktops keep the viewer in the foreground) counts as opened and is
// left running, and is watched: should it end failing after all (a browser
// that could not show the page), `siFallaDespues` is called then, from the
// event loop.
bool AbrirConEscritorio(const QString& ruta, std::function<void()> siFallaDespues = {});

// What the user is told when an existing file did not open: no program is
// installed for its kind of file, and where the file is (full path), so
// that it can be opened by hand.
QString AvisoSinPrograma(const QString& ruta);

}  // namespace orv
