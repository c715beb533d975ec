// Damaged project files: a seeded sweep over the example projects that
// changes one field (every table and column, odd values) or one row
// (deleted, duplicated) at a time, then does what a user would: open the
// file, run the whole analysis, the tank pre-fill and sizing and the
// material take-off, save, and open the saved file again.  Nothing may
// crash, no result may be NaN or infinite, an error comes with its
// message, and what the program opened it can save and open again.
#include "building/analysis/Analisis.h"
#include "building/analysis/ComputosMateriales.h"
#include "building/analysis/TanqueHidroneumatico.h"
#include "building/analysis/tablas/TablasAnalisis.h"
#include "building/entry/CompatibilidadNodos.h"
#include "building/entry/EdicionRamales.h"
#include "building/entry/EntradasRamal.h"

#include "platform/HuellaArchivo.h"
#include "store/ArchivoProyecto.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <vector>

using namespace orv;

namespace {

const char* const Ejemplos[] = {
    "Vivienda con Tanque Hidroneumatico", "Vivienda con Tanque Elevado", "Edificio_MontantePH",
    "Edificio_GeneralesConserjeria", "Edificio_ApartamentoTipo",
};

struct Columnas {
    const char* tabla;
    std::vector<const char*> columnas;
};

const Columnas Tablas[] = {
    {"DatosGenerales",
     {"Proyecto", "Calculista", "Cliente", "Fecha", "Comentario", "OpcionUsoPiezas", "OpcionPresionInicial", "Valor1",
      "Valor2", "Valor3", "Velocidad", "OpcionDiametro", "DiametroMinimo", "OpcionPerdidas", "CoeficienteC",
      "OpcionPresionM", "PresionM", "Ubicacion"}},
    {"DatosRamales",
     {"Numero", "NodoI", "Nodoj", "longitudReal", "\"OpcionDiseño\"", "ValvulaR", "Comentario", "Predimensionado",
      "Reduccion", "NPiezas", "NConexiones"}},
    {"DatosNodos", {"Numero", "Nodo", "CotaPiso"}},
    {"DatosPiezas", {"Ramal", "Clave", "Pieza", "UnidadesGasto", "Cantidad", "Posicion"}},
    {"DatosConexiones", {"Ramal", "Clave", "Conexion", "LongitudEquivalente", "Cantidad", "OpcionAutomatico", "Posicion"}},
};

QString TextoLargo() { return QStringLiteral("'") + QString(70000, QLatin1Char('Z')) + QStringLiteral("'"); }

const QStringList& Valores() {
    static const QStringList v{QStringLiteral("NULL"), QStringLiteral("''"), QStringLiteral("'x'"),
                               QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("3"), QStringLiteral("-0.0001"),
                               QStringLiteral("1e300"), QStringLiteral("-1e300"), QStringLiteral("2147483648"),
                               QStringLiteral("9223372036854775807"), QStringLiteral("'1/2\"'"),
                               QStringLiteral("30000"), QStringLiteral("-30000"), QStringLiteral("0.5"),
                               QStringLiteral("'  7  '"), QStringLiteral("X'00FF'"),
                               QStringLiteral("CAST(X'41FF0042' AS TEXT)"), QStringLiteral("'2,5'"), QStringLiteral("9999999999.99"),
                               QStringLiteral("-9999999999.99"), QStringLiteral("1e-300"), TextoLargo()};
    return v;
}

// A number that is none, as text.
const QRegularExpression& NoNumero() {
    static const QRegularExpression re(QStringLiteral("\\b(nan|inf|infinity)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool Finito(const Arreglo<double>& a) {
    for (double x : a.Datos())
        if (!std::isfinite(x)) return false;
    return true;
}

void Cargue(ModeloProyecto& m, ResultadosAnalisis& r, const QString& ruta) {
    ValoresIniciales(m, r);
    m.Archivo.Ruta = ruta;
    AbrirBaseProyecto(m);
}

// Saves `desde` and opens the file again into `hacia`; false (a failure
// reported) when either does not succeed.
bool GuardeYAbra(ModeloProyecto& desde, ModeloProyecto& hacia, ResultadosAnalisis& r, const QString& ruta) {
    // The screens run before wrote the file through models of their own
    // (the program runs one at a time on its one model): `desde` takes the
    // file as they left it, or its save would be refused as another
    // program's change.
    if (desde.Archivo.Base().EstaAbierta()) desde.Archivo.Huella = TomeHuella(desde.Archivo.Base(), ruta);
    QString error;
    const bool guardado = SalvarProyecto(desde, &error);
    EXPECT_TRUE(guardado) << error.toStdString();
    if (!guardado) return false;
    Cargue(hacia, r, ruta);
    const bool abierto = LeerProyecto(hacia, &error);
    EXPECT_TRUE(abierto) << error.toStdString();
    return abierto;
}

// Runs what a user would on the file; every fault found is a test failure
// that names the mutation.
void Recorra(const QString& ruta, const QString& mutacion) {
    SCOPED_TRACE(mutacion.toStdString());
    ModeloProyecto m;
    ResultadosAnalisis r;
    Cargue(m, r, ruta);
    QString motivo;
    if (!LeerProyecto(m, &motivo)) {
        EXPECT_FALSE(motivo.trimmed().isEmpty());
        EXPECT_EQ(m.NumeroRamales, 0);
        EXPECT_FALSE(m.Archivo.Base().EstaAbierta());
        return;
    }
    const int N = m.NumeroRamales;
    // Every option is one the program has.
    EXPECT_LE(m.OpcionUsoPiezas, 3);
    EXPECT_LE(m.OpcionPresionInicial, 2);
    EXPECT_LE(m.OpcionDiametro, 2);
    EXPECT_LE(m.OpcionPerdidas, 2);
    for (int i = 1; i <= N; ++i) EXPECT_LE(m.OpcionDiseno[i], 1) << i;
    const EstadoAnalisis e = EjecuteAnalisis(m, r);
    if (!e.Correcto) {
        EXPECT_FALSE(e.Mensaje.Texto.trimmed().isEmpty());
    } else if (N >= 1) {
        for (const Arreglo<double>* a :
             {&r.UnidadesGastoRamal, &r.GastoProbable, &r.DiametroTeorico, &r.VelocidadTeorica, &r.DiametroAsumido,
              &r.VelocidadAsumida, &r.LongitudEquivalenteRamal, &r.LongitudReduccion, &r.PresionNodo,
              &r.PresionFinalRamal, &r.PerdidaUnitaria, &r.PerdidaRamal, &r.ReduccionAcumulada, &r.PresionDisponible})
            EXPECT_TRUE(Finito(*a));
        EXPECT_TRUE(std::isfinite(r.PresionInicial));
        EXPECT_GE(r.NodoCritico, 1);
        EXPECT_LE(r.NodoCritico, N + 1);
        // The four tables of the results screen: every number finite.
        EXPECT_TRUE(analisis::ResultadosCubrenModelo(m, r));
        try {
            for (const analisis::TablaResultados& t :
                 {analisis::ColoquePredimensionado(m, r), analisis::ColoqueUnidadesGasto(m, r).tabla,
                  analisis::ColoqueLongitudEquivalente(m, r).tabla, analisis::ColoquePerdidasPresiones(m, r)})
                for (int f = 1; f <= t.Filas(); ++f)
                    for (int c = 0; c <= t.Columnas(); ++c) {
                        const analisis::CeldaTabla& celda = t.En(c, f);
                        if (celda.clase == analisis::CeldaTabla::Clase::Numero)
                            EXPECT_TRUE(std::isfinite(celda.numero)) << c << "," << f;
                        else
                            EXPECT_FALSE(celda.texto.contains(NoNumero())) << celda.texto.toStdString();
                    }
        } catch (const std::exception& x) {
            ADD_FAILURE() << x.what();
        }
    }

    // The data screens: the node check, and every branch's fixtures and
    // fittings read into their screen and accepted unchanged leave the
    // results as they were.
    if (const auto sinNombre = BuscarNodoSinNombre(m)) {
        EXPECT_GE(sinNombre->fila, 1);
        EXPECT_LE(sinNombre->fila, N);
    }
    if (const auto falla = VerificarNumeracionNodos(m)) {
        EXPECT_FALSE(falla->mensaje.trimmed().isEmpty());
    }
    // (A catalogue fitting marked automatic that still carries a length is
    // left out: its screen shows it as automatic, without the length.)
    bool automaticaConLongitud = false;
    for (int i = 1; i <= N; ++i)
        for (int k = 1; k <= m.NConexiones[i]; ++k)
            automaticaConLongitud |= m.ClaveConexion(k, i) >= PrimeraClaveNoAutomatica && m.OpcionAutomatico(k, i) &&
                                     m.LongitudEquivalente(k, i) != 0.0;
    if (e.Correcto && N >= 1 && !automaticaConLongitud) {
        ModeloProyecto pantalla;
        ResultadosAnalisis sinUso;
        Cargue(pantalla, sinUso, ruta);
        ASSERT_TRUE(LeerProyecto(pantalla));
        for (int i = 1; i <= N; ++i)
            for (ClaseEntrada clase : {ClaseEntrada::Piezas, ClaseEntrada::Conexiones})
                EXPECT_TRUE(GuardeEntradasRamal(pantalla, clase, i, EntradasDelRamal(pantalla, clase, i))) << i;
        ResultadosAnalisis rp;
        const EstadoAnalisis ep = EjecuteAnalisisSinArchivo(pantalla, rp);
        ASSERT_TRUE(ep.Correcto) << ep.Mensaje.Texto.toStdString();
        EXPECT_EQ(rp.GastoProbable.Datos(), r.GastoProbable.Datos());
        EXPECT_EQ(rp.LongitudEquivalenteRamal.Datos(), r.LongitudEquivalenteRamal.Datos());
        EXPECT_EQ(rp.PresionNodo.Datos(), r.PresionNodo.Datos());
    }

    // The tank pre-fill and sizing.
    DatosHidroneumatico h;
    ValoresInicialesHidro(h);
    ModeloProyecto mh;
    ResultadosAnalisis rh;
    Cargue(mh, rh, ruta);
    if (LeerProyecto(mh)) {
        EstadoAnalisis numeracion;
        const EstadoAnalisis p = PrellenadoHidro(mh, rh, h, &numeracion);
        if (!p.Correcto) {
            EXPECT_FALSE(p.Mensaje.Texto.trimmed().isEmpty());
        }
        ResultadoHidro s;
        const EstadoAnalisis d = DimensioneHidro(h, s);
        if (d.Correcto) {
            for (double x : {s.QB, s.CoeficienteK, s.VolumenUtil, s.RelacionPresiones, s.VolumenTotal,
                             s.VolumenMinimo, s.VolumenMaximo, s.PotenciaBomba, s.PotenciaMotor, s.PorcentajeUtil,
                             s.PorcentajeMaximo})
                EXPECT_TRUE(std::isfinite(x));
        } else {
            EXPECT_FALSE(d.Mensaje.Texto.trimmed().isEmpty());
        }
    }

    // The take-off from the file as the analysis left it.
    const ComputosProyecto c = CalculeComputos(m.Archivo.Base());
    for (const auto* lista : {&c.Piezas, &c.Conexiones, &c.Reducciones, &c.Tuberias})
        for (const FilaComputo& f : *lista) {
            EXPECT_TRUE(std::isfinite(f.Longitud)) << f.Descripcion.toStdString();
            // At most 30 lines of 32768 on each of 32766 branches.
            EXPECT_LE(std::llabs(f.Cantidad), 30LL * 32768 * 32766) << f.Descripcion.toStdString();
        }

    // What was opened can be saved and opened again, the same.
    ModeloProyecto b;
    ResultadosAnalisis rb;
    if (!GuardeYAbra(m, b, rb, ruta)) return;
    ASSERT_EQ(b.NumeroRamales, N);
    EXPECT_EQ(b.NombreProyecto, m.NombreProyecto);
    EXPECT_EQ(b.FechaProyecto, m.FechaProyecto);
    EXPECT_EQ(b.OpcionPresionInicial, m.OpcionPresionInicial);
    EXPECT_EQ(b.OpcionDiametro, m.OpcionDiametro);
    EXPECT_EQ(b.OpcionPerdidas, m.OpcionPerdidas);
    EXPECT_EQ(b.Valor1, m.Valor1);
    EXPECT_EQ(b.Valor2, m.Valor2);
    EXPECT_EQ(b.Valor3, m.Valor3);
    EXPECT_EQ(b.Velocidad, m.Velocidad);
    EXPECT_EQ(b.CoeficienteC, m.CoeficienteC);
    EXPECT_EQ(b.PresionM, m.PresionM);
    for (int i = 1; i <= N; ++i) {
        EXPECT_EQ(b.LongitudReal[i], m.LongitudReal[i]) << i;
        EXPECT_EQ(b.ValvulaR[i], m.ValvulaR[i]) << i;
        EXPECT_EQ(b.OpcionDiseno[i], m.OpcionDiseno[i]) << i;
        EXPECT_EQ(b.Predimensionado[i], m.Predimensionado[i]) << i;
        ASSERT_EQ(b.NPiezas[i], m.NPiezas[i]) << i;
        ASSERT_EQ(b.NConexiones[i], m.NConexiones[i]) << i;
        for (int k = 1; k <= m.NPiezas[i]; ++k) {
            EXPECT_EQ(b.ClavePieza(k, i), m.ClavePieza(k, i));
            EXPECT_EQ(b.UnidadesGastoPieza(k, i), m.UnidadesGastoPieza(k, i));
            EXPECT_EQ(b.CantidadPieza(k, i), m.CantidadPieza(k, i));
        }
        for (int k = 1; k <= m.NConexiones[i]; ++k) {
            EXPECT_EQ(b.ClaveConexion(k, i), m.ClaveConexion(k, i));
            EXPECT_EQ(b.LongitudEquivalente(k, i), m.LongitudEquivalente(k, i));
            EXPECT_EQ(b.CantidadConexion(k, i), m.CantidadConexion(k, i));
            EXPECT_EQ(b.OpcionAutomatico(k, i), m.OpcionAutomatico(k, i));
        }
    }
    if (N >= 1) {
        ASSERT_GE(m.CotaPiso.Ultimo(), N + 1);
        ASSERT_GE(b.CotaPiso.Ultimo(), N + 1);
        for (int k = 1; k <= N + 1; ++k) EXPECT_EQ(b.CotaPiso[k], m.CotaPiso[k]) << k;
    }
    // The reopened project analyses as the saved one did.
    if (e.Correcto && N >= 1) {
        const EstadoAnalisis e2 = EjecuteAnalisisSinArchivo(b, rb);
        ASSERT_TRUE(e2.Correcto) << e2.Mensaje.Texto.toStdString();
        EXPECT_EQ(rb.PresionNodo.Datos(), r.PresionNodo.Datos());
    }
    // A branch inserted at the front and the last one deleted, then saved
    // and opened again.
    if (N >= 1) {
        ASSERT_TRUE(InsertarRamalModelo(b, 1));
        ASSERT_TRUE(EliminarRamalModelo(b, b.NumeroRamales));
        ASSERT_EQ(b.NumeroRamales, N);
        ModeloProyecto c;
        ResultadosAnalisis rc;
        if (GuardeYAbra(b, c, rc, ruta)) {
            EXPECT_EQ(c.NumeroRamales, N);
        }
    }
}

}  // namespace

TEST(ArchivoDanado, SeededSweepOverTheExampleProjects) {
    const bool completo = std::getenv("ORV_BARRIDO_COMPLETO") != nullptr;
    // Many small writes: in memory where the system offers it.
    QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/orv-danado-XXXXXX")
                                                                : QDir::tempPath() + QStringLiteral("/orv-danado-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(QStringLiteral("Danado.plm"));
    QRandomGenerator azar(20261214u);
    std::vector<QByteArray> originales;
    for (const char* ejemplo : Ejemplos) {
        const QString origen = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + QString::fromUtf8(ejemplo) + QStringLiteral(".orv");
        QFile f(origen);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << origen.toStdString();
        originales.push_back(f.readAll());
    }
    int casos = 0;
    auto pruebe = [&](int ejemplo, const QString& sql) {
        const QString mutacion = QString::fromUtf8(Ejemplos[ejemplo]) + QStringLiteral(": ") + sql.left(200);
        QFile::remove(ruta);
        {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(originales[static_cast<std::size_t>(ejemplo)]);
        }
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        ASSERT_TRUE(c.Ejecutar(sql)) << mutacion.toStdString() << " " << c.UltimoError().toStdString();
        c.Cerrar();
        ++casos;
        Recorra(ruta, mutacion);
    };
    const int nEjemplos = static_cast<int>(std::size(Ejemplos));
    for (const Columnas& t : Tablas) {
        for (const char* columna : t.columnas) {
            for (const QString& valor : Valores()) {
                const int ejemplo = static_cast<int>(azar.bounded(nEjemplos));
                // Every row, then one row picked by the seed.
                const QString todas = QStringLiteral("UPDATE %1 SET %2 = %3").arg(QLatin1String(t.tabla), QString::fromUtf8(columna), valor);
                const int fila = static_cast<int>(azar.bounded(12)) + 1;
                const QString una = todas + QStringLiteral(" WHERE rowid = (SELECT rowid FROM %1 ORDER BY rowid LIMIT 1 OFFSET "
                                                           "(%2 % max(1, (SELECT count(*) FROM %1))))")
                                               .arg(QLatin1String(t.tabla))
                                               .arg(fila);
                // The suite takes one of the two by the seed; the whole sweep
                // (ORV_BARRIDO_COMPLETO set) takes both.
                const bool enTodas = azar.bounded(2) == 0;
                const int otro = static_cast<int>(azar.bounded(nEjemplos));
                // The suite also leaves out half the values of each column,
                // by the seed, to stay within a few seconds.
                const bool tomado = azar.bounded(2) == 0;
                if (!completo && !tomado) continue;
                if (completo || enTodas) pruebe(ejemplo, todas);
                if (completo || !enTodas) pruebe(otro, una);
            }
        }
        // Rows: the first, one picked by the seed and the last deleted or
        // duplicated (a duplicated key), and the whole table emptied.
        for (int ejemplo = 0; ejemplo < nEjemplos; ++ejemplo) {
            const QString tabla = QLatin1String(t.tabla);
            const int fila = static_cast<int>(azar.bounded(12));
            for (const QString& cual :
                 {QStringLiteral("(SELECT min(rowid) FROM %1)").arg(tabla),
                  QStringLiteral("(SELECT rowid FROM %1 ORDER BY rowid LIMIT 1 OFFSET (%2 % max(1, (SELECT count(*) FROM %1))))")
                      .arg(tabla)
                      .arg(fila),
                  QStringLiteral("(SELECT max(rowid) FROM %1)").arg(tabla)}) {
                pruebe(ejemplo, QStringLiteral("DELETE FROM %1 WHERE rowid = %2").arg(tabla, cual));
                pruebe(ejemplo, QStringLiteral("INSERT INTO %1 SELECT * FROM %1 WHERE rowid = %2").arg(tabla, cual));
            }
            pruebe(ejemplo, QStringLiteral("DELETE FROM %1").arg(tabla));
        }
    }
    // The network itself: a branch turned round, one moved to the front, one
    // closing a loop back to the source, a branch whose end is another's,
    // lines moved to the next branch or all at one position, full counts.
    const char* const red[] = {
        "UPDATE DatosRamales SET NodoI = Nodoj, Nodoj = NodoI WHERE rowid = (SELECT max(rowid) / 2 + 1 FROM DatosRamales)",
        "UPDATE DatosRamales SET Numero = -Numero WHERE rowid = (SELECT max(rowid) FROM DatosRamales)",
        "UPDATE DatosRamales SET Nodoj = (SELECT NodoI FROM DatosRamales ORDER BY Numero LIMIT 1) "
        "WHERE rowid = (SELECT max(rowid) FROM DatosRamales)",
        "UPDATE DatosRamales SET Nodoj = (SELECT Nodoj FROM DatosRamales ORDER BY Numero LIMIT 1) "
        "WHERE rowid = (SELECT max(rowid) FROM DatosRamales)",
        "UPDATE DatosRamales SET NodoI = 'Z' || NodoI WHERE rowid = (SELECT max(rowid) FROM DatosRamales)",
        "UPDATE DatosPiezas SET Ramal = Ramal + 1",
        "UPDATE DatosConexiones SET Posicion = 1",
        "UPDATE DatosRamales SET NPiezas = 30, NConexiones = 30",
        "UPDATE DatosRamales SET Predimensionado = '12', Reduccion = 'x'",
        "UPDATE DatosNodos SET Numero = Numero * 2",
    };
    for (int ejemplo = 0; ejemplo < nEjemplos; ++ejemplo)
        for (const char* sql : red) pruebe(ejemplo, QString::fromUtf8(sql));
    EXPECT_GT(casos, completo ? 1700 : 600);
}
