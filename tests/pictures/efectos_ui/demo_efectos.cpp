// demo_efectos — pictures for looking at by eye (not a test):
//   a contact sheet of every effect on one photograph, and the effects
//   window with its two lists.
//
//   QT_QPA_PLATFORM=offscreen build/tests/demo_efectos [photo.jpg] /tmp/efectos
// Without a photograph it draws a synthetic one.
#include "../effects/Fotos.h"

#include "pictures/effects/TesalImagen.h"
#include "pictures/efectos_ui/ListasEfectos.h"
#include "pictures/efectos_ui/frmEfectoImagenOrv.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPushButton>

#include <functional>
#include <vector>

using namespace orv;
using namespace orv::efectos;

namespace {

// Renders the image effects to PNG files in one output folder. Effect results become named
// thumbnail cells, and Hoja lays a list of cells out as one titled sheet. main fills the sheets by
// calling the effect functions directly, then opens the effects window on the same photograph and
// grabs it, alone and with its lists. The lists are worked by actions queued in Guion before the
// click that opens them.
struct Celda {
    QString nombre;
    QImage imagen;
};

QImage Hoja(const std::vector<Celda>& celdas, int columnas, const QString& titulo) {
    const int w = 200, h = 150 + 22;
    // Rounds up, so a last row that is only partly filled still gets its height: 41 cells in 6
    // columns give (41 + 5) / 6 = 7 rows, the last with 5 cells.
    const int filas = (static_cast<int>(celdas.size()) + columnas - 1) / columnas;
    QImage hoja(columnas * w + 10, filas * h + 40, QImage::Format_RGB32);
    hoja.fill(QColor(235, 235, 235));
    QPainter p(&hoja);
    QFont f = p.font();
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(8, 4, hoja.width(), 30), Qt::AlignLeft | Qt::AlignVCenter, titulo);
    f.setPixelSize(12);
    f.setBold(false);
    p.setFont(f);
    for (std::size_t i = 0; i < celdas.size(); ++i) {
        // Cells run left to right and then down: with 6 columns, cell 7 is column 1 of row 1, at x
        // = 5 + 200 = 205 and y = 36 + 172 = 208.
        const int x = 5 + static_cast<int>(i) % columnas * w, y = 36 + static_cast<int>(i) / columnas * h;
        // The picture is stretched into a fixed box of 196 x 150, whatever its own proportions.
        p.drawImage(QRect(x + 2, y, w - 4, 150), celdas[i].imagen);
        p.drawText(QRect(x, y + 150, w, 22), Qt::AlignCenter, celdas[i].nombre);
    }
    return hoja;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The folder is the last argument, so a lone argument is the folder and not a photograph; the
    // photograph counts only when there are at least two.
    const QString salida = argc >= 2 ? QString::fromLocal8Bit(argv[argc - 1]) : QStringLiteral("/tmp/efectos");
    QDir().mkpath(salida);
    QImage foto = argc >= 3 ? QImage(QString::fromLocal8Bit(argv[1])) : QImage();
    // A null image stands both for no photograph given and for one that could not be loaded.
    if (foto.isNull()) foto = orv::pruebas::FotoSintetica(320, 240);

