// The preview of a long report: the preview screen opened on the report of
// the shared state, its pages walked with real keys and buttons.  It holds
// a few pages laid out at a time, however many the report has; the page
// shown after a jump is the page the PDF export writes (read back with
// pdftotext); a click on a group of a later page opens its view; printing
// and exporting from the preview write what the export alone writes; and a
// page that does not fit in memory is told, the program going on.
#include "LectoresExternos.h"
#include "PruebasUi.h"
#include "SistemaHilosPrueba.h"

#include "platform/BaseDatos.h"
#include "platform/HilosDeTrabajo.h"
#include "platform/ui/Dialogos.h"
#include "reports/motor/Composicion.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Pintura.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/EstadoReportes.h"
#include "reports/ui/VerResultados.h"
#include "reports/ui/VisorReporte.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <optional>

using namespace orv;
using namespace orv::reportes;
using namespace orv::pruebas;

// The C library's allocator as a machine short of memory: while a thread
// has asked for it (FalteMemoria), that thread's first request of at least
// so many bytes gets none, as malloc gives none when the system has no
// memory left; every other request is the library's own.
extern "C" void* __libc_malloc(std::size_t n);

namespace {
thread_local std::size_t faltaDesde = 0;   // 0: nothing lacking
thread_local int faltas = 0;               // requests refused on this thread
}  // namespace

extern "C" void* malloc(std::size_t n) noexcept {
    if (faltaDesde != 0 && n >= faltaDesde) {
        faltaDesde = 0;
        ++faltas;
        return nullptr;
    }
    return __libc_malloc(n);
}

