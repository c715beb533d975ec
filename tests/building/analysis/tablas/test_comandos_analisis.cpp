// The results screen's commands on a project file made from the template:
// the full analysis with its tables, Diámetros, valve and diameter edits,
// the elevated-tank commands and the branch comment.
#include "building/analysis/tablas/ComandosAnalisis.h"

#include "ProyectoPrueba.h"

#include "platform/RoundOrv.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace orv;
using namespace orv::analisis;

namespace {

class ComandosAnalisis : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ruta_ = dir_.filePath(QStringLiteral("arbol.plm"));
        // A-B riser, B-C, C-D, and B-E leaving the tee B (node 2).
        m_ = orv::pruebas::Modelo(4);
        orv::pruebas::Ramal(m_, 1, "A", "B", 10, 0);
        orv::pruebas::Ramal(m_, 2, "B", "C", 5, 2);
        orv::pruebas::Ramal(m_, 3, "C", "D", 4, 3);
        orv::pruebas::Ramal(m_, 4, "B", "E", 6, 4);
        m_.AlturaNodo(3) = 3;    // C above B
        m_.AlturaNodo(4) = 6;    // D above C
        m_.AlturaNodo(5) = -2;   // E below B
    }

    void Abrir() { ASSERT_TRUE(orv::pruebas::CrearArchivo(m_, ruta_)); }

    void Analizar() {
        Abrir();
        EstadoAnalisis e = AnaliceProyecto(m_, r_, p_);
        ASSERT_TRUE(e) << e.Mensaje.Texto.toStdString();
    }

    QString Campo(int ramal, const char* campo) { return orv::pruebas::CampoRamal(ruta_, ramal, QString::fromUtf8(campo)); }

    QTemporaryDir dir_;
    QString ruta_;
    ModeloProyecto m_;
    ResultadosAnalisis r_;
    PantallaAnalisis p_;
};

}  // namespace

TEST_F(ComandosAnalisis, AnalisisLlenaLasCuatroTablasYEscribeLosDiametros) {
    Analizar();
    EXPECT_EQ(p_.predimensionado.Filas(), 4);
    EXPECT_EQ(p_.unidades.tabla.Filas(), 4);
    EXPECT_EQ(p_.longitudes.tabla.Filas(), p_.longitudes.filasRamal(1) + p_.longitudes.filasRamal(2) +
                                                 p_.longitudes.filasRamal(3) + p_.longitudes.filasRamal(4));
    EXPECT_EQ(p_.perdidas.Filas(), 4);
    // empty labels took the theoretical ones, in the file too
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(m_.Predimensionado(i), r_.DiametroTeoricoTexto(i));
        EXPECT_EQ(Campo(i, "Predimensionado"), r_.DiametroTeoricoTexto(i));
        EXPECT_EQ(p_.predimensionado.En(7, i).fondo, ColorBlanco);
    }
    // the fixture-units table starts with the last branch
    EXPECT_EQ(p_.unidades.tabla.En(9, 1).numero, 4);
    EXPECT_EQ(p_.unidades.tabla.En(7, 4).numero, 9);   // branch 1 carries 2 + 3 + 4
    // the critical row is the lowest available pressure
    int critica = 0;
    for (int i = 1; i <= 4; ++i)
        if (p_.perdidas.En(15, i).fondo == ColorNodoCritico && p_.perdidas.En(15, i).conFondo) critica = i;
    ASSERT_GT(critica, 0);
    for (int i = 1; i <= 4; ++i) EXPECT_GE(p_.perdidas.En(15, i).numero, p_.perdidas.En(15, critica).numero);
    EXPECT_EQ(r_.NombreNodoCritico, m_.NodoJ(critica));
    EXPECT_TRUE(ResultadosVigentes(m_, r_));
}

TEST_F(ComandosAnalisis, ErrorDeNumeracionDetieneElAnalisisSinTablas) {
    orv::pruebas::Ramal(m_, 3, "C", "C", 4, 3);
    Abrir();
    EstadoAnalisis e = AnaliceProyecto(m_, r_, p_);
    EXPECT_FALSE(e);
    EXPECT_EQ(e.Mensaje.Encabezado, QStringLiteral("Error en la Numeración..."));
    EXPECT_EQ(p_.predimensionado.Filas(), 0);
    EXPECT_EQ(p_.unidades.tabla.Filas(), 0);
    EXPECT_EQ(p_.longitudes.tabla.Filas(), 0);
    EXPECT_EQ(p_.perdidas.Filas(), 0);
}

