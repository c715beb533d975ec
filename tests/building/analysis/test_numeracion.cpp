// Branch numbering check: node numbers, the two rules and their messages.
#include "ModeloPrueba.h"

#include "store/ArchivoProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace orv;
using namespace orv::pruebas;

namespace {

struct Red {
    ModeloProyecto m;
    ResultadosAnalisis r;
    EstadoAnalisis e;
    Red(std::vector<std::pair<const char*, const char*>> ramales) {
        std::vector<RamalPrueba> v;
        for (auto& [i, j] : ramales) v.push_back({QString::fromUtf8(i), QString::fromUtf8(j)});
        ArmeModelo(m, v);
        e = VerifiqueNumeracionRamales(m, r);
    }
    std::vector<int> Inicios() const {
        std::vector<int> v;
        for (int i = 1; i <= m.NumeroRamales; ++i) v.push_back(r.NumeroNodoI(i));
        return v;
    }
};

const QString Desconectado(const char* nodo, int ramal) {
    return QStringLiteral("El Nodo-> ( ") + QString::fromUtf8(nodo) + QStringLiteral("  del Ramal: ")
           + QString::number(ramal) + QStringLiteral(" )\n¡Este Nodo está Desconectado!\n")
           + QStringLiteral("Debe Corregir el Error para Realizar el Análisis...");
}

}  // namespace

TEST(Numeracion, ValidTreesGetTheirNodeNumbers) {
    struct Caso {
        std::vector<std::pair<const char*, const char*>> ramales;
        std::vector<int> inicios;
    } casos[] = {
        {{{"A", "B"}}, {1}},
        {{{"A", "B"}, {"B", "C"}, {"C", "D"}, {"B", "E"}}, {1, 2, 3, 2}},   // tee at an earlier start
        {{{"A", "B"}, {"A", "C"}}, {1, 1}},                                  // second branch from the source
        {{{"A", "A"}}, {1}},                                                 // branch 1 is never tested
        // A branch that starts at the end of a branch other than the one just
        // before it is numbered from that end (node 3), not from node 4.
        {{{"A", "B"}, {"B", "C"}, {"B", "D"}, {"C", "E"}}, {1, 2, 2, 3}},
        // A later branch leaving the source is connected and starts at node 1.
        {{{"A", "B"}, {"B", "C"}, {"A", "D"}, {"D", "E"}}, {1, 2, 1, 4}},
    };
    for (const Caso& c : casos) {
        Red red(c.ramales);
        EXPECT_TRUE(red.e.Correcto) << red.e.Mensaje.Texto.toStdString();
        EXPECT_EQ(red.r.ErrorNumeracion, 0);
        EXPECT_EQ(red.Inicios(), c.inicios);
        for (int i = 1; i <= red.m.NumeroRamales; ++i) EXPECT_EQ(red.r.NumeroNodoJ(i), i + 1);
    }
}

TEST(Numeracion, EqualLabelsAreReportedWithTheExactText) {
    Red red({{"A", "B"}, {"B", "B"}});
    ASSERT_FALSE(red.e.Correcto);
    EXPECT_EQ(red.r.ErrorNumeracion, 1);
    EXPECT_EQ(red.e.Mensaje.Texto,
              QStringLiteral("Existe un Error en la Numeración de los Ramales...\n"
                             "Ramal-> 2   ( I ) = B  ó   ( J ) = B\n"
                             "¡Debe Corregir el Error para realizar el Análisis!"));
    EXPECT_EQ(red.e.Mensaje.Encabezado, QStringLiteral("Error en la Numeración..."));
    EXPECT_EQ(red.e.Mensaje.Titulo, QStringLiteral("Proyecto de Miravel"));
    EXPECT_EQ(red.e.Mensaje.Botones, 0);
    EXPECT_EQ(red.e.Mensaje.BotonInicial, 0);
    EXPECT_EQ(red.e.Mensaje.Icono, 2);
}

