// Material take-off from the project file: the four lists, the rows the
// analysis uses, trimmed labels, 64-bit sums, no row cap, and the grouped
// fitting query against the one-query-per-row loops it replaces.
#include "building/analysis/Analisis.h"
#include "building/analysis/ComputosMateriales.h"
#include "building/analysis/DiametrosNominales.h"

#include "store/ArchivoProyecto.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Turns each row into "description=amount" and keeps the list's order, so one comparison checks
// names, totals and sorting together. The amount is the count unless longitud is set.
// QString::number prints a double in its short form, so a length of 4.0 reads "4" and 3.5 reads
// "3.5".
QStringList Filas(const std::vector<FilaComputo>& v, bool longitud = false) {
    QStringList l;
    for (const FilaComputo& f : v)
        l << f.Descripcion + QLatin1Char('=') + (longitud ? QString::number(f.Longitud) : QString::number(f.Cantidad));
    return l;
}

// Gives each test its own copy of the Proyecto.orv template, open in base_. The tests compare
// whole lists against just the rows they insert, so the template must bring no branches, fixtures
// or fittings of its own.
class Computos : public ::testing::Test {
protected:
    void SetUp() override {
        ruta_ = dir_.filePath(QStringLiteral("Computos.plm"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv"), ruta_));
        // The copy takes over the permissions of its source, so a read-only template would
        // otherwise make every insert fail.
        QFile::setPermissions(ruta_, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(base_.Abrir(ruta_));
    }
    // Runs one statement with its bound values. A failed ASSERT returns from this helper alone:
    // the test is marked as failed but goes on with its next line, and the message carries the
    // statement and the database's error.
    void Sql(const QString& sql, const std::vector<Valor>& p = {}) {
        ASSERT_TRUE(base_.Ejecutar(sql, p)) << sql.toStdString() << " " << base_.UltimoError().toStdString();
    }
    // Inserts one branch. A null QVariant is stored as NULL, which the tests use alongside empty
    // and blank text. The two counts are written as given and not worked out from the lines
    // inserted later, so a caller can set a count lower than the lines it adds, or must keep the
    // two in step.
    void Ramal(int numero, const QVariant& diametro, const QVariant& reduccion, double longitud, int npiezas,
               int nconexiones) {
        Sql(QStringLiteral("INSERT INTO DatosRamales (Numero, NodoI, Nodoj, longitudReal, Predimensionado, "
                           "Reduccion, NPiezas, NConexiones) VALUES (?, 'a', 'b', ?, ?, ?, ?, ?)"),
            {numero, longitud, diametro, reduccion, npiezas, nconexiones});
    }
    // Adds one fixture line to a branch. Nothing checks that the branch exists or that posicion
    // lies within its NPiezas; some tests depend on that.
    void Pieza(int ramal, int clave, const QString& nombre, qint64 cantidad, int posicion) {
        Sql(QStringLiteral("INSERT INTO DatosPiezas (Ramal, Clave, Pieza, UnidadesGasto, Cantidad, Posicion) "
                           "VALUES (?, ?, ?, 1, ?, ?)"),
            {ramal, clave, nombre, cantidad, posicion});
    }
    // Adds one fitting line, as Pieza does for fixtures. The trailing underscore keeps the method
    // from hiding the type Conexion, which base_ needs inside this class.
    void Conexion_(int ramal, int clave, const QString& nombre, qint64 cantidad, int posicion) {
        Sql(QStringLiteral("INSERT INTO DatosConexiones (Ramal, Clave, Conexion, LongitudEquivalente, Cantidad, "
                           "OpcionAutomatico, Posicion) VALUES (?, ?, ?, 1, ?, 0, ?)"),
            {ramal, clave, nombre, cantidad, posicion});
    }

    // Members are destroyed in reverse order, so base_ goes before dir_ removes the folder that
    // holds its file.
    QTemporaryDir dir_;
    QString ruta_;
    Conexion base_;
};

TEST_F(Computos, TheFourListsAsTheEdgeCasesDescribe) {
    // Reducers are counted per branch, whatever the branch's diameter: this text and the same one
    // on branch 4, which has no label, give 2. The expected name has a capital A where the stored
    // text has a small one.
    Ramal(1, QStringLiteral("1/2"), QStringLiteral("REDUCCIÓN DE  1\"  a  3/4\""), 3.5, 4, 4);
    Ramal(2, QStringLiteral("3"), QVariant(), 2.0, 1, 2);
    Ramal(3, QStringLiteral("4"), QStringLiteral("   "), 1.25, 0, 2);
    // With an empty label this branch adds neither its 9.0 of pipe nor its fitting to the lists,
    // while its reducer still counts.
    Ramal(4, QStringLiteral(""), QStringLiteral("REDUCCIÓN DE  1\"  a  3/4\""), 9.0, 0, 1);
    Ramal(5, QStringLiteral("1 1/2"), QVariant(), 4.0, 0, 0);
    Ramal(6, QStringLiteral("1"), QVariant(), 1.0, 0, 1);
    // Fixtures: keys 21 and 0 left out; a name on two branches summed.
    Pieza(1, 3, QStringLiteral("LAVAMANOS"), 2, 1);
    Pieza(1, 21, QStringLiteral("SUB-RAMAL"), 9, 2);
    Pieza(1, 0, QStringLiteral("SIN CLAVE"), 9, 3);
    Pieza(1, 1, QStringLiteral("WC CON TANQUE"), 1, 4);
    Pieza(2, 3, QStringLiteral("LAVAMANOS"), 3, 1);
    // Fittings: two tees of key 10 and one of 11 on 1/2"; elbows on 3" and 4";
    // one of quantity 0; a catalogue fitting on two diameters; one on a
    // branch without label.
    Conexion_(1, 10, QStringLiteral("TEE"), 2, 1);
    Conexion_(1, 11, QStringLiteral("TEE"), 1, 2);
    // A quantity of 0 still yields a row, "=0", because the row depends on a fitting being there
    // and not on its sum.
    Conexion_(1, 5, QStringLiteral("CODO"), 0, 3);
    Conexion_(1, 14, QStringLiteral("VALVULA CHECK"), 1, 4);
    Conexion_(2, 5, QStringLiteral("CODO"), 2, 1);
    Conexion_(2, 14, QStringLiteral("VALVULA CHECK"), 2, 2);
    Conexion_(3, 5, QStringLiteral("CODO"), 4, 1);
    Conexion_(3, 4, QStringLiteral("CODO 45"), 1, 2);
    Conexion_(4, 1, QStringLiteral("LLAVE"), 6, 1);
    Conexion_(6, 9, QStringLiteral("CODO 180"), 1, 1);

    const ComputosProyecto c = CalculeComputos(base_);
    EXPECT_EQ(Filas(c.Piezas), (QStringList{"LAVAMANOS=5", "WC CON TANQUE=1"}));
    // Typed fittings take their name from the key, not from the stored text: "CODO" with key 5
    // becomes "CODO DE 90 GRADOS". They come in key order, then by diameter. Keys 10 and 11 share
    // one row, 2 + 1 = 3. Catalogue fittings follow under their stored name without a diameter, so
    // the valves on 1/2" and 3" add up to 1 + 2 = 3.
    EXPECT_EQ(Filas(c.Conexiones),
              (QStringList{"CODO DE 45 GRADOS DE  4\"=1", "CODO DE 90 GRADOS DE  1/2\"=0", "CODO DE 90 GRADOS DE  3\"=2",
                           "CODO DE 90 GRADOS DE  4\"=4", "CODO DE 180 GRADOS DE  1\"=1", "TEE NORMAL DE  1/2\"=3",
                           "VALVULA CHECK=3"}));
    EXPECT_EQ(Filas(c.Reducciones), (QStringList{"REDUCCIÓN DE  1\"  A  3/4\"=2"}));
    // Pipes are sorted by label as text, not by size: a space sorts before a slash, so 1 1/2"
    // comes ahead of 1/2".
    EXPECT_EQ(Filas(c.Tuberias, true),
              (QStringList{"TUBERIA DE DIAMETRO = 1\"=1", "TUBERIA DE DIAMETRO = 1 1/2\"=4",
                           "TUBERIA DE DIAMETRO = 1/2\"=3.5", "TUBERIA DE DIAMETRO = 3\"=2",
                           "TUBERIA DE DIAMETRO = 4\"=1.25"}));
}

TEST_F(Computos, OnlyTheRowsTheAnalysisUsesAndTrimmedLabels) {
    // The blank before this label and the one after the next must both go, or the same diameter
    // would appear as two rows.
    Ramal(1, QStringLiteral(" 1 1/4"), QVariant(), 2.0, 1, 1);
    Ramal(2, QStringLiteral("1 1/4 "), QVariant(), 3.0, 2, 2);
    // Lines beyond the branch's count, and lines of a branch that does not exist.
    Pieza(1, 3, QStringLiteral("LAVAMANOS"), 1, 1);
    Pieza(1, 3, QStringLiteral("LAVAMANOS"), 50, 2);
    Pieza(2, 3, QStringLiteral("LAVAMANOS"), 2, 2);
    Pieza(2, 3, QStringLiteral("LAVAMANOS"), 4, 1);
    Pieza(2, 3, QStringLiteral("LAVAMANOS"), 80, 3);
    Pieza(7, 3, QStringLiteral("LAVAMANOS"), 100, 1);
    Conexion_(1, 5, QStringLiteral("CODO"), 1, 1);
    Conexion_(1, 5, QStringLiteral("CODO"), 50, 2);
    Conexion_(2, 5, QStringLiteral("CODO"), 2, 1);
    Conexion_(2, 20, QStringLiteral("OTRA"), 3, 2);
    Conexion_(2, 20, QStringLiteral("OTRA"), 70, 3);
    Conexion_(9, 5, QStringLiteral("CODO"), 100, 1);
    Conexion_(9, 20, QStringLiteral("OTRA"), 100, 1);
    const ComputosProyecto c = CalculeComputos(base_);
    // 1 from branch 1 plus 2 and 4 from branch 2. The 50 at position 2 exceeds branch 1's count of
    // 1, the 80 at position 3 exceeds branch 2's count of 2, and the 100 belongs to branch 7,
    // which has no row.
    EXPECT_EQ(Filas(c.Piezas), (QStringList{"LAVAMANOS=7"}));
    // The same limits hold for typed and catalogue fittings: the elbows give 1 + 2 = 3 under the
    // trimmed label, and OTRA keeps its 3 but not the 70 beyond the count or the 100 of branch 9.
    EXPECT_EQ(Filas(c.Conexiones), (QStringList{"CODO DE 90 GRADOS DE  1 1/4\"=3", "OTRA=3"}));
    EXPECT_EQ(Filas(c.Tuberias, true), (QStringList{"TUBERIA DE DIAMETRO = 1 1/4\"=5"}));
}

TEST_F(Computos, WideSumsAndNoRowCap) {
    Ramal(1, QStringLiteral("1"), QVariant(), 1.0, 30, 30);
    for (int k = 1; k <= 30; ++k) {
        // 30 lines of 32767 add up to 983,010, far beyond what a 16-bit count holds.
        Pieza(1, 3, QStringLiteral("LAVAMANOS"), 32767, k);
        Conexion_(1, 5, QStringLiteral("CODO"), 32767, k);
    }
    // 5,000 distinct catalogue fittings over 200 branches.
    Sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i+1 FROM n WHERE i<201) "
                       "INSERT INTO DatosRamales (Numero, Predimensionado, longitudReal, NPiezas, NConexiones) "
                       "SELECT i, '2', 1.0, 0, 25 FROM n"));
    Sql(QStringLiteral("WITH RECURSIVE n(j) AS (SELECT 0 UNION ALL SELECT j+1 FROM n WHERE j<4999) "
                       "INSERT INTO DatosConexiones (Ramal, Clave, Conexion, Cantidad, Posicion) "
                       "SELECT 2 + j / 25, 100, printf('CONEXION %05d', j + 1), 1, 1 + j % 25 FROM n"));
    const ComputosProyecto c = CalculeComputos(base_);
    ASSERT_EQ(c.Piezas.size(), 1u);
    EXPECT_EQ(c.Piezas[0].Cantidad, 30LL * 32767);
    // One elbow row, which comes first because typed fittings precede the catalogue, plus the
    // 5,000 distinct names.
    ASSERT_EQ(c.Conexiones.size(), 5001u);
    EXPECT_EQ(c.Conexiones[0].Cantidad, 30LL * 32767);
    EXPECT_EQ(c.Conexiones[1].Descripcion, QStringLiteral("CONEXION 00001"));
    EXPECT_EQ(c.Conexiones.back().Descripcion, QStringLiteral("CONEXION 05000"));
}

