// Templates from someone else: subreports that name each other, fields
// whose braces are out of order, numbers that are not numbers.  Each is the
// engine's numbered template error naming the line, never a crash.
#include "reports/motor/Composicion.h"
#include "reports/motor/Plantilla.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv::reportes;

namespace {

// Writing truncates the file, so a test can put one name to use again with other contents. The
// text goes up to its first zero byte, and the file is flushed and closed when `f` goes out of
// scope. A failed ASSERT leaves only this helper; the test that called it goes on.
void Escriba(const QTemporaryDir& dir, const char* nombre, const char* texto) {
    QFile f(dir.filePath(QString::fromLatin1(nombre)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// The error of reading `ruta`; fails the test when it is read.
ErrorReporte ErrorAlLeer(const QString& ruta) {
    try {
        Plantilla::Leer(ruta);
    } catch (const ErrorReporte& e) {
        return e;
    }
    // ADD_FAILURE and not FAIL: a fatal assertion returns without a value, which a function
    // returning an ErrorReporte cannot do. The error numbered 0 that follows differs from
    // ErrorFormatoReporte, so the caller's check of the number fails as well.
    ADD_FAILURE() << "accepted: " << ruta.toStdString();
    return ErrorReporte(0, {});
}

// As ErrorAlLeer, for a template given as text. The name X.rpt is the one the descriptions quote,
// as in "Reporte X.rpt, línea 3".
ErrorReporte ErrorAlLeerTexto(const QString& texto) {
    try {
        Plantilla::LeerTexto(texto, QStringLiteral("X.rpt"), QString());
    } catch (const ErrorReporte& e) {
        return e;
    }
    ADD_FAILURE() << "accepted: " << texto.toStdString();
    return ErrorReporte(0, {});
}

}  // namespace

// Three ways to go too deep: a loop of two files, a subreport with a subreport of its own, and a
// file that reaches itself through a link. The file and line each error names tell where the
// reading stopped.
TEST(PlantillasHostiles, SubreportesQueSeNombranEntreSiSeRechazanSinLeerseOtraVez) {
    QTemporaryDir dir;
    Escriba(dir, "A.rpt", "reporte titulo=A\nsubreporte B.rpt\n");
    Escriba(dir, "B.rpt", "reporte titulo=B\n\nsubreporte A.rpt\n");
    Escriba(dir, "Uno.rpt", "reporte\nsubreporte Dos.rpt\n");
    Escriba(dir, "Dos.rpt", "reporte\nsubreporte Tres.rpt\n");
    Escriba(dir, "Tres.rpt", "reporte\n");
    // The same file under another name.
    Escriba(dir, "Padre.rpt", "reporte\nsubreporte Alias.rpt\n");
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("Padre.rpt")), dir.filePath(QStringLiteral("Alias.rpt"))));

    const ErrorReporte ciclo = ErrorAlLeer(dir.filePath(QStringLiteral("A.rpt")));
    EXPECT_EQ(ciclo.Numero(), ErrorFormatoReporte);
    EXPECT_TRUE(ciclo.Descripcion().startsWith(QStringLiteral("Reporte B.rpt, línea 3: "))) << ciclo.Descripcion().toStdString();
    EXPECT_TRUE(ciclo.Mensaje().startsWith(QStringLiteral("Error Número: 502\nDescripción: ")));

    const ErrorReporte hondo = ErrorAlLeer(dir.filePath(QStringLiteral("Uno.rpt")));
    EXPECT_EQ(hondo.Numero(), ErrorFormatoReporte);
    EXPECT_TRUE(hondo.Descripcion().startsWith(QStringLiteral("Reporte Dos.rpt, línea 2: "))) << hondo.Descripcion().toStdString();
    EXPECT_TRUE(hondo.Descripcion().contains(QStringLiteral("no puede tener subreportes")));

    // The error names Padre.rpt and not Alias.rpt, so the link is known for the same file at the
    // line that names it. Comparing the names alone would let Alias.rpt be read as a different
    // report.
    const ErrorReporte alias = ErrorAlLeer(dir.filePath(QStringLiteral("Padre.rpt")));
    EXPECT_EQ(alias.Numero(), ErrorFormatoReporte);
    EXPECT_TRUE(alias.Descripcion().startsWith(QStringLiteral("Reporte Padre.rpt, línea 2: "))) << alias.Descripcion().toStdString();

