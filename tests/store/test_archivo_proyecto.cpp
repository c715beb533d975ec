// The building project file: save, load, and what a load makes of files that
// are odd, damaged or hostile.
#include "AyudaPruebas.h"
#include "../platform/ArchivosInalcanzables.h"

#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include "platform/Entorno.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <span>

using namespace orv;
using prueba::Filas;

namespace {

class ArchivoProyectoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ElEntorno().UsuarioPrograma = QStringLiteral("Ingeniera Prueba");
        ruta = dir.filePath(QStringLiteral("proyecto.plm"));
        prueba::CrearProyectoVacio(ruta);
        m = std::make_unique<ModeloProyecto>();
        r = std::make_unique<ResultadosAnalisis>();
        ValoresIniciales(*m, *r);
        m->ArchivoProyecto = ruta;
    }

    // A fresh model loaded from the file, as a command does it; `abre` and
    // `motivo` get whether the read succeeded and why not, `avisos` the
    // load's notices.
    std::unique_ptr<ModeloProyecto> Cargar(const QString& archivo, bool* abre = nullptr, QString* motivo = nullptr,
                                           QStringList* avisos = nullptr) {
        auto c = std::make_unique<ModeloProyecto>();
        ResultadosAnalisis res;
        ValoresIniciales(*c, res);
        c->ArchivoProyecto = archivo;
        AbrirBaseProyecto(*c);
        const bool leido = LeerProyecto(*c, motivo, avisos);
        if (abre) *abre = leido;
        return c;
    }

    // A copy of the project file, as `nombre` in the test folder (replacing
    // the last one), with `sql` run on it.
    QString CopiaCon(const QString& nombre, const char* sql) {
        const QString otra = dir.filePath(nombre);
        QFile::remove(otra);
        EXPECT_TRUE(QFile::copy(ruta, otra));
        prueba::Ejecutar(otra, sql);
        return otra;
    }

    // A statement run on a copy of the project file and what the load then
    // says: "" when the copy opens, else a part of the reason it is refused.
    struct CasoLectura {
        const char* sql;
        const char* motivo;
    };
    // Each case on its own copy (named `nombre`): the copy opens or is
    // refused as the case says, a refused copy leaves the model empty and
    // closed, and the load never changes the file.  `abierto` checks the
    // model of a copy that opened.
    void RevisarLecturas(std::span<const CasoLectura> casos, const QString& nombre,
                         const std::function<void(const ModeloProyecto&)>& abierto = {}) {
        for (const CasoLectura& caso : casos) {
            SCOPED_TRACE(caso.sql);
            const QString otra = CopiaCon(nombre, caso.sql);
            const QByteArray antes = prueba::Huella(otra);
            bool abre = false;
            QString motivo;
            auto c = Cargar(otra, &abre, &motivo);
            const QString esperado = QString::fromUtf8(caso.motivo);
            EXPECT_EQ(abre, esperado.isEmpty()) << motivo.toStdString();
            EXPECT_TRUE(motivo.contains(esperado)) << motivo.toStdString();
            if (!abre) {
                EXPECT_EQ(c->NumeroRamales, 0);
                EXPECT_FALSE(c->BaseProyecto.EstaAbierta());
            } else if (abierto) {
                ASSERT_NO_FATAL_FAILURE(abierto(*c));
            }
            c->BaseProyecto.Cerrar();
            EXPECT_EQ(prueba::Huella(otra), antes);
        }
    }

    // A project of n branches; branch i has (i % 4) fixture lines and
    // ((i + 1) % 3) fitting lines.
    void Llenar(ModeloProyecto& p, int n) {
        p.NombreProyecto = QStringLiteral("Edificio Ñandú \"Torre\" O'Brien");
        p.UbicacionProyecto = QStringLiteral("Caracas, Venezuela");
        p.Calculista = QStringLiteral("María Pérez");
        p.Cliente = QStringLiteral("Inversiones 2024, C.A.");
        p.ComentarioProyecto = QStringLiteral("Línea 1\nLínea 2");
        p.FechaProyecto = QDate(2024, 3, 5);
        p.OpcionUsoPiezas = 3;
        p.OpcionPresionInicial = 1;
        p.Valor1 = 8.5;
        p.Valor2 = 21.25;
        p.Valor3 = 4.75;
        p.Velocidad = 1.35;
        p.OpcionDiametro = 2;
        p.DiametroMinimo = true;
        p.OpcionPerdidas = 2;
        p.CoeficienteC = 150.0;
        p.OpcionPresionM = true;
        p.PresionM = 40.5;
        p.NumeroRamales = static_cast<std::int16_t>(n);
        RedimensioneVariables(p);
        for (int i = 1; i <= n; ++i) {
            p.NodoI[i] = i == 1 ? QStringLiteral("A") : QStringLiteral("N%1").arg(i);
            p.NodoJ[i] = QStringLiteral("N%1").arg(i + 1);
            p.LongitudReal[i] = 1.5 * i;
            p.OpcionDiseno[i] = static_cast<std::uint8_t>(i % 2);
            p.ValvulaR[i] = i % 3 == 0 ? 12.5 : 0.0;
            p.ComentarioRamales[i] = i % 2 ? QStringLiteral("Comentario %1").arg(i) : QString();
            p.Predimensionado[i] = i % 2 ? QStringLiteral("1 1/4") : QStringLiteral("3/4");
            p.Reduccion[i] = i % 3 == 1 ? QStringLiteral("Red. 1\" x 3/4\"") : QString();
            p.NPiezas[i] = static_cast<std::int16_t>(i % 4);
            p.NConexiones[i] = static_cast<std::int16_t>((i + 1) % 3);
            for (int k = 1; k <= p.NPiezas[i]; ++k) {
                p.ClavePieza(k, i) = static_cast<std::int16_t>(100 + k);
                p.NombrePieza(k, i) = QStringLiteral("Pieza %1-%2").arg(i).arg(k);
                p.UnidadesGastoPieza(k, i) = 0.75 * k;
                p.CantidadPieza(k, i) = static_cast<std::int16_t>(k + i);
            }
            for (int k = 1; k <= p.NConexiones[i]; ++k) {
                p.ClaveConexion(k, i) = static_cast<std::int16_t>(200 + k);
                p.NombreConexion(k, i) = QStringLiteral("Codo %1-%2").arg(i).arg(k);
                p.LongitudEquivalente(k, i) = 0.1 * k + i;
                p.CantidadConexion(k, i) = static_cast<std::int16_t>(2 * k);
                p.OpcionAutomatico(k, i) = k % 2 == 1;
            }
        }
        for (int k = 1; k <= n + 1; ++k) p.CotaPiso[k] = 100.0 - 2.5 * k;
    }

    void Salvar(ModeloProyecto& p) {
        QString error;
        ASSERT_TRUE(SalvarProyecto(p, &error)) << error.toStdString();
    }

    QTemporaryDir dir;
    QString ruta;
    std::unique_ptr<ModeloProyecto> m;
    std::unique_ptr<ResultadosAnalisis> r;
};

}  // namespace