namespace {

// This thread's next request of at least `desde` bytes finds no memory.
void FalteMemoria(std::size_t desde) { faltaDesde = desde; }

// Branches of pieces, each piece with the picture of its key (four keys),
// grouped by branch; a header with the project, a footer with the count.
const char* const PlantillaLarga =
    "reporte titulo=\"Piezas por Ramal\" orientacion=vertical\n"
    "color campo=DatosGenerales.FormatoColor\n"
    "seccion encabezado\n"
    "rect x=0 y=0 w=540 h=20 fondo=#375270\n"
    "texto x=0 y=2 w=540 h=16 letra=12 negrita alinea=centro color=#FFFFFF | {DatosGenerales.Proyecto}\n"
    "seccion pie\n"
    "texto x=0 y=0 w=540 h=12 alinea=derecha | Página {pagina} de {paginas}\n"
    "tabla Piezas orden=Orden grupo=Ramal\n"
    "cabecera alto=14\n"
    "texto x=0 w=60 h=14 negrita | Ramal\n"
    "texto x=60 w=200 h=14 negrita | Pieza\n"
    "texto x=260 w=80 h=14 negrita alinea=derecha | Caudal (l/s)\n"
    "detalle alto=22\n"
    "texto x=0 w=60 h=22 | {Ramal}\n"
    "texto x=60 w=200 h=22 | {Pieza}\n"
    "texto x=260 w=80 h=22 alinea=derecha | {Caudal:#,##0.00}\n"
    "imagen x=350 y=2 w=27 h=18 clave=Clave | {Fotos.Foto}\n"
    "cierre alto=16\n"
    "texto x=0 w=340 h=16 | Fin de la tabla\n"
    "fin\n";

constexpr int Ramales = 250;
constexpr int PiezasPorRamal = 22;   // about 200 pages

bool CreeBase(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.close();
    Conexion c;
    if (!c.Abrir(ruta)) return false;
    bool ok = c.Ejecutar(QStringLiteral("CREATE TABLE DatosGenerales (Proyecto TEXT, FormatoColor INTEGER)")) &&
              c.Ejecutar(QStringLiteral("CREATE TABLE Piezas (Orden INTEGER, Ramal INTEGER, Pieza TEXT, Caudal REAL, Clave INTEGER)")) &&
              c.Ejecutar(QStringLiteral("CREATE TABLE Fotos (Clave INTEGER, Foto BLOB)")) &&
              c.Ejecutar(QStringLiteral("INSERT INTO DatosGenerales VALUES ('Edificio Ñandú', 1)"));
    for (int k = 1; k <= 4 && ok; ++k) {
        QImage i(90, 60, QImage::Format_RGB32);
        i.fill(qRgb(50 * k, 40, 230 - 50 * k));
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        i.save(&b, "PNG");
        ok = c.Ejecutar(QStringLiteral("INSERT INTO Fotos VALUES (?1, ?2)"), {k, png});
    }
    c.IniciarTransaccion();
    int orden = 0;
    for (int r = 1; r <= Ramales && ok; ++r)
        for (int p = 1; p <= PiezasPorRamal && ok; ++p)
            ok = c.Ejecutar(QStringLiteral("INSERT INTO Piezas VALUES (?1, ?2, ?3, ?4, ?5)"),
                            {++orden, r, QStringLiteral("Pieza %1 del ramal %2").arg(p).arg(r), orden * 0.0125, 1 + orden % 4});
    return ok && c.ConfirmarTransaccion();
}

// Everything a stroke holds, to compare two pages whole.
void MismaPagina(const Pagina& a, const Pagina& b, int n) {
    ASSERT_EQ(a.horizontal, b.horizontal) << "página " << n;
    ASSERT_EQ(a.trazos.size(), b.trazos.size()) << "página " << n;
    for (std::size_t i = 0; i < a.trazos.size(); ++i) {
        const Trazo& x = a.trazos[i];
        const Trazo& y = b.trazos[i];
        SCOPED_TRACE(testing::Message() << "página " << n << ", trazo " << i << ": " << x.texto.toStdString());
        EXPECT_EQ(x.clase, y.clase);
        EXPECT_EQ(x.zona, y.zona);
        EXPECT_EQ(x.alinea, y.alinea);
        EXPECT_EQ(x.negrita, y.negrita);
        EXPECT_EQ(x.cursiva, y.cursiva);
        EXPECT_EQ(x.conFondo, y.conFondo);
        EXPECT_EQ(x.conBorde, y.conBorde);
        EXPECT_EQ(x.esNumero, y.esNumero);
        EXPECT_EQ(x.repetido, y.repetido);
        EXPECT_EQ(x.letra, y.letra);
        EXPECT_EQ(x.grosor, y.grosor);
        EXPECT_EQ(x.ancho, y.ancho);
        EXPECT_EQ(x.decimales, y.decimales);
        EXPECT_EQ(x.color, y.color);
        EXPECT_EQ(x.fondo, y.fondo);
        EXPECT_EQ(x.borde, y.borde);
        EXPECT_EQ(x.r, y.r);
        EXPECT_EQ(x.valor, y.valor);
        EXPECT_EQ(x.texto, y.texto);
        EXPECT_EQ(x.patron, y.patron);
        EXPECT_EQ(x.imagen, y.imagen);
    }
}

// The text pdftotext reads from one page drawn alone by the reports' painter.
QString TextoDePagina(const Pagina& pg, const QString& carpeta) {
    Documento d;
    d.paginas.push_back(pg);
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("sola.pdf"));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || !EscribaPdf(d, &f)) return QStringLiteral("(no se escribió)");
    f.close();
    return TextoPdf(ruta);
}

QString TextoPaginaPdf(const QString& pdf, int n) {
    return Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(n),
                                                 QStringLiteral("-l"), QString::number(n), pdf, QStringLiteral("-")});
}

