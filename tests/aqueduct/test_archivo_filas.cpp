// The network file's rows as the load takes them: the order of Numero by
// value, every number at its field's decimals, the one label rule, and the
// limits a file is held to before its rows are read.
#include "ArchivoRedPrueba.h"
#include "RedPrueba.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/CalculoMalla.h"
#include "aqueduct/EdicionAcueducto.h"
#include "aqueduct/RangosAcueducto.h"
#include "platform/BaseDatos.h"
#include "platform/LargoTexto.h"
#include "platform/RoundOrv.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <span>

using namespace orv;
using namespace orv::pruebas;

namespace {

class ArchivoFilas : public ArchivoRedPrueba {
protected:
    // Tramos and Nodos as a table imported from a list of values holds
    // them: every column text.
    void TablasDeTexto() {
        Ejecute({"DROP TABLE Tramos", "DROP TABLE Nodos",
                 "CREATE TABLE Tramos (Numero TEXT, Inicio TEXT, Final TEXT, Longitud TEXT, Diametro TEXT, "
                 "CoeficienteC TEXT, Demanda TEXT)",
                 "CREATE TABLE Nodos (Numero TEXT, Nodos TEXT, ConsumoMedio TEXT, CotaTerreno TEXT, "
                 "CotaBombaEstanque TEXT)"});
    }
    // A file read must be refused with a message holding `texto`.
    void Rechaza(const QString& texto) {
        ModeloAcueducto m = Nueva();
        const ResultadoArchivo r = LeerProyectoAcueducto(m);
        EXPECT_FALSE(r.Correcto);
        EXPECT_TRUE(r.Mensaje.contains(texto)) << r.Mensaje.toStdString();
        EXPECT_EQ(m.NumeroTramos, 0);   // the model is left as it was
    }
    // The file as it stands is kept aside; Restaure() puts it back.
    void GuardeOriginal() {
        original = dir.filePath(QStringLiteral("original.acu"));
        ASSERT_TRUE(QFile::copy(ruta, original));
    }
    void Restaure() {
        QFile::remove(ruta);
        ASSERT_TRUE(QFile::copy(original, ruta));
    }
    // Each statement, run on the file as it stands now, must get the file
    // refused with a message holding its text.
    struct CasoRechazo {
        const char* sql;
        const char* mensaje;
    };
    void RechazaCadaCaso(std::span<const CasoRechazo> casos) {
        ASSERT_NO_FATAL_FAILURE(GuardeOriginal());
        for (const CasoRechazo& caso : casos) {
            SCOPED_TRACE(caso.sql);
            ASSERT_NO_FATAL_FAILURE(Restaure());
            ASSERT_NO_FATAL_FAILURE(Ejecute({caso.sql}));
            Rechaza(QString::fromUtf8(caso.mensaje));
        }
    }
    QString original;
};

// A chain N1 - N2 - ... - N12 whose tramo i is 10 i m long, stored with its
// numbers as text ("1", "10", "11", "12", "2", ... in the order of texts),
// and the rows written backwards: tramo i is still row "i".
TEST_F(ArchivoFilas, NumeroStoredAsTextGoesByItsValue) {
    TablasDeTexto();
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        for (int i = 12; i >= 1; --i) {
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Tramos VALUES (?1, ?2, ?3, ?4, '0.1', '100', '0')"),
                                   {QString::number(i), QStringLiteral("N%1").arg(i), QStringLiteral("N%1").arg(i + 1),
                                    QString::number(10 * i)}));
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Nodos VALUES (?1, ?2, '0', ?3, '0')"),
                                   {QStringLiteral(" %1 ").arg(i), QStringLiteral("N%1").arg(i), QString::number(100 + i)}));
        }
    }
    ModeloAcueducto m = Nueva();
    m.OpcionConsumo = 2;
    ASSERT_TRUE(LeerProyectoAcueducto(m).Correcto);
    ASSERT_EQ(m.NumeroTramos, 12);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(m.InicioTramo[i], QStringLiteral("N%1").arg(i));
        EXPECT_EQ(m.LongitudTramo[i], 10.0 * i);
    }
    EXPECT_EQ(m.CotaTerrenoNodo[NumeroDe(m, "N2")], 102.0);

    // Saved and opened again, the network is the same, tramo by tramo.
    ASSERT_TRUE(SalvarProyectoAcueducto(m).Correcto);
    ModeloAcueducto r = Nueva();
    ASSERT_TRUE(LeerProyectoAcueducto(r).Correcto);
    EXPECT_EQ(r.InicioTramo.Datos(), m.InicioTramo.Datos());
    EXPECT_EQ(r.LongitudTramo.Datos(), m.LongitudTramo.Datos());
    EXPECT_EQ(r.NombreNodoAcu.Datos(), m.NombreNodoAcu.Datos());
    EXPECT_EQ(r.CotaTerrenoNodo.Datos(), m.CotaTerrenoNodo.Datos());
}

