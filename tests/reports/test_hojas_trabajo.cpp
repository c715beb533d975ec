// The blank work sheets' tables: what each sheet writes into the work
// database of its network mode, labels trimmed, the refill in one
// transaction (a failure leaves the tables as they were), and the sheet
// templates laid out from those tables (with ORV_CAPTURAS set to a folder,
// the sheets' PDFs are kept there).
#include "LectoresExternos.h"

#include "platform/BaseDatos.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/HojasTrabajo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::reportes;

namespace {

// Googletest builds a new fixture object for each test, so each one gets its own temporary folder
// and its own copies of the two databases; nothing written by one test is seen by the next.
class HojasTrabajo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* b : {"Trabajo", "Resultados"}) {
            const QString ruta = dir_.filePath(QString::fromLatin1(b) + QStringLiteral(".mdb"));
            ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + QString::fromLatin1(b) + QStringLiteral(".orv"), ruta));
            // QFile::copy carries the source's permissions over to the copy. A template installed
            // read-only would give a database that the refill cannot write, so owner read and
            // write are set here.
            QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    // BaseHoja gives only a file name, chosen from the options; resolving it inside dir_ keeps the
    // refill away from the program's own databases.
    QString Base(const OpcionesHojas& o) const { return dir_.filePath(BaseHoja(o)); }

    // The rows of a query as "a|b|c" lines.
    QStringList Filas(const QString& base, const QString& sql) const {
        // Opens a connection of its own, so the rows come from what the refill left stored in the
        // file. The checks here are EXPECT because ASSERT returns without a value, which a
        // function returning QStringList does not allow.
        Conexion c;
        EXPECT_TRUE(c.Abrir(base));
        Sentencia s;
        EXPECT_TRUE(s.Preparar(c, sql)) << s.UltimoError().toStdString();
        QStringList filas;
        while (s.Siguiente()) {
            QStringList campos;
            // An empty field leaves nothing between the bars: the blank second row of labels reads
            // "2||".
            for (int i = 0; i < s.Columnas(); ++i) campos << s.Columna(i).toString();
            filas << campos.join(QLatin1Char('|'));
        }
        return filas;
    }

    QTemporaryDir dir_;
};

// Labels as typed in a grid of three rows; row 2 left empty.
QString Etiqueta(int col, int fila) {
    // Indexed by row, then column, both counted from 1 by the caller: Etiqueta(2, 1) reads
    // t[0][1], " B". The stray spaces are deliberate, since the expected rows hold the trimmed
    // text.
    static const char* t[3][2] = {{"  A ", " B"}, {"", "  "}, {"C", "D  "}};
    // The sheets below ask for up to 9 rows, and without this bound row 4 would read past the
    // table. The column must be 1 or 2 and the row at least 1; neither is checked.
    return fila <= 3 ? QString::fromLatin1(t[fila - 1][col - 1]) : QString();
}

}  // namespace