class VistaLarga : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        carpeta_ = new QTemporaryDir;
        base_ = carpeta_->filePath(QStringLiteral("Trabajo.mdb"));
        ASSERT_TRUE(CreeBase(base_));
        // The PDF export alone, as the reference of every page.
        pdf_ = carpeta_->filePath(QStringLiteral("exportado.pdf"));
        Abra()->Exportar(SalidaPdf, pdf_);
        paginasPdf_ = PaginasPdf(pdf_);
    }
    static void TearDownTestSuite() {
        delete carpeta_;
        carpeta_ = nullptr;
    }
    void SetUp() override {
        pruebas::ReinicieGuion();
        ASSERT_GT(paginasPdf_, 150);
        ElEstadoReportes().Reporte = Abra();
    }
    void TearDown() override { ElEstadoReportes().Reporte.reset(); }

    // The results screen showing the report, shown at 1000 x 800.
    static std::unique_ptr<VerResultados> Pantalla() {
        auto v = std::make_unique<VerResultados>();
        v->showNormal();
        v->resize(1000, 800);
        pruebas::Procese();
        return v;
    }

    static std::unique_ptr<Reporte> Abra() {
        auto r = std::make_unique<Reporte>(
            Plantilla::LeerTexto(QString::fromUtf8(PlantillaLarga), QStringLiteral("Largo.rpt"), QString()));
        r->UbicarTablas(base_);
        return r;
    }
    // The pages the export writes, laid out as it lays them out.
    static std::vector<Pagina> PaginasExportadas(const std::vector<int>& cuales) {
        auto r = Abra();
        std::map<QString, QString> ubicaciones;
        for (const QString& t : r->Diseno().Tablas()) ubicaciones[t.toLower()] = base_;
        const std::vector<DatosReporte> datos = LeaDatos(r->Diseno(), {ubicaciones});
        std::vector<Pagina> paginas(cuales.size());
        ImagenesReporte imagenes;
        RecorraPaginas(r->Diseno(), datos, static_cast<std::size_t>(paginasPdf_), [&](const Pagina& pg, std::size_t k) {
            for (std::size_t i = 0; i < cuales.size(); ++i)
                if (static_cast<std::size_t>(cuales[i] - 1) == k) paginas[i] = pg;
            return true;
        }, &imagenes);
        return paginas;
    }

    static QTemporaryDir* carpeta_;
    static QString base_, pdf_;
    static int paginasPdf_;
};

QTemporaryDir* VistaLarga::carpeta_ = nullptr;
QString VistaLarga::base_, VistaLarga::pdf_;
int VistaLarga::paginasPdf_ = 0;

}  // namespace

// However far the pages are walked, a few are held laid out at once; the
// count is the export's.
TEST_F(VistaLarga, GuardaPocasPaginasDesplegadasPorLargoQueSea) {
    const auto v = Pantalla();
    VisorReporte& visor = *v->CRViewer1;
    Reporte& r = *ElEstadoReportes().Reporte;
    ASSERT_EQ(visor.NumeroPaginas(), paginasPdf_);
    EXPECT_EQ(visor.EtiquetaPagina->text(), QStringLiteral("Página 1 de %1").arg(paginasPdf_));
    constexpr std::size_t Cota = 4;
    EXPECT_LE(r.PaginasHechas(), Cota);
    for (int i = 0; i < 40; ++i) QTest::keyClick(&visor, Qt::Key_PageDown);
    pruebas::Procese();
    EXPECT_EQ(visor.PaginaActual(), 41);
    EXPECT_LE(r.PaginasHechas(), Cota);
    QTest::keyClick(&visor, Qt::Key_End, Qt::ControlModifier);
    pruebas::Procese();
    EXPECT_EQ(visor.PaginaActual(), paginasPdf_);
    EXPECT_LE(r.PaginasHechas(), Cota);
    for (int i = 0; i < 30; ++i) QTest::mouseClick(visor.BotonAnterior, Qt::LeftButton);
    QTest::mouseClick(visor.BotonPrimera, Qt::LeftButton);
    pruebas::Procese();
    EXPECT_EQ(visor.PaginaActual(), 1);
    EXPECT_LE(r.PaginasHechas(), Cota);
    // Every zoom shows the page at hand without laying out more.
    for (int i = 0; i < visor.ComboZoom->count(); ++i) {
        visor.FijarZoom(visor.ComboZoom->itemData(i).toInt());
        pruebas::Procese();
        ASSERT_NE(visor.Hoja->pagina, nullptr);
    }
    EXPECT_LE(r.PaginasHechas(), Cota);
}

