// A node label retyped tramo by tramo over two sittings of the network
// data screen, through the main window's commands, with real keys in the
// tramo grid: the node's data, and the analysis, end as the unrenamed
// network's.
#include "NumerosExactos.h"
#include "PruebasUi.h"
#include "RedesPrueba.h"

#include "aqueduct/CalculoMalla.h"
#include "aqueduct/EdicionAcueducto.h"
#include "aqueduct/OrigenesNodos.h"
#include "aqueduct/VerificacionRed.h"
#include "aqueduct/ui/ComandosAcueducto.h"
#include "aqueduct/ui/DatosAcueducto.h"
#include "aqueduct/ui/EstadoPantallasAcu.h"
#include "building/entry/comandos/ComandosProyecto.h"
#include "platform/BaseDatos.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "shell/EstadoPrograma.h"
#include "shell/MenuPrincipal.h"
#include "shell/TablaComandos.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace orv;
using namespace orv::pruebas;
using namespace orv::pruebas;

namespace {

// The user clicks cell (col, fila) of the grid and types `texto` and Enter, key by key.
void Escriba(Spread& s, int col, int fila, const QString& texto) {
    s.ShowCell(col, fila);
    QTest::mouseClick(s.viewport(), Qt::LeftButton, {}, s.CellRect(col, fila).center());
    ASSERT_EQ(s.ActiveCol(), col);
    ASSERT_EQ(s.ActiveRow(), fila);
    QTest::keyClicks(&s, texto.left(1));
    QLineEdit* editor = s.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "no editor opened on " << col << ", " << fila;
    QTest::keyClicks(editor, texto.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A small looped network fed by the tank R, demands by node: eleven tramos
// over R and A to G and K.
ModeloAcueducto RedPequena() {
    ModeloAcueducto red;
    red.OpcionConsumo = 2;
    PongaTramos(red, {{"R", "A", 150, 0.2, 120}, {"A", "B", 200, 0.15}, {"B", "C", 180, 0.1}, {"C", "D", 220, 0.1},
                      {"D", "E", 200, 0.1}, {"E", "F", 150, 0.1}, {"F", "A", 250, 0.15}, {"B", "G", 120, 0.1},
                      {"G", "K", 160, 0.1}, {"E", "K", 140, 0.1}, {"R", "F", 300, 0.15}});
    PongaNodos(red, {{"R", 0, 100, 120}, {"A", 1.2, 85, 0}, {"B", 1.5, 86, 0}, {"C", 0.8, 88, 0}, {"D", 1.1, 90, 0},
                     {"E", 1.4, 91, 0}, {"F", 0.9, 87, 0}, {"G", 1.3, 92, 0}, {"K", 2.5, 95, 0}});
    return red;
}

// Node i of `despues` holds what node j of `antes` held: its data and its
// calculated results.
void MismoNodo(const ModeloAcueducto& despues, int i, const ModeloAcueducto& antes, int j) {
    EXPECT_PRED_FORMAT2(MismoReal, despues.ConsumoMedioNodo[i], antes.ConsumoMedioNodo[j]);
    EXPECT_PRED_FORMAT2(MismoReal, despues.CotaTerrenoNodo[i], antes.CotaTerrenoNodo[j]);
    EXPECT_EQ(CotaTerrenoVacia(despues, i), CotaTerrenoVacia(antes, j));
    EXPECT_PRED_FORMAT2(MismoReal, despues.CotaBombaEstanqueNodo[i], antes.CotaBombaEstanqueNodo[j]);
    EXPECT_PRED_FORMAT2(MismoReal, despues.CotaPiezometrica[i], antes.CotaPiezometrica[j]);
    EXPECT_PRED_FORMAT2(MismoReal, despues.CaudalNodo[i], antes.CaudalNodo[j]);
}

// Each tramo of `despues` carries the flow it carried in `antes`.
void MismosCaudales(const ModeloAcueducto& despues, const ModeloAcueducto& antes) {
    for (int t = 1; t <= antes.NumeroTramos; ++t)
        EXPECT_PRED_FORMAT2(MismoReal, despues.CaudalTramo[t], antes.CaudalTramo[t]) << t;
}

// A label typed over a tramo end: column 1 start (I), 2 end (J).
struct Tecleo {
    int tramo, columna;
    const char* etiqueta;
};

class RenombreEnDosSesiones : public MenuAcueductoPrueba {
protected:
    // "Editar" on the open network: the screen reads the file, the labels
    // are typed in the tramo grid, "Salvar", "Retorno".  Returns what the
    // screen said while the labels were typed.
    std::vector<Pregunta> Sesion(const std::vector<Tecleo>& tecleos) {
        ReinicieGuion();
        bool mostrada = false;
        Guion().AlMostrar([&](QWidget* w) {
            auto* d = qobject_cast<DatosAcueducto*>(w);
            ASSERT_NE(d, nullptr);
            mostrada = true;
            d->resize(1400, 900);
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
            QTest::mouseClick(d->Siguiente, Qt::LeftButton);
            ASSERT_EQ(d->Pagina(), 2);
            for (const Tecleo& t : tecleos) Escriba(*d->Spread1, t.columna, t.tramo, QString::fromUtf8(t.etiqueta));
            QTest::mouseClick(d->LSButton2, Qt::LeftButton);   // Salvar
            EXPECT_FALSE(ElAcueducto().DatosAcueductoModificados);
            QTest::mouseClick(d->LSButton3, Qt::LeftButton);   // Retorno
        });
        m->EjecuteProcedimiento(QStringLiteral("ACUModificarProyecto"));
        EXPECT_TRUE(mostrada);
        return Guion().Preguntas;
    }

    // "Abrir" with the file chosen in the dialog.
    void Abra(const QString& ruta) {
        ReinicieGuion();
        Guion().Archivo(ruta);
        m->EjecuteProcedimiento(QStringLiteral("ACUAbrirProyecto"));
        ASSERT_EQ(ElAcueducto().Archivo.Ruta, QFileInfo(ruta).absoluteFilePath());
    }
};

// Fault mended: the memory that the new label took the old one's place
// lived for one sitting only.  Retyped in one tramo, saved and the screen
// closed, then retyped in the others after "Editar" read the file again,
// the old label's data were dropped ("... que Conserva sus Propios Datos")
// although the new node had none: the analysis lost the node's demand, a
// tank its level.  Now a label typed into a node without data of its own
// passes its data there, whatever came between the steps.
TEST_F(RenombreEnDosSesiones, LosDatosPasanAlNodoNuevoSinDatos) {
    struct Caso {
        const char* nombre;
        bool maturin;                    // Maturín, demands by node; else the small network below
        std::vector<Tecleo> primera, segunda;
        std::map<QString, QString> renombres;   // new label -> old label
        bool reabraArchivo;              // "Abrir" the file again between the sittings
    };
    // The small network: tank R ends tramos 1 and 11; K ends tramos 9 and 10.
    ModeloAcueducto pequena = RedPequena();
    const Caso casos[] = {
        // A1 ends tramos 1 (J), 3 and 4 (I); the tank TQ-1 starts tramo 2.
        {"maturin", true, {{1, 2, "DD"}, {2, 1, "TQ-9"}}, {{3, 1, "DD"}, {4, 1, "DD"}}, {{"DD", "A1"}, {"TQ-9", "TQ-1"}},
         false},
        {"maturinReabierta", true, {{1, 2, "DD"}, {2, 1, "TQ-9"}}, {{3, 1, "DD"}, {4, 1, "DD"}},
         {{"DD", "A1"}, {"TQ-9", "TQ-1"}}, true},
        {"tanqueEnDosTramos", false, {{9, 2, "K1"}, {1, 1, "R2"}}, {{10, 2, "K1"}, {11, 1, "R2"}},
         {{"K1", "K"}, {"R2", "R"}}, false},
        {"tanqueEnDosTramosReabierta", false, {{9, 2, "K1"}, {1, 1, "R2"}}, {{10, 2, "K1"}, {11, 1, "R2"}},
         {{"K1", "K"}, {"R2", "R"}}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString archivo = QDir(redes).filePath(QString::fromLatin1(c.nombre) + QStringLiteral(".acu"));
        if (c.maturin) {
            QFile::remove(archivo);
            ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Maturin.orv"), archivo));
            QFile(archivo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            Conexion con;
            ASSERT_TRUE(con.Abrir(archivo));
            ASSERT_TRUE(con.Ejecutar(QStringLiteral("UPDATE Generales SET OpcionConsumo = 2")));
        } else {
            QFile::remove(archivo);
            ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Malla.orv"), archivo));
            QFile(archivo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            ModeloAcueducto red = pequena;
            red.Archivo.Ruta = archivo;
            ASSERT_TRUE(SalvarProyectoAcueducto(red).Correcto);
        }
        ModeloAcueducto antes;
        ASSERT_NO_FATAL_FAILURE(RedResuelta(archivo, antes));
        ASSERT_GE(antes.NumeroFuentes, 1);

        Abra(archivo);
        Sesion(c.primera);
        if (c.reabraArchivo) Abra(archivo);
        const std::vector<Pregunta> dicho = Sesion(c.segunda);
        for (const Pregunta& p : dicho) {
            EXPECT_FALSE(p.Texto.contains(QStringLiteral("Propios Datos"))) << p.Texto.toStdString();
            EXPECT_FALSE(p.Texto.contains(QStringLiteral("se Descartan"))) << p.Texto.toStdString();
        }

        // The file holds the renamed nodes with the old ones' data, and
        // solves as before, node by node and tramo by tramo.
        ModeloAcueducto despues;
        ASSERT_NO_FATAL_FAILURE(RedResuelta(archivo, despues));
        ASSERT_EQ(despues.NumeroNodosAcu, antes.NumeroNodosAcu);
        auto anterior = [&c](const QString& etiqueta) {
            for (const auto& [nueva, vieja] : c.renombres)
                if (vieja == etiqueta) return nueva;
            return etiqueta;
        };
        for (int j = 1; j <= antes.NumeroNodosAcu; ++j) {
            const QString etiqueta = anterior(antes.NombreNodoAcu[j]);
            SCOPED_TRACE(etiqueta.toStdString());
            const int i = NumeroDe(despues, etiqueta);
            ASSERT_GE(i, 1);
            MismoNodo(despues, i, antes, j);
        }
        MismosCaudales(despues, antes);
        // The renamed tank is still the network's source.
        ASSERT_EQ(despues.NumeroFuentes, antes.NumeroFuentes);
        for (int f = 1; f <= antes.NumeroFuentes; ++f)
            EXPECT_EQ(despues.NombreNodoAcu[despues.NodoFuente[f]], anterior(antes.NombreNodoAcu[antes.NodoFuente[f]]));
    }
}

}  // namespace

namespace {

// Fault mended: a network file with a tab, a line break or a NUL inside a
// tramo's label was refused without saying at which end of the tramo.  Now
// "Editar" names the tramo and its end, as for a label too long.
TEST_F(RenombreEnDosSesiones, EtiquetaConCaracteresDeControlNombraElTramoYSuExtremo) {
    const struct {
        const char* sql;
        const char* dicho;
    } casos[] = {
        {"UPDATE Tramos SET Inicio = 'A' || char(9) || 'B' WHERE Numero = 2",
         "El Tramo 2, en su Nodo Inicial ( I ), tiene una etiqueta con caracteres de control (tabulador, salto de "
         "línea...): «A\\tB».\nUna etiqueta es una sola línea de texto."},
        {"UPDATE Tramos SET Final = 'E' || char(13) || char(10) WHERE Numero = 3",
         "El Tramo 3, en su Nodo Final ( J ), tiene una etiqueta con caracteres de control"},
        {"UPDATE Tramos SET Final = 'E' || char(0) WHERE Numero = 4",
         "El Tramo 4, en su Nodo Final ( J ), tiene una etiqueta con caracteres de control"},
        {"UPDATE Tramos SET Final = hex(zeroblob(150)) WHERE Numero = 5",
         "El Tramo 5, en su Nodo Final ( J ), tiene una etiqueta de 300 caracteres: el máximo es 255."},
    };
    int k = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        const QString archivo = QDir(redes).filePath(QStringLiteral("etiqueta%1.acu").arg(++k));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Maturin.orv"), archivo));
        QFile(archivo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        {
            Conexion con;
            ASSERT_TRUE(con.Abrir(archivo));
            ASSERT_TRUE(con.Ejecutar(QString::fromUtf8(c.sql)));
        }
        Abra(archivo);
        ReinicieGuion();
        Guion().Mensaje(0);
        Guion().AlMostrar([](QWidget* w) { w->close(); });
        m->EjecuteProcedimiento(QStringLiteral("ACUModificarProyecto"));
        EXPECT_EQ(Guion().AccionesPendientes(), 1) << "the screen was shown";
        ASSERT_EQ(Guion().Preguntas.size(), 1u);
        const Pregunta& p = Guion().Preguntas[0];
        EXPECT_EQ(p.Encabezado, QStringLiteral("Error en Lectura de Datos..."));
        EXPECT_TRUE(p.Texto.contains(QString::fromUtf8(c.dicho))) << p.Texto.toStdString();
    }
}

}  // namespace

namespace {

// Fault mended: the memory that a node took a label's place (B2 typed over
// B at two of B's three tramo ends) lived within one sitting: when B then
// left its last tramo by "Eliminar", a lower tramo count or an insert and a
// retype, B2 got B's demand and ground in one sitting and nothing after a
// save and a reopen.  The file keeps that memory now: each row of steps
// ends the same, node by node and in the analysis, done at once or with a
// save and a reopen between its two steps.
TEST(RenombreEnSesiones, CadaEdicionTerminaIgualEnUnaOVariasSesiones) {
    CarpetaRedes carpeta;
    // B ends tramo 2 and starts tramos 3 and 8; the tank R starts tramos 1 and 11.
    ModeloAcueducto red = RedPequena();
    using Paso = std::function<void(ModeloAcueducto&)>;
    // The edits as the data screen makes them, each followed by its numbering.
    auto teclee = [](int tramo, int columna, const char* etiqueta) -> Paso {
        return [=](ModeloAcueducto& m) {
            (columna == 1 ? m.InicioTramo : m.FinalTramo)[tramo] = QString::fromUtf8(etiqueta);
            RecalculeNodos(m);
        };
    };
    auto elimine = [](int tramo) -> Paso {
        return [=](ModeloAcueducto& m) {
            ASSERT_TRUE(EliminarTramo(m, tramo));
            RecalculeNodos(m);
        };
    };
    auto cuente = [](int n) -> Paso {
        return [=](ModeloAcueducto& m) {
            CambieNumeroTramos(m, n, m.CoeficienteCAcu);
            RecalculeNodos(m);
        };
    };
    auto inserte = [](int posicion) -> Paso {
        return [=](ModeloAcueducto& m) {
            ASSERT_TRUE(InserteTramo(m, posicion, m.CoeficienteCAcu));
            RecalculeNodos(m);
        };
    };
    // The tramo inserted at `t` typed in whole, from D to G.
    auto llene = [](int t) -> Paso {
        return [=](ModeloAcueducto& m) {
            m.InicioTramo[t] = QStringLiteral("D");
            m.FinalTramo[t] = QStringLiteral("G");
            m.LongitudTramo[t] = 130;
            m.DiametroTramo[t] = 0.1;
            RecalculeNodos(m);
        };
    };
    auto pasos = [](std::initializer_list<Paso> l) -> Paso {
        return [v = std::vector<Paso>(l)](ModeloAcueducto& m) {
            for (const Paso& p : v) p(m);
        };
    };
    const Paso bEnDos = pasos({teclee(2, 2, "B2"), teclee(3, 1, "B2")});
    struct Caso {
        const char* nombre;
        Paso primero, segundo;
        const char* nuevo;   // the node that takes the place of
        const char* viejo;   // this one
    };
    const Caso casos[] = {
        {"tecleo", bEnDos, teclee(8, 1, "B2"), "B2", "B"},
        {"eliminar", bEnDos, elimine(8), "B2", "B"},
        {"menosTramos", bEnDos, cuente(7), "B2", "B"},
        // A tramo inserted before tramo 8 moves its ends to 9, where B is retyped.
        {"insertarYTeclear", bEnDos, pasos({inserte(8), teclee(9, 1, "B2"), llene(8)}), "B2", "B"},
        // The tank: R2 typed at one of R's two ends, the other's tramo deleted.
        {"tanqueEliminar", teclee(1, 1, "R2"), elimine(11), "R2", "R"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // One sitting, and a save and a reopen between the steps.
        QString archivos[2];
        for (int sesiones = 1; sesiones <= 2; ++sesiones) {
            archivos[sesiones - 1] = carpeta.Guarde(red, QStringLiteral("red%1.acu").arg(++n));
            ModeloAcueducto m;
            m.Archivo.Ruta = archivos[sesiones - 1];
            ASSERT_TRUE(LeerProyectoAcueducto(m).Correcto);
            RecalculeNodos(m);
            ASSERT_NO_FATAL_FAILURE(c.primero(m));
            if (sesiones == 2) {
                ASSERT_TRUE(SalvarProyectoAcueducto(m).Correcto);
                m = ModeloAcueducto{};
                m.Archivo.Ruta = archivos[1];
                ASSERT_TRUE(LeerProyectoAcueducto(m).Correcto);
                RecalculeNodos(m);
            }
            ASSERT_NO_FATAL_FAILURE(c.segundo(m));
            const ResultadoArchivo r = SalvarProyectoAcueducto(m);
            ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
        }
        ModeloAcueducto una, dos;
        ASSERT_NO_FATAL_FAILURE(RedResuelta(archivos[0], una));
        ASSERT_NO_FATAL_FAILURE(RedResuelta(archivos[1], dos));
        // The new node holds the old one's data.
        const int k = NumeroDe(una, QString::fromUtf8(c.nuevo));
        const int j = NumeroDe(red, QString::fromUtf8(c.viejo));
        ASSERT_GE(k, 1);
        ASSERT_GE(j, 1);
        for (int i = 1; i <= una.NumeroNodosAcu; ++i) EXPECT_NE(una.NombreNodoAcu[i], QString::fromUtf8(c.viejo));
        EXPECT_PRED_FORMAT2(MismoReal, una.ConsumoMedioNodo[k], red.ConsumoMedioNodo[j]);
        EXPECT_PRED_FORMAT2(MismoReal, una.CotaTerrenoNodo[k], red.CotaTerrenoNodo[j]);
        EXPECT_PRED_FORMAT2(MismoReal, una.CotaBombaEstanqueNodo[k], red.CotaBombaEstanqueNodo[j]);
        // Whatever came between the steps, node by node and tramo by tramo.
        ASSERT_EQ(dos.NumeroNodosAcu, una.NumeroNodosAcu);
        ASSERT_EQ(dos.NumeroTramos, una.NumeroTramos);
        for (int i = 1; i <= una.NumeroNodosAcu; ++i) {
            SCOPED_TRACE(una.NombreNodoAcu[i].toStdString());
            ASSERT_EQ(dos.NombreNodoAcu[i], una.NombreNodoAcu[i]);
            MismoNodo(dos, i, una, i);
        }
        MismosCaudales(dos, una);
    }
}

}  // namespace

namespace {

// The labels of `tecleos` typed over their tramo ends, as the data screen
// types them, each followed by its numbering.
void Teclee(ModeloAcueducto& m, const std::vector<Tecleo>& tecleos) {
    for (const Tecleo& t : tecleos) {
        (t.columna == 1 ? m.InicioTramo : m.FinalTramo)[t.tramo] = QString::fromUtf8(t.etiqueta);
        RecalculeNodos(m);
    }
}

// A network file written before the file kept the memory of renames has no
// OrigenNodos table: the node that took a label's place at some of its
// tramo ends, saved in such a file and opened again, is found from the
// tramo ends alone when the label leaves its last one.  Each row: the first
// sitting saved and its table dropped (an older file), the file opened
// again and the last end typed; the new node holds the old one's demand,
// ground and level, and the network solves node by node as with the same
// steps in one sitting.
TEST(RenombreEnSesiones, ArchivoSinMemoriaDeRenombresTerminaComoEnUnaSesion) {
    CarpetaRedes carpeta;
    struct Caso {
        const char* nombre;
        bool maturin;   // Maturín, demands by node; else the small network
        std::vector<Tecleo> primera, segunda;
        const char* nuevo;   // the node that takes the place of
        const char* viejo;   // this one
    };
    const Caso casos[] = {
        // A1 ends tramos 1 (J), 3 and 4 (I).
        {"maturin", true, {{1, 2, "DD"}, {3, 1, "DD"}}, {{4, 1, "DD"}}, "DD", "A1"},
        // B ends tramo 2 and starts tramos 3 and 8.
        {"nodo", false, {{2, 2, "B2"}, {3, 1, "B2"}}, {{8, 1, "B2"}}, "B2", "B"},
        // The tank R starts tramos 1 and 11: its level goes with it.
        {"tanque", false, {{1, 1, "R2"}}, {{11, 1, "R2"}}, "R2", "R"},
    };
    const QString tabla = QLatin1String(TablaOrigenesNodos);
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto archivoNuevo = [&] {
            const QString nombre = QStringLiteral("vieja%1.acu").arg(++n);
            if (!c.maturin) return carpeta.Guarde(RedPequena(), nombre);
            const QString ruta = carpeta.Copia(QStringLiteral("Maturin.orv"), nombre);
            Conexion con;
            EXPECT_TRUE(con.Abrir(ruta));
            EXPECT_TRUE(con.Ejecutar(QStringLiteral("UPDATE Generales SET OpcionConsumo = 2")));
            return ruta;
        };
        auto abra = [](const QString& ruta, ModeloAcueducto& m) {
            m = ModeloAcueducto{};
            m.Archivo.Ruta = ruta;
            const ResultadoArchivo r = LeerProyectoAcueducto(m);
            ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
            RecalculeNodos(m);
        };
        auto salve = [](ModeloAcueducto& m) {
            const ResultadoArchivo r = SalvarProyectoAcueducto(m);
            ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
        };
        const QString una = archivoNuevo(), dos = archivoNuevo();
        ModeloAcueducto antes;
        ASSERT_NO_FATAL_FAILURE(RedResuelta(una, antes));
        ModeloAcueducto m;
        ASSERT_NO_FATAL_FAILURE(abra(una, m));
        Teclee(m, c.primera);
        Teclee(m, c.segunda);
        ASSERT_NO_FATAL_FAILURE(salve(m));

        ASSERT_NO_FATAL_FAILURE(abra(dos, m));
        Teclee(m, c.primera);
        ASSERT_NO_FATAL_FAILURE(salve(m));
        {
            Conexion con;
            ASSERT_TRUE(con.Abrir(dos));
            ASSERT_TRUE(con.Ejecutar(QStringLiteral("DROP TABLE IF EXISTS ") + tabla));
            ASSERT_FALSE(con.ExisteTabla(tabla));
        }
        ASSERT_NO_FATAL_FAILURE(abra(dos, m));
        Teclee(m, c.segunda);
        ASSERT_NO_FATAL_FAILURE(salve(m));

        ModeloAcueducto enUna, enDos;
        ASSERT_NO_FATAL_FAILURE(RedResuelta(una, enUna));
        ASSERT_NO_FATAL_FAILURE(RedResuelta(dos, enDos));
        const int k = NumeroDe(enDos, QString::fromUtf8(c.nuevo));
        const int j = NumeroDe(antes, QString::fromUtf8(c.viejo));
        ASSERT_GE(k, 1);
        ASSERT_GE(j, 1);
        for (int i = 1; i <= enDos.NumeroNodosAcu; ++i) EXPECT_NE(enDos.NombreNodoAcu[i], QString::fromUtf8(c.viejo));
        EXPECT_EQ(enDos.ConsumoMedioNodo[k], antes.ConsumoMedioNodo[j]);
        EXPECT_EQ(enDos.CotaTerrenoNodo[k], antes.CotaTerrenoNodo[j]);
        EXPECT_EQ(enDos.CotaBombaEstanqueNodo[k], antes.CotaBombaEstanqueNodo[j]);
        ASSERT_EQ(enDos.NumeroNodosAcu, enUna.NumeroNodosAcu);
        for (int i = 1; i <= enUna.NumeroNodosAcu; ++i) {
            SCOPED_TRACE(enUna.NombreNodoAcu[i].toStdString());
            ASSERT_EQ(enDos.NombreNodoAcu[i], enUna.NombreNodoAcu[i]);
            MismoNodo(enDos, i, enUna, i);
        }
        MismosCaudales(enDos, enUna);
    }
}

}  // namespace
