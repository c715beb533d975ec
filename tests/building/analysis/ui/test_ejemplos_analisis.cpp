// The results screen on the program's example projects, opened through the
// main window's analysis command: every grid holds the chain's numbers in
// its columns and formats, the critical node and the alerts are marked, and
// the edits and commands agree with an independent run of the chain on the
// file as it is afterwards.
#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/ComandoResultadosAnalisis.h"
#include "building/analysis/ui/EstadoAnalisisRed.h"

#include "BasePantallaAnalisis.h"
#include "ProyectoPrueba.h"
#include "PruebasUi.h"

#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/RoundOrv.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"
#include "store/ArchivoProyecto.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace orv;

namespace {

// Expected values go through the program's own formatter, so the grid checks compare displayed
// text. Two results that differ only beyond the printed decimals count as equal.
QString N2(double v, int d = 2) { return FormatearNumero(v, d); }

// Base names of the examples under Imagen, without extension. Each one becomes a test parameter, a
// source file name and, with its spaces replaced, part of a test name.
const char* const Ejemplos[] = {
    "Edificio_ApartamentoTipo", "Edificio_GeneralesConserjeria", "Edificio_MontantePH",
    "Vivienda con Tanque Elevado", "Vivienda con Tanque Hidroneumatico",
};

// Runs each test on a private copy of one example. SetUp makes the copy and points the current
// project at it, Abrir drives the screen through the scripted dialog hook, and Recalcule gives a
// second opinion from the same file. CompruebeGrids then compares the screen with whichever model
// and results it is handed.
class EjemplosAnalisis : public pruebas::BasePantallaAnalisis<::testing::TestWithParam<const char*>> {
protected:
    // The base class goes first because the copy is placed in its dir_. A fatal failure there
    // stops this method before any file is touched.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BasePantallaAnalisis::SetUp());
        ruta_ = dir_.filePath(QString::fromUtf8(GetParam()) + QStringLiteral(".plm"));
        const QString origen = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + QString::fromUtf8(GetParam()) +
                               QStringLiteral(".orv");
        ASSERT_TRUE(QFile::copy(origen, ruta_)) << origen.toStdString();
        // QFile::copy carries the source's permissions over, so a read-only example would give a
        // read-only copy and the edits made by the tests could not be written.
        QFile::setPermissions(ruta_, QFile::ReadOwner | QFile::WriteOwner);
        Proyecto().Archivo.Ruta = ruta_;
        Proyecto().Archivo.Titulo = QFileInfo(ruta_).fileName();
    }

    // Opens the screen with the analysis command and runs `prueba` on it.
    void Abrir(const std::function<void(AnalisisRed&)>& prueba) {
        // The checks live inside a callback. Without this flag, a command that never showed the
        // screen would skip them all and the test would still pass.
        bool mostrada = false;
        Guion().AlMostrar([&](QWidget* w) {
            auto* p = qobject_cast<AnalisisRed*>(w);
            // An ASSERT inside a lambda returns from that lambda only. On a wrong window the flag
            // stays false, so the check after the command fails as well.
            ASSERT_TRUE(p);
            mostrada = true;
            pruebas::Procese();
            // A failed ASSERT inside prueba leaves only prueba, so the click below still happens
            // and the command is not left waiting on the screen.
            prueba(*p);
            p->LSButton1->click();
        });
        EXPECT_TRUE(EjecuteResultadosAnalisis(nullptr, {}));
        EXPECT_TRUE(mostrada);
        EXPECT_EQ(Guion().SinRespuesta, 0);
    }

    // The chain run afresh on the file as it is now, on a model of its own.
    struct Independiente {
        ModeloProyecto m;
        ResultadosAnalisis r;
    };
    // Uses its own model and results, so nothing the screen holds in memory can leak into the
    // comparison. The order matters: path, open, read, analyse, close. The analysis is checked
    // with EXPECT because ASSERT cannot be used in a function that returns a value. The base is
    // closed before returning, since the screen is still working on the same file.
    std::unique_ptr<Independiente> Recalcule() {
        auto x = std::make_unique<Independiente>();
        x->m.Archivo.Ruta = ruta_;
        AbrirBaseProyecto(x->m);
        LeerProyecto(x->m);
        const EstadoAnalisis e = EjecuteAnalisis(x->m, x->r);
        EXPECT_TRUE(e) << e.Mensaje.Texto.toStdString();
        x->m.Archivo.Base().Cerrar();
        return x;
    }