// A damaged quantity counts what the project loader reads from it (and
// the analysis uses): a whole number of 0..32767, a fraction rounded half
// to even, anything else 0.  Before, 1e300 came out as the most negative
// 64-bit count and two of the largest integers broke the sum off.
TEST_F(Computos, DamagedQuantitiesCountAsTheProjectLoaderReadsThem) {
    Ramal(1, QStringLiteral("1"), QVariant(), 1.0, 10, 10);
    // Just two of these count: 2.5 rounds to 2 and 3.5 to 4, which makes 6. Rounding halves up
    // would give 7 and dropping the fraction 5, so the total tells the rules apart. The negative,
    // oversized and text values each give 0.
    const char* const cantidades[] = {"1e300", "-1e300", "9223372036854775807", "9223372036854775807",
                                      "2.5", "3.5", "-0.0001", "'x'", "-7", "-0.5"};
    int k = 1;
    for (const char* c : cantidades) {
        // The quantity is spliced in as an SQL literal, so the database itself reads it as a real,
        // an integer or text; binding it through Pieza would force it to a whole number first.
        Sql(QStringLiteral("INSERT INTO DatosPiezas (Ramal, Clave, Pieza, UnidadesGasto, Cantidad, Posicion) "
                           "VALUES (1, 3, 'LAVAMANOS', 1, %1, %2)").arg(QLatin1String(c)).arg(k));
        Sql(QStringLiteral("INSERT INTO DatosConexiones (Ramal, Clave, Conexion, LongitudEquivalente, Cantidad, "
                           "OpcionAutomatico, Posicion) VALUES (1, 5, 'CODO', 0, %1, 1, %2)").arg(QLatin1String(c)).arg(k));
        ++k;
    }
    const ComputosProyecto c = CalculeComputos(base_);
    EXPECT_EQ(Filas(c.Piezas), QStringList{QStringLiteral("LAVAMANOS=6")});
    EXPECT_EQ(Filas(c.Conexiones), QStringList{QStringLiteral("CODO DE 90 GRADOS DE  1\"=6")});

    // The loader's own reading of the same lines.
    base_.Cerrar();
    ModeloProyecto m;
    ResultadosAnalisis r;
    ValoresIniciales(m, r);
    // The path is set after ValoresIniciales and before AbrirBaseProyecto, which receives nothing
    // but the model and so must find the path there.
    m.Archivo.Ruta = ruta_;
    AbrirBaseProyecto(m);
    ASSERT_TRUE(LeerProyecto(m));
    long long piezas = 0, conexiones = 0;
    // Lines and branches are both numbered from 1, and the line comes first in the call:
    // CantidadPieza(j, 1) is line j of branch 1.
    for (int j = 1; j <= m.NPiezas(1); ++j) piezas += m.CantidadPieza(j, 1);
    for (int j = 1; j <= m.NConexiones(1); ++j) conexiones += m.CantidadConexion(j, 1);
    EXPECT_EQ(piezas, 6);
    EXPECT_EQ(conexiones, 6);
}

