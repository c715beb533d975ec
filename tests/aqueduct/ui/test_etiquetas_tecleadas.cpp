// Node labels typed into the cells of both kinds of network: the building
// branch table and the town tramo grid hold one label rule, with one
// message, whether the label is typed key by key, committed by an input
// method or pasted.
#include "AyudaEntrada.h"
#include "RedesPrueba.h"

#include "aqueduct/ui/DatosAcueducto.h"
#include "aqueduct/ui/EstadoPantallasAcu.h"
#include "building/entry/EdicionRamales.h"
#include "building/entry/ui/DatosRamales.h"
#include "platform/EtiquetaNodo.h"
#include "platform/Textos.h"
#include "platform/grid/Spread.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <memory>

using namespace orv;
using namespace orv::pruebas;
using namespace orv::pruebas;

namespace {

enum class Via { Teclas, MetodoDeEntrada, Pegado };

const char* Nombre(Via v) {
    switch (v) {
    case Via::Teclas: return "teclas";
    case Via::MetodoDeEntrada: return "método de entrada";
    case Via::Pegado: return "pegado";
    }
    return "";
}

// A cell that takes a node label, and the label its network holds there.
struct CeldaEtiqueta {
    const char* nombre;
    Spread* grid;
    int col;
    int fila;
    std::function<QString()> etiqueta;
};

class EtiquetasTecleadas : public EntradaPrueba {
protected:
    void TearDown() override {
        ElAcueducto() = ModeloAcueducto{};
        EntradaPrueba::TearDown();
    }

    // The user puts `texto` into the cell by `via` and presses Enter.
    // Returns what the editor held at Enter.
    static QString Entre(const CeldaEtiqueta& c, Via via, const QString& texto) {
        Spread& s = *c.grid;
        s.ShowCell(c.col, c.fila);
        QTest::mouseClick(s.viewport(), Qt::LeftButton, {}, s.CellRect(c.col, c.fila).center());
        EXPECT_EQ(s.ActiveCol(), c.col);
        EXPECT_EQ(s.ActiveRow(), c.fila);
        QLineEdit* editor = nullptr;
        if (via == Via::Teclas) {
            // The first key opens the editor; each character is the text
            // of one key (a layout or a compose key gives any of them).
            QTest::keyClicks(&s, texto.left(1));
            editor = s.viewport()->findChild<QLineEdit*>();
            if (!editor) return QStringLiteral("<no editor>");
            for (const QChar ch : texto.mid(1)) {
                if (ch.isLetterOrNumber() || ch == QLatin1Char(' ') || ch == QLatin1Char('-'))
                    QTest::keyClicks(editor, QString(ch));
                else
                    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
        } else {
            QTest::keyClick(&s, Qt::Key_F2);
            editor = s.viewport()->findChild<QLineEdit*>();
            if (!editor) return QStringLiteral("<no editor>");
            editor->selectAll();
            if (via == Via::Pegado) {
                QApplication::clipboard()->setText(texto);
                QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            } else {
                QInputMethodEvent e;
                e.setCommitString(texto);
                QApplication::sendEvent(editor, &e);
            }
        }
        const QString enEditor = editor->text();
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return enEditor;
    }

    static int Rechazos() {
        int n = 0;
        for (const Pregunta& p : Guion().Preguntas) n += p.Encabezado == QStringLiteral("Etiqueta no Válida...");
        return n;
    }

    CarpetaRedes carpeta;
};

// Fault mended: the building branch table took a pasted B<Tab>X as a label
// (saved as 42 09 58, a node the check then called disconnected), where
// the town grid refused it.  Every label cell of both kinds refuses a
// label with a control or line-separator character, with the town's
// message, and keeps its previous label; a label with a blank inside and
// one of 20 characters are taken, by every way of entering them.
TEST_F(EtiquetasTecleadas, UnaReglaEnCadaCeldaDeAmbasRedes) {
    // The building: three branches in memory, the branch table shown.
    CreeProyecto(QStringLiteral("etiquetas.plm"));
    ModeloProyecto& p = Proyecto();
    p.NumeroRamales = 3;
    RedimensioneVariables(p);
    for (int i = 1; i <= 3; ++i) {
        p.NodoI(i) = QStringLiteral("N%1").arg(i - 1);
        p.NodoJ(i) = QStringLiteral("N%1").arg(i);
        p.LongitudReal(i) = 2.0;
    }
    DatosRamales edificio;
    edificio.resize(1300, 760);
    edificio.show();
    edificio.MostrarTab2();
    QApplication::processEvents();
    ASSERT_EQ(edificio.Spread1->MaxRows(), 3);

    // The town: Maturin's network, the tramo grid shown.
    ModeloAcueducto* m = &CargueRed(carpeta.Copia(QStringLiteral("Maturin.orv"), QStringLiteral("maturin.acu")));
    PantallasAcu().EdicionDesdeAnalisis = 0;
    DatosAcueducto pueblo;
    pueblo.resize(1400, 900);
    pueblo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pueblo));
    QTest::mouseClick(pueblo.Siguiente, Qt::LeftButton);
    ASSERT_EQ(pueblo.Pagina(), 2);