    // The screen's grids hold exactly what the results say.
    static void CompruebeGrids(AnalisisRed& p, const ModeloProyecto& m, const ResultadosAnalisis& r) {
        const int n = m.NumeroRamales;
        ASSERT_EQ(p.Spread4->MaxRows(), n);
        ASSERT_EQ(p.Spread3->MaxRows(), n);
        // Spread1 and Spread2 have a varying number of rows per branch, so their totals are added
        // up here and compared after the loop.
        int filas1 = 0, filas2 = 0;
        for (int i = 1; i <= n; ++i) {
            filas1 += p.FilasPiezasRamal(i);
            filas2 += p.FilasConexionesRamal(i);
            EXPECT_EQ(p.Spread4->GetText(4, i), N2(r.GastoProbable(i))) << i;
            EXPECT_EQ(p.Spread4->GetText(6, i), N2(r.VelocidadTeorica(i))) << i;
            // The model keeps the diameter without the inch mark; the grid adds it.
            EXPECT_EQ(p.Spread4->GetText(7, i), m.Predimensionado(i) + "\"") << i;
            EXPECT_EQ(p.Spread3->GetText(1, i), m.NodoI(i));
            EXPECT_EQ(p.Spread3->GetText(6, i), N2(r.LongitudEquivalenteRamal(i))) << i;
            EXPECT_EQ(p.Spread3->GetText(8, i), N2(r.VelocidadAsumida(i))) << i;
            EXPECT_EQ(p.Spread3->GetText(9, i), N2(r.PerdidaUnitaria(i), 4)) << i;
            EXPECT_EQ(p.Spread3->GetText(10, i), N2(r.PerdidaRamal(i))) << i;
            EXPECT_EQ(p.Spread3->GetText(15, i), N2(r.PresionDisponible(i))) << i;
            // A valve value of zero is shown as an empty cell, not as 0.00.
            EXPECT_EQ(p.Spread3->GetText(14, i), m.ValvulaR(i) != 0 ? N2(m.ValvulaR(i)) : QString()) << i;
            // The colours have a precedence. The critical branch keeps its own colour even when
            // its pressure is above PresionM, and that maximum counts only while OpcionPresionM is
            // on.
            const bool critica = r.NodoFinRamal(i) == r.NodoCritico;
            if (critica) {
                EXPECT_EQ(p.Spread3->BackColor(15, i), QColor(250, 216, 216)) << i;
            } else if (m.OpcionPresionM && r.PresionDisponible(i) > m.PresionM) {
                EXPECT_EQ(p.Spread3->BackColor(15, i), QColor(252, 225, 205)) << i;
            } else {
                EXPECT_EQ(p.Spread3->BackColor(15, i), QColor(255, 244, 214)) << i;
            }
            // The equality works both ways: red text must appear outside the range and must not
            // appear inside it. The limits belong to the range, so 0.6 and 3.5 are not red while
            // 0.59 and 3.51 are.
            const QColor letra = p.Spread4->ForeColor(8, i);
            const double v = r.VelocidadAsumida(i);
            EXPECT_EQ(letra == QColor(255, 0, 0), v < 0.6 || v > 3.5) << i;
        }
        EXPECT_EQ(p.Spread1->MaxRows(), filas1);
        EXPECT_EQ(p.Spread2->MaxRows(), filas2);
        // the critical node is the lowest available pressure
        for (int i = 1; i <= n; ++i) EXPECT_GE(r.PresionDisponible(i), r.PresionDisponible(r.NodoCritico - 1));
    }

    QString ruta_;
};

}  // namespace

TEST_P(EjemplosAnalisis, AbreConLosNumerosDeLaCadena) {
    Abrir([&](AnalisisRed& p) {
        EXPECT_TRUE(p.AnalisisVigente());
        CompruebeGrids(p, Proyecto(), Resultados());
        EXPECT_EQ(p.Frame3->isVisible(), Proyecto().OpcionPresionInicial == 2);
        // the same numbers as an independent run on the file
        auto x = Recalcule();
        for (int i = 1; i <= x->m.NumeroRamales; ++i)
            EXPECT_EQ(p.Spread3->GetText(15, i), N2(x->r.PresionDisponible(i))) << i;
    });
}