// The fitting list as the one-query-per-row loops build it: for each type,
// for each of the fourteen labels, one branch look-up per fitting row.
std::vector<FilaComputo> ConexionesPorLazos(Conexion& base) {
    // This is a plain reference for comparison, not a full equivalent. It matches labels exactly,
    // without trimming, and ignores the branch counts and odd quantities, so it agrees with the
    // take-off just on projects whose labels are trimmed, whose lines lie within the counts and
    // whose quantities are ordinary whole numbers.
    std::vector<FilaComputo> v;
    for (int k = 1; k <= 10; ++k) {
        Recordset filas;
        // Passes 1 to 9 take one key each; the tenth takes keys 10 and 11 together, so both kinds
        // of tee end in one row.
        filas.Abrir(base, k < 10 ? QStringLiteral("SELECT * FROM DatosConexiones WHERE Clave=%1 ORDER BY Ramal").arg(k)
                                 : QStringLiteral("SELECT * FROM DatosConexiones WHERE Clave=10 OR Clave=11 ORDER BY Ramal"));
        if (filas.RecordCount() == 0) continue;
        for (int d = 1; d <= NumeroDiametros; ++d) {
            const QString etiqueta = QString::fromLatin1(DiametrosNominales[d].Etiqueta);
            qint64 q = 0;
            // Kept apart from the sum, so that fittings whose quantities are all 0 still give a
            // row while a diameter without fittings gives none.
            bool hubo = false;
            // The same recordset is read again for each label, so it has to be rewound here.
            for (filas.MoveFirst(); !filas.Eof(); filas.MoveNext()) {
                Sentencia ramal;
                ramal.Preparar(base, QStringLiteral("SELECT * FROM DatosRamales WHERE Predimensionado=? AND Numero=?"));
                ramal.EnlazarTexto(1, etiqueta);
                ramal.Enlazar(2, filas.Campo(QStringLiteral("Ramal")));
                // One match is enough: the query asks whether this fitting's branch exists and
                // carries this label. A NULL label never equals the bound text, so such a branch
                // adds nothing.
                if (ramal.Siguiente()) {
                    q += filas.Campo(QStringLiteral("Cantidad")).toLongLong();
                    hubo = true;
                }
            }
            if (hubo) v.push_back({NombreTipoConexion(k) + QStringLiteral(" DE  ") + etiqueta + QLatin1Char('"'), q, 0});
        }
    }
    Sentencia resto;
    // Catalogue fittings are summed by name with no look-up of their branch, so their diameter
    // plays no part. The order is the database's own text order, which agrees with the
    // alphabetical one for simple names like those compared here.
    resto.Preparar(base, QStringLiteral("SELECT Conexion, SUM(Cantidad) AS Total FROM DatosConexiones WHERE Clave >11 "
                                        "GROUP BY Conexion ORDER BY Conexion"));
    while (resto.Siguiente()) v.push_back({resto.Columna(0).toString(), resto.Columna(1).toLongLong(), 0});
    return v;
}

