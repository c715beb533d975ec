// Editing cells with the keyboard: number limits and separators, text
// length and case, locks and operation modes, drop-down lists.
#include "AyudaPruebas.h"

#include "platform/grid/CeldasSpread.h"
#include "platform/ui/Dialogos.h"

#include <QComboBox>
#include <QLineEdit>

using namespace orv;
using orv::pruebas::GridEnVentana;

class EdicionSpread : public GridEnVentana {
protected:
    // Types `texto` into (col, fila) and presses Enter; true when the edit closed.
    bool Teclear(int col, int fila, const QString& texto) {
        s->SetActiveCell(col, fila);
        Escribir(texto);
        Tecla(Qt::Key_Return);
        const bool cerrado = !s->IsEditing();
        if (!cerrado) Tecla(Qt::Key_Escape);
        return cerrado;
    }
};

TEST_F(EdicionSpread, NumberCellsRefuseWhatTheirLimitsDoNot) {
    ConfigureCeldaNumero(*s, 1, 1, 2, AlinDerecha, AlinCentroV, true, false, false);   // 0.00 .. 9999999999.99
    ConfigureCeldaNumero(*s, 2, 2, 2, AlinDerecha, AlinCentroV, true, true, false);    // negatives allowed
    CeldaNumero cinco;
    cinco.minimo = QStringLiteral("5");
    cinco.maximo = QStringLiteral("10");
    s->SetTypeNumber(3, Todas, 3, Todas, cinco);
    CeldaNumero entero;   // a whole-number cell that takes negatives
    entero.decimales = 0;
    s->SetTypeNumber(4, Todas, 4, Todas, entero);
    // What was typed is taken as it stands, or refused with a message and
    // the cell keeps what it held ("" here): no sign, point or digit is
    // ever dropped to make another number of it.
    struct Caso { int col; const char* tecleado; const char* muestra; const char* motivo; };
    const Caso casos[] = {
        {1, "-1", "", "Fuera de Rango"},
        {1, "0", "0.00", nullptr},
        {1, "9999999999.99", "9,999,999,999.99", nullptr},
        {1, "99999999999", "", "Fuera de Rango"},
        {1, "1.234", "", "tiene más de 2 Decimales"},
        {1, "1,5", "", "no es un Número"},               // the comma groups thousands here
        {1, "1,234.5", "1,234.50", nullptr},
        {1, "7a6", "", "no es un Número"},
        {1, "1e308", "", "Fuera de Rango"},
        {2, "-1", "-1.00", nullptr},
        {2, "-9999999999.99", "-9,999,999,999.99", nullptr},
        {3, "3", "", "Fuera de Rango"},
        {3, "7", "7.00", nullptr},
        {3, "12", "", "Fuera de Rango"},
        {4, "-5", "-5", nullptr},
        {4, "7.6", "", "debe ser Entero"},
        {4, "7.0", "7", nullptr},
    };
    int fila = 1;
    for (const Caso& c : casos) {
        eventos.clear();
        Guion().Reiniciar();
        EXPECT_TRUE(Teclear(c.col, fila, QString::fromLatin1(c.tecleado))) << c.tecleado;
        EXPECT_EQ(s->GetText(c.col, fila), QString::fromUtf8(c.muestra)) << c.tecleado;
        EXPECT_EQ(eventos.contains(QStringLiteral("Change %1,%2").arg(c.col).arg(fila)), c.motivo == nullptr)
            << c.tecleado << ": " << eventos.join(" | ").toStdString();
        if (c.motivo) {
            ASSERT_EQ(Guion().Preguntas.size(), 1u) << c.tecleado;
            EXPECT_EQ(Guion().Preguntas[0].Encabezado, "Error en el Número...");
            EXPECT_TRUE(Guion().Preguntas[0].Texto.contains(QString::fromUtf8(c.motivo)))
                << c.tecleado << ": " << Guion().Preguntas[0].Texto.toStdString();
        } else {
            EXPECT_TRUE(Guion().Preguntas.empty()) << c.tecleado;
        }
        ++fila;
    }
}