TEST_P(EjemplosAnalisis, ValvulaYDiametroCambianGridsYArchivo) {
    Abrir([&](AnalisisRed& p) {
        const int n = Proyecto().NumeroRamales;
        const int fila = n;   // the last branch: a leaf
        // a valve setting
        p.Tab1->FijarTab(4);
        // The grid needs the focus and an active cell before StartEdit, which creates the editor
        // fetched on the next line.
        p.Spread3->setFocus();
        p.Spread3->SetActiveCell(14, fila);
        p.Spread3->StartEdit();
        auto* e = qobject_cast<QLineEdit*>(p.Spread3->Editor());
        ASSERT_TRUE(e);
        // Selecting the old text makes the typed value replace it instead of being added to it.
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("1.5"));
        QTest::keyClick(e, Qt::Key_Return);
        // Read from the file while the screen is still open, so the edit must have been stored as
        // soon as Return was pressed.
        EXPECT_EQ(orv::pruebas::CampoRamal(ruta_, fila, QStringLiteral("ValvulaR")).toDouble(), 1.5);
        EXPECT_EQ(p.Spread3->GetText(14, fila), N2(1.5));

        // an assumed diameter one size up
        p.Tab1->FijarTab(1);
        p.Spread4->setFocus();
        p.Spread4->SetActiveCell(7, fila);
        p.Spread4->StartEdit();
        auto* c = qobject_cast<QComboBox*>(p.Spread4->Editor());
        ASSERT_TRUE(c);
        const int actual = c->findText(Proyecto().Predimensionado(fila) + "\"");
        ASSERT_GE(actual, 0);
        // Takes the next entry, or the previous one when the current size is already the last.
        // With 8 entries, index 3 gives 4 and index 7 gives 6, so the value always changes.
        const int nuevo = actual < c->count() - 1 ? actual + 1 : actual - 1;
        const QString elegido = c->itemText(nuevo);
        c->setCurrentIndex(nuevo);
        QTest::keyClick(c, Qt::Key_Return);
        EXPECT_EQ(orv::pruebas::CampoRamal(ruta_, fila, QStringLiteral("Predimensionado")) + "\"", elegido);
        // The edit was made in Spread4; the same diameter must also reach column 4 of Spread3.
        EXPECT_EQ(p.Spread3->GetText(4, fila), elegido);

        // grids against the results, and the results against a fresh run on the file
        CompruebeGrids(p, Proyecto(), Resultados());
        // Projects with option 2, the ones that show Frame3, are not compared with a fresh run
        // here. Their grids have still been checked against the results in memory.
        if (Proyecto().OpcionPresionInicial != 2) {
            auto x = Recalcule();
            for (int i = 1; i <= n; ++i)
                EXPECT_EQ(p.Spread3->GetText(15, i), N2(x->r.PresionDisponible(i))) << i;
        }
    });
}