    std::vector<Celda> basicos = {
        {"Original", foto},
        {"Saturación +80", AjusteColores(foto, 80, 0, 0, 0)},
        {"Saturación -100", AjusteColores(foto, -100, 0, 0, 0)},
        {"Brillo +60", AjusteColores(foto, 0, 60, 0, 0)},
        {"Brillo -60", AjusteColores(foto, 0, -60, 0, 0)},
        {"Contraste +60", AjusteColores(foto, 0, 0, 60, 0)},
        {"Contraste -60", AjusteColores(foto, 0, 0, -60, 0)},
        {"Sharpen 100", AjusteColores(foto, 0, 0, 0, 100)},
        {"Billateral", EfectoBilateral(foto)},
        {"Billateral x3", EfectoBilateral(EfectoBilateral(EfectoBilateral(foto)))},
        {"Cartoonize", EfectoCaricatura(foto)},
        {"Drawing", EfectoDibujoLapiz(foto)},
        {"Gris Escala", EfectoEscalaGrises(foto)},
        {"Film Noir", EfectoCineNegro(foto)},
        {"Imagen 3D", EfectoImagen3D(foto)},
    };
    // Methods count from 1 and their names from 0. The third argument of EfectoDithering selects
    // colour (1) or grey (0), so each method fills two neighbouring cells.
    for (int m = 1; m <= 13; ++m) {
        basicos.push_back({NombresDithering()[m - 1], EfectoDithering(foto, m, 1, NivelDitheringDe(m))});
        basicos.push_back({NombresDithering()[m - 1] + " (gris)", EfectoDithering(foto, m, 0, NivelDitheringDe(m))});
    }
    Hoja(basicos, 6, QStringLiteral("Efectos, ajustes y dithering")).save(salida + "/hoja_efectos.png");

    // The original takes index 0, which puts effect n at index n; the cuts at 57 below depend on
    // it.
    std::vector<Celda> rgb = {{"Original", foto}};
    for (int n = 1; n <= 111; ++n) rgb.push_back({QString::number(n) + " " + NombresEfectosRGB()[n - 1], EfectoRGB(foto, n)});
    // The end of the range is exclusive: indexes 0 to 56 are the original and effects 1 to 56, 57
    // cells in 8 rows.
    Hoja(std::vector<Celda>(rgb.begin(), rgb.begin() + 57), 8, QStringLiteral("Efectos RGB 1 a 56"))
        .save(salida + "/hoja_rgb_1.png");
    std::vector<Celda> resto = {{"Original", foto}};
    resto.insert(resto.end(), rgb.begin() + 57, rgb.end());
    Hoja(resto, 8, QStringLiteral("Efectos RGB 57 a 111")).save(salida + "/hoja_rgb_2.png");
    // Dithering at full size: the dots are too fine for a thumbnail.
    QImage detalle(3 * 320, 2 * 240, QImage::Format_RGB32);
    {
        // The painter lives in its own block so that it has finished with the picture before the
        // save.
        QPainter p(&detalle);
        const int metodos[6] = {1, 3, 7, 8, 10, 13};
        // Three tiles across and two down, stepped by the size of the synthetic photograph. Odd
        // positions are in colour (methods 3, 8 and 13), even ones in grey (1, 7 and 10).
        for (int i = 0; i < 6; ++i)
            p.drawImage(QPoint(i % 3 * 320, i / 3 * 240), EfectoDithering(foto, metodos[i], i % 2, NivelDitheringDe(metodos[i])));
    }
    detalle.save(salida + "/dithering_detalle.png");

    // The window, after film noir, and its lists.
    frmEfectoImagenOrv ventana(foto);
    ventana.show();
    ventana.HScrollBG->setValue(25);
    ventana.HScrollST->setValue(60);
    // The button works on the effects picture, which the sliders do not touch, so the grab shows
    // its result without the 25 and 60 set above.
    ventana.OrvButton3->click();
    app.processEvents();
    ventana.grab().save(salida + "/ventana_efectos.png");
    Guion().Estricto = true;
    // Queued before the click because the action runs when the list shows; it must close the list
    // itself, here with Command2.
    Guion().AlMostrar([&](QWidget* w) {
        auto* l = qobject_cast<frmRGBColors*>(w);
        l->Spread1->SetActiveCell(1, 26);
        app.processEvents();
        w->grab().save(salida + "/lista_rgb.png");
        ventana.grab().save(salida + "/ventana_con_rgb.png");
        l->Command2->click();
    });
    ventana.OrvButton5->click();
    Guion().AlMostrar([&](QWidget* w) {
        auto* l = qobject_cast<frmDithering*>(w);
        l->Spread1->SetActiveCell(1, 8);
        app.processEvents();
        w->grab().save(salida + "/lista_dithering.png");
        l->Command2->click();
    });
    ventana.OrvButton11->click();
    return 0;
}
