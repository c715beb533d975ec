// Zip files read back and one part written anew: what another zip reader
// (Python's) finds in the result, and what this one refuses; a workbook's
// sheets read back with the rows they were given, and why one that was not
// written whole was not.
#include "ProcesoPrueba.h"
#include "SistemaHilosPrueba.h"
#include "platform/ArchivosTemporales.h"
#include "platform/HilosDeTrabajo.h"
#include "platform/libro/RevisionLibro.h"
#include "platform/libro/ZipCompleto.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace orv;

namespace orv {
void PrintTo(FallaZip f, std::ostream* os) {
    static const char* const nombres[] = {"Ninguna", "Corta", "ParteCortada", "Escritura", "Contenido", "ParteMal"};
    *os << nombres[static_cast<int>(f)];
}
}  // namespace orv

namespace {

QString Python(const QString& guion, const QStringList& argumentos, int* codigo) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), guion} + argumentos);
    orv::pruebas::EspereFin(p);
    *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// What Python says of the zip `destino` made from the zip `origen`: the
// lines of `guion` run with both open (`a` and `b`) once `b` reads whole.
QString ComparacionPython(const QString& origen, const QString& destino, const char* guion, int* codigo) {
    return Python(QStringLiteral("import sys, zipfile\n"
                                 "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
                                 "assert b.testzip() is None\n") +
                      QString::fromUtf8(guion),
                  {origen, destino}, codigo);
}