// The results screen reverses tramos in the rows the load read them from:
// tramo 2 of a file numbered as text is row "2", not row "10".
TEST_F(ArchivoFilas, TheReversalWritesTheRowsOfTheTramosReadFromThem) {
    TablasDeTexto();
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        for (int i = 1; i <= 11; ++i)
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Tramos VALUES (?1, ?2, ?3, '10', '0.1', '100', '0')"),
                                   {QString::number(i), QStringLiteral("N%1").arg(i), QStringLiteral("N%1").arg(i + 1)}));
    }
    ModeloAcueducto m = Nueva();
    m.OpcionConsumo = 2;
    ASSERT_TRUE(LeerProyectoAcueducto(m).Correcto);
    m.CaudalTramo.Redimensionar(m.NumeroTramos);
    for (int i = 1; i <= m.NumeroTramos; ++i) m.CaudalTramo[i] = i == 2 ? -1.0 : 1.0;
    const ResultadoInversion inv = InviertaTramosNegativos(m);
    ASSERT_TRUE(inv.Correcto) << inv.Mensaje.toStdString();
    EXPECT_EQ(inv.Invertidos, 1);
    EXPECT_EQ(m.InicioTramo[2], "N3");
    Conexion c;
    ASSERT_TRUE(c.Abrir(ruta));
    Sentencia q;
    ASSERT_TRUE(q.Preparar(c, QStringLiteral("SELECT Inicio FROM Tramos WHERE Numero = '2'")));
    ASSERT_TRUE(q.Siguiente());
    EXPECT_EQ(q.Columna(0).toString(), "N3");
}

// A Numero that is no whole number says nothing of the row's place: the
// file is refused, naming the tramo or node.  Null (no number: first),
// blanks around a number and a whole number stored as a real are taken.
TEST_F(ArchivoFilas, ANumeroThatIsNoWholeNumberIsRefused) {
    const CasoRechazo casos[] = {
        {"UPDATE Tramos SET Numero = '1.5' WHERE Inicio = 'A'",
         "El Tramo ( A - B ) tiene un valor que no es un número entero:\nNúmero = «1.5»"},
        {"UPDATE Tramos SET Numero = 2.5 WHERE Inicio = 'A'", "El Tramo ( A - B ) tiene un valor que no es un número entero"},
        {"UPDATE Tramos SET Numero = 'dos' WHERE Inicio = 'T'", "Número = «dos»"},
        {"UPDATE Tramos SET Numero = '' WHERE Inicio = 'T'", "Número = «»"},
        // what one cannot see is shown written out, as in project files
        {"UPDATE Tramos SET Numero = '2' || char(13) || '5' WHERE Inicio = 'T'", "Número = «2\\r5»"},
        {"UPDATE Nodos SET Numero = x'01' WHERE Nodos = 'B'",
         "El Nodo ( B ) tiene un valor que no es un número entero:\nNúmero = (datos binarios)"},
        {"UPDATE Nodos SET Numero = '1e400' WHERE Nodos = 'A'", "El Nodo ( A ) tiene un valor que no es un número entero"},
    };
    ModeloAcueducto base = Nueva();
    base.OpcionConsumo = 2;
    PongaTramos(base, {{"T", "A"}, {"A", "B"}});
    PongaNodos(base, {{"T", 0, 80, 100}, {"A", 1.5, 70, 0}, {"B", 2.5, 71, 0}});
    ASSERT_TRUE(SalvarProyectoAcueducto(base).Correcto);
    RechazaCadaCaso(casos);
    ASSERT_NO_FATAL_FAILURE(Restaure());
    Ejecute({"UPDATE Tramos SET Numero = ' 7 ' WHERE Inicio = 'T'", "UPDATE Tramos SET Numero = 3.0 WHERE Inicio = 'A'",
             "UPDATE Nodos SET Numero = NULL WHERE Nodos = 'B'"});
    ModeloAcueducto m = Nueva();
    ASSERT_TRUE(LeerProyectoAcueducto(m).Correcto);
    ASSERT_EQ(m.NumeroTramos, 2);
    EXPECT_EQ(m.InicioTramo[1], "A");   // 3 before 7
    EXPECT_EQ(m.InicioTramo[2], "T");
    EXPECT_EQ(m.CotaTerrenoNodo[NumeroDe(m, "B")], 71.0);
}

