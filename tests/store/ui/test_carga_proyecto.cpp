// Opening the current project for a screen: a value its box would refuse
// refuses the file with the field and value named; values read as their
// reset value are told.
#include "PruebasUi.h"

#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"
#include "store/ui/CargaProyecto.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace orv;

namespace {

// A project of one branch saved from the model, then changed by `sql`.
QString Proyecto1(const QTemporaryDir& dir, const char* sql) {
    const QString ruta = dir.filePath(QStringLiteral("carga.plm"));
    QFile::remove(ruta);
    EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv"), ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    auto m = std::make_unique<ModeloProyecto>();
    ResultadosAnalisis r;
    ValoresIniciales(*m, r);
    m->Archivo.Ruta = ruta;
    m->Valor2 = 2.09;
    m->NumeroRamales = 1;
    RedimensioneVariables(*m);
    m->NodoI[1] = QStringLiteral("A");
    m->NodoJ[1] = QStringLiteral("B");
    m->NPiezas[1] = 1;
    m->ClavePieza(1, 1) = 3;
    m->CantidadPieza(1, 1) = 2;
    EXPECT_TRUE(SalvarProyecto(*m));
    EXPECT_TRUE(m->Archivo.Base().Ejecutar(QString::fromUtf8(sql)));
    m->Archivo.Base().Cerrar();
    return ruta;
}

}  // namespace

TEST(CargueProyecto, ARefusedValueIsNamedAndToldValuesKeepTheirResetValue) {
    ElEntorno().SeparadorDecimal = QLatin1Char(',');
    ElEntorno().SeparadorMiles = QLatin1Char('.');
    QTemporaryDir dir;
    struct Caso {
        const char* sql;
        bool abre;
        int icono;
        const char* texto;
    } casos[] = {
        {"UPDATE DatosGenerales SET Valor2 = -5, OpcionPresionInicial = 1", false, 3,
         "Los Datos Generales tienen un valor fuera de rango:\nPresión Inicial = -5,00\n"
         "El Valor debe estar entre 0,00 y 9.999.999.999,99..."},
        // a value the chosen options do not use keeps its reset value
        {"UPDATE DatosGenerales SET Valor3 = -1, OpcionPresionInicial = 1", true, 2,
         "Los Datos Generales tienen un valor fuera de rango:\nPresión Mínima con Tanque Elevado = -1,00\n"
         "El Valor debe estar entre 0,00 y 9.999.999.999,99...\nSe Conserva el Valor Inicial ( 3,00 )..."},
        {"UPDATE DatosGenerales SET OpcionPresionInicial = 3", true, 2,
         "Los Datos Generales tienen una opción fuera de rango:\nOpcionPresionInicial = 3\n"
         "Se Conserva la Opción Inicial ( 0 )..."},
        {"UPDATE DatosPiezas SET Cantidad = -2", true, 2,
         "El Ramal 1 ( A - B ) tiene un valor fuera de rango:\nCantidad = -2\n"
         "El Valor debe estar entre 0 y 32.767...\nSe Conserva el Valor Inicial ( 0 )..."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        pruebas::ReinicieGuion();
        Guion().Mensaje(0);
        ModeloProyecto m;
        ResultadosAnalisis r;
        ValoresIniciales(m, r);
        m.Archivo.Ruta = Proyecto1(dir, c.sql);
        m.Archivo.Titulo = QStringLiteral("carga.plm");
        EXPECT_EQ(CargueProyecto(m), c.abre);
        ASSERT_EQ(Guion().Preguntas.size(), 1u);
        const Pregunta& p = Guion().Preguntas[0];
        EXPECT_EQ(p.Encabezado, QStringLiteral("Abrir Proyecto..."));
        EXPECT_EQ(p.Icono, c.icono);
        EXPECT_TRUE(p.Texto.contains(QString::fromUtf8(c.texto))) << p.Texto.toStdString();
        if (!c.abre) {
            EXPECT_EQ(m.Valor2, 0.0);   // a new project: nothing of the file
        }
        m.Archivo.Base().Cerrar();
    }
    // A file with every value in range opens without a word.
    pruebas::ReinicieGuion();
    ModeloProyecto m;
    ResultadosAnalisis r;
    ValoresIniciales(m, r);
    m.Archivo.Ruta = Proyecto1(dir, "UPDATE DatosGenerales SET Comentario = 'sin cambios'");
    ASSERT_TRUE(CargueProyecto(m));
    EXPECT_TRUE(Guion().Preguntas.empty());
    EXPECT_EQ(m.Valor2, 2.09);
    m.Archivo.Base().Cerrar();
    ElEntorno().SeparadorDecimal = QLatin1Char('.');
    ElEntorno().SeparadorMiles = QLatin1Char(',');
}