TEST(Numeracion, DisconnectedStartsAreReportedWithTheExactText) {
    struct Caso {
        std::vector<std::pair<const char*, const char*>> ramales;
        const char* nodo;
        int ramal;
    } casos[] = {
        {{{"A", "B"}, {"B", "C"}, {"X", "Y"}}, "X", 3},
        {{{"A", "b"}, {"B", "C"}}, "B", 2},   // labels are case-sensitive
        // Branch 2 starting neither at the source nor at an end is loose too:
        // it would otherwise be computed from the end of branch 1.
        {{{"A", "B"}, {"C", "D"}}, "C", 2},
    };
    for (const Caso& c : casos) {
        Red red(c.ramales);
        ASSERT_FALSE(red.e.Correcto);
        EXPECT_EQ(red.r.ErrorNumeracion, 1);
        EXPECT_EQ(red.e.Mensaje.Texto, Desconectado(c.nodo, c.ramal));
        EXPECT_EQ(red.e.Mensaje.Encabezado, QStringLiteral("Error en la Numeración..."));
    }
}

TEST(Numeracion, EqualLabelsAreCheckedBeforeConnection) {
    Red red({{"A", "B"}, {"X", "Y"}, {"C", "C"}});
    ASSERT_FALSE(red.e.Correcto);
    EXPECT_TRUE(red.e.Mensaje.Texto.startsWith(QStringLiteral("Existe un Error")));
    EXPECT_TRUE(red.e.Mensaje.Texto.contains(QStringLiteral("Ramal-> 3 ")));
}

TEST(Numeracion, AFailureInsideTheCheckIsTrappedAndShown) {
    ModeloProyecto m;
    ResultadosAnalisis r;
    ArmeModelo(m, {{"A", "B"}, {"B", "C"}, {"C", "D"}});
    m.NodoJ.Redimensionar(2);  // fewer labels than branches
    const EstadoAnalisis e = VerifiqueNumeracionRamales(m, r);
    ASSERT_FALSE(e.Correcto);
    EXPECT_EQ(e.Mensaje.Titulo, QStringLiteral("Control de Errores Ocurridos"));
    EXPECT_EQ(e.Mensaje.Encabezado, QStringLiteral("Error 9"));
    // The reason alone: its number names the heading, not the text.
    EXPECT_EQ(e.Mensaje.Texto, QStringLiteral("El subíndice está fuera del intervalo"));
    EXPECT_EQ(r.ErrorNumeracion, 0);
}

TEST(Numeracion, ACleanCheckClearsAnEarlierError) {
    ModeloProyecto m;
    ResultadosAnalisis r;
    r.ErrorNumeracion = 1;
    ArmeModelo(m, {{"A", "B"}, {"B", "C"}});
    EXPECT_TRUE(VerifiqueNumeracionRamales(m, r).Correcto);
    EXPECT_EQ(r.ErrorNumeracion, 0);
}

TEST(Numeracion, HashedNumberingMatchesThePairwiseRule) {
    // Random trees in entry order, with repeated end labels (as bad data
    // may hold), labels differing only in case, and a few loose branches.
    std::srand(7);
    for (int prueba = 0; prueba < 200; ++prueba) {
        const int N = 1 + std::rand() % 60;
        std::vector<RamalPrueba> v;
        std::vector<QString> nodos{QStringLiteral("R")};
        for (int j = 1; j <= N; ++j) {
            QString i = nodos[static_cast<std::size_t>(std::rand()) % nodos.size()];
            if (std::rand() % 25 == 0) i = QStringLiteral("Z%1").arg(j);          // loose
            QString fin = QStringLiteral("n%1").arg(std::rand() % (N + 5));        // repeats
            if (std::rand() % 2) fin = fin.toUpper();
            v.emplace_back(i, fin);
            nodos.push_back(fin);
        }
        ModeloProyecto m;
        ArmeModelo(m, v);
        Arreglo<std::int16_t> inicio;
        NumereNodosInicio(m, inicio);
        for (int j = 2; j <= N; ++j) {
            int esperado = j;
            if (m.NodoI(j) != m.NodoJ(j - 1)) {
                int primero = 0;
                for (int k = 1; k < j && !primero; ++k)
                    if (m.NodoJ(k) == m.NodoI(j)) primero = k;
                esperado = primero ? primero + 1 : m.NodoI(j) == m.NodoI(1) ? 1 : j;
            }
            ASSERT_EQ(inicio(j), esperado) << "case " << prueba << " branch " << j;
        }
    }
}

