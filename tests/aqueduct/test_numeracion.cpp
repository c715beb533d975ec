// Node numbering, Nodos.Dat, connection lists, node demands, and node data
// that follow their labels.
#include "RedPrueba.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/ArchivoNodos.h"
#include "aqueduct/NumeracionNodos.h"
#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

using namespace orv;
using namespace orv::pruebas;

namespace {

class Numeracion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("Trabajo"));
        guardado = ElEntorno();
        ElEntorno().DirectorioDatos = dir.path();
        ElEntorno().DirectorioTemporales = dir.filePath(QStringLiteral("Temporales"));
        m.OpcionConsumo = 2;
    }
    void TearDown() override { ElEntorno() = guardado; }

    QByteArray ArchivoNodos() const {
        QFile f(dir.filePath(QStringLiteral("Trabajo/Nodos.Dat")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::vector<int> Extremos() const {
        std::vector<int> r;
        for (int t = 1; t <= m.NumeroTramos; ++t) {
            r.push_back(m.NumeroNodoTramo(t, 1));
            r.push_back(m.NumeroNodoTramo(t, 2));
        }
        return r;
    }

    QTemporaryDir dir;
    Entorno guardado;
    ModeloAcueducto m;
};

TEST_F(Numeracion, FirstAppearanceOrderEndNumbersAndWorkFileLayout) {
    PongaTramos(m, {{"A", "B"}, {"B", "C"}, {"C", "A"}, {"C", "D"}});
    ASSERT_EQ(m.NumeroNodosAcu, 4);
    EXPECT_EQ(m.NombreNodoAcu[1], "A");
    EXPECT_EQ(m.NombreNodoAcu[2], "B");
    EXPECT_EQ(m.NombreNodoAcu[3], "C");
    EXPECT_EQ(m.NombreNodoAcu[4], "D");
    EXPECT_EQ(Extremos(), (std::vector<int>{1, 2, 2, 3, 3, 1, 3, 4}));
    EXPECT_GE(m.NombreNodoAcu.Ultimo(), m.NumeroTramos + 10);

    const QByteArray f = ArchivoNodos();
    ASSERT_EQ(f.size(), 4 * 24);
    for (int k = 0; k < 4; ++k) {
        const QByteArray r = f.mid(k * 24, 24);
        EXPECT_EQ(r.at(0), "ABCD"[k]);
        EXPECT_EQ(r.mid(1, 19), QByteArray(19, ' '));
        EXPECT_EQ(static_cast<unsigned char>(r.at(20)), k + 1);  // number, low byte first
        EXPECT_EQ(r.at(21), '\0');
        EXPECT_EQ(r.at(22), '\0');                               // the unused integer
        EXPECT_EQ(r.at(23), '\0');
    }
}

TEST_F(Numeracion, WorkFileRecordsText1252NumbersLittleEndianAndBoundedReads) {
    // "Ñandú €" in Windows-1252, a number above 255, a label longer than 20.
    const QByteArray r = CodifiqueRegistroNodo(QString::fromUtf8("Ñandú €"), 0x1234);
    ASSERT_EQ(r.size(), 24);
    EXPECT_EQ(r.left(7), QByteArray("\xD1" "and\xFA" " \x80", 7));
    EXPECT_EQ(r.mid(7, 13), QByteArray(13, ' '));
    EXPECT_EQ(static_cast<unsigned char>(r.at(20)), 0x34);
    EXPECT_EQ(static_cast<unsigned char>(r.at(21)), 0x12);
    EXPECT_EQ(CodifiqueRegistroNodo(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 1).left(20),
              QByteArray("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(CodifiqueRegistroNodo(QString::fromUtf8("日本"), 1).left(2), QByteArray("??"));
    EXPECT_EQ(CodifiqueRegistroNodo(QString(), -2).mid(20, 2), QByteArray("\xFE\xFF", 2));

    // Reading back: whole records only, labels within their 20 bytes.
    QByteArray datos = r + CodifiqueRegistroNodo(QStringLiteral("X"), 2) + QByteArray("partial", 7);
    const auto regs = DecodifiqueRegistrosNodos(datos);
    ASSERT_EQ(regs.size(), 2u);
    EXPECT_EQ(regs[0].Nombre, QString::fromUtf8("Ñandú €"));
    EXPECT_EQ(regs[0].Numero, 0x1234);
    EXPECT_EQ(regs[0].Libre, 0);
    EXPECT_EQ(regs[1].Nombre, "X");
    QByteArray sinBlancos(24, 'Z');
    EXPECT_EQ(DecodifiqueRegistrosNodos(sinBlancos)[0].Nombre, QString(20, 'Z'));
}

// Nodos.Dat is a work file written at every numbering (every open and save
// of a network): it takes its name whole, and nothing waits for the disk.
TEST_F(Numeracion, WorkFileTakesItsNameWholeWithoutWaitingForTheDisk) {
    std::vector<std::string> pasos;
    const QString trabajo = QFileInfo(dir.filePath(QStringLiteral("Trabajo"))).absoluteFilePath();
    ObservadorReemplazo() = [&](const char* paso, const QString& ruta) {
        if (QFileInfo(ruta).absoluteFilePath().startsWith(trabajo)) pasos.push_back(paso);
    };
    PongaTramos(m, {{"A", "B"}, {"B", "C"}, {"C", "A"}});
    ObservadorReemplazo() = nullptr;
    EXPECT_EQ(pasos, std::vector<std::string>{"renombre"});
    // Whole: one record per node, a character beyond the 16-bit plane one '?'.
    EXPECT_EQ(ArchivoNodos().size(), 3 * 24);
    EXPECT_EQ(CodifiqueRegistroNodo(QString::fromUtf8("\xF0\x9D\x84\x9E" "A"), 1).left(3), QByteArray("?A "));
}

TEST_F(Numeracion, ConnectionListsAndSelfLoops) {
    PongaTramos(m, {{"A", "B"}, {"B", "C"}, {"C", "A"}, {"C", "D"}, {"E", "E", 10, 0.1, 100, 0}});
    const int c = NumeroDe(m, "C"), a = NumeroDe(m, "A"), e = NumeroDe(m, "E");
    EXPECT_EQ(m.NumeroConexionesNodo[c], 3);
    EXPECT_EQ(m.DescripcionNodo[c], "C-B,  C-A,  C-D");
    EXPECT_EQ(m.NumeroConexionesNodo[a], 2);
    EXPECT_EQ(m.DescripcionNodo[a], "A-B,  A-C");
    EXPECT_EQ(m.NumeroConexionesNodo[e], 2);
    EXPECT_EQ(m.DescripcionNodo[e], "E-E,  E-E");
}

TEST_F(Numeracion, LabelsKeepLetterCaseButNotSurroundingBlanks) {
    PongaTramos(m, {{"a", "A"}, {" A ", "B"}, {"B ", "a"}});
    ASSERT_EQ(m.NumeroNodosAcu, 3);
    EXPECT_EQ(m.NombreNodoAcu[1], "a");
    EXPECT_EQ(m.NombreNodoAcu[2], "A");
    EXPECT_EQ(m.NombreNodoAcu[3], "B");
    EXPECT_EQ(Extremos(), (std::vector<int>{1, 2, 2, 3, 3, 1}));
    EXPECT_EQ(m.DescripcionNodo[2], "A-a,  A-B");
}

TEST_F(Numeracion, LongLabelsKeepTheirNodesAndNeverMerge) {
    const QString largo1 = QStringLiteral("Urbanizacion Los Samanes Norte");  // 30 characters
    const QString largo2 = QStringLiteral("Urbanizacion Los Samanes Sur");    // same first 20
    PongaTramos(m, {{"T", largo1}, {largo1, largo2}, {largo2, "T"}});
    ASSERT_EQ(m.NumeroNodosAcu, 3);
    EXPECT_EQ(m.NombreNodoAcu[2], largo1);
    EXPECT_EQ(m.NombreNodoAcu[3], largo2);
    EXPECT_EQ(Extremos(), (std::vector<int>{1, 2, 2, 3, 3, 1}));
    for (int t = 1; t <= 3; ++t) {
        EXPECT_NE(m.NumeroNodoTramo(t, 1), 0);
        EXPECT_NE(m.NumeroNodoTramo(t, 2), 0);
    }
    // The work file keeps the first 20 characters of each.
    const auto regs = DecodifiqueRegistrosNodos(ArchivoNodos());
    ASSERT_EQ(regs.size(), 3u);
    EXPECT_EQ(regs[1].Nombre, largo1.left(20));
    EXPECT_EQ(regs[2].Nombre, largo2.left(20));
}

TEST_F(Numeracion, DisconnectedTramosNeverOverrunTheNodeList) {
    // 30 tramos sharing no node: 60 labels, more than the 40 of the old room.
    ModeloAcueducto& r = m;
    r.NumeroTramos = 30;
    r.InicioTramo.Redimensionar(30);
    r.FinalTramo.Redimensionar(30);
    for (int t = 1; t <= 30; ++t) {
        r.InicioTramo[t] = QStringLiteral("I%1").arg(t);
        r.FinalTramo[t] = QStringLiteral("J%1").arg(t);
    }
    ASSERT_TRUE(ArmeNodosAcueducto(r));
    EXPECT_EQ(r.NumeroNodosAcu, 60);
    EXPECT_EQ(r.NombreNodoAcu[60], "J30");
    EXPECT_EQ(r.NumeroNodoTramo(30, 2), 60);
    EXPECT_EQ(r.DescripcionNodo[60], "J30-I30");
}

TEST_F(Numeracion, DemandSplitBetweenTramoEnds) {
    m.OpcionConsumo = 1;
    PongaTramos(m, {{"A", "B", 100, 0.1, 100, 2}, {"B", "C", 100, 0.1, 100, 1}, {"D", "D", 100, 0.1, 100, 0.7}});
    EXPECT_DOUBLE_EQ(m.ConsumoMedioNodo[NumeroDe(m, "A")], 1.0);
    EXPECT_DOUBLE_EQ(m.ConsumoMedioNodo[NumeroDe(m, "B")], 1.5);
    EXPECT_DOUBLE_EQ(m.ConsumoMedioNodo[NumeroDe(m, "C")], 0.5);
    EXPECT_DOUBLE_EQ(m.ConsumoMedioNodo[NumeroDe(m, "D")], 0.7);  // the whole demand of a self-loop

    // Rounded to 3 decimals after every addition: 0.0015 + 0.0015.
    m.DemandaTramo[1] = 0.003;
    m.DemandaTramo[2] = 0.003;
    DistribuyaConsumoNodos(m);
    EXPECT_DOUBLE_EQ(m.ConsumoMedioNodo[NumeroDe(m, "B")], 0.004);

    m.OpcionConsumo = 2;
    m.ConsumoMedioNodo[1] = 9.25;
    DistribuyaConsumoNodos(m);
    EXPECT_EQ(m.ConsumoMedioNodo[1], 9.25);
    m.OpcionConsumo = 3;
    DistribuyaConsumoNodos(m);
    EXPECT_EQ(m.ConsumoMedioNodo[1], 0.0);
}

TEST_F(Numeracion, NoTramosChangesNothing) {
    PongaTramos(m, {{"A", "B"}});
    m.ConsumoMedioNodo[2] = 4;
    m.NumeroTramos = 0;
    EXPECT_TRUE(ArmeNodosAcueducto(m));
    EXPECT_EQ(m.NumeroNodosAcu, 2);
    EXPECT_EQ(m.NombreNodoAcu[2], "B");
    EXPECT_EQ(m.ConsumoMedioNodo[2], 4.0);
}

// Node data stay with their labels when the order of first appearance
// changes; a label renamed in all its tramos passes its data to the new one.
struct CambioTramos {
    const char* nombre;
    std::vector<std::pair<QString, QString>> despues;
    std::map<QString, QString> renombres = {};   // new label -> the label whose data it carries
};

class NodosSiguenEtiquetas : public Numeracion, public ::testing::WithParamInterface<CambioTramos> {};

TEST_P(NodosSiguenEtiquetas, DataFollowLabels) {
    PongaTramos(m, {{"T", "A"}, {"A", "B"}, {"B", "C"}, {"C", "D"}});
    PongaNodos(m, {{"T", 0, 80, 100}, {"A", 1, 71, 0}, {"B", 2, 72, 0}, {"C", 3, 73, 0}, {"D", 4, 74, 0}});

    const auto& despues = GetParam().despues;
    m.NumeroTramos = static_cast<std::int16_t>(despues.size());
    m.InicioTramo.Redimensionar(m.NumeroTramos);
    m.FinalTramo.Redimensionar(m.NumeroTramos);
    for (int t = 1; t <= m.NumeroTramos; ++t) {
        m.InicioTramo[t] = despues[static_cast<std::size_t>(t) - 1].first;
        m.FinalTramo[t] = despues[static_cast<std::size_t>(t) - 1].second;
    }
    ASSERT_TRUE(ArmeNodosAcueducto(m));
    const std::map<QString, std::array<double, 3>> datos = {
        {"T", {0, 80, 100}}, {"A", {1, 71, 0}}, {"B", {2, 72, 0}}, {"C", {3, 73, 0}}, {"D", {4, 74, 0}}};
    for (int k = 1; k <= m.NumeroNodosAcu; ++k) {
        SCOPED_TRACE(m.NombreNodoAcu[k].toStdString());
        const auto r = GetParam().renombres.find(m.NombreNodoAcu[k]);
        auto it = datos.find(r != GetParam().renombres.end() ? r->second : m.NombreNodoAcu[k]);
        const std::array<double, 3> esperado = it != datos.end() ? it->second : std::array<double, 3>{0, 0, 0};
        EXPECT_EQ(m.ConsumoMedioNodo[k], esperado[0]);
        EXPECT_EQ(m.CotaTerrenoNodo[k], esperado[1]);
        EXPECT_EQ(m.CotaBombaEstanqueNodo[k], esperado[2]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cambios, NodosSiguenEtiquetas,
    ::testing::Values(
        CambioTramos{"inserted", {{"T", "A"}, {"A", "X"}, {"X", "B"}, {"B", "C"}, {"C", "D"}}},
        CambioTramos{"insertedFirst", {{"C", "D"}, {"T", "A"}, {"A", "B"}, {"B", "C"}}},
        CambioTramos{"deleted", {{"T", "A"}, {"B", "C"}, {"A", "B"}, {"C", "D"}}},
        CambioTramos{"relabelled", {{"T", "A"}, {"A", "Z"}, {"Z", "C"}, {"C", "D"}}, {{"Z", "B"}}},
        CambioTramos{"tankRelabelled", {{"S", "A"}, {"A", "B"}, {"B", "C"}, {"C", "D"}}, {{"S", "T"}}},
        CambioTramos{"joinedToAnother", {{"T", "A"}, {"A", "C"}, {"C", "C"}, {"C", "D"}}},
        CambioTramos{"reversed", {{"A", "T"}, {"B", "A"}, {"C", "B"}, {"D", "C"}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A label changed at tramo ends one cell at a time, as the grid types it:
// where the data go after every step, and what the numbering tells.
struct PasoEtiqueta {
    int tramo, extremo;          // extremo 1 start (I), 2 end (J)
    const char* etiqueta;
    const char* cotaPropia = nullptr;   // then this node's ground elevation is typed: 60 m
    // Before this step the network is saved and read again from its file (another
    // sitting); after it, no numbering when `numerada` is false (cells typed together).
    bool reabierta = false;
    bool numerada = true;
};
struct Renombre {
    const char* nombre;
    std::vector<PasoEtiqueta> pasos;
    // Final data by label: consumption, ground (NaN: empty), level.
    std::map<QString, std::array<double, 3>> datos;
    // What the last step told: nodes dropped ("D>A": D joined to A; "T>": T
    // cleared) and new without data ("D1<D").
    std::vector<std::string> dicho;
};

class RenombresPasoAPaso : public Numeracion, public ::testing::WithParamInterface<Renombre> {};

TEST_P(RenombresPasoAPaso, DataGoWhereTheLabelWent) {
    // T (tank) - A - B - C - D, and B - D: D ends tramos 4 and 5.
    PongaTramos(m, {{"T", "A"}, {"A", "B"}, {"B", "C"}, {"C", "D"}, {"B", "D"}});
    PongaNodos(m, {{"T", 0, 80, 100}, {"A", 1, 71, 0}, {"B", 2, 72, 0}, {"C", 3, 73, 0}, {"D", 2.5, 95, 0}});
    CambiosNodos c;
    ASSERT_TRUE(ArmeNodosAcueducto(m));
    for (const PasoEtiqueta& p : GetParam().pasos) {
        if (p.reabierta) {
            m.Archivo.Ruta = dir.filePath(QStringLiteral("Red.acu"));
            if (!QFile::exists(m.Archivo.Ruta)) {
                ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Malla.orv"), m.Archivo.Ruta));
                QFile(m.Archivo.Ruta).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            }
            const ResultadoArchivo salvada = SalvarProyectoAcueducto(m);
            ASSERT_TRUE(salvada.Correcto) << salvada.Mensaje.toStdString();
            ModeloAcueducto leida;
            leida.Archivo.Ruta = m.Archivo.Ruta;
            const ResultadoArchivo r = LeerProyectoAcueducto(leida);
            ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
            m = std::move(leida);
        }
        (p.extremo == 1 ? m.InicioTramo : m.FinalTramo)[p.tramo] = QString::fromUtf8(p.etiqueta);
        if (!p.numerada) continue;
        ASSERT_TRUE(ArmeNodosAcueducto(m, nullptr, &c));
        if (p.cotaPropia) FijeCotaTerreno(m, NumeroDe(m, QString::fromUtf8(p.cotaPropia)), 60);
    }
    std::set<QString> vistos;
    for (int k = 1; k <= m.NumeroNodosAcu; ++k) {
        const QString nombre = m.NombreNodoAcu[k];
        SCOPED_TRACE(nombre.toStdString());
        vistos.insert(nombre);
        const auto it = GetParam().datos.find(nombre);
        ASSERT_NE(it, GetParam().datos.end());
        EXPECT_EQ(m.ConsumoMedioNodo[k], it->second[0]);
        if (std::isnan(it->second[1])) {
            EXPECT_TRUE(CotaTerrenoVacia(m, k));
        } else {
            EXPECT_FALSE(CotaTerrenoVacia(m, k));
            EXPECT_EQ(m.CotaTerrenoNodo[k], it->second[1]);
        }
        EXPECT_EQ(m.CotaBombaEstanqueNodo[k], it->second[2]);
    }
    EXPECT_EQ(vistos.size(), GetParam().datos.size());
    std::vector<std::string> dicho;
    for (const auto& d : c.Descartes)
        dicho.push_back((d.nodo + QLatin1Char('>') + d.hacia + (d.haciaSinDatos ? QStringLiteral("?") : QString()))
                            .toStdString());
    for (const auto& n : c.Nuevos) dicho.push_back((n.nodo + QLatin1Char('<') + n.de).toStdString());
    EXPECT_EQ(dicho, GetParam().dicho);
}

constexpr double kVacia = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Etiquetas, RenombresPasoAPaso,
    ::testing::Values(
        // The tank's only label retyped: the source stays a source.
        Renombre{"tankRenamed", {{1, 1, "S"}},
                 {{"S", {0, 80, 100}}, {"A", {1, 71, 0}}, {"B", {2, 72, 0}}, {"C", {3, 73, 0}}, {"D", {2.5, 95, 0}}}, {}},
        // D retyped as D1 in its two tramos, one after the other.
        Renombre{"renamedInTwoSteps", {{4, 2, "D1"}, {5, 2, "D1"}},
                 {{"T", {0, 80, 100}}, {"A", {1, 71, 0}}, {"B", {2, 72, 0}}, {"C", {3, 73, 0}}, {"D1", {2.5, 95, 0}}}, {}},
        Renombre{"firstOfTwoSteps", {{5, 2, "D1"}},
                 {{"T", {0, 80, 100}}, {"A", {1, 71, 0}}, {"B", {2, 72, 0}}, {"C", {3, 73, 0}}, {"D", {2.5, 95, 0}},
                  {"D1", {0, kVacia, 0}}},
                 {"D1<D"}},
        // Another numbering between the two steps changes nothing of it.
        Renombre{"twoStepsWithANumberingBetween", {{4, 2, "D1"}, {2, 1, "A"}, {5, 2, "D1"}},
                 {{"T", {0, 80, 100}}, {"A", {1, 71, 0}}, {"B", {2, 72, 0}}, {"C", {3, 73, 0}}, {"D1", {2.5, 95, 0}}}, {}},
        // D1 given an elevation of its own before D leaves: D's are dropped, and said.
        Renombre{"newNodeWithDataOfItsOwn", {{4, 2, "D1", "D1"}, {5, 2, "D1"}},
                 {{"T", {0, 80, 100}}, {"A", {1, 71, 0}}, {"B", {2, 72, 0}}, {"C", {3, 73, 0}}, {"D1", {0, 60, 0}}},
                 {"D>D1"}},
        // D joined to A, which was a node already: A keeps its data.
        Renombre{"joinedToAnExistingNode", {{4, 2, "A"}, {5, 2, "A"}},
                 {{"T", {0, 80, 100}}, {"A", {1, 71, 0}}, {"B", {2, 72, 0}}, {"C", {3, 73, 0}}}, {"D>A"}},
        // A label cleared: the node leaves with its data, said.
        Renombre{"labelCleared", {{1, 1, ""}},
                 {{"", {0, kVacia, 0}}, {"A", {1, 71, 0}}, {"B", {2, 72, 0}}, {"C", {3, 73, 0}}, {"D", {2.5, 95, 0}}},
                 {"T>"}},
        // Typed back before the second step: D keeps its data, nothing dropped.
        Renombre{"typedBack", {{4, 2, "D1"}, {4, 2, "D"}},
                 {{"T", {0, 80, 100}}, {"A", {1, 71, 0}}, {"B", {2, 72, 0}}, {"C", {3, 73, 0}}, {"D", {2.5, 95, 0}}}, {}},
        // D retyped as D1 in one tramo, then as D2 in its last: D2 takes its
        // place there and its data; D1 stays a node without data.
        Renombre{"splitInTwo", {{4, 2, "D1"}, {5, 2, "D2"}},
                 {{"T", {0, 80, 100}}, {"A", {1, 71, 0}}, {"B", {2, 72, 0}}, {"C", {3, 73, 0}}, {"D1", {0, kVacia, 0}},
                  {"D2", {2.5, 95, 0}}},
                 {}},
        // The rename finished in another sitting (saved, read again from the
        // file): D1 has no data of its own, so D's come to it, as at once.
        Renombre{"renamedOverTwoSittings", {{4, 2, "D1"}, {5, 2, "D1", nullptr, true}},
                 {{"T", {0, 80, 100}}, {"A", {1, 71, 0}}, {"B", {2, 72, 0}}, {"C", {3, 73, 0}}, {"D1", {2.5, 95, 0}}}, {}},
        // A (tramos 1 and 2) the same way, its second tramo first.
        Renombre{"renamedBackwardsOverTwoSittings", {{2, 1, "A1"}, {1, 2, "A1", nullptr, true}},
                 {{"T", {0, 80, 100}}, {"A1", {1, 71, 0}}, {"B", {2, 72, 0}}, {"C", {3, 73, 0}}, {"D", {2.5, 95, 0}}}, {}},
        // D1 given an elevation of its own in the first sitting: D's are
        // dropped in the second, and said as before.
        Renombre{"newNodeWithDataOfItsOwnOverTwoSittings", {{4, 2, "D1", "D1"}, {5, 2, "D1", nullptr, true}},
                 {{"T", {0, 80, 100}}, {"A", {1, 71, 0}}, {"B", {2, 72, 0}}, {"C", {3, 73, 0}}, {"D1", {0, 60, 0}}},
                 {"D>D1"}},
        // C and D typed into X (new, without data) at once: neither passes
        // its data, and X is not said to keep data of its own.
        Renombre{"twoLabelsIntoANodeWithoutData",
                 {{4, 2, "X", nullptr, false, false}, {5, 2, "X", nullptr, false, false},
                  {3, 2, "X", nullptr, false, false}, {4, 1, "X"}},
                 {{"T", {0, 80, 100}}, {"A", {1, 71, 0}}, {"B", {2, 72, 0}}, {"X", {0, kVacia, 0}}},
                 {"C>X?", "D>X?"}},
        // X took D's place at tramo 4 first, then C and D are typed into
        // it at once: X remembers D (the file keeps it), so D's data come
        // to X and C's are dropped, in one sitting as over two.
        Renombre{"twoLabelsIntoANodeThatTookThePlaceOfOne",
                 {{4, 2, "X"}, {5, 2, "X", nullptr, false, false}, {3, 2, "X", nullptr, false, false}, {4, 1, "X"}},
                 {{"T", {0, 80, 100}}, {"A", {1, 71, 0}}, {"B", {2, 72, 0}}, {"X", {2.5, 95, 0}}},
                 {"C>X?"}},
        Renombre{"twoLabelsIntoANodeThatTookThePlaceOfOneOverTwoSittings",
                 {{4, 2, "X"}, {5, 2, "X", nullptr, true, false}, {3, 2, "X", nullptr, false, false}, {4, 1, "X"}},
                 {{"T", {0, 80, 100}}, {"A", {1, 71, 0}}, {"B", {2, 72, 0}}, {"X", {2.5, 95, 0}}},
                 {"C>X?"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Numeracion, SolverNumberingCarriesDataAndSetsBandWidth) {
    PongaTramos(m, {{"T", "A"}, {"A", "B"}, {"B", "C"}, {"C", "T"}});
    PongaNodos(m, {{"T", 0, 80, 100}, {"C", 3, 73, 0}});
    EXPECT_TRUE(NumereNodosMalla(m));
    EXPECT_EQ(m.AnchoBanda, 4);  // tramo C-T joins nodes 4 and 1
    // Reversing the first tramo (as the results screen does) renumbers A first.
    m.InicioTramo[1] = "A";
    m.FinalTramo[1] = "T";
    EXPECT_TRUE(NumereNodosMalla(m));
    EXPECT_EQ(m.NombreNodoAcu[1], "A");
    EXPECT_EQ(m.CotaBombaEstanqueNodo[NumeroDe(m, "T")], 100.0);
    EXPECT_EQ(m.ConsumoMedioNodo[NumeroDe(m, "C")], 3.0);
    EXPECT_EQ(m.CotaBombaEstanqueNodo[1], 0.0);
}

TEST_F(Numeracion, DataSetByNumberWithoutLabelsStayByNumber) {
    m.NumeroTramos = 1;
    m.InicioTramo.Redimensionar(1);
    m.FinalTramo.Redimensionar(1);
    m.InicioTramo[1] = "T";
    m.FinalTramo[1] = "A";
    m.CotaBombaEstanqueNodo.Redimensionar(2);
    m.CotaBombaEstanqueNodo[1] = 100;
    EXPECT_TRUE(NumereNodosMalla(m));
    EXPECT_EQ(m.CotaBombaEstanqueNodo[1], 100.0);
}

// Any one kind of node data set by number, with no list of labels, stays
// with its node through both numberings.
TEST_F(Numeracion, EachNodeDataSetByNumberAloneStaysByNumber) {
    struct Caso {
        const char* nombre;
        void (*ponga)(ModeloAcueducto&);
        double (*lea)(const ModeloAcueducto&);
    };
    const Caso casos[] = {
        {"consumo", [](ModeloAcueducto& x) { x.ConsumoMedioNodo.Redimensionar(2), x.ConsumoMedioNodo[2] = 1.5; },
         [](const ModeloAcueducto& x) { return x.ConsumoMedioNodo[2]; }},
        {"cota del terreno", [](ModeloAcueducto& x) { x.CotaTerrenoNodo.Redimensionar(2), x.CotaTerrenoNodo[2] = 1.5; },
         [](const ModeloAcueducto& x) { return x.CotaTerrenoNodo[2]; }},
        {"nivel", [](ModeloAcueducto& x) { x.CotaBombaEstanqueNodo.Redimensionar(2), x.CotaBombaEstanqueNodo[2] = 1.5; },
         [](const ModeloAcueducto& x) { return x.CotaBombaEstanqueNodo[2]; }},
        {"sin cota", [](ModeloAcueducto& x) { x.SinCotaTerrenoNodo.Redimensionar(2), x.SinCotaTerrenoNodo[2] = 1; },
         [](const ModeloAcueducto& x) { return 1.5 * x.SinCotaTerrenoNodo[2]; }},
    };
    for (const Caso& caso : casos)
        for (const bool malla : {false, true}) {
            SCOPED_TRACE(std::string(caso.nombre) + (malla ? ", numeración del cálculo" : ", numeración de los datos"));
            ModeloAcueducto x;
            x.OpcionConsumo = 2;   // node demands as entered
            x.NumeroTramos = 1;
            x.InicioTramo.Redimensionar(1);
            x.FinalTramo.Redimensionar(1);
            x.InicioTramo[1] = "T";
            x.FinalTramo[1] = "A";
            caso.ponga(x);
            ASSERT_TRUE(malla ? NumereNodosMalla(x) : ArmeNodosAcueducto(x));
            ASSERT_EQ(x.NumeroNodosAcu, 2);
            EXPECT_EQ(caso.lea(x), 1.5) << "nodo 2 (A)";
        }
}

}  // namespace