// The analysis says how far it has gone: from nothing, only forward, to the
// whole when it ends; a numbering error stops it short of the end.
TEST_F(ComandosAnalisis, AnalisisAvisaSuAvanceHastaElFinal) {
    Abrir();
    for (const bool conError : {false, true}) {
        SCOPED_TRACE(conError ? "numbering error" : "whole chain");
        if (conError) orv::pruebas::Ramal(m_, 3, "C", "C", 4, 3);
        std::vector<std::pair<qint64, qint64>> oidos;
        const EstadoAnalisis e =
            AnaliceProyecto(m_, r_, p_, [&](qint64 hecho, qint64 total) { oidos.emplace_back(hecho, total); });
        EXPECT_EQ(static_cast<bool>(e), !conError);
        ASSERT_FALSE(oidos.empty());
        EXPECT_EQ(oidos.front().first, 0);
        for (std::size_t k = 1; k < oidos.size(); ++k) {
            EXPECT_GT(oidos[k].second, 0);
            EXPECT_EQ(oidos[k].second, oidos.front().second);
            EXPECT_GE(oidos[k].first, oidos[k - 1].first) << "report " << k;
        }
        if (conError) {
            EXPECT_LT(oidos.back().first, oidos.back().second);
        } else {
            // Every stage and table is heard, and the last report is the whole.
            EXPECT_GE(oidos.size(), 11u);
            EXPECT_EQ(oidos.back().first, oidos.back().second);
        }
    }
}

TEST_F(ComandosAnalisis, DiametrosIgualaAsumidosYArchivo) {
    m_.Predimensionado(2) = QStringLiteral("2");
    Analizar();
    ASSERT_EQ(m_.Predimensionado(2), "2");
    EXPECT_EQ(p_.predimensionado.En(7, 2).fondo, ColorTotales);
    ASSERT_TRUE(IgualeDiametrosTeoricos(m_, r_));
    EXPECT_EQ(ColoquePredimensionado(m_, r_).En(8, 2).numero, r_.VelocidadTeorica(2));
    ASSERT_TRUE(RecalculeDesdeLongitudes(m_, r_));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(m_.Predimensionado(i), r_.DiametroTeoricoTexto(i));
        EXPECT_EQ(r_.DiametroAsumido(i), r_.DiametroTeorico(i));
        EXPECT_EQ(Campo(i, "Predimensionado"), r_.DiametroTeoricoTexto(i));
    }
    EXPECT_EQ(ColoquePredimensionado(m_, r_).En(7, 2).fondo, ColorBlanco);
}

TEST_F(ComandosAnalisis, ValvulaBajaLaPresionAguasAbajoYSeGuarda) {
    Analizar();
    const double antes4 = r_.PresionDisponible(3);
    const double antes5 = r_.PresionDisponible(4);
    ASSERT_TRUE(FijeValvula(m_, r_, 2, 5.0));
    EXPECT_EQ(m_.ValvulaR(2), 5.0);
    EXPECT_EQ(Campo(2, "ValvulaR").toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(r_.PresionDisponible(3), antes4 - 5.0);   // D lies below the valve
    EXPECT_DOUBLE_EQ(r_.PresionDisponible(4), antes5);         // E does not
    TablaResultados t = ColoquePerdidasPresiones(m_, r_, 2);
    EXPECT_EQ(t.En(14, 2).numero, 5.0);
    EXPECT_EQ(t.filaActiva, 2);
}

TEST_F(ComandosAnalisis, ValvulaInvalidaNoCambiaNada) {
    Analizar();
    for (double v : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e12}) {
        EXPECT_FALSE(FijeValvula(m_, r_, 2, v)) << v;
        EXPECT_EQ(m_.ValvulaR(2), 0.0);
        EXPECT_EQ(Campo(2, "ValvulaR").toDouble(), 0.0);
    }
    // a branch outside the table changes nothing and is no error
    EXPECT_TRUE(FijeValvula(m_, r_, 9, 3.0));
}

TEST_F(ComandosAnalisis, DiametroAsumidoElegidoRecalculaReduccionesYArchivo) {
    Analizar();
    ASSERT_TRUE(FijeDiametroAsumido(m_, r_, 3, QStringLiteral(" 2\" ")));
    ASSERT_TRUE(RecalculeDesdeLongitudes(m_, r_));
    EXPECT_EQ(m_.Predimensionado(3), "2");
    EXPECT_EQ(r_.DiametroAsumido(3), 2.0);
    EXPECT_EQ(Campo(3, "Predimensionado"), "2");
    EXPECT_TRUE(r_.LongitudReduccion(3) > 0.0);   // 2" fed by a smaller branch
    EXPECT_EQ(Campo(3, "Reduccion"), r_.TextoReduccion(3));
    EXPECT_EQ(EtiquetaDeCelda(QStringLiteral("1 1/4\"")), "1 1/4");
    EXPECT_EQ(EtiquetaDeCelda(QStringLiteral("3/4")), "3/4");
    EXPECT_EQ(EtiquetaDeCelda(QStringLiteral("\"")), "");
}

TEST_F(ComandosAnalisis, FalloDelArchivoDejaModeloYResultadosComoEstaban) {
    Analizar();
    ASSERT_TRUE(m_.Archivo.Base().Ejecutar(QStringLiteral("DROP TABLE DatosRamales")));
    const QString etiqueta = m_.Predimensionado(3);
    const double diametro = r_.DiametroAsumido(3);
    const double presion = r_.PresionDisponible(3);

    EstadoAnalisis e = FijeValvula(m_, r_, 2, 5.0);
    EXPECT_FALSE(e);
    EXPECT_EQ(e.Mensaje.Encabezado, QStringLiteral("Error en el Archivo del Proyecto..."));
    EXPECT_EQ(m_.ValvulaR(2), 0.0);
    EXPECT_FALSE(FijeDiametroAsumido(m_, r_, 3, QStringLiteral("2\"")));
    EXPECT_EQ(m_.Predimensionado(3), etiqueta);
    EXPECT_EQ(r_.DiametroAsumido(3), diametro);
    EXPECT_FALSE(IgualeDiametrosTeoricos(m_, r_));
    EXPECT_FALSE(GuardeComentario(m_, 1, QStringLiteral("x")));
    EXPECT_TRUE(m_.ComentarioRamales(1).isEmpty());
    EXPECT_EQ(r_.PresionDisponible(3), presion);
}