// Compares whole tables, so a row left over from an earlier fill fails the test as surely as a
// wrong label.
TEST_F(HojasTrabajo, CadaHojaEscribeSusTablas) {
    struct Caso {
        int modo, hoja;
        bool numeracion;
        const char* plantilla;
        const char* consulta;
        QStringList esperado;
    };
    // Four rows are asked of a grid with three, so the fourth line also shows a numbered row
    // beyond the labels.
    const Caso casos[] = {
        {0, 1, false, "TablaDatos1.rpt", "SELECT Numero, NodoI, Nodoj FROM ImpreUnidadesGasto ORDER BY Numero",
         {"1|A|B", "2||", "3|C|D", "4||"}},
        {0, 2, true, "TablaDatos2.rpt", "SELECT Numero, NodoI, Nodoj FROM ImpreUnidadesGasto ORDER BY Numero",
         {"1|A|B", "2||", "3|C|D", "4||"}},
        {1, 1, true, "TablaTramos.rpt", "SELECT Numero, NodoInicial, NodoFinal FROM Tramos ORDER BY Numero",
         {"1|A|B", "2||", "3|C|D", "4||"}},
        // The node sheet writes only the row numbers, whatever the grid holds.
        {1, 2, true, "TablaNodos.rpt", "SELECT Numero, Nodo FROM Nodos ORDER BY Numero", {"1|", "2|", "3|", "4|"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.plantilla);
        OpcionesHojas o;
        o.modo = c.modo;
        o.hoja = c.hoja;
        o.numeracion = c.numeracion;
        o.etiqueta = Etiqueta;
        // A first, longer sheet: the second one starts from emptied tables.
        o.filas = 9;
        LleneHojasTrabajo(Base(o), o);
        o.filas = 4;
        LleneHojasTrabajo(Base(o), o);
        EXPECT_EQ(PlantillaHoja(o), QString::fromLatin1(c.plantilla));
        EXPECT_EQ(CarpetaHoja(o), c.modo == 1 ? QStringLiteral("ReportesACU") : QStringLiteral("Reportes"));
        EXPECT_EQ(Filas(Base(o), QString::fromLatin1(c.consulta)), c.esperado);
        // In mode 0 the numbering choice travels to the template through Opcion1: the first case
        // stores 0 and the second 1.
        if (c.modo == 0) {
            EXPECT_EQ(Filas(Base(o), QStringLiteral("SELECT Opcion1 FROM DatosGenerales")),
                      QStringList{c.numeracion ? QStringLiteral("1") : QStringLiteral("0")});
        }
    }
}

// Makes the refill fail halfway: a good fill, then a table that refuses number 3, then a refill
// that still asks for 3 rows. What is read afterwards must be the state just before that refill.
TEST_F(HojasTrabajo, UnaFallaDejaLasTablasComoEstaban) {
    OpcionesHojas o;
    o.filas = 3;
    o.etiqueta = Etiqueta;
    LleneHojasTrabajo(Base(o), o);
    const QStringList antes = Filas(Base(o), QStringLiteral("SELECT Numero, NodoI FROM ImpreUnidadesGasto ORDER BY Numero"));
    ASSERT_EQ(antes.size(), 3);

    // The second table cannot be written: the emptied first one comes back.
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(Base(o)));
        // The table is renamed and built again under its old name so that it can carry the CHECK;
        // rows 1 and 2 are copied back and row 3 is left out, as it would break the check.
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("ALTER TABLE ImpreUnidadesGasto RENAME TO Otra")));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("CREATE TABLE ImpreUnidadesGasto (Numero INTEGER NOT NULL CHECK (Numero < 3), "
                                              "NodoI TEXT, Nodoj TEXT)")));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO ImpreUnidadesGasto SELECT Numero, NodoI, Nodoj FROM Otra WHERE Numero < 3")));
        // 7 is neither of the values 0 and 1 that a fill stores, so finding it later proves that
        // the old row came back.
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE DatosGenerales SET Opcion1 = 7")));
    }
    o.numeracion = false;
    // A label unlike the earlier ones: if rows of the failed refill stayed, they would read "1|X"
    // and "2|X".
    o.etiqueta = [](int, int) { return QStringLiteral("X"); };
    try {
        LleneHojasTrabajo(Base(o), o);
        ADD_FAILURE() << "the refill should fail";
    } catch (const ErrorReporte& e) {
        EXPECT_EQ(e.Numero(), ErrorRellenoTablas);
        EXPECT_TRUE(e.Descripcion().contains(QStringLiteral("ImpreUnidadesGasto"))) << e.Descripcion().toStdString();
    }
    EXPECT_EQ(Filas(Base(o), QStringLiteral("SELECT Opcion1 FROM DatosGenerales")), QStringList{QStringLiteral("7")});
    EXPECT_EQ(Filas(Base(o), QStringLiteral("SELECT Numero, NodoI FROM ImpreUnidadesGasto ORDER BY Numero")),
              QStringList({QStringLiteral("1|A"), QStringLiteral("2|")}));

    // No database, or a row count the sheets cannot number: nothing written.
    for (int filas : {0, -1, MaximoFilasHoja + 1}) {
        // The largest sheet has 32767 rows, so the last value tried is 32768, one more than a
        // signed 16-bit number holds.
        o.filas = filas;
        EXPECT_THROW(LleneHojasTrabajo(Base(o), o), ErrorReporte) << filas;
    }
    // The row count is valid again, so the error can only come from the absent database. The check
    // after it makes sure that trying to open the file did not create it.
    o.filas = 2;
    EXPECT_THROW(LleneHojasTrabajo(dir_.filePath(QStringLiteral("no existe.mdb")), o), ErrorReporte);
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("no existe.mdb"))));
}

