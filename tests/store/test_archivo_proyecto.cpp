// The building project file: what a save writes and a load reads back.
#include "ArchivoProyectoPrueba.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace orv;
using orv::pruebas::Filas;

// Each check is made twice over: the loaded model c is compared with the saved model m, and the
// rows are then read by plain SQL. A save and a load that made the same mistake, such as two
// columns swapped in both, would agree with each other, and just the SQL part would show it.
TEST_F(ArchivoProyectoTest, RoundTripOfAFullProject) {
    const int n = 7;
    // Seven branches in a chain make eight nodes: a node is the start of branch 1 or the end of
    // some branch, so the node count is n + 1.
    Llenar(*m, n);
    Salvar(*m);
    // After a save the connection to the file stays open, while TablaProyecto is closed again. The
    // load further down must leave the same state.
    EXPECT_TRUE(m->Archivo.Base().EstaAbierta());
    EXPECT_FALSE(m->TablaProyecto.EstaAbierto());
    EXPECT_EQ(m->NumeroNodos, n + 1);
    EXPECT_EQ(m->NombreNodo[1], QStringLiteral("A"));
    EXPECT_EQ(m->NombreNodo[n + 1], QStringLiteral("N%1").arg(n + 1));

    auto c = Cargar(ruta);
    EXPECT_TRUE(c->Archivo.Base().EstaAbierta());
    EXPECT_FALSE(c->TablaProyecto.EstaAbierto());
    EXPECT_EQ(c->NombreProyecto, m->NombreProyecto);
    EXPECT_EQ(c->UbicacionProyecto, m->UbicacionProyecto);   // location and client both kept
    EXPECT_EQ(c->Cliente, m->Cliente);
    EXPECT_EQ(c->Calculista, m->Calculista);
    EXPECT_EQ(c->ComentarioProyecto, m->ComentarioProyecto);
    EXPECT_EQ(c->FechaProyecto, QDate(2024, 3, 5));
    EXPECT_EQ(c->OpcionUsoPiezas, 3);
    EXPECT_EQ(c->OpcionPresionInicial, 1);
    // Exact comparison is meant here, also for 1.35, which binary floating point cannot hold
    // exactly: the file must give back the very double that was written.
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
    // The bounds differ by array: NodoI and NodoJ reach n + 1 = 8 like the node arrays, while the
    // branch data stop at n = 7. The line arrays take the position first, with 30 places, and the
    // branch second.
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
        // The counts are asserted, not just expected, because they bound the loops below, which
        // index the arrays of both models.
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
        // The height is not a column of DatosNodos; the load works it out from the elevations.
        // With OpcionPresionInicial at 1 it is measured from node 1, so node 1 itself gets 0.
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
    // SELECT * fixes the number and order of the columns as well as their values. The last two
    // figures are the counts: branch 1 has one fixture line and two fitting lines.
    EXPECT_EQ(Filas(ruta, "SELECT * FROM DatosRamales WHERE Numero=1"),
              QStringList{QStringLiteral("1|A|N2|1.5|1|0.0|Comentario 1|1 1/4|Red. 1\" x 3/4\"|1|2")});
    // A branch without a reducer text is stored as Null, not as an empty text.
    EXPECT_EQ(Filas(ruta, "SELECT Reduccion FROM DatosRamales WHERE Numero=2"), QStringList{"<null>"});
    EXPECT_EQ(Filas(ruta, "SELECT * FROM DatosNodos WHERE Numero=3"), QStringList{"3|N3|92.5"});
    // Posicion is the last column and counts from 1 within the branch, so the three lines of
    // branch 3 end in 1, 2 and 3.
    EXPECT_EQ(Filas(ruta, "SELECT * FROM DatosPiezas WHERE Ramal=3 ORDER BY Posicion"),
              (QStringList{"3|101|Pieza 3-1|0.75|4|1", "3|102|Pieza 3-2|1.5|5|2", "3|103|Pieza 3-3|2.25|6|3"}));
    EXPECT_EQ(Filas(ruta, "SELECT * FROM DatosConexiones WHERE Ramal=1 ORDER BY Posicion"),
              (QStringList{"1|201|Codo 1-1|1.1|2|1|1", "1|202|Codo 1-2|1.2|4|0|2"}));
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM DatosNodos"), QStringList{QString::number(n + 1)});
}

