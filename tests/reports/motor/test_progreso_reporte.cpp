// How far a long report has gone, as its progress dialog shows it: the
// export (rows read, pages counted, pages written) and the preview's layout
// (rows read, rows laid out) move forward in small steps from the start to
// the end, with no stage that stands still and then leaps: the page count
// goes by the rows laid out, whose number is known before it starts.  The
// preview's pages, let go, go one by one as well.
#include "platform/BaseDatos.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace orv;
using namespace orv::reportes;

namespace {

constexpr int kFilas = 12000;

bool CreeBase(const QString& ruta) {
    QFile::remove(ruta);
    if (!QFile(ruta).open(QIODevice::WriteOnly)) return false;
    Conexion c;
    if (!c.Abrir(ruta)) return false;
    bool ok = c.Ejecutar(QStringLiteral("CREATE TABLE DatosGenerales (Proyecto TEXT)")) &&
              c.Ejecutar(QStringLiteral("CREATE TABLE Filas (Numero INTEGER, Nombre TEXT, Valor REAL)")) &&
              c.Ejecutar(QStringLiteral("INSERT INTO DatosGenerales VALUES ('Torre Ñandú')")) && c.IniciarTransaccion();
    for (int i = 1; i <= kFilas && ok; ++i)
        ok = c.Ejecutar(QStringLiteral("INSERT INTO Filas VALUES (?1, ?2, ?3)"),
                        {i, QStringLiteral("Pieza número %1").arg(i), i * 0.5});
    return ok && c.ConfirmarTransaccion();
}

const char* TextoPlantilla() {
    return "reporte titulo=\"Filas\" orientacion=vertical\n"
           "seccion encabezado\n"
           "texto x=0 y=0 w=540 h=16 letra=12 negrita | {DatosGenerales.Proyecto}\n"
           "seccion pie\n"
           "texto x=0 y=0 w=540 h=12 alinea=derecha | Página {pagina} de {paginas}\n"
           "tabla Filas orden=Numero\n"
           "cabecera alto=14\n"
           "texto x=0 w=60 h=14 negrita | Número\n"
           "texto x=60 w=200 h=14 negrita | Descripción\n"
           "detalle alto=14\n"
           "texto x=0 w=60 h=14 | {Numero}\n"
           "texto x=60 w=200 h=14 | {Nombre}\n"
           "texto x=260 w=80 h=14 alinea=derecha | {Valor:#,##0.00}\n"
           "fin\n";
}

// The reports heard, as parts of the whole.
struct Avances {
    std::vector<double> partes;
    AvisoProgreso Aviso() {
        return [this](qint64 hecho, qint64 total) {
            if (total > 0) partes.push_back(static_cast<double>(hecho) / static_cast<double>(total));
        };
    }
    // The largest step forward; -1 when the bar ever went back.
    double MayorSalto() const {
        double mayor = partes.empty() ? 1.0 : partes.front();
        for (std::size_t i = 1; i < partes.size(); ++i) {
            if (partes[i] + 1e-12 < partes[i - 1]) return -1;
            mayor = std::max(mayor, partes[i] - partes[i - 1]);
        }
        return std::max(mayor, partes.empty() ? 1.0 : 1.0 - partes.back());
    }
};

}  // namespace

TEST(ProgresoReporte, CadaEtapaAvanzaSinQuedarseQuietaNiSaltar) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("Trabajo.mdb"));
    ASSERT_TRUE(CreeBase(base));
    auto abra = [&] {
        auto r = std::make_unique<Reporte>(Plantilla::LeerTexto(QString::fromUtf8(TextoPlantilla()), QStringLiteral("Filas.rpt"), QString()));
        r->UbicarTablas(base);
        return r;
    };
    struct Caso {
        const char* nombre;
        int formato;   // SalidaVista: the preview's layout
    };
    for (const Caso& c : {Caso{"pdf", SalidaPdf}, Caso{"html", SalidaHtml}, Caso{"rtf", SalidaRtf},
                          Caso{"vista", SalidaVista}}) {
        SCOPED_TRACE(c.nombre);
        Avances a;
        auto r = abra();
        if (c.formato == SalidaVista) {
            ASSERT_GE(r->Paginas(a.Aviso()).paginas.size(), 100u);
        } else {
            r->Exportar(c.formato, dir.filePath(QStringLiteral("informe.") + ExtensionFormato(c.formato)), a.Aviso());
        }
        ASSERT_GE(a.partes.size(), 10u);
        EXPECT_DOUBLE_EQ(a.partes.back(), 1.0);
        // Never back, and never more than a twentieth of the bar at once.
        const double salto = a.MayorSalto();
        EXPECT_GE(salto, 0.0) << "la barra retrocedió";
        EXPECT_LE(salto, 0.05);
        // The preview's pages go one by one, as they are told.
        if (c.formato == SalidaVista) {
            Avances s;
            r->Suelte(s.Aviso());
            EXPECT_EQ(r->PaginasHechas(), 0u);
            EXPECT_DOUBLE_EQ(s.partes.back(), 1.0);
            EXPECT_GE(s.MayorSalto(), 0.0);
            EXPECT_LE(s.MayorSalto(), 0.05);
        }
    }
}
