// demo_spread.cpp — lays out a results-like grid (two header rows with
// joined cells, frozen node columns, coloured and outlined columns, a
// drop-down column and a picture cell) and saves it as a PNG, to be looked
// at by eye:  xvfb-run -a demo_spread /tmp/spread.png
#include "platform/grid/CeldasSpread.h"
#include "platform/grid/Spread.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

using namespace orv;

// Fills a grid in stages (sizes and headings, then locks, cell types and colours by column, then
// twelve rows of sample values with some cells styled apart), shows it and saves its picture. The
// path is the first argument, or /tmp/spread.png without one. The run ends by itself, as the timer
// that saves the picture also quits the event loop.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString salida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/spread.png");
    Spread s;
    s.SetSeparators(QLatin1Char(','), QLatin1Char('.'));
    s.SetMaxCols(10);
    s.SetMaxRows(12);
    s.SetColHeaderRows(2);
    s.SetRowHeight(0, 16);
    s.SetRowHeight(FilaEncabezado + 1, 16);
    s.SetRowHeight(Todas, 20);
    s.SetColWidth(0, 5.87);
    const double anchos[] = {10, 10, 12, 12, 12, 12, 12, 12, 10, 30};
    for (int c = 1; c <= 10; ++c) s.SetColWidth(c, anchos[c - 1]);
    // The last two numbers are columns and rows: 1, 2 joins the two header rows of one column,
    // while 2, 1 joins two columns in one row. The texts name the upper header row 0, the spans
    // FilaEncabezado.
    s.AddCellSpan(0, FilaEncabezado, 1, 2);
    s.SetText(0, 0, "Ramal");
    s.AddCellSpan(1, FilaEncabezado, 2, 1);
    s.SetText(1, 0, "Ramal");
    s.SetText(1, FilaEncabezado + 1, "Nodo I");
    s.SetText(2, FilaEncabezado + 1, "Nodo J");
    s.AddCellSpan(3, FilaEncabezado, 1, 2);
    s.SetText(3, 0, "Caudal (l/s)");
    s.AddCellSpan(4, FilaEncabezado, 2, 1);
    s.SetText(4, 0, "Predimensionado Asumido");
    s.SetText(4, FilaEncabezado + 1, "Diámetro (plg)");
    s.SetText(5, FilaEncabezado + 1, "Velocidad (m/s)");
    s.AddCellSpan(6, FilaEncabezado, 1, 2);
    s.SetText(6, 0, "Válvula\nReductora (m)");
    QFont negrita = s.font();
    negrita.setBold(true);
    s.SetCellFont(6, FilaEncabezado, 6, FilaEncabezado, negrita);
    s.AddCellSpan(7, FilaEncabezado, 2, 1);
    s.SetText(7, 0, "Cota Piezométrica");
    s.SetText(7, FilaEncabezado + 1, "Atrás (m)");
    s.SetText(8, FilaEncabezado + 1, "Adelante (m)");
    s.AddCellSpan(9, FilaEncabezado, 1, 2);
    s.SetText(9, 0, "Imagen");
    s.AddCellSpan(10, FilaEncabezado, 1, 2);
    s.SetText(10, 0, "Comentario");

    s.SetColsFrozen(2);
    // Everything is locked first and column 4 freed after; in the other order this call would lock
    // it again.
    s.SetLock(Todas, Todas, Todas, Todas, true);
    s.SetLock(4, Todas, 4, Todas, false);
    ConfigureColumnasTexto(s, 1, Todas, AlinCentroH);
    ConfigureColumnasTexto(s, 2, Todas, AlinCentroH);
    ConfigureCeldaNumero(s, 3, 3, 2, AlinDerecha, AlinCentroV, true, false, false);
    ConfigureCeldaNumero(s, 5, 8, 2, AlinDerecha, AlinCentroV, true, true, true);
    // Tabs part the choices, six in all; each diameter put in column 4 below is one of them.
    s.SetTypeComboBox(4, Todas, 4, Todas, QStringLiteral("1/2\"\t3/4\"\t1\"\t1 1/4\"\t1 1/2\"\t2\""));
    s.SetHAlign(4, Todas, 4, Todas, AlinCentroH);
    s.SetTypePicture(9, Todas, 9, Todas);
    s.SetBackColor(1, Todas, 2, Todas, QColor(255, 244, 214));
    s.SetBackColor(4, Todas, 4, Todas, QColor(236, 241, 226));
    s.SetCellBorder(2, Todas, 2, Todas, BordeDerecho, QColor(158, 182, 206), BordeSolido);
    s.SetCellBorder(1, Todas, 2, Todas, BordeContorno, QColor(132, 163, 193), BordeSolido);
    s.SetCellBorder(4, Todas, 4, Todas, BordeContorno, QColor(132, 163, 193), BordeSolido);

    // One node more than there are rows, because row f runs from nodos[f - 1] to nodos[f]: row 1
    // is A to B, row 12 is L to M.
    const char* nodos[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"};
    const char* diam[] = {"1 1/2\"", "1 1/4\"", "1\"", "1\"", "3/4\"", "3/4\"", "1/2\"", "1/2\"", "1/2\"", "1/2\"", "1/2\"", "1/2\""};
    for (int f = 1; f <= 12; ++f) {
        s.SetText(1, f, QString::fromLatin1(nodos[f - 1]));
        s.SetText(2, f, QString::fromLatin1(nodos[f]));
        s.SetFloat(3, f, 2.35 / f + 0.1);
        s.SetText(4, f, QString::fromLatin1(diam[f - 1]));
        s.SetFloat(5, f, 3.9 / f);
        s.SetFloat(7, f, 1234.5 - 37.25 * f);
        // Falls below zero from row 7 on (20.0 - 21.7 = -1.7), so the column shows both signs.
        s.SetFloat(8, f, 20.0 - 3.1 * f);
    }
    s.SetFloat(6, 3, 5);
    s.SetBackColor(6, 3, 6, 3, QColor(225, 217, 242));
    s.SetCellBorder(6, 3, 6, 3, BordeContorno, QColor(132, 163, 193), BordeSolido);
    s.SetBackColor(4, 2, 4, 2, QColor(251, 225, 225));
    s.SetForeColor(5, 1, 5, 1, QColor(255, 0, 0));
    s.SetText(10, 1, "Ramal principal");
    // Joins rows 2 to 4 of column 10, so the lower border drawn along row 4 passes under the
    // joined cell.
    s.AddCellSpan(10, 2, 1, 3);
    s.SetText(10, 2, "Tres filas unidas");
    s.SetCellBorder(3, 4, 10, 4, BordeInferior, QColor(132, 163, 193), BordeSolido);
    // Taller than the 20 of the other rows, for the picture put in this row below.
    s.SetRowHeight(5, 43.61);
    QImage foto(64, 48, QImage::Format_RGB32);
    foto.fill(QColor(90, 140, 200));
    {
        // The block ends the painter before the image is handed to the grid.
        QPainter p(&foto);
        p.setBrush(QColor(250, 250, 250));
        p.drawEllipse(QRect(16, 8, 32, 32));
    }
    s.SetPicture(9, 5, foto);

    s.resize(1100, 460);
    s.show();
    s.activateWindow();
    s.setFocus();
    s.SetActiveCell(4, 2);
    // Counts only once app.exec() runs, leaving the window 200 ms to be laid out and painted. The
    // references captured stay valid because main does not return before the loop ends.
    QTimer::singleShot(200, [&] {
        s.grab().save(salida);
        app.quit();
    });
    return app.exec();
}
