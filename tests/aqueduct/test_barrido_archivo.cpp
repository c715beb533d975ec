// A seeded sweep over damaged copies of the example networks: every column
// of every table set to awkward values, rows deleted or doubled, tramos that
// name nodes of no row, networks cut in parts, without a source, of one
// tramo, with tramos that start and end at the same node.  Each copy goes
// down the user's paths without the screens: open, tramo check, node rebuild,
// the three demand cases, the result grids' values, save and open again.
// Whatever the copy holds, the program refuses it with a Spanish message or
// works on it without a crash, without a number that is not finite, and what
// it opened it saves and opens again as it was.
#include "RedPrueba.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/CalculoMalla.h"
#include "aqueduct/EdicionAcueducto.h"
#include "aqueduct/RangosAcueducto.h"
#include "aqueduct/VerificacionRed.h"
#include "platform/BaseDatos.h"
#include "platform/RoundOrv.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace orv;

namespace {

const QString kImagen = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/");

// A message for the user: Spanish, without the engine's own words (its
// "Detalle:" line says them in Spanish).
void MensajeEnEspanol(const QString& mensaje, const std::string& caso) {
    EXPECT_FALSE(mensaje.trimmed().isEmpty()) << caso;
    for (const char* ingles : {"malformed", "no such", "disk image", "constraint", "SQL"})
        EXPECT_FALSE(mensaje.contains(QLatin1String(ingles))) << caso << ": " << mensaje.toStdString();
}

#define FINITO(valor) EXPECT_TRUE(std::isfinite(valor)) << caso << ": " #valor " = " << (valor)

// The values the result grids and reports show, and the balance of every
// consumption node when the calculation says it met its tolerance.
void RevisarResultados(const ModeloAcueducto& m, const std::string& caso) {
    EXPECT_LE(m.IteracionesRealizadas, MaximoIteracionesMalla) << caso;
    const int nt = m.NumeroTramos, nn = m.NumeroNodosAcu;
    ASSERT_GE(m.CaudalTramo.Ultimo(), nt) << caso;
    ASSERT_GE(m.CotaPiezometrica.Ultimo(), nn) << caso;
    std::vector<double> neto(static_cast<std::size_t>(nn) + 1, 0.0);
    for (int i = 1; i <= nt; ++i) {
        FINITO(m.LongitudCalculo[i]);
        FINITO(m.CaudalTramo[i]);
        FINITO(m.VelocidadTramo[i]);
        FINITO(m.PerdidaTramo[i]);
        FINITO(PerdidaPorMil(m, i));
        neto[static_cast<std::size_t>(m.NumeroNodoTramo(i, 1))] -= m.CaudalTramo[i];
        neto[static_cast<std::size_t>(m.NumeroNodoTramo(i, 2))] += m.CaudalTramo[i];
    }
    double demanda = 0;
    for (int k = 1; k <= nn; ++k) {
        FINITO(m.DemandaNodo[k]);
        FINITO(m.CaudalNodo[k]);
        FINITO(m.CotaPiezometrica[k]);
        FINITO(m.CotaPiezometrica[k] - m.CotaTerrenoNodo[k]);
        if (m.CotaBombaEstanqueNodo[k] <= 0) demanda += m.DemandaNodo[k] * 1000;
    }
    EXPECT_GE(m.NodoPresionMinima, 0) << caso;
    EXPECT_LE(m.NodoPresionMinima, nn) << caso;
    EXPECT_GE(m.NodoPresionMaxima, 0) << caso;
    EXPECT_LE(m.NodoPresionMaxima, nn) << caso;
    if (!m.AvisoCalculo.isEmpty()) return;
    // Met the tolerance: every consumption node takes in its demand.
    const double tolerancia = 1e-3 + 1e-6 * demanda;
    for (int k = 1; k <= nn; ++k)
        if (m.CotaBombaEstanqueNodo[k] <= 0) {
            EXPECT_NEAR(neto[static_cast<std::size_t>(k)], m.DemandaNodo[k] * 1000, tolerancia)
                << caso << ": nodo " << m.NombreNodoAcu[k].toStdString();
        }
}

// The stored form of the network: what a save writes and the next open reads.
struct Forma {
    std::vector<QString> textos;
    std::vector<double> numeros;
    bool operator==(const Forma&) const = default;
};

// The first difference of two stored forms, for the failure message.
std::string Diferencia(const Forma& a, const Forma& b) {
    for (std::size_t k = 0; k < std::min(a.textos.size(), b.textos.size()); ++k)
        if (a.textos[k] != b.textos[k])
            return "texto " + std::to_string(k) + ": " + a.textos[k].left(40).toStdString() + " / " + b.textos[k].left(40).toStdString();
    for (std::size_t k = 0; k < std::min(a.numeros.size(), b.numeros.size()); ++k)
        if (a.numeros[k] != b.numeros[k])
            return "numero " + std::to_string(k) + ": " + QString::number(a.numeros[k], 'g', 17).toStdString() + " / " +
                   QString::number(b.numeros[k], 'g', 17).toStdString();
    return "largos " + std::to_string(a.textos.size()) + " / " + std::to_string(b.textos.size());
}

Forma FormaDe(const ModeloAcueducto& m) {
    Forma f;
    f.textos = {m.ProyectoAcueducto, m.UbicacionAcueducto, m.CalculistaAcueducto, m.ComentarioAcueducto,
                m.FechaAcueducto.toString(Qt::ISODate)};
    f.numeros = {double(m.OpcionConsumo), double(m.OpcionDiametroAcu), double(m.CoeficienteCAcu),
                 double(m.CasoPorcentaje), m.CasoPorcentaje == 1 ? RoundOrv(m.DeltaPorcentaje, 2) : 0.0,
                 RoundOrv(m.FactorQMax, 2), RoundOrv(m.FactorIncendio, 2), RoundOrv(m.LitrosIncendio, 2),
                 double(m.NumeroTramos), double(m.NumeroNodosAcu)};
    for (int i = 1; i <= m.NumeroTramos; ++i) {
        f.textos.push_back(QuiteBlancos(m.InicioTramo[i]));
        f.textos.push_back(QuiteBlancos(m.FinalTramo[i]));
        for (double v : {RoundOrv(m.LongitudTramo[i], 2), RoundOrv(m.DiametroTramo[i], 3),
                         double(m.CoeficienteCTramo[i]), RoundOrv(m.DemandaTramo[i], 3)})
            f.numeros.push_back(v);
    }
    for (int k = 1; k <= m.NumeroNodosAcu; ++k) {
        f.textos.push_back(QuiteBlancos(m.NombreNodoAcu[k]));
        for (double v : {RoundOrv(m.ConsumoMedioNodo[k], 3), RoundOrv(m.CotaTerrenoNodo[k], 2),
                         RoundOrv(m.CotaBombaEstanqueNodo[k], 2)})
            f.numeros.push_back(v);
    }
    return f;
}

// The analysis screen's reversal of the tramos with negative flow, on a copy
// of the file: the file then holds the tramos as the model does.
void InvertirYReabrir(const ModeloAcueducto& resuelto, const std::string& caso) {
    const QString copia = resuelto.Archivo.Ruta + QStringLiteral(".inv");
    QFile::remove(copia);
    ASSERT_TRUE(QFile::copy(resuelto.Archivo.Ruta, copia));
    ModeloAcueducto inv = resuelto;
    inv.Archivo.Ruta = copia;
    const ResultadoInversion r = InviertaTramosNegativos(inv);
    if (!r.Correcto) {
        MensajeEnEspanol(r.Mensaje, caso);
        QFile::remove(copia);
        return;
    }
    ModeloAcueducto leido;
    leido.Archivo.Ruta = copia;
    ASSERT_TRUE(LeerProyectoAcueducto(leido).Correcto) << caso;
    ASSERT_EQ(leido.NumeroTramos, inv.NumeroTramos) << caso;
    for (int i = 1; i <= inv.NumeroTramos; ++i) {
        EXPECT_EQ(QuiteBlancos(leido.InicioTramo[i]), QuiteBlancos(inv.InicioTramo[i])) << caso << ": tramo " << i;
        EXPECT_EQ(QuiteBlancos(leido.FinalTramo[i]), QuiteBlancos(inv.FinalTramo[i])) << caso << ": tramo " << i;
    }
    QFile::remove(copia);
}

// One damaged copy down every path.  Returns true when the copy was opened.
bool Recorrer(const QString& ruta, const std::string& caso) {
    ModeloAcueducto m;
    m.Archivo.Ruta = ruta;
    const ResultadoArchivo leer = LeerProyectoAcueducto(m);
    if (!leer.Correcto) {
        MensajeEnEspanol(leer.Mensaje, caso);
        return false;
    }
    EXPECT_GE(m.NumeroTramos, 0) << caso;
    EXPECT_GE(m.NumeroNodosAcu, 0) << caso;

    // The data screen: its tramo check and node rebuild.
    {
        ModeloAcueducto d = m;
        const ResultadoNodos nodos = RecalculeNodos(d);
        if (!nodos.Error.isEmpty()) MensajeEnEspanol(nodos.Error, caso);
        for (const FilaNodo& f : nodos.Filas) {
            FINITO(f.Consumo);
            FINITO(f.CotaTerreno);
            FINITO(f.NivelNumero);
        }
        const ResultadoVerificacion v = VerifiqueRamales(d);
        if (v.ErrorRamales == 1) MensajeEnEspanol(DescripcionFalloRamales(d, v), caso);
    }

    // The analysis screen: the check, then each demand case.
    for (int demanda = 1; demanda <= 3; ++demanda) {
        ModeloAcueducto a = m;
        for (const QString& t : TextosCasosDemanda(a, QLatin1Char(','))) EXPECT_FALSE(t.contains(QLatin1String("nan"))) << caso;
        a.CasoDemanda = static_cast<std::uint8_t>(demanda);
        const std::string esteCaso = caso + " caso " + std::to_string(demanda);
        if (!ExisteFuenteAcu(a)) continue;
        const ResultadoVerificacion v = VerifiqueRamales(a);
        if (v.ErrorRamales == 1) {
            MensajeEnEspanol(DescripcionFalloRamales(a, v), esteCaso);
            break;
        }
        if (!CalculeMalla(a)) {
            MensajeEnEspanol(a.MensajeErrorCalculo, esteCaso);
            continue;
        }
        RevisarResultados(a, esteCaso);
        if (demanda == 1 && HayCaudalNegativo(a)) InvertirYReabrir(a, esteCaso);
    }

    // What was opened is saved and opens again as it was saved.
    const Forma antes = FormaDe(m);
    const ResultadoArchivo salvar = SalvarProyectoAcueducto(m);
    EXPECT_TRUE(salvar.Correcto) << caso << ": " << salvar.Mensaje.toStdString();
    if (!salvar.Correcto) return true;
    ModeloAcueducto r;
    r.Archivo.Ruta = ruta;
    const ResultadoArchivo otraVez = LeerProyectoAcueducto(r);
    EXPECT_TRUE(otraVez.Correcto) << caso << ": " << otraVez.Mensaje.toStdString();
    if (otraVez.Correcto) {
        const Forma despues = FormaDe(r);
        EXPECT_TRUE(despues == antes) << caso << ": " << Diferencia(antes, despues);
    }
    return true;
}

struct Mutacion {
    std::string nombre;
    std::vector<QString> sql;
};

const char* const kValores[] = {"NULL", "''", "'x'", "0", "-1", "-0.0001", "1e300", "-1e300", "9e999", "-9e999",
                                "2147483648", "9223372036854775807", "4", "0.5", "' 12 '", "x'00ff'", "LARGO"};

const std::pair<const char*, std::vector<const char*>> kColumnas[] = {
    {"Generales", {"Proyecto", "Ubicacion", "Calculista", "Fecha", "Comentario", "OpcionConsumo", "OpcionDiametro", "C",
                   "CasoPorcentaje", "DeltaPorcentaje", "FactorQMax", "FactorIncendio", "LitrosIncendio",
                   "NumeroTramos"}},
    {"Tramos", {"Numero", "Inicio", "Final", "Longitud", "Diametro", "CoeficienteC", "Demanda"}},
    {"Nodos", {"Numero", "Nodos", "ConsumoMedio", "CotaTerreno", "CotaBombaEstanque"}},
};

std::vector<Mutacion> Mutaciones(std::mt19937& azar) {
    const QString largo = QStringLiteral("'") + QString(5000, QLatin1Char('L')) + QStringLiteral("'");
    auto fila = [&](const char* tabla) {
        // A row picked by the seed among the first ones of the table.
        const int n = std::uniform_int_distribution<int>(0, 9)(azar);
        return QStringLiteral("rowid = (SELECT rowid FROM %1 ORDER BY rowid LIMIT 1 OFFSET %2)").arg(QLatin1String(tabla)).arg(n);
    };
    std::vector<Mutacion> r;
    for (const auto& [tabla, columnas] : kColumnas)
        for (const char* columna : columnas)
            for (const char* valor : kValores) {
                const QString v = std::string(valor) == "LARGO" ? largo : QLatin1String(valor);
                const QString t = QLatin1String(tabla), c = QLatin1String(columna);
                r.push_back({std::string(tabla) + "." + columna + "=" + valor,
                             {QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4").arg(t, c, v, fila(tabla))}});
                r.push_back({std::string(tabla) + "." + columna + "=" + valor + " (todas)",
                             {QStringLiteral("UPDATE %1 SET %2 = %3").arg(t, c, v)}});
            }
    // The suite runs a seeded sample of the column mutations; the whole
    // sweep (about a thousand copies per network) with ORV_BARRIDO_COMPLETO=1.
    const bool completo = qEnvironmentVariableIntValue("ORV_BARRIDO_COMPLETO") == 1;
    if (!completo) {
        std::shuffle(r.begin(), r.end(), azar);
        r.resize(120);
    }
    const std::vector<Mutacion> estructura = {
        {"sin generales", {"DELETE FROM Generales"}},
        {"dos generales", {"INSERT INTO Generales SELECT * FROM Generales"}},
        {"sin tramos", {"DELETE FROM Tramos"}},
        {"sin nodos", {"DELETE FROM Nodos"}},
        {"sin tramos ni nodos", {"DELETE FROM Tramos", "DELETE FROM Nodos"}},
        {"un tramo borrado", {"DELETE FROM Tramos WHERE " + fila("Tramos")}},
        {"un nodo borrado", {"DELETE FROM Nodos WHERE " + fila("Nodos")}},
        {"tramo duplicado", {"INSERT INTO Tramos SELECT * FROM Tramos WHERE " + fila("Tramos")}},
        {"nodo duplicado", {"INSERT INTO Nodos SELECT * FROM Nodos WHERE " + fila("Nodos")}},
        {"nodo duplicado con otros datos",
         {"INSERT INTO Nodos (Numero, Nodos, ConsumoMedio, CotaTerreno, CotaBombaEstanque) "
          "SELECT Numero, Nodos, 99, -5, 0 FROM Nodos WHERE " + fila("Nodos")}},
        {"tramo a un nodo sin fila", {"UPDATE Tramos SET Final = 'ZZZ' WHERE " + fila("Tramos")}},
        {"tramo de un nodo a sí mismo", {"UPDATE Tramos SET Final = Inicio WHERE " + fila("Tramos")}},
        {"lazo de longitud cero",
         {"UPDATE Tramos SET Final = Inicio, Longitud = 0 WHERE " + fila("Tramos")}},
        {"lazo aparte",
         {"INSERT INTO Tramos VALUES (900, 'X1', 'X2', 0, 0.1, 100, 1)",
          "INSERT INTO Tramos VALUES (901, 'X2', 'X1', 0, 0.1, 100, 1)"}},
        {"parte desconectada", {"INSERT INTO Tramos VALUES (900, 'X1', 'X2', 100, 0.1, 100, 1)"}},
        {"parte desconectada con fuente",
         {"INSERT INTO Tramos VALUES (900, 'X1', 'X2', 100, 0.1, 100, 1)",
          "INSERT INTO Nodos VALUES (900, 'X1', 0, 10, 50)"}},
        {"un solo tramo", {"DELETE FROM Tramos WHERE rowid <> (SELECT min(rowid) FROM Tramos)"}},
        {"un solo tramo, todo fuente",
         {"DELETE FROM Tramos WHERE rowid <> (SELECT min(rowid) FROM Tramos)", "UPDATE Nodos SET CotaBombaEstanque = 100"}},
        {"sin fuente", {"UPDATE Nodos SET CotaBombaEstanque = 0"}},
        {"fuente bajo el terreno", {"UPDATE Nodos SET CotaBombaEstanque = 0.01 WHERE CotaBombaEstanque > 0"}},
        {"todas fuentes", {"UPDATE Nodos SET CotaBombaEstanque = 100"}},
        {"etiquetas con blancos", {"UPDATE Tramos SET Inicio = '  ' || Inicio || '  '"}},
        {"etiquetas vacías", {"UPDATE Tramos SET Inicio = '   ' WHERE " + fila("Tramos")}},
        {"numeros repetidos", {"UPDATE Tramos SET Numero = 1", "UPDATE Nodos SET Numero = 1"}},
        {"numeros al revés", {"UPDATE Tramos SET Numero = -Numero", "UPDATE Nodos SET Numero = -Numero"}},
        {"nodos con etiquetas de otra red", {"UPDATE Nodos SET Nodos = 'Q' || Nodos"}},
        {"tabla vista", {"ALTER TABLE Tramos RENAME TO T2", "CREATE VIEW Tramos AS SELECT * FROM T2"}},
        {"columna ausente", {"ALTER TABLE Tramos DROP COLUMN Demanda"}},
        {"columna ausente en nodos", {"ALTER TABLE Nodos DROP COLUMN CotaBombaEstanque"}},
        {"columna ausente en generales", {"ALTER TABLE Generales DROP COLUMN OpcionDiametro"}},
        {"tramos de más",
         {"WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 33000) "
          "INSERT INTO Tramos SELECT 1000 + k, 'A' || k, 'A' || (k + 1), 10, 0.1, 100, 0 FROM n"}},
        {"demanda enorme", {"UPDATE Nodos SET ConsumoMedio = 9999999999", "UPDATE Tramos SET Demanda = 9999999999"}},
        {"diametros minimos", {"UPDATE Tramos SET Diametro = 0.001"}},
        {"longitudes minimas", {"UPDATE Tramos SET Longitud = 0.01"}},
        {"cotas extremas", {"UPDATE Nodos SET CotaTerreno = -99999.99 WHERE " + fila("Nodos"),
                            "UPDATE Nodos SET CotaBombaEstanque = 99999.99 WHERE CotaBombaEstanque > 0"}},
    };
    r.insert(r.end(), estructura.begin(), estructura.end());
    // A few seeded combinations of two single mutations.
    const std::size_t simples = r.size();
    for (int k = 0; k < (completo ? 40 : 10); ++k) {
        const Mutacion& a = r[std::uniform_int_distribution<std::size_t>(0, simples - 1)(azar)];
        const Mutacion& b = r[std::uniform_int_distribution<std::size_t>(0, simples - 1)(azar)];
        Mutacion c{a.nombre + " + " + b.nombre, a.sql};
        c.sql.insert(c.sql.end(), b.sql.begin(), b.sql.end());
        r.push_back(c);
    }
    return r;
}

// Failures recorded so far by the running test.
int Partes() { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }

// Where the copies go: memory when the system has it (a save syncs to disk).
QString CarpetaCopias() {
    return QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm/barrido-XXXXXX") : QString();
}

class Barrido : public ::testing::TestWithParam<const char*> {};

TEST_P(Barrido, DamagedCopiesAreRefusedOrWorkedOnSoundly) {
    const QString plantilla = CarpetaCopias();
    QTemporaryDir dir = plantilla.isEmpty() ? QTemporaryDir() : QTemporaryDir(plantilla);
    ASSERT_TRUE(dir.isValid());
    std::mt19937 azar(20261214);
    const QString origen = kImagen + QLatin1String(GetParam());
    int abiertas = 0, total = 0, fallas = 0;
    for (const Mutacion& mu : Mutaciones(azar)) {
        const QString ruta = dir.filePath(QStringLiteral("Red%1.acu").arg(total++));
        ASSERT_TRUE(QFile::copy(origen, ruta));
        QFile(ruta).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        {
            Conexion c;
            ASSERT_TRUE(c.Abrir(ruta));
            for (const QString& sql : mu.sql) EXPECT_TRUE(c.Ejecutar(sql)) << mu.nombre << ": " << c.UltimoError().toStdString();
        }
        const int antes = Partes();
        abiertas += Recorrer(ruta, mu.nombre);
        QFile::remove(ruta);
        if (Partes() > antes && ++fallas >= 40) break;   // enough to read
    }
    std::printf("%s: %d copias, %d abiertas\n", GetParam(), total, abiertas);
}

INSTANTIATE_TEST_SUITE_P(Redes, Barrido, ::testing::Values("Maturin.orv", "Varsen.orv"),
                         [](const auto& info) { return std::string(info.param).substr(0, 6); });

}  // namespace