// The page shown after a jump is the page the export writes: its strokes
// as the export lays them out, and its text as pdftotext reads it in the
// exported file.
TEST_F(VistaLarga, LaPaginaTrasUnSaltoEsLaDelPdfExportado) {
    const auto v = Pantalla();
    VisorReporte& visor = *v->CRViewer1;
    const int n = paginasPdf_;
    struct Salto {
        const char* como;
        std::function<void()> haga;
        int pagina;
    };
    const std::vector<Salto> saltos = {
        {"Ctrl+Fin", [&] { QTest::keyClick(&visor, Qt::Key_End, Qt::ControlModifier); }, n},
        {"página anterior", [&] { QTest::mouseClick(visor.BotonAnterior, Qt::LeftButton); }, n - 1},
        {"ir a la mitad", [&] { visor.IrAPagina(n / 2); }, n / 2},
        {"Av Pág", [&] { QTest::keyClick(&visor, Qt::Key_PageDown); }, n / 2 + 1},
        {"primera", [&] { QTest::mouseClick(visor.BotonPrimera, Qt::LeftButton); }, 1},
        {"última", [&] { QTest::mouseClick(visor.BotonUltima, Qt::LeftButton); }, n},
    };
    std::vector<int> cuales;
    for (const Salto& s : saltos) cuales.push_back(s.pagina);
    const std::vector<Pagina> exportadas = PaginasExportadas(cuales);
    QTemporaryDir tmp;
    for (std::size_t i = 0; i < saltos.size(); ++i) {
        SCOPED_TRACE(saltos[i].como);
        saltos[i].haga();
        pruebas::Procese();
        ASSERT_EQ(visor.PaginaActual(), saltos[i].pagina);
        ASSERT_NE(visor.Hoja->pagina, nullptr);
        MismaPagina(*visor.Hoja->pagina, exportadas[i], saltos[i].pagina);
        const QString texto = TextoDePagina(*visor.Hoja->pagina, tmp.path());
        EXPECT_EQ(texto, TextoPaginaPdf(pdf_, saltos[i].pagina));
        EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de %2").arg(saltos[i].pagina).arg(n))) << texto.toStdString();
    }
}

// A click on a group of a page far into the report opens that group's view.
TEST_F(VistaLarga, UnClicEnUnGrupoDeUnaPaginaLejanaAbreSuVista) {
    const auto v = Pantalla();
    VisorReporte& visor = *v->CRViewer1;
    const std::vector<GrupoDocumento>& grupos = ElEstadoReportes().Reporte->Previa().Grupos();
    ASSERT_EQ(grupos.size(), static_cast<std::size_t>(Ramales));
    const GrupoDocumento& g = grupos[Ramales - 3];
    visor.IrAPagina(g.zonas.front().pagina + 1);
    pruebas::Procese();
    QTest::mouseClick(visor.Hoja, Qt::LeftButton, {}, (g.zonas.front().r.center() * visor.Hoja->escala).toPoint());
    pruebas::Procese();
    ASSERT_EQ(visor.NumeroVistas(), 2);
    EXPECT_EQ(visor.PestanasVistas->tabText(1), QStringLiteral("Ramal %1").arg(Ramales - 2));
    QStringList textos;
    for (const Trazo& t : visor.Hoja->pagina->trazos) textos << t.texto;
    EXPECT_TRUE(textos.contains(QStringLiteral("Pieza 1 del ramal %1").arg(Ramales - 2)));
    EXPECT_FALSE(textos.contains(QStringLiteral("Pieza 1 del ramal %1").arg(Ramales - 3)));
}

