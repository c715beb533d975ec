// A seeded sweep over damaged copies of the catalogue template: every column
// of Piezas and Conexiones set to awkward values (on one row or on all),
// pictures cut short or claiming huge sizes, rows deleted or doubled.  Each
// copy goes down the reads the screens make without the screens: the file
// check, the keys, the pictures through the cache, the look-up the building
// screens make for a fixture's units or a fitting's length, and the editor's
// save of an entry as it stands.  Whatever the copy holds: no crash, no
// number that is not finite, a Spanish message when it cannot serve.
#include "AyudaCatalogo.h"
#include "catalogue/EscrituraCatalogo.h"
#include "building/entry/EntradasRamal.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace orv;
using orv::pruebas::BytesBmp;
using orv::pruebas::CatalogoPrueba;

namespace {

// The building's entries declare a function of the same name as the table enum.
using TablaCat = decltype(TablaCatalogo::Piezas);

const char* const kValores[] = {"NULL", "''", "'x'", "0", "-1", "-0.0001", "1e300", "-1e300", "9e999", "-9e999",
                                "2147483648", "9223372036854775807", "0.5", "10001", "x'00ff'", "LARGO", "BMPCORTO",
                                "BMPENORME"};

const std::pair<const char*, std::vector<const char*>> kColumnas[] = {
    {"Piezas", {"ClavePieza", "NombrePieza", "PrivadoTotal", "PrivadoFriaCaliente", "PublicoTotal",
                "PublicoFriaCaliente", "ExisteFoto", "Foto"}},
    {"Conexiones", {"ClaveConexion", "NombreConexion", "LongitudEquivalente", "Automatico", "ExisteFoto", "Foto"}},
};

QString Hex(const QByteArray& b) { return QStringLiteral("x'") + QString::fromLatin1(b.toHex()) + QLatin1Char('\''); }

// A BMP whose header claims 60000 x 60000 pixels, with a few bytes of data.
QByteArray BmpEnorme() {
    QByteArray b = BytesBmp(Qt::blue, 4, 4);
    auto pon = [&b](int en, qint32 v) {
        for (int k = 0; k < 4; ++k) b[en + k] = static_cast<char>((v >> (8 * k)) & 0xff);
    };
    pon(18, 60000);
    pon(22, 60000);
    return b;
}

struct Mutacion {
    std::string nombre;
    QStringList sql;
};

std::vector<Mutacion> Mutaciones(std::mt19937& azar, bool completo) {
    auto literal = [](const char* v) -> QString {
        const std::string s = v;
        if (s == "LARGO") return QStringLiteral("'") + QString(5000, QLatin1Char('L')) + QStringLiteral("'");
        if (s == "BMPCORTO") return Hex(BytesBmp(Qt::red, 8, 6).left(40));
        if (s == "BMPENORME") return Hex(BmpEnorme());
        return QLatin1String(v);
    };
    std::vector<Mutacion> r;
    for (const auto& [tabla, columnas] : kColumnas)
        for (const char* columna : columnas)
            for (const char* valor : kValores) {
                const QString t = QLatin1String(tabla), c = QLatin1String(columna), v = literal(valor);
                const int fila = std::uniform_int_distribution<int>(0, 25)(azar);
                const std::string nombre = std::string(tabla) + "." + columna + "=" + valor;
                // UPDATE OR IGNORE: a key the table already holds leaves the row as it was.
                r.push_back({nombre, {QStringLiteral("UPDATE OR IGNORE %1 SET %2 = %3 WHERE rowid = (SELECT rowid FROM %1 "
                                                     "ORDER BY rowid LIMIT 1 OFFSET %4)")
                                          .arg(t, c, v)
                                          .arg(fila)}});
                r.push_back({nombre + " (todas)", {QStringLiteral("UPDATE OR IGNORE %1 SET %2 = %3").arg(t, c, v)}});
            }
    if (!completo) {
        std::shuffle(r.begin(), r.end(), azar);
        r.resize(80);
    }
    const std::vector<Mutacion> estructura = {
        {"sin piezas", {"DELETE FROM Piezas"}},
        {"sin conexiones", {"DELETE FROM Conexiones"}},
        {"sin las fijas", {"DELETE FROM Piezas WHERE ClavePieza <= 21", "DELETE FROM Conexiones WHERE ClaveConexion <= 12"}},
        {"una sola", {"DELETE FROM Piezas WHERE ClavePieza <> 7"}},
        {"claves repetidas sin la regla",
         {"CREATE TABLE P2 AS SELECT * FROM Piezas", "DROP TABLE Piezas", "ALTER TABLE P2 RENAME TO Piezas",
          "INSERT INTO Piezas SELECT * FROM Piezas WHERE ClavePieza = 3"}},
        {"claves de texto", {"UPDATE Piezas SET ClavePieza = 'k' || ClavePieza WHERE ClavePieza > 15"}},
        {"muchas entradas",
         {"WITH RECURSIVE n(k) AS (SELECT 100 UNION ALL SELECT k + 1 FROM n WHERE k < 2000) "
          "INSERT INTO Piezas SELECT k, 'P' || k, 1, 1, 1, 1, 0, NULL FROM n"}},
    };
    r.insert(r.end(), estructura.begin(), estructura.end());
    return r;
}

class BarridoCatalogo : public CatalogoPrueba {
public:
    // One damaged copy down every read.  Returns true when the catalogue served.
    bool Recorrer(const std::string& caso) {
        Abra();
        for (TablaCat t : {TablaCatalogo::Piezas, TablaCatalogo::Conexiones}) {
            const QString motivo = VerifiqueTablaCatalogo(bases.BaseCatalogo, t);
            if (!motivo.isEmpty()) {
                EXPECT_FALSE(motivo.contains(QStringLiteral("Detalle"))) << caso << ": " << motivo.toStdString();
                return false;
            }
        }
        for (TablaCat t : {TablaCatalogo::Piezas, TablaCatalogo::Conexiones}) {
            Recordset& r = TablaDe(bases, t);
            const int n = r.RecordCount();
            EXPECT_GE(ClavesFueraDeRango(r, t), 0) << caso;
            for (int p = 1; p <= n; ++p) {
                r.SetAbsolutePosition(p);
                const int clave = ClaveDelRegistro(r, t);
                EXPECT_TRUE(clave >= 0 && clave <= ClaveMaxima) << caso << ": clave " << clave;
                const QImage foto = FotoDelRegistro(r, t, Catalogo().Fotos(t));
                if (!foto.isNull()) {
                    EXPECT_LE(qint64(foto.width()) * foto.height(), MaximoPixelesFoto) << caso;
                }
                EXPECT_LE(NombreNormalizado(r.Campo(Definicion(t).CampoNombre).toString()).size(), LargoNombre) << caso;
            }
        }
        // The look-ups of the building screens.
        for (int clave = 1; clave <= 30; ++clave) {
            for (int uso = 0; uso < 4; ++uso) {
                const auto e = BusqueEnCatalogo(bases, ClaseEntrada::Piezas, clave, uso);
                if (e) {
                    EXPECT_TRUE(std::isfinite(e->valor)) << caso << ": pieza " << clave;
                }
            }
            const auto c = BusqueEnCatalogo(bases, ClaseEntrada::Conexiones, clave, 0);
            if (c) {
                EXPECT_TRUE(std::isfinite(c->valor)) << caso << ": conexión " << clave;
            }
        }
        // The editor saves an entry as it stands (values as its boxes take them).
        for (TablaCat t : {TablaCatalogo::Piezas, TablaCatalogo::Conexiones}) {
            Recordset& r = TablaDe(bases, t);
            if (r.RecordCount() < 1) continue;
            const int p = std::min(r.RecordCount(), 13);
            r.SetAbsolutePosition(p);
            DatosEntrada d;
            d.Clave = ClaveDelRegistro(r, t);
            d.Nombre = r.Campo(Definicion(t).CampoNombre).toString().trimmed();
            const QStringList campos = t == TablaCatalogo::Piezas
                                           ? QStringList{"PrivadoTotal", "PrivadoFriaCaliente", "PublicoTotal", "PublicoFriaCaliente"}
                                           : QStringList{"LongitudEquivalente"};
            for (int k = 0; k < campos.size(); ++k) {
                const double v = r.Campo(campos[k]).toDouble();
                d.Valores[k] = std::isfinite(v) ? v : 0.0;
            }
            d.Foto = FotoDelRegistro(r);
            const Escritura w = SalveEntrada(bases, t, false, p, d);
            if (w.Resultado == ResultadoEscritura::Error) {
                EXPECT_FALSE(MensajeError(w).trimmed().isEmpty()) << caso;
            }
            if (w.Ok()) {
                EXPECT_GE(w.Posicion, 1) << caso;
                EXPECT_LE(w.Posicion, r.RecordCount()) << caso;
            }
        }
        Cierre();
        Abra();
        for (TablaCat t : {TablaCatalogo::Piezas, TablaCatalogo::Conexiones})
            EXPECT_TRUE(VerifiqueTablaCatalogo(bases.BaseCatalogo, t).isEmpty()) << caso;
        return true;
    }
};

TEST_F(BarridoCatalogo, DamagedCopiesAreRefusedOrReadSoundly) {
    std::mt19937 azar(20261214);
    const bool completo = qEnvironmentVariableIntValue("ORV_BARRIDO_COMPLETO") == 1;
    const QString plantilla = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv");
    int total = 0, sirven = 0;
    for (const Mutacion& mu : Mutaciones(azar, completo)) {
        Cierre();
        Catalogo() = EstadoCatalogo{};
        QFile::remove(ruta);
        ASSERT_TRUE(QFile::copy(plantilla, ruta));
        QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
        for (const QString& sql : mu.sql) Sql(sql);
        ++total;
        sirven += Recorrer(mu.nombre);
    }
    std::printf("catálogo: %d copias, %d sirven\n", total, sirven);
}

}  // namespace