// Every number of a file is taken at its field's decimals, those the
// screens show and the save writes: a length of 95.21875 m opens as 95.22
// m, and the network solves the same before and after a save.
TEST_F(ArchivoFilas, NumbersAreTakenAtTheirFieldsDecimals) {
    ModeloAcueducto base = Nueva();
    base.OpcionConsumo = 2;
    PongaTramos(base, {{"T", "A", 100, 0.15, 100, 0}, {"A", "B", 100, 0.1, 100, 0}, {"B", "T", 100, 0.1, 100, 0}});
    PongaNodos(base, {{"T", 0, 80, 100}, {"A", 1.5, 70, 0}, {"B", 2.5, 71, 0}});
    ASSERT_TRUE(SalvarProyectoAcueducto(base).Correcto);
    Ejecute({"UPDATE Tramos SET Longitud = 95.21875, Diametro = 0.1523456, Demanda = 0.0004999 WHERE Numero = 1",
             "UPDATE Tramos SET Longitud = '12.345' WHERE Numero = 2",
             "UPDATE Nodos SET ConsumoMedio = 1.23456, CotaTerreno = 70.555, CotaBombaEstanque = 0 WHERE Nodos = 'A'",
             "UPDATE Nodos SET CotaBombaEstanque = 100.004999 WHERE Nodos = 'T'",
             "UPDATE Generales SET DeltaPorcentaje = 5.125, FactorQMax = 2.499, FactorIncendio = 1.8049, "
             "LitrosIncendio = 16.005"});
    ModeloAcueducto m = Nueva();
    ASSERT_TRUE(LeerProyectoAcueducto(m).Correcto);
    const struct { double leido, esperado; } casos[] = {
        {m.LongitudTramo[1], 95.22},   {m.DiametroTramo[1], 0.152},          {m.DemandaTramo[1], 0.0},
        {m.LongitudTramo[2], 12.35},   {m.ConsumoMedioNodo[NumeroDe(m, "A")], 1.235},
        {m.CotaTerrenoNodo[NumeroDe(m, "A")], 70.56}, {m.CotaBombaEstanqueNodo[NumeroDe(m, "T")], 100.0},
        {m.DeltaPorcentaje, 5.13},     {m.FactorQMax, 2.5},                  {m.FactorIncendio, 1.8},
        {m.LitrosIncendio, 16.01},
    };
    for (const auto& c : casos) EXPECT_EQ(c.leido, c.esperado);

    m.CasoDemanda = 3;
    ASSERT_TRUE(CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
    ASSERT_TRUE(SalvarProyectoAcueducto(m).Correcto);
    ModeloAcueducto r = Nueva();
    ASSERT_TRUE(LeerProyectoAcueducto(r).Correcto);
    r.CasoDemanda = 3;
    ASSERT_TRUE(CalculeMalla(r)) << r.MensajeErrorCalculo.toStdString();
    EXPECT_EQ(r.CaudalTramo.Datos(), m.CaudalTramo.Datos());
    EXPECT_EQ(r.CotaPiezometrica.Datos(), m.CotaPiezometrica.Datos());
}

// One rule says what a label is; the load and the data screen both use it.
TEST(EtiquetaValida, OneLineOfAtMost255CharactersWithoutControlCharacters) {
    const struct { QString etiqueta; bool valida; } casos[] = {
        {QStringLiteral("N-1"), true},
        {QStringLiteral("Estanque Norte"), true},
        {QString(), true},
        {QStringLiteral("  ") + QString(255, QLatin1Char('x')) + QStringLiteral("  "), true},
        {QString(256, QLatin1Char('x')), false},
        {QStringLiteral("A\tB"), false},
        {QStringLiteral("A\nB"), false},
        {QStringLiteral("A\r"), false},
        {QStringLiteral("A") + QChar(0x01), false},
        {QStringLiteral("A") + QChar(0x7F), false},
        {QStringLiteral("A") + QChar(0x85), false},
        {QStringLiteral("A") + QChar(0x2028) + QStringLiteral("B"), false},
        {QStringLiteral("Ñandú ü"), true},
    };
    for (const auto& c : casos) EXPECT_EQ(EtiquetaValida(c.etiqueta), c.valida) << c.etiqueta.toStdString();
}

// A label holding a tab, a line feed or another control character is
// refused where it is read, naming the tramo or node.
TEST_F(ArchivoFilas, ALabelWithControlCharactersIsRefused) {
    const CasoRechazo casos[] = {
        {"UPDATE Tramos SET Inicio = 'A' || char(9) || 'x' WHERE Numero = 2",
         "El Tramo 2, en su Nodo Inicial ( I ), tiene una etiqueta con caracteres de control (tabulador, salto de línea...): «A\\tx».\n"
         "Una etiqueta es una sola línea de texto."},
        {"UPDATE Tramos SET Final = 'B' || char(10) WHERE Numero = 1", "El Tramo 1, en su Nodo Final ( J ), tiene una etiqueta con caracteres de control (tabulador, salto de línea...): «B\\n»."},
        {"UPDATE Tramos SET Final = 'B' || char(13) || char(10) WHERE Numero = 2",
         "El Tramo 2, en su Nodo Final ( J ), tiene una etiqueta con caracteres de control (tabulador, salto de línea...): «B\\r\\n»."},
        {"UPDATE Tramos SET Inicio = 'A' || char(0) || 'x' WHERE Numero = 2",
         "El Tramo 2, en su Nodo Inicial ( I ), tiene una etiqueta con caracteres de control (tabulador, salto de línea...): «A\\u0000x»."},
        {"UPDATE Nodos SET Nodos = 'B' || char(13) WHERE Nodos = 'B'", "El Nodo 3 tiene una etiqueta con caracteres de control (tabulador, salto de línea...): «B\\r»."},
        {"UPDATE Nodos SET Nodos = char(1) || 'T' WHERE Nodos = 'T'", "El Nodo 1 tiene una etiqueta con caracteres de control (tabulador, salto de línea...): «\\u0001T»."},
        {"UPDATE Tramos SET Inicio = 'A' || char(8232) || 'B' WHERE Numero = 2", "El Tramo 2, en su Nodo Inicial ( I ), tiene una etiqueta con caracteres de control (tabulador, salto de línea...): «A\\u2028B»."},
    };
    ModeloAcueducto base = Nueva();
    base.OpcionConsumo = 2;
    PongaTramos(base, {{"T", "A"}, {"A", "B"}});
    ASSERT_TRUE(SalvarProyectoAcueducto(base).Correcto);
    RechazaCadaCaso(casos);
}

// A general text beyond the text rule (32,000 characters, as a building
// project's) is refused before it is read into the program, the file left
// as it was; one at the rule opens, and saved opens again whole.  The save
// never writes a longer one.
TEST_F(ArchivoFilas, AGeneralTextBeyondTheTextRuleIsRefusedOnLoadAndSave) {
    static_assert(MaximoTextoCampo == 32000);
    const auto bytes = [this] {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ModeloAcueducto base = Nueva();
    ASSERT_TRUE(SalvarProyectoAcueducto(base).Correcto);
    // 32,000 characters of two bytes each.
    Ejecute({"UPDATE Generales SET Comentario = substr(replace(hex(zeroblob(16000)), '0', 'ñ'), 1, 32000)"});
    ModeloAcueducto m = Nueva();
    ASSERT_TRUE(LeerProyectoAcueducto(m).Correcto);
    EXPECT_EQ(m.ComentarioAcueducto, QString(32000, QChar(u'ñ')));
    ASSERT_TRUE(SalvarProyectoAcueducto(m).Correcto);
    ModeloAcueducto otra = Nueva();
    ASSERT_TRUE(LeerProyectoAcueducto(otra).Correcto);
    EXPECT_EQ(otra.ComentarioAcueducto, m.ComentarioAcueducto);

    const struct {
        const char* sql;
        const char* mensaje;
    } casos[] = {
        {"UPDATE Generales SET Comentario = Comentario || 'x'",
         "Los Datos Generales tienen un texto de 32001 caracteres en Comentario: el máximo es 32000."},
        // 16,001 characters beyond the first plane: two units each.
        {"UPDATE Generales SET Comentario = '', Calculista = replace(hex(zeroblob(16001)), '00', char(128512))",
         "un texto de 32002 caracteres en Calculista"},
        {"UPDATE Generales SET Calculista = '', Proyecto = zeroblob(300000)", "un texto de 300000 caracteres en Proyecto"},
        {"UPDATE Generales SET Proyecto = '', Fecha = hex(zeroblob(20000))", "un texto de 40000 caracteres en Fecha"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sql);
        ASSERT_NO_FATAL_FAILURE(Ejecute({caso.sql}));
        const QByteArray antes = bytes();
        Rechaza(QString::fromUtf8(caso.mensaje));
        EXPECT_EQ(bytes(), antes);
    }

    // A text the rule refuses is never saved: the file keeps what it held.
    ASSERT_NO_FATAL_FAILURE(Ejecute({"UPDATE Generales SET Fecha = ''"}));
    ModeloAcueducto abierta = Nueva();
    ASSERT_TRUE(LeerProyectoAcueducto(abierta).Correcto);
    const QByteArray antes = bytes();
    for (QString ModeloAcueducto::*campo : {&ModeloAcueducto::ProyectoAcueducto, &ModeloAcueducto::UbicacionAcueducto,
                                            &ModeloAcueducto::CalculistaAcueducto, &ModeloAcueducto::ComentarioAcueducto}) {
        ModeloAcueducto x = abierta;
        x.*campo = QString(32001, QLatin1Char('x'));
        const ResultadoArchivo r = SalvarProyectoAcueducto(x);
        EXPECT_FALSE(r.Correcto);
        EXPECT_TRUE(r.Mensaje.contains(QStringLiteral("un texto de 32001 caracteres en "))) << r.Mensaje.toStdString();
        EXPECT_EQ(bytes(), antes);
    }
}

// Zeroes a page of the file in the middle of the overflow chain of the
// last, long value written: reading that value fails as on a damaged disk.
void DaneLaUltimaCadena(const QString& ruta) {
    long long paginas = 0, tamano = 0;
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        Sentencia q;
        ASSERT_TRUE(q.Preparar(c, QStringLiteral("PRAGMA page_count")));
        ASSERT_TRUE(q.Siguiente());
        paginas = q.Columna(0).toLongLong();
        ASSERT_TRUE(q.Preparar(c, QStringLiteral("PRAGMA page_size")));
        ASSERT_TRUE(q.Siguiente());
        tamano = q.Columna(0).toLongLong();
    }
    ASSERT_GT(paginas, 40);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((paginas - 20) * tamano));
    ASSERT_EQ(f.write(QByteArray(static_cast<qsizetype>(tamano), '\0')), tamano);
}