TEST_F(Computos, GroupedFittingQueryEqualsTheLoopsOnARandomProject) {
    // A fixed seed builds the same project on every run, so a failure can be repeated.
    QRandomGenerator azar(20240213);
    const char* etiquetas[] = {"1/2", "3/4", "1", "1 1/4", "1 1/2", "2", "2 1/2", "3", "4", "5", "6", "8", "10", "12", "7", ""};
    // One transaction around the several hundred inserts saves a disk write for each of them.
    ASSERT_TRUE(base_.IniciarTransaccion());
    const int N = 80;
    for (int i = 1; i <= N; ++i) {
        // The upper bound is exclusive, giving 0 to 11 lines. The same number goes into
        // NConexiones and limits the loop below, so no line lies beyond its branch's count, a case
        // the loops do not handle.
        const int nc = azar.bounded(0, 12);
        const int e = azar.bounded(0, 16);
        // The last entry is the empty label, and about half the time NULL is stored in its place,
        // so both forms of a missing diameter occur.
        Ramal(i, e == 15 && azar.bounded(2) ? QVariant() : QVariant(QString::fromLatin1(etiquetas[e])), QVariant(),
              1.0, 0, nc);
        for (int k = 1; k <= nc; ++k) {
            // Keys run from 1 to 15, which covers the typed fittings, both tee keys and four
            // catalogue keys. The name is built from the key, so grouping by name and by key come
            // to the same.
            const int clave = azar.bounded(1, 16);
            Conexion_(i, clave, QStringLiteral("CAT %1").arg(clave), azar.bounded(0, 6), k);
        }
    }
    ASSERT_TRUE(base_.ConfirmarTransaccion());
    const std::vector<FilaComputo> agrupada = ComputosConexiones(base_);
    // Makes sure the comparison has something to compare: two empty lists would be equal as well.
    EXPECT_GT(agrupada.size(), 30u);
    EXPECT_EQ(Filas(agrupada), Filas(ConexionesPorLazos(base_)));
}