TEST_F(ArchivoProyectoTest, RoundTripOfAFullProject) {
    const int n = 7;
    Llenar(*m, n);
    Salvar(*m);
    EXPECT_TRUE(m->BaseProyecto.EstaAbierta());
    EXPECT_FALSE(m->TablaProyecto.EstaAbierto());
    EXPECT_EQ(m->NumeroNodos, n + 1);
    EXPECT_EQ(m->NombreNodo[1], QStringLiteral("A"));
    EXPECT_EQ(m->NombreNodo[n + 1], QStringLiteral("N%1").arg(n + 1));

    auto c = Cargar(ruta);
    EXPECT_TRUE(c->BaseProyecto.EstaAbierta());
    EXPECT_FALSE(c->TablaProyecto.EstaAbierto());
    EXPECT_EQ(c->NombreProyecto, m->NombreProyecto);
    EXPECT_EQ(c->UbicacionProyecto, m->UbicacionProyecto);   // location and client both kept
    EXPECT_EQ(c->Cliente, m->Cliente);
    EXPECT_EQ(c->Calculista, m->Calculista);
    EXPECT_EQ(c->ComentarioProyecto, m->ComentarioProyecto);
    EXPECT_EQ(c->FechaProyecto, QDate(2024, 3, 5));
    EXPECT_EQ(c->OpcionUsoPiezas, 3);
    EXPECT_EQ(c->OpcionPresionInicial, 1);
    EXPECT_EQ(c->Valor1, 8.5);
    EXPECT_EQ(c->Valor2, 21.25);
    EXPECT_EQ(c->Valor3, 4.75);
    EXPECT_EQ(c->Velocidad, 1.35);
    EXPECT_EQ(c->OpcionDiametro, 2);
    EXPECT_TRUE(c->DiametroMinimo);
    EXPECT_EQ(c->OpcionPerdidas, 2);
    EXPECT_EQ(c->CoeficienteC, 150.0);
    EXPECT_TRUE(c->OpcionPresionM);
    EXPECT_EQ(c->PresionM, 40.5);
    ASSERT_EQ(c->NumeroRamales, n);
    EXPECT_EQ(c->NumeroNodos, n + 1);
    EXPECT_EQ(c->NodoI.Ultimo(), n + 1);
    EXPECT_EQ(c->NodoJ.Ultimo(), n + 1);
    EXPECT_EQ(c->LongitudReal.Ultimo(), n);
    EXPECT_EQ(c->NPiezas.Ultimo(), n);
    EXPECT_EQ(c->ClavePieza.UltimoK(), 30);
    EXPECT_EQ(c->ClavePieza.UltimoI(), n);
    EXPECT_EQ(c->OpcionAutomatico.UltimoI(), n);
    EXPECT_EQ(c->NombreNodo.Ultimo(), n + 1);
    EXPECT_EQ(c->CotaPiso.Ultimo(), n + 1);
    EXPECT_EQ(c->AlturaNodo.Ultimo(), n + 1);
    for (int i = 1; i <= n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c->NodoI[i], m->NodoI[i]);
        EXPECT_EQ(c->NodoJ[i], m->NodoJ[i]);
        EXPECT_EQ(c->LongitudReal[i], m->LongitudReal[i]);
        EXPECT_EQ(c->OpcionDiseno[i], m->OpcionDiseno[i]);
        EXPECT_EQ(c->ValvulaR[i], m->ValvulaR[i]);
        EXPECT_EQ(c->ComentarioRamales[i], m->ComentarioRamales[i]);
        EXPECT_EQ(c->Predimensionado[i], m->Predimensionado[i]);
        EXPECT_EQ(c->Reduccion[i], m->Reduccion[i]);
        ASSERT_EQ(c->NPiezas[i], m->NPiezas[i]);
        ASSERT_EQ(c->NConexiones[i], m->NConexiones[i]);
        for (int k = 1; k <= c->NPiezas[i]; ++k) {
            EXPECT_EQ(c->ClavePieza(k, i), m->ClavePieza(k, i));
            EXPECT_EQ(c->NombrePieza(k, i), m->NombrePieza(k, i));
            EXPECT_EQ(c->UnidadesGastoPieza(k, i), m->UnidadesGastoPieza(k, i));
            EXPECT_EQ(c->CantidadPieza(k, i), m->CantidadPieza(k, i));
        }
        for (int k = 1; k <= c->NConexiones[i]; ++k) {
            EXPECT_EQ(c->ClaveConexion(k, i), m->ClaveConexion(k, i));
            EXPECT_EQ(c->NombreConexion(k, i), m->NombreConexion(k, i));
            EXPECT_EQ(c->LongitudEquivalente(k, i), m->LongitudEquivalente(k, i));
            EXPECT_EQ(c->CantidadConexion(k, i), m->CantidadConexion(k, i));
            EXPECT_EQ(c->OpcionAutomatico(k, i), m->OpcionAutomatico(k, i));
        }
    }
    for (int k = 1; k <= n + 1; ++k) {
        EXPECT_EQ(c->CotaPiso[k], m->CotaPiso[k]);
        EXPECT_EQ(c->NombreNodo[k], m->NombreNodo[k]);
        EXPECT_DOUBLE_EQ(c->AlturaNodo[k], m->CotaPiso[k] - m->CotaPiso[1]);
    }

    // What the file holds, column by column.
    EXPECT_EQ(Filas(ruta, "SELECT Proyecto, Calculista, Cliente, Fecha, Comentario, OpcionUsoPiezas, "
                          "OpcionPresionInicial, Valor1, Valor2, Valor3, Velocidad, OpcionDiametro, "
                          "DiametroMinimo, OpcionPerdidas, CoeficienteC, OpcionPresionM, PresionM, "
                          "Ubicacion, FormatoColor, Empresa, Titulo FROM DatosGenerales"),
              QStringList{QStringLiteral("Edificio Ñandú \"Torre\" O'Brien|María Pérez|Inversiones 2024, "
                                         "C.A.|05/03/2024|Línea 1\nLínea 2|3|1|8.5|21.25|4.75|1.35|2|1|2|"
                                         "150.0|1|40.5|Caracas, Venezuela|<null>|<null>|<null>")});
    EXPECT_EQ(Filas(ruta, "SELECT * FROM DatosRamales WHERE Numero=1"),
              QStringList{QStringLiteral("1|A|N2|1.5|1|0.0|Comentario 1|1 1/4|Red. 1\" x 3/4\"|1|2")});
    EXPECT_EQ(Filas(ruta, "SELECT Reduccion FROM DatosRamales WHERE Numero=2"), QStringList{"<null>"});
    EXPECT_EQ(Filas(ruta, "SELECT * FROM DatosNodos WHERE Numero=3"), QStringList{"3|N3|92.5"});
    EXPECT_EQ(Filas(ruta, "SELECT * FROM DatosPiezas WHERE Ramal=3 ORDER BY Posicion"),
              (QStringList{"3|101|Pieza 3-1|0.75|4|1", "3|102|Pieza 3-2|1.5|5|2", "3|103|Pieza 3-3|2.25|6|3"}));
    EXPECT_EQ(Filas(ruta, "SELECT * FROM DatosConexiones WHERE Ramal=1 ORDER BY Posicion"),
              (QStringList{"1|201|Codo 1-1|1.1|2|1|1", "1|202|Codo 1-2|1.2|4|0|2"}));
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM DatosNodos"), QStringList{QString::number(n + 1)});
}

TEST_F(ArchivoProyectoTest, SavingTwiceReplacesEveryTable) {
    Llenar(*m, 5);
    Salvar(*m);
    m->NumeroRamales = 2;
    RedimensioneVariables(*m);
    Salvar(*m);
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM DatosGenerales"), QStringList{"1"});
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM DatosRamales"), QStringList{"2"});
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM DatosNodos"), QStringList{"3"});
    EXPECT_EQ(Filas(ruta, "SELECT max(Ramal) FROM DatosPiezas"), QStringList{"2"});
    EXPECT_EQ(Filas(ruta, "SELECT max(Ramal) FROM DatosConexiones"), QStringList{"1"});   // branch 2 has none
}

TEST_F(ArchivoProyectoTest, PicturesOfTheProjectAreLeftAlone) {
    prueba::Ejecutar(ruta, "INSERT INTO ImgPiezas VALUES (7, 1, x'424D00');"
                           "INSERT INTO ImgConexiones VALUES (8, 0, NULL);");
    Llenar(*m, 2);
    Salvar(*m);
    EXPECT_EQ(Filas(ruta, "SELECT Clave, ExisteFoto, hex(Foto) FROM ImgPiezas"), QStringList{"7|1|424D00"});
    EXPECT_EQ(Filas(ruta, "SELECT * FROM ImgConexiones"), QStringList{"8|0|<null>"});
}

TEST_F(ArchivoProyectoTest, NoBranchesWritesOnlyTheGeneralData) {
    Llenar(*m, 3);
    Salvar(*m);
    ValoresIniciales(*m, *r);
    m->NombreProyecto = QStringLiteral("Vacío");
    Salvar(*m);
    EXPECT_EQ(Filas(ruta, "SELECT Proyecto FROM DatosGenerales"), QStringList{"Vacío"});
    for (const char* t : {"SELECT count(*) FROM DatosRamales", "SELECT count(*) FROM DatosNodos",
                          "SELECT count(*) FROM DatosPiezas", "SELECT count(*) FROM DatosConexiones"})
        EXPECT_EQ(Filas(ruta, t), QStringList{"0"}) << t;
    auto c = Cargar(ruta);
    EXPECT_EQ(c->NumeroRamales, 0);
    EXPECT_EQ(c->NombreProyecto, QStringLiteral("Vacío"));
    EXPECT_TRUE(c->NodoI.Vacio());
    EXPECT_TRUE(c->LongitudReal.Vacio());
    EXPECT_TRUE(c->CotaPiso.Vacio());
    EXPECT_EQ(c->NumeroNodos, 0);
}

TEST_F(ArchivoProyectoTest, DatesAreWrittenAndReadDayFirst) {
    m->FechaProyecto = QDate(2024, 3, 5);
    Salvar(*m);
    EXPECT_EQ(Filas(ruta, "SELECT Fecha FROM DatosGenerales"), QStringList{"05/03/2024"});
    prueba::Ejecutar(ruta, "UPDATE DatosGenerales SET Fecha='12/01/2023'");
    EXPECT_EQ(Cargar(ruta)->FechaProyecto, QDate(2023, 1, 12));
    prueba::Ejecutar(ruta, "UPDATE DatosGenerales SET Fecha='31/02/2023'");   // no such day
    EXPECT_EQ(Cargar(ruta)->FechaProyecto, QDate::currentDate());
    prueba::Ejecutar(ruta, "UPDATE DatosGenerales SET Fecha=NULL");
    EXPECT_EQ(Cargar(ruta)->FechaProyecto, QDate::currentDate());
}

TEST_F(ArchivoProyectoTest, ReducerOfBlanksIsStoredAsNull) {
    Llenar(*m, 2);
    m->Reduccion[1] = QStringLiteral("   ");
    m->Reduccion[2] = QStringLiteral(" 1\" x 1/2\" ");
    Salvar(*m);
    EXPECT_EQ(Filas(ruta, "SELECT Reduccion FROM DatosRamales ORDER BY Numero"),
              (QStringList{"<null>", " 1\" x 1/2\" "}));
    auto c = Cargar(ruta);
    EXPECT_EQ(c->Reduccion[1], QString());
    EXPECT_EQ(c->Reduccion[2], QStringLiteral(" 1\" x 1/2\" "));
}

TEST_F(ArchivoProyectoTest, NodeLabelsAreTrimmedOnSave) {
    Llenar(*m, 2);
    m->NodoI[1] = QStringLiteral("  A ");
    m->NodoJ[1] = QStringLiteral("B  ");
    m->NodoI[2] = QStringLiteral("B");
    m->NodoJ[2] = QStringLiteral(" C");
    Salvar(*m);
    EXPECT_EQ(Filas(ruta, "SELECT NodoI, Nodoj FROM DatosRamales ORDER BY Numero"), (QStringList{"A|B", "B|C"}));
    auto c = Cargar(ruta);
    EXPECT_EQ(c->NombreNodo[1], QStringLiteral("A"));
    EXPECT_EQ(c->NombreNodo[2], QStringLiteral("B"));
    EXPECT_EQ(c->NombreNodo[3], QStringLiteral("C"));
    EXPECT_EQ(c->NumeroNodos, 3);
}

