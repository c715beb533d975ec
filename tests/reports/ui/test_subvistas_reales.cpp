// The preview's sub-views on the program's own templates: the building
// results reports opened from the results screen's "Reportes" button on an
// example project, a real mouse click on one branch's block, its view with
// that branch's rows alone under a tab named after the branch, and
// "Cerrar la Vista Actual".  The grouped templates lay out the same pages
// as before they grouped their rows, so every export keeps its content.
#include "AnalisisEjemplo.h"
#include "ApoyoReportes.h"
#include "EleccionSalida.h"
#include "LectoresExternos.h"
#include "PruebasUi.h"

#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/ComandoResultadosAnalisis.h"
#include "building/analysis/ui/EstadoAnalisisRed.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvNumero.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/EstadoReportes.h"
#include "reports/productores/ReportesGenerales.h"
#include "reports/productores/TrabajoResultados.h"
#include "reports/ui/ImpreResultados.h"
#include "reports/ui/OpcionExportar.h"
#include "reports/ui/VerResultados.h"
#include "reports/ui/VisorReporte.h"
#include "store/ArchivoProyecto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

using namespace orv;
using namespace orv::reportes;

namespace {

// The rows of a results grid listed in branch blocks (labels in columns 1
// and 2 on a block's first row, the branch number in column 9 on one of
// its rows), by branch: the texts of column 3.
std::map<QString, QStringList> FilasPorRamal(const Spread& s) {
    std::map<QString, QStringList> r;
    QStringList bloque;
    QString ramal;
    auto cierre = [&] {
        if (!bloque.isEmpty()) r[ramal] = bloque;
        bloque.clear();
        ramal.clear();
    };
    for (int f = 1; f <= s.MaxRows(); ++f) {
        if (f > 1 && (!s.GetText(1, f).isEmpty() || !s.GetText(2, f).isEmpty())) cierre();
        bloque << s.GetText(3, f);
        if (!s.GetText(9, f).isEmpty()) ramal = s.GetText(9, f);
    }
    cierre();
    return r;
}

// The description column of a shown view, over all its pages: the detail
// rows' texts at x = 104 (the header's caption there is bold).
QStringList Descripciones(VisorReporte& v) {
    QStringList r;
    for (int k = 1; k <= v.NumeroPaginas(); ++k) {
        v.IrAPagina(k);
        for (const Trazo& t : v.Hoja->pagina->trazos)
            if (t.clase == Trazo::Clase::Texto && !t.negrita && qAbs(t.r.left() - (MargenHoja + 104)) < 0.01) r << t.texto;
    }
    v.IrAPagina(1);
    return r;
}

QStringList Textos(const VisorReporte& v) {
    QStringList r;
    for (const Trazo& t : v.Hoja->pagina->trazos) r << t.texto;
    return r;
}

// To the group's first page by the "next page" button, then a real left
// click on its first place, scrolled into sight first.
void ClicEnGrupo(VerResultados& v, const GrupoDocumento& g) {
    VisorReporte& visor = *v.CRViewer1;
    while (visor.PaginaActual() < g.zonas.front().pagina + 1 && visor.PaginaActual() < visor.NumeroPaginas())
        QTest::mouseClick(visor.BotonSiguiente, Qt::LeftButton);
    ASSERT_EQ(visor.PaginaActual(), g.zonas.front().pagina + 1);
    const QPoint punto = (g.zonas.front().r.center() * visor.Hoja->escala).toPoint();
    visor.Area->ensureVisible(punto.x(), punto.y());
    pruebas::Procese();
    QTest::mouseMove(visor.Hoja, punto);
    QTest::mouseClick(visor.Hoja, Qt::LeftButton, {}, punto);
    pruebas::Procese();
}

class SubvistasReales : public orv::pruebas::PruebaResultadosEjemplo {
protected:
    // "Reportes" on the results screen, the report option clicked, the
    // preview chosen, and `prueba` run on the preview.
    static void VistaPrevia(AnalisisRed& p, QRadioButton* ImpreResultados::*opcion,
                            const std::function<void(VerResultados&)>& prueba) {
        bool vista = false;
        Guion().AlMostrar([&](QWidget* w) {
            auto* i = qobject_cast<ImpreResultados*>(w);
            ASSERT_TRUE(i);
            (i->*opcion)->click();
            orv::pruebas::ElijaSalida(&OpcionExportar::LSOption1);
            Guion().AlMostrar([&](QWidget* d) {
                auto* v = qobject_cast<VerResultados*>(d);
                ASSERT_TRUE(v);
                vista = true;
                pruebas::Procese();
                prueba(*v);
                v->btoRetorno->click();
            });
            i->Command2->click();
            i->Button2->click();
        });
        p.LSButton3->click();
        EXPECT_TRUE(vista);
    }
};

}  // namespace

