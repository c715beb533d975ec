// Pre-sizing of diameters and the assumed diameters.
#include "ModeloPrueba.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::pruebas;

namespace {

// Pre-sizes one branch carrying the flow q at 1.2 m/s.
std::pair<QString, double> Predimensione(double q, int opcion, bool minimo) {
    // Model and results are new for each call, so the options and the minimum can be compared
    // without one run leaking into the next.
    ModeloProyecto m;
    ResultadosAnalisis r;
    ArmeModelo(m, {{"A", "B"}});
    m.Velocidad = 1.2;
    m.OpcionDiametro = static_cast<std::uint8_t>(opcion);
    m.DiametroMinimo = minimo;
    // The flow is given directly instead of being worked out from fixtures. The array counts from
    // 1 and needs its size before branch 1 is written.
    r.GastoProbable.Redimensionar(1);
    r.GastoProbable(1) = q;
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function with a
    // result does not allow.
    EXPECT_TRUE(CalculePredimensionado(m, r).Correcto);
    return {r.DiametroTeoricoTexto(1), r.VelocidadTeorica(1)};
}

}  // namespace

TEST(Predimensionado, CheckTableOfTheThreeOptions) {
    struct Caso {
        double q;
        const char* d0; double v0;
        const char* d1; double v1;
        const char* d2; double v2;
        const char* dm; double vm;   // any option with the 3/4" minimum (nullptr: as without)
    } casos[] = {
        {0.20, "1/2", 1.02, "1/2", 1.02, "1/2", 1.02, "3/4", 0.58},
        {0.29, "1/2", 1.48, "3/4", 0.84, "1/2", 1.48, "3/4", 0.84},
        {0.38, "3/4", 1.10, "3/4", 1.10, "1/2", 1.94, "3/4", 1.10},
        {0.46, "3/4", 1.34, "1", 0.83, "3/4", 1.34, nullptr, 0},
        {1.00, "1 1/4", 1.04, "1 1/4", 1.04, "1", 1.79, nullptr, 0},
        {2.81, "2", 1.30, "2 1/2", 0.91, "2", 1.30, nullptr, 0},
        {100, "12", 1.36, "12", 1.36, "12", 1.36, nullptr, 0},
    };
    for (const Caso& c : casos) {
        const char* d[3] = {c.d0, c.d1, c.d2};
        const double v[3] = {c.v0, c.v1, c.v2};
        for (int op = 0; op < 3; ++op) {
            auto [etiqueta, vel] = Predimensione(c.q, op, false);
            EXPECT_EQ(etiqueta, QString::fromLatin1(d[op])) << "Q " << c.q << " option " << op;
            // The expected values have two decimals and the comparison allows a few units in the
            // last place, so the method must return the velocity already rounded.
            EXPECT_DOUBLE_EQ(vel, v[op]) << "Q " << c.q << " option " << op;
            auto [em, vm] = Predimensione(c.q, op, true);
            EXPECT_EQ(em, QString::fromLatin1(c.dm ? c.dm : d[op])) << "Q " << c.q << " option " << op << " min";
            // When the minimum raises the size, the velocity must be that of the raised size: Q
            // 0.29 with option 0 goes from 1/2" at 1.48 to 3/4" at 0.84.
            EXPECT_DOUBLE_EQ(vm, c.dm ? c.vm : v[op]) << "Q " << c.q << " option " << op << " min";
        }
    }
}

