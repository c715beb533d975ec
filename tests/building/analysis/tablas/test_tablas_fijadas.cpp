// The four results tables of one project, every cell of them pinned: the
// full analysis runs on a project file with several blocks of fixtures and
// fittings, reducers and enlargements, stored labels blank, padded and
// unknown, valves, comments, heights up and down and a maximum pressure,
// and what the tables hold (each cell's class, the bits of its number, its
// text, its colours and outline, the joins, the lines, the rows of each
// block), the reducer texts and the labels left in the model and the file
// are written out as lines and compared with tablas_fijadas.txt, taken from
// the fills as they were first written.  A second analysis of the same
// project writes the same lines.
#include "building/analysis/tablas/ComandosAnalisis.h"

#include "ProyectoPrueba.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace orv;
using namespace orv::analisis;

namespace {

QString Bits(double v) {
    quint64 b;
    std::memcpy(&b, &v, sizeof b);
    return QStringLiteral("%1 (%2)").arg(b, 16, 16, QLatin1Char('0')).arg(QString::number(v, 'g', 17));
}

QString Color(QRgb c) { return QStringLiteral("#%1").arg(c, 6, 16, QLatin1Char('0')); }

// One line per written or marked cell, join, line and block.
void Describa(const QString& nombre, const TablaResultados& t, QStringList& l) {
    l << QStringLiteral("%1 columnas %2 filas %3 activa %4,%5")
             .arg(nombre)
             .arg(t.Columnas())
             .arg(t.Filas())
             .arg(t.columnaActiva)
             .arg(t.filaActiva);
    for (int c = 0; c <= t.Columnas(); ++c) {
        for (int f = 1; f <= t.Filas(); ++f) {
            const CeldaTabla x = t.En(c, f);
            QString s;
            switch (x.clase) {
            case CeldaTabla::Clase::NoEscrita: break;
            case CeldaTabla::Clase::Numero: s = QStringLiteral(" numero ") + Bits(x.numero); break;
            case CeldaTabla::Clase::Texto:
                s = QStringLiteral(" texto [") + QString(x.texto).replace(QLatin1Char('\n'), QStringLiteral("\\n")) +
                    QLatin1Char(']');
                break;
            }
            if (x.conFondo) s += QStringLiteral(" fondo ") + Color(x.fondo);
            if (x.conLetra) s += QStringLiteral(" letra ") + Color(x.letra);
            if (x.contorno) s += QStringLiteral(" contorno");
            if (!s.isEmpty()) l << QStringLiteral("%1 c%2 f%3%4").arg(nombre).arg(c).arg(f).arg(s);
        }
    }
    for (const UnionCeldas& u : t.uniones)
        l << QStringLiteral("%1 union c%2 f%3 x%4").arg(nombre).arg(u.columna).arg(u.fila).arg(u.filas);
    for (const LineaFila& x : t.lineas)
        l << QStringLiteral("%1 linea f%2 c%3-%4 %5 %6")
                 .arg(nombre)
                 .arg(x.fila)
                 .arg(x.columna1)
                 .arg(x.columna2)
                 .arg(x.lado == LineaFila::Lado::Arriba ? QStringLiteral("arriba") : QStringLiteral("abajo"))
                 .arg(Color(x.color));
}

void Describa(const QString& nombre, const TablaBloques& b, QStringList& l) {
    Describa(nombre, b.tabla, l);
    for (int i = 0; i <= b.filasRamal.Ultimo(); ++i)
        l << QStringLiteral("%1 bloque %2 filas %3").arg(nombre).arg(i).arg(b.filasRamal(i));
}

// The fixture (or fitting) lines of a model: count, key, name, quantity
// and units (or length).
struct Lineas {
    Arreglo<std::int16_t>& cuenta;
    Arreglo2<std::int16_t>& clave;
    Arreglo2<QString>& nombre;
    Arreglo2<std::int16_t>& cantidad;
    Arreglo2<double>& valor;
};

// Sets line k of branch i.
void Ponga(const Lineas& l, int i, int k, int clave, const char* nombre, int cantidad, double valor) {
    l.cuenta(i) = static_cast<std::int16_t>(std::max<int>(l.cuenta(i), k));
    l.clave(k, i) = static_cast<std::int16_t>(clave);
    l.nombre(k, i) = QString::fromUtf8(nombre);
    l.cantidad(k, i) = static_cast<std::int16_t>(cantidad);
    l.valor(k, i) = valor;
}

// Fourteen branches from the source A: a riser, tees, a long branch of
// thirty fixtures and fittings, and labels that make reducers both ways.
ModeloProyecto ProyectoFijado() {
    struct Ramal {
        const char* i;
        const char* j;
        double longitud;
        const char* etiqueta;   // stored assumed label (empty: Null)
        double valvula;
        const char* comentario;
        double altura;          // of the end node
    };
    const Ramal ramales[] = {
        {"A", "B", 12.5, "2", 0, "  montante principal  ", 3.0},
        {"B", "C", 4.25, "1 1/2", 0, "", 6.0},
        {"C", "D", 3.0, "", 0, "sin etiqueta", 9.0},
        {"C", "E", 7.75, "  1  ", 2.5, "", 6.0},
        {"B", "F", 5.0, "abc", 0, "etiqueta desconocida", 3.0},
        {"F", "G", 2.0, "3/4", 0, "", 3.0},
        {"G", "H", 6.5, "1 1/4", 0, " ampliación ", -1.5},
        {"G", "I", 1.0, "1/2", 1.25, "", 0.0},
        {"I", "J", 8.0, "3/4", 0, "", 12.0},
        {"J", "K", 3.5, " ", 0, "", 12.0},
        {"B", "L", 9.0, "1", 0, "", 0.0},
        {"L", "M", 2.5, "1", 0, "", -3.0},
        {"M", "N", 4.0, "3/4", 0.5, "último\ntramo", -3.0},
        {"A", "O", 15.0, "1 1/2", 0, "", -6.0},
    };
    const int n = static_cast<int>(std::size(ramales));
    ModeloProyecto m = orv::pruebas::Modelo(n);
    m.OpcionPresionM = true;
    m.PresionM = 20.0;
    for (int i = 1; i <= n; ++i) {
        const Ramal& x = ramales[i - 1];
        m.NodoI(i) = QString::fromUtf8(x.i);
        m.NodoJ(i) = QString::fromUtf8(x.j);
        m.LongitudReal(i) = x.longitud;
        m.Predimensionado(i) = QString::fromUtf8(x.etiqueta);
        m.ValvulaR(i) = x.valvula;
        m.ComentarioRamales(i) = QString::fromUtf8(x.comentario);
        m.AlturaNodo(i + 1) = x.altura;
        m.OpcionDiseno(i) = i % 5 == 0 ? 1 : 0;
    }
    const Lineas piezas{m.NPiezas, m.ClavePieza, m.NombrePieza, m.CantidadPieza, m.UnidadesGastoPieza};
    const Lineas conexiones{m.NConexiones, m.ClaveConexion, m.NombreConexion, m.CantidadConexion,
                            m.LongitudEquivalente};
    // Fixtures: none on the riser, one, a few with an empty quantity and a
    // key left out, thirty on branch 9.  Fittings: table keys 1..11, keys
    // of their own (12 and above) with their length, an empty quantity,
    // thirty on branch 9.
    const struct {
        const Lineas& lineas;
        int i, k, clave;
        const char* nombre;
        int cantidad;
        double valor;
    } lineas[] = {
        {piezas, 2, 1, 1, "LAVAMANOS", 2, 1.0},
        {piezas, 3, 1, 2, "INODORO", 1, 3.0},
        {piezas, 3, 2, 1, "LAVAMANOS", 1, 1.0},
        {piezas, 3, 3, 4, "DUCHA", 2, 2.0},
        {piezas, 4, 1, 5, "FREGADERO", 1, 2.0},
        {piezas, 4, 2, 0, "SIN CLAVE", 3, 1.5},
        {piezas, 4, 3, 6, "LAVADERO", 0, 3.0},
        {piezas, 6, 1, 2, "INODORO", 3, 6.0},
        {piezas, 6, 2, 7, "BIDET", 1, 0.0},
        {piezas, 7, 1, 1, "LAVAMANOS", 1, 0.75},
        {piezas, 8, 1, 3, "BAÑERA", 1, 2.0},
        {piezas, 10, 1, 1, "LAVAMANOS", 1, 1.0},
        {piezas, 12, 1, 2, "INODORO", 2, 3.0},
        {piezas, 13, 1, 1, "LAVAMANOS", 4, 1.0},
        {piezas, 13, 2, 5, "FREGADERO", 1, 2.0},
        {piezas, 14, 1, 8, "CALENTADOR", 1, 4.0},
        {conexiones, 1, 1, 1, "CODO 90", 2, 0},
        {conexiones, 1, 2, 4, "TEE PASO DIRECTO", 1, 0},
        {conexiones, 2, 1, 2, "CODO 45", 1, 0},
        {conexiones, 3, 1, 10, "VÁLVULA", 1, 0},
        {conexiones, 3, 2, 11, "LLAVE", 2, 0},
        {conexiones, 4, 1, 12, "MEDIDOR", 1, 3.35},
        {conexiones, 4, 2, 0, "SIN CLAVE", 1, 1.0},
        {conexiones, 4, 3, 3, "UNIÓN", 0, 0},
        {conexiones, 5, 1, 5, "TEE LATERAL", 1, 0},
        {conexiones, 7, 1, 6, "CODO 90 LARGO", 3, 0},
        {conexiones, 8, 1, 9, "CHECK", 1, 0},
        {conexiones, 11, 1, 7, "REDUCCIÓN", 1, 0},
        {conexiones, 13, 1, 8, "LLAVE DE PASO", 2, 0},
        {conexiones, 13, 2, 14, "FILTRO", 1, 2.2},
    };
    for (const auto& l : lineas) Ponga(l.lineas, l.i, l.k, l.clave, l.nombre, l.cantidad, l.valor);
    for (int k = 1; k <= MaximoLineasRamal; ++k)
        Ponga(piezas, 9, k, 1 + k % 7, k % 2 ? "LAVAMANOS" : "INODORO", k % 4, 0.5 * k);
    for (int k = 1; k <= MaximoLineasRamal; ++k)
        Ponga(conexiones, 9, k, k % 3 ? 1 + k % 11 : 12 + k, k % 2 ? "CODO 90" : "TEE", 1 + k % 3, 0.37 * k);
    return m;
}

QStringList Analisis(ModeloProyecto& m, ResultadosAnalisis& r, const QString& ruta) {
    PantallaAnalisis p;
    const EstadoAnalisis e = AnaliceProyecto(m, r, p);
    EXPECT_TRUE(e) << e.Mensaje.Texto.toStdString();
    QStringList l;
    Describa(QStringLiteral("predimensionado"), p.predimensionado, l);
    Describa(QStringLiteral("unidades"), p.unidades, l);
    Describa(QStringLiteral("longitudes"), p.longitudes, l);
    Describa(QStringLiteral("perdidas"), p.perdidas, l);
    for (int i = 1; i <= m.NumeroRamales; ++i) {
        l << QStringLiteral("ramal %1 modelo [%2] [%3] archivo [%4] [%5] reduccion [%6] teorico [%7]")
                 .arg(i)
                 .arg(m.Predimensionado(i), m.Reduccion(i),
                      orv::pruebas::CampoRamal(ruta, i, QStringLiteral("Predimensionado")),
                      orv::pruebas::CampoRamal(ruta, i, QStringLiteral("Reduccion")), r.TextoReduccion(i),
                      r.DiametroTeoricoTexto(i));
    }
    return l;
}

QString ArchivoFijado() { return QStringLiteral(ORV_SOURCE_DIR "/tests/building/analysis/tablas/tablas_fijadas.txt"); }

// The first differing line of each list, by number, both sides.
void Compare(const QStringList& esperadas, const QStringList& obtenidas, const char* que) {
    const qsizetype n = std::min(esperadas.size(), obtenidas.size());
    int diferencias = 0;
    for (qsizetype i = 0; i < n && diferencias < 10; ++i)
        if (esperadas[i] != obtenidas[i]) {
            ++diferencias;
            ADD_FAILURE() << que << ", línea " << i + 1 << ":\n  esperada: " << esperadas[i].toStdString()
                          << "\n  obtenida: " << obtenidas[i].toStdString();
        }
    EXPECT_EQ(esperadas.size(), obtenidas.size()) << que << ": líneas esperadas y obtenidas";
}

}  // namespace