    // A template read from text names its own file through another.
    const QString texto = QStringLiteral("reporte\nsubreporte B.rpt\n");
    try {
        Plantilla::LeerTexto(texto, QStringLiteral("A.rpt"), dir.path());
        ADD_FAILURE();
    } catch (const ErrorReporte& e) {
        EXPECT_EQ(e.Numero(), ErrorFormatoReporte);
    }
    // One level stays allowed.
    EXPECT_EQ(Plantilla::Leer(dir.filePath(QStringLiteral("Dos.rpt")))->subreportes.size(), 1u);
}

// What one report reads in all is bounded: a short template that names a
// subreport over and over stops at the line that goes past the limit,
// before that subreport is read again.
TEST(PlantillasHostiles, UnReporteNoLeeSubreportesSinLimite) {
    QTemporaryDir dir;
    Escriba(dir, "Uno.rpt", "reporte\n");
    // A legal template of 1.5 MB, almost all of it one comment line.
    {
        QFile f(dir.filePath(QStringLiteral("Grande.rpt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // With its 10 bytes here and the final newline the file takes 1,572,875 bytes. Two come to
        // 3,145,750 and are accepted, three to 4,718,625 and are refused; the cases below hold the
        // limit between those totals.
        f.write("reporte\n# ");
        f.write(QByteArray(1536 * 1024, 'x'));
        f.write("\n");
    }
    auto repetido = [](const char* sub, int veces) {
        QByteArray t = "reporte\n";
        for (int i = 0; i < veces; ++i) t += QByteArray("subreporte ") + sub + '\n';
        return t;
    };
    const struct {
        const char* caso;
        QByteArray texto;
        int lineaRechazada;   // 0: accepted
        // Part of the description that tells which of the two limits was met; accepted cases do
        // not use it.
        const char* motivo;
    } casos[] = {
        {"64 subreports", repetido("Uno.rpt", 64), 0, ""},
        {"65 subreports", repetido("Uno.rpt", 65), 66, "más de 64 subreportes"},
        {"100000 subreports", repetido("Uno.rpt", 100000), 66, "más de 64 subreportes"},
        {"two large ones", repetido("Grande.rpt", 2), 0, ""},
        {"three large ones", repetido("Grande.rpt", 3), 4, "bytes en total"},
        {"large after small", repetido("Uno.rpt", 10) + repetido("Grande.rpt", 3).mid(8), 14, "bytes en total"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Escriba(dir, "Padre.rpt", c.texto.constData());
        const QString padre = dir.filePath(QStringLiteral("Padre.rpt"));
        if (c.lineaRechazada == 0) {
            EXPECT_NO_THROW(Plantilla::Leer(padre));
            continue;
        }
        const ErrorReporte e = ErrorAlLeer(padre);
        EXPECT_EQ(e.Numero(), ErrorFormatoReporte);
        EXPECT_TRUE(e.Descripcion().startsWith(QStringLiteral("Reporte Padre.rpt, línea %1: ").arg(c.lineaRechazada)))
            << e.Descripcion().toStdString();
        EXPECT_TRUE(e.Descripcion().contains(QString::fromUtf8(c.motivo))) << e.Descripcion().toStdString();
    }
    // A template read from text counts its own text too.
    try {
        Plantilla::LeerTexto(QString::fromUtf8(repetido("Uno.rpt", 65)), QStringLiteral("Texto.rpt"), dir.path());
        ADD_FAILURE();
    } catch (const ErrorReporte& e) {
        EXPECT_EQ(e.Numero(), ErrorFormatoReporte);
        EXPECT_TRUE(e.Descripcion().startsWith(QStringLiteral("Reporte Texto.rpt, línea 66: ")));
    }
}

TEST(PlantillasHostiles, CampoMalFormadoEsElErrorDeLaPlantillaConSuLinea) {
    const char* const textos[] = {
        "| }{",
        "| }{A}{",
        "| {A}}",
        "| {A} } {B}",
        "| {{A}",
        "| {A{B}}",
        "| {A",
        "| A}",
        "| {A:#,##0.00",
    };
    for (const char* t : textos) {
        const QString plantilla = QStringLiteral("reporte\nseccion inicio\ntexto x=0 w=100 %1\n").arg(QString::fromUtf8(t));
        const ErrorReporte e = ErrorAlLeerTexto(plantilla);
        EXPECT_EQ(e.Numero(), ErrorFormatoReporte) << t;
        EXPECT_TRUE(e.Descripcion().startsWith(QStringLiteral("Reporte X.rpt, línea 3: campo mal formado"))) << t << " -> "
                                                                                                      << e.Descripcion().toStdString();
    }
    // The same in a picture, in a table's band and after good fields.
    EXPECT_EQ(ErrorAlLeerTexto(QStringLiteral("reporte\nseccion inicio\nimagen x=0 w=10 h=10 | }{\n")).Numero(), ErrorFormatoReporte);
    // Two good fields come first, so the whole text has to be checked, not just its first field.
    EXPECT_TRUE(ErrorAlLeerTexto(QStringLiteral("reporte\ntabla T\ndetalle\ntexto x=0 w=9 | {A} y {B} }{\nfin\n"))
                    .Descripcion()
                    .contains(QStringLiteral("línea 4")));
}

TEST(PlantillasHostiles, CamposBienFormadosSePartenEnOrden) {
    // Starts out filled, so that finding it empty afterwards proves a good text clears it.
    QString falla = QStringLiteral("x");
    // Literals and fields come out in the order of the text, five in all. The dot parts table from
    // field and the colon starts the pattern, whose own dot and comma stay in it; {Nodo} has
    // neither table nor pattern.
    const std::vector<Pieza> p = PiezasDe(QStringLiteral("Q = {T.Gasto:#,##0.00} l/s ({Nodo})"), &falla);
    EXPECT_TRUE(falla.isEmpty());
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].literal, QStringLiteral("Q = "));
    EXPECT_TRUE(p[1].esMarca);
    EXPECT_EQ(p[1].marca.tabla, QStringLiteral("T"));
    EXPECT_EQ(p[1].marca.campo, QStringLiteral("Gasto"));
    EXPECT_EQ(p[1].marca.patron, QStringLiteral("#,##0.00"));
    EXPECT_EQ(p[2].literal, QStringLiteral(" l/s ("));
    EXPECT_EQ(p[3].marca.campo, QStringLiteral("Nodo"));
    EXPECT_EQ(p[4].literal, QStringLiteral(")"));
    EXPECT_TRUE(PiezasDe(QStringLiteral("}{"), &falla).empty());
    EXPECT_FALSE(falla.isEmpty());
    // MarcasDe has no way to report the failure here: a malformed text just gives no fields.
    EXPECT_TRUE(MarcasDe(QStringLiteral("}{")).empty());
}

TEST(PlantillasHostiles, NumerosNoFinitosSeRechazanComoCualquierNumeroMalo) {
    // The line already holds x=0 and w=100, so some cases give a key a second time, and the bad
    // value must still be refused. 1e400 is written as a plain number but lies beyond the range of
    // a double, about 1.8e308.
    const char* const casos[] = {"x=nan", "x=NaN", "y=nan", "w=nan", "h=nan", "letra=nan", "grosor=nan",
                                 "x=inf", "x=-inf", "w=Infinity", "y=+nan", "x=1e400"};
    for (const char* c : casos) {
        const QString plantilla = QStringLiteral("reporte\nseccion inicio\ntexto x=0 w=100 %1 | a\n").arg(QString::fromLatin1(c));
        const ErrorReporte e = ErrorAlLeerTexto(plantilla);
        EXPECT_EQ(e.Numero(), ErrorFormatoReporte) << c;
        EXPECT_TRUE(e.Descripcion().contains(QStringLiteral("línea 3"))) << c;
    }
    // A band's height follows the same rule as the measures of a text.
    EXPECT_EQ(ErrorAlLeerTexto(QStringLiteral("reporte\ntabla T\ndetalle alto=nan\nfin\n")).Numero(), ErrorFormatoReporte);
}
