// ArchivoProyectoPrueba.h — the fixture of the project file tests: a
// project file made from the template's SQL text in a folder of its own,
// a model to save into it, and fresh models loaded from it.
#pragma once

#include "AyudaPruebas.h"

#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include "platform/Entorno.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>

using namespace orv;


class ArchivoProyectoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ElEntorno().UsuarioPrograma = QStringLiteral("Ingeniera Prueba");
        ruta = dir.filePath(QStringLiteral("proyecto.plm"));
        orv::pruebas::CrearProyectoVacio(ruta);
        m = std::make_unique<ModeloProyecto>();
        r = std::make_unique<ResultadosAnalisis>();
        ValoresIniciales(*m, *r);
        m->Archivo.Ruta = ruta;
    }

    // A fresh model loaded from the file, as a command does it; `abre` and
    // `motivo` get whether the read succeeded and why not, `avisos` the
    // load's notices.
    std::unique_ptr<orv::ModeloProyecto> Cargar(const QString& archivo, bool* abre = nullptr, QString* motivo = nullptr,
                                           QStringList* avisos = nullptr) {
        auto c = std::make_unique<ModeloProyecto>();
        ResultadosAnalisis res;
        ValoresIniciales(*c, res);
        c->Archivo.Ruta = archivo;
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
        orv::pruebas::Ejecutar(otra, sql);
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
            const QByteArray antes = orv::pruebas::Huella(otra);
            bool abre = false;
            QString motivo;
            auto c = Cargar(otra, &abre, &motivo);
            const QString esperado = QString::fromUtf8(caso.motivo);
            EXPECT_EQ(abre, esperado.isEmpty()) << motivo.toStdString();
            EXPECT_TRUE(motivo.contains(esperado)) << motivo.toStdString();
            if (!abre) {
                EXPECT_EQ(c->NumeroRamales, 0);
                EXPECT_FALSE(c->Archivo.Base().EstaAbierta());
            } else if (abierto) {
                ASSERT_NO_FATAL_FAILURE(abierto(*c));
            }
            c->Archivo.Base().Cerrar();
            EXPECT_EQ(orv::pruebas::Huella(otra), antes);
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
    std::unique_ptr<orv::ModeloProyecto> m;
    std::unique_ptr<ResultadosAnalisis> r;
};
