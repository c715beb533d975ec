// Texts longer than a page: a detail row whose wrapped description is
// taller than the page body goes on over the following pages, a page header
// field too long for its band is cut with a mark, and nothing is ever drawn
// outside the body, the header or the footer band.  Long words break where
// they must.
#include "BasePrueba.h"

#include "reports/motor/Composicion.h"
#include "reports/motor/ComposicionMedida.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/PaginasVista.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv::reportes;

namespace {

const char* const PlantillaAlta =
    "reporte titulo=Alta\n"
    "seccion encabezado\n"
    "texto x=0 y=0 w=540 h=14 | {DatosGenerales.Proyecto}\n"
    "seccion pie\n"
    "texto x=0 y=0 w=540 h=12 alinea=derecha | Página {pagina} de {paginas}\n"
    "tabla Filas orden=Numero\n"
    "cabecera alto=14\n"
    "rect x=0 y=0 w=440 h=14 fondo=#E4EBD6 borde=#84A3C1\n"
    "texto x=0 w=60 h=14 | Número\n"
    "detalle alto=12\n"
    "texto x=0 w=60 h=12 borde=#84A3C1 | {Numero}\n"
    "texto x=60 w=300 h=12 ajuste borde=#84A3C1 fondo=#F0F0F0 | {Nombre}\n"
    "texto x=360 w=80 h=12 alinea=derecha | {Valor:#,##0.00}\n"
    "linea x=0 y=12 w=440\n"
    "linea x=440 y=0 w=0 h=12\n"
    "fin\n";

constexpr double CuerpoArriba = 36 + 14;
constexpr double CuerpoAbajo = 792 - 36 - 12;

// Words of 1 to 12 letters and one of 700 without a blank: 6,000 characters.
QString Descripcion() {
    QString s;
    const QString letras = QStringLiteral("abcdefghijklmnñopqrstuvwxyzáéíóú");
    for (int i = 0; s.size() < 6000; ++i) {
        if (!s.isEmpty()) s += QLatin1Char(' ');
        const int largo = i == 40 ? 700 : 1 + (i * 7) % 12;
        for (int k = 0; k < largo; ++k) s += letras[(i + k) % letras.size()];
    }
    return s.left(6000).trimmed();
}

// Words of 1 to 11 letters, `largo` characters in all.
QString TextoCorrido(int largo) {
    QString s;
    s.reserve(largo + 16);
    for (int i = 0; s.size() < largo; ++i) {
        if (!s.isEmpty()) s += QLatin1Char(' ');
        for (int k = 0; k < 1 + (i * 5) % 11; ++k) s += QChar(u'a' + (i + k) % 26);
    }
    return s.left(largo).trimmed();
}

double Arriba(const Trazo& t) { return std::min(t.r.top(), t.r.bottom()); }
double Abajo(const Trazo& t) { return std::max(t.r.top(), t.r.bottom()); }

class BandasAltas : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        base_ = dir_.filePath(QStringLiteral("Trabajo.mdb"));
        ASSERT_TRUE(orv::pruebas::CreeBase(base_, 3));
    }
    void Cambie(const QString& sql, const QString& valor) {
        orv::Conexion c;
        ASSERT_TRUE(c.Abrir(base_));
        ASSERT_TRUE(c.Ejecutar(sql, {valor}));
    }
    const Documento& Componga() {
        reporte_ = std::make_unique<Reporte>(Plantilla::LeerTexto(QString::fromUtf8(PlantillaAlta), QStringLiteral("Alta.rpt"), QString()));
        reporte_->UbicarTablas(base_);
        return reporte_->Paginas();
    }
    // Every stroke of every page lies in its band: the body between the
    // header and the footer, the header and footer in theirs, all on paper.
    static void NadaFueraDeSuZona(const Documento& d) {
        for (std::size_t k = 0; k < d.paginas.size(); ++k) {
            for (const Trazo& t : d.paginas[k].trazos) {
                double desde = CuerpoArriba, hasta = CuerpoAbajo;
                if (t.zona == Trazo::Zona::Encabezado) desde = 36, hasta = CuerpoArriba;
                if (t.zona == Trazo::Zona::Pie) desde = CuerpoAbajo, hasta = 792 - 36;
                EXPECT_GE(Arriba(t), desde - 0.01) << "page " << k + 1 << " " << t.texto.left(40).toStdString();
                EXPECT_LE(Abajo(t), hasta + 0.01) << "page " << k + 1 << " " << t.texto.left(40).toStdString();
                EXPECT_GE(t.r.left(), 0.0);
                EXPECT_LE(t.r.right(), 612.0);
            }
        }
    }
    QTemporaryDir dir_;
    QString base_;
    std::unique_ptr<Reporte> reporte_;
};

}  // namespace