TEST_F(HojasTrabajo, LaHojaMasLargaSeNumeraHastaElFinal) {
    OpcionesHojas o;
    o.modo = 1;
    o.hoja = 2;
    o.filas = MaximoFilasHoja;
    LleneHojasTrabajo(Base(o), o);
    EXPECT_EQ(Filas(Base(o), QStringLiteral("SELECT COUNT(*), MIN(Numero), MAX(Numero) FROM Nodos")),
              QStringList{QStringLiteral("32767|1|32767")});
}

TEST_F(HojasTrabajo, LasPlantillasImprimenLasEtiquetas) {
    struct Caso {
        int modo, hoja;
        bool numeracion;
        QStringList presentes;
    };
    const Caso casos[] = {
        {0, 1, true, {"HOJA DE TRABAJO", "TABLA DE UNIDADES DE GASTO Y GASTO PROBABLE", "Piezas Sanitarias", "Ñandú", "Camión", "12"}},
        {0, 2, false, {"TABLA DE LONGITUDES EQUIVALENTES POR CONEXIONES", "Conexiones", "Ñandú"}},
        {1, 1, true, {"TABLA DE LOS TRAMOS DE LA RED", "Nodo Inicial", "Ñandú", "12"}},
        {1, 2, true, {"TABLA DE LOS NODOS DE LA RED", "Cota del Terreno", "12"}},
    };
    for (const Caso& c : casos) {
        OpcionesHojas o;
        o.modo = c.modo;
        o.hoja = c.hoja;
        o.numeracion = c.numeracion;
        o.filas = 12;
        o.etiqueta = [](int col, int fila) {
            // Only the first row has labels, with accented letters that must survive the database,
            // the template and the PDF's text.
            return fila == 1 ? (col == 1 ? QStringLiteral("Ñandú") : QStringLiteral("Camión")) : QString();
        };
        SCOPED_TRACE(PlantillaHoja(o).toStdString());
        LleneHojasTrabajo(Base(o), o);
        auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/") + CarpetaHoja(o) + QLatin1Char('/') + PlantillaHoja(o));
        r->UbicarTablas(Base(o));
        const QString pdf = dir_.filePath(PlantillaHoja(o) + QStringLiteral(".pdf"));
        r->Exportar(SalidaPdf, pdf);
        if (!qEnvironmentVariableIsEmpty("ORV_CAPTURAS"))
            QFile::copy(pdf, QDir(qEnvironmentVariable("ORV_CAPTURAS")).filePath(PlantillaHoja(o) + QStringLiteral(".pdf")));
        const QString texto = orv::pruebas::TextoPdf(pdf);
        for (const QString& s : c.presentes) EXPECT_TRUE(texto.contains(s)) << s.toStdString() << "\n" << texto.toStdString();
        // The branch numbers print only when asked for.
        if (c.modo == 0 && !c.numeracion) {
            // The spaces matter: a bare "12" could also match inside a longer number.
            EXPECT_FALSE(texto.contains(QStringLiteral(" 12 ")));
        }
        if (c.modo == 1 && c.hoja == 2) {
            EXPECT_FALSE(texto.contains(QStringLiteral("Ñandú")));
        }
    }
}
