// The building project model: reset to new-project defaults, resize to a new
// branch count, heights of the nodes.
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include "platform/Entorno.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orv;

namespace {

// Fills a project of n branches and its analysis results with values that differ from what a reset
// gives, so a field the reset forgets shows up in the checks. Node k gets CotaPiso k and branch i
// gets LongitudReal i, which lets a test tell whether a kept value stayed at its own index.
void LlenarAlgo(ModeloProyecto& m, ResultadosAnalisis& r, int n) {
    m.NombreProyecto = "P";
    m.UbicacionProyecto = "U";
    m.Cliente = "C";
    m.ComentarioProyecto = "Co";
    m.Calculista = "X";
    m.FechaProyecto = QDate(2001, 1, 1);
    m.OpcionUsoPiezas = 2;
    m.OpcionPresionInicial = 2;
    m.Valor1 = 1;
    m.Valor2 = 2;
    m.Valor3 = 4;
    m.Velocidad = 3;
    m.OpcionDiametro = 1;
    m.DiametroMinimo = true;
    m.OpcionPerdidas = 1;
    m.CoeficienteC = 100;
    m.OpcionPresionM = true;
    m.PresionM = 9;
    // The count has to be set before the resize, which reads it to size the arrays; the loops
    // below write to elements that exist only after that.
    m.NumeroRamales = static_cast<std::int16_t>(n);
    RedimensioneVariables(m);
    for (int i = 1; i <= n; ++i) {
        m.NodoI[i] = QStringLiteral("I%1").arg(i);
        m.NodoJ[i] = QStringLiteral("J%1").arg(i);
        m.LongitudReal[i] = i;
        m.OpcionDiseno[i] = 1;
        m.ValvulaR[i] = i;
        m.ComentarioRamales[i] = "c";
        m.Predimensionado[i] = "1";
        m.Reduccion[i] = "r";
        m.NPiezas[i] = 1;
        m.NConexiones[i] = 1;
        // Tables of pieces and connections are indexed (k, branch). One entry per branch is
        // filled, in agreement with NPiezas and NConexiones set to 1.
        m.ClavePieza(1, i) = 5;
        m.NombrePieza(1, i) = "p";
        m.UnidadesGastoPieza(1, i) = 1;
        m.CantidadPieza(1, i) = 1;
        m.ClaveConexion(1, i) = 6;
        m.NombreConexion(1, i) = "c";
        m.LongitudEquivalente(1, i) = 1;
        m.CantidadConexion(1, i) = 1;
        m.OpcionAutomatico(1, i) = true;
    }
    // RedimensioneVariables leaves these two arrays alone, so they are sized here by hand. A
    // network of n branches has n + 1 nodes: 4 branches give 5.
    m.NombreNodo.Redimensionar(n + 1);
    m.AlturaNodo.Redimensionar(n + 1);
    for (int k = 1; k <= n + 1; ++k) {
        m.CotaPiso[k] = k;
        m.NombreNodo[k] = "n";
        m.AlturaNodo[k] = k;
    }
    r.GastoProbable.Redimensionar(n);
    r.PresionNodo.Redimensionar(n + 1);
    r.LongitudConexionRamal.Redimensionar(30, n);
    // Nonzero scalars, so that a reset which cleared them along with the result arrays would be
    // noticed.
    r.PresionInicial = 12.5;
    r.NodoCritico = 3;
}

}  // namespace