TEST_F(EdicionSpread, ARefusedNumberKeepsThePreviousValueAndTheActiveCell) {
    ConfigureCeldaNumero(*s, 1, 1, 3, AlinDerecha, AlinCentroV, true, false, false);   // no negatives, 3 decimals
    s->SetEditEnterAction(2);
    s->SetFloat(1, 2, 0.075);
    for (const char* tecleado : {"-0.05", "-5"}) {
        Guion().Reiniciar();
        eventos.clear();
        s->SetActiveCell(1, 2);
        eventos.clear();
        Escribir(QString::fromLatin1(tecleado));
        Tecla(Qt::Key_Return);
        EXPECT_FALSE(s->IsEditing());
        EXPECT_EQ(s->GetText(1, 2), "0.075") << tecleado;
        double v = 0;
        ASSERT_TRUE(s->GetFloat(1, 2, &v));
        EXPECT_EQ(v, 0.075);
        EXPECT_EQ(s->ActiveRow(), 2) << tecleado;   // the refused Enter does not move on
        EXPECT_FALSE(eventos.join(" ").contains("Change")) << eventos.join(" | ").toStdString();
        ASSERT_EQ(Guion().Preguntas.size(), 1u);
        EXPECT_EQ(Guion().Preguntas[0].Texto,
                  QStringLiteral("El Número \"%1\" está Fuera de Rango:\nDebe estar entre 0.000 y 9,999,999,999.990.\n"
                                 "Se Conserva el Valor Anterior.")
                      .arg(QLatin1String(tecleado)));
    }
    // Ending the edit by taking the focus away refuses it the same way.
    Guion().Reiniciar();
    s->SetActiveCell(1, 2);
    Escribir("x");
    otro->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(s->IsEditing());
    EXPECT_EQ(s->GetText(1, 2), "0.075");
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_TRUE(Guion().Preguntas[0].Texto.startsWith("\"x\" no es un Número."));
}

TEST_F(EdicionSpread, TypedNumberFollowsTheLocaleSeparators) {
    struct Caso { char dec; char miles; const char* tecleado; const char* muestra; };
    const Caso casos[] = {
        {'.', ',', "1234.5", "1,234.50"},
        {',', '.', "1234,5", "1.234,50"},
        {',', '.', "1.234,5", "1.234,50"},
        {',', '.', "1234.5", "1.234,50"},    // no grouping of three: the program's own decimal point
    };
    int fila = 1;
    for (const Caso& c : casos) {
        s->SetSeparators(QLatin1Char(c.dec), QLatin1Char(c.miles));
        ConfigureCeldaNumero(*s, 1, 1, 2, AlinDerecha, AlinCentroV, true, false, false);
        ASSERT_TRUE(Teclear(1, fila, QString::fromLatin1(c.tecleado)));
        EXPECT_EQ(s->GetText(1, fila), QString::fromLatin1(c.muestra));
        double v = 0;
        ASSERT_TRUE(s->GetFloat(1, fila, &v));
        ++fila;
    }
    // The editor shows the value with the decimal mark and no grouping.
    s->SetActiveCell(1, 2);
    Tecla(Qt::Key_F2);
    auto* linea = qobject_cast<QLineEdit*>(s->Editor());
    ASSERT_NE(linea, nullptr);
    EXPECT_EQ(linea->text(), "1234,50");
    Tecla(Qt::Key_Escape);
}

TEST_F(EdicionSpread, TextCellTakes32000CharactersAndRefusesTheNext) {
    ConfigureColumnasTexto(*s, 3, Todas, AlinIzquierda);
    s->SetText(3, 1, QString(31999, QLatin1Char('a')));
    s->SetActiveCell(3, 1);
    Tecla(Qt::Key_F2);
    Tecla(Qt::Key_End);
    Escribir("bc");
    Tecla(Qt::Key_Return);
    const QString t = s->GetText(3, 1);
    EXPECT_EQ(t.size(), 32000);
    EXPECT_TRUE(t.endsWith(QLatin1Char('b')));
    EXPECT_TRUE(eventos.contains("Change 3,1"));
}

TEST_F(EdicionSpread, ShortTextAndUpperCase) {
    CeldaTexto t;
    t.longitudMaxima = 5;
    t.mayusculas = true;
    s->SetTypeEdit(1, Todas, 1, Todas, t);
    ASSERT_TRUE(Teclear(1, 1, "nodo a1"));
    EXPECT_EQ(s->GetText(1, 1), "NODO ");
}