// Exporting from the preview writes in each format what the export alone
// writes; printing to a file through the preview writes the exported PDF;
// and the page shown stays the one the preview holds (painted after them).
TEST_F(VistaLarga, ExportarEImprimirDesdeLaVistaDanLoMismoQueLaExportacion) {
    const auto v = Pantalla();
    VisorReporte& visor = *v->CRViewer1;
    visor.IrAPagina(5);
    pruebas::Procese();
    const Pagina* mostrada = visor.Hoja->pagina;
    ASSERT_NE(mostrada, nullptr);
    const Pagina copia = *mostrada;
    Reporte& r = *ElEstadoReportes().Reporte;
    QTemporaryDir tmp;
    struct Caso {
        int formato;
        const char* extension;
    };
    for (const Caso c : {Caso{SalidaPdf, "pdf"}, Caso{SalidaHtml, "htm"}, Caso{SalidaRtf, "rtf"}, Caso{SalidaHoja, "xlsx"}}) {
        SCOPED_TRACE(c.extension);
        const QString desdeVista = tmp.filePath(QStringLiteral("vista.") + QLatin1String(c.extension));
        const QString sola = tmp.filePath(QStringLiteral("sola.") + QLatin1String(c.extension));
        r.Exportar(c.formato, desdeVista);
        Abra()->Exportar(c.formato, sola);
        if (c.formato == SalidaPdf) {
            EXPECT_EQ(TextoPdf(desdeVista), TextoPdf(sola));
            EXPECT_EQ(PaginasPdf(desdeVista), paginasPdf_);
        } else if (c.formato == SalidaHoja) {
            EXPECT_EQ(CeldasXlsx(desdeVista), CeldasXlsx(sola));
        } else {
            // The same bytes but the name of the pictures' folder, which
            // is the file's own.
            static const QRegularExpression carpeta(QStringLiteral("[a-z]+\\.htm_imagenes_[A-Za-z0-9]+/"));
            EXPECT_EQ(QString::fromUtf8(BytesArchivo(desdeVista)).replace(carpeta, QStringLiteral("fotos/")),
                      QString::fromUtf8(BytesArchivo(sola)).replace(carpeta, QStringLiteral("fotos/")));
        }
    }
    EXPECT_LE(r.PaginasHechas(), PaginasVista::PaginasRecordadas);
    // The preview's print path: every page drawn on the paged device.
    const QString impreso = tmp.filePath(QStringLiteral("impreso.pdf"));
    {
        QFile f(impreso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(EscribaPdf(r.Previa(), &f));
    }
    EXPECT_EQ(TextoPdf(impreso), TextoPdf(pdf_));
    ASSERT_EQ(&r.Previa().Una(4), mostrada);
    MismaPagina(*visor.Hoja->pagina, copia, 5);
    v->repaint();
}

namespace {

// Pages that never fit in memory.
class PaginasSinMemoria final : public PaginasVisibles {
public:
    QString Titulo() const override { return QStringLiteral("Sin memoria"); }
    std::size_t Cuantas() override { return 3; }
    const Pagina& Una(std::size_t) override { throw std::bad_alloc(); }
    const std::vector<GrupoDocumento>& Grupos() const override { return grupos_; }

private:
    std::vector<GrupoDocumento> grupos_;
};

}  // namespace

// A page that cannot be laid out for want of memory is told once, in
// Spanish, and the preview goes on (its buttons still work).
TEST_F(VistaLarga, SinMemoriaParaUnaPaginaLoDiceYSigue) {
    PaginasSinMemoria paginas;
    VisorReporte visor;
    visor.resize(800, 600);
    visor.show();
    Guion().Mensaje(0);
    visor.MostrarPaginas(&paginas);
    pruebas::Procese();
    QTest::mouseClick(visor.BotonSiguiente, Qt::LeftButton);
    pruebas::Procese();
    EXPECT_EQ(visor.PaginaActual(), 2);
    EXPECT_EQ(visor.Hoja->pagina, nullptr);
    int avisos = 0;
    for (const Pregunta& p : Guion().Preguntas)
        if (p.Texto.contains(QStringLiteral("No hay memoria suficiente"))) ++avisos;
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
}

// A stored block of the preview's pages that does not inflate (here for
// want of memory: the inflation's first request of a few kilobytes, for
// the block's pages or for the inflater's own state, finds none) is told
// once as memory lacking, not as a page the program stored wrong; the
// pages of the other blocks still show.
TEST_F(VistaLarga, UnBloqueQueNoSeInflaEsFaltaDeMemoriaYLosDemasSeVen) {
    const auto v = Pantalla();
    VisorReporte& visor = *v->CRViewer1;
    const int n = paginasPdf_;
    ASSERT_EQ(visor.NumeroPaginas(), n);
    ASSERT_NE(visor.Hoja->pagina, nullptr);
    // The last page's block is not the first one, held now.
    const std::size_t ultimo = static_cast<std::size_t>(n - 1) / PaginasVista::PaginasPorBloque;
    ASSERT_GT(ultimo, 0u);
    faltas = 0;
    FalteMemoria(4096);
    Guion().Mensaje(0);
    QTest::mouseClick(visor.BotonUltima, Qt::LeftButton);
    FalteMemoria(0);
    EXPECT_EQ(faltas, 1);
    pruebas::Procese();
    EXPECT_EQ(visor.PaginaActual(), n);
    EXPECT_EQ(visor.Hoja->pagina, nullptr);
    int sinMemoria = 0;
    for (const Pregunta& p : Guion().Preguntas) {
        EXPECT_FALSE(p.Texto.contains(QStringLiteral("no se pudo leer"))) << p.Texto.toStdString();
        if (p.Texto.contains(QStringLiteral("No hay memoria suficiente"))) ++sinMemoria;
    }
    EXPECT_EQ(sinMemoria, 1);
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
    // Pages of the first block, typed in the page box and stepped to.
    QTest::mouseClick(visor.CajaPagina, Qt::LeftButton);
    QTest::keyClicks(visor.CajaPagina, QStringLiteral("60"));
    QTest::keyClick(visor.CajaPagina, Qt::Key_Return);
    pruebas::Procese();
    EXPECT_EQ(visor.PaginaActual(), 60);
    ASSERT_NE(visor.Hoja->pagina, nullptr);
    EXPECT_FALSE(visor.Hoja->pagina->trazos.empty());
    QTest::keyClick(&visor, Qt::Key_PageDown);
    pruebas::Procese();
    EXPECT_EQ(visor.PaginaActual(), 61);
    ASSERT_NE(visor.Hoja->pagina, nullptr);
    EXPECT_FALSE(visor.Hoja->pagina->trazos.empty());
}

namespace {

// The preview's pages, counting the pages asked for.
class PaginasContadas final : public PaginasVisibles {
public:
    explicit PaginasContadas(PaginasVisibles& p) : p_(p) {}
    QString Titulo() const override { return p_.Titulo(); }
    std::size_t Cuantas() override { return p_.Cuantas(); }
    const Pagina& Una(std::size_t k) override {
        ++pedidas;
        return p_.Una(k);
    }
    const std::vector<GrupoDocumento>& Grupos() const override { return p_.Grupos(); }
    int pedidas = 0;

private:
    PaginasVisibles& p_;
};

}  // namespace

// A page number typed in the page box and Enter shows that page, held to
// the first and the last, asking for no more pages than the button of the
// last page does; the preview's own keys go on from there.
TEST_F(VistaLarga, UnNumeroEscritoEnLaCajaDePaginaMuestraEsaPagina) {
    const auto v = Pantalla();
    VisorReporte& visor = *v->CRViewer1;
    PaginasContadas contadas(ElEstadoReportes().Reporte->Previa());
    visor.MostrarPaginas(&contadas);
    pruebas::Procese();
    const int n = paginasPdf_;
    ASSERT_EQ(visor.NumeroPaginas(), n);
    ASSERT_TRUE(visor.CajaPagina->isVisible());
    // The pages one jump asks for: the button of the last page is the yardstick.
    contadas.pedidas = 0;
    QTest::mouseClick(visor.BotonUltima, Qt::LeftButton);
    pruebas::Procese();
    ASSERT_EQ(visor.PaginaActual(), n);
    const int porUltima = contadas.pedidas;
    ASSERT_GT(porUltima, 0);
    struct Caso {
        QString escrito;
        int pagina;
    };
    const Caso casos[] = {{QString::number(n / 2), n / 2}, {QStringLiteral("0"), 1}, {QStringLiteral("7"), 7},
                          {QStringLiteral("999999999"), n}, {QStringLiteral("00012"), 12}, {QStringLiteral("1"), 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escrito.toStdString());
        QTest::mouseClick(visor.CajaPagina, Qt::LeftButton);
        QTest::keyClicks(visor.CajaPagina, c.escrito);
        contadas.pedidas = 0;
        QTest::keyClick(visor.CajaPagina, Qt::Key_Return);
        pruebas::Procese();
        EXPECT_EQ(visor.PaginaActual(), c.pagina);
        EXPECT_EQ(visor.EtiquetaPagina->text(), QStringLiteral("Página %1 de %2").arg(c.pagina).arg(n));
        EXPECT_LE(contadas.pedidas, porUltima);
        EXPECT_TRUE(v->isVisible());   // Enter went to the box, not to a button of the screen
        ASSERT_NE(visor.Hoja->pagina, nullptr);
        EXPECT_TRUE(visor.CajaPagina->text().isEmpty());
    }
    pruebas::Captura(v.get(), QStringLiteral("VistaPreviaCajaPagina"));
    // Letters are not taken; Page Down goes on from the page typed.
    QTest::mouseClick(visor.CajaPagina, Qt::LeftButton);
    QTest::keyClicks(visor.CajaPagina, QStringLiteral("x9"));
    EXPECT_EQ(visor.CajaPagina->text(), QStringLiteral("9"));
    QTest::keyClick(visor.CajaPagina, Qt::Key_Enter);
    pruebas::Procese();
    EXPECT_EQ(visor.PaginaActual(), 9);
    QTest::keyClick(&visor, Qt::Key_PageDown);
    pruebas::Procese();
    EXPECT_EQ(visor.PaginaActual(), 10);
}

// A page handed out stays the page it was while it is held: asking for
// others, and for it again, never moves it or fills it with another.
TEST_F(VistaLarga, UnaPaginaEntregadaSigueSiendoLaMismaMientrasSeGuarda) {
    PaginasVista& previa = ElEstadoReportes().Reporte->Previa();
    const Pagina& cero = previa.Una(0);
    const Pagina copia = cero;
    ASSERT_FALSE(copia.trazos.empty());
    for (std::size_t k : {1, 2, 1}) {
        const Pagina& otra = previa.Una(k);
        EXPECT_NE(&otra, &cero);
        MismaPagina(cero, copia, 1);
    }
    // Asked for again, it is the same page in the same place.
    EXPECT_EQ(&previa.Una(0), &cero);
    MismaPagina(cero, copia, 1);
    // Page 1 held through other pages asked for, fewer than the pages kept.
    const Pagina& uno = previa.Una(1);
    const Pagina copiaUno = uno;
    for (std::size_t k : {2, 1, 2, 1}) previa.Una(k);
    MismaPagina(uno, copiaUno, 2);
}

namespace {

// A page drawn by the reports' painter, as the preview draws it.
QImage Dibujo(const Pagina& pg) {
    QImage i(static_cast<int>(std::ceil(pg.Ancho())), static_cast<int>(std::ceil(pg.Alto())), QImage::Format_RGB32);
    i.fill(Qt::white);
    QPainter p(&i);
    DibujePagina(p, pg, 1.0);
    p.end();
    return i;
}

}  // namespace

// Every page, asked for out of order, far from the page before and back,
// is drawn to the pixel as the export lays it out; and the pages kept take
// little memory a page: the pages of a report repeat each other, and are
// kept deflated together.  The same when the system gives no thread to
// deflate them apart from the walk.
TEST_F(VistaLarga, CadaPaginaSeDibujaComoLaExportadaYOcupaPoco) {
    const std::size_t n = static_cast<std::size_t>(paginasPdf_);
    std::vector<int> todas;
    for (std::size_t k = 1; k <= n; ++k) todas.push_back(static_cast<int>(k));
    const std::vector<Pagina> exportadas = PaginasExportadas(todas);
    // Pages from both ends inward, then a jump back to the first.
    std::vector<std::size_t> orden;
    for (std::size_t a = 0, b = n - 1; a <= b; ++a, --b) {
        orden.push_back(b);
        if (a != b) orden.push_back(a);
        if (b == 0) break;
    }
    orden.push_back(0);
    for (const bool conHilo : {true, false}) {
        SCOPED_TRACE(conHilo ? "con un hilo aparte" : "sin hilo aparte");
        std::optional<pruebas::SistemaHilosPrueba> sinHilos;
        if (!conHilo) sinHilos.emplace(0);
        const auto r = Abra();
        PaginasVista& previa = r->Previa();
        sinHilos.reset();
        ASSERT_EQ(previa.Cuantas(), n);
        for (std::size_t k : orden) {
            const Pagina& pg = previa.Una(k);
            MismaPagina(pg, exportadas[k], static_cast<int>(k + 1));
            ASSERT_EQ(Dibujo(pg), Dibujo(exportadas[k])) << "página " << k + 1;
        }
        // About 1,500 bytes a page packed one by one; deflated together, under 400.
        EXPECT_LE(previa.BytesGuardados(), n * 512);
    }
}