TEST_F(BandasAltas, DescripcionDeSeisMilLetrasSigueEnLasPaginasSiguientesSinSalirDelCuerpo) {
    const QString descripcion = Descripcion();
    ASSERT_EQ(descripcion.size(), 6000);
    Cambie(QStringLiteral("UPDATE Filas SET Nombre = ?1 WHERE Numero = 2"), descripcion);
    const Documento& d = Componga();
    ASSERT_GE(d.paginas.size(), 2u);
    NadaFueraDeSuZona(d);

    // The description, read page after page, is all there, in order.
    QStringList lineas;
    int paginaFila3 = 0;
    double yFila3 = 0;
    for (std::size_t k = 0; k < d.paginas.size(); ++k) {
        bool cabecera = false;
        for (const Trazo& t : d.paginas[k].trazos) {
            if (t.clase != Trazo::Clase::Texto) continue;
            if (t.texto == QStringLiteral("Número")) {
                cabecera = true;
                EXPECT_DOUBLE_EQ(t.r.top(), CuerpoArriba);
            }
            if (std::abs(t.r.left() - (36 + 60)) < 0.01 && t.texto.startsWith(QLatin1Char('{')) == false &&
                t.texto != QLatin1String("Fila 1") && t.texto != QLatin1String("Fila 3"))
                lineas << t.texto.split(QLatin1Char('\n'));
            if (t.texto == QLatin1String("Fila 3")) {
                paginaFila3 = static_cast<int>(k) + 1;
                yFila3 = t.r.top();
            }
        }
        EXPECT_TRUE(cabecera) << "the table header on page " << k + 1;
    }
    EXPECT_EQ(lineas.join(QString()).remove(QLatin1Char(' ')).remove(QChar(0x2010)), QString(descripcion).remove(QLatin1Char(' ')));
    // The row starts beside its number, on the page where row 1 ends.
    const Trazo* numero = nullptr;
    const Trazo* primera = nullptr;
    for (const Trazo& t : d.paginas[0].trazos) {
        if (t.texto == QLatin1String("2")) numero = &t;
        if (!primera && t.texto.startsWith(descripcion.left(20).section(QLatin1Char(' '), 0, 0))) primera = &t;
    }
    ASSERT_NE(numero, nullptr);
    ASSERT_NE(primera, nullptr);
    EXPECT_NEAR(numero->r.top(), primera->r.top(), 0.01);
    EXPECT_LT(numero->r.height(), 14.0);
    EXPECT_EQ(paginaFila3, static_cast<int>(d.paginas.size()));
    // Row 3 follows the end of the description on the last page.
    double finDescripcion = 0;
    for (const Trazo& t : d.paginas.back().trazos)
        if (t.clase == Trazo::Clase::Texto && std::abs(t.r.left() - (36 + 60)) < 0.01 && t.texto != QLatin1String("Fila 3"))
            finDescripcion = std::max(finDescripcion, Abajo(t));
    EXPECT_GE(yFila3, finDescripcion - 0.01);
}