TEST(ComputosEjemplos, GroupedFittingQueryEqualsTheLoopsOnTheExamples) {
    const char* const ejemplos[] = {"Vivienda con Tanque Hidroneumatico", "Vivienda con Tanque Elevado",
                                    "Edificio_MontantePH", "Edificio_GeneralesConserjeria", "Edificio_ApartamentoTipo"};
    std::size_t filasConexiones = 0;
    for (const char* ejemplo : ejemplos) {
        SCOPED_TRACE(ejemplo);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("e.plm"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + QString::fromUtf8(ejemplo) +
                                    QStringLiteral(".orv"),
                                ruta));
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        // The analysis writes the assumed diameters and reducers first.
        ModeloProyecto m;
        ResultadosAnalisis r;
        ValoresIniciales(m, r);
        m.Archivo.Ruta = ruta;
        AbrirBaseProyecto(m);
        LeerProyecto(m);
        // These are the analysis stages one by one, in order. Each has to succeed before the next,
        // since the take-off reads the labels and reducers they leave in the file.
        ASSERT_TRUE(VerifiqueNumeracionRamales(m, r));
        ASSERT_TRUE(CalculeGastosProbables(m, r));
        ASSERT_TRUE(CalculePredimensionado(m, r));
        ASSERT_TRUE(Predimensionado_Asumido(m, r));
        ASSERT_TRUE(CalculeLongitudesEquivalentes(m, r));
        const ComputosProyecto c = CalculeComputos(m.Archivo.Base());
        EXPECT_FALSE(c.Tuberias.empty());
        // Added up over the five examples and checked at the end, because a single example may
        // have few fittings and empty lists would match trivially.
        filasConexiones += c.Conexiones.size();
        EXPECT_EQ(Filas(c.Conexiones), Filas(ConexionesPorLazos(m.Archivo.Base())));
        // The pipe list covers every branch's length.
        double total = 0, suma = 0;
        for (const FilaComputo& f : c.Tuberias) total += f.Longitud;
        for (int i = 1; i <= m.NumeroRamales; ++i) suma += m.LongitudReal(i);
        // A branch left without a diameter would be missing from the pipe list and make its total
        // fall short. The tolerance is there because the two sums add the same lengths in a
        // different order.
        EXPECT_NEAR(total, suma, 1e-9);
    }
    EXPECT_GT(filasConexiones, 5u);
}

}  // namespace