    const CeldaEtiqueta celdas[] = {
        {"edificio, Nodo ( I )", edificio.Spread1, 1, 1, [&p] { return p.NodoI(1); }},
        {"edificio, Nodo ( J )", edificio.Spread1, 2, 2, [&p] { return p.NodoJ(2); }},
        {"acueducto, Nodo ( I )", pueblo.Spread1, 1, 2, [m] { return m->InicioTramo[2]; }},
        {"acueducto, Nodo ( J )", pueblo.Spread1, 2, 3, [m] { return m->FinalTramo[3]; }},
    };
    struct Caso {
        QString texto;
        QString tecleada;    // what the keys leave in the editor
    };
    const QString veinte = QStringLiteral("APTO-1-COCINA-BANO01");
    ASSERT_EQ(veinte.size(), 20);
    const Caso casos[] = {
        // A control key's character is no text for the editor: the keys
        // leave the label without it.
        {QStringLiteral("B\tX"), QStringLiteral("BX")},
        {QStringLiteral("B\nX"), QStringLiteral("BX")},
        {QStringLiteral("B") + QChar(0x01) + QStringLiteral("X"), QStringLiteral("BX")},
        // A line separator is text to the editor: the rule refuses it.
        {QStringLiteral("B") + QChar(0x2028) + QStringLiteral("X"), QStringLiteral("B") + QChar(0x2028) + QStringLiteral("X")},
        {QStringLiteral("B X"), QStringLiteral("B X")},
        {veinte, veinte},
    };
    for (const CeldaEtiqueta& c : celdas) {
        for (const Via via : {Via::Teclas, Via::MetodoDeEntrada, Via::Pegado}) {
            for (const Caso& caso : casos) {
                SCOPED_TRACE(std::string(c.nombre) + ", " + Nombre(via) + ", " + TextoVisible(caso.texto).toStdString());
                ReinicieGuion();
                const QString antes = c.etiqueta();
                const QString enEditor = Entre(c, via, caso.texto);
                const QString esperado = via == Via::Teclas ? caso.tecleada : caso.texto;
                ASSERT_EQ(enEditor, esperado);
                // Whatever reaches the cell with a control character in it is refused.
                if (std::any_of(esperado.begin(), esperado.end(), CaracterDeControl)) {
                    ASSERT_EQ(Rechazos(), 1);
                    const Pregunta& q = Guion().Preguntas.front();
                    EXPECT_TRUE(q.Texto.contains(QStringLiteral(
                        "una Etiqueta no lleva Tabuladores, Saltos de Línea ni otros Caracteres de Control")))
                        << q.Texto.toStdString();
                    EXPECT_EQ(c.etiqueta(), antes);
                } else {
                    EXPECT_EQ(Rechazos(), 0);
                    EXPECT_EQ(c.etiqueta(), esperado);
                }
                EXPECT_EQ(c.grid->GetText(c.col, c.fila), c.etiqueta()) << "the cell shows what the network holds";
            }
        }
    }
}

}  // namespace