// Going from five branches to two shows that a save replaces the rows instead of adding to them or
// updating those with the same number: any row of branches 3 to 5 still there would raise a count
// or a maximum.
TEST_F(ArchivoProyectoTest, SavingTwiceReplacesEveryTable) {
    Llenar(*m, 5);
    Salvar(*m);
    // The count is set first and the arrays are then resized to it. The save goes by the two
    // together, so a change of NumeroRamales needs the resize before the next save.
    m->NumeroRamales = 2;
    RedimensioneVariables(*m);
    Salvar(*m);
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM DatosGenerales"), QStringList{"1"});
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM DatosRamales"), QStringList{"2"});
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM DatosNodos"), QStringList{"3"});
    // The highest branch number is asked for, not the row count, since one line left over from
    // branch 3, 4 or 5 is enough to raise it above 2.
    EXPECT_EQ(Filas(ruta, "SELECT max(Ramal) FROM DatosPiezas"), QStringList{"2"});
    EXPECT_EQ(Filas(ruta, "SELECT max(Ramal) FROM DatosConexiones"), QStringList{"1"});   // branch 2 has none
}

TEST_F(ArchivoProyectoTest, PicturesOfTheProjectAreLeftAlone) {
    // The picture rows go in before the save, which rewrites the Datos tables around them. The
    // blob ends in a zero byte, so a picture treated as text and cut there would show up as 424D.
    // The second row covers a Null picture.
    orv::pruebas::Ejecutar(ruta, "INSERT INTO ImgPiezas VALUES (7, 1, x'424D00');"
                           "INSERT INTO ImgConexiones VALUES (8, 0, NULL);");
    Llenar(*m, 2);
    Salvar(*m);
    EXPECT_EQ(Filas(ruta, "SELECT Clave, ExisteFoto, hex(Foto) FROM ImgPiezas"), QStringList{"7|1|424D00"});
    EXPECT_EQ(Filas(ruta, "SELECT * FROM ImgConexiones"), QStringList{"8|0|<null>"});
}

// The first save puts rows in all the tables, so the zeros expected later prove that the second
// save deleted them and did not merely skip tables it had nothing to write to.
TEST_F(ArchivoProyectoTest, NoBranchesWritesOnlyTheGeneralData) {
    Llenar(*m, 3);
    Salvar(*m);
    // The reset empties the arrays and the data but keeps the path of the file, so the next save
    // goes to the same file.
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
    // The rule of n + 1 nodes holds from one branch on; a project without branches has no nodes at
    // all, not one.
    EXPECT_EQ(c->NumeroNodos, 0);
}

// The dates are picked so that day and month cannot be confused unseen: 12/01/2023 must load as 12
// January, where a month-first reading would give 1 December. A date that does not exist, or a
// Null, loads as today's date instead of failing the load.
TEST_F(ArchivoProyectoTest, DatesAreWrittenAndReadDayFirst) {
    m->FechaProyecto = QDate(2024, 3, 5);
    Salvar(*m);
    EXPECT_EQ(Filas(ruta, "SELECT Fecha FROM DatosGenerales"), QStringList{"05/03/2024"});
    orv::pruebas::Ejecutar(ruta, "UPDATE DatosGenerales SET Fecha='12/01/2023'");
    EXPECT_EQ(Cargar(ruta)->FechaProyecto, QDate(2023, 1, 12));
    orv::pruebas::Ejecutar(ruta, "UPDATE DatosGenerales SET Fecha='31/02/2023'");   // no such day
    EXPECT_EQ(Cargar(ruta)->FechaProyecto, QDate::currentDate());
    orv::pruebas::Ejecutar(ruta, "UPDATE DatosGenerales SET Fecha=NULL");
    EXPECT_EQ(Cargar(ruta)->FechaProyecto, QDate::currentDate());
}

// Blanks decide only whether there is a reducer text. Three spaces count as none and become Null,
// while a text with something in it keeps its outer spaces, both in the file and after loading.
TEST_F(ArchivoProyectoTest, ReducerOfBlanksIsStoredAsNull) {
    Llenar(*m, 2);
    m->Reduccion[1] = QStringLiteral("   ");
    m->Reduccion[2] = QStringLiteral(" 1\" x 1/2\" ");
    Salvar(*m);
    EXPECT_EQ(Filas(ruta, "SELECT Reduccion FROM DatosRamales ORDER BY Numero"),
              (QStringList{"<null>", " 1\" x 1/2\" "}));
    auto c = Cargar(ruta);
    // A null QString compares equal to an empty one, so this holds for either form.
    EXPECT_EQ(c->Reduccion[1], QString());
    EXPECT_EQ(c->Reduccion[2], QStringLiteral(" 1\" x 1/2\" "));
}