// Fault mended: node labels of 11 or 12 characters were cut at both ends in
// their cells ("ONSERJERI").  A column that fits its texts is drawn as wide
// as its widest label, written by the program or typed, in any alignment
// and font; the width set stays, and comes back when the long labels go.
TEST_F(EdicionSpread, ColumnThatFitsItsTextsShowsEveryLabelWhole) {
    CeldaTexto etiqueta;
    etiqueta.longitudMaxima = 20;
    etiqueta.mayusculas = true;
    s->SetTypeEdit(2, Todas, 3, Todas, etiqueta);
    s->SetColWidth(2, 8);
    s->SetColWidth(3, 8);
    const int diseno = s->ColWidthPixels(2);
    s->SetColWidthFitsText(2, true);
    // The painter's text area is the cell less 3 pixels left and 4 right.
    auto entera = [&](int col, int fila) {
        const QString t = s->GetText(col, fila);
        return s->CellRect(col, fila).width() - 7 >= QFontMetrics(s->CellFont(col, fila)).horizontalAdvance(t);
    };
    struct Caso { int alineacion; const char* etiqueta; };
    const Caso casos[] = {{AlinCentroH, "CONSERJERIAS"}, {AlinIzquierda, "MMMMMMMMMMM"}, {AlinDerecha, "WWWWWWWWWWWW"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.etiqueta);
        s->SetHAlign(2, Todas, 3, Todas, c.alineacion);
        s->SetText(2, 3, QString::fromLatin1(c.etiqueta));
        s->SetText(3, 3, QString::fromLatin1(c.etiqueta));
        EXPECT_TRUE(entera(2, 3));
        EXPECT_FALSE(entera(3, 3)) << "a column that does not fit its texts keeps its width";
    }
    ASSERT_TRUE(Teclear(2, 6, "nodo de la azotea b"));
    EXPECT_EQ(s->GetText(2, 6), "NODO DE LA AZOTEA B");
    EXPECT_TRUE(entera(2, 6));
    EXPECT_TRUE(entera(2, 3));
    QFont grande = s->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    s->SetCellFont(2, Todas, 2, Todas, grande);
    EXPECT_TRUE(entera(2, 6)) << "measured again in the cells' new font";
    s->SetCellFont(2, Todas, 2, Todas, s->font());
    s->SetText(2, 3, "A");
    s->SetText(2, 6, "B1");
    EXPECT_EQ(s->ColWidthPixels(2), diseno);
    EXPECT_DOUBLE_EQ(s->ColWidth(2), 8);
}

TEST_F(EdicionSpread, LockedCellsAndReadOnlyModesTakeNoEdit) {
    s->SetLock(2, Todas, 2, Todas, true);
    s->SetTypeCheckBox(3, Todas, 3, Todas);
    s->SetLock(3, 1, 3, 1, true);
    s->SetText(2, 1, "fijo");
    struct Caso { const char* nombre; int modo; int col; };
    const Caso casos[] = {
        {"locked text cell", 0, 2},
        {"read-only mode", 1, 1},
        {"row mode", 2, 1},
        {"single-row selection", 3, 1},
    };
    for (const Caso& c : casos) {
        s->SetOperationMode(c.modo);
        s->SetActiveCell(c.col, 1);
        eventos.clear();
        Escribir("zz");
        Tecla(Qt::Key_F2);
        Tecla(Qt::Key_Delete);
        EXPECT_FALSE(s->IsEditing()) << c.nombre;
        DobleClicEn(c.col, 1);
        EXPECT_FALSE(s->IsEditing()) << c.nombre;
        EXPECT_FALSE(eventos.join(" ").contains("Change")) << c.nombre;
    }
    EXPECT_EQ(s->GetText(2, 1), "fijo");
    s->SetOperationMode(0);
    eventos.clear();
    ClicEn(3, 1);   // a locked check box does not tick
    EXPECT_EQ(s->GetText(3, 1), "0");
    EXPECT_FALSE(eventos.join(" ").contains("ButtonClicked"));
    ClicEn(3, 2);
    EXPECT_EQ(s->GetText(3, 2), "1");
}

TEST_F(EdicionSpread, DropDownListChoosesAnItem) {
    s->SetTypeComboBox(2, Todas, 2, Todas, QStringLiteral("Piezas de Tanque\tPiezas de Válvula\t"));
    s->SetText(2, 1, "Piezas de Tanque");
    EXPECT_EQ(s->TypeComboBoxItems(2, 1).size(), 2);
    // Typing a letter opens the list on the first item it starts with.
    s->SetActiveCell(2, 2);
    eventos.clear();
    Escribir("p");
    ASSERT_TRUE(s->IsEditing());
    ASSERT_NE(qobject_cast<QComboBox*>(s->Editor()), nullptr);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(s->GetText(2, 2), "Piezas de Tanque");
    EXPECT_EQ(eventos, QStringList{"Change 2,2"});
    // Choosing the next item ends the edit with a change.
    s->SetActiveCell(2, 1);
    eventos.clear();
    Escribir("p");
    Tecla(Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_FALSE(s->IsEditing());
    EXPECT_EQ(s->GetText(2, 1), "Piezas de Válvula");
    EXPECT_EQ(eventos, QStringList{"Change 2,1"});
    // F4 opens the list itself.
    Tecla(Qt::Key_F4);
    auto* combo = qobject_cast<QComboBox*>(s->Editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "Piezas de Válvula");
    eventos.clear();
    combo->hidePopup();   // closing the list without a choice changes nothing
    QApplication::processEvents();
    EXPECT_EQ(s->GetText(2, 1), "Piezas de Válvula");
    EXPECT_FALSE(eventos.join(" ").contains("Change"));
}

TEST_F(EdicionSpread, DeleteKeyEmptiesAnEditableCell) {
    s->SetText(1, 1, "borrar");
    s->SetActiveCell(1, 1);
    eventos.clear();
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(s->GetText(1, 1), "");
    EXPECT_EQ(eventos, QStringList{"Change 1,1"});
}