TEST(ModeloProyecto, ResetGivesNewProjectDefaults) {
    // ValoresIniciales takes the Calculista from this process-wide setting, so it must be in place
    // before the reset; it replaces the "X" from the fill.
    ElEntorno().UsuarioPrograma = QStringLiteral("Ana Gómez");
    auto m = std::make_unique<ModeloProyecto>();
    ResultadosAnalisis r;
    LlenarAlgo(*m, r, 4);
    // Set after the fill and before the reset, to show that the modified mark and the file's path
    // and title survive it.
    m->ProyectoModificado = true;
    m->Archivo.Ruta = "/x/y.plm";
    m->Archivo.Titulo = "y.plm";
    ValoresIniciales(*m, r);

    EXPECT_TRUE(m->NombreProyecto.isEmpty());
    EXPECT_TRUE(m->UbicacionProyecto.isEmpty());
    EXPECT_TRUE(m->ComentarioProyecto.isEmpty());
    EXPECT_TRUE(m->Cliente.isEmpty());
    EXPECT_EQ(m->Calculista, QStringLiteral("Ana Gómez"));
    EXPECT_EQ(m->FechaProyecto, QDate::currentDate());
    EXPECT_EQ(m->OpcionUsoPiezas, 0);
    EXPECT_EQ(m->OpcionPresionInicial, 0);
    EXPECT_EQ(m->Valor1, 7.0);
    EXPECT_EQ(m->Valor2, 0.0);
    EXPECT_EQ(m->Valor3, 3.0);
    EXPECT_EQ(m->Velocidad, 1.2);
    EXPECT_EQ(m->OpcionDiametro, 0);
    EXPECT_FALSE(m->DiametroMinimo);
    EXPECT_EQ(m->OpcionPerdidas, 0);
    EXPECT_EQ(m->CoeficienteC, 140.0);
    EXPECT_FALSE(m->OpcionPresionM);
    EXPECT_EQ(m->PresionM, 0.0);
    EXPECT_EQ(m->NumeroRamales, 0);
    // A reset model has no nodes at all, unlike one resized to zero branches, which still has one
    // node.
    EXPECT_EQ(m->NumeroNodos, 0);
    EXPECT_TRUE(m->NodoI.Vacio());
    EXPECT_TRUE(m->NodoJ.Vacio());
    EXPECT_TRUE(m->LongitudReal.Vacio());
    EXPECT_TRUE(m->OpcionDiseno.Vacio());
    EXPECT_TRUE(m->ValvulaR.Vacio());
    EXPECT_TRUE(m->ComentarioRamales.Vacio());
    EXPECT_TRUE(m->Predimensionado.Vacio());
    EXPECT_TRUE(m->Reduccion.Vacio());
    EXPECT_TRUE(m->NPiezas.Vacio());
    EXPECT_TRUE(m->NConexiones.Vacio());
    EXPECT_TRUE(m->ClavePieza.Vacio());
    EXPECT_TRUE(m->NombrePieza.Vacio());
    EXPECT_TRUE(m->UnidadesGastoPieza.Vacio());
    EXPECT_TRUE(m->CantidadPieza.Vacio());
    EXPECT_TRUE(m->ClaveConexion.Vacio());
    EXPECT_TRUE(m->NombreConexion.Vacio());
    EXPECT_TRUE(m->LongitudEquivalente.Vacio());
    EXPECT_TRUE(m->CantidadConexion.Vacio());
    EXPECT_TRUE(m->OpcionAutomatico.Vacio());
    EXPECT_TRUE(m->NombreNodo.Vacio());
    EXPECT_TRUE(m->CotaPiso.Vacio());
    EXPECT_TRUE(m->AlturaNodo.Vacio());
    // analysis results erased, scalars kept
    EXPECT_TRUE(r.GastoProbable.Vacio());
    EXPECT_TRUE(r.PresionNodo.Vacio());
    EXPECT_TRUE(r.LongitudConexionRamal.Vacio());
    EXPECT_EQ(r.PresionInicial, 12.5);
    EXPECT_EQ(r.NodoCritico, 3);
    // left alone
    EXPECT_TRUE(m->ProyectoModificado);
    EXPECT_EQ(m->Archivo.Ruta, QStringLiteral("/x/y.plm"));
    EXPECT_EQ(m->Archivo.Titulo, QStringLiteral("y.plm"));
    // Giving the model a path opens nothing by itself, and neither does the reset.
    EXPECT_FALSE(m->Archivo.Base().EstaAbierta());
    EXPECT_FALSE(m->TablaProyecto.EstaAbierto());
    // twice in a row is fine
    ValoresIniciales(*m, r);
    EXPECT_EQ(m->NumeroRamales, 0);
}

TEST(ModeloProyecto, ResetWithoutAProgramUserTakesTheAccountName) {
    // The setting is shared by the tests of one process, so a name left by another test has to be
    // cleared to reach the fallback.
    ElEntorno().UsuarioPrograma.clear();
    auto m = std::make_unique<ModeloProyecto>();
    ResultadosAnalisis r;
    ValoresIniciales(*m, r);
    EXPECT_EQ(m->Calculista, NombreUsuarioSistema());
    // Without this check the comparison above would also pass if both names were empty.
    EXPECT_FALSE(m->Calculista.isEmpty());
}