// A file holding `bytes` in place of whatever was at `ruta`.
void Escriba(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

// A part in the middle of the zip, between a stored and a deflated one, is
// replaced by several megabytes given in pieces; the others stay byte for
// byte, the result reads whole here and in Python, and the part reads back.
TEST(Zip, UnaParteEscritaDeNuevoYLasDemasComoEstaban) {
    QTemporaryDir dir;
    const QString origen = dir.filePath(QStringLiteral("origen.zip")), destino = dir.filePath(QStringLiteral("destino.zip"));
    int codigo = -1;
    const QString hecho = Python(QStringLiteral("import sys, zipfile\n"
                                                "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                                "z.writestr('a.txt', 'primera parte ' * 50, zipfile.ZIP_STORED)\n"
                                                "z.writestr('xl/b.xml', '<raiz>vieja</raiz>', zipfile.ZIP_DEFLATED)\n"
                                                "z.writestr('c.bin', bytes(range(256)) * 400, zipfile.ZIP_DEFLATED)\n"
                                                "z.close()\n"),
                                 {origen}, &codigo);
    ASSERT_EQ(codigo, 0) << hecho.toStdString();
    ASSERT_TRUE(QFile(destino).open(QIODevice::WriteOnly));   // the file the result goes into

    QByteArray esperada = "<raiz>";
    const bool bien = ReemplaceParteZip(origen, destino, "xl/b.xml", [&esperada](const Salida& salida) {
        if (!salida("<raiz>", 6)) return false;
        for (int i = 0; i < 200000; ++i) {
            const QByteArray fila = "<fila n=\"" + QByteArray::number(i) + "\"/>";
            esperada += fila;
            if (!salida(fila.constData(), static_cast<std::size_t>(fila.size()))) return false;
        }
        esperada += "</raiz>";
        return salida("</raiz>", 7);
    });
    ASSERT_TRUE(bien);
    EXPECT_TRUE(ZipCompleto(destino));
    const std::optional<QByteArray> leida = LeaParteZip(destino, "xl/b.xml");
    ASSERT_TRUE(leida.has_value());
    EXPECT_TRUE(*leida == esperada) << leida->size() << " " << esperada.size();

    const QString comparacion =
        ComparacionPython(origen, destino,
                          "print(sorted(a.namelist()) == sorted(b.namelist()))\n"
                          "for n in ('a.txt', 'c.bin'):\n"
                          "    print(n, a.read(n) == b.read(n), a.getinfo(n).compress_type == b.getinfo(n).compress_type)\n"
                          "print(len(b.read('xl/b.xml')))\n",
                          &codigo);
    ASSERT_EQ(codigo, 0) << comparacion.toStdString();
    EXPECT_EQ(comparacion, QStringLiteral("True\na.txt True True\nc.bin True True\n%1").arg(esperada.size()));
}

// Nothing is written from a file that is no zip, for a part it lacks, or
// when the new part's bytes cannot be given.
TEST(Zip, SinZipSinParteOSinBytesNoHayReemplazo) {
    QTemporaryDir dir;
    const QString texto = dir.filePath(QStringLiteral("texto.zip")), origen = dir.filePath(QStringLiteral("origen.zip"));
    const QString destino = dir.filePath(QStringLiteral("destino.zip"));
    ASSERT_NO_FATAL_FAILURE(Escriba(texto, "esto no es un zip, aunque se llame así"));
    int codigo = -1;
    Python(QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('a.xml', '<a/>')\nz.close()\n"), {origen},
           &codigo);
    ASSERT_EQ(codigo, 0);
    const auto escriba = [](const Salida& salida) { return salida("<a>b</a>", 8); };
    EXPECT_FALSE(ReemplaceParteZip(texto, destino, "a.xml", escriba));
    EXPECT_FALSE(ReemplaceParteZip(origen, destino, "b.xml", escriba));
    EXPECT_FALSE(ReemplaceParteZip(origen, destino, "a.xml", [](const Salida&) { return false; }));
    EXPECT_FALSE(LeaParteZip(origen, "b.xml").has_value());
    EXPECT_FALSE(LeaParteZip(texto, "a.xml").has_value());
}

namespace {

// A zip made by Python's zipfile from its parts, each deflated (their
// texts go through files beside it: an argument is short).
void ZipDe(const QString& ruta, const std::vector<std::pair<std::string, std::string>>& partes) {
    QStringList argumentos{ruta};
    for (std::size_t i = 0; i < partes.size(); ++i) {
        const QString texto = ruta + QStringLiteral(".parte%1").arg(i);
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(partes[i].second.data(), static_cast<qint64>(partes[i].second.size()));
        argumentos << QString::fromStdString(partes[i].first) << texto;
    }
    int codigo = -1;
    const QString dicho = Python(QStringLiteral("import sys, zipfile\n"
                                                "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                                                "for i in range(2, len(sys.argv), 2): z.write(sys.argv[i + 1], sys.argv[i])\n"
                                                "z.close()\n"),
                                 argumentos, &codigo);
    ASSERT_EQ(codigo, 0) << dicho.toStdString();
}

const std::string Hoja = "xl/worksheets/sheet1.xml";

// A sheet's XML with rows `desde` to `hasta`, and what follows them.
std::string HojaXml(int desde, int hasta, const std::string& cola = "</sheetData></worksheet>") {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><dimension ref=\"A1:G" +
                    std::to_string(hasta) + "\"/><sheetData>";
    for (int f = desde; f <= hasta; ++f)
        x += "<row r=\"" + std::to_string(f) + "\"><c r=\"G" + std::to_string(f) + "\" s=\"8\"><v>1</v></c></row>";
    return x + cola;
}

// A sheet given rows `desde` to `hasta`, a cell each (as HojaXml writes them).
FilasHoja Dadas(std::uint32_t desde, std::uint32_t hasta, std::uint64_t celdasDeMas = 0) {
    return FilasHoja::Seguidas(Hoja, desde, hasta, (hasta >= desde ? hasta - desde + 1 : 0) + celdasDeMas);
}

std::string Fila(int f) {
    return "<row r=\"" + std::to_string(f) + "\"><c r=\"G" + std::to_string(f) + "\" s=\"8\"><v>1</v></c></row>";
}

const std::string Cierre = "</sheetData></worksheet>";

// A workbook written straight through the library (row by row when
// `filaPorFila`, else held whole) into a folder of its own, as `nombre`.
struct LibroDirecto {
    LibroDirecto(const char* nombre, bool filaPorFila) : ruta(dir.filePath(QString::fromLatin1(nombre))) {
        lxw_workbook_options opciones{};
        opciones.constant_memory = filaPorFila ? LXW_TRUE : LXW_FALSE;
        libro = workbook_new_opt(QFile::encodeName(ruta).constData(), &opciones);
    }
    QTemporaryDir dir;
    QString ruta;
    lxw_workbook* libro = nullptr;
};

}  // namespace

// What the read-back finds in a zip that reads whole as a zip: an XML part
// that is not a whole document (a working file cut, whose closing tags the
// writer added after the cut), a sheet that lacks rows or cells it was
// given, though it ends with the last one (the bytes between two places of
// a working file lost, the rest whole), a sheet it was given that is not
// there; and a zip whose bytes do not.
TEST(Zip, LaRevisionLeeCadaParteXmlHastaSuFinYCadaHojaConTodasSusFilas) {
    QTemporaryDir dir;
    const std::string otras = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
    const std::string cortada =   // as a cut working file leaves it
        HojaXml(1, 701, "<row r=\"702\"><c r=\"G702\" s=\"8\"><v>1</</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells></worksheet>");
    // Rows 1 to 652, the bytes after them lost up to the last row's.
    const std::string conHueco = HojaXml(1, 652, Fila(16000) + Cierre);
    // The bytes lost from inside a cell's reference to inside another's.
    const std::string enUnaReferencia =
        HojaXml(1, 6016, "<row r=\"6017\"><c r=\"G6017" "15003\" s=\"8\"><v>1</v></c></row>" + Fila(15004) + Cierre);
    // One row of the middle lost, and one cell of a row.
    std::string sinUnaFila = HojaXml(1, 99, "");
    for (int f = 101; f <= 200; ++f) sinUnaFila += Fila(f);
    sinUnaFila += Cierre;
    const std::string dosCeldas = HojaXml(1, 9, "<row r=\"10\"><c r=\"F10\"><v>2</v></c><c r=\"G10\"><v>1</v></c></row>" + Cierre);
    const std::string filaRepetida = HojaXml(1, 10, Fila(10) + Cierre);
    const std::string fueraDeOrden = HojaXml(1, 9, Fila(11) + Fila(10) + Cierre);
    FilasHoja dosTramos = Dadas(1, 3);
    dosTramos.tramos.emplace_back(8, 2);
    dosTramos.celdas = 5;
    FilasHoja sinCuenta = Dadas(1, 10, 7);
    sinCuenta.celdasContadas = false;
    // What the answer tells the user: a part cut short, that the temporary
    // folder lacked room; any other, that the program wrote the sheet wrong,
    // never the disk.
    const QString espacio = QStringLiteral("Falta espacio en la carpeta temporal");
    const QString mal = QStringLiteral("escribió mal una hoja del libro");
    const std::string sinCierre;
    struct Caso {
        const char* que;
        std::string hoja;
        std::vector<FilasHoja> dadas;
        FallaZip esperada;
        FallaZip sola;   // the part read alone, as a document
    } casos[] = {
        {"whole, every row", HojaXml(1, 15004), {Dadas(1, 15004)}, FallaZip::Ninguna, FallaZip::Ninguna},
        {"whole, rows not asked for", HojaXml(1, 30), {}, FallaZip::Ninguna, FallaZip::Ninguna},
        {"ends inside a tag", HojaXml(1, 50, "<row r=\"51\"><c r=\"G5"), {Dadas(1, 100)}, FallaZip::ParteCortada, FallaZip::ParteCortada},
        {"ends inside a reference", HojaXml(1, 50, "<row r=\"51\"><c r=\"G51\" t=\"str\"><v>a &am"), {Dadas(1, 100)}, FallaZip::ParteCortada, FallaZip::ParteCortada},
        {"ends between rows", HojaXml(1, 50, sinCierre), {Dadas(1, 100)}, FallaZip::ParteCortada, FallaZip::ParteCortada},
        {"ends before its root closes", HojaXml(1, 15004, "</sheetData>"), {}, FallaZip::ParteCortada, FallaZip::ParteCortada},
        {"cut inside a value, closed after", cortada, {}, FallaZip::ParteMal, FallaZip::ParteMal},
        {"cut inside a value, rows asked for", cortada, {Dadas(1, 15004)}, FallaZip::ParteMal, FallaZip::ParteMal},
        {"cut between rows, closed after", HojaXml(1, 4864), {Dadas(1, 15004)}, FallaZip::ParteMal, FallaZip::Ninguna},
        {"an unescaped '&'", HojaXml(1, 3, "<row r=\"4\"><c r=\"G4\" t=\"str\"><v>a & b</v></c></row>" + Cierre), {Dadas(1, 4)}, FallaZip::ParteMal, FallaZip::ParteMal},
        {"a tag closed by another name", HojaXml(1, 3, "<row r=\"4\"><c r=\"G4\"><v>1</c></v></row>" + Cierre), {Dadas(1, 4)}, FallaZip::ParteMal, FallaZip::ParteMal},
        {"a row too many", HojaXml(1, 15005), {Dadas(1, 15004)}, FallaZip::ParteMal, FallaZip::Ninguna},
        {"no rows but given some", HojaXml(1, 0), {Dadas(1, 3)}, FallaZip::ParteMal, FallaZip::Ninguna},
        {"no rows, given none", HojaXml(1, 0), {Dadas(1, 0)}, FallaZip::Ninguna, FallaZip::Ninguna},
        {"text after its root", HojaXml(1, 3, "</sheetData></worksheet><worksheet/>"), {}, FallaZip::ParteMal, FallaZip::ParteMal},
        {"a sheet given that it lacks", HojaXml(1, 3), {Dadas(1, 3), FilasHoja::Seguidas("xl/worksheets/sheet2.xml", 1, 3, 3)},
         FallaZip::Contenido, FallaZip::Ninguna},
        {"rows 1-652 and the last, the rest lost", conHueco, {Dadas(1, 16000)}, FallaZip::ParteMal, FallaZip::Ninguna},
        {"lost from one cell's reference to another's", enUnaReferencia, {Dadas(1, 15004)}, FallaZip::ParteMal, FallaZip::Ninguna},
        {"a row of the middle missing", sinUnaFila, {Dadas(1, 200)}, FallaZip::ParteMal, FallaZip::Ninguna},
        {"a cell too few", HojaXml(1, 10), {Dadas(1, 10, 1)}, FallaZip::ParteMal, FallaZip::Ninguna},
        {"a cell more than given", dosCeldas, {Dadas(1, 10)}, FallaZip::ParteMal, FallaZip::Ninguna},
        {"two cells of a row, as given", dosCeldas, {Dadas(1, 10, 1)}, FallaZip::Ninguna, FallaZip::Ninguna},
        {"a row twice", filaRepetida, {Dadas(1, 11)}, FallaZip::ParteMal, FallaZip::Ninguna},
        {"rows out of order", fueraDeOrden, {Dadas(1, 11)}, FallaZip::ParteMal, FallaZip::Ninguna},
        {"rows given in two runs", HojaXml(1, 3, Fila(8) + Fila(9) + Cierre), {dosTramos}, FallaZip::Ninguna, FallaZip::Ninguna},
        {"a row of the gap between the runs", HojaXml(1, 4, Fila(8) + Fila(9) + Cierre), {dosTramos}, FallaZip::ParteMal, FallaZip::Ninguna},
        {"cells not counted, rows whole", HojaXml(1, 10), {sinCuenta}, FallaZip::Ninguna, FallaZip::Ninguna},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const QString ruta = dir.filePath(QStringLiteral("libro.zip"));
        ASSERT_NO_FATAL_FAILURE(ZipDe(ruta, {{"[Content_Types].xml", otras}, {Hoja, c.hoja}, {"xl/media/image1.png", "no es XML <"}}));
        const FallaZip dicha = RevisionZip(ruta, c.dadas);
        EXPECT_EQ(dicha, c.esperada);
        EXPECT_EQ(ZipCompleto(ruta, c.dadas), c.esperada == FallaZip::Ninguna);
        if (dicha != FallaZip::Ninguna) {
            const QString motivo = MotivoFallaLibro(dicha);
            EXPECT_EQ(motivo.contains(espacio), dicha == FallaZip::ParteCortada) << motivo.toStdString();
            EXPECT_EQ(motivo.contains(mal), dicha == FallaZip::ParteMal) << motivo.toStdString();
            EXPECT_FALSE(dicha != FallaZip::ParteCortada && motivo.contains(TextoEscrituraIncompleta())) << motivo.toStdString();
            // Whether a file stood under the name and was kept, the writer
            // says, once: the reason says nothing of it.
            for (const char* dicho : {"archivo anterior", "archivo existente"})
                EXPECT_FALSE(motivo.contains(QLatin1String(dicho))) << motivo.toStdString();
        }
        FallaZip falla = FallaZip::Escritura;
        const std::optional<QByteArray> leida = LeaParteZip(ruta, Hoja, &falla);
        EXPECT_EQ(leida.has_value(), c.sola == FallaZip::Ninguna);
        EXPECT_EQ(falla, c.sola);
    }

    // The zip's own bytes: cut before its end, or a part's bytes changed.
    const QString ruta = dir.filePath(QStringLiteral("entero.zip"));
    ZipDe(ruta, {{"[Content_Types].xml", otras}, {Hoja, HojaXml(1, 2000)}});
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    const qsizetype datos = bytes.indexOf("sheet1.xml") + 10 + 40;   // inside the sheet's deflated bytes
    QByteArray cambiada = bytes;
    cambiada[datos] = static_cast<char>(cambiada[datos] ^ 0x5A);
    for (const auto& [que, contenido] : {std::pair{"cut", bytes.left(bytes.size() - 30)}, std::pair{"a byte changed", cambiada},
                                         std::pair{"not a zip", QByteArray("no soy un zip")}}) {
        SCOPED_TRACE(que);
        const QString roto = dir.filePath(QStringLiteral("roto.zip"));
        ASSERT_NO_FATAL_FAILURE(Escriba(roto, contenido));
        EXPECT_EQ(RevisionZip(roto), FallaZip::Corta);
        FallaZip falla = FallaZip::Ninguna;
        EXPECT_FALSE(LeaParteZip(roto, Hoja, &falla).has_value());
        EXPECT_EQ(falla, FallaZip::Corta);
    }
}

// Why a part could not be replaced: the source does not read whole, it has
// no such part, the new part's bytes could not be given, or the
// destination cannot be written.
TEST(Zip, UnReemplazoQueNoSeHaceDiceElPorque) {
    QTemporaryDir dir;
    const QString origen = dir.filePath(QStringLiteral("origen.zip")), texto = dir.filePath(QStringLiteral("texto.zip"));
    ZipDe(origen, {{"a.xml", "<a/>"}});
    ASSERT_NO_FATAL_FAILURE(Escriba(texto, "esto no es un zip"));
    const auto escriba = [](const Salida& salida) { return salida("<a>b</a>", 8); };
    struct Caso {
        const char* que;
        QString origen, destino;
        std::string parte;
        std::function<bool(const Salida&)> escriba;
        FallaZip esperada;
    } casos[] = {
        {"source not a zip", texto, dir.filePath(QStringLiteral("d1.zip")), "a.xml", escriba, FallaZip::Corta},
        {"no such part", origen, dir.filePath(QStringLiteral("d2.zip")), "b.xml", escriba, FallaZip::Contenido},
        {"bytes not given", origen, dir.filePath(QStringLiteral("d3.zip")), "a.xml", [](const Salida&) { return false; },
         FallaZip::Contenido},
        {"destination a folder", origen, dir.path(), "a.xml", escriba, FallaZip::Escritura},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        FallaZip falla = FallaZip::Ninguna;
        EXPECT_FALSE(ReemplaceParteZip(c.origen, c.destino, c.parte, c.escriba, &falla));
        EXPECT_EQ(falla, c.esperada);
    }
}

// A zip with zip64 records (more parts than its closing record can count,
// parts with zip64 extra fields) reads back whole and gives its parts.  A
// part of a zip with zip64 extra fields is replaced: Python reads the result
// whole with every other part as it was.  One with more parts than the zip
// library writes whole is not replaced, and nothing is blamed on its bytes.
TEST(Zip, UnZip64SeLeeYSeReemplazaUnaParte) {
    QTemporaryDir dir;
    const QString muchas = dir.filePath(QStringLiteral("muchas.zip")), origen = dir.filePath(QStringLiteral("origen.zip"));
    const QString destino = dir.filePath(QStringLiteral("destino.zip"));
    int codigo = -1;
    const QString hecho =
        Python(QStringLiteral("import sys, zipfile\n"
                              "def partes(z):\n"
                              "    for n in ('xl/b.xml', 'c.bin'):\n"
                              "        with z.open(n, 'w', force_zip64=True) as w: w.write(b'<b>vieja</b>' if n == 'xl/b.xml' else bytes(range(256)) * 99)\n"
                              "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                              "for i in range(70000): z.writestr('p/%05d.txt' % i, 'parte %d' % i)\n"
                              "z.compression = zipfile.ZIP_DEFLATED\n"
                              "partes(z)\n"
                              "z.close()\n"
                              "z = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                              "z.writestr('a.txt', 'primera')\n"
                              "partes(z)\n"
                              "z.close()\n"),
               {muchas, origen}, &codigo);
    ASSERT_EQ(codigo, 0) << hecho.toStdString();
    EXPECT_EQ(RevisionZip(muchas), FallaZip::Ninguna);
    EXPECT_EQ(LeaParteZip(muchas, "p/69999.txt"), std::optional<QByteArray>("parte 69999"));
    EXPECT_EQ(LeaParteZip(muchas, "xl/b.xml"), std::optional<QByteArray>("<b>vieja</b>"));
    FallaZip falla = FallaZip::Ninguna;
    EXPECT_FALSE(ReemplaceParteZip(muchas, destino, "xl/b.xml", [](const Salida& salida) { return salida("<b/>", 4); }, &falla));
    EXPECT_EQ(falla, FallaZip::Contenido);

    EXPECT_EQ(RevisionZip(origen), FallaZip::Ninguna);
    ASSERT_TRUE(ReemplaceParteZip(origen, destino, "xl/b.xml", [](const Salida& salida) { return salida("<b>nueva</b>", 12); }));
    EXPECT_EQ(RevisionZip(destino), FallaZip::Ninguna);
    EXPECT_EQ(LeaParteZip(destino, "xl/b.xml"), std::optional<QByteArray>("<b>nueva</b>"));
    const QString comparacion =
        ComparacionPython(origen, destino,
                          "print(a.namelist() == b.namelist())\n"
                          "print(all(a.read(n) == b.read(n) for n in a.namelist() if n != 'xl/b.xml'))\n"
                          "print(b.read('xl/b.xml').decode())\n",
                          &codigo);
    ASSERT_EQ(codigo, 0) << comparacion.toStdString();
    EXPECT_EQ(comparacion, QStringLiteral("True\nTrue\n<b>nueva</b>"));
}

// An XML part read as it inflates, by hand: what a well-formed document may
// hold is taken, and what a lost piece of one leaves is refused, wherever
// the piece falls between two reads.
TEST(Zip, UnaParteXmlSeLeeEnteraComoDocumento) {
    QTemporaryDir dir;
    const std::string cabeza = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    struct Caso {
        const char* que;
        std::string xml;
        FallaZip esperada;
    } casos[] = {
        {"empty root", cabeza + "<a/>", FallaZip::Ninguna},
        {"attributes in both quotes, blanks", cabeza + "<a x = \"1\" y='2 > 3'\n><b/>texto</a >\n", FallaZip::Ninguna},
        {"references", "<a t=\"&amp;&quot;&#10;\">&lt;&gt;&apos;&#x1F600;</a>", FallaZip::Ninguna},
        {"comment, instruction and literal text", "<!-- antes --><?pi datos?><a><!-- a -- b --><![CDATA[<no>&]]></a>", FallaZip::Ninguna},
        {"prefixed names", "<x:a xmlns:x=\"u\"><x:b/></x:a>", FallaZip::Ninguna},
        {"nothing", "", FallaZip::ParteCortada},
        {"only the declaration", cabeza, FallaZip::ParteCortada},
        {"end tag of another name", "<a><b></a></b>", FallaZip::ParteMal},
        {"end tag longer", "<a><b></bb></a>", FallaZip::ParteMal},
        {"unclosed root", "<a><b/>", FallaZip::ParteCortada},
        {"attribute without quotes", "<a x=1/>", FallaZip::ParteMal},
        {"attribute without value", "<a x/>", FallaZip::ParteMal},
        {"quote not closed", "<a x=\"1/>", FallaZip::ParteCortada},
        {"'<' in a value", "<a x=\"<\"/>", FallaZip::ParteMal},
        {"unknown reference", "<a>&nbsp;</a>", FallaZip::ParteMal},
        {"reference not closed", "<a>&amp</a>", FallaZip::ParteMal},
        {"number reference with letters", "<a>&#12a;</a>", FallaZip::ParteMal},
        {"text before the root", "x<a/>", FallaZip::ParteMal},
        {"two roots", "<a/><b/>", FallaZip::ParteMal},
        {"a document type", "<!DOCTYPE a><a/>", FallaZip::ParteMal},
        {"tag cut and closed", "<a><b x=\"1\"</a>", FallaZip::ParteMal},
        {"comment not closed", "<a><!-- x -></a>", FallaZip::ParteCortada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const QString ruta = dir.filePath(QStringLiteral("parte.zip"));
        ZipDe(ruta, {{"a.xml", c.xml}});
        EXPECT_EQ(RevisionZip(ruta), c.esperada);
    }
    // A large sheet whose reads end at every kind of place: the same
    // answer as whole.
    std::string grande = HojaXml(1, 60000);
    const QString ruta = dir.filePath(QStringLiteral("grande.zip"));
    ZipDe(ruta, {{Hoja, grande}});
    EXPECT_EQ(RevisionZip(ruta, {Dadas(1, 60000)}), FallaZip::Ninguna);
    grande.erase(grande.size() / 2, 9);
    ZipDe(ruta, {{Hoja, grande}});
    EXPECT_EQ(RevisionZip(ruta, {Dadas(1, 60000)}), FallaZip::ParteMal);
}

// The rows and cells each sheet of a workbook was given, as its writer
// counts them, are the rows and cells its sheets hold once it is closed: a
// cell written twice, a merged range, a last row that only had its height
// set, a sheet given no rows, one given an empty text only (which the
// library does not write), a write the library refused.  A row or a cell
// more than the sheet holds is refused.
TEST(Zip, CadaHojaDelLibroGuardaLasFilasYCeldasQueSeLeDieron) {
    const LibroDirecto escrito("filas.xlsx", true);
    const QString& ruta = escrito.ruta;
    lxw_workbook* libro = escrito.libro;
    ASSERT_NE(libro, nullptr);
    lxw_worksheet* celdas = workbook_add_worksheet(libro, "CELDAS");
    lxw_worksheet* altos = workbook_add_worksheet(libro, "ALTOS");
    workbook_add_worksheet(libro, "VACIA");
    lxw_worksheet* blanca = workbook_add_worksheet(libro, "BLANCA");
    lxw_format* marco = workbook_add_format(libro);
    format_set_border(marco, LXW_BORDER_THIN);
    std::vector<CuentaHoja> cuentas(4);
    for (lxw_row_t f = 0; f < 40; ++f) {
        cuentas[0].Celda(f, 2, worksheet_write_number(celdas, f, 2, f, nullptr));
        cuentas[0].Celda(f, 2, worksheet_write_number(celdas, f, 2, f + 1, nullptr));
        if (f % 7 == 0) {
            cuentas[0].Celdas(f, 3, 5, worksheet_merge_range(celdas, f, 3, f, 5, "unida", marco));
            cuentas[0].Celda(f, 3, worksheet_write_string(celdas, f, 3, "otra", marco));
        }
    }
    // A row before the last one written: the library refuses it.
    cuentas[0].Celda(3, 0, worksheet_write_number(celdas, 3, 0, 1, nullptr));
    cuentas[1].Celda(0, 0, worksheet_write_string(altos, 0, 0, "uno", nullptr));
    cuentas[1].Fila(9, worksheet_set_row(altos, 9, 30, nullptr));
    worksheet_write_string(blanca, 4, 0, "", nullptr);
    ASSERT_EQ(workbook_close(libro), LXW_NO_ERROR);

    std::vector<FilasHoja> dadas;
    for (std::size_t i = 0; i < cuentas.size(); ++i) dadas.push_back(cuentas[i].Hoja(CuentaHoja::Parte(i + 1)));
    const std::vector<std::uint32_t> ultimas = {40, 10, 0, 0};
    const std::vector<std::uint64_t> filas = {40, 2, 0, 0}, celdasDadas = {40 + 6 * 3, 1, 0, 0};
    for (std::size_t i = 0; i < dadas.size(); ++i) {
        EXPECT_EQ(dadas[i].parte, "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml");
        EXPECT_EQ(dadas[i].UltimaFila(), ultimas[i]) << i;
        EXPECT_EQ(dadas[i].Filas(), filas[i]) << i;
        EXPECT_EQ(dadas[i].celdas, celdasDadas[i]) << i;
    }
    EXPECT_EQ(RevisionZip(ruta, dadas), FallaZip::Ninguna);
    for (std::size_t i = 0; i < dadas.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<FilasHoja> otras = dadas;
        otras[i].tramos.emplace_back(otras[i].UltimaFila() + 2, 1);
        EXPECT_EQ(RevisionZip(ruta, otras), FallaZip::ParteMal);
        otras = dadas;
        ++otras[i].celdas;
        EXPECT_EQ(RevisionZip(ruta, otras), FallaZip::ParteMal);
    }
}

// Why a workbook could not be written: a short write says so, and names
// the temporary folder when it was there; a fault of the program never
// blames the disk.
TEST(Zip, ElMotivoDeUnLibroNoEscritoDiceDondeFue) {
    const QString disco = TextoEscrituraIncompleta();
    const QString temporal = QStringLiteral("carpeta temporal ") + QDir::toNativeSeparators(QDir::tempPath());
    const QString interno = QStringLiteral("Error interno del programa");
    struct Caso {
        const char* que;
        QString motivo;
        bool corta, enTemporal;
    } casos[] = {
        {"the zip cut", MotivoFallaLibro(FallaZip::Corta), true, false},
        {"the zip cut in the temporary folder", MotivoFallaLibro(FallaZip::Corta, true), true, true},
        {"a working file cut", MotivoFallaLibro(FallaZip::ParteCortada), true, true},
        {"a sheet written wrong", MotivoFallaLibro(FallaZip::ParteMal), false, false},
        {"a sheet written wrong, read in the temporary folder", MotivoFallaLibro(FallaZip::ParteMal, true), false, false},
        {"a write into the zip", MotivoFallaLibro(FallaZip::Escritura), true, false},
        {"the program's part", MotivoFallaLibro(FallaZip::Contenido), false, false},
        {"the program's part, read in the temporary folder", MotivoFallaLibro(FallaZip::Contenido, true), false, false},
        {"the package not written", MotivoCierreLibro(LXW_ERROR_ZIP_CLOSE), true, false},
        {"the package in the temporary folder not written", MotivoCierreLibro(LXW_ERROR_ZIP_FILE_ADD, true), true, true},
        {"no working file", MotivoCierreLibro(LXW_ERROR_CREATING_TMPFILE), true, true},
        {"a sheet name the library refused", MotivoCierreLibro(LXW_ERROR_SHEETNAME_ALREADY_USED), false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(c.motivo.contains(disco), c.corta) << c.motivo.toStdString();
        EXPECT_EQ(c.motivo.contains(temporal), c.enTemporal) << c.motivo.toStdString();
        EXPECT_EQ(c.motivo.contains(interno), !c.corta) << c.motivo.toStdString();
    }
}

namespace {

// While alive, the system gives `n` more threads and no more.
using HilosLimitados = pruebas::SistemaHilosPrueba;

// While alive, the process may open `n` files more and no more (the lowest
// free descriptors are the only ones under the limit).
class ArchivosDeMas {
public:
    explicit ArchivosDeMas(int n) {
        ::getrlimit(RLIMIT_NOFILE, &antes_);
        std::vector<int> libres;
        for (int i = 0; i < n; ++i) libres.push_back(::dup(0));
        for (const int d : libres) ::close(d);
        rlimit ahora = antes_;
        ahora.rlim_cur = static_cast<rlim_t>(libres.back()) + 1;
        puesto_ = libres.back() >= 0 && ::setrlimit(RLIMIT_NOFILE, &ahora) == 0;
    }
    ~ArchivosDeMas() { ::setrlimit(RLIMIT_NOFILE, &antes_); }
    bool Puesto() const { return puesto_; }

private:
    rlimit antes_{};
    bool puesto_ = false;
};

// While alive, the system gives `n` more threads and no more, says it has
// four cores (the most a read-back asks for) and runs each new thread to
// the end of its job before the thread that started it goes on: the
// threads started take their parts before the calling thread, whatever
// the machine's cores.
class HilosPrimero : public pruebas::SistemaHilosPrueba {
public:
    explicit HilosPrimero(int n) : SistemaHilosPrueba(n, Orden::ElNuevoPrimero, 4) {}
};

// A workbook of four sheets and a picture, each sheet larger than the one
// before; `cortada` (1-4, 0 none) is a sheet whose part ends half way.
std::vector<FilasHoja> LibroDeCuatro(const QString& ruta, int cortada) {
    std::vector<std::pair<std::string, std::string>> partes{
        {"[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"}};
    std::vector<FilasHoja> dadas;
    for (int h = 1; h <= 4; ++h) {
        const std::string parte = "xl/worksheets/sheet" + std::to_string(h) + ".xml";
        const int filas = 500 * h;
        std::string xml = h == cortada ? HojaXml(1, filas / 2, "") : HojaXml(1, filas);
        partes.emplace_back(parte, xml);
        dadas.push_back(FilasHoja::Seguidas(parte, 1, static_cast<std::uint32_t>(filas), static_cast<std::uint64_t>(filas)));
    }
    partes.emplace_back("xl/media/image1.png", "no es XML <");
    ZipDe(ruta, partes);
    return dadas;
}

}  // namespace

// The read-back gives the same answer with the threads the system gives
// (none, one, three) and whichever of them can open the file (all, none
// but the calling thread, the first only): a thread without a handle
// leaves its parts to the others, and a whole workbook is never said cut.
// The threads started take their parts before the calling thread, as a
// busy machine may run them, on one core as on many; the sum told never
// goes back and ends whole.
TEST(Zip, LaRevisionDaLaMismaRespuestaConLosHilosQueHaya) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Abren {
        const char* que;
        int archivos;   // files the process may open more; 0 any
    };
    const Abren abren[] = {{"all", 0}, {"none", 1}, {"the first only", 2}};
    for (int cortada = 0; cortada <= 4; ++cortada) {
        SCOPED_TRACE(cortada);
        const QString ruta = dir.filePath(QStringLiteral("libro%1.xlsx").arg(cortada));
        const std::vector<FilasHoja> dadas = LibroDeCuatro(ruta, cortada);
        const FallaZip esperada = cortada == 0 ? FallaZip::Ninguna : FallaZip::ParteCortada;
        FallaZip unHilo = FallaZip::Escritura;
        {
            const HilosLimitados ninguno(0);
            unHilo = RevisionZip(ruta, dadas);
        }
        ASSERT_EQ(unHilo, esperada);
        for (const Abren& a : abren) {
            for (int quedan : {0, 1, 3}) {
                SCOPED_TRACE(std::string("threads that open the file: ") + a.que + ", threads: " + std::to_string(quedan));
                const HilosPrimero limite(quedan);
                std::uint64_t leido = 0, total = 0, atras = 0;
                FallaZip dicha = FallaZip::Escritura;
                {
                    std::optional<ArchivosDeMas> pocos;
                    if (a.archivos > 0) {
                        pocos.emplace(a.archivos);
                        ASSERT_TRUE(pocos->Puesto());
                    }
                    // Told on the reading threads, one at a time.
                    dicha = RevisionZip(ruta, dadas, {}, [&](std::uint64_t h, std::uint64_t t) {
                        if (h < leido) ++atras;
                        leido = h, total = t;
                    });
                }
                EXPECT_EQ(dicha, unHilo);
                EXPECT_EQ(atras, 0u) << "the sum told went back";
                if (cortada == 0) {
                    EXPECT_EQ(leido, total);
                }
            }
        }
        // Every thread given back: the file opens again.
        EXPECT_EQ(RevisionZip(ruta, dadas), unHilo);
    }
}

// The parts are read the largest first, but the answer is the fault of the
// first part found wrong in the zip's order, whichever was read first and
// on however many threads; and a part reader that throws (here the report
// of how far it has read) throws to the caller, who is never told the
// workbook is whole.
TEST(Zip, LaRevisionDaLaFallaDeLaPrimeraParteYNoCallaUnaExcepcion) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("dos.zip"));
    int codigo = -1;
    // A small sheet cut early in the zip; a larger part after it, of a
    // compression not read here.
    const QString hecho = Python(QStringLiteral("import sys, zipfile\n"
                                                "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                                                "z.writestr('[Content_Types].xml', '<Types/>')\n"
                                                "z.writestr('xl/worksheets/sheet1.xml', sys.argv[2])\n"
                                                "z.writestr('xl/media/image1.bin', bytes(range(256)) * 4000, zipfile.ZIP_BZIP2)\n"
                                                "z.close()\n"),
                                 {ruta, QString::fromStdString(HojaXml(1, 30, "</sheetData>"))}, &codigo);
    ASSERT_EQ(codigo, 0) << hecho.toStdString();
    for (int quedan : {-1, 0, 1}) {
        SCOPED_TRACE(quedan);
        const HilosLimitados limite(quedan);
        EXPECT_EQ(RevisionZip(ruta), FallaZip::ParteCortada);
    }

    const QString entero = dir.filePath(QStringLiteral("entero.xlsx"));
    const std::vector<FilasHoja> dadas = LibroDeCuatro(entero, 0);
    for (int quedan : {-1, 0, 1}) {
        SCOPED_TRACE(quedan);
        const HilosLimitados limite(quedan);
        std::optional<FallaZip> dicha;
        EXPECT_THROW(dicha = RevisionZip(entero, dadas, {},
                                         [](std::uint64_t hecho, std::uint64_t) {
                                             if (hecho > 0) throw std::runtime_error("sin memoria");
                                         }),
                     std::runtime_error);
        EXPECT_FALSE(dicha.has_value());
    }
}

