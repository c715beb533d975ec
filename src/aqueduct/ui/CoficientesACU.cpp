// CoficientesACU.cpp — the Hazen-Williams coefficient table.
#include "CoficientesACU.h"

#include "DatosAcueducto.h"

#include "platform/grid/Spread.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/Formularios.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

namespace {

// One row of the coefficient table: the pipe material as shown and its whole-number C.
struct Material {
    const char* tipo;
    int c;
};
// The order here is the row order on screen: grid row r shows entry r - 1, so row 3 is HIERRO
// FUNDIDO with 100. The count of six is repeated as a literal in the constructor and in Aceptar,
// so a new material means changing those too.
constexpr Material Materiales[] = {
    {"PVC", 140}, {"TERMOFUSION", 140}, {"HIERRO FUNDIDO", 100},
    {"ACERO", 120}, {"ASBESTO - CEMENTO", 120}, {"CONCRETO", 100},
};

}  // namespace

// Builds the controls, fills the grid from Materiales and connects the events. The data screen is
// kept by reference and must outlive this dialog.
CoficientesACU::CoficientesACU(DatosAcueducto& datos) : PantallaModal(&datos), datos_(datos) {
    setObjectName(QStringLiteral("CoficientesACU"));
    setWindowTitle(QStringLiteral("Coeficientes para las Pérdidas"));
    auto* capa = new QVBoxLayout(this);
    Frame1 = new QGroupBox(QStringLiteral("Coeficientes Hansen - William"), this);
    auto* cm = new QVBoxLayout(Frame1);
    Spread1 = new Spread(Frame1);
    Spread1->setObjectName(QStringLiteral("Spread1"));
    cm->addWidget(Spread1);
    capa->addWidget(Frame1);
    LSButton1 = BotonConAyuda(this, QStringLiteral("Aceptar"), {}, QStringLiteral(" Aceptar "));
    LSButton2 = BotonConAyuda(this, QStringLiteral("Cancelar"), {}, QStringLiteral(" Cancelar "));
    capa->addLayout(BotonesCentrados({LSButton1, LSButton2}));
    Tip1 = new OrvToolTip(this);

    // Load.
    AsigneToolTips(this, Tip1);
    Spread& s = *Spread1;
    s.SetReDraw(false);
    s.SetMaxCols(2);
    s.SetMaxRows(6);
    s.SetColHeaderRows(2);
    s.SetRowHeaderNumbers(true);
    s.SetText(0, FilaEncabezado, QStringLiteral("No"));
    // The first two headings span both header rows; the coefficient column uses them for its name
    // and its symbol.
    s.AddCellSpan(0, FilaEncabezado, 1, 2);
    s.SetText(1, FilaEncabezado, QStringLiteral("Tipo de Tubería"));
    s.AddCellSpan(1, FilaEncabezado, 1, 2);
    s.SetText(2, FilaEncabezado, QStringLiteral("Coeficiente"));
    s.SetText(2, FilaEncabezado + 1, QStringLiteral("C"));
    s.SetColWidth(1, 25);
    s.SetColWidth(2, 10);
    CeldaNumero entero;
    entero.decimales = 0;
    entero.minimo = QStringLiteral("0");
    entero.maximo = QStringLiteral("99999999");
    s.SetTypeNumber(2, Todas, 2, Todas, entero);
    s.SetHAlign(2, Todas, 2, Todas, AlinCentroH);
    for (int r = 1; r <= 6; ++r) {
        s.SetText(1, r, QString::fromUtf8(Materiales[r - 1].tipo));
        s.SetInteger(2, r, Materiales[r - 1].c);
    }
    s.SetLock(1, Todas, 2, Todas, true);
    s.SetCellBorder(1, Todas, 1, Todas, BordeContorno, QColor(132, 163, 193), BordeSolido);
    // Starts on the first material, so accepting without moving gives 140.
    s.SetActiveCell(1, 1);
    s.SetReDraw(true);
    connect(Spread1, &Spread::GotFocus, this, [this] { Spread1->SetOperationMode(0); });
    connect(Spread1, &Spread::LostFocus, this, [this] { Spread1->SetOperationMode(2); });
    // A double click on a material accepts it at once; rows below 1, the headings, are ignored.
    connect(Spread1, &Spread::DblClick, this, [this](int, int f) {
        if (f >= 1) Aceptar();
    });
    connect(LSButton1, &QPushButton::clicked, this, &CoficientesACU::Aceptar);
    connect(LSButton2, &QPushButton::clicked, this, &QDialog::reject);
    resize(Px(6000), Px(4200));
    PunteroNormal();
}

void CoficientesACU::Aceptar() {
    // An active row outside 1 to 6 falls back to row 1, which also keeps the table index below in
    // range.
    const int fila = Spread1->ActiveRow() >= 1 && Spread1->ActiveRow() <= 6 ? Spread1->ActiveRow() : 1;
    double c = 0;
    // If the cell yields no number, C comes from the table entry of the same row.
    if (!Spread1->GetFloat(2, fila, &c)) c = Materiales[fila - 1].c;
    // As typed into the box: its change handling stores it as the default C.
    datos_.Long1->setText(QString::number(static_cast<int>(c)));
    // QLineEdit does not emit textEdited when setText changes the text, so it is emitted by hand.
    emit datos_.Long1->textEdited(datos_.Long1->text());
    // Raised even when the chosen C equals the one already in the box.
    datos_.Modelo().DatosAcueductoModificados = true;
    accept();
}


}  // namespace orv