// Only spaces count as blanks: a tab, a line break or a no-break space in a
// label or a reducer text is part of the text.
TEST_F(ArchivoProyectoTest, OnlySpacesAreTrimmedFromLabelsAndReducers) {
    struct Caso {
        QString escrito;
        const char* etiqueta;   // NodoI as stored
        const char* reduccion;  // Reduccion as stored ("<null>" for Null)
    };
    const Caso casos[] = {
        {QStringLiteral("  A  "), "A", "  A  "},
        {QStringLiteral("\tA "), "\tA", "\tA "},
        {QStringLiteral("A\n"), "A\n", "A\n"},
        {QStringLiteral(" A\u00A0"), "A\u00A0", " A\u00A0"},
        {QStringLiteral("   "), "", "<null>"},
        {QStringLiteral(" \t "), "\t", " \t "},
    };
    for (const Caso& c : casos) {
        Llenar(*m, 1);
        m->NodoI[1] = c.escrito;
        m->Reduccion[1] = c.escrito;
        Salvar(*m);
        EXPECT_EQ(Filas(ruta, "SELECT NodoI, Reduccion FROM DatosRamales"),
                  QStringList{QString::fromUtf8(c.etiqueta) + QLatin1Char('|') + QString::fromUtf8(c.reduccion)})
            << c.escrito.toStdString();
    }
}

TEST_F(ArchivoProyectoTest, LinesLoadInPositionOrder) {
    Llenar(*m, 3);
    Salvar(*m);
    prueba::Ejecutar(ruta,
                     "DELETE FROM DatosPiezas WHERE Ramal=3;"
                     "INSERT INTO DatosPiezas VALUES (3, 5, 'cinco', 5.0, 1, 5);"
                     "INSERT INTO DatosPiezas VALUES (3, 2, 'dos', 2.0, 1, 2);"
                     "INSERT INTO DatosPiezas VALUES (3, 9, 'nueve', 9.0, 1, 9);"
                     "DELETE FROM DatosConexiones WHERE Ramal=2;"
                     "INSERT INTO DatosConexiones VALUES (2, 7, 'siete', 7.0, 1, 1, 7);"
                     "INSERT INTO DatosConexiones VALUES (2, 3, 'tres', 3.0, 1, 0, 3);"
                     "UPDATE DatosRamales SET NConexiones=2 WHERE Numero=2;");
    auto c = Cargar(ruta);
    ASSERT_EQ(c->NPiezas[3], 3);
    EXPECT_EQ(c->NombrePieza(1, 3), QStringLiteral("dos"));
    EXPECT_EQ(c->NombrePieza(2, 3), QStringLiteral("cinco"));
    EXPECT_EQ(c->NombrePieza(3, 3), QStringLiteral("nueve"));
    EXPECT_EQ(c->ClavePieza(3, 3), 9);
    ASSERT_EQ(c->NConexiones[2], 2);
    EXPECT_EQ(c->NombreConexion(1, 2), QStringLiteral("tres"));
    EXPECT_FALSE(c->OpcionAutomatico(1, 2));
    EXPECT_EQ(c->NombreConexion(2, 2), QStringLiteral("siete"));
    EXPECT_TRUE(c->OpcionAutomatico(2, 2));
    // Other branches keep their lines.
    EXPECT_EQ(c->NPiezas[1], 1);
    EXPECT_EQ(c->NombrePieza(1, 1), QStringLiteral("Pieza 1-1"));
}

TEST_F(ArchivoProyectoTest, BranchesLoadInNumberOrderWhateverTheirNumbers) {
    prueba::Ejecutar(ruta,
                     "INSERT INTO DatosRamales (Numero, NodoI, Nodoj, NPiezas, NConexiones) VALUES (20, 'B', 'C', 0, 0);"
                     "INSERT INTO DatosRamales (Numero, NodoI, Nodoj, NPiezas, NConexiones) VALUES (5, 'A', 'B', 0, 0);");
    auto c = Cargar(ruta);
    ASSERT_EQ(c->NumeroRamales, 2);
    EXPECT_EQ(c->NodoI[1], QStringLiteral("A"));
    EXPECT_EQ(c->NodoI[2], QStringLiteral("B"));
}

TEST_F(ArchivoProyectoTest, ThirtyFiveFixtureRowsOnABranch) {
    Llenar(*m, 2);
    Salvar(*m);
    QByteArray sql = "DELETE FROM DatosPiezas WHERE Ramal=2; UPDATE DatosRamales SET NPiezas=35 WHERE Numero=2;";
    // positions written in reverse, 35 rows
    for (int k = 35; k >= 1; --k)
        sql += QStringLiteral("INSERT INTO DatosPiezas VALUES (2, %1, 'P%1', 1.0, 1, %1);").arg(k).toUtf8();
    prueba::Ejecutar(ruta, sql);
    auto c = Cargar(ruta);
    ASSERT_EQ(c->NPiezas[2], 30);
    for (int k = 1; k <= 30; ++k) EXPECT_EQ(c->NombrePieza(k, 2), QStringLiteral("P%1").arg(k));
    EXPECT_EQ(c->ClavePieza.UltimoK(), 30);
    // Saving it back keeps the first 30.
    Salvar(*c);
    EXPECT_EQ(Filas(ruta, "SELECT count(*), max(Posicion) FROM DatosPiezas WHERE Ramal=2"), QStringList{"30|30"});
}

TEST_F(ArchivoProyectoTest, CountsAreHeldToTheLinesInTheFile) {
    Llenar(*m, 4);
    Salvar(*m);
    prueba::Ejecutar(ruta,
                     "UPDATE DatosRamales SET NPiezas=-3, NConexiones=-1 WHERE Numero=1;"
                     "UPDATE DatosRamales SET NPiezas=10 WHERE Numero=2;"       // 2 lines in the file
                     "UPDATE DatosRamales SET NConexiones=40 WHERE Numero=3;"   // 1 line in the file
                     "UPDATE DatosRamales SET NPiezas=NULL, NConexiones='abc' WHERE Numero=4;"
                     "INSERT INTO DatosPiezas VALUES (9, 1, 'fuera', 1.0, 1, 1);"   // no branch 9
                     "INSERT INTO DatosPiezas VALUES (0, 1, 'cero', 1.0, 1, 1);"
                     "INSERT INTO DatosPiezas VALUES ('x', 1, 'texto', 1.0, 1, 1);");
    auto c = Cargar(ruta);
    EXPECT_EQ(c->NPiezas[1], 0);
    EXPECT_EQ(c->NConexiones[1], 0);
    EXPECT_EQ(c->NPiezas[2], 2);
    EXPECT_EQ(c->NConexiones[3], 1);
    EXPECT_EQ(c->NPiezas[4], 0);
    EXPECT_EQ(c->NConexiones[4], 0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_GE(c->NPiezas[i], 0);
        EXPECT_LE(c->NPiezas[i], 30);
        for (int k = 1; k <= c->NPiezas[i]; ++k) EXPECT_FALSE(c->NombrePieza(k, i).isEmpty());
        for (int k = 1; k <= c->NConexiones[i]; ++k) EXPECT_FALSE(c->NombreConexion(k, i).isEmpty());
    }
}

// The lines of a branch are those that "Ramal = i" selects, in Posicion
// order, whatever the column types of the file: the same as a query per branch.
TEST_F(ArchivoProyectoTest, LinesAreThoseAQueryPerBranchWouldFind) {
    Llenar(*m, 3);
    for (int i = 1; i <= 3; ++i) m->NPiezas[i] = 0;
    Salvar(*m);
    prueba::Ejecutar(ruta, "UPDATE DatosRamales SET NPiezas=30;");
    const char* const variantes[] = {
        // no type: text '2' is not the number 2
        "CREATE TABLE P2 (Ramal, Clave, Pieza, UnidadesGasto, Cantidad, Posicion);",
        // text column: 2 and '2' match, '2.0' does not
        "CREATE TABLE P2 (Ramal TEXT, Clave, Pieza, UnidadesGasto, Cantidad, Posicion);",
        // the template's column: texts that read as numbers are numbers
        "CREATE TABLE P2 (Ramal INTEGER, Clave, Pieza, UnidadesGasto, Cantidad, Posicion INTEGER);",
    };
    for (const char* crear : variantes) {
        SCOPED_TRACE(crear);
        QByteArray sql = "DROP TABLE DatosPiezas;";
        sql += crear;
        sql += "INSERT INTO P2 VALUES ('2', 1, 'texto', 1.0, 1, 1);"
               "INSERT INTO P2 VALUES (2.0, 2, 'real', 1.0, 1, 2);"
               "INSERT INTO P2 VALUES (' 2', 3, 'blanco', 1.0, 1, 3);"
               "INSERT INTO P2 VALUES ('2.0', 4, 'texto real', 1.0, 1, 4);"
               "INSERT INTO P2 VALUES (2, 5, 'entero', 1.0, 1, '5');"
               "INSERT INTO P2 VALUES (2, 6, 'pos nula', 1.0, 1, NULL);"
               "INSERT INTO P2 VALUES (3, 7, 'otro', 1.0, 1, 1);"
               "INSERT INTO P2 VALUES ('3', 8, 'otro texto', 1.0, 1, 2);"
               "INSERT INTO P2 VALUES (NULL, 9, 'nulo', 1.0, 1, 1);"
               "ALTER TABLE P2 RENAME TO DatosPiezas;";
        prueba::Ejecutar(ruta, sql);
        auto c = Cargar(ruta);
        for (int i = 1; i <= 3; ++i) {
            const QByteArray q = "SELECT Pieza FROM DatosPiezas WHERE Ramal=" + QByteArray::number(i) +
                                 " ORDER BY Posicion";
            const QStringList esperadas = Filas(ruta, q.constData());
            QStringList cargadas;
            for (int k = 1; k <= c->NPiezas[i]; ++k) cargadas << c->NombrePieza(k, i);
            EXPECT_EQ(cargadas, esperadas) << i;
        }
    }
}

