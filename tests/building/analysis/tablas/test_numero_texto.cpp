// A project whose branch and node numbers are held as text, in rows written
// in another order, is analysed, edited on the results screen (valve,
// assumed diameter, comment), saved and analysed again exactly as the same
// project numbered with integers: same tables, same values in the file.
#include "building/analysis/tablas/ComandosAnalisis.h"

#include "store/ArchivoProyecto.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::analisis;

namespace {

// Every cell of a table as text.
QStringList Celdas(const TablaResultados& t) {
    QStringList v;
    for (int f = 1; f <= t.Filas(); ++f)
        for (int c = 0; c <= t.Columnas(); ++c) {
            const CeldaTabla& x = t.En(c, f);
            v << QStringLiteral("%1,%2:%3|%4|%5").arg(c).arg(f).arg(int(x.clase)).arg(x.numero, 0, 'r', 17).arg(x.texto);
        }
    return v;
}

QStringList Celdas(const PantallaAnalisis& p) {
    return Celdas(p.predimensionado) + Celdas(p.unidades.tabla) + Celdas(p.longitudes.tabla) + Celdas(p.perdidas);
}

// The branch rows of the file in the order of their number's value.
QStringList FilasRamales(const QString& ruta) {
    Conexion c;
    EXPECT_TRUE(c.Abrir(ruta));
    Sentencia q;
    EXPECT_TRUE(q.Preparar(c, QStringLiteral("SELECT CAST(Numero AS INTEGER), NodoI, Nodoj, ValvulaR, Predimensionado, "
                                             "Reduccion, Comentario FROM DatosRamales ORDER BY CAST(Numero AS INTEGER)")));
    QStringList v;
    while (q.Siguiente()) {
        QStringList f;
        for (int k = 0; k < q.Columnas(); ++k) f << (q.EsNula(k) ? QStringLiteral("<null>") : q.Columna(k).toString());
        v << f.join(QLatin1Char('|'));
    }
    return v;
}

// A field of branch `ramal`'s row, found by the value of its number.
QString CampoDe(const QString& ruta, int ramal, const char* campo) {
    Conexion c;
    EXPECT_TRUE(c.Abrir(ruta));
    Sentencia q;
    EXPECT_TRUE(q.Preparar(c, QStringLiteral("SELECT %1 FROM DatosRamales WHERE CAST(Numero AS INTEGER) = %2")
                                  .arg(QLatin1String(campo))
                                  .arg(ramal)));
    return q.Siguiente() ? q.Columna(0).toString() : QStringLiteral("<sin fila>");
}

struct Corrida {
    QStringList antes, despues;       // the tables of the first and second analysis
    QStringList editado, guardado;    // the branch rows after the edits and after the second analysis
    QString valvula, diametro, comentario;   // the edited fields, read back by number
};

class NumeroTexto : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    void Cargue(ModeloProyecto& m, ResultadosAnalisis& r, const QString& ruta) {
        ValoresIniciales(m, r);
        m.Archivo.Ruta = ruta;
        AbrirBaseProyecto(m);
        QString motivo;
        ASSERT_TRUE(LeerProyecto(m, &motivo)) << motivo.toStdString();
    }