// A network of many labels (a grid of 1,600 nodes fed by a tank, labels
// with a letter beyond ASCII) reads back whole: every tramo end with its
// label, and every node with the data of its own row, the node rows stored
// in the reverse order of the nodes.
TEST_F(ArchivoFilas, ManyLabelsReadBackAtTheirTramoEndsAndWithTheirNodeRows) {
    constexpr int L = 40;
    ModeloAcueducto base = Nueva();
    base.OpcionConsumo = 2;
    auto nodo = [](int r, int c) { return QStringLiteral("Ñ%1-%2").arg(r).arg(c); };
    std::vector<Tramo> tramos = {{QStringLiteral("TQ"), nodo(1, 1)}};
    for (int r = 1; r <= L; ++r)
        for (int c = 1; c <= L; ++c) {
            if (c < L) tramos.push_back({nodo(r, c), nodo(r, c + 1)});
            if (r < L) tramos.push_back({nodo(r, c), nodo(r + 1, c)});
        }
    const int nt = static_cast<int>(tramos.size());
    PongaTramos(base, tramos);
    ASSERT_EQ(base.NumeroNodosAcu, L * L + 1);
    for (int k = 1; k <= base.NumeroNodosAcu; ++k) {
        // Data of its own, at their fields' decimals as the file keeps them.
        base.CotaTerrenoNodo[k] = RoundOrv(10 + k * 0.01, 2);
        base.ConsumoMedioNodo[k] = RoundOrv(k * 0.001, 3);
    }
    base.CotaBombaEstanqueNodo[NumeroDe(base, QStringLiteral("TQ"))] = 100;
    ASSERT_TRUE(SalvarProyectoAcueducto(base).Correcto);
    Ejecute({"UPDATE Nodos SET Numero = -Numero"});

    ModeloAcueducto m = Nueva();
    const ResultadoArchivo r = LeerProyectoAcueducto(m);
    ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
    ASSERT_EQ(m.NumeroTramos, nt);
    for (int t = 1; t <= nt; ++t) {
        ASSERT_EQ(m.InicioTramo[t], base.InicioTramo[t]) << "tramo " << t;
        ASSERT_EQ(m.FinalTramo[t], base.FinalTramo[t]) << "tramo " << t;
    }
    ASSERT_EQ(m.NumeroNodosAcu, base.NumeroNodosAcu);
    for (int k = 1; k <= m.NumeroNodosAcu; ++k) {
        ASSERT_EQ(m.NombreNodoAcu[k], base.NombreNodoAcu[k]) << "nodo " << k;
        EXPECT_EQ(m.CotaTerrenoNodo[k], base.CotaTerrenoNodo[k]) << "nodo " << m.NombreNodoAcu[k].toStdString();
        EXPECT_EQ(m.ConsumoMedioNodo[k], base.ConsumoMedioNodo[k]) << "nodo " << m.NombreNodoAcu[k].toStdString();
        EXPECT_EQ(m.CotaBombaEstanqueNodo[k], m.NombreNodoAcu[k] == "TQ" ? 100.0 : 0.0) << "nodo " << m.NombreNodoAcu[k].toStdString();
    }
}