// The end of branch 1 is typed with spaces after it and the start of branch 2 without them.
// Trimmed, both are B, so the file joins the two branches by the same label. The node names after
// the load are the trimmed ones too, since they come from the branch labels.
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
// reducer text is part of the text, and a no-break space in a label.  (A
// label with a tab or a line break breaks the label rule: the save refuses
// it, ValuesTheLoadWouldRefuseAreNeverSaved; such rows keep the label A.)
TEST_F(ArchivoProyectoTest, OnlySpacesAreTrimmedFromLabelsAndReducers) {
    // One written text serves two columns with different rules: the label loses its outer spaces,
    // the reducer keeps them unless it is nothing but spaces. The case of three spaces shows both,
    // giving an empty label and a Null reducer.
    struct Caso {
        QString escrito;
        const char* etiqueta;   // NodoI as stored (nullptr: no label of the rule)
        const char* reduccion;  // Reduccion as stored ("<null>" for Null)
    };
    const Caso casos[] = {
        {QStringLiteral("  A  "), "A", "  A  "},
        {QStringLiteral("\tA "), nullptr, "\tA "},
        {QStringLiteral("A\n"), nullptr, "A\n"},
        {QStringLiteral(" A\u00A0"), "A\u00A0", " A\u00A0"},
        {QStringLiteral("   "), "", "<null>"},
        {QStringLiteral(" \t "), nullptr, " \t "},
    };
    for (const Caso& c : casos) {
        Llenar(*m, 1);
        m->NodoI[1] = c.etiqueta ? c.escrito : QStringLiteral("A");
        m->Reduccion[1] = c.escrito;
        Salvar(*m);
        // The expected row is put together the way Filas returns it, with the fields joined by a
        // bar. The narrow literals go through fromUtf8 because the no-break space is more than one
        // byte in UTF-8.
        EXPECT_EQ(Filas(ruta, "SELECT NodoI, Reduccion FROM DatosRamales"),
                  QStringList{QString::fromUtf8(c.etiqueta ? c.etiqueta : "A") + QLatin1Char('|') +
                              QString::fromUtf8(c.reduccion)})
            << c.escrito.toStdString();
    }
}