    // The shipped example; `comoTexto`: its numbers held as text in a column
    // without a type, the rows written last to first.
    void Corra(bool comoTexto, Corrida& x) {
        const QString ruta = dir_.filePath(comoTexto ? QStringLiteral("texto.plm") : QStringLiteral("entero.plm"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Edificio_MontantePH.orv"), ruta));
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        if (comoTexto) {
            Conexion c;
            ASSERT_TRUE(c.Abrir(ruta));
            for (const char* sql : {
                     "ALTER TABLE DatosRamales RENAME TO Escritos",
                     "CREATE TABLE DatosRamales (Numero, NodoI TEXT, Nodoj TEXT, longitudReal REAL, "
                     "\"OpcionDiseño\" INTEGER, ValvulaR REAL, Comentario TEXT, Predimensionado TEXT, "
                     "Reduccion TEXT, NPiezas INTEGER, NConexiones INTEGER)",
                     "INSERT INTO DatosRamales SELECT CAST(Numero AS TEXT), NodoI, Nodoj, longitudReal, "
                     "\"OpcionDiseño\", ValvulaR, Comentario, Predimensionado, Reduccion, NPiezas, NConexiones "
                     "FROM Escritos ORDER BY Numero DESC",
                     "DROP TABLE Escritos",
                     "ALTER TABLE DatosNodos RENAME TO Escritos",
                     "CREATE TABLE DatosNodos (Numero, Nodo TEXT, CotaPiso REAL)",
                     "INSERT INTO DatosNodos SELECT CAST(Numero AS TEXT), Nodo, CotaPiso FROM Escritos ORDER BY Numero DESC",
                     "DROP TABLE Escritos"})
                ASSERT_TRUE(c.Ejecutar(QString::fromUtf8(sql))) << sql << c.UltimoError().toStdString();
        }
        ModeloProyecto m;
        ResultadosAnalisis r;
        ASSERT_NO_FATAL_FAILURE(Cargue(m, r, ruta));
        ASSERT_GE(m.NumeroRamales, 20);
        PantallaAnalisis p;
        EstadoAnalisis e = AnaliceProyecto(m, r, p);
        ASSERT_TRUE(e) << e.Mensaje.Texto.toStdString();
        x.antes = Celdas(p);
        // Branches past 9, where the order of texts differs from that of numbers.
        e = FijeValvula(m, r, 12, 2.5);
        ASSERT_TRUE(e) << e.Mensaje.Texto.toStdString();
        e = FijeDiametroAsumido(m, r, 20, QStringLiteral("2\""));
        ASSERT_TRUE(e) << e.Mensaje.Texto.toStdString();
        e = GuardeComentario(m, 11, QStringLiteral("Revisado en obra"));
        ASSERT_TRUE(e) << e.Mensaje.Texto.toStdString();
        x.valvula = CampoDe(ruta, 12, "ValvulaR");
        x.diametro = CampoDe(ruta, 20, "Predimensionado");
        x.comentario = CampoDe(ruta, 11, "Comentario");
        x.editado = FilasRamales(ruta);
        QString error;
        ASSERT_TRUE(SalvarProyecto(m, &error)) << error.toStdString();
        m.Archivo.Base().Cerrar();

        ModeloProyecto m2;
        ResultadosAnalisis r2;
        ASSERT_NO_FATAL_FAILURE(Cargue(m2, r2, ruta));
        e = AnaliceProyecto(m2, r2, p);
        ASSERT_TRUE(e) << e.Mensaje.Texto.toStdString();
        x.despues = Celdas(p);
        m2.Archivo.Base().Cerrar();
        x.guardado = FilasRamales(ruta);
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(NumeroTexto, NumbersHeldAsTextGiveTheSameAnalysisEditsAndFile) {
    Corrida entero, texto;
    ASSERT_NO_FATAL_FAILURE(Corra(false, entero));
    ASSERT_NO_FATAL_FAILURE(Corra(true, texto));
    // The edits reached the rows of their branches.
    for (const Corrida* x : {&entero, &texto}) {
        EXPECT_EQ(x->valvula.toDouble(), 2.5);
        EXPECT_EQ(x->diametro, QStringLiteral("2"));
        EXPECT_EQ(x->comentario, QStringLiteral("Revisado en obra"));
    }
    auto texto_ = [](const QStringList& v) { return v.join(QLatin1Char('\n')).toStdString(); };
    EXPECT_EQ(texto_(texto.antes), texto_(entero.antes));
    EXPECT_EQ(texto_(texto.editado), texto_(entero.editado));
    EXPECT_EQ(texto_(texto.despues), texto_(entero.despues));
    EXPECT_EQ(texto_(texto.guardado), texto_(entero.guardado));
    EXPECT_NE(entero.despues, entero.antes);   // the edits changed the results
}

// An edit whose row is no longer in the file fails with a message; the
// model and the results keep what they held.
TEST_F(NumeroTexto, AnEditThatReachesNoRowIsAnError) {
    const QString ruta = dir_.filePath(QStringLiteral("p.plm"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Edificio_MontantePH.orv"), ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    ModeloProyecto m;
    ResultadosAnalisis r;
    ASSERT_NO_FATAL_FAILURE(Cargue(m, r, ruta));
    PantallaAnalisis p;
    ASSERT_TRUE(AnaliceProyecto(m, r, p));
    ASSERT_TRUE(m.Archivo.Base().Ejecutar(QStringLiteral("DELETE FROM DatosRamales WHERE Numero = 12")));
    const double valvula = m.ValvulaR(12);
    EstadoAnalisis e = FijeValvula(m, r, 12, 2.5);
    EXPECT_FALSE(e);
    EXPECT_TRUE(e.Mensaje.Texto.contains(QStringLiteral("No se Pudo Actualizar la Tabla de Ramales del Proyecto.")))
        << e.Mensaje.Texto.toStdString();
    EXPECT_EQ(m.ValvulaR(12), valvula);
    e = GuardeComentario(m, 12, QStringLiteral("x"));
    EXPECT_FALSE(e);
    EXPECT_NE(m.ComentarioRamales(12), QStringLiteral("x"));
    // Branches whose rows stand are still written.
    EXPECT_TRUE(GuardeComentario(m, 11, QStringLiteral("y")));
    EXPECT_EQ(CampoDe(ruta, 11, "Comentario"), QStringLiteral("y"));
}
