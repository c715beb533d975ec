// Editing cells with the keyboard: number limits and separators, text
// length and case, locks and operation modes, drop-down lists.
#include "AyudaPruebas.h"

#include "platform/grid/CeldasSpread.h"

#include <QComboBox>
#include <QLineEdit>

using namespace orv;
using orv::prueba::GridEnVentana;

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
    struct Caso { int col; const char* tecleado; bool cierra; const char* muestra; bool cambio; };
    const Caso casos[] = {
        {1, "-1", true, "1.00", true},                    // the minus is not taken
        {1, "0", true, "0.00", true},
        {1, "9999999999.99", true, "9,999,999,999.99", true},
        {1, "99999999999", true, "9,999,999,999.00", true},   // the 11th digit is not taken
        {1, "1.234", true, "1.23", true},                 // no third decimal
        {2, "-1", true, "-1.00", true},
        {2, "-9999999999.99", true, "-9,999,999,999.99", true},
        {3, "3", false, "", false},                       // below 5: refused, the editor stays
        {3, "7", true, "7.00", true},
        {3, "12", false, "", false},                      // the 2 is refused (12 > 10), and 1 < 5
    };
    int fila = 1;
    for (const Caso& c : casos) {
        eventos.clear();
        const bool cierra = Teclear(c.col, fila, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(cierra, c.cierra) << c.tecleado;
        if (c.cierra) {
            EXPECT_EQ(s->GetText(c.col, fila), QString::fromLatin1(c.muestra)) << c.tecleado;
        } else {
            EXPECT_EQ(s->GetText(c.col, fila), QString()) << c.tecleado;   // refused: the cell kept nothing
        }
        EXPECT_EQ(eventos.contains(QStringLiteral("Change %1,%2").arg(c.col).arg(fila)), c.cambio && c.cierra)
            << c.tecleado << ": " << eventos.join(" | ").toStdString();
        ++fila;
    }
}

TEST_F(EdicionSpread, TypedNumberFollowsTheLocaleSeparators) {
    struct Caso { char dec; char miles; const char* tecleado; const char* muestra; };
    const Caso casos[] = {
        {'.', ',', "1234.5", "1,234.50"},
        {',', '.', "1234,5", "1.234,50"},
        {',', '.', "1234.5", "12.345,00"},   // the point is not this locale's decimal mark: refused as a key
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