TEST_F(BandasAltas, CampoDelEncabezadoDemasiadoLargoSeCortaConMarca) {
    QString nombre;
    for (int i = 0; i < 6000; ++i) nombre += QChar(u'A' + i % 26);
    Cambie(QStringLiteral("UPDATE DatosGenerales SET Proyecto = ?1"), nombre);
    const Documento& d = Componga();
    ASSERT_EQ(d.paginas.size(), 1u);
    NadaFueraDeSuZona(d);
    const Trazo* encabezado = nullptr;
    for (const Trazo& t : d.paginas[0].trazos)
        if (t.zona == Trazo::Zona::Encabezado) encabezado = &t;
    ASSERT_NE(encabezado, nullptr);
    EXPECT_TRUE(encabezado->texto.endsWith(QStringLiteral("…")));
    EXPECT_TRUE(nombre.startsWith(QString(encabezado->texto).remove(QLatin1Char('\n')).chopped(1)));
    for (const QString& l : encabezado->texto.split(QLatin1Char('\n')))
        EXPECT_LE(AnchoTexto(l, encabezado->letra, false), 540.0 - 4.0 + 0.01);
}

TEST_F(BandasAltas, PalabraLargaSeCortaDespuesDeLaUltimaLetraQueCabe) {
    // Letters of different widths, a few outside Latin-1, a surrogate pair.
    QString palabra;
    const QString letras = QStringLiteral("MiWl.ñ–Ωa");
    for (int i = 0; i < 900; ++i) palabra += letras[i % letras.size()];
    palabra += QString::fromUtf8("\xF0\x9D\x94\xB8");   // a letter outside the basic plane
    palabra += QStringLiteral("fin");
    Cambie(QStringLiteral("UPDATE Filas SET Nombre = ?1 WHERE Numero = 1"), QStringLiteral("corta ") + palabra + QStringLiteral(" y sigue"));
    const Documento& d = Componga();
    const Trazo* celda = nullptr;
    for (const Trazo& t : d.paginas[0].trazos)
        if (t.texto.startsWith(QStringLiteral("corta"))) celda = &t;
    ASSERT_NE(celda, nullptr);
    const QStringList lineas = celda->texto.split(QLatin1Char('\n'));
    ASSERT_GE(lineas.size(), 4);
    EXPECT_EQ(lineas.front(), QStringLiteral("corta"));
    // Every piece of the word but the last ends in the continuation mark.
    const QChar marca(0x2010);
    EXPECT_EQ(lineas.mid(1).join(QString()).remove(QLatin1Char(' ')).remove(marca), palabra + QStringLiteral("ysigue"));
    const double util = 300 - 4;
    for (int i = 1; i + 1 < lineas.size(); ++i) {
        EXPECT_LE(AnchoTexto(lineas[i], 9, false), util + 1e-9) << i;
        if (lineas[i + 1].contains(QLatin1Char(' '))) continue;
        ASSERT_TRUE(lineas[i].endsWith(marca)) << i;
        // Cut after the last character that fits with the mark: one more
        // does not (the engine measures a character outside the basic
        // plane apart).
        const QString mas = lineas[i].chopped(1) + lineas[i + 1].front() + marca;
        if (!mas.contains(QChar(0xD835))) {
            EXPECT_GT(AnchoTexto(mas, 9, false), util) << i;
        }
        EXPECT_FALSE(lineas[i + 1].front().isLowSurrogate()) << "a pair cut in two";
    }
}

// A description of tens of pages: the layout goes over each of its
// characters a fixed number of times, however long it is (a text the page
// break copied whole, page after page, took time growing with the square
// of its length), and every character is placed, in order.
TEST_F(BandasAltas, DescripcionDeDecenasDePaginasSeComponeConElMismoTrabajoPorLetra) {
    double porLetra[2] = {};
    const int largos[2] = {40000, 160000};
    for (int i = 0; i < 2; ++i) {
        const QString descripcion = TextoCorrido(largos[i]);
        Cambie(QStringLiteral("UPDATE Filas SET Nombre = ?1 WHERE Numero = 2"), descripcion);
        const qint64 antes = medida::CaracteresRecorridos();
        const Documento& d = Componga();
        porLetra[i] = static_cast<double>(medida::CaracteresRecorridos() - antes) / descripcion.size();
        ASSERT_GE(d.paginas.size(), 10u * static_cast<unsigned>(i + 1));
        QString leido;
        for (const Pagina& pg : d.paginas)
            for (const Trazo& t : pg.trazos)
                if (t.clase == Trazo::Clase::Texto && std::abs(t.r.left() - (36 + 60)) < 0.01 && t.texto != QLatin1String("Fila 1") &&
                    t.texto != QLatin1String("Fila 3"))
                    leido += t.texto;
        EXPECT_EQ(leido.remove(QLatin1Char('\n')).remove(QLatin1Char(' ')).remove(QChar(0x2010)), QString(descripcion).remove(QLatin1Char(' ')))
            << largos[i] << " letters";
    }
    EXPECT_GT(porLetra[0], 0.0);
    EXPECT_LT(porLetra[1], porLetra[0] * 1.25) << porLetra[0] << " then " << porLetra[1] << " characters gone over per letter";
}