// A sheet the library holds whole may be given a row again after later
// ones: the count takes every cell of such rows once (a new cell of an
// earlier row, a cell written again, a row given only its height, a row
// first given after later ones), and the read-back then proves every
// cell: one more or one row more than the sheet holds is refused.
TEST(Zip, LasCeldasDeUnaFilaEscritaDeNuevoSeCuentan) {
    const LibroDirecto escrito("vuelta.xlsx", false);
    ASSERT_NE(escrito.libro, nullptr);
    lxw_worksheet* hoja = workbook_add_worksheet(escrito.libro, "VUELTA");
    CuentaHoja cuenta(true);
    for (lxw_row_t f = 0; f < 10; ++f) cuenta.Celda(f, 0, worksheet_write_number(hoja, f, 0, f, nullptr));
    cuenta.Celda(3, 1, worksheet_write_string(hoja, 3, 1, "nueva", nullptr));
    cuenta.Celda(3, 0, worksheet_write_number(hoja, 3, 0, 7, nullptr));
    cuenta.Celda(20, 70, worksheet_write_number(hoja, 20, 70, 1, nullptr));
    cuenta.Celda(15, 0, worksheet_write_number(hoja, 15, 0, 1, nullptr));
    cuenta.Celda(6, 70, worksheet_write_number(hoja, 6, 70, 1, nullptr));
    cuenta.Fila(5, worksheet_set_row(hoja, 5, 30, nullptr));
    cuenta.Fila(12, worksheet_set_row(hoja, 12, 30, nullptr));
    ASSERT_EQ(workbook_close(escrito.libro), LXW_NO_ERROR);

    const FilasHoja dada = cuenta.Hoja(CuentaHoja::Parte(1));
    EXPECT_TRUE(dada.celdasContadas);
    EXPECT_EQ(dada.celdas, 10u + 4u);
    EXPECT_EQ(dada.Filas(), 10u + 3u);
    EXPECT_EQ(dada.UltimaFila(), 21u);
    EXPECT_EQ(RevisionZip(escrito.ruta, {dada}), FallaZip::Ninguna);
    FilasHoja otra = dada;
    ++otra.celdas;
    EXPECT_EQ(RevisionZip(escrito.ruta, {otra}), FallaZip::ParteMal);
    otra = dada;
    --otra.celdas;
    EXPECT_EQ(RevisionZip(escrito.ruta, {otra}), FallaZip::ParteMal);
    otra = dada;
    otra.tramos.emplace_back(30, 1);
    EXPECT_EQ(RevisionZip(escrito.ruta, {otra}), FallaZip::ParteMal);
}