// Results computed for four branches never serve a model of five.
TEST_F(ComandosAnalisis, ResultadosDeOtroNumeroDeRamalesNoSeEditan) {
    Analizar();
    ModeloProyecto cinco = orv::pruebas::Modelo(5);
    cinco.Archivo.Base() = std::move(m_.Archivo.Base());
    EXPECT_FALSE(ResultadosVigentes(cinco, r_));
    EXPECT_FALSE(FijeValvula(cinco, r_, 5, 1.0));
    EXPECT_FALSE(FijeDiametroAsumido(cinco, r_, 5, QStringLiteral("1\"")));
    EXPECT_FALSE(IgualeDiametrosTeoricos(cinco, r_));
    EXPECT_FALSE(CalculePerdidasAltura(cinco, r_, 10.0));
    EXPECT_FALSE(CalculeAlturaTanque(cinco, r_));
    EXPECT_EQ(Campo(4, "ValvulaR").toDouble(), 0.0);
}

// "Calcular Pérdidas": every node takes its pressure from the true start
// node of its branch, heights included, on a branched network.
TEST_F(ComandosAnalisis, CalcularPerdidasConAlturaFijadaEnRedRamificada) {
    m_.OpcionPresionInicial = 2;
    Analizar();
    ASSERT_TRUE(CalculePerdidasAltura(m_, r_, 12.0));
    EXPECT_EQ(m_.LongitudReal(1), 12.0);
    EXPECT_EQ(m_.AlturaNodo(1), 12.0);
    EXPECT_EQ(r_.PresionNodo(1), 0.0);
    EXPECT_EQ(r_.PerdidaRamal(1), RoundOrv((12.0 + r_.LongitudEquivalenteRamal(1)) * r_.PerdidaUnitaria(1), 2));
    ASSERT_EQ(r_.NodoInicioRamal(4), 2);
    for (int i = 1; i <= 4; ++i) {
        const int a = r_.NodoInicioRamal(i), b = r_.NodoFinRamal(i);
        EXPECT_DOUBLE_EQ(r_.PresionNodo(b),
                         r_.PresionNodo(a) - r_.PerdidaRamal(i) - (m_.AlturaNodo(b) - m_.AlturaNodo(a)))
            << "branch " << i;
        EXPECT_DOUBLE_EQ(r_.PresionFinalRamal(i), r_.PresionNodo(b));
    }
    // the table's available pressure at D (a leaf after a rising branch)
    TablaResultados t = ColoquePerdidasPresiones(m_, r_);
    EXPECT_DOUBLE_EQ(t.En(15, 3).numero, r_.PresionNodo(4));
    // a height of 0: branch 1 loses only its equivalent length
    ASSERT_TRUE(CalculePerdidasAltura(m_, r_, 0.0));
    EXPECT_EQ(r_.PerdidaRamal(1), RoundOrv(r_.LongitudEquivalenteRamal(1) * r_.PerdidaUnitaria(1), 2));
    // a negative or undefined height is refused and changes nothing
    for (double h : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(CalculePerdidasAltura(m_, r_, h));
        EXPECT_EQ(m_.LongitudReal(1), 0.0);
    }
}

TEST_F(ComandosAnalisis, CalcularLaAlturaDejaLaAlturaDelTanque) {
    m_.OpcionPresionInicial = 2;
    m_.Valor3 = 3;
    Analizar();
    const double h = m_.LongitudReal(1);
    ASSERT_TRUE(CalculePerdidasAltura(m_, r_, 40.0));
    ASSERT_TRUE(CalculeAlturaTanque(m_, r_));
    EXPECT_TRUE(std::isfinite(m_.LongitudReal(1)));
    EXPECT_NEAR(m_.LongitudReal(1), h, 0.05);
    EXPECT_EQ(m_.AlturaNodo(1), m_.LongitudReal(1));
}

TEST_F(ComandosAnalisis, ComentarioRecortadoEnModeloYArchivo) {
    Analizar();
    ASSERT_TRUE(GuardeComentario(m_, 2, QStringLiteral("  llave de paso  ")));
    EXPECT_EQ(m_.ComentarioRamales(2), "llave de paso");
    EXPECT_EQ(Campo(2, "Comentario"), "llave de paso");
    ASSERT_TRUE(GuardeComentario(m_, 2, QStringLiteral("   ")));
    EXPECT_EQ(m_.ComentarioRamales(2), "");
    EXPECT_EQ(Campo(2, "Comentario"), "");   // an empty text, not Null
}