TEST(Predimensionado, AnInnerDiameterIsRoundedUpByOptionOneAndKeptByOptionTwo) {
    // Q giving exactly D = 0.02664 m (the inner diameter of 1") is not
    // representable; take the interval rule itself.
    ModeloProyecto m;
    ResultadosAnalisis r;
    ArmeModelo(m, {{"A", "B"}});
    r.DiametroTeorico.Redimensionar(1);
    bool encontrado = false;
    m.OpcionDiametro = 1;
    // The lower end belongs to the interval: a diameter equal to the inner one of 1" is found
    // between 1" and 1 1/4".
    SeleccioneDiametro(m, r, 1, 0.02664, 1.0, 1.25, 0.02664, 0.03505, encontrado);
    EXPECT_TRUE(encontrado);
    EXPECT_EQ(r.DiametroTeorico(1), 1.25);
    m.OpcionDiametro = 2;
    SeleccioneDiametro(m, r, 1, 0.02664, 1.0, 1.25, 0.02664, 0.03505, encontrado);
    EXPECT_EQ(r.DiametroTeorico(1), 1.0);
    m.OpcionDiametro = 0;  // exactly at the midpoint: the larger size
    // The midpoint is 0.030845 m.
    SeleccioneDiametro(m, r, 1, (0.02664 + 0.03505) / 2.0, 1.0, 1.25, 0.02664, 0.03505, encontrado);
    EXPECT_EQ(r.DiametroTeorico(1), 1.25);
}

TEST(Predimensionado, AZeroOrNegativeDesignVelocityStopsWithAMessage) {
    for (double v : {0.0, -1.0}) {
        ModeloProyecto m;
        ResultadosAnalisis r;
        ArmeModelo(m, {{"A", "B"}});
        m.Velocidad = v;
        r.GastoProbable.Redimensionar(1);
        r.GastoProbable(1) = 0.2;
        const EstadoAnalisis e = CalculePredimensionado(m, r);
        // The message is read only after a failure is certain, hence the ASSERT.
        ASSERT_FALSE(e.Correcto);
        EXPECT_EQ(e.Mensaje.Encabezado, QStringLiteral("Error en el Predimensionado..."));
        EXPECT_TRUE(e.Mensaje.Texto.contains(QStringLiteral("¡Debe ser Mayor que Cero!")));
    }
}

TEST(Predimensionado, AssumedLabels) {
    ModeloProyecto m;
    ResultadosAnalisis r;
    ArmeModelo(m, {{"A", "B"}, {"B", "C"}, {"C", "D"}, {"D", "E"}, {"E", "F"}});
    r.GastoProbable.Redimensionar(5);
    for (int i = 1; i <= 5; ++i) r.GastoProbable(i) = 0.38;   // theoretical 3/4", 1.10 m/s
    // This has to run first: the assumed diameters fall back on the theoretical labels and
    // velocities it leaves in r.
    ASSERT_TRUE(CalculePredimensionado(m, r).Correcto);
    Arreglo<QString> etiquetas(4);              // the file has 4 rows for 5 branches
    etiquetas(1) = QStringLiteral("  3/4 ");    // blanks around: kept without them
    etiquetas(2) = QString();                   // Null: the theoretical label, written back
    etiquetas(3) = QStringLiteral("1");         // another size: its own velocity
    etiquetas(4) = QStringLiteral("3/4\"");     // not a label: the theoretical size
    Arreglo<std::uint8_t> escribir;
    AsigneDiametrosAsumidos(m, r, etiquetas, escribir);
    // Position 0 is filler, so that the index is the branch number.
    const char* etiqueta[] = {"", "3/4", "3/4", "1", "3/4", "3/4"};
    const double diametro[] = {0, 0.75, 0.75, 1.0, 0.75, 0.75};
    // Branch 3 carries the same 0.38 through 1", which lowers its velocity from 1.10 to 0.68.
    const double velocidad[] = {0, 1.10, 1.10, 0.68, 1.10, 1.10};
    // Only the Null label is marked for writing back. The unknown label of row 4 is replaced in
    // the model but not marked, and neither is branch 5, which has no row.
    const int escrito[] = {0, 0, 1, 0, 0, 0};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(m.Predimensionado(i), QString::fromLatin1(etiqueta[i])) << i;
        EXPECT_EQ(r.DiametroAsumido(i), diametro[i]) << i;
        EXPECT_DOUBLE_EQ(r.VelocidadAsumida(i), velocidad[i]) << i;
        EXPECT_EQ(escribir(i), escrito[i]) << i;
    }
}