// While the workbook is packed where nothing can be measured (the measure
// shows the same bytes at every look), each look the bar is given a value
// larger than the last, a two-thousandth of the whole further on (a step
// of the bar's text), up to half the whole, where the work's own reports
// begin; never back.  Counted per look, not by the clock.
TEST(SegundoPlano, SinNadaNuevoQueMedirCadaVistazoMueveLaBarra) {
    struct Caso {
        qint64 total;
        qint64 paso;
    };
    for (const Caso& c : {Caso{100, 1}, Caso{2'000'000, 1'000}}) {
        SCOPED_TRACE(c.total);
        constexpr std::size_t kVistazos = 60;
        std::mutex m;
        std::condition_variable cv;
        bool suelte = false;
        std::vector<qint64> dichos;
        const AvisoProgreso aviso = [&](qint64 hecho, qint64 total) {
            EXPECT_EQ(total, c.total);
            dichos.push_back(hecho);
            if (dichos.size() == kVistazos) {
                const std::lock_guard<std::mutex> l(m);
                suelte = true;
                cv.notify_all();
            }
        };
        EnSegundoPlano(
            aviso,
            [&](const AvisoProgreso&) {
                // Held until the bar has been looked at often enough (with a
                // bound, should the work run here for want of a thread).
                std::unique_lock<std::mutex> l(m);
                cv.wait_for(l, std::chrono::seconds(120), [&] { return suelte; });
            },
            [&] { return std::pair<qint64, qint64>{10, c.total}; });
        ASSERT_GE(dichos.size(), kVistazos);
        for (std::size_t i = 0; i < kVistazos; ++i)
            EXPECT_EQ(dichos[i], std::min<qint64>(10 + static_cast<qint64>(i) * c.paso, c.total / 2)) << "vistazo " << i;
    }
}
