// PruebasUi.cpp — gtest main for widget tests: a QApplication on the
// offscreen platform and a strict dialog script, so no test can wait on a
// window nobody answers and no document is really opened.
#include "PruebasUi.h"

#include "platform/FotosDiferidas.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Ventanas.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPixmap>
#include <QWidget>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <QEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace orv {

// Gives the widget tests their common ground: readable failures for the questions a test provoked,
// picture comparison, pumping of the event loop, real file dialogs driven by key and click, and
// the program's main. The questions pass through one shared script, Guion(): ReinicieGuion puts it
// in a strict state, the code under test leaves its questions there, and PreguntasDeClases
// compares them with the expected kinds. The dialog drivers return text, and a text in brackets
// says why the dialog could not be driven. main creates the QApplication before it resets the
// script and runs the tests.
void PrintTo(const Pregunta& pregunta, std::ostream* os) {
    PrintTo(pregunta.Clase, os);
    if (!pregunta.Titulo.isEmpty()) *os << " titulo=" << ::testing::PrintToString(pregunta.Titulo);
    if (!pregunta.Encabezado.isEmpty()) *os << " encabezado=" << ::testing::PrintToString(pregunta.Encabezado);
    if (!pregunta.Texto.isEmpty()) *os << " texto=" << ::testing::PrintToString(pregunta.Texto);
}

}  // namespace orv