TEST_F(SubvistasReales, ClicEnUnRamalDeLasUnidadesDeGastoAbreSoloSusFilas) {
    Analisis("Edificio_ApartamentoTipo", [&](AnalisisRed& p) {
        const std::map<QString, QStringList> ramales = FilasPorRamal(*p.Spread1);
        VistaPrevia(p, &ImpreResultados::Option1, [&](VerResultados& v) {
            VisorReporte& visor = *v.CRViewer1;
            EXPECT_FALSE(v.LSButton5->isEnabled());
            const Documento& doc = ElEstadoReportes().Reporte->Paginas();
            // One group per branch, in the order printed (last branch first).
            ASSERT_EQ(doc.grupos.size(), ramales.size());
            for (const GrupoDocumento& g : doc.grupos) EXPECT_TRUE(ramales.count(g.clave)) << g.clave.toStdString();
            EXPECT_EQ(doc.grupos.front().clave, QString::number(static_cast<int>(ramales.size())));
            // The longest block.
            const GrupoDocumento* elegido = nullptr;
            for (const GrupoDocumento& g : doc.grupos)
                if (!elegido || g.ultima - g.primera > elegido->ultima - elegido->primera) elegido = &g;
            ASSERT_TRUE(elegido);
            ASSERT_GT(elegido->ultima, elegido->primera);
            const GrupoDocumento grupo = *elegido;

            ClicEnGrupo(v, grupo);
            ASSERT_EQ(visor.NumeroVistas(), 2);
            EXPECT_EQ(visor.VistaActual(), 2);
            EXPECT_TRUE(v.LSButton5->isEnabled());
            EXPECT_TRUE(visor.PestanasVistas->isVisible());
            EXPECT_EQ(visor.PestanasVistas->tabText(1), QStringLiteral("Ramal ") + grupo.clave);
            EXPECT_EQ(Descripciones(visor), ramales.at(grupo.clave));
            const QStringList textos = Textos(visor);
            EXPECT_TRUE(textos.contains(QStringLiteral("TABLA DE UNIDADES DE GASTO Y GASTO PROBABLE")));
            EXPECT_TRUE(textos.contains(QStringLiteral("Piezas Sanitarias")));   // the table's header
            pruebas::Captura(&v, QStringLiteral("Vista_UnidadesGasto_Ramal"));

            QTest::mouseClick(v.LSButton5, Qt::LeftButton);
            pruebas::Procese();
            EXPECT_EQ(visor.NumeroVistas(), 1);
            EXPECT_EQ(visor.VistaActual(), 1);
            EXPECT_FALSE(v.LSButton5->isEnabled());
            EXPECT_FALSE(visor.PestanasVistas->isVisible());
            EXPECT_EQ(Descripciones(visor).size(), p.Spread1->MaxRows());
        });
    });
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// All the tables: a branch block of the equivalent-lengths table, pages
// after the summary, opens under its own page header.
TEST_F(SubvistasReales, TodasLasTablasAbreUnRamalDeLasLongitudesEquivalentes) {
    Analisis("Edificio_MontantePH", [&](AnalisisRed& p) {
        const std::map<QString, QStringList> ramales = FilasPorRamal(*p.Spread2);
        VistaPrevia(p, &ImpreResultados::Option6, [&](VerResultados& v) {
            VisorReporte& visor = *v.CRViewer1;
            const Documento& doc = ElEstadoReportes().Reporte->Paginas();
            std::map<int, int> porTabla;   // groups of each subreport
            for (const GrupoDocumento& g : doc.grupos) ++porTabla[g.plantilla];
            EXPECT_EQ(porTabla[1], static_cast<int>(FilasPorRamal(*p.Spread1).size()));
            EXPECT_EQ(porTabla[2], static_cast<int>(ramales.size()));
            EXPECT_EQ(porTabla.count(0) + porTabla.count(3), 0u);   // the summary and the losses table: no groups
            const GrupoDocumento* elegido = nullptr;
            for (const GrupoDocumento& g : doc.grupos)
                if (g.plantilla == 2 && g.ultima > g.primera) {
                    elegido = &g;
                    break;
                }
            ASSERT_TRUE(elegido);
            const GrupoDocumento grupo = *elegido;

            ClicEnGrupo(v, grupo);
            ASSERT_EQ(visor.NumeroVistas(), 2);
            EXPECT_EQ(visor.PestanasVistas->tabText(1), QStringLiteral("Ramal ") + grupo.clave);
            EXPECT_TRUE(v.LSButton5->isEnabled());
            EXPECT_EQ(Descripciones(visor), ramales.at(grupo.clave));
            const QStringList textos = Textos(visor);
            EXPECT_TRUE(textos.contains(QStringLiteral("LONGITUDES EQUIVALENTES POR CONEXIONES Y REDUCCIONES")));
            EXPECT_FALSE(textos.contains(QStringLiteral("RESUMEN DEL ANÁLISIS")));

            QTest::mouseClick(v.LSButton5, Qt::LeftButton);
            pruebas::Procese();
            EXPECT_EQ(visor.NumeroVistas(), 1);
            EXPECT_FALSE(v.LSButton5->isEnabled());
            EXPECT_EQ(visor.PaginaActual(), grupo.zonas.front().pagina + 1);   // back where the click was
        });
    });
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

namespace {

// The pages of a template of the program as it stands, and as it lays out
// with its groups taken out (`sinGrupos`, a copy of the template folder).
void MismasPaginas(const QString& plantilla, const QString& sinGrupos, const QString& base, bool subreportes) {
    SCOPED_TRACE(plantilla.toStdString());
    auto con = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/") + plantilla);
    auto sin = Reporte::Abrir(QDir(sinGrupos).filePath(plantilla));
    for (Reporte* r : {con.get(), sin.get()}) {
        r->UbicarTablas(base);
        if (subreportes) r->UbicarSubreportes(base);
    }
    const Documento& a = con->Paginas();
    const Documento& b = sin->Paginas();
    EXPECT_FALSE(a.grupos.empty());
    EXPECT_TRUE(b.grupos.empty());
    ASSERT_EQ(a.paginas.size(), b.paginas.size());
    for (std::size_t k = 0; k < a.paginas.size(); ++k) {
        ASSERT_EQ(a.paginas[k].trazos.size(), b.paginas[k].trazos.size()) << k;
        for (std::size_t i = 0; i < a.paginas[k].trazos.size(); ++i) {
            EXPECT_EQ(a.paginas[k].trazos[i].texto, b.paginas[k].trazos[i].texto);
            EXPECT_EQ(a.paginas[k].trazos[i].r, b.paginas[k].trazos[i].r);
        }
    }
    // And so every export: the text read back from PDF, HTML and
    // spreadsheet is the same.
    QTemporaryDir d;
    for (int formato : {1, 2, 3}) {
        const QString extension = formato == 1 ? QStringLiteral("pdf") : formato == 2 ? QStringLiteral("html") : QStringLiteral("xlsx");
        const QString fa = d.filePath(QStringLiteral("con.") + extension);
        const QString fb = d.filePath(QStringLiteral("sin.") + extension);
        con->Exportar(formato, fa);
        sin->Exportar(formato, fb);
        auto lea = [formato](const QString& f) -> QString {
            if (formato == 1) return orv::pruebas::TextoPdf(f);
            if (formato == 3) return orv::pruebas::CeldasXlsx(f).join(QLatin1Char('\n'));
            QFile h(f);
            EXPECT_TRUE(h.open(QIODevice::ReadOnly));
            QTextDocument t;
            t.setHtml(QString::fromUtf8(h.readAll()));
            return t.toPlainText();
        };
        const QString ta = lea(fa);
        EXPECT_GT(ta.size(), 100) << formato;
        EXPECT_EQ(ta, lea(fb)) << formato;
    }
}

// A copy of the program's template folder with every group taken out.
QString PlantillasSinGrupos(const QTemporaryDir& d) {
    const QDir origen(QStringLiteral(ORV_PROGRAM_DIR "/Reportes"));
    for (const QString& n : origen.entryList({QStringLiteral("*.rpt")}, QDir::Files)) {
        QFile f(origen.filePath(n));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QString texto = QString::fromUtf8(f.readAll());
        texto.replace(QRegularExpression(QStringLiteral(" grupo=\\w+( rotulo=\\w+)?")), QString());
        QFile g(d.filePath(n));
        EXPECT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(texto.toUtf8());
    }
    return d.path();
}

}  // namespace

TEST_F(SubvistasReales, LosReportesAgrupadosImprimenLoMismoYNombranCadaRamal) {
    QTemporaryDir sinGrupos;
    PlantillasSinGrupos(sinGrupos);
    const QString archivo = Analisis("Edificio_MontantePH", [&](AnalisisRed& p) {
        using orv::pruebas::RejillaDe;
        const FuenteResultados fuente{RejillaDe(p.Spread1), RejillaDe(p.Spread2), RejillaDe(p.Spread3), RejillaDe(p.Spread4),
                                      p.Double1->text()};
        OpcionesResultados o;
        o.opcion = 6;
        LleneTrabajoResultados(trabajo_, o, fuente, Proyecto(), Resultados(), ElEntorno());
    });
    for (const char* plantilla : {"UnidadesGasto.rpt", "LongitudesEquivalentes.rpt"})
        MismasPaginas(QString::fromLatin1(plantilla), sinGrupos.path(), trabajo_, false);
    MismasPaginas(QStringLiteral("Resultado.rpt"), sinGrupos.path(), trabajo_, true);

    // The general reports of the fixtures and fittings of every branch
    // (kinds 6 and 7, with and without pictures): one group per branch.
    const QString proyecto = dir_.Copie(QStringLiteral("ProyectoReportes.orv"), QStringLiteral("Trabajo/Proyecto.mdb"));
    OpcionesGenerales o;
    o.tipo = 6;
    LleneProyecto(proyecto, o, archivo, ElEntorno());
    for (const char* plantilla : {"PiezasRamales.rpt", "PiezasRamalesFoto.rpt", "ConexionesRamales.rpt", "ConexionesRamalesFoto.rpt"}) {
        SCOPED_TRACE(plantilla);
        MismasPaginas(QString::fromLatin1(plantilla), sinGrupos.path(), proyecto, false);
        auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/") + QString::fromLatin1(plantilla));
        r->UbicarTablas(proyecto);
        const QString tabla = QString::fromLatin1(plantilla).startsWith(QLatin1String("Piezas")) ? QStringLiteral("DatosPiezas")
                                                                                                    : QStringLiteral("DatosConexiones");
        const QStringList ramales = orv::pruebas::FilasConsulta(proyecto, QStringLiteral("SELECT Ramal FROM %1 GROUP BY Ramal ORDER BY min(rowid)").arg(tabla));
        const std::vector<GrupoDocumento>& grupos = r->Paginas().grupos;
        ASSERT_EQ(grupos.size(), static_cast<std::size_t>(ramales.size()));
        for (std::size_t k = 0; k < grupos.size(); ++k) {
            EXPECT_EQ(grupos[k].clave, ramales[static_cast<qsizetype>(k)]);
            EXPECT_EQ(grupos[k].Nombre(), QStringLiteral("Ramal ") + ramales[static_cast<qsizetype>(k)]);
        }
    }
}