// Fixture and catalogue fitting names go in Spanish alphabetical order, the
// same under any locale (the test runs with the C locale): Ñ is a letter
// between N and O, accents and case count only after the letters.  Before,
// BAÑERA came after BATEA (bytes).
TEST_F(Computos, NamesInSpanishOrderWhateverTheLocale) {
    // The default locale belongs to the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const QLocale antes;
    QLocale::setDefault(QLocale::c());
    qputenv("LC_ALL", "C");
    Ramal(1, QStringLiteral("1/2"), QVariant(), 1.0, 6, 4);
    const char* piezas[] = {"BATEA", "BAÑERA", "BANCO", "ÁRBOL", "ZANJA", "bañera"};
    int k = 0;
    // Keys start at 30 to stay clear of 21, which the take-off leaves out of the fixtures. The
    // comma runs the insert before k goes up, so positions are 1 to 6, as the branch's count
    // requires.
    for (const char* p : piezas) Pieza(1, 30 + k, QString::fromUtf8(p), 1, k + 1), ++k;
    const char* propias[] = {"VÁLVULA", "VALVULA CHECK", "ÑANDU", "NUDO"};
    k = 0;
    // Keys 20 to 23 are above 11, so these are listed under their own names as catalogue fittings.
    for (const char* p : propias) Conexion_(1, 20 + k, QString::fromUtf8(p), 1, k + 1), ++k;
    const ComputosProyecto c = CalculeComputos(base_);
    // N, Ñ and T decide BANCO, BAÑERA, BATEA. Case merely breaks the tie between BAÑERA and
    // bañera, and the two stay separate rows.
    EXPECT_EQ(Filas(c.Piezas), (QStringList{QString::fromUtf8("ÁRBOL=1"), "BANCO=1", QString::fromUtf8("BAÑERA=1"),
                                            QString::fromUtf8("bañera=1"), "BATEA=1", "ZANJA=1"}));
    // VÁLVULA comes before VALVULA CHECK because the accent is set aside at first, leaving the
    // shorter name as a prefix of the longer.
    EXPECT_EQ(Filas(c.Conexiones), (QStringList{"NUDO=1", QString::fromUtf8("ÑANDU=1"), QString::fromUtf8("VÁLVULA=1"),
                                                "VALVULA CHECK=1"}));
    QLocale::setDefault(antes);
}

