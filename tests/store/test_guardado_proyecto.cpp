// The building project file written in place: never over what another
// program (another copy of this one) wrote since the project was read,
// never into a file protected against writing, and the save under another
// name that keeps the edits instead.
#include "ArchivoProyectoPrueba.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace orv;
using orv::pruebas::Filas;

namespace {

const QString kModificado = QStringLiteral("El archivo fue modificado por otro programa desde que se abrió.");
const QString kProtegido = QStringLiteral("El archivo está protegido contra escritura.");

// Sets the file's permission bits; false when it could not.
bool Permisos(const QString& ruta, mode_t modo) { return ::chmod(QFile::encodeName(ruta).constData(), modo) == 0; }

}  // namespace

// Two copies of the program on one file: both read it, the first saves
// branch 1, the second then saves branch 2.  The second is refused and the
// file keeps the first's save, whether the file stayed open between reading
// and saving or was closed in between.
TEST_F(ArchivoProyectoTest, ASaveNeverOverwritesWhatAnotherProgramSavedSinceTheProjectWasRead) {
    Llenar(*m, 3);
    Salvar(*m);
    const double longitud2 = m->LongitudReal[2];
    for (const bool cerrado : {false, true}) {
        SCOPED_TRACE(cerrado ? "closed between reading and saving" : "kept open");
        auto primero = Cargar(ruta);
        auto segundo = Cargar(ruta);
        if (cerrado) {
            primero->Archivo.Base().Cerrar();
            segundo->Archivo.Base().Cerrar();
        }
        primero->LongitudReal[1] = 111;
        QString error;
        ASSERT_TRUE(SalvarProyecto(*primero, &error)) << error.toStdString();
        const QByteArray guardado = orv::pruebas::Huella(ruta);

        segundo->LongitudReal[2] = 222;
        bool otroPrograma = false;
        EXPECT_FALSE(SalvarProyecto(*segundo, &error, &otroPrograma));
        EXPECT_EQ(error, kModificado);
        EXPECT_TRUE(otroPrograma);
        // Asked again, the same answer: a refusal takes nothing as read.
        EXPECT_FALSE(SalvarProyecto(*segundo, &error));
        EXPECT_EQ(error, kModificado);
        segundo->Archivo.Base().Cerrar();
        EXPECT_EQ(orv::pruebas::Huella(ruta), guardado);
        auto archivo = Cargar(ruta);
        EXPECT_EQ(archivo->LongitudReal[1], 111);
        EXPECT_EQ(archivo->LongitudReal[2], longitud2);
        archivo->Archivo.Base().Cerrar();

        // The first goes on saving: its own save is no other program's.
        primero->LongitudReal[1] = 1.5;
        EXPECT_TRUE(SalvarProyecto(*primero, &error)) << error.toStdString();
        primero->Archivo.Base().Cerrar();
    }
}

// "Save under another name" after the refusal: the model goes whole into a
// new file (with the pictures the project's file holds), which is the
// project's from then on; the file the other program changed stays as it
// left it.
TEST_F(ArchivoProyectoTest, SavedUnderAnotherNameTheProjectIsWrittenWholeAndTheChangedFileStays) {
    ElEntorno().RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
    Llenar(*m, 4);
    Salvar(*m);
    orv::pruebas::Ejecutar(ruta, "INSERT INTO ImgPiezas (Clave, ExisteFoto, Foto) VALUES (101, 1, x'424D0102');");
    auto segundo = Cargar(ruta);
    {
        auto primero = Cargar(ruta);
        primero->NumeroRamales = 2;
        RedimensioneVariables(*primero);
        Salvar(*primero);
    }
    segundo->LongitudReal[2] = 222;
    segundo->NombreProyecto = QStringLiteral("Del Segundo");
    ASSERT_FALSE(SalvarProyecto(*segundo));
    const QByteArray cambiado = orv::pruebas::Huella(ruta);

    const QString otra = dir.filePath(QStringLiteral("otra.plm"));
    QString error;
    ASSERT_TRUE(SalvarProyectoComo(*segundo, otra, &error)) << error.toStdString();
    EXPECT_EQ(segundo->Archivo.Ruta, otra);
    EXPECT_EQ(segundo->Archivo.Titulo, QStringLiteral("otra.plm"));
    EXPECT_TRUE(segundo->Archivo.Base().EstaAbierta());
    EXPECT_EQ(orv::pruebas::Huella(ruta), cambiado);
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM DatosRamales"), QStringList{"2"});

    auto leido = Cargar(otra);
    EXPECT_EQ(leido->NombreProyecto, QStringLiteral("Del Segundo"));
    ASSERT_EQ(leido->NumeroRamales, 4);
    EXPECT_EQ(leido->LongitudReal[2], 222);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(leido->NodoJ[i], segundo->NodoJ[i]);
        ASSERT_EQ(leido->NPiezas[i], segundo->NPiezas[i]);
        for (int k = 1; k <= leido->NPiezas[i]; ++k) EXPECT_EQ(leido->NombrePieza(k, i), segundo->NombrePieza(k, i));
    }
    EXPECT_EQ(leido->CotaPiso[5], segundo->CotaPiso[5]);
    leido->Archivo.Base().Cerrar();
    EXPECT_EQ(Filas(otra, "SELECT Clave, ExisteFoto, hex(Foto) FROM ImgPiezas"), QStringList{"101|1|424D0102"});

    // Saved there again, in place; the changed file is still left alone.
    segundo->LongitudReal[3] = 333;
    EXPECT_TRUE(SalvarProyecto(*segundo, &error)) << error.toStdString();
    segundo->Archivo.Base().Cerrar();
    EXPECT_EQ(Cargar(otra)->LongitudReal[3], 333);
    EXPECT_EQ(orv::pruebas::Huella(ruta), cambiado);
}

