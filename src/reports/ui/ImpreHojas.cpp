// ImpreHojas.cpp — the blank work sheets' screen.
#include "ImpreHojas.h"

#include "SalidaReporte.h"

#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "reports/productores/HojasTrabajo.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace orv {

using namespace reportes;

// Asks for the size and the labels of a blank work sheet and prints it, staying open for the next
// one. The row count typed in Long1 reaches the grid only through AjusteFilas, which acts when
// cambioFilas_ says the number changed; Enter, loss of focus and Aceptar all lead there. Aceptar
// then packs the choices into OpcionesHojas and hands ProduzcaReporte a step that writes the rows
// and opens the template. The mode is fixed here for the life of the screen, and a modoRed other
// than 1 counts as 0.
ImpreHojas::ImpreHojas(int modoRed, QWidget* padre) : PantallaModal(padre), modo_(modoRed == 1 ? 1 : 0) {
    setObjectName(QStringLiteral("ImpreHojas"));
    setWindowTitle(QStringLiteral("Imprimir Hojas de Trabajo"));
    LSFrame3 = new QGroupBox(this);
    LSLabel1 = new QLabel(QStringLiteral("Número de Ramales = "), LSFrame3);
    Long1 = new OrvLong(LSFrame3);
    Long1->Minimo = 0;
    Long1->Maximo = MaximoFilasHoja;
    Long1->FijarValor(0);
    Spread1 = new Spread(LSFrame3);
    LSButton1 = BotonConAyuda(LSFrame3, QStringLiteral("Borrar"), {}, QStringLiteral(" Borrar el ( I )-( J ) de los Ramales "));
    Check1 = new QCheckBox(QStringLiteral("Numeración de los Ramales"), LSFrame3);
    Option1 = new QRadioButton(QStringLiteral("Tabla de Unidades de Gasto"), LSFrame3);
    Option2 = new QRadioButton(QStringLiteral("Tabla de Longitudes Equivalentes"), LSFrame3);
    Command2 = BotonConAyuda(LSFrame3, QStringLiteral("Aceptar"), {}, QStringLiteral(" Aceptar "));
    Button2 = BotonConAyuda(LSFrame3, QStringLiteral("Cancelar"), {}, QStringLiteral(" Cancelar "));
    Tip1 = new OrvToolTip(this);
    auto* grupo = new QButtonGroup(this);
    grupo->addButton(Option1);
    grupo->addButton(Option2);
    Option1->setChecked(true);
    Check1->setChecked(true);

    Spread1->SetMaxCols(2);
    Spread1->SetColWidth(-1, 10);
    Spread1->SetText(1, 0, QStringLiteral("( I ) -"));
    Spread1->SetText(2, 0, QStringLiteral("- ( J )"));
    Spread1->SetRowHeaderNumbers(true);

    ColoqueTwips(LSFrame3, 120, 60, 5160, 5640);
    ColoqueTwips(LSLabel1, 240, 300, 2000, 300);
    ColoqueTwips(Long1, 2280, 270, 1200, 330);
    ColoqueTwips(LSButton1, 3600, 240, 1440, 405);
    ColoqueTwips(Spread1, 240, 780, 4800, 2880);
    ColoqueTwips(Check1, 240, 3780, 4800, 330);
    ColoqueTwips(Option1, 240, 4140, 4800, 330);
    ColoqueTwips(Option2, 240, 4500, 4800, 330);
    ColoqueTwips(Command2, 240, 5040, 1560, 495);
    ColoqueTwips(Button2, 3480, 5040, 1560, 495);
    setFixedSize(Px(5400), Px(5820));

    // Only marks the number as changed. The grid is resized later by AjusteFilas, so a half-typed
    // number need not resize it. This is connected after the starting FijarValor(0), so the screen
    // opens with the mark clear.
    connect(Long1, &OrvNumeroBase::Cambio, this, [this](double) { cambioFilas_ = true; });
    connect(Long1, &QLineEdit::editingFinished, this, &ImpreHojas::AjusteFilas);
    Long1->installEventFilter(this);
    connect(Spread1, &Spread::GotFocus, this, [this] { Spread1->SetOperationMode(0); });
    // Row mode when it has rows, read-only display when it has none.
    connect(Spread1, &Spread::LostFocus, this, [this] { Spread1->SetOperationMode(Spread1->MaxRows() > 0 ? 2 : 1); });
    connect(Spread1, &Spread::LeaveCell, this, [this](int, int, int, int, bool*) { Spread1->update(); });
    // In town mode the two choices share one grid: the branch table shows the ( I ) and ( J )
    // columns and the node table hides them. Building mode returns at once, because its columns
    // stay visible for both tables. The signal is clicked, so a setChecked made by code does not
    // run this.
    connect(Option1, &QRadioButton::clicked, this, [this] {
        if (modo_ != 1) return;
        Spread1->SetColHidden(1, false);
        Spread1->SetColHidden(2, false);
    });
    connect(Option2, &QRadioButton::clicked, this, [this] {
        if (modo_ != 1) return;
        Spread1->SetColHidden(1, true);
        Spread1->SetColHidden(2, true);
    });
    connect(LSButton1, &QPushButton::clicked, this, &ImpreHojas::BorrarEtiquetas);
    connect(Command2, &QPushButton::clicked, this, &ImpreHojas::Aceptar);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Loading.
    AsigneToolTips(this, Tip1);
    // No rows at the start, to agree with the 0 already put in Long1.
    Spread1->SetMaxRows(0);
    Spread1->SetText(0, 0, QStringLiteral("No"));
    Spread1->SetRowHeight(-1, 20);
    Spread1->SetRowHeight(0, 24);
    // Town networks reuse the same two buttons under other captions. Check1 was ticked above and
    // is now locked, so the user cannot switch the numbering off in this mode and Aceptar reads it
    // as true.
    if (modo_ == 1) {
        Option1->setText(QStringLiteral("Imprimir Tabla de los Ramales"));
        Option2->setText(QStringLiteral("Imprimir Tabla de los Nodos"));
        Check1->setEnabled(false);
    }
    PunteroNormal();
}