TEST_F(ArchivoProyectoTest, LinesLoadInPositionOrder) {
    Llenar(*m, 3);
    Salvar(*m);
    // The new lines get positions with gaps and out of order. Branch 3 keeps its count of 3, as
    // three lines replace three. Branch 2 had no fittings, so its NConexiones must be raised to 2
    // as well, or the load would take none of the new lines.
    orv::pruebas::Ejecutar(ruta,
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
    // Positions 2, 5 and 9 become indices 1, 2 and 3: Posicion gives the order of the lines, not
    // their place in the array.
    EXPECT_EQ(c->NombrePieza(1, 3), QStringLiteral("dos"));
    EXPECT_EQ(c->NombrePieza(2, 3), QStringLiteral("cinco"));
    EXPECT_EQ(c->NombrePieza(3, 3), QStringLiteral("nueve"));
    EXPECT_EQ(c->ClavePieza(3, 3), 9);
    ASSERT_EQ(c->NConexiones[2], 2);
    EXPECT_EQ(c->NombreConexion(1, 2), QStringLiteral("tres"));
    // The automatic flag must move with its own row when the lines are ordered: 0 belongs to
    // "tres" and 1 to "siete".
    EXPECT_FALSE(c->OpcionAutomatico(1, 2));
    EXPECT_EQ(c->NombreConexion(2, 2), QStringLiteral("siete"));
    EXPECT_TRUE(c->OpcionAutomatico(2, 2));
    // Other branches keep their lines.
    EXPECT_EQ(c->NPiezas[1], 1);
    EXPECT_EQ(c->NombrePieza(1, 1), QStringLiteral("Pieza 1-1"));
}

// Branch 20 is written before branch 5, so reading in the order of the rows would put B first. The
// stored numbers only order the branches; in memory they become 1 and 2 without gaps.
TEST_F(ArchivoProyectoTest, BranchesLoadInNumberOrderWhateverTheirNumbers) {
    orv::pruebas::Ejecutar(ruta,
                     "INSERT INTO DatosRamales (Numero, NodoI, Nodoj, NPiezas, NConexiones) VALUES (20, 'B', 'C', 0, 0);"
                     "INSERT INTO DatosRamales (Numero, NodoI, Nodoj, NPiezas, NConexiones) VALUES (5, 'A', 'B', 0, 0);");
    auto c = Cargar(ruta);
    ASSERT_EQ(c->NumeroRamales, 2);
    EXPECT_EQ(c->NodoI[1], QStringLiteral("A"));
    EXPECT_EQ(c->NodoI[2], QStringLiteral("B"));
}

// The arrays hold 30 lines for each branch, and the file claims and contains 35. The lines are
// written from P35 down to P1, so a load that took the first 30 rows as they lie in the table
// would keep P35 to P6 instead of P1 to P30.
TEST_F(ArchivoProyectoTest, ThirtyFiveFixtureRowsOnABranch) {
    Llenar(*m, 2);
    Salvar(*m);
    QByteArray sql = "DELETE FROM DatosPiezas WHERE Ramal=2; UPDATE DatosRamales SET NPiezas=35 WHERE Numero=2;";
    // positions written in reverse, 35 rows
    for (int k = 35; k >= 1; --k)
        sql += QStringLiteral("INSERT INTO DatosPiezas VALUES (2, %1, 'P%1', 1.0, 1, %1);").arg(k).toUtf8();
    orv::pruebas::Ejecutar(ruta, sql);
    auto c = Cargar(ruta);
    ASSERT_EQ(c->NPiezas[2], 30);
    for (int k = 1; k <= 30; ++k) EXPECT_EQ(c->NombrePieza(k, 2), QStringLiteral("P%1").arg(k));
    // The first dimension stays at 30 places; it does not grow to fit the file.
    EXPECT_EQ(c->ClavePieza.UltimoK(), 30);
    // Saving it back keeps the first 30.
    Salvar(*c);
    EXPECT_EQ(Filas(ruta, "SELECT count(*), max(Posicion) FROM DatosPiezas WHERE Ramal=2"), QStringList{"30|30"});
}

// The count loaded for a branch is the smaller of the stated count and the lines present, held at
// zero or above. Branch 2 states 10 with 2 lines and gets 2, branch 3 states 40 with 1 line and
// gets 1, and a negative, Null or unreadable count gives 0. Lines whose Ramal matches no branch
// are passed over.
TEST_F(ArchivoProyectoTest, CountsAreHeldToTheLinesInTheFile) {
    Llenar(*m, 4);
    Salvar(*m);
    orv::pruebas::Ejecutar(ruta,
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
        // A count larger than the lines read would leave places without a name, which this loop
        // would find.
        for (int k = 1; k <= c->NPiezas[i]; ++k) EXPECT_FALSE(c->NombrePieza(k, i).isEmpty());
        for (int k = 1; k <= c->NConexiones[i]; ++k) EXPECT_FALSE(c->NombreConexion(k, i).isEmpty());
    }
}

// The lines of a branch are those that "Ramal = i" selects, in Posicion
// order, whatever the column types of the file: the same as a query per branch.
TEST_F(ArchivoProyectoTest, LinesAreThoseAQueryPerBranchWouldFind) {
    Llenar(*m, 3);
    // With the counts at zero the save writes no fixture lines; they come from the table built by
    // hand below.
    for (int i = 1; i <= 3; ++i) m->NPiezas[i] = 0;
    Salvar(*m);
    // The stated count is raised to the limit of 30 so that it cuts nothing off, and the lines
    // loaded depend only on which rows match the branch.
    orv::pruebas::Ejecutar(ruta, "UPDATE DatosRamales SET NPiezas=30;");
    // The same rows match differently by column type. Of the six lines meant for branch 2, the
    // untyped column gives three (2.0 and the two plain 2), the text column three ('2' and the two
    // plain 2, as 2.0 is stored as '2.0'), and the integer column all six.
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
        orv::pruebas::Ejecutar(ruta, sql);
        auto c = Cargar(ruta);
        for (int i = 1; i <= 3; ++i) {
            // The expected list comes from the engine itself, so its own rules of comparison and
            // order are the measure: a Null position sorts first, and in an untyped column the
            // text '5' sorts after the numbers. Branch 1 has no lines in any variant and must load
            // empty.
            const QByteArray q = "SELECT Pieza FROM DatosPiezas WHERE Ramal=" + QByteArray::number(i) +
                                 " ORDER BY Posicion";
            const QStringList esperadas = Filas(ruta, q.constData());
            QStringList cargadas;
            for (int k = 1; k <= c->NPiezas[i]; ++k) cargadas << c->NombrePieza(k, i);
            EXPECT_EQ(cargadas, esperadas) << i;
        }
    }
}