TEST(Numeracion, ANetworkThatIsNotATreeIsReportedWithBothBranches) {
    const QString inicio = QStringLiteral("Existe un Error en la Numeración de los Ramales...\n");
    const QString fin = QStringLiteral("¡Debe Corregir el Error para realizar el Análisis!");
    struct Caso {
        std::vector<std::pair<const char*, const char*>> ramales;
        QString linea2, linea3;
    } casos[] = {
        // A loop: C ends branches 2 and 3; C-D would follow branch 3.
        {{{"A", "B"}, {"B", "C"}, {"A", "C"}, {"C", "D"}},
         QStringLiteral("El Nodo-> ( C ) es el Final de los Ramales: 2 y 3"),
         QStringLiteral("¡Un Nodo no puede ser el Final de más de un Ramal!")},
        // Back to the source.
        {{{"A", "B"}, {"B", "C"}, {"C", "A"}},
         QStringLiteral("El Nodo-> ( A ) es el Inicio del Ramal: 1 y el Final del Ramal: 3"),
         QStringLiteral("¡La Red no puede Volver a su Nodo de Inicio!")},
    };
    for (const Caso& c : casos) {
        Red red(c.ramales);
        ASSERT_FALSE(red.e.Correcto);
        EXPECT_EQ(red.r.ErrorNumeracion, 1);
        EXPECT_EQ(red.e.Mensaje.Texto, inicio + c.linea2 + QLatin1Char('\n') + c.linea3 + QLatin1Char('\n') + fin);
        EXPECT_EQ(red.e.Mensaje.Encabezado, QStringLiteral("Error en la Numeración..."));
        EXPECT_EQ(red.e.Mensaje.Icono, 2);
    }
    // Labels differing in case are different nodes: a tree.
    Red arbol({{"A", "B"}, {"B", "c"}, {"B", "C"}});
    EXPECT_TRUE(arbol.e.Correcto) << arbol.e.Mensaje.Texto.toStdString();
}

// A project whose branch table came from a text file holds its numbers as
// text; loaded in the order of those numbers, its whole network passes the
// numbering check.  Before, the rows were taken as "1", "10", "11", "2", ...
// and the branch numbered 10 was "¡Este Nodo está Desconectado!".
TEST(Numeracion, AProjectWithNumbersHeldAsTextIsWhole) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("csv.plm"));
    {
        QByteArray sql = "CREATE TABLE DatosGenerales (Proyecto TEXT);"
                         "CREATE TABLE DatosRamales (Numero TEXT, NodoI TEXT, Nodoj TEXT);";
        // A chain A-N1-N2-...-N11, then a branch off N9.
        for (int i = 1; i <= 12; ++i) {
            const QString inicio = i == 1 ? QStringLiteral("A") : QStringLiteral("N%1").arg(i == 12 ? 9 : i - 1);
            sql += QStringLiteral("INSERT INTO DatosRamales VALUES ('%1', '%2', 'N%1');").arg(i).arg(inicio).toUtf8();
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
        const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }
    ModeloProyecto m;
    ResultadosAnalisis r;
    ValoresIniciales(m, r);
    m.Archivo.Ruta = ruta;
    AbrirBaseProyecto(m);
    QString motivo;
    ASSERT_TRUE(LeerProyecto(m, &motivo)) << motivo.toStdString();
    ASSERT_EQ(m.NumeroRamales, 12);
    const EstadoAnalisis e = VerifiqueNumeracionRamales(m, r);
    EXPECT_TRUE(e.Correcto) << e.Mensaje.Texto.toStdString();
    EXPECT_EQ(r.NumeroNodoI(12), 10);   // the branch off N9 starts at the end of branch 9
    m.Archivo.Base().Cerrar();
}