TEST_P(EjemplosAnalisis, DiametrosIgualaYCoincideConLaCadena) {
    Abrir([&](AnalisisRed& p) {
        // The answer is queued before the click, because the click runs the command and its dialog
        // before it returns.
        Guion().Mensaje(1);
        QTest::mouseClick(p.LSButton2, Qt::LeftButton);
        const int n = Proyecto().NumeroRamales;
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(orv::pruebas::CampoRamal(ruta_, i, QStringLiteral("Predimensionado")),
                      Resultados().DiametroTeoricoTexto(i));
            // White marks a branch whose assumed diameter agrees with the theoretical one, which
            // now holds for each row.
            EXPECT_EQ(p.Spread4->BackColor(7, i), QColor(255, 255, 255));
        }
        CompruebeGrids(p, Proyecto(), Resultados());
        if (Proyecto().OpcionPresionInicial != 2) {
            auto x = Recalcule();
            for (int i = 1; i <= n; ++i)
                EXPECT_EQ(p.Spread3->GetText(15, i), N2(x->r.PresionDisponible(i))) << i;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Imagen, EjemplosAnalisis, ::testing::ValuesIn(Ejemplos), [](const auto& info) {
    std::string s = info.param;
    // GoogleTest accepts only letters, digits and underscores in these names: "Vivienda con Tanque
    // Elevado" becomes "Vivienda_con_Tanque_Elevado".
    for (char& ch : s)
        if (ch == ' ') ch = '_';
    return s;
});

// The elevated-tank example: the height shown is the chain's, and fixing
// it gives pressures from each branch's true start node.
TEST(EjemploTanque, AlturaYPerdidasDelTanque) {
    // A plain TEST has no fixture to reset the dialog script, so it is done here.
    pruebas::ReinicieGuion();
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("tanque.plm"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Vivienda con Tanque Elevado.orv"), ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    Proyecto().Archivo.Ruta = ruta;
    Proyecto().Archivo.Titulo = QStringLiteral("tanque.plm");

    // the height an independent run finds
    ModeloProyecto x;
    ResultadosAnalisis rx;
    x.Archivo.Ruta = ruta;
    AbrirBaseProyecto(x);
    LeerProyecto(x);
    ASSERT_TRUE(EjecuteAnalisis(x, rx));
    // Closed before the screen opens the same file. The model itself stays alive, as the callback
    // below compares against it.
    x.Archivo.Base().Cerrar();

    bool mostrada = false;
    Guion().AlMostrar([&](QWidget* w) {
        auto* p = qobject_cast<AnalisisRed*>(w);
        ASSERT_TRUE(p);
        mostrada = true;
        pruebas::Procese();
        ASSERT_TRUE(p->Frame3->isVisible());
        double h = 0;
        ASSERT_TRUE(LeerNumero(p->Double1->text(), h));
        EXPECT_DOUBLE_EQ(h, x.LongitudReal(1));

        // Setting the text does not apply the height; the click does. A height of 3.20 is entered
        // as 5.20 and must end up as the length of branch 1.
        p->Double1->setText(N2(h + 2));
        QTest::mouseClick(p->LSButton6, Qt::LeftButton);
        const ModeloProyecto& m = Proyecto();
        const ResultadosAnalisis& r = Resultados();
        EXPECT_DOUBLE_EQ(m.LongitudReal(1), RoundOrv(h + 2, 2));
        for (int i = 1; i <= m.NumeroRamales; ++i) {
            const int a = r.NodoInicioRamal(i), b = r.NodoFinRamal(i);
            // Pressure at the end node is that of the start node less the branch loss and the
            // rise: 10 at the start, a loss of 0.5 and a rise of 3 leave 6.5. The start node is
            // taken from the results, since in a branched network it need not be the node before.
            EXPECT_DOUBLE_EQ(r.PresionNodo(b), r.PresionNodo(a) - r.PerdidaRamal(i) - (m.AlturaNodo(b) - m.AlturaNodo(a)));
            EXPECT_EQ(p->Spread3->GetText(15, i), N2(r.PresionDisponible(i)));
        }
        EXPECT_EQ(p->Spread3->GetText(5, 1), N2(RoundOrv(h + 2, 2)));

        QTest::mouseClick(p->LSButton7, Qt::LeftButton);
        double h2 = 0;
        ASSERT_TRUE(LeerNumero(p->Double1->text(), h2));
        EXPECT_DOUBLE_EQ(h2, m.LongitudReal(1));
        // The recomputed height only has to land close to the first one, while the line above
        // requires the box and the model to agree exactly.
        EXPECT_NEAR(h2, h, 0.05);
        p->LSButton1->click();
    });
    EXPECT_TRUE(EjecuteResultadosAnalisis(nullptr, {}));
    EXPECT_TRUE(mostrada);
}

// Pictures of the four tabs on "Edificio_MontantePH" for a look by eye:
// written only when ORV_CAPTURAS names a folder (run under a real display,
// for instance xvfb-run with QT_QPA_PLATFORM=xcb).
TEST(CapturasAnalisis, PestanasMontantePH) {
    const QString carpeta = qEnvironmentVariable("ORV_CAPTURAS");
    if (carpeta.isEmpty()) GTEST_SKIP() << "ORV_CAPTURAS not set";
    pruebas::ReinicieGuion();
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Edificio_MontantePH.plm"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Edificio_MontantePH.orv"), ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    Proyecto().Archivo.Ruta = ruta;
    Proyecto().Archivo.Titulo = QFileInfo(ruta).fileName();
    const bool tanque = qEnvironmentVariableIsSet("ORV_CAPTURA_TANQUE");
    if (tanque) {
        // QFile::copy does not overwrite, so the first copy has to go before the other example can
        // take its path.
        QFile::remove(ruta);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Vivienda con Tanque Elevado.orv"), ruta));
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    }
    Guion().AlMostrar([&](QWidget* w) {
        auto* p = qobject_cast<AnalisisRed*>(w);
        ASSERT_TRUE(p);
        p->resize(1400, 820);
        pruebas::Procese(300);
        for (int tab = 1; tab <= 4; ++tab) {
            // The tab bar counts from 0, while the loop and the file names count from 1.
            p->Tab1->Barra()->setCurrentIndex(tab - 1);
            pruebas::Procese(200);
            p->grab().save(QStringLiteral("%1/%2pestana%3.png").arg(carpeta, tanque ? "tanque_" : "").arg(tab));
        }
        // The loop ended on tab 4, which holds Spread3. Scrolling to column 8 brings the
        // right-hand columns into one more picture.
        p->Spread3->SetLeftCol(8);
        pruebas::Procese(200);
        p->grab().save(QStringLiteral("%1/%2pestana4_derecha.png").arg(carpeta, tanque ? "tanque_" : ""));
        p->LSButton1->click();
    });
    EXPECT_TRUE(EjecuteResultadosAnalisis(nullptr, {}));
}
