// Formularios.cpp — tool-tips, screen placing and grid column fitting.
#include "Formularios.h"

#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"

#include <QHeaderView>
#include <QTableView>
#include <QWidget>

#include <cmath>

namespace orv {

// Prepares screens as they load: it moves tool-tips to the styled tip control, sizes and centres
// windows, and widens a grid column into spare room. AsigneToolTips reads the single settings
// object returned here, and writes corrected values back into it, so screens loaded later see them
// too. AjusteColumnaSpread measures the grid and leaves the arithmetic to AnchoColumnaAjustada,
// which needs no widget.
General2017& AjustesAyuda() {
    static General2017 g;
    return g;
}

void AsigneToolTips(QWidget* pantalla, OrvToolTip* tip) {
    if (!pantalla || !tip) return;
    General2017& a = AjustesAyuda();
    tip->Centrado = a.AyudaCentrada;
    tip->Estilo = a.AyudaTradicional ? 0 : 1;
    if (a.TamanoLetraAyuda > 4) a.TamanoLetraAyuda = 0;
    if (a.ColorFondoAyuda == 0) a.ColorFondoAyuda = ColorFondoAyudaCorregido;
    // Sizes run from 10 to 14 point: a stored 4 gives 14, while a stored 9 has just been reset to
    // 0 and gives 10.
    tip->TamanoLetra = 10 + a.TamanoLetraAyuda;
    tip->ColorFondo = ColorDesdeValor(a.ColorFondoAyuda);
    tip->ColorLetra = ColorDesdeValor(a.ColorLetraAyuda);

    const QList<QWidget*> controles = pantalla->findChildren<QWidget*>();
    for (QWidget* c : controles) {
        if (c == tip->Ventana() || c->isWindow()) continue;
        const QString texto = c->toolTip();
        if (texto.isEmpty()) continue;
        const QString tag = Etiqueta(c);
        QString titulo = tag.trimmed();
        if (tag.startsWith(QLatin1String("Tab0"))) titulo.clear();
        if (texto.trimmed().isEmpty()) continue;
        // With its text gone, the control is passed over if the same screen is handed in again, so
        // it is not registered twice.
        c->setToolTip(QString());
        tip->AgregarHerramienta(c, texto, titulo, 0);
    }
}

void ColoquePantallaFormulario(QWidget* pantalla, int estado, double fraccionAncho, double fraccionAlto,
                               bool fijarAlto, bool fijarAncho) {
    if (!pantalla) return;
    const QRect d = Pantalla();
    // Back to normal first, so that the size read and set below is that of the normal window and
    // not of a maximised one.
    pantalla->setWindowState(Qt::WindowNoState);
    int alto = pantalla->height();
    int ancho = pantalla->width();
    if (fijarAlto && std::isfinite(fraccionAlto) && fraccionAlto > 0) alto = static_cast<int>(d.height() * fraccionAlto);
    if (fijarAncho && std::isfinite(fraccionAncho) && fraccionAncho > 0) ancho = static_cast<int>(d.width() * fraccionAncho);
    pantalla->resize(ancho, alto);
    // On a display 1920 wide, a fraction of 0.5 gives a width of 960 and a left margin of 480.
    pantalla->move(d.left() + (d.width() - ancho) / 2, d.top() + (d.height() - alto) / 2);
    Qt::WindowStates s = Qt::WindowNoState;
    if (estado == 1) s = Qt::WindowMinimized;
    if (estado == 2) s = Qt::WindowMaximized;
    pantalla->setWindowState(s);
}

int AnchoColumnaAjustada(int anchoGrid, int sumaColumnas, int anchoColumna, double pixelesPorUnidad) {
    if (anchoGrid <= sumaColumnas) return anchoColumna;
    // A grid of 500 with columns totalling 400 and a unit of 6 has 500 - 400 - 20.1 = 79.9 to
    // spare, so a column of 100 becomes 180. When the room is under 3.35 units the result is
    // negative and the column shrinks: a grid of 410 gives -10, hence 90. The lower bound of 0
    // stops a negative width.
    const int extra = static_cast<int>(std::lround(anchoGrid - sumaColumnas - 3.35 * pixelesPorUnidad));
    return std::max(0, anchoColumna + extra);
}

void AjusteColumnaSpread(QTableView* grid, int columna) {
    if (!grid || !grid->model() || columna < 0 || columna >= grid->model()->columnCount()) return;
    int suma = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (!grid->isColumnHidden(c)) suma += grid->columnWidth(c);
    }
    if (grid->verticalHeader()->isVisible()) suma += grid->verticalHeader()->width();
    const double unidad = grid->fontMetrics().averageCharWidth();
    grid->setColumnWidth(columna, AnchoColumnaAjustada(grid->width(), suma, grid->columnWidth(columna), unidad));
}

}  // namespace orv