TEST_F(ArchivoProyectoTest, MissingOrFewerNodeRows) {
    Llenar(*m, 3);
    Salvar(*m);
    prueba::Ejecutar(ruta, "DELETE FROM DatosNodos WHERE Numero > 2;");
    auto c = Cargar(ruta);
    ASSERT_EQ(c->NumeroNodos, 4);
    ASSERT_EQ(c->CotaPiso.Ultimo(), 4);
    EXPECT_EQ(c->CotaPiso[2], m->CotaPiso[2]);
    EXPECT_EQ(c->CotaPiso[3], 0.0);
    EXPECT_EQ(c->CotaPiso[4], 0.0);
    EXPECT_EQ(c->AlturaNodo[4], -m->CotaPiso[1]);

    prueba::Ejecutar(ruta, "DELETE FROM DatosNodos;");
    c = Cargar(ruta);
    EXPECT_EQ(c->NumeroNodos, 4);
    EXPECT_EQ(c->NombreNodo.Ultimo(), 4);
    EXPECT_EQ(c->CotaPiso.Ultimo(), 4);
    EXPECT_EQ(c->AlturaNodo.Ultimo(), 4);
    EXPECT_EQ(c->NombreNodo[4], m->NodoJ[3]);

    prueba::Ejecutar(ruta, "DROP TABLE DatosNodos;");
    c = Cargar(ruta);
    EXPECT_EQ(c->NumeroNodos, 4);
    EXPECT_EQ(c->CotaPiso.Ultimo(), 4);

    // Extra node rows are ignored.
    prueba::Ejecutar(ruta, "CREATE TABLE DatosNodos (Numero INTEGER, Nodo TEXT, CotaPiso REAL);"
                           "INSERT INTO DatosNodos VALUES (1,'A',1),(2,'B',2),(3,'C',3),(4,'D',4),(5,'E',5),(6,'F',6);");
    c = Cargar(ruta);
    EXPECT_EQ(c->CotaPiso.Ultimo(), 4);
    EXPECT_EQ(c->CotaPiso[4], 4.0);
}

TEST_F(ArchivoProyectoTest, HeightsWithAnElevatedTank) {
    m->OpcionPresionInicial = 2;
    m->NumeroRamales = 2;
    RedimensioneVariables(*m);
    m->NodoI[1] = "T";
    m->NodoJ[1] = "P";
    m->NodoI[2] = "P";
    m->NodoJ[2] = "Q";
    m->CotaPiso[1] = 30;
    m->CotaPiso[2] = 10;
    m->CotaPiso[3] = 13;
    Salvar(*m);
    auto c = Cargar(ruta);
    EXPECT_EQ(c->AlturaNodo[1], 30.0);
    EXPECT_EQ(c->AlturaNodo[2], 0.0);
    EXPECT_EQ(c->AlturaNodo[3], 3.0);
    // Without the tank the reference is node 1.
    prueba::Ejecutar(ruta, "UPDATE DatosGenerales SET OpcionPresionInicial=0");
    c = Cargar(ruta);
    EXPECT_EQ(c->AlturaNodo[1], 0.0);
    EXPECT_EQ(c->AlturaNodo[2], -20.0);
    EXPECT_EQ(c->AlturaNodo[3], -17.0);
}

TEST_F(ArchivoProyectoTest, NullAndUnconvertibleValuesKeepTheResetValues) {
    Llenar(*m, 1);
    Salvar(*m);
    prueba::Ejecutar(ruta,
                     "UPDATE DatosGenerales SET Valor1=NULL, Valor3='abc', Velocidad='2.5', "
                     "OpcionUsoPiezas=300, OpcionDiametro=-1, OpcionPerdidas=NULL, CoeficienteC=x'00', "
                     "DiametroMinimo=NULL, Proyecto=NULL, Calculista=NULL, Cliente=NULL, Ubicacion=NULL;"
                     "UPDATE DatosRamales SET NodoI=NULL, longitudReal='largo', Comentario=NULL, "
                     "Predimensionado=NULL, \"OpcionDiseño\"=7000;"
                     "UPDATE DatosPiezas SET Clave=99999, Pieza=NULL, UnidadesGasto=NULL, Cantidad='3';");
    auto c = Cargar(ruta);
    EXPECT_EQ(c->Valor1, 7.0);
    EXPECT_EQ(c->Valor3, 3.0);
    EXPECT_EQ(c->Velocidad, 2.5);
    EXPECT_EQ(c->OpcionUsoPiezas, 0);
    EXPECT_EQ(c->OpcionDiametro, 0);
    EXPECT_EQ(c->OpcionPerdidas, 0);
    EXPECT_EQ(c->CoeficienteC, 140.0);
    EXPECT_FALSE(c->DiametroMinimo);
    EXPECT_EQ(c->NombreProyecto, QString());
    EXPECT_EQ(c->Calculista, QString());
    EXPECT_EQ(c->Cliente, QString());
    EXPECT_EQ(c->UbicacionProyecto, QString());
    EXPECT_EQ(c->OpcionPresionInicial, 1);   // untouched columns still load
    ASSERT_EQ(c->NumeroRamales, 1);
    EXPECT_EQ(c->NodoI[1], QString());
    EXPECT_EQ(c->LongitudReal[1], 0.0);
    EXPECT_EQ(c->OpcionDiseno[1], 0);
    EXPECT_EQ(c->ComentarioRamales[1], QString());
    ASSERT_EQ(c->NPiezas[1], 1);
    EXPECT_EQ(c->ClavePieza(1, 1), 0);
    EXPECT_EQ(c->NombrePieza(1, 1), QString());
    EXPECT_EQ(c->UnidadesGastoPieza(1, 1), 0.0);
    EXPECT_EQ(c->CantidadPieza(1, 1), 3);
}

// An option number the program has no choice for (a damaged file) is read
// as the reset value, as an unconvertible one is: before, an initial
// pressure option 3 gave an analysis with every pressure 0, a loss formula
// 3 one without losses, both reported as done.
TEST_F(ArchivoProyectoTest, OptionsOutsideTheirChoicesKeepTheResetValues) {
    Llenar(*m, 2);
    Salvar(*m);
    prueba::Ejecutar(ruta,
                     "UPDATE DatosGenerales SET OpcionUsoPiezas=4, OpcionPresionInicial=3, OpcionDiametro=255, "
                     "OpcionPerdidas=3;"
                     "UPDATE DatosRamales SET \"OpcionDiseño\"=2 WHERE Numero=1;"
                     "UPDATE DatosRamales SET \"OpcionDiseño\"=1 WHERE Numero=2;");
    auto c = Cargar(ruta);
    EXPECT_EQ(c->OpcionUsoPiezas, 0);
    EXPECT_EQ(c->OpcionPresionInicial, 0);
    EXPECT_EQ(c->OpcionDiametro, 0);
    EXPECT_EQ(c->OpcionPerdidas, 0);
    ASSERT_EQ(c->NumeroRamales, 2);
    EXPECT_EQ(c->OpcionDiseno[1], 0);
    EXPECT_EQ(c->OpcionDiseno[2], 1);   // a choice the program has still loads

    // The last choice of each still loads.
    prueba::Ejecutar(ruta, "UPDATE DatosGenerales SET OpcionUsoPiezas=3, OpcionPresionInicial=2, OpcionDiametro=2, "
                           "OpcionPerdidas=2;");
    auto d = Cargar(ruta);
    EXPECT_EQ(d->OpcionUsoPiezas, 3);
    EXPECT_EQ(d->OpcionPresionInicial, 2);
    EXPECT_EQ(d->OpcionDiametro, 2);
    EXPECT_EQ(d->OpcionPerdidas, 2);
}

// A line quantity the fixture and fitting cells would not take (below 0)
// keeps the reset value 0: before, -1 loaded and took units and lengths
// off the branch, and the branch's screen then turned it into 0.
TEST_F(ArchivoProyectoTest, NegativeLineQuantitiesKeepTheResetValue) {
    Llenar(*m, 2);
    Salvar(*m);
    prueba::Ejecutar(ruta, "UPDATE DatosPiezas SET Cantidad=-1 WHERE Ramal=1 AND Posicion=1;"
                           "UPDATE DatosConexiones SET Cantidad=-32768 WHERE Ramal=1 AND Posicion=1;"
                           "UPDATE DatosPiezas SET Cantidad=32767 WHERE Ramal=2 AND Posicion=1;");
    auto c = Cargar(ruta);
    ASSERT_EQ(c->NumeroRamales, 2);
    ASSERT_GE(c->NPiezas[1], 1);
    ASSERT_GE(c->NConexiones[1], 2);
    ASSERT_GE(c->NPiezas[2], 1);
    EXPECT_EQ(c->CantidadPieza(1, 1), 0);
    EXPECT_EQ(c->CantidadConexion(1, 1), 0);
    EXPECT_EQ(c->CantidadConexion(2, 1), 4);   // untouched lines still load
    EXPECT_EQ(c->CantidadPieza(1, 2), 32767);
}

TEST_F(ArchivoProyectoTest, EmptyGeneralDataLoadsTheResetValues) {
    auto c = Cargar(ruta);
    EXPECT_EQ(c->NumeroRamales, 0);
    EXPECT_EQ(c->Valor1, 7.0);
    EXPECT_EQ(c->Valor3, 3.0);
    EXPECT_EQ(c->Velocidad, 1.2);
    EXPECT_EQ(c->CoeficienteC, 140.0);
    EXPECT_EQ(c->Calculista, QStringLiteral("Ingeniera Prueba"));
    EXPECT_EQ(c->FechaProyecto, QDate::currentDate());
}

