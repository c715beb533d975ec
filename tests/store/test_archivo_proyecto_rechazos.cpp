// The building project file: what a load makes of files that are odd,
// damaged or hostile, and the files it refuses, with the reason.
#include "ArchivoProyectoPrueba.h"
#include "../platform/ArchivosInalcanzables.h"

#include "platform/HuellaArchivo.h"
#include "platform/LargoTexto.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace orv;
using orv::pruebas::Filas;

TEST_F(ArchivoProyectoTest, NullAndUnconvertibleValuesKeepTheResetValues) {
    Llenar(*m, 1);
    Salvar(*m);
    orv::pruebas::Ejecutar(ruta,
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
    orv::pruebas::Ejecutar(ruta,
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
    orv::pruebas::Ejecutar(ruta, "UPDATE DatosGenerales SET OpcionUsoPiezas=3, OpcionPresionInicial=2, OpcionDiametro=2, "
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
    orv::pruebas::Ejecutar(ruta, "UPDATE DatosPiezas SET Cantidad=-1 WHERE Ramal=1 AND Posicion=1;"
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

TEST_F(ArchivoProyectoTest, MissingFileOrRandomBytes) {
    const QString falta = dir.filePath(QStringLiteral("falta.plm"));
    auto c = Cargar(falta);
    EXPECT_FALSE(c->Archivo.Base().EstaAbierta());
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
    EXPECT_FALSE(c->Archivo.Base().EstaAbierta());
    EXPECT_EQ(c->NumeroRamales, 0);
    EXPECT_FALSE(SalvarProyecto(*c, &error));
    EXPECT_EQ(orv::pruebas::LeerArchivo(basura), bytes);
}

TEST_F(ArchivoProyectoTest, EmptyDatabase) {
    const QString vacia = dir.filePath(QStringLiteral("vacia.plm"));
    orv::pruebas::Ejecutar(vacia, "PRAGMA user_version=3;");
    const QByteArray antes = orv::pruebas::Huella(vacia);
    auto c = Cargar(vacia);
    EXPECT_FALSE(c->Archivo.Base().EstaAbierta());   // no project: refused
    EXPECT_EQ(c->NumeroRamales, 0);
    EXPECT_EQ(c->Velocidad, 1.2);
    QString error;
    EXPECT_FALSE(SalvarProyecto(*c, &error));
    c->Archivo.Base().Cerrar();
    EXPECT_EQ(orv::pruebas::Huella(vacia), antes);
}

TEST_F(ArchivoProyectoTest, HostileTriggersDoNothingOnLoadAndCannotCallUnsafeFunctions) {
    Llenar(*m, 3);
    Salvar(*m);
    m->Archivo.Base().Cerrar();
    orv::pruebas::Ejecutar(ruta,
                     "CREATE TABLE Bitacora (x);"
                     "CREATE TRIGGER t1 AFTER INSERT ON DatosRamales BEGIN "
                     "  SELECT load_extension('/tmp/no-existe.so'); END;"
                     "CREATE TRIGGER t2 AFTER DELETE ON DatosGenerales BEGIN "
                     "  INSERT INTO Bitacora VALUES (fts3_tokenizer('simple')); END;"
                     "CREATE VIEW Vista AS SELECT load_extension('/tmp/no-existe.so') AS x;");
    const QByteArray antes = orv::pruebas::Huella(ruta);
    auto c = Cargar(ruta);
    EXPECT_EQ(c->NumeroRamales, 0);   // triggers on the project's tables: refused
    c->Archivo.Base().Cerrar();
    EXPECT_EQ(orv::pruebas::Huella(ruta), antes);   // reading fired nothing
    c->Archivo.Ruta = ruta;
    Llenar(*c, 3);

    QString error;
    EXPECT_FALSE(SalvarProyecto(*c, &error));   // the triggers' calls are refused
    EXPECT_FALSE(error.isEmpty());
    c->Archivo.Base().Cerrar();
    EXPECT_EQ(orv::pruebas::Huella(ruta), antes);
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM Bitacora"), QStringList{"0"});
}

// ---- files that are refused, with the reason, and left as they were ----

TEST_F(ArchivoProyectoTest, ForeignFilesAreRefusedWithAReasonAndLeftAsTheyWere) {
    Llenar(*m, 3);
    Salvar(*m);
    m->Archivo.Base().Cerrar();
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
        const QByteArray antes = orv::pruebas::Huella(otra);
        bool abre = true;
        QString motivo;
        auto c = Cargar(otra, &abre, &motivo);
        EXPECT_FALSE(abre) << caso.nombre;
        EXPECT_TRUE(motivo.contains(QString::fromUtf8(caso.palabra))) << caso.nombre << ": " << motivo.toStdString();
        EXPECT_TRUE(motivo.contains(QLatin1String(caso.nombre))) << motivo.toStdString();   // names the file
        EXPECT_EQ(c->NumeroRamales, 0);
        EXPECT_FALSE(c->Archivo.Base().EstaAbierta());
        EXPECT_EQ(orv::pruebas::Huella(otra), antes);
    }
    // A trigger another program added to a loaded project stops the save
    // before it writes: the file changed since it was read, and the edits
    // go under another name.
    auto c = Cargar(ruta);
    ASSERT_EQ(c->NumeroRamales, 3);
    c->Archivo.Base().Cerrar();
    orv::pruebas::Ejecutar(ruta, "CREATE TABLE Log (x); CREATE TRIGGER t AFTER INSERT ON DatosRamales "
                           "BEGIN INSERT INTO Log VALUES (NEW.Numero); END;");
    const QByteArray antes = orv::pruebas::Huella(ruta);
    QString error;
    bool ajeno = false;
    EXPECT_FALSE(SalvarProyecto(*c, &error, &ajeno));
    EXPECT_TRUE(ajeno);
    EXPECT_EQ(error, TextoModificadoPorOtroPrograma()) << error.toStdString();
    c->Archivo.Base().Cerrar();
    EXPECT_EQ(orv::pruebas::Huella(ruta), antes);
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
    orv::pruebas::Ejecutar(otra, "CREATE TABLE Clientes (Nombre TEXT);");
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
    EXPECT_TRUE(c->Archivo.Base().EstaAbierta());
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
        EXPECT_FALSE(c->Archivo.Base().EstaAbierta());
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
    m->Archivo.Base().Cerrar();
    // 40,000 rows numbered after the nodes, written before them; then the
    // four nodes, the last two of them written in reverse order.
    orv::pruebas::Ejecutar(ruta, "DELETE FROM DatosNodos;"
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
    orv::pruebas::Ejecutar(ruta, "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 32767) "
                           "INSERT INTO DatosRamales (Numero, NodoI, Nodoj) SELECT n, 'N' || n, 'N' || (n + 1) FROM s;");
    const QByteArray antes = orv::pruebas::Huella(ruta);
    AbrirBaseProyecto(*m);
    QString motivo;
    EXPECT_FALSE(LeerProyecto(*m, &motivo));
    EXPECT_TRUE(motivo.contains(QStringLiteral("El Proyecto tiene 32767 Ramales: el Máximo es 32766")))
        << motivo.toStdString();
    EXPECT_EQ(m->NumeroRamales, 0);
    EXPECT_FALSE(m->Archivo.Base().EstaAbierta());
    EXPECT_EQ(orv::pruebas::Huella(ruta), antes);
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
    m->Archivo.Base().Cerrar();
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
        // A node label the branch table would refuse: a control or line
        // separator character, or more than 20 characters.
        {"UPDATE DatosRamales SET NodoI = 'B' || char(9) || 'X' WHERE Numero = 2;",
         "El Ramal 2, en su Nodo Inicial ( I ), tiene una etiqueta con caracteres de control (tabulador, salto de línea...): «B\\tX»."},
        {"UPDATE DatosRamales SET Nodoj = 'B' || char(8232) || 'X' WHERE Numero = 3;",
         "El Ramal 3, en su Nodo Final ( J ), tiene una etiqueta con caracteres de control"},
        {"UPDATE DatosRamales SET Nodoj = 'APTO-1-COCINA-BANO012' WHERE Numero = 1;",
         "El Ramal 1, en su Nodo Final ( J ), tiene una etiqueta de 21 caracteres: el máximo es 20."},
        // at the limits: the file opens
        {"UPDATE DatosGenerales SET Valor2 = 0, CoeficienteC = 2147483647, PresionM = 9999999999.99;", ""},
        {"UPDATE DatosNodos SET CotaPiso = -9999999999.99 WHERE Numero = 2;", ""},
        {"UPDATE DatosRamales SET longitudReal = -0.004 WHERE Numero = 1;", ""},   // 0.00 at two decimals
        {"UPDATE DatosRamales SET Nodoj = '  APTO-1-COCINA-BANO01  ' WHERE Numero = 1;", ""},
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
    m->Archivo.Base().Cerrar();
    const QByteArray guardado = orv::pruebas::Huella(ruta);
    struct Caso {
        std::function<void(ModeloProyecto&)> cambio;
        const char* mensaje;
    } casos[] = {
        {[](ModeloProyecto& x) { x.CotaPiso(4) = 1e12; }, "El Nodo 4 ( N4 ) tiene un valor fuera de rango:\nCota de Piso = "},
        {[](ModeloProyecto& x) { x.LongitudReal(2) = -1; }, "El Ramal 2 ( N2 - N3 ) tiene un valor fuera de rango:\nLongitud Real = -1.00"},
        {[](ModeloProyecto& x) { x.Valor2 = std::numeric_limits<double>::infinity(); }, "Presión Inicial = "},
        {[](ModeloProyecto& x) { x.NodoI(2) = QStringLiteral("B\nX"); },
         "El Ramal 2, en su Nodo Inicial ( I ), tiene una etiqueta con caracteres de control"},
        // A text beyond the text rule, general or of a branch.
        {[](ModeloProyecto& x) { x.Cliente = QString(32001, QLatin1Char('c')); },
         "Los Datos Generales tienen un texto de 32001 caracteres en Cliente: el máximo es 32000."},
        {[](ModeloProyecto& x) { x.ComentarioRamales(3) = QString(32001, QLatin1Char('c')); },
         "El Ramal 3 ( N3 - N4 ) tiene un texto de 32001 caracteres en Comentario: el máximo es 32000."},
        {[](ModeloProyecto& x) { x.NombreConexion(1, 1) = QString(40000, QLatin1Char('c')); },
         "El Ramal 1 ( A - N2 ) tiene un texto de 40000 caracteres en Conexion"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        auto x = Cargar(ruta);
        ASSERT_EQ(x->NumeroRamales, 3);
        c.cambio(*x);
        QString error;
        EXPECT_FALSE(SalvarProyecto(*x, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mensaje))) << error.toStdString();
        x->Archivo.Base().Cerrar();
        EXPECT_EQ(orv::pruebas::Huella(ruta), guardado);
        bool abre = false;
        QString motivo;
        auto y = Cargar(ruta, &abre, &motivo);
        EXPECT_TRUE(abre) << motivo.toStdString();
        y->Archivo.Base().Cerrar();
    }
}

// An option outside its choices and a quantity outside 0..32767 keep their
// reset values, and the load says so: nothing changes unseen.
TEST_F(ArchivoProyectoTest, ValuesKeptAtTheirResetValueAreTold) {
    Llenar(*m, 2);
    Salvar(*m);
    orv::pruebas::Ejecutar(ruta, "UPDATE DatosGenerales SET OpcionPresionInicial = 3;"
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
    c->Archivo.Base().Cerrar();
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
    m->Archivo.Base().Cerrar();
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
    orv::pruebas::Ejecutar(csv, sql);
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
    m->Archivo.Base().Cerrar();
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

// Every text a project file carries is held to one rule, 32,000 characters:
// a longer one refuses the file before it is read, naming where it is and
// the field, and the file is left as it was; one at the rule opens whole
// and opens again after a save.
TEST_F(ArchivoProyectoTest, TextsBeyondTheTextRuleRefuseTheFileNamingTheField) {
    static_assert(MaximoTextoCampo == 32000);
    Llenar(*m, 3);
    Salvar(*m);
    m->Archivo.Base().Cerrar();
    // ñ (two bytes) 32,001 times, and 16,001 characters beyond the first
    // plane (two units each).
#define ORV_LARGO "substr(replace(hex(zeroblob(16001)), '0', 'ñ'), 1, 32001)"
#define ORV_PLANOS "replace(hex(zeroblob(16001)), '00', char(128512))"
    const CasoLectura casos[] = {
        {"UPDATE DatosGenerales SET Comentario = " ORV_LARGO ";",
         "Los Datos Generales tienen un texto de 32001 caracteres en Comentario: el máximo es 32000."},
        {"UPDATE DatosGenerales SET Proyecto = " ORV_PLANOS ";", "Los Datos Generales tienen un texto de 32002 caracteres en Proyecto"},
        {"UPDATE DatosGenerales SET Calculista = zeroblob(2), Cliente = hex(zeroblob(20000));", "un texto de 40000 caracteres en Cliente"},
        {"UPDATE DatosGenerales SET Ubicacion = " ORV_LARGO ";", "un texto de 32001 caracteres en Ubicacion"},
        {"UPDATE DatosGenerales SET Fecha = " ORV_LARGO ";", "un texto de 32001 caracteres en Fecha"},
        {"UPDATE DatosRamales SET Comentario = " ORV_LARGO " WHERE Numero = 2;",
         "El Ramal 2 ( N2 - N3 ) tiene un texto de 32001 caracteres en Comentario: el máximo es 32000."},
        {"UPDATE DatosRamales SET Predimensionado = " ORV_PLANOS " WHERE Numero = 3;",
         "El Ramal 3 ( N3 - N4 ) tiene un texto de 32002 caracteres en Predimensionado"},
        {"UPDATE DatosRamales SET Reduccion = " ORV_LARGO " WHERE Numero = 1;",
         "El Ramal 1 ( A - N2 ) tiene un texto de 32001 caracteres en Reduccion"},
        {"UPDATE DatosPiezas SET Pieza = " ORV_LARGO " WHERE Ramal = 1;",
         "El Ramal 1 ( A - N2 ) tiene un texto de 32001 caracteres en Pieza"},
        {"UPDATE DatosConexiones SET Conexion = " ORV_LARGO " WHERE Ramal = 3;",
         "El Ramal 3 ( N3 - N4 ) tiene un texto de 32001 caracteres en Conexion"},
        // A general row the program does not read is held to the rule too.
        {"INSERT INTO DatosGenerales (Comentario) VALUES (" ORV_LARGO ");", "un texto de 32001 caracteres en Comentario"},
        // At the rule: 32,000 characters, or 16,000 beyond the first plane.
        {"UPDATE DatosGenerales SET Comentario = substr(" ORV_LARGO ", 2), Proyecto = substr(" ORV_PLANOS ", 2);"
         "UPDATE DatosPiezas SET Pieza = substr(" ORV_LARGO ", 2) WHERE Ramal = 1;",
         ""},
    };
#undef ORV_LARGO
#undef ORV_PLANOS
    RevisarLecturas(casos, QStringLiteral("textos.plm"));

    // Every text at the rule is saved and opens again whole.
    auto c = Cargar(ruta);
    ASSERT_EQ(c->NumeroRamales, 3);
    ASSERT_GE(c->NPiezas[1], 1);
    ASSERT_GE(c->NConexiones[3], 1);
    const QString ene(MaximoTextoCampo, QChar(u'ñ'));
    QString planos;
    for (int k = 0; k < MaximoTextoCampo / 2; ++k) planos += QString::fromUcs4(U"\U0001F600", 1);
    ASSERT_EQ(planos.size(), MaximoTextoCampo);
    const QString equis(MaximoTextoCampo, QLatin1Char('x'));
    QString* const textos[] = {&c->NombreProyecto,       &c->Calculista,        &c->Cliente,
                               &c->ComentarioProyecto,   &c->UbicacionProyecto, &c->ComentarioRamales(2),
                               &c->Predimensionado(3),   &c->Reduccion(1),      &c->NombrePieza(1, 1),
                               &c->NombreConexion(1, 3)};
    for (std::size_t k = 0; k < std::size(textos); ++k) *textos[k] = k % 3 == 0 ? ene : k % 3 == 1 ? planos : equis;
    Salvar(*c);
    c->Archivo.Base().Cerrar();
    auto d = Cargar(ruta);
    ASSERT_EQ(d->NumeroRamales, 3);
    const QString* const leidos[] = {&d->NombreProyecto,       &d->Calculista,        &d->Cliente,
                                     &d->ComentarioProyecto,   &d->UbicacionProyecto, &d->ComentarioRamales(2),
                                     &d->Predimensionado(3),   &d->Reduccion(1),      &d->NombrePieza(1, 1),
                                     &d->NombreConexion(1, 3)};
    for (std::size_t k = 0; k < std::size(textos); ++k) EXPECT_TRUE(*leidos[k] == *textos[k]) << "texto " << k;
}