// The number of nodes and their names follow from the branches; DatosNodos only supplies
// elevations. Three branches therefore give four nodes whether the table has too few rows, none,
// too many, or does not exist.
TEST_F(ArchivoProyectoTest, MissingOrFewerNodeRows) {
    Llenar(*m, 3);
    Salvar(*m);
    orv::pruebas::Ejecutar(ruta, "DELETE FROM DatosNodos WHERE Numero > 2;");
    auto c = Cargar(ruta);
    ASSERT_EQ(c->NumeroNodos, 4);
    ASSERT_EQ(c->CotaPiso.Ultimo(), 4);
    EXPECT_EQ(c->CotaPiso[2], m->CotaPiso[2]);
    // Nodes without a row get elevation 0, not a value left from elsewhere. The height is still
    // taken from node 1, so node 4 comes out as 0 minus the elevation of node 1.
    EXPECT_EQ(c->CotaPiso[3], 0.0);
    EXPECT_EQ(c->CotaPiso[4], 0.0);
    EXPECT_EQ(c->AlturaNodo[4], -m->CotaPiso[1]);

    orv::pruebas::Ejecutar(ruta, "DELETE FROM DatosNodos;");
    c = Cargar(ruta);
    EXPECT_EQ(c->NumeroNodos, 4);
    EXPECT_EQ(c->NombreNodo.Ultimo(), 4);
    EXPECT_EQ(c->CotaPiso.Ultimo(), 4);
    EXPECT_EQ(c->AlturaNodo.Ultimo(), 4);
    // With no node rows left, the last name can only come from the end label of branch 3.
    EXPECT_EQ(c->NombreNodo[4], m->NodoJ[3]);

    // A table that does not exist is treated like an empty one and does not stop the load.
    orv::pruebas::Ejecutar(ruta, "DROP TABLE DatosNodos;");
    c = Cargar(ruta);
    EXPECT_EQ(c->NumeroNodos, 4);
    EXPECT_EQ(c->CotaPiso.Ultimo(), 4);

    // Extra node rows are ignored.
    orv::pruebas::Ejecutar(ruta, "CREATE TABLE DatosNodos (Numero INTEGER, Nodo TEXT, CotaPiso REAL);"
                           "INSERT INTO DatosNodos VALUES (1,'A',1),(2,'B',2),(3,'C',3),(4,'D',4),(5,'E',5),(6,'F',6);");
    c = Cargar(ruta);
    // Six rows for four nodes: rows 5 and 6 must not stretch the arrays.
    EXPECT_EQ(c->CotaPiso.Ultimo(), 4);
    EXPECT_EQ(c->CotaPiso[4], 4.0);
}

// With OpcionPresionInicial at 2, node 1 keeps its own elevation as height and the others are
// measured from node 2. Elevations of 30, 10 and 13 give 30, 10 - 10 = 0 and 13 - 10 = 3.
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
    orv::pruebas::Ejecutar(ruta, "UPDATE DatosGenerales SET OpcionPresionInicial=0");
    c = Cargar(ruta);
    // The same elevations measured from node 1 give 30 - 30 = 0, 10 - 30 = -20 and 13 - 30 = -17.
    // Only the option in the file was changed, so the heights are worked out anew at each load.
    EXPECT_EQ(c->AlturaNodo[1], 0.0);
    EXPECT_EQ(c->AlturaNodo[2], -20.0);
    EXPECT_EQ(c->AlturaNodo[3], -17.0);
}

TEST_F(ArchivoProyectoTest, EmptyGeneralDataLoadsTheResetValues) {
    // Nothing has been saved yet, so DatosGenerales has no row to read and the model keeps the
    // values of its reset.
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
    orv::pruebas::Ejecutar(viejo,
                     "CREATE TABLE DatosGenerales (Proyecto TEXT, Valor1 REAL);"
                     "INSERT INTO DatosGenerales VALUES ('Viejo', 9.0);"
                     "CREATE TABLE DatosRamales (Numero INTEGER, NodoI TEXT, Nodoj TEXT, NPiezas INTEGER);"
                     "INSERT INTO DatosRamales VALUES (1, 'A', 'B', 0);");
    auto c = Cargar(viejo);
    EXPECT_EQ(c->NombreProyecto, QStringLiteral("Viejo"));
    EXPECT_EQ(c->Valor1, 9.0);
    // A field whose column is absent keeps the value of the reset; it is not blanked.
    EXPECT_EQ(c->Calculista, QStringLiteral("Ingeniera Prueba"));
    ASSERT_EQ(c->NumeroRamales, 1);
    EXPECT_EQ(c->Reduccion[1], QString());
    EXPECT_EQ(c->NPiezas[1], 0);
    // The fixture arrays are sized to the one branch even though this file has no DatosPiezas
    // table, so code that indexes them by branch stays within bounds.
    EXPECT_EQ(c->ClavePieza.UltimoI(), 1);
    EXPECT_EQ(c->NumeroNodos, 2);
    EXPECT_EQ(c->NombreNodo[2], QStringLiteral("B"));
    // The save cannot write the missing tables and says so; the file stays.
    const QByteArray antes = orv::pruebas::Huella(viejo);
    QString error;
    EXPECT_FALSE(SalvarProyecto(*c, &error));
    EXPECT_FALSE(error.isEmpty());
    // The same fingerprint before and after shows that the refused save left nothing behind, not
    // even in the tables that do exist.
    EXPECT_EQ(orv::pruebas::Huella(viejo), antes);
}

