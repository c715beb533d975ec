// The general reports' test fixture: a work database and a project copied
// from the templates, saved projects made to measure, and the small readers
// the tests share.
#pragma once

#include "ApoyoReportes.h"
#include "EdificioEjemplo.h"
#include "LectoresExternos.h"

#include "platform/BaseDatos.h"
#include "platform/Formatos.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/ReportesGenerales.h"

#include <QBuffer>
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

namespace reportes_generales_prueba {

using namespace orv;
using namespace orv::reportes;

using orv::pruebas::Rejilla;

// ORV_PROGRAM_DIR must expand to a string literal, since it is joined to the folder name at
// compile time.
inline QString RutaPlantilla(const QString& nombre) { return QStringLiteral(ORV_PROGRAM_DIR "/Reportes/") + nombre; }

// Every row of a table as "a|b|c" texts (Null as "~"), in stored order.
inline QStringList Filas(const QString& base, const QString& sql) { return orv::pruebas::FilasConsulta(base, sql, QStringLiteral("~")); }

// googletest builds a new fixture for each test, so each one writes to its own copies in dir_.
// SetUp makes the two databases and fills the example building; the helpers then add source
// projects or turn a template into a placed report or an exported file.
class ReportesGenerales : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and googletest then skips the test body.
        ASSERT_TRUE(dir_.isValid());
        trabajo_ = Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo.mdb"));
        proyecto_ = Copie(QStringLiteral("ProyectoReportes.orv"), QStringLiteral("Proyecto.mdb"));
        orv::pruebas::EncabezadoEjemplo(e_, m_);
    }

    QString Copie(const QString& plantilla, const QString& nombre) {
        return orv::pruebas::CopiePlantilla(plantilla, dir_.filePath(nombre));
    }

    // A saved project file with `ramales` branches, one fixture and one
    // fitting per branch, and a picture for fixture key 3.
    QString Proyecto(const QString& nombre, const QString& titulo, int ramales, bool datosGenerales = true) {
        const QString ruta = Copie(QStringLiteral("Proyecto.orv"), nombre);
        Conexion c;
        // The checks here are EXPECT because ASSERT needs a function returning void; after a
        // failure the remaining inserts still run.
        EXPECT_TRUE(c.Abrir(ruta));
        if (datosGenerales) {
            // `titulo` goes into the Proyecto column; the Titulo column holds the fixed text
            // VIEJO.
            EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO DatosGenerales (Proyecto, Calculista, Fecha, Titulo, FormatoColor) "
                                                  "VALUES (?1, 'Ing. Núñez', '09/03/2026', 'VIEJO', 0)"),
                                   {titulo}));
        }
        for (int i = 1; i <= ramales; ++i) {
            // Branches form a chain: with `ramales` 2, branch 1 runs N1 to N2 and branch 2 N2 to
            // N3. The two counts of 1 match the single fixture and fitting inserted below.
            EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO DatosRamales (Numero, NodoI, Nodoj, longitudReal, NPiezas, "
                                                  "NConexiones, Comentario) VALUES (?1, ?2, ?3, 2.5, 1, 1, ?4)"),
                                   {i, QStringLiteral("N%1").arg(i), QStringLiteral("N%1").arg(i + 1),
                                    titulo + QStringLiteral(" ramal %1").arg(i)}));
            // With no column list, the values must follow the template table's own column order
            // and number.
            EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO DatosPiezas VALUES (?1, 3, ?2, 1, 2, 1)"),
                                   {i, titulo + QStringLiteral(" LAVAMANOS")}));
            EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO DatosConexiones VALUES (?1, 2, ?2, 0.6, 1, 1, 1)"),
                                   {i, titulo + QStringLiteral(" CODO")}));
        }
        // A chain has one node more than branches, so 2 branches need N1, N2 and N3.
        for (int i = 1; i <= ramales + 1; ++i)
            EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO DatosNodos VALUES (?1, ?2, 0)"), {i, QStringLiteral("N%1").arg(i)}));
        // One picture row serves every branch, as all their fixtures carry key 3.
        EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO ImgPiezas VALUES (3, 1, ?1)"), {FotoBmp()}));
        return ruta;
    }

    // Gives an empty array when the picture cannot be opened.
    static QByteArray FotoBmp() {
        QFile f(QStringLiteral(ORV_SOURCE_DIR "/resources/catalogo/fotos/p03.bmp"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The photo report of the branches' fixtures filled from the project
    // `ruta`, its tables placed.
    std::unique_ptr<Reporte> ReporteDeFotos(const QString& ruta) {
        OpcionesGenerales o;
        o.tipo = 6;
        // `ruta` is only the source: the report's tables are placed on proyecto_, which successive
        // calls share.
        LleneProyecto(proyecto_, o, ruta, e_);
        auto r = Reporte::Abrir(RutaPlantilla(QStringLiteral("PiezasRamalesFoto.rpt")));
        r->UbicarTablas(proyecto_);
        return r;
    }

    // `ubicar` must place the tables, as the export follows at once. Errors thrown on the way
    // reach the test.
    QString Pdf(const QString& plantilla, const std::function<void(Reporte&)>& ubicar, const QString& nombre) {
        auto r = Reporte::Abrir(RutaPlantilla(plantilla));
        ubicar(*r);
        const QString pdf = dir_.filePath(nombre);
        r->Exportar(1, pdf);
        return pdf;
    }

    // Declared first, so destroyed last: the folder and its databases go after the other members.
    QTemporaryDir dir_;
    QString trabajo_, proyecto_;
    Entorno e_;
    ModeloProyecto m_;
};

}  // namespace reportes_generales_prueba