void ImpreHojas::AjusteFilas() {
    // One edit can arrive here more than once, for example by Enter and then by the loss of focus
    // that follows. The first call clears the mark and resizes; the later ones return without
    // touching the grid.
    if (!cambioFilas_) return;
    cambioFilas_ = false;
    Spread1->SetMaxRows(Long1->Valor());
}

bool ImpreHojas::eventFilter(QObject* o, QEvent* e) {
    if (o == Long1 && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // Enter is consumed here, so it reaches neither the line edit nor the dialog, where it
        // could press a default button. As the box never sees the key, the rows must be adjusted
        // by this direct call. Focus moves to the grid only when there is a row to type in.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            AjusteFilas();
            if (Long1->Valor() > 0) Spread1->setFocus();
            return true;
        }
    } else if (o == Long1 && e->type() == QEvent::FocusOut) {
        // The event is not consumed: it goes on below, so the box still does its own focus
        // handling.
        AjusteFilas();
    }
    return QDialog::eventFilter(o, e);
}

void ImpreHojas::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void ImpreHojas::BorrarEtiquetas() {
    // Only the answer 1 clears anything. The loop starts at row 1 because row 0 holds the
    // headings, and the number of rows stays as it was. Focus goes back to the grid with either
    // answer.
    if (MostrarMensaje(QStringLiteral("Borrar el ( I )-( J ) de los Ramales?"), QStringLiteral("Impresión de Hojas de Trabajo..."),
                       QStringLiteral("Proyecto de Miravel"), 1, 0, 2) == 1) {
        for (int f = 1; f <= Spread1->MaxRows(); ++f) {
            Spread1->SetText(1, f, QString());
            Spread1->SetText(2, f, QString());
        }
    }
    Spread1->setFocus();
}

void ImpreHojas::Aceptar() {
    // Applies a count that is still pending, so that the grid and Long1 agree before the labels
    // are read.
    AjusteFilas();
    OpcionesHojas o;
    o.modo = modo_;
    o.hoja = Option2->isChecked() ? 2 : 1;
    o.numeracion = Check1->isChecked();
    o.filas = Long1->Valor();
    // A sheet without rows is not produced: the screen beeps, returns to the count and leaves the
    // work tables untouched.
    if (o.filas <= 0) {
        QApplication::beep();
        Long1->setFocus();
        return;
    }
    // Rows beyond the grid's are written with empty labels.
    o.etiqueta = [this](int col, int fila) { return fila <= Spread1->MaxRows() ? Spread1->GetText(col, fila) : QString(); };
    // The work database depends on the mode and the sheet, so the options above must be set before
    // BaseHoja is asked.
    const QString base = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Trabajo/") + BaseHoja(o));
    // The step captures base and o by reference, which holds because ProduzcaReporte runs it
    // before returning. Nothing here calls accept, so the screen remains open afterwards.
    ProduzcaReporte(this, [&] {
        // The rows go in first, then the template is opened on that same base. The final false
        // leaves subreports out of the relocation.
        LleneHojasTrabajo(base, o);
        AbraReporte(CarpetaHoja(o), PlantillaHoja(o), base, false);
    });
}

void EjecuteImpreHojas(QWidget* padre, int modoRed) {
    ImpreHojas pantalla(modoRed, padre);
    PunteroNormal();
    EjecutarModal(pantalla);
}


}  // namespace orv