TEST(ModeloProyecto, ResetThenResizeLeavesNothingOfThePreviousProject) {
    auto m = std::make_unique<ModeloProyecto>();
    ResultadosAnalisis r;
    LlenarAlgo(*m, r, 5);
    ValoresIniciales(*m, r);
    // The new count is smaller than the old one, so branches 1 to 3 all held data before the
    // reset. A resize alone would have kept that data; the blanks below depend on the reset having
    // emptied the arrays first.
    m->NumeroRamales = 3;
    RedimensioneVariables(*m);
    EXPECT_EQ(m->NumeroNodos, 4);
    EXPECT_EQ(m->NodoI.Ultimo(), 3);
    EXPECT_EQ(m->CotaPiso.Ultimo(), 4);
    // The first dimension is 30 whatever the branch count; the second follows the count.
    EXPECT_EQ(m->ClavePieza.UltimoK(), 30);
    EXPECT_EQ(m->ClavePieza.UltimoI(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(m->NodoI[i].isEmpty());
        EXPECT_TRUE(m->NodoJ[i].isEmpty());
        EXPECT_EQ(m->LongitudReal[i], 0.0);
        EXPECT_EQ(m->OpcionDiseno[i], 0);
        EXPECT_EQ(m->ValvulaR[i], 0.0);
        EXPECT_TRUE(m->ComentarioRamales[i].isEmpty());
        EXPECT_TRUE(m->Predimensionado[i].isEmpty());
        EXPECT_TRUE(m->Reduccion[i].isEmpty());
        EXPECT_EQ(m->NPiezas[i], 0);
        EXPECT_EQ(m->NConexiones[i], 0);
        EXPECT_EQ(m->ClavePieza(1, i), 0);
        EXPECT_TRUE(m->NombrePieza(1, i).isEmpty());
        EXPECT_FALSE(m->OpcionAutomatico(1, i));
        EXPECT_EQ(m->CotaPiso[i], 0.0);
    }
    EXPECT_TRUE(m->NombreNodo.Vacio());   // not touched by the resize
    EXPECT_TRUE(m->AlturaNodo.Vacio());
}

TEST(ModeloProyecto, ResizeKeepsBranchesThatRemain) {
    auto m = std::make_unique<ModeloProyecto>();
    ResultadosAnalisis r;
    LlenarAlgo(*m, r, 5);
    m->NumeroRamales = 3;
    RedimensioneVariables(*m);
    EXPECT_EQ(m->NumeroNodos, 4);
    EXPECT_EQ(m->NodoI.Ultimo(), 3);
    EXPECT_EQ(m->CotaPiso.Ultimo(), 4);
    // Still 5 + 1 from the fill, although the project now has 4 nodes: whoever changes the branch
    // count must size the node names and heights separately.
    EXPECT_EQ(m->NombreNodo.Ultimo(), 6);   // untouched
    EXPECT_EQ(m->AlturaNodo.Ultimo(), 6);
    // Growing back to 5 shows that the shrink really dropped branches 4 and 5: they return blank,
    // not with their former values.
    m->NumeroRamales = 5;
    RedimensioneVariables(*m);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(m->NodoI[i], QStringLiteral("I%1").arg(i));
        EXPECT_EQ(m->LongitudReal[i], i);
        EXPECT_EQ(m->ClavePieza(1, i), 5);
        EXPECT_EQ(m->NombreConexion(1, i), QStringLiteral("c"));
        EXPECT_TRUE(m->OpcionAutomatico(1, i));
        EXPECT_EQ(m->CotaPiso[i], i);
    }
    EXPECT_EQ(m->CotaPiso[4], 4.0);   // 0..N+1 kept at N = 3
    for (int i = 4; i <= 5; ++i) {
        EXPECT_TRUE(m->NodoI[i].isEmpty());
        EXPECT_EQ(m->LongitudReal[i], 0.0);
        EXPECT_EQ(m->NPiezas[i], 0);
        EXPECT_EQ(m->ClavePieza(1, i), 0);
        EXPECT_TRUE(m->NombrePieza(1, i).isEmpty());
        EXPECT_FALSE(m->OpcionAutomatico(1, i));
    }
    // Nodes 5 and 6 held 5 and 6, but the last index at 3 branches was 4, so both were cut off and
    // come back as zero.
    EXPECT_EQ(m->CotaPiso[5], 0.0);
    EXPECT_EQ(m->CotaPiso[6], 0.0);
    // a negative count is taken as none
    m->NumeroRamales = -4;
    // The resize also corrects the stored count: -4 becomes 0, and the node count follows as 0 + 1
    // = 1.
    RedimensioneVariables(*m);
    EXPECT_EQ(m->NumeroRamales, 0);
    EXPECT_EQ(m->NumeroNodos, 1);
    EXPECT_EQ(m->NodoI.Ultimo(), 0);
    EXPECT_EQ(m->CotaPiso.Ultimo(), 1);
}

TEST(ModeloProyecto, Heights) {
    auto m = std::make_unique<ModeloProyecto>();
    m->NumeroRamales = 2;
    RedimensioneVariables(*m);
    m->CotaPiso[1] = 30;
    m->CotaPiso[2] = 10;
    m->CotaPiso[3] = 13;
    // With option 2 the heights from node 2 on are measured from node 2: 10 - 10 = 0 and 13 - 10 =
    // 3. Node 1 keeps its own 30 instead of becoming 20.
    m->OpcionPresionInicial = 2;
    CalcularAlturasNodos(*m);
    // CalcularAlturasNodos sizes the array itself, since nothing before it did; the check stops
    // the test before it indexes an array of the wrong size.
    ASSERT_EQ(m->AlturaNodo.Ultimo(), 3);
    EXPECT_EQ(m->AlturaNodo[1], 30.0);
    EXPECT_EQ(m->AlturaNodo[2], 0.0);
    EXPECT_EQ(m->AlturaNodo[3], 3.0);
    // With option 1 node 1 is the reference for all three: 30 - 30 = 0, 10 - 30 = -20, 13 - 30 =
    // -17. The second call starts again from CotaPiso, not from the heights already worked out.
    m->OpcionPresionInicial = 1;
    CalcularAlturasNodos(*m);
    EXPECT_EQ(m->AlturaNodo[1], 0.0);
    EXPECT_EQ(m->AlturaNodo[2], -20.0);
    EXPECT_EQ(m->AlturaNodo[3], -17.0);
}