TEST(TablasFijadas, CadaCeldaDeLasCuatroTablasComoSeFijo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(QStringLiteral("fijado.plm"));
    ModeloProyecto m = ProyectoFijado();
    ASSERT_TRUE(orv::pruebas::CrearArchivo(m, ruta));
    ResultadosAnalisis r;
    const QStringList primera = Analisis(m, r, ruta);

    QFile f(ArchivoFijado());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Without the pinned lines, they are written where the test says.
        QFile nuevo(dir.filePath(QStringLiteral("tablas_fijadas.txt")));
        dir.setAutoRemove(false);
        ASSERT_TRUE(nuevo.open(QIODevice::WriteOnly | QIODevice::Text));
        nuevo.write(primera.join(QLatin1Char('\n')).toUtf8() + '\n');
        FAIL() << "sin " << ArchivoFijado().toStdString() << "; lo obtenido queda en "
               << nuevo.fileName().toStdString();
    }
    QStringList fijadas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!fijadas.isEmpty() && fijadas.back().isEmpty()) fijadas.removeLast();
    ASSERT_GT(fijadas.size(), 100);
    Compare(fijadas, primera, "primer análisis");

    // Again on the same project: the same tables, labels and texts.
    const QStringList segunda = Analisis(m, r, ruta);
    Compare(primera, segunda, "segundo análisis");
}