// A branch table brought in from a text file holds Numero as text: its
// branches still count (text compared with 1..32766 as text left "5" out).
TEST_F(Computos, BranchNumbersHeldAsTextStillCount) {
    Sql(QStringLiteral("DROP TABLE DatosRamales"));
    // Columns declared TEXT store numbers as text too, so the branch number, the length and the
    // counts all reach the take-off as strings.
    Sql(QStringLiteral("CREATE TABLE DatosRamales (Numero TEXT, NodoI TEXT, Nodoj TEXT, longitudReal TEXT, "
                       "\"OpcionDiseño\" TEXT, ValvulaR TEXT, Comentario TEXT, Predimensionado TEXT, Reduccion TEXT, "
                       "NPiezas TEXT, NConexiones TEXT)"));
    // The 5 is the telling case: as text it sorts after "32766", while 1 and 12 sort before it and
    // would pass even a text comparison.
    for (int i : {1, 5, 12})
        Sql(QStringLiteral("INSERT INTO DatosRamales (Numero, NodoI, Nodoj, longitudReal, Predimensionado, Reduccion, "
                           "NPiezas, NConexiones) VALUES (?, 'a', 'b', '2', '1', 'RED', '1', '0')"),
            {QString::number(i)});
    for (int i : {1, 5, 12}) Pieza(i, 3, QStringLiteral("LAVAMANOS"), 1, 1);
    const ComputosProyecto c = CalculeComputos(base_);
    EXPECT_EQ(Filas(c.Piezas), (QStringList{"LAVAMANOS=3"}));
    EXPECT_EQ(Filas(c.Reducciones), (QStringList{"RED=3"}));
    // The lengths are text as well and still add up as numbers: three branches of '2' give 6.
    EXPECT_EQ(Filas(c.Tuberias, true), (QStringList{"TUBERIA DE DIAMETRO = 1\"=6"}));
}