TEST_F(ArchivoProyectoTest, AFailurePartWayLeavesTheFileAsItWas) {
    Llenar(*m, 6);
    Salvar(*m);
    const QByteArray antes = orv::pruebas::Huella(ruta);
    const QStringList generalesAntes = Filas(ruta, "SELECT * FROM DatosGenerales");

    // A rule of the file stops the insertion of branch 3's fixture lines,
    // after three tables have been rewritten.
    orv::pruebas::Ejecutar(ruta, "ALTER TABLE DatosPiezas RENAME TO Viejas;"
                           "CREATE TABLE DatosPiezas (Ramal INTEGER, Clave INTEGER, Pieza TEXT, "
                           "UnidadesGasto REAL, Cantidad INTEGER, Posicion INTEGER, "
                           "CONSTRAINT ramal_3_rechazado CHECK (Ramal <> 3));"
                           "INSERT INTO DatosPiezas SELECT * FROM Viejas WHERE Ramal <> 3; DROP TABLE Viejas;");
    // The fingerprint to compare with is taken after the table was altered. That it differs from
    // the earlier one also shows that the fingerprint notices a change, without which the
    // equalities below would prove nothing.
    const QByteArray conDisparador = orv::pruebas::Huella(ruta);
    ASSERT_NE(conDisparador, antes);
    m->NombreProyecto = QStringLiteral("Cambiado");
    // Four branches still include branch 3, so the save meets the CHECK, but only after the lines
    // of branches 1 and 2 have gone in.
    m->NumeroRamales = 4;
    RedimensioneVariables(*m);
    QString error;
    EXPECT_FALSE(SalvarProyecto(*m, &error));
    // The message must carry both the engine's own reason, here the name of the constraint, and
    // the table being written.
    EXPECT_TRUE(error.contains(QStringLiteral("ramal_3_rechazado"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("DatosPiezas"))) << error.toStdString();
    // A failed save must end its transaction; one left open would hold the half-written rows and
    // get in the way of the next save.
    EXPECT_FALSE(m->Archivo.Base().EnTransaccion());
    m->Archivo.Base().Cerrar();
    EXPECT_EQ(orv::pruebas::Huella(ruta), conDisparador);
    // DatosGenerales was rewritten before the failure, so finding the old row again, and six
    // branches instead of four, shows that the whole save was undone and not just its last step.
    EXPECT_EQ(Filas(ruta, "SELECT * FROM DatosGenerales"), generalesAntes);
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM DatosRamales"), QStringList{"6"});

    // A column dropped from the last table: the failure comes at the very end.
    orv::pruebas::Ejecutar(ruta, "ALTER TABLE DatosPiezas RENAME TO Viejas;"
                           "CREATE TABLE DatosPiezas (Ramal INTEGER, Clave INTEGER, Pieza TEXT, "
                           "UnidadesGasto REAL, Cantidad INTEGER, Posicion INTEGER);"
                           "INSERT INTO DatosPiezas SELECT * FROM Viejas; DROP TABLE Viejas;"
                           "ALTER TABLE DatosConexiones DROP COLUMN OpcionAutomatico;");
    const QByteArray sinColumna = orv::pruebas::Huella(ruta);
    // The connection was closed above, so this save also has to open the file again by itself.
    EXPECT_FALSE(SalvarProyecto(*m, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("DatosConexiones"))) << error.toStdString();
    m->Archivo.Base().Cerrar();
    EXPECT_EQ(orv::pruebas::Huella(ruta), sinColumna);
    // The file still loads without the dropped column, and it shows the first save: six branches
    // and the old name, not "Cambiado".
    auto c = Cargar(ruta);
    EXPECT_EQ(c->NumeroRamales, 6);
    EXPECT_EQ(c->NombreProyecto, QStringLiteral("Edificio Ñandú \"Torre\" O'Brien"));
}

TEST_F(ArchivoProyectoTest, ReadOnlyFileIsNotChangedAndTheFailureIsReported) {
    Llenar(*m, 2);
    Salvar(*m);
    // Permissions are checked when a file is opened, so the connection has to be closed first; one
    // already open could go on writing.
    m->Archivo.Base().Cerrar();
    const QByteArray antes = orv::pruebas::Huella(ruta);
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    // For a user such as root the file stays writable whatever its mode, and the save would
    // rightly succeed, so there is nothing to test.
    if (QFileInfo(ruta).isWritable()) GTEST_SKIP() << "running with rights that ignore permissions";
    QString error;
    EXPECT_FALSE(SalvarProyecto(*m, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(orv::pruebas::Huella(ruta), antes);
}

// The calls without a model work on the one that Proyecto() returns. It is reset first, because it
// is shared by the whole process and may hold what other code left in it.
TEST_F(ArchivoProyectoTest, TheGlobalProjectWorksAsWell) {
    ModeloProyecto& p = Proyecto();
    ValoresIniciales();
    p.Archivo.Ruta = ruta;
    Llenar(p, 2);
    QString error;
    ASSERT_TRUE(SalvarProyecto(&error)) << error.toStdString();
    // The reset between save and load matters: without it the two branches found below could
    // simply be those already in memory.
    ValoresIniciales();
    EXPECT_TRUE(p.Archivo.Base().EstaAbierta());   // the arrays go back; the file stays open
    EXPECT_EQ(p.Archivo.Ruta, ruta);
    AbrirBaseProyecto();
    LeerProyecto();
    EXPECT_EQ(p.NumeroRamales, 2);
    // The global model outlives this test, so its arrays are emptied again for whatever runs next.
    ValoresIniciales();
}

// A new project is a copy of the template the build makes from its SQL text.
TEST(PlantillaProyecto, ANewProjectFromTheTemplateSavesAndLoads) {
    const QString plantilla = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv");
    ASSERT_TRUE(QFileInfo::exists(plantilla));
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("nuevo.plm"));
    ASSERT_TRUE(QFile::copy(plantilla, ruta));
    // QFile::copy carries the permissions over with the contents, so a copy of a read-only
    // template would refuse the save.
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A count of 0 says two things at once: the table exists in the template, and the template
    // brings no rows of its own into a new project.
    for (const char* t : {"DatosGenerales", "DatosRamales", "DatosNodos", "DatosPiezas", "DatosConexiones",
                          "ImgPiezas", "ImgConexiones"})
        EXPECT_EQ(Filas(ruta, (QByteArray("SELECT count(*) FROM ") + t).constData()), QStringList{"0"}) << t;
    auto m = std::make_unique<ModeloProyecto>();
    ResultadosAnalisis r;
    ValoresIniciales(*m, r);
    m->Archivo.Ruta = ruta;
    m->NombreProyecto = QStringLiteral("Casa");
    m->NumeroRamales = 1;
    RedimensioneVariables(*m);
    m->NodoI[1] = QStringLiteral("A");
    m->NodoJ[1] = QStringLiteral("B");
    m->NPiezas[1] = 1;
    m->NombrePieza(1, 1) = QStringLiteral("Ducha");
    // The fitting gets nothing but its flag; its other fields are saved as the resize left them,
    // and that must not make the save fail.
    m->NConexiones[1] = 1;
    m->OpcionAutomatico(1, 1) = true;
    QString error;
    ASSERT_TRUE(SalvarProyecto(*m, &error)) << error.toStdString();
    auto c = std::make_unique<ModeloProyecto>();
    ValoresIniciales(*c, r);
    c->Archivo.Ruta = ruta;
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
        // An answer that starts with '<' is not a count, so the file has no branches that could be
        // read and is passed over. value(0) gives an empty string for an empty list, so the list
        // needs no check of its own.
        if (Filas(origen, "SELECT count(*) FROM DatosRamales").value(0).startsWith(QLatin1Char('<'))) continue;
        SCOPED_TRACE(nombre.toStdString());
        QTemporaryDir dir;
        const QString copia = dir.filePath(QStringLiteral("copia.plm"));
        // The save goes into a copy, so the example itself is only read.
        ASSERT_TRUE(QFile::copy(origen, copia));
        QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ResultadosAnalisis r;
        auto a = std::make_unique<ModeloProyecto>();
        ValoresIniciales(*a, r);
        a->Archivo.Ruta = copia;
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
        // A second model reads the saved copy while the first stays as it was loaded, so the
        // comparison covers one full save and load.
        auto b = std::make_unique<ModeloProyecto>();
        ValoresIniciales(*b, r);
        b->Archivo.Ruta = copia;
        AbrirBaseProyecto(*b);
        LeerProyecto(*b);
        ASSERT_EQ(b->NumeroRamales, n);
        EXPECT_EQ(b->NombreProyecto, a->NombreProyecto);
        EXPECT_EQ(b->Cliente, a->Cliente);
        EXPECT_EQ(b->UbicacionProyecto, a->UbicacionProyecto);
        EXPECT_EQ(b->FechaProyecto, a->FechaProyecto);
        EXPECT_EQ(b->OpcionPresionInicial, a->OpcionPresionInicial);
        for (int i = 1; i <= n; ++i) {
            // An example may hold labels with outer spaces, which the save removes. The expected
            // label is therefore the trimmed one, not the one first loaded.
            EXPECT_EQ(b->NodoI[i], a->NodoI[i].trimmed());
            EXPECT_EQ(b->NodoJ[i], a->NodoJ[i].trimmed());
            EXPECT_EQ(b->LongitudReal[i], a->LongitudReal[i]);
            // The reducer follows the other rule: blanks alone come back empty, and any other text
            // comes back with its spaces untouched.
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
    // Without this the test would pass after comparing nothing.
    if (probados == 0) GTEST_SKIP() << "no example project built yet";
}

// The open reads every table in an order the file's indexes keep: no
// statement it runs has the engine sort its rows (a sort of the fixture and
// fitting lines of a large project goes through temporary files), and the
// lines still come in Posicion order, ties in the order they were written.
TEST_F(ArchivoProyectoTest, TheOpenSortsNothingInTheEngine) {
    // Lines of branch 7 written out of order, two sharing a position
    // (name, position), in the order they are written.
    const std::pair<const char*, int> escritas[] = {{"tercera", 3}, {"primera", 1}, {"segunda a", 2}, {"segunda b", 2}};
    // The statements are only put together here and run after the save, which rewrites DatosPiezas
    // and would otherwise discard them. The count of branch 7 is set to 4 so that the load takes
    // all four lines.
    QByteArray sql = "DELETE FROM DatosPiezas WHERE Ramal=7; UPDATE DatosRamales SET NPiezas=4 WHERE Numero=7;";
    for (const auto& [nombre, posicion] : escritas)
        sql += QStringLiteral("INSERT INTO DatosPiezas VALUES (7, 1, '%1', 1.0, 1, %2);").arg(QLatin1String(nombre)).arg(posicion).toUtf8();
    Llenar(*m, 40);
    Salvar(*m);
    orv::pruebas::Ejecutar(ruta, sql);
    // The trace fills this through a plain pointer, so it has to exist until the trace is taken
    // off.
    struct Sentencias {
        std::vector<std::pair<std::string, int>> corridas;   // text, sorts
    } s;
    auto c = std::make_unique<ModeloProyecto>();
    ResultadosAnalisis res;
    ValoresIniciales(*c, res);
    c->Archivo.Ruta = ruta;
    AbrirBaseProyecto(*c);
    // The trace is set on the model's own connection once it is open, since that is the one the
    // load will use.
    sqlite3* db = c->Archivo.Base().Manejador();
    ASSERT_NE(db, nullptr);
    // The profile event comes when a statement finishes, with the statement in the third argument,
    // so its counters are complete by then. A lambda without captures can serve as the C callback,
    // which is why the list is passed as context.
    sqlite3_trace_v2(
        db, SQLITE_TRACE_PROFILE,
        [](unsigned, void* contexto, void* p, void*) {
            auto* st = static_cast<sqlite3_stmt*>(p);
            // Two counters are added: sorts, and rows put into indexes the engine builds on the
            // fly, which is sorting by another name. The final 0 leaves the counters unreset; a
            // sum of zero still means that neither ever happened for that statement.
            static_cast<Sentencias*>(contexto)->corridas.emplace_back(
                sqlite3_sql(st), sqlite3_stmt_status(st, SQLITE_STMTSTATUS_SORT, 0) +
                                     sqlite3_stmt_status(st, SQLITE_STMTSTATUS_AUTOINDEX, 0));
            return 0;
        },
        &s);
    ASSERT_TRUE(LeerProyecto(*c));
    // The trace is removed before the results are looked at, so no later statement on this
    // connection adds to the list being walked.
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    ASSERT_EQ(c->NumeroRamales, 40);
    EXPECT_EQ(c->NombreConexion(2, 40), m->NombreConexion(2, 40));

    bool lineas = false;
    for (const auto& [sql, ordenes] : s.corridas) {
        EXPECT_EQ(ordenes, 0) << "the engine sorted the rows of: " << sql;
        if (sql.find("DatosPiezas") != std::string::npos) lineas = true;
        const QString texto = QString::fromStdString(sql).trimmed();
        if (!texto.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
            !texto.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive))
            continue;
        // The plan is asked for as well, because it names a temporary B-tree wherever the engine
        // would order or group rows in one. The text may hold unbound parameters, which a query
        // plan can do without.
        const QStringList plan = Filas(ruta, ("EXPLAIN QUERY PLAN " + sql).c_str());
        for (const QString& paso : plan)
            EXPECT_FALSE(paso.contains(QLatin1String("TEMP B-TREE"))) << sql << "\nplan: " << paso.toStdString();
    }
    // If the load read the lines some other way, the loop above would have checked nothing that
    // matters and still passed.
    EXPECT_TRUE(lineas) << "the fixture lines were not read through the traced connection";
    // Written as positions 3, 1, 2, 2, the lines must load as 1, 2, 2, 3, and the two that share
    // position 2 keep the order they were written in. They have the same key, so only the names
    // tell them apart.
    const QStringList esperadas = {"primera", "segunda a", "segunda b", "tercera"};
    QStringList cargadas;
    for (int k = 1; k <= c->NPiezas[7]; ++k) cargadas << c->NombrePieza(k, 7);
    EXPECT_EQ(cargadas, esperadas);
}