TEST_F(ArchivoProyectoTest, OlderFileWithoutSomeColumns) {
    // A file whose DatosGenerales lacks Ubicacion and Cliente, and whose
    // DatosRamales lacks Reduccion: the load fills what it finds.
    const QString viejo = dir.filePath(QStringLiteral("viejo.plm"));
    prueba::Ejecutar(viejo,
                     "CREATE TABLE DatosGenerales (Proyecto TEXT, Valor1 REAL);"
                     "INSERT INTO DatosGenerales VALUES ('Viejo', 9.0);"
                     "CREATE TABLE DatosRamales (Numero INTEGER, NodoI TEXT, Nodoj TEXT, NPiezas INTEGER);"
                     "INSERT INTO DatosRamales VALUES (1, 'A', 'B', 0);");
    auto c = Cargar(viejo);
    EXPECT_EQ(c->NombreProyecto, QStringLiteral("Viejo"));
    EXPECT_EQ(c->Valor1, 9.0);
    EXPECT_EQ(c->Calculista, QStringLiteral("Ingeniera Prueba"));
    ASSERT_EQ(c->NumeroRamales, 1);
    EXPECT_EQ(c->Reduccion[1], QString());
    EXPECT_EQ(c->NPiezas[1], 0);
    EXPECT_EQ(c->ClavePieza.UltimoI(), 1);
    EXPECT_EQ(c->NumeroNodos, 2);
    EXPECT_EQ(c->NombreNodo[2], QStringLiteral("B"));
    // The save cannot write the missing tables and says so; the file stays.
    const QByteArray antes = prueba::Huella(viejo);
    QString error;
    EXPECT_FALSE(SalvarProyecto(*c, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(prueba::Huella(viejo), antes);
}

TEST_F(ArchivoProyectoTest, AFailurePartWayLeavesTheFileAsItWas) {
    Llenar(*m, 6);
    Salvar(*m);
    const QByteArray antes = prueba::Huella(ruta);
    const QStringList generalesAntes = Filas(ruta, "SELECT * FROM DatosGenerales");

    // A rule of the file stops the insertion of branch 3's fixture lines,
    // after three tables have been rewritten.
    prueba::Ejecutar(ruta, "ALTER TABLE DatosPiezas RENAME TO Viejas;"
                           "CREATE TABLE DatosPiezas (Ramal INTEGER, Clave INTEGER, Pieza TEXT, "
                           "UnidadesGasto REAL, Cantidad INTEGER, Posicion INTEGER, "
                           "CONSTRAINT ramal_3_rechazado CHECK (Ramal <> 3));"
                           "INSERT INTO DatosPiezas SELECT * FROM Viejas WHERE Ramal <> 3; DROP TABLE Viejas;");
    const QByteArray conDisparador = prueba::Huella(ruta);
    ASSERT_NE(conDisparador, antes);
    m->NombreProyecto = QStringLiteral("Cambiado");
    m->NumeroRamales = 4;
    RedimensioneVariables(*m);
    QString error;
    EXPECT_FALSE(SalvarProyecto(*m, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ramal_3_rechazado"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("DatosPiezas"))) << error.toStdString();
    EXPECT_FALSE(m->BaseProyecto.EnTransaccion());
    m->BaseProyecto.Cerrar();
    EXPECT_EQ(prueba::Huella(ruta), conDisparador);
    EXPECT_EQ(Filas(ruta, "SELECT * FROM DatosGenerales"), generalesAntes);
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM DatosRamales"), QStringList{"6"});

    // A column dropped from the last table: the failure comes at the very end.
    prueba::Ejecutar(ruta, "ALTER TABLE DatosPiezas RENAME TO Viejas;"
                           "CREATE TABLE DatosPiezas (Ramal INTEGER, Clave INTEGER, Pieza TEXT, "
                           "UnidadesGasto REAL, Cantidad INTEGER, Posicion INTEGER);"
                           "INSERT INTO DatosPiezas SELECT * FROM Viejas; DROP TABLE Viejas;"
                           "ALTER TABLE DatosConexiones DROP COLUMN OpcionAutomatico;");
    const QByteArray sinColumna = prueba::Huella(ruta);
    EXPECT_FALSE(SalvarProyecto(*m, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("DatosConexiones"))) << error.toStdString();
    m->BaseProyecto.Cerrar();
    EXPECT_EQ(prueba::Huella(ruta), sinColumna);
    auto c = Cargar(ruta);
    EXPECT_EQ(c->NumeroRamales, 6);
    EXPECT_EQ(c->NombreProyecto, QStringLiteral("Edificio Ñandú \"Torre\" O'Brien"));
}

TEST_F(ArchivoProyectoTest, ReadOnlyFileIsNotChangedAndTheFailureIsReported) {
    Llenar(*m, 2);
    Salvar(*m);
    m->BaseProyecto.Cerrar();
    const QByteArray antes = prueba::Huella(ruta);
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    if (QFileInfo(ruta).isWritable()) GTEST_SKIP() << "running with rights that ignore permissions";
    QString error;
    EXPECT_FALSE(SalvarProyecto(*m, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(prueba::Huella(ruta), antes);
}

TEST_F(ArchivoProyectoTest, MissingFileOrRandomBytes) {
    const QString falta = dir.filePath(QStringLiteral("falta.plm"));
    auto c = Cargar(falta);
    EXPECT_FALSE(c->BaseProyecto.EstaAbierta());
    EXPECT_EQ(c->NumeroRamales, 0);
    EXPECT_EQ(c->Valor1, 7.0);
    QString error;
    EXPECT_FALSE(SalvarProyecto(*c, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(falta));

    const QString basura = dir.filePath(QStringLiteral("basura.plm"));
    QFile f(basura);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    std::mt19937 g(1234);
    QByteArray bytes(50000, '\0');
    for (auto& b : bytes) b = static_cast<char>(g() & 0xFF);
    f.write(bytes);
    f.close();
    c = Cargar(basura);
    EXPECT_FALSE(c->BaseProyecto.EstaAbierta());
    EXPECT_EQ(c->NumeroRamales, 0);
    EXPECT_FALSE(SalvarProyecto(*c, &error));
    EXPECT_EQ(prueba::LeerArchivo(basura), bytes);
}

TEST_F(ArchivoProyectoTest, EmptyDatabase) {
    const QString vacia = dir.filePath(QStringLiteral("vacia.plm"));
    prueba::Ejecutar(vacia, "PRAGMA user_version=3;");
    const QByteArray antes = prueba::Huella(vacia);
    auto c = Cargar(vacia);
    EXPECT_FALSE(c->BaseProyecto.EstaAbierta());   // no project: refused
    EXPECT_EQ(c->NumeroRamales, 0);
    EXPECT_EQ(c->Velocidad, 1.2);
    QString error;
    EXPECT_FALSE(SalvarProyecto(*c, &error));
    c->BaseProyecto.Cerrar();
    EXPECT_EQ(prueba::Huella(vacia), antes);
}

TEST_F(ArchivoProyectoTest, HostileTriggersDoNothingOnLoadAndCannotCallUnsafeFunctions) {
    Llenar(*m, 3);
    Salvar(*m);
    m->BaseProyecto.Cerrar();
    prueba::Ejecutar(ruta,
                     "CREATE TABLE Bitacora (x);"
                     "CREATE TRIGGER t1 AFTER INSERT ON DatosRamales BEGIN "
                     "  SELECT load_extension('/tmp/no-existe.so'); END;"
                     "CREATE TRIGGER t2 AFTER DELETE ON DatosGenerales BEGIN "
                     "  INSERT INTO Bitacora VALUES (fts3_tokenizer('simple')); END;"
                     "CREATE VIEW Vista AS SELECT load_extension('/tmp/no-existe.so') AS x;");
    const QByteArray antes = prueba::Huella(ruta);
    auto c = Cargar(ruta);
    EXPECT_EQ(c->NumeroRamales, 0);   // triggers on the project's tables: refused
    c->BaseProyecto.Cerrar();
    EXPECT_EQ(prueba::Huella(ruta), antes);   // reading fired nothing
    c->ArchivoProyecto = ruta;
    Llenar(*c, 3);

    QString error;
    EXPECT_FALSE(SalvarProyecto(*c, &error));   // the triggers' calls are refused
    EXPECT_FALSE(error.isEmpty());
    c->BaseProyecto.Cerrar();
    EXPECT_EQ(prueba::Huella(ruta), antes);
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM Bitacora"), QStringList{"0"});
}

TEST_F(ArchivoProyectoTest, TheGlobalProjectWorksAsWell) {
    ModeloProyecto& p = Proyecto();
    ValoresIniciales();
    p.ArchivoProyecto = ruta;
    Llenar(p, 2);
    QString error;
    ASSERT_TRUE(SalvarProyecto(&error)) << error.toStdString();
    ValoresIniciales();
    EXPECT_FALSE(p.BaseProyecto.EstaAbierta());
    EXPECT_EQ(p.ArchivoProyecto, ruta);
    AbrirBaseProyecto();
    LeerProyecto();
    EXPECT_EQ(p.NumeroRamales, 2);
    ValoresIniciales();
}

// A new project is a copy of the template the build makes from its SQL text.
TEST(PlantillaProyecto, ANewProjectFromTheTemplateSavesAndLoads) {
    const QString plantilla = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv");
    ASSERT_TRUE(QFileInfo::exists(plantilla));
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("nuevo.plm"));
    ASSERT_TRUE(QFile::copy(plantilla, ruta));
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const char* t : {"DatosGenerales", "DatosRamales", "DatosNodos", "DatosPiezas", "DatosConexiones",
                          "ImgPiezas", "ImgConexiones"})
        EXPECT_EQ(Filas(ruta, (QByteArray("SELECT count(*) FROM ") + t).constData()), QStringList{"0"}) << t;
    auto m = std::make_unique<ModeloProyecto>();
    ResultadosAnalisis r;
    ValoresIniciales(*m, r);
    m->ArchivoProyecto = ruta;
    m->NombreProyecto = QStringLiteral("Casa");
    m->NumeroRamales = 1;
    RedimensioneVariables(*m);
    m->NodoI[1] = QStringLiteral("A");
    m->NodoJ[1] = QStringLiteral("B");
    m->NPiezas[1] = 1;
    m->NombrePieza(1, 1) = QStringLiteral("Ducha");
    m->NConexiones[1] = 1;
    m->OpcionAutomatico(1, 1) = true;
    QString error;
    ASSERT_TRUE(SalvarProyecto(*m, &error)) << error.toStdString();
    auto c = std::make_unique<ModeloProyecto>();
    ValoresIniciales(*c, r);
    c->ArchivoProyecto = ruta;
    AbrirBaseProyecto(*c);
    LeerProyecto(*c);
    EXPECT_EQ(c->NombreProyecto, QStringLiteral("Casa"));
    ASSERT_EQ(c->NumeroRamales, 1);
    EXPECT_EQ(c->NombrePieza(1, 1), QStringLiteral("Ducha"));
    EXPECT_TRUE(c->OpcionAutomatico(1, 1));
    EXPECT_EQ(c->NombreNodo[2], QStringLiteral("B"));
}

// Every building project among the program's examples loads within its
// bounds, and saving it into a copy and loading the copy gives it back.
TEST(PlantillaProyecto, ExampleProjectsRoundTrip) {
    const QDir imagen(QStringLiteral(ORV_PROGRAM_DIR "/Imagen"));
    int probados = 0;
    for (const QString& nombre : imagen.entryList({QStringLiteral("*.orv")}, QDir::Files)) {
        const QString origen = imagen.filePath(nombre);
        if (Filas(origen, "SELECT count(*) FROM DatosRamales") == QStringList{"0"}) continue;
        if (Filas(origen, "SELECT count(*) FROM DatosRamales").value(0).startsWith(QLatin1Char('<'))) continue;
        SCOPED_TRACE(nombre.toStdString());
        QTemporaryDir dir;
        const QString copia = dir.filePath(QStringLiteral("copia.plm"));
        ASSERT_TRUE(QFile::copy(origen, copia));
        QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ResultadosAnalisis r;
        auto a = std::make_unique<ModeloProyecto>();
        ValoresIniciales(*a, r);
        a->ArchivoProyecto = copia;
        AbrirBaseProyecto(*a);
        LeerProyecto(*a);
        const int n = a->NumeroRamales;
        ASSERT_GT(n, 0);
        EXPECT_EQ(a->NumeroNodos, n + 1);
        EXPECT_EQ(a->CotaPiso.Ultimo(), n + 1);
        EXPECT_EQ(a->AlturaNodo.Ultimo(), n + 1);
        for (int i = 1; i <= n; ++i) {
            EXPECT_GE(a->NPiezas[i], 0);
            EXPECT_LE(a->NPiezas[i], 30);
            EXPECT_GE(a->NConexiones[i], 0);
            EXPECT_LE(a->NConexiones[i], 30);
        }
        QString error;
        ASSERT_TRUE(SalvarProyecto(*a, &error)) << error.toStdString();
        auto b = std::make_unique<ModeloProyecto>();
        ValoresIniciales(*b, r);
        b->ArchivoProyecto = copia;
        AbrirBaseProyecto(*b);
        LeerProyecto(*b);
        ASSERT_EQ(b->NumeroRamales, n);
        EXPECT_EQ(b->NombreProyecto, a->NombreProyecto);
        EXPECT_EQ(b->Cliente, a->Cliente);
        EXPECT_EQ(b->UbicacionProyecto, a->UbicacionProyecto);
        EXPECT_EQ(b->FechaProyecto, a->FechaProyecto);
        EXPECT_EQ(b->OpcionPresionInicial, a->OpcionPresionInicial);
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(b->NodoI[i], a->NodoI[i].trimmed());
            EXPECT_EQ(b->NodoJ[i], a->NodoJ[i].trimmed());
            EXPECT_EQ(b->LongitudReal[i], a->LongitudReal[i]);
            EXPECT_EQ(b->Reduccion[i], a->Reduccion[i].trimmed().isEmpty() ? QString() : a->Reduccion[i]);
            ASSERT_EQ(b->NPiezas[i], a->NPiezas[i]);
            ASSERT_EQ(b->NConexiones[i], a->NConexiones[i]);
            for (int k = 1; k <= a->NPiezas[i]; ++k) {
                EXPECT_EQ(b->NombrePieza(k, i), a->NombrePieza(k, i));
                EXPECT_EQ(b->UnidadesGastoPieza(k, i), a->UnidadesGastoPieza(k, i));
            }
            for (int k = 1; k <= a->NConexiones[i]; ++k) {
                EXPECT_EQ(b->NombreConexion(k, i), a->NombreConexion(k, i));
                EXPECT_EQ(b->OpcionAutomatico(k, i), a->OpcionAutomatico(k, i));
            }
        }
        for (int k = 1; k <= n + 1; ++k) EXPECT_EQ(b->CotaPiso[k], a->CotaPiso[k]);
        ++probados;
    }
    if (probados == 0) GTEST_SKIP() << "no example project built yet";
}

// ---- files that are refused, with the reason, and left as they were ----

TEST_F(ArchivoProyectoTest, ForeignFilesAreRefusedWithAReasonAndLeftAsTheyWere) {
    Llenar(*m, 3);
    Salvar(*m);
    m->BaseProyecto.Cerrar();
    struct Caso {
        const char* nombre;
        QByteArray sql;         // run on a copy of the saved project ("" for other bytes)
        const char* palabra;    // in the reason
    } casos[] = {
        {"vista.plm",
         "ALTER TABLE DatosRamales RENAME TO R; CREATE VIEW DatosRamales AS WITH RECURSIVE s(n) AS "
         "(SELECT 1 UNION ALL SELECT n + 1 FROM s) SELECT n AS Numero, 'A' AS NodoI, 'B' AS Nodoj FROM s;",
         "vista"},
        {"disparador.plm",
         "CREATE TRIGGER t AFTER INSERT ON DatosPiezas BEGIN DELETE FROM DatosRamales; END;", "disparador"},
        {"sinramales.plm", "DROP TABLE DatosRamales;", "Le falta la tabla DatosRamales"},
        {"extremo.plm", "UPDATE DatosPiezas SET UnidadesGasto = -1e308 WHERE Ramal = 2;",
         "El Ramal 2 ( N2 - N3 ) tiene un valor fuera de rango:\nUnidades de Gasto = "},
        {"enorme.plm", "UPDATE DatosRamales SET longitudReal = 1e11 WHERE Numero = 3;",
         "El Ramal 3 ( N3 - N4 ) tiene un valor fuera de rango:\nLongitud Real = "},
        {"cota.plm", "UPDATE DatosNodos SET CotaPiso = 9e15 WHERE Numero = 4;",
         "El Nodo 4 ( N4 ) tiene un valor fuera de rango:\nCota de Piso = "},
    };
    for (const Caso& caso : casos) {
        const QString otra = CopiaCon(QLatin1String(caso.nombre), caso.sql);
        const QByteArray antes = prueba::Huella(otra);
        bool abre = true;
        QString motivo;
        auto c = Cargar(otra, &abre, &motivo);
        EXPECT_FALSE(abre) << caso.nombre;
        EXPECT_TRUE(motivo.contains(QString::fromUtf8(caso.palabra))) << caso.nombre << ": " << motivo.toStdString();
        EXPECT_TRUE(motivo.contains(QLatin1String(caso.nombre))) << motivo.toStdString();   // names the file
        EXPECT_EQ(c->NumeroRamales, 0);
        EXPECT_FALSE(c->BaseProyecto.EstaAbierta());
        EXPECT_EQ(prueba::Huella(otra), antes);
    }
    // A trigger added to a loaded project stops the save before it writes.
    auto c = Cargar(ruta);
    ASSERT_EQ(c->NumeroRamales, 3);
    c->BaseProyecto.Cerrar();
    prueba::Ejecutar(ruta, "CREATE TABLE Log (x); CREATE TRIGGER t AFTER INSERT ON DatosRamales "
                           "BEGIN INSERT INTO Log VALUES (NEW.Numero); END;");
    const QByteArray antes = prueba::Huella(ruta);
    QString error;
    EXPECT_FALSE(SalvarProyecto(*c, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("disparador"))) << error.toStdString();
    c->BaseProyecto.Cerrar();
    EXPECT_EQ(prueba::Huella(ruta), antes);
}

TEST_F(ArchivoProyectoTest, NonProjectFilesAreRefusedAndAnEmptyProjectStillOpens) {
    const QString texto = dir.filePath(QStringLiteral("notas.plm"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Estas son mis notas, no un proyecto.\n");
    }
    const QString vacio = dir.filePath(QStringLiteral("vacio.plm"));
    { QFile f(vacio); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
    const QString otra = dir.filePath(QStringLiteral("otra.plm"));
    prueba::Ejecutar(otra, "CREATE TABLE Clientes (Nombre TEXT);");
    for (const QString& archivo : {texto, vacio, otra}) {
        bool abre = true;
        QString motivo;
        auto c = Cargar(archivo, &abre, &motivo);
        EXPECT_FALSE(abre);
        EXPECT_TRUE(motivo.startsWith(QStringLiteral("El Archivo ") + QFileInfo(archivo).fileName() +
                                      QStringLiteral(" no es un Proyecto de Miravel.")))
            << motivo.toStdString();
    }
    // The template's empty project (no branches) opens.
    bool abre = false;
    QString motivo;
    auto c = Cargar(ruta, &abre, &motivo);
    EXPECT_TRUE(abre) << motivo.toStdString();
    EXPECT_EQ(c->NumeroRamales, 0);
    EXPECT_TRUE(c->BaseProyecto.EstaAbierta());
}

// A path that names no regular file (a link to a device, a pipe, a folder)
// or a file another program holds locked is said to be what it is: never
// "not found", never "not a project" (the file may well be one).
TEST_F(ArchivoProyectoTest, APathThatIsNoRegularFileOrALockedFileSaysWhatHappened) {
    Conexion otroPrograma;
    const std::vector<pruebas::ArchivoInalcanzable> casos =
        pruebas::CreeArchivosInalcanzables(dir.path(), QStringLiteral("plm"), ruta, otroPrograma);
    const QString bloqueado = casos[3].archivo;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.archivo.toStdString());
        bool abre = true;
        QString motivo;
        auto c = Cargar(caso.archivo, &abre, &motivo);
        EXPECT_FALSE(abre);
        EXPECT_TRUE(motivo.startsWith(QStringLiteral("No se Puede Abrir el Proyecto: ") + QFileInfo(caso.archivo).fileName() +
                                      QLatin1Char('\n') + caso.dice))
            << motivo.toStdString();
        EXPECT_FALSE(motivo.contains(QStringLiteral("no es un Proyecto"))) << motivo.toStdString();
        EXPECT_FALSE(motivo.contains(QStringLiteral("No se encuentra"))) << motivo.toStdString();
        EXPECT_FALSE(c->BaseProyecto.EstaAbierta());
    }
    otroPrograma.Cerrar();
    // Let go, the locked file opens.
    bool abre = false;
    QString motivo;
    Cargar(bloqueado, &abre, &motivo);
    EXPECT_TRUE(abre) << motivo.toStdString();
}

// A node table of more rows than a 16-bit count holds: the rows beyond the
// project's N + 1 nodes (in the order of Numero, wherever they were
// written) are not read and the project opens.
TEST_F(ArchivoProyectoTest, NodeRowsBeyondTheProjectsNodesAreIgnoredHoweverMany) {
    Llenar(*m, 3);
    Salvar(*m);
    m->BaseProyecto.Cerrar();
    // 40,000 rows numbered after the nodes, written before them; then the
    // four nodes, the last two of them written in reverse order.
    prueba::Ejecutar(ruta, "DELETE FROM DatosNodos;"
                           "WITH RECURSIVE s(n) AS (SELECT 5 UNION ALL SELECT n + 1 FROM s WHERE n < 40004) "
                           "INSERT INTO DatosNodos (Numero, Nodo, CotaPiso) SELECT n, 'X' || n, 999 FROM s;"
                           "INSERT INTO DatosNodos (Numero, Nodo, CotaPiso) VALUES (1, 'A', 11), (2, 'B', 12), "
                           "(4, 'D', 14), (3, 'C', 13);");
    bool abre = false;
    QString motivo;
    auto c = Cargar(ruta, &abre, &motivo);
    ASSERT_TRUE(abre) << motivo.toStdString();
    EXPECT_EQ(c->NumeroRamales, 3);
    EXPECT_EQ(c->NumeroNodos, 4);
    ASSERT_EQ(c->CotaPiso.Ultimo(), 4);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(c->CotaPiso[k], 10.0 + k) << k;
    EXPECT_EQ(c->AlturaNodo[4], 3.0);
}

TEST_F(ArchivoProyectoTest, MoreBranchesThanTheMaximumAreRefusedSoNoneIsLost) {
    prueba::Ejecutar(ruta, "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 32767) "
                           "INSERT INTO DatosRamales (Numero, NodoI, Nodoj) SELECT n, 'N' || n, 'N' || (n + 1) FROM s;");
    const QByteArray antes = prueba::Huella(ruta);
    AbrirBaseProyecto(*m);
    QString motivo;
    EXPECT_FALSE(LeerProyecto(*m, &motivo));
    EXPECT_TRUE(motivo.contains(QStringLiteral("El Proyecto tiene 32767 Ramales: el Máximo es 32766")))
        << motivo.toStdString();
    EXPECT_EQ(m->NumeroRamales, 0);
    EXPECT_FALSE(m->BaseProyecto.EstaAbierta());
    EXPECT_EQ(prueba::Huella(ruta), antes);
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM DatosRamales"), QStringList{"32767"});
}

// ---- one range rule per field: what a box or cell refuses, the load refuses ----

// A value the data screen's boxes and cells would not hold refuses the file,
// named with its field and value: before, Valor2 = -5 opened, the box showed
// 0,00 and wrote 0 back, and a save of a mere comment changed the entry
// pressure.  Values at the limits still open.
TEST_F(ArchivoProyectoTest, ValuesABoxWouldRefuseRefuseTheFileNamingFieldAndValue) {
    ElEntorno().SeparadorDecimal = QLatin1Char('.');
    ElEntorno().SeparadorMiles = QLatin1Char(',');
    Llenar(*m, 3);
    Salvar(*m);
    m->BaseProyecto.Cerrar();
    const CasoLectura casos[] = {
        {"UPDATE DatosGenerales SET Valor2 = -5;",
         "Los Datos Generales tienen un valor fuera de rango:\nPresión Inicial = -5.00\n"
         "El Valor debe estar entre 0.00 y 9,999,999,999.99..."},
        {"UPDATE DatosGenerales SET Valor1 = -2.5, OpcionPresionInicial = 0;", "Presión Mínima = -2.50"},
        {"UPDATE DatosGenerales SET Valor3 = -0.01, OpcionPresionInicial = 2;", "Presión Mínima con Tanque Elevado = -0.01"},
        {"UPDATE DatosGenerales SET Velocidad = -1;", "Velocidad de Prediseño = -1.00"},
        {"UPDATE DatosGenerales SET PresionM = -3;", "Presión Máxima Permitida = -3.00"},
        {"UPDATE DatosGenerales SET CoeficienteC = -1;", "Coeficiente de Hansen William C = -1\n"},
        {"UPDATE DatosGenerales SET CoeficienteC = 3000000000;", "Coeficiente de Hansen William C = 3,000,000,000"},
        {"UPDATE DatosRamales SET longitudReal = -1 WHERE Numero = 2;",
         "El Ramal 2 ( N2 - N3 ) tiene un valor fuera de rango:\nLongitud Real = -1.00"},
        {"UPDATE DatosRamales SET ValvulaR = -12.5 WHERE Numero = 3;",
         "El Ramal 3 ( N3 - N4 ) tiene un valor fuera de rango:\nVálvula Reductora = -12.50"},
        {"UPDATE DatosConexiones SET LongitudEquivalente = -0.25 WHERE Ramal = 1;",
         "El Ramal 1 ( A - N2 ) tiene un valor fuera de rango:\nLongitud Equivalente = -0.25"},
        {"UPDATE DatosNodos SET CotaPiso = -1e11 WHERE Numero = 2;", "El Nodo 2 ( N2 ) tiene un valor fuera de rango:"},
        // at the limits: the file opens
        {"UPDATE DatosGenerales SET Valor2 = 0, CoeficienteC = 2147483647, PresionM = 9999999999.99;", ""},
        {"UPDATE DatosNodos SET CotaPiso = -9999999999.99 WHERE Numero = 2;", ""},
        {"UPDATE DatosRamales SET longitudReal = -0.004 WHERE Numero = 1;", ""},   // 0.00 at two decimals
    };
    RevisarLecturas(casos, QStringLiteral("rango.plm"));
}

// What the load would refuse is never saved: the save refuses it with the
// load's own message and leaves the file as it was, so that the project
// still opens (a fill of 1e12 once wrote a project nobody could open).
TEST_F(ArchivoProyectoTest, ValuesTheLoadWouldRefuseAreNeverSaved) {
    ElEntorno().SeparadorDecimal = QLatin1Char('.');
    ElEntorno().SeparadorMiles = QLatin1Char(',');
    Llenar(*m, 3);
    Salvar(*m);
    m->BaseProyecto.Cerrar();
    const QByteArray guardado = prueba::Huella(ruta);
    struct Caso {
        std::function<void(ModeloProyecto&)> cambio;
        const char* mensaje;
    } casos[] = {
        {[](ModeloProyecto& x) { x.CotaPiso(4) = 1e12; }, "El Nodo 4 ( N4 ) tiene un valor fuera de rango:\nCota de Piso = "},
        {[](ModeloProyecto& x) { x.LongitudReal(2) = -1; }, "El Ramal 2 ( N2 - N3 ) tiene un valor fuera de rango:\nLongitud Real = -1.00"},
        {[](ModeloProyecto& x) { x.Valor2 = std::numeric_limits<double>::infinity(); }, "Presión Inicial = "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        auto x = Cargar(ruta);
        ASSERT_EQ(x->NumeroRamales, 3);
        c.cambio(*x);
        QString error;
        EXPECT_FALSE(SalvarProyecto(*x, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mensaje))) << error.toStdString();
        x->BaseProyecto.Cerrar();
        EXPECT_EQ(prueba::Huella(ruta), guardado);
        bool abre = false;
        QString motivo;
        auto y = Cargar(ruta, &abre, &motivo);
        EXPECT_TRUE(abre) << motivo.toStdString();
        y->BaseProyecto.Cerrar();
    }
}

// An option outside its choices and a quantity outside 0..32767 keep their
// reset values, and the load says so: nothing changes unseen.
TEST_F(ArchivoProyectoTest, ValuesKeptAtTheirResetValueAreTold) {
    Llenar(*m, 2);
    Salvar(*m);
    prueba::Ejecutar(ruta, "UPDATE DatosGenerales SET OpcionPresionInicial = 3;"
                           "UPDATE DatosPiezas SET Cantidad = 40000 WHERE Ramal = 1 AND Posicion = 1;");
    bool abre = false;
    QString motivo;
    QStringList avisos;
    auto c = Cargar(ruta, &abre, &motivo, &avisos);
    ASSERT_TRUE(abre) << motivo.toStdString();
    EXPECT_EQ(c->OpcionPresionInicial, 0);
    EXPECT_EQ(c->CantidadPieza(1, 1), 0);
    ASSERT_EQ(avisos.size(), 2) << avisos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("OpcionPresionInicial = 3"))) << avisos[0].toStdString();
    EXPECT_TRUE(avisos[1].startsWith(QStringLiteral("El Ramal 1 ( A - N2 ) tiene un valor fuera de rango:\nCantidad = ")))
        << avisos[1].toStdString();
    EXPECT_TRUE(avisos[1].contains(QStringLiteral("Se Conserva el Valor Inicial"))) << avisos[1].toStdString();
    // A file without such values has nothing to tell.
    Salvar(*c);
    c->BaseProyecto.Cerrar();
    avisos.clear();
    auto d = Cargar(ruta, &abre, &motivo, &avisos);
    ASSERT_TRUE(abre);
    EXPECT_TRUE(avisos.isEmpty());
}

// A value out of its range in a general field the project's options do not
// use (its box disabled, never read by the analysis) opens with a notice
// naming the field and keeps its reset value; one the options use refuses
// the file as before.  An option out of its choices counts at its reset
// value (0 for the initial pressure).
TEST_F(ArchivoProyectoTest, OutOfRangeValuesOfUnusedFieldsOpenWithANotice) {
    ElEntorno().SeparadorDecimal = QLatin1Char('.');
    ElEntorno().SeparadorMiles = QLatin1Char(',');
    Llenar(*m, 2);   // initial pressure 1, Hazen-Williams, maximum pressure ticked
    Salvar(*m);
    m->BaseProyecto.Cerrar();
    struct Caso {
        const char* sql;
        const char* motivo;               // a part of the refusal; "" when it opens
        const char* aviso;                // a part of the one notice, when it opens
        double ModeloProyecto::*campo;    // the field kept at its reset value
        double inicial;
    };
    const Caso casos[] = {
        {"UPDATE DatosGenerales SET Valor3 = -1;", "",
         "Los Datos Generales tienen un valor fuera de rango:\nPresión Mínima con Tanque Elevado = -1.00\n"
         "El Valor debe estar entre 0.00 y 9,999,999,999.99...\nSe Conserva el Valor Inicial ( 3.00 )...",
         &ModeloProyecto::Valor3, 3.0},
        {"UPDATE DatosGenerales SET Valor1 = -1e12;", "", "Presión Mínima = -1,000,000,000,000.00", &ModeloProyecto::Valor1, 7.0},
        {"UPDATE DatosGenerales SET OpcionPresionInicial = 0, Valor2 = -1;", "", "Presión Inicial = -1.00",
         &ModeloProyecto::Valor2, 0.0},
        {"UPDATE DatosGenerales SET OpcionPresionInicial = 2, Valor1 = -1;", "", "Presión Mínima = -1.00",
         &ModeloProyecto::Valor1, 7.0},
        {"UPDATE DatosGenerales SET OpcionPerdidas = 0, CoeficienteC = -1;", "", "Coeficiente de Hansen William C = -1\n",
         &ModeloProyecto::CoeficienteC, 140.0},
        {"UPDATE DatosGenerales SET OpcionPerdidas = 1, CoeficienteC = 3000000000;", "",
         "Se Conserva el Valor Inicial ( 140 )...", &ModeloProyecto::CoeficienteC, 140.0},
        {"UPDATE DatosGenerales SET OpcionPresionM = 0, PresionM = -3;", "", "Presión Máxima Permitida = -3.00",
         &ModeloProyecto::PresionM, 0.0},
        {"UPDATE DatosGenerales SET OpcionPresionInicial = 7, Valor3 = -1;", "", "Presión Mínima con Tanque Elevado = -1.00",
         &ModeloProyecto::Valor3, 3.0},
        // in use: refused
        {"UPDATE DatosGenerales SET Valor2 = -1;", "Presión Inicial = -1.00", "", nullptr, 0},
        {"UPDATE DatosGenerales SET OpcionPresionInicial = 0, Valor1 = -1;", "Presión Mínima = -1.00", "", nullptr, 0},
        {"UPDATE DatosGenerales SET OpcionPresionInicial = 2, Valor3 = -1;", "Presión Mínima con Tanque Elevado = -1.00", "",
         nullptr, 0},
        {"UPDATE DatosGenerales SET OpcionPresionInicial = 7, Valor1 = -1;", "Presión Mínima = -1.00", "", nullptr, 0},
        {"UPDATE DatosGenerales SET CoeficienteC = -1;", "Coeficiente de Hansen William C = -1", "", nullptr, 0},
        {"UPDATE DatosGenerales SET PresionM = -3;", "Presión Máxima Permitida = -3.00", "", nullptr, 0},
        {"UPDATE DatosGenerales SET OpcionPerdidas = 0, Velocidad = -1;", "Velocidad de Prediseño = -1.00", "", nullptr, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.sql);
        const QString otra = CopiaCon(QStringLiteral("opciones.plm"), caso.sql);
        bool abre = false;
        QString motivo;
        QStringList avisos;
        auto c = Cargar(otra, &abre, &motivo, &avisos);
        const QString esperado = QString::fromUtf8(caso.motivo);
        ASSERT_EQ(abre, esperado.isEmpty()) << motivo.toStdString();
        if (!abre) {
            EXPECT_TRUE(motivo.contains(esperado)) << motivo.toStdString();
            continue;
        }
        const QString todos = avisos.join(QStringLiteral(" | "));
        EXPECT_TRUE(todos.contains(QString::fromUtf8(caso.aviso))) << todos.toStdString();
        EXPECT_EQ((*c).*caso.campo, caso.inicial);
        // The fields in use keep the file's values.
        EXPECT_EQ(c->Velocidad, m->Velocidad);
    }
}

// ---- numbers held as text ----

// A table brought in from a text file holds its numbers as text: branches
// and nodes still go in the order of their numbers ("1", "2", ..., "10"),
// not as text ("1", "10", "11", "2"), so a whole network stays whole.
TEST_F(ArchivoProyectoTest, NumbersHeldAsTextKeepTheirNumberOrder) {
    const QString csv = dir.filePath(QStringLiteral("csv.plm"));
    QByteArray sql = "CREATE TABLE DatosGenerales (Proyecto TEXT, Valor1 TEXT);"
                     "INSERT INTO DatosGenerales VALUES ('Importado', '8.5');"
                     "CREATE TABLE DatosRamales (Numero TEXT, NodoI TEXT, Nodoj TEXT, longitudReal TEXT, "
                     "NPiezas TEXT, NConexiones TEXT);"
                     "CREATE TABLE DatosNodos (Numero TEXT, Nodo TEXT, CotaPiso TEXT);";
    for (int i = 1; i <= 12; ++i)
        sql += QStringLiteral("INSERT INTO DatosRamales VALUES ('%1', 'N%1', 'N%2', '%3', '0', '0');")
                   .arg(i)
                   .arg(i + 1)
                   .arg(i * 1.5)
                   .toUtf8();
    for (int k = 1; k <= 13; ++k)
        sql += QStringLiteral("INSERT INTO DatosNodos VALUES (' %1 ', 'N%1', '%2');").arg(k).arg(100 - k).toUtf8();
    prueba::Ejecutar(csv, sql);
    auto c = Cargar(csv);
    ASSERT_EQ(c->NumeroRamales, 12);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(c->NodoI[i], QStringLiteral("N%1").arg(i)) << i;
        EXPECT_EQ(c->LongitudReal[i], i * 1.5) << i;
    }
    for (int k = 1; k <= 13; ++k) EXPECT_EQ(c->CotaPiso[k], 100 - k) << k;
    EXPECT_EQ(c->Valor1, 8.5);
}

// A branch or node number that is no whole number cannot be ordered: the
// file is refused with its own message, and left as it was.
TEST_F(ArchivoProyectoTest, ANumberThatIsNoWholeNumberRefusesTheFile) {
    Llenar(*m, 3);
    Salvar(*m);
    m->BaseProyecto.Cerrar();
    const CasoLectura casos[] = {
        {"UPDATE DatosRamales SET Numero = '2.5' WHERE Numero = 2;",
         "El Ramal ( N2 - N3 ) tiene un valor que no es un número entero:\nNúmero = «2.5»"},
        {"UPDATE DatosRamales SET Numero = 'dos' WHERE Numero = 2;", "El Ramal ( N2 - N3 ) tiene un valor que no es un número entero:\nNúmero = «dos»"},
        {"UPDATE DatosRamales SET Numero = 2.5 WHERE Numero = 2;", "El Ramal ( N2 - N3 ) tiene un valor que no es un número entero:\nNúmero = «2.5»"},
        {"UPDATE DatosNodos SET Numero = 'x3' WHERE Numero = 3;", "El Nodo ( N3 ) tiene un valor que no es un número entero:\nNúmero = «x3»"},
        // blanks other than spaces and tabs, and digits of other scripts
        // Characters one cannot see are shown written out.
        {"UPDATE DatosRamales SET Numero = char(160) || '2' WHERE Numero = 2;",
         "El Ramal ( N2 - N3 ) tiene un valor que no es un número entero:\nNúmero = «\\u00A02»"},
        {"UPDATE DatosRamales SET Numero = '2' || char(13) || '5' WHERE Numero = 2;",
         "El Ramal ( N2 - N3 ) tiene un valor que no es un número entero:\nNúmero = «2\\r5»"},
        {"UPDATE DatosNodos SET Numero = '3' || char(10) || char(8203) WHERE Numero = 3;",
         "El Nodo ( N3 ) tiene un valor que no es un número entero:\nNúmero = «3\\n\\u200B»"},
        {"UPDATE DatosNodos SET Numero = '\u0663' WHERE Numero = 3;",
         "El Nodo ( N3 ) tiene un valor que no es un número entero:\nNúmero = «\u0663»"},
        // whole numbers in any of their forms open
        {"UPDATE DatosRamales SET Numero = '+2.00' WHERE Numero = 2;", ""},
        {"UPDATE DatosRamales SET Numero = 3.0 WHERE Numero = 3;", ""},
    };
    // Whole numbers in another form keep the branches in their order.
    RevisarLecturas(casos, QStringLiteral("numero.plm"), [](const ModeloProyecto& c) {
        ASSERT_EQ(c.NumeroRamales, 3);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(c.NodoJ[i], QStringLiteral("N%1").arg(i + 1));
    });
}