// The report spreadsheet of a description the pages run on over several
// pages goes over each of its characters a fixed number of times, however
// many pages it takes (each page went over the whole description again to
// tell whether its piece was the last), up to the longest text a cell
// holds.
TEST_F(BandasAltas, HojaDeUnaDescripcionDeVariasPaginasConElMismoTrabajoPorLetra) {
    double porLetra[2] = {};
    const int largos[2] = {6000, 32000};
    for (int i = 0; i < 2; ++i) {
        const QString descripcion = TextoCorrido(largos[i]);
        Cambie(QStringLiteral("UPDATE Filas SET Nombre = ?1 WHERE Numero = 2"), descripcion);
        const QString libro = dir_.filePath(QStringLiteral("Alta%1.xlsx").arg(i));
        const qint64 antes = medida::CaracteresRecorridos();
        reporte_ = std::make_unique<Reporte>(Plantilla::LeerTexto(QString::fromUtf8(PlantillaAlta), QStringLiteral("Alta.rpt"), QString()));
        reporte_->UbicarTablas(base_);
        reporte_->Exportar(SalidaHoja, libro);
        porLetra[i] = static_cast<double>(medida::CaracteresRecorridos() - antes) / descripcion.size();
        ASSERT_GT(QFileInfo(libro).size(), 0);
    }
    EXPECT_GT(porLetra[0], 0.0);
    EXPECT_LT(porLetra[1], porLetra[0] * 1.25) << porLetra[0] << " then " << porLetra[1] << " characters gone over per letter";
}

// The preview of a description the pages run on over many pages keeps the
// description once, not once a page (each page held the whole of it, so
// its work and its memory grew with the square of its length): each
// character is gone over a fixed number of times, and every piece on every
// page still tells the whole description it comes from.
TEST_F(BandasAltas, VistaDeUnaDescripcionDeMuchasPaginasConElMismoTrabajoPorLetra) {
    double porLetra[2] = {};
    const int largos[2] = {6000, 40000};
    for (int i = 0; i < 2; ++i) {
        const QString descripcion = TextoCorrido(largos[i]);
        Cambie(QStringLiteral("UPDATE Filas SET Nombre = ?1 WHERE Numero = 2"), descripcion);
        const qint64 antes = medida::CaracteresRecorridos();
        reporte_ = std::make_unique<Reporte>(Plantilla::LeerTexto(QString::fromUtf8(PlantillaAlta), QStringLiteral("Alta.rpt"), QString()));
        reporte_->UbicarTablas(base_);
        PaginasVista& vista = reporte_->Previa();
        porLetra[i] = static_cast<double>(medida::CaracteresRecorridos() - antes) / descripcion.size();
        ASSERT_GE(vista.Cuantas(), i == 0 ? 2u : 10u);
        int piezas = 0;
        for (std::size_t k = 0; k < vista.Cuantas(); ++k)
            for (const Trazo& t : vista.Una(k).trazos)
                if (!t.fuente.isEmpty()) {
                    ++piezas;
                    EXPECT_TRUE(t.fuente == descripcion) << "page " << k + 1;
                }
        EXPECT_GE(piezas, static_cast<int>(vista.Cuantas()));
    }
    EXPECT_GT(porLetra[0], 0.0);
    EXPECT_LT(porLetra[1], porLetra[0] * 1.25) << porLetra[0] << " then " << porLetra[1] << " characters gone over per letter";
}