namespace orv::pruebas {

::testing::AssertionResult PreguntasDeClases(std::initializer_list<ClaseDialogo> esperadas) {
    // Read in place and not consumed: asking twice gives the same verdict until the script is
    // reset.
    const std::vector<Pregunta>& hechas = Guion().Preguntas;
    const std::vector<ClaseDialogo> clases(esperadas);
    // `i` ends at the first difference or at the end of the shorter list. With three kinds
    // expected and two matching questions asked it stops at 2, so the message speaks of question 3
    // and says "ninguna" was asked.
    std::size_t i = 0;
    while (i < clases.size() && i < hechas.size() && hechas[i].Clase == clases[i]) ++i;
    // Both lengths must be reached: a list that merely begins as the other does is a failure.
    if (i == clases.size() && i == hechas.size()) return ::testing::AssertionSuccess();
    auto falla = ::testing::AssertionFailure();
    falla << "pregunta " << i + 1 << ": se esperaba "
          << (i < clases.size() ? ::testing::PrintToString(clases[i]) : std::string("ninguna")) << ", se hizo "
          << (i < hechas.size() ? ::testing::PrintToString(hechas[i]) : std::string("ninguna")) << "\npreguntas hechas ("
          << hechas.size() << " de " << clases.size() << " esperadas):";
    for (std::size_t k = 0; k < hechas.size(); ++k) falla << "\n  " << k + 1 << ". " << ::testing::PrintToString(hechas[k]);
    return falla;
}

void ReinicieGuion() {
    GuionDialogos& g = Guion();
    // The reset comes first, so that the settings below hold whatever it leaves in them.
    g.Reiniciar();
    g.Estricto = true;
    g.InterceptarEscritorio = true;
    g.EscritorioSinProgramas = false;
    g.EsperaEscritorio = 3000;
}

void Captura(QWidget* w, const QString& nombre) {
    const QString carpeta = qEnvironmentVariable("ORV_CAPTURAS");
    if (carpeta.isEmpty()) return;
    // mkpath makes parent folders too and accepts a folder already there; a later picture with the
    // same name replaces the earlier one.
    QDir().mkpath(carpeta);
    w->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
}

::testing::AssertionResult MismaImagenPrueba(const char* a, const char* b, const QImage& x, const QImage& y) {
    // The sizes are settled first because the loop below reads both pictures at the same
    // coordinates.
    if (x.size() != y.size())
        return ::testing::AssertionFailure() << a << " is " << x.width() << "x" << x.height() << ", " << b << " is "
                                             << y.width() << "x" << y.height();
    // One common format makes the point values comparable: an RGB32 point gets alpha 255 and
    // equals the same opaque colour in ARGB32.
    const QImage p = x.convertToFormat(QImage::Format_ARGB32), q = y.convertToFormat(QImage::Format_ARGB32);
    qint64 distintos = 0;
    QPoint primero;
    // The count goes up just for points that differ, as the test of `distintos` follows the colour
    // test; it is 0 once, at the first of them, which is the leftmost in the topmost differing
    // row.
    for (int fila = 0; fila < p.height(); ++fila)
        for (int col = 0; col < p.width(); ++col)
            if (p.pixel(col, fila) != q.pixel(col, fila) && distintos++ == 0) primero = QPoint(col, fila);
    if (distintos == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << distintos << " points of " << a << " and " << b << " differ; the first at ("
                                         << primero.x() << "," << primero.y() << "): "
                                         << QColor::fromRgba(p.pixel(primero)).name(QColor::HexArgb).toStdString() << " against "
                                         << QColor::fromRgba(q.pixel(primero)).name(QColor::HexArgb).toStdString();
}

void Procese(int milisegundos) {
    QElapsedTimer t;
    t.start();
    // The condition stands at the end so that the default of 0 milliseconds still gives one full
    // round.
    do {
        // processEvents leaves aside objects given to deleteLater at this same loop level, so
        // their deletion is sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (t.elapsed() < milisegundos);
}

void EspereFotos() {
    // Answers may make cells draw again and ask for more: until it settles.
    for (int vuelta = 0; vuelta < 10; ++vuelta) {
        LectorFotos::Espere();
        QCoreApplication::processEvents();
        // Zero pending is believed after it holds through a second round of events, since a
        // repaint in that round can ask for more pictures. After ten rounds the wait ends without
        // a report.
        if (LectorFotos::Pendientes() == 0) {
            QCoreApplication::processEvents();
            if (LectorFotos::Pendientes() == 0) return;
        }
    }
}

QString EscribaEnDialogoGuardar(QWidget* w, const QString& nombre, bool reemplazar) {
    auto* d = qobject_cast<QFileDialog*>(w);
    if (!d) return QStringLiteral("(no es un diálogo de archivos)");
    auto* linea = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!linea) return QStringLiteral("(sin casilla del nombre)");
    linea->setFocus();
    // Select all and delete, so that a name the dialog suggested does not mix with the one typed.
    QTest::keyClick(linea, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(linea, Qt::Key_Delete);
    QTest::keyClicks(linea, nombre);
    // A completion list that opened while typing is closed as a user
    // closes it, so that Enter reaches the dialog with the name as typed.
    if (QCompleter* c = linea->completer(); c && c->popup() && c->popup()->isVisible())
        QTest::keyClick(c->popup(), Qt::Key_Escape);
    Captura(d, QStringLiteral("DialogoGuardar"));
    struct Estado {
        QString pregunta;
        bool terminado = false;
    };
    // Held by shared pointer because a timer can fire after this function has returned, when its
    // locals are gone.
    auto estado = std::make_shared<Estado>();
    // Looks for the question while Enter is being handled (the question
    // runs its own loop); the pending timer is what keeps it alive.
    auto busque = std::make_shared<std::function<void(int)>>();
    // The function calls itself through a weak pointer: a strong one stored inside it would be a
    // cycle that is never freed.
    std::weak_ptr<std::function<void(int)>> debil = busque;
    *busque = [estado, debil, reemplazar](int intentos) {
        if (estado->terminado) return;
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            estado->pregunta = caja->text();
            Captura(caja, QStringLiteral("PreguntaReemplazo"));
            QAbstractButton* boton = caja->button(reemplazar ? QMessageBox::Yes : QMessageBox::No);
            // A notice with one button (an open dialog's "not found"): that button.
            if (!boton && caja->buttons().size() == 1) boton = caja->buttons().constFirst();
            if (boton) QTest::mouseClick(boton, Qt::LeftButton);
            return;
        }
        // Starts at 200 and counts down to 0, 10 ms apart: about two seconds of looking before it
        // gives up.
        if (auto f = debil.lock(); f && intentos > 0) QTimer::singleShot(10, qApp, [f, intentos] { (*f)(intentos - 1); });
    };
    // Set before Enter is pressed, because that key click does not return while a question is
    // open.
    QTimer::singleShot(0, qApp, [busque] { (*busque)(200); });
    QTest::keyClick(linea, Qt::Key_Return);
    // Stops a look still pending from answering a message box that opens later in the test.
    estado->terminado = true;
    // The dialog is still open when the name was not accepted, as after "No" or a notice.
    if (d->isVisible()) QTest::keyClick(linea, Qt::Key_Escape);
    return estado->pregunta;
}

QString ElijaTipoEnDialogo(QWidget* w, int tipo) {
    auto* d = qobject_cast<QFileDialog*>(w);
    if (!d) return QStringLiteral("(no es un diálogo de archivos)");
    auto* lista = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!lista) return QStringLiteral("(sin lista de tipos)");
    if (tipo < 0 || tipo >= lista->count()) return QStringLiteral("(la lista tiene %1 tipos)").arg(lista->count());
    QTest::mouseClick(lista, Qt::LeftButton);
    // Gives the list time to open before its view is checked.
    Procese();
    QAbstractItemView* vista = lista->view();
    if (!vista || !vista->isVisible()) return QStringLiteral("(la lista no se abrió)");
    // From the top of the list, down to the type.
    QTest::keyClick(vista, Qt::Key_Home);
    for (int i = 0; i < tipo; ++i) QTest::keyClick(vista, Qt::Key_Down);
    QTest::keyClick(vista, Qt::Key_Return);
    Procese();
    if (vista->isVisible()) return QStringLiteral("(la lista sigue abierta)");
    Captura(d, QStringLiteral("DialogoTipoElegido"));
    // Asked of the dialog and not of the list, so the answer shows that the choice reached it.
    return d->selectedNameFilter();
}

QString EscribaEnDialogoAbrir(QWidget* w, const QString& nombre) { return EscribaEnDialogoGuardar(w, nombre, false); }

int AnchoMinimoTitulo(const QString& titulo) {
    QFont negrita = QApplication::font();
    negrita.setBold(true);
    const QFontMetrics fm(negrita);
    // A title 200 wide in a font 16 high needs 200 + 3 * 16 = 248.
    return std::min(fm.horizontalAdvance(titulo) + 3 * fm.height(), Pantalla().width());
}

AbridorSimulado::AbridorSimulado(int salida, int segundos) : pathAnterior_(qgetenv("PATH")) {
    QFile guion(carpeta_.filePath(QStringLiteral("xdg-open")));
    guion.open(QIODevice::WriteOnly);
    // "$@" in quotes keeps an argument with spaces whole, printf's %s writes it as it stands, and
    // >> adds to what earlier runs wrote.
    QByteArray texto = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                       QFile::encodeName(Registro()) + "'; done\n";
    if (segundos > 0) texto += "sleep " + QByteArray::number(segundos) + "\n";
    texto += "exit " + QByteArray::number(salida) + "\n";
    guion.write(texto);
    // Closing writes out the buffered text before anything can run the script.
    guion.close();
    guion.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // First on the PATH, the folder wins over a real xdg-open, while other programs are still
    // found behind it.
    qputenv("PATH", QFile::encodeName(carpeta_.path()) + ":" + pathAnterior_);
}

AbridorSimulado::~AbridorSimulado() { qputenv("PATH", pathAnterior_); }

QString AbridorSimulado::Registro() const { return carpeta_.filePath(QStringLiteral("argumentos.txt")); }

QStringList AbridorSimulado::Argumentos() const {
    QFile f(Registro());
    // Before the first run there is no file, which counts as no arguments.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace orv::pruebas

int main(int argc, char** argv) {
    // Set before the QApplication, which picks its platform when built; a value already given
    // wins, so the tests can run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orv::pruebas::ReinicieGuion();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