// Under another name means another file: not the project's own (whatever
// path names it), not one protected against writing.  Either stays as it was.
TEST_F(ArchivoProyectoTest, SaveUnderAnotherNameRefusesTheProjectsOwnFileAndAProtectedOne) {
    ElEntorno().RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
    Llenar(*m, 2);
    Salvar(*m);
    auto c = Cargar(ruta);
    const QString protegido = dir.filePath(QStringLiteral("protegido.plm"));
    ASSERT_TRUE(QFile::copy(ruta, protegido));
    ASSERT_TRUE(Permisos(protegido, 0444));
    const QString propio = dir.filePath(QStringLiteral("sub/../proyecto.plm"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    for (const QString& destino : {ruta, propio, protegido}) {
        SCOPED_TRACE(destino.toStdString());
        const QByteArray antes = orv::pruebas::Huella(destino);
        QString error;
        EXPECT_FALSE(SalvarProyectoComo(*c, destino, &error));
        EXPECT_FALSE(error.isEmpty());
        if (destino == protegido) {
            EXPECT_EQ(error, kProtegido);
        }
        EXPECT_EQ(orv::pruebas::Huella(destino), antes);
        EXPECT_EQ(c->Archivo.Ruta, ruta);
    }
    Permisos(protegido, 0644);
}

// The program's own writes between reading the project and saving it (the
// analysis' branch fields, the pictures the branch screens keep in the
// file) are no other program's: the save goes through, whether the file
// stayed open or (after the analysis) was closed before the save.
TEST_F(ArchivoProyectoTest, TheProgramsOwnWritesBetweenReadingAndSavingAreNoOtherProgramsChange) {
    Llenar(*m, 3);
    Salvar(*m);
    struct Caso {
        const char* nombre;
        std::function<bool(ModeloProyecto&, QString&)> escriba;
        bool cierra;
    };
    const Caso casos[] = {
        {"analysis fields",
         [](ModeloProyecto& p, QString& e) {
             return GuardarCampoRamales(p, QStringLiteral("Predimensionado"), {{1, Valor("2")}, {3, Valor("1")}}, &e) &&
                    GuardarCampoRamales(p, QStringLiteral("Reduccion"), {{2, Valor("Red. 2\" x 1\"")}}, &e);
         },
         false},
        {"analysis fields, then the file closed",
         [](ModeloProyecto& p, QString& e) {
             return GuardarCampoRamales(p, QStringLiteral("ValvulaR"), {{2, Valor(15.5)}}, &e);
         },
         true},
        {"pictures through the project's connection",
         [](ModeloProyecto& p, QString& e) {
             const bool ok = p.Archivo.Base().Ejecutar(
                 QStringLiteral("INSERT INTO ImgPiezas (Clave, ExisteFoto, Foto) VALUES (?1, 1, ?2)"),
                 {Valor(7), Valor(QByteArray("BM", 2))});
             e = p.Archivo.Base().UltimoError();
             return ok;
         },
         false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        auto c = Cargar(ruta);
        QString error;
        ASSERT_TRUE(caso.escriba(*c, error)) << error.toStdString();
        if (caso.cierra) c->Archivo.Base().Cerrar();
        c->NombreProyecto = QString::fromLatin1(caso.nombre);
        EXPECT_TRUE(SalvarProyecto(*c, &error)) << error.toStdString();
        // And once more: the save is the program's own write as well.
        EXPECT_TRUE(SalvarProyecto(*c, &error)) << error.toStdString();
        c->Archivo.Base().Cerrar();
        EXPECT_EQ(Filas(ruta, "SELECT Proyecto FROM DatosGenerales"), QStringList{QString::fromLatin1(caso.nombre)});
    }
}

// The analysis writes its branch fields row by row.  Into a file another
// program changed since the project was read (here the branches saved in
// another order, so the row ids hold other branches) it writes nothing;
// nor through a row that is no longer its branch's (the model that wrote
// the file itself, renumbered behind it).
TEST_F(ArchivoProyectoTest, AnAnalysisWriteGoesOnlyToTheRowThatIsStillItsBranchs) {
    Llenar(*m, 3);
    Salvar(*m);
    struct Caso {
        const char* nombre;
        bool leido;
        QString motivo;
    };
    const Caso casos[] = {
        {"a project read from the file", true, kModificado},
        {"the model that wrote the file", false, QStringLiteral("El Ramal 1 no tiene Fila en el Archivo del Proyecto.")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Salvar(*m);
        std::unique_ptr<ModeloProyecto> leido;
        ModeloProyecto* p = m.get();
        if (caso.leido) {
            leido = Cargar(ruta);
            p = leido.get();
        }
        orv::pruebas::Ejecutar(ruta, "UPDATE DatosRamales SET Numero = 4 - Numero;");
        const QByteArray antes = orv::pruebas::Huella(ruta);
        QString error;
        EXPECT_FALSE(GuardarCampoRamales(*p, QStringLiteral("Predimensionado"), {{1, Valor("4")}}, &error));
        EXPECT_EQ(error, caso.motivo);
        p->Archivo.Base().Cerrar();
        EXPECT_EQ(orv::pruebas::Huella(ruta), antes);
        EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM DatosRamales WHERE Predimensionado = '4'"), QStringList{"0"});
    }
}

// A file protected against writing (mode 0444) is never written in place,
// whoever runs the program (the tests run as the administrator too): the
// save, the analysis' fields and any write through a connection opened on
// it are refused, the first two with the message every writer gives, and
// the file stays as it was.
TEST_F(ArchivoProyectoTest, AProtectedFileIsNeverWrittenInPlaceWhoeverRunsTheProgram) {
    Llenar(*m, 2);
    Salvar(*m);
    m->Archivo.Base().Cerrar();
    auto abierto = Cargar(ruta);   // opened while it could still be written
    ASSERT_TRUE(Permisos(ruta, 0444));
    const QByteArray antes = orv::pruebas::Huella(ruta);
    QString error;

    abierto->NombreProyecto = QStringLiteral("Cambio");
    EXPECT_FALSE(SalvarProyecto(*abierto, &error));
    EXPECT_EQ(error, kProtegido);
    EXPECT_FALSE(GuardarCampoRamales(*abierto, QStringLiteral("Predimensionado"), {{1, Valor("3")}}, &error));
    EXPECT_EQ(error, kProtegido);
    m->NombreProyecto = QStringLiteral("Cambio");
    EXPECT_FALSE(SalvarProyecto(*m, &error));   // a model that opens the file for the save
    EXPECT_EQ(error, kProtegido);

    auto leido = Cargar(ruta);   // reading it still works
    EXPECT_EQ(leido->NumeroRamales, 2);
    EXPECT_FALSE(leido->Archivo.Base().Ejecutar(QStringLiteral("DELETE FROM ImgPiezas")));
    EXPECT_TRUE(leido->Archivo.Base().UltimoError().startsWith(QStringLiteral("El archivo es de solo lectura")))
        << leido->Archivo.Base().UltimoError().toStdString();

    abierto->Archivo.Base().Cerrar();
    leido->Archivo.Base().Cerrar();
    m->Archivo.Base().Cerrar();
    EXPECT_EQ(orv::pruebas::Huella(ruta), antes);
    Permisos(ruta, 0644);
}

// What the analysis reads of a branch field comes from each branch's own
// row, whatever order the file keeps its rows in (here the branches saved
// in reverse order): a text, a number and Null each reach their branch; a
// branch whose row has gone is named.
TEST_F(ArchivoProyectoTest, AnAnalysisReadTakesEachBranchsFieldFromItsOwnRow) {
    Llenar(*m, 3);
    Salvar(*m);
    m->Archivo.Base().Cerrar();
    orv::pruebas::Ejecutar(ruta, "UPDATE DatosRamales SET Numero = 4 - Numero;"
                                 "UPDATE DatosRamales SET Predimensionado = CASE Numero WHEN 1 THEN 'P1' "
                                 "WHEN 2 THEN 2.5 ELSE NULL END;");
    auto leido = Cargar(ruta);
    ASSERT_EQ(leido->NumeroRamales, 3);
    Arreglo<Valor> valores;
    QString error;
    ASSERT_TRUE(LeerCampoRamales(*leido, QStringLiteral("Predimensionado"), valores, &error)) << error.toStdString();
    ASSERT_EQ(valores.Ultimo(), 3);
    EXPECT_EQ(valores(1).toString(), QStringLiteral("P1"));
    EXPECT_EQ(valores(2).toDouble(), 2.5);
    EXPECT_TRUE(EsNulo(valores(3))) << valores(3).toString().toStdString();

    leido->Archivo.Base().Ejecutar(QStringLiteral("DELETE FROM DatosRamales WHERE Numero = 2"));
    EXPECT_FALSE(LeerCampoRamales(*leido, QStringLiteral("Predimensionado"), valores, &error));
    EXPECT_EQ(error, QStringLiteral("El Ramal 2 no tiene Fila en el Archivo del Proyecto."));
    leido->Archivo.Base().Cerrar();
}