// The program keeps one general row and reads no other: a file with more
// (a damaged one among them) opens with the first.
TEST_F(ArchivoFilas, OnlyTheFirstGeneralRowIsRead) {
    ModeloAcueducto base = Nueva();
    base.ProyectoAcueducto = QStringLiteral("Primero");
    ASSERT_TRUE(SalvarProyectoAcueducto(base).Correcto);
    Ejecute({"INSERT INTO Generales SELECT * FROM Generales", "INSERT INTO Generales SELECT * FROM Generales",
             "UPDATE Generales SET Proyecto = 'Otro', Comentario = hex(randomblob(200000)) WHERE rowid > 1"});
    DaneLaUltimaCadena(ruta);
    ModeloAcueducto m = Nueva();
    const ResultadoArchivo r = LeerProyectoAcueducto(m);
    ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
    EXPECT_EQ(m.ProyectoAcueducto, "Primero");
}

// A table of more rows than a network has is refused on its count, before
// its rows are read: the last row, damaged, is never reached.  A table of
// nodes without tramos used to be cut to the first 32,767 rows.
TEST_F(ArchivoFilas, ATableOfMoreRowsThanANetworkHasIsRefusedBeforeItIsRead) {
    const CasoRechazo casos[] = {
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32768) "
         "INSERT INTO Tramos SELECT i, 'N' || i, 'N' || (i + 1), 10, 0.1, 100, 0 FROM n",
         "El Archivo tiene 32769 Tramos: el Máximo es 32767..."},
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32768) "
         "INSERT INTO Nodos SELECT i, 'N' || i, 0, 10, 0 FROM n",
         "El Archivo tiene 32769 Nodos: el Máximo es 32767..."},
    };
    ASSERT_NO_FATAL_FAILURE(GuardeOriginal());
    for (const CasoRechazo& caso : casos) {
        SCOPED_TRACE(caso.sql);
        ASSERT_NO_FATAL_FAILURE(Restaure());
        const bool tramos = QByteArray(caso.mensaje).contains("Tramos");
        Ejecute({caso.sql, tramos ? "INSERT INTO Tramos VALUES (32769, hex(randomblob(200000)), 'B', 10, 0.1, 100, 0)"
                                  : "INSERT INTO Nodos VALUES (32769, hex(randomblob(200000)), 0, 10, 0)"});
        DaneLaUltimaCadena(ruta);
        Rechaza(QString::fromUtf8(caso.mensaje));
    }
}

// A label cell far beyond any label is refused, with its length, without
// being read into a text; the tramo is named by its place in the file.
TEST_F(ArchivoFilas, AHugeLabelIsRefusedWithItsLength) {
    ModeloAcueducto base = Nueva();
    base.OpcionConsumo = 2;
    PongaTramos(base, {{"T", "A"}, {"A", "B"}, {"B", "C"}});
    ASSERT_TRUE(SalvarProyectoAcueducto(base).Correcto);
    Ejecute({"UPDATE Tramos SET Numero = 0, Final = '  ' || hex(zeroblob(150000)) || '  ' WHERE Numero = 3"});
    Rechaza(QStringLiteral("El Tramo 1, en su Nodo Final ( J ), tiene una etiqueta de 300000 caracteres: el máximo es 255."));
    Ejecute({"UPDATE Tramos SET Final = 'C' WHERE Numero = 0", "UPDATE Nodos SET Nodos = zeroblob(100000) WHERE Numero = 2"});
    Rechaza(QStringLiteral("El Nodo 2 tiene una etiqueta de 100000 caracteres: el máximo es 255."));
}

}  // namespace
