// The workbook layer: the safe save and its failures, values as written,
// borders, palette and merges, read back with openpyxl.
#include "ProcesoPrueba.h"
#include "LectorLibro.h"

#include "platform/libro/HojaXlsxwriter.h"
#include "reports/spreadsheet/LibroExcel.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orv;
using namespace orv::excel;
using namespace orv::pruebas;

namespace {

QByteArray Lea(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escriba(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

QStringList Archivos(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Each part of a workbook file with a digest of its bytes, one a line; the
// document's properties (they hold the time of saving) left out.
// Every part of the workbook `ruta` as Python's zip reader reads it, by
// name (but for the time of saving in the document's properties).
pruebas::Partes PartesDelLibro(const QString& ruta) {
    QProcess py;
    py.start(QStringLiteral(ORV_PYTHON3),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, zipfile, base64\n"
                             "z = zipfile.ZipFile(sys.argv[1])\n"
                             "for n in sorted(z.namelist()):\n"
                             "    if n != 'docProps/core.xml': print(n + '\\t' + base64.b64encode(z.read(n)).decode())\n"),
              ruta});
    pruebas::Partes partes;
    [&] {
        ASSERT_TRUE(EspereFin(py));
        ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    }();
    for (const QByteArray& linea : py.readAllStandardOutput().split('\n')) {
        const qsizetype tab = linea.indexOf('\t');
        if (tab > 0) partes[linea.left(tab).toStdString()] = QByteArray::fromBase64(linea.mid(tab + 1));
    }
    return partes;
}

void LibroPequeno(LibroExcel& l) {
    HojaExcel& h = l.AgregueHoja(QStringLiteral("DATOS"));
    h.Escriba(QStringLiteral("B2"), QStringLiteral("1/2"));
    h.Escriba(QStringLiteral("C2"), 3.5);
}

// A block of `filas` rows: each its number and "fila N".
TablaValores TablaNumerada(int filas) {
    TablaValores t;
    t.Redimensionar(filas, 2);
    for (int i = 0; i < filas; ++i) {
        t.En(i, 0) = Valor::Numero(i + 1);
        t.En(i, 1) = Valor::Texto(QStringLiteral("fila %1").arg(i + 1));
    }
    return t;
}

}  // namespace

TEST(LibroExcel, ReplacesAnExistingFileOnlyOnceTheNewOneIsComplete) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("libro.xlsx"));
    Escriba(ruta, "libro anterior");

    // A failure in the middle of the save (two sheets of one name) leaves the
    // old file as it was and no temporary file behind.
    LibroExcel malo;
    LibroPequeno(malo);
    malo.AgregueHoja(QStringLiteral("DATOS"));
    const ResultadoGuardar r1 = malo.Guarde(ruta);
    EXPECT_FALSE(r1.Correcto);
    EXPECT_TRUE(r1.Mensaje.startsWith(QStringLiteral("No se pudo guardar el libro de Excel ") + QDir::toNativeSeparators(ruta) +
                                      QStringLiteral(": ")))
        << r1.Mensaje.toStdString();
    EXPECT_TRUE(r1.Mensaje.endsWith(QStringLiteral(". El archivo existente no se ha modificado."))) << r1.Mensaje.toStdString();
    EXPECT_EQ(r1.Numero, ErrorAplicacionLibro);
    EXPECT_EQ(Lea(ruta), QByteArray("libro anterior"));
    EXPECT_EQ(Archivos(dir.path()), QStringList{QStringLiteral("libro.xlsx")});

    // A good save replaces it.
    LibroExcel bueno;
    LibroPequeno(bueno);
    const ResultadoGuardar r2 = bueno.Guarde(ruta);
    ASSERT_TRUE(r2.Correcto) << r2.Mensaje.toStdString();
    EXPECT_EQ(Archivos(dir.path()), QStringList{QStringLiteral("libro.xlsx")});
    const LibroLeido l = LeaLibro(ruta);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(l.Hojas(), QStringList{QStringLiteral("DATOS")});
    // A fraction is written as a text, never as a date or a number.
    EXPECT_EQ(l.Celda(QStringLiteral("DATOS"), QStringLiteral("B2"))[QStringLiteral("t")].toString(), QStringLiteral("s"));
    EXPECT_EQ(l.Celda(QStringLiteral("DATOS"), QStringLiteral("B2"))[QStringLiteral("v")].toString(), QStringLiteral("1/2"));
    EXPECT_DOUBLE_EQ(l.Celda(QStringLiteral("DATOS"), QStringLiteral("C2"))[QStringLiteral("v")].toDouble(), 3.5);
}

// A cell holds 32,767 characters (code points, as the library counts
// them): a text of that length is written whole, one more fails the save
// with the reason, whichever way the text came (a cell, a block, a link),
// and the old workbook stays as it was.
TEST(LibroExcel, ATextLongerThanACellHoldsFailsTheSaveAndKeepsTheOldFile) {
    const QString astral = QString::fromUtf8("\xF0\x9D\x84\x9E");   // U+1D11E: one character, two units
    struct Caso {
        const char* nombre;
        QString texto;
        int como;            // 0 a cell, 1 a block, 2 a link
        qsizetype deMas;     // the characters the message gives; 0 when it fits
    };
    const Caso casos[] = {
        {"celda al límite", QString(32767, QLatin1Char('x')), 0, 0},
        {"astral al límite", astral.repeated(32767), 0, 0},
        {"bloque al límite", QString(32766, QLatin1Char('y')) + QString::fromUtf8("\xC3\xB1"), 1, 0},
        {"celda de más", QString(32768, QLatin1Char('x')), 0, 32768},
        {"astral de más", astral.repeated(32768), 0, 32768},
        {"bloque de más", QString(40000, QLatin1Char('y')), 1, 40000},
        {"vínculo de más", QString(32768, QLatin1Char('z')), 2, 32768},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(QStringLiteral("libro.xlsx"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Escriba(ruta, "libro anterior");
        LibroExcel libro;
        HojaExcel& h = libro.AgregueHoja(QStringLiteral("DATOS"));
        h.Escriba(QStringLiteral("A1"), QStringLiteral("TÍTULO"));
        if (c.como == 0) {
            h.Escriba(QStringLiteral("B2"), c.texto);
        } else if (c.como == 1) {
            TablaValores t;
            t.Redimensionar(2, 2);
            t.En(0, 0) = Valor::Numero(1.5);
            t.En(1, 0) = Valor::Texto(c.texto);
            h.EscribaBloque(QStringLiteral("A2"), t);
        } else {
            h.Hipervinculo(QStringLiteral("B2"), QStringLiteral("'DATOS'!A1"), c.texto);
        }
        const ResultadoGuardar r = libro.Guarde(ruta);
        if (c.deMas == 0) {
            ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
            const LibroLeido l = LeaLibro(ruta);
            ASSERT_TRUE(l.ok) << l.error.toStdString();
            const QString celda = c.como == 1 ? QStringLiteral("A3") : QStringLiteral("B2");
            EXPECT_EQ(l.Celda(QStringLiteral("DATOS"), celda)[QStringLiteral("v")].toString(), c.texto);
        } else {
            EXPECT_FALSE(r.Correcto);
            EXPECT_EQ(r.Mensaje, QStringLiteral("No se pudo guardar el libro de Excel ") + QDir::toNativeSeparators(ruta) +
                                     QStringLiteral(". Un texto de %1 caracteres no cabe entero en una celda de la hoja "
                                                    "de cálculo: una celda guarda a lo más 32767. El archivo existente "
                                                    "no se ha modificado.")
                                         .arg(c.deMas));
            EXPECT_EQ(Lea(ruta), QByteArray("libro anterior"));
        }
        EXPECT_EQ(Archivos(dir.path()), QStringList{QStringLiteral("libro.xlsx")});
    }
}

TEST(LibroExcel, FolderOrTargetThatCannotBeWrittenIsReportedInSpanish) {
    QTemporaryDir dir;
    struct Caso {
        const char* nombre;
        QString ruta;
        const char* motivo;
    };
    QDir(dir.path()).mkpath(QStringLiteral("carpeta.xlsx"));
    std::vector<Caso> casos = {
        {"missing folder", dir.filePath(QStringLiteral("no existe/libro.xlsx")), "la carpeta no existe"},
        // A folder nobody may create files in (also for the superuser).
        {"read-only folder", QStringLiteral("/proc/self/libro.xlsx"), "la carpeta no permite escribir en ella"},
        {"target is a folder", dir.filePath(QStringLiteral("carpeta.xlsx")), "protegido contra escritura o en uso"},
    };
    if (::geteuid() != 0) {
        const QString protegido = dir.filePath(QStringLiteral("protegido.xlsx"));
        Escriba(protegido, "no tocar");
        QFile::setPermissions(protegido, QFile::ReadOwner);
        casos.push_back({"read-only file", protegido, "protegido contra escritura o en uso"});
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        LibroExcel l;
        LibroPequeno(l);
        const ResultadoGuardar r = l.Guarde(c.ruta);
        EXPECT_FALSE(r.Correcto);
        EXPECT_TRUE(r.Mensaje.contains(QString::fromUtf8(c.motivo))) << r.Mensaje.toStdString();
        // One paragraph: no empty line.
        EXPECT_FALSE(r.Mensaje.contains(QLatin1Char('\n'))) << r.Mensaje.toStdString();
        EXPECT_EQ(r.Numero, ErrorAplicacionLibro);
    }
    EXPECT_EQ(Archivos(dir.path()).size(), ::geteuid() != 0 ? 1 : 0);
}

TEST(LibroExcel, BordersPaletteMergesAndLinks) {
    QTemporaryDir dir;
    LibroExcel libro;
    HojaExcel& h = libro.AgregueHoja(QStringLiteral("HOJA"));
    h.ColoqueBordes(QStringLiteral("B2:B2"), false, false, false, false, false, false);   // nothing
    h.ColoqueBordes(QStringLiteral("C2"), false, false, false, false, true, true);       // a single cell
    h.ColoqueBordes(QStringLiteral("B4:D6"), true, true, true, true, false, true);       // a table frame
    h.Relleno(QStringLiteral("B8"), 41);
    h.Relleno(QStringLiteral("C8"), 40);
    h.Escriba(QStringLiteral("B10"), QStringLiteral("arriba"));
    h.Escriba(QStringLiteral("C10"), QStringLiteral("se pierde"));
    h.Combine(QStringLiteral("B10:C11"));
    h.Hipervinculo(QStringLiteral("E2"), QStringLiteral("'HOJA'!B10"), QStringLiteral("Ir"));
    const QString ruta = dir.filePath(QStringLiteral("b.xlsx"));
    ASSERT_TRUE(libro.Guarde(ruta).Correcto);
    const LibroLeido l = LeaLibro(ruta);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    auto bordes = [&](const char* c) { return l.Celda(QStringLiteral("HOJA"), QLatin1String(c))[QStringLiteral("b")].toString(); };
    EXPECT_EQ(bordes("B2"), QString());
    EXPECT_EQ(bordes("C2"), QString());
    EXPECT_EQ(bordes("B4"), QStringLiteral("LTR"));
    EXPECT_EQ(bordes("C5"), QStringLiteral("LR"));
    EXPECT_EQ(bordes("D6"), QStringLiteral("LRB"));
    EXPECT_EQ(l.Celda(QStringLiteral("HOJA"), QStringLiteral("B8"))[QStringLiteral("fill")].toString(), QStringLiteral("FFEEBF"));
    EXPECT_EQ(l.Celda(QStringLiteral("HOJA"), QStringLiteral("C8"))[QStringLiteral("fill")].toString(), QStringLiteral("FFCC99"));
    EXPECT_EQ(l.Uniones(QStringLiteral("HOJA")), QStringList{QStringLiteral("B10:C11")});
    EXPECT_EQ(l.Celda(QStringLiteral("HOJA"), QStringLiteral("B10"))[QStringLiteral("v")].toString(), QStringLiteral("arriba"));
    EXPECT_EQ(l.Vinculo(QStringLiteral("HOJA"), QStringLiteral("E2")), QStringLiteral("'HOJA'!B10"));
    EXPECT_EQ(l.Celda(QStringLiteral("HOJA"), QStringLiteral("E2"))[QStringLiteral("name")].toString(), QStringLiteral("Arial"));

    // The program's palette entry 41 in the spreadsheet's colour form.
    EXPECT_EQ(PaletaPrograma().size(), 17u);
    EXPECT_EQ(PaletaPrograma()[2].indice, 41);
    EXPECT_EQ(PaletaPrograma()[2].valor, 12578559);
    EXPECT_EQ(ColorPaleta(41), 0xFFEEBFu);
    EXPECT_EQ(ColorPaleta(40), 0xFFCC99u);
}

// A disk that fills up while the workbook is written (a file-size limit
// stands in for it): the failure is reported, the old file stays, no
// temporary file is left.
// The same whether or not someone hears the save go (the file is then
// packed on a thread of its own): the same failure, told the same way.
// Merges added row after row (as the sheets do) or in any order: a range
// that meets earlier merges replaces them, and the rest stay in the order
// they were merged, exactly as when every earlier merge is looked at.
TEST(LibroExcel, MergesThatMeetEarlierOnesReplaceThemInEveryOrder) {
    auto seMeten = [](const Rango& a, const Rango& b) {
        return !(a.fila2 < b.fila1 || a.fila1 > b.fila2 || a.col2 < b.col1 || a.col1 > b.col2);
    };
    struct Caso { const char* nombre; bool enOrden; int altoMaximo; };
    const Caso casos[] = {{"por filas", true, 4}, {"por filas, una alta", true, 40}, {"en desorden", false, 6}};
    for (const Caso& caso : casos) {
        LibroExcel libro;
        HojaExcel& h = libro.AgregueHoja(QStringLiteral("HOJA"));
        std::vector<Rango> esperado;
        unsigned semilla = 7;
        auto azar = [&](int n) { semilla = semilla * 1103515245u + 12345u; return static_cast<int>((semilla >> 16) % n); };
        int fila = 1;
        for (int k = 0; k < 3000; ++k) {
            Rango r;
            if (caso.enOrden) fila += azar(3);
            else fila = 1 + azar(2000);
            r.fila1 = fila;
            r.fila2 = fila + (k == 1500 ? caso.altoMaximo : azar(4));
            r.col1 = 1 + azar(6);
            r.col2 = r.col1 + 1 + azar(2);   // a single cell is no merge
            h.Combine(Direccion(r.fila1, r.col1) + QLatin1Char(':') + Direccion(r.fila2, r.col2));
            std::erase_if(esperado, [&](const Rango& u) { return seMeten(u, r); });
            esperado.push_back(r);
        }
        const std::vector<Rango>& hechas = h.Uniones();
        ASSERT_EQ(hechas.size(), esperado.size()) << caso.nombre;
        for (size_t i = 0; i < esperado.size(); ++i) {
            EXPECT_EQ(hechas[i].fila1, esperado[i].fila1) << caso.nombre << " " << i;
            EXPECT_EQ(hechas[i].col1, esperado[i].col1) << caso.nombre << " " << i;
            EXPECT_EQ(hechas[i].fila2, esperado[i].fila2) << caso.nombre << " " << i;
            EXPECT_EQ(hechas[i].col2, esperado[i].col2) << caso.nombre << " " << i;
        }
    }
}

TEST(LibroExcel, DiskFullLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("lleno.xlsx"));
    Escriba(ruta, "libro anterior");
    LibroExcel libro;
    HojaExcel& h = libro.AgregueHoja(QStringLiteral("GRANDE"));
    for (int f = 1; f <= 3000; ++f)
        for (int c = 1; c <= 6; ++c) h.EscribaValor(f, c, Valor::Numero(f * 1000.0 + c / 7.0));
    std::vector<ResultadoGuardar> resultados;
    for (const bool oido : {false, true}) {
        SCOPED_TRACE(oido ? "heard" : "unheard");
        int avisos = 0;
        const AvisoProgreso aviso = [&avisos](qint64, qint64) { ++avisos; };
        rlimit antes{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
        const auto senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = antes;
        limite.rlim_cur = 4096;   // the workbook and its working files need far more
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
        const ResultadoGuardar r = libro.Guarde(ruta, oido ? aviso : AvisoProgreso{});
        ::setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, senal);
        EXPECT_FALSE(r.Correcto) << Lea(ruta).size();
        EXPECT_TRUE(r.Mensaje.contains(QStringLiteral("El archivo existente no se ha modificado."))) << r.Mensaje.toStdString();
        EXPECT_EQ(Lea(ruta), QByteArray("libro anterior"));
        EXPECT_EQ(Archivos(dir.path()), QStringList{QStringLiteral("lleno.xlsx")});
        EXPECT_EQ(avisos > 0, oido);
        resultados.push_back(r);
    }
    EXPECT_EQ(resultados[1].Numero, resultados[0].Numero);
    EXPECT_EQ(resultados[1].Mensaje, resultados[0].Mensaje);
}

namespace {

// The largest part of a workbook, inflated, in bytes.
qint64 ParteMayor(const QString& ruta) {
    QProcess py;
    py.start(QStringLiteral(ORV_PYTHON3),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, zipfile\n"
                             "print(max(i.file_size for i in zipfile.ZipFile(sys.argv[1]).infolist()))\n"),
              ruta});
    if (!EspereFin(py)) return 0;
    return py.readAllStandardOutput().trimmed().toLongLong();
}

// The save in a child process whose files may not grow beyond `limite`
// bytes (SIGXFSZ ignored, so a write past it just falls short): whether it
// said it saved, and its message.
std::pair<bool, QString> GuardeConLimite(const LibroExcel& libro, const QString& ruta, rlim_t limite, bool oido) {
    int tubo[2];
    if (::pipe(tubo) != 0) return {true, QStringLiteral("(no pipe)")};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tubo[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit l{};
        ::getrlimit(RLIMIT_FSIZE, &l);
        l.rlim_cur = limite;
        ::setrlimit(RLIMIT_FSIZE, &l);
        const ResultadoGuardar r = libro.Guarde(ruta, oido ? AvisoProgreso([](qint64, qint64) {}) : AvisoProgreso{});
        const QByteArray salida = QByteArray(r.Correcto ? "1" : "0") + r.Mensaje.toUtf8();
        if (::write(tubo[1], salida.constData(), static_cast<size_t>(salida.size())) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(tubo[1]);
    QByteArray leido;
    char buf[512];
    for (ssize_t n; (n = ::read(tubo[0], buf, sizeof buf)) > 0;) leido.append(buf, n);
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0 || leido.isEmpty()) return {true, QStringLiteral("(child failed)")};
    return {leido.at(0) == '1', QString::fromUtf8(leido.mid(1))};
}

}  // namespace

// A write that fell short is a failure, in the words every export uses,
// and the old file stays byte for byte: whether the workbook itself was
// cut, or only the working files libxlsxwriter writes each sheet to first
// (their XML cut while the packed file, much smaller, would fit).
TEST(LibroExcel, AShortWriteAnywhereIsAFailureAndTheOldFileStays) {
    QTemporaryDir dir;
    LibroExcel libro;
    for (const char* nombre : {"UNA", "OTRA"}) {
        HojaExcel& h = libro.AgregueHoja(QString::fromLatin1(nombre));
        for (int f = 1; f <= 4000; ++f) {
            for (int c = 1; c <= 5; ++c) h.EscribaValor(f, c, Valor::Numero(f * 10.0 + c));
            h.EscribaValor(f, 6, Valor::Texto(QStringLiteral("fila %1").arg(f % 50)));
        }
        h.Caja(QStringLiteral("A1:F4000"));
    }
    // The sizes of a whole save.
    const QString prueba = dir.filePath(QStringLiteral("entero.xlsx"));
    ASSERT_TRUE(libro.Guarde(prueba).Correcto);
    const qint64 empacado = QFileInfo(prueba).size();
    const qint64 hoja = ParteMayor(prueba);
    ASSERT_GT(hoja, 3 * empacado) << "the sheets' XML must be far larger than the packed file";
    QFile::remove(prueba);

    const QString ruta = dir.filePath(QStringLiteral("libro.xlsx"));
    const QByteArray anterior("libro anterior, que debe quedar como estaba");
    struct Caso {
        const char* que;
        qint64 limite;
    };
    const Caso casos[] = {
        {"the packed file cut", empacado / 2},
        {"only the working files cut", (empacado + hoja) / 2},
    };
    for (const Caso& caso : casos)
        for (const bool oido : {false, true}) {
            SCOPED_TRACE(std::string(caso.que) + (oido ? ", heard" : ", unheard"));
            Escriba(ruta, anterior);
            const auto [correcto, mensaje] = GuardeConLimite(libro, ruta, static_cast<rlim_t>(caso.limite), oido);
            EXPECT_FALSE(correcto) << mensaje.toStdString();
            // The limit the write ran into, said once.
            EXPECT_EQ(mensaje.count(QStringLiteral("El archivo excede el tamaño permitido.")), 1) << mensaje.toStdString();
            EXPECT_TRUE(mensaje.contains(QStringLiteral("El archivo existente no se ha modificado."))) << mensaje.toStdString();
            EXPECT_EQ(Lea(ruta), anterior);
            EXPECT_EQ(Archivos(dir.path()), QStringList{QStringLiteral("libro.xlsx")});
        }
}

// Someone who hears the save hears every sheet's rows go forward, the last
// one of the last sheet included, then the packing of the file, which
// tells no measure; always on the thread that saves, so that a window can
// paint from the reports.  The file is the one an unheard save writes.
TEST(LibroExcel, SaveReportsItsRowsThenThePackingOnTheCallingThread) {
    QTemporaryDir dir;
    LibroExcel libro;
    HojaExcel& a = libro.AgregueHoja(QStringLiteral("UNA"));
    for (int f = 1; f <= 1500; ++f) a.EscribaValor(f, 2, Valor::Numero(f / 8.0));
    HojaExcel& b = libro.AgregueHoja(QStringLiteral("OTRA"));
    for (int f = 1; f <= 700; ++f) b.EscribaValor(f, 1, Valor::Texto(QStringLiteral("fila %1").arg(f)));
    b.AltoFila(900, 30);   // a row with a height only: written too
    const qint64 total = 1500 + 900;

    struct Aviso {
        qint64 hecho, total;
        std::thread::id hilo;
    };
    std::vector<Aviso> avisos;
    const ResultadoGuardar r = libro.Guarde(dir.filePath(QStringLiteral("oido.xlsx")), [&avisos](qint64 h, qint64 t) {
        avisos.push_back({h, t, std::this_thread::get_id()});
    });
    ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
    ASSERT_FALSE(avisos.empty());
    for (const Aviso& x : avisos) EXPECT_EQ(x.hilo, std::this_thread::get_id());
    // The rows first, forward, every few hundred and the last; then the packing.
    const auto empaque = std::find_if(avisos.begin(), avisos.end(), [](const Aviso& x) { return x.total == 0; });
    ASSERT_NE(empaque, avisos.begin());
    ASSERT_NE(empaque, avisos.end()) << "the packing was not reported";
    EXPECT_GE(empaque - avisos.begin(), 4);
    qint64 previo = 0;
    for (auto it = avisos.begin(); it != empaque; ++it) {
        EXPECT_EQ(it->total, total);
        EXPECT_GT(it->hecho, previo);
        previo = it->hecho;
    }
    EXPECT_EQ(previo, total);
    for (auto it = empaque; it != avisos.end(); ++it) EXPECT_EQ(std::make_pair(it->hecho, it->total), std::make_pair(qint64{0}, qint64{0}));

    // Part for part, byte for byte, the workbook of a save nobody hears (but
    // for the time of saving in the document's properties).
    ASSERT_TRUE(libro.Guarde(dir.filePath(QStringLiteral("sordo.xlsx"))).Correcto);
    pruebas::Partes oido;
    ASSERT_NO_FATAL_FAILURE(oido = PartesDelLibro(dir.filePath(QStringLiteral("oido.xlsx"))));
    ASSERT_TRUE(oido.count("xl/worksheets/sheet2.xml"));
    pruebas::Partes sordo;
    ASSERT_NO_FATAL_FAILURE(sordo = PartesDelLibro(dir.filePath(QStringLiteral("sordo.xlsx"))));
    EXPECT_EQ(pruebas::DiferenciaPartes(oido, sordo), "");
}

// libxlsxwriter prints widths, heights, margins and values through the C
// library: whoever calls the writer, and whatever locale the C library holds
// (here Spanish, decimal comma), the workbook holds the C form and reads
// back; the caller's locale is as it was afterwards.
// Heard or not: a heard save packs the file on a thread of its own, which
// must hold the C form too.
TEST(LibroExcel, NumbersInTheFileDoNotFollowTheCallersLocale) {
  for (const bool oido : {false, true}) {
    SCOPED_TRACE(oido ? "heard" : "unheard");
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("coma.xlsx"));
    LibroExcel libro;
    HojaExcel& h = libro.AgregueHoja(QStringLiteral("DATOS"));
    h.Escriba(QStringLiteral("B2"), 3.5);
    h.Escriba(QStringLiteral("C2"), -0.0625);
    h.AnchoColumna(2, 12.5);
    h.AltoFila(2, 20.25);

    const std::string previo = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "es_VE.UTF-8"), nullptr);
    const ResultadoGuardar r = libro.Guarde(ruta, oido ? AvisoProgreso([](qint64, qint64) {}) : AvisoProgreso{});
    const std::string separador = std::localeconv()->decimal_point;
    std::setlocale(LC_ALL, previo.c_str());
    ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
    EXPECT_EQ(separador, ",");   // the caller's locale came back

    // The sheet's XML as written: every width and margin with a point.
    QProcess unzip;
    unzip.start(QStringLiteral(ORV_PYTHON3),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read("
                                "'xl/worksheets/sheet1.xml').decode())"),
                 ruta});
    ASSERT_TRUE(EspereFin(unzip));
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    ASSERT_TRUE(xml.contains(QStringLiteral("<pageMargins"))) << xml.toStdString();
    static const QRegularExpression numeroConComa(QStringLiteral("=\"-?\\d+,\\d+\""));
    EXPECT_FALSE(xml.contains(numeroConComa)) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("width=\"13.2"))) << xml.toStdString();   // 12.5 characters + padding

    const LibroLeido l = LeaLibro(ruta);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(l.Celda(QStringLiteral("DATOS"), QStringLiteral("B2"))[QStringLiteral("v")].toDouble(), 3.5);
    EXPECT_EQ(l.Celda(QStringLiteral("DATOS"), QStringLiteral("C2"))[QStringLiteral("v")].toDouble(), -0.0625);
    EXPECT_EQ(l.Hoja(QStringLiteral("DATOS"))[QStringLiteral("rows")].toObject()[QStringLiteral("2")].toDouble(), 20.25);
  }
}

// The plain rows are written into the sheets by the program itself, not by
// the library's cell calls: every part of the file is the same, byte for
// byte, as when the library writes every row.  Sheets of the library's row
// height and of their own, rows of their own height among plain rows,
// texts the library escapes or marks, numbers of every form, styled blank
// cells, a link, merges, value tables, and styles first used on a sheet's
// last row (the library numbers those when the workbook closes).
TEST(LibroExcel, PlainRowsAreWrittenAsTheLibraryWritesThem) {
    LibroExcel libro;
    const double numeros[] = {0.0, -0.0, 1.0, -2.5, 0.1 + 0.2, 1e-5, 1e-7, 123456.125, 1e15, 1e16, 1e20,
                              123456789012345678.0, -9.87654321e-300, 3.0e300, 2.0 / 3.0, 1048576.0};
    const QString textos[] = {QStringLiteral("N1"), QStringLiteral("CONEXIÓN 12"), QStringLiteral("1 1/2\""),
                              QStringLiteral("a & b"), QStringLiteral("<menor>"), QStringLiteral(" blanco"),
                              QStringLiteral("blanco "), QStringLiteral("dos\nlíneas"), QStringLiteral("tab\tdentro"),
                              QStringLiteral("del\x7f y \x01"), QStringLiteral("'comillas'"),
                              QString(32767, QLatin1Char('x')), QString(9000, QChar(0xE9))};
    for (int k = 1; k <= 3; ++k) {
        HojaExcel& h = libro.AgregueHoja(QStringLiteral("HOJA %1").arg(k));
        if (k == 2) h.AltoFilas(20);
        if (k == 3) h.AltoFilas(12.75);
        h.AltoFila(1, 28);
        h.Escriba(QStringLiteral("B1"), QStringLiteral("Título"));
        for (int f = 2; f <= 60; ++f) {
            h.EscribaValor(f, 2, Valor::Numero(numeros[(f + k) % std::size(numeros)]));
            h.EscribaValor(f, 3, Valor::Texto(textos[(f * 3 + k) % std::size(textos)]));
            if (f % 7 == 0) h.EscribaValor(f, 30, Valor::Numero(f));   // column AD
            if (f % 11 == 0) h.AltoFila(f, 30.5);
        }
        h.FormatoNumero(QStringLiteral("B2:B40"), QStringLiteral("#,##0.00"));
        h.Relleno(QStringLiteral("D5:F20"), 41);
        h.Caja(QStringLiteral("B10:E12"));
        h.Combine(QStringLiteral("D30:F33"));
        h.Hipervinculo(QStringLiteral("G25"), QStringLiteral("'HOJA 1'!B2"), QStringLiteral("Ir"));
        TablaValores t;
        t.Redimensionar(30, 3);
        for (int f = 0; f < 30; ++f)
            for (int c = 0; c < 3; ++c)
                t.En(f, c) = (f + c) % 4 == 0 ? Valor{} : (c == 1 ? Valor::Texto(textos[f % 3]) : Valor::Numero(f * 0.5 + c));
        h.EscribaBloque(QStringLiteral("H40"), t);
        // A style of this sheet's own in its first rows, and the last row
        // brings styles of its own.
        h.ColorLetra(QStringLiteral("B3:C4"), 10 + k);
        h.Fuente(QStringLiteral("B75:C75"), 14 + k, true);
        h.Relleno(QStringLiteral("B75"), 44 + k);
        h.EscribaValor(75, 2, Valor::Numero(75));
        h.EscribaValor(76, 4, Valor{});   // nothing: not a row
    }
    ASSERT_TRUE(hojaxlsx::Conocida()) << "written against libxlsxwriter 1.1.4";
    QTemporaryDir dir;
    pruebas::Partes partes[2];
    for (const bool libreria : {false, true}) {
        hojaxlsx::FilasDeLaLibreria() = libreria;
        const QString ruta = dir.filePath(libreria ? QStringLiteral("libreria.xlsx") : QStringLiteral("propias.xlsx"));
        const ResultadoGuardar r = libro.Guarde(ruta);
        hojaxlsx::FilasDeLaLibreria() = false;
        ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
        ASSERT_NO_FATAL_FAILURE(partes[libreria] = PartesDelLibro(ruta));
    }
    EXPECT_TRUE(partes[0].count("xl/worksheets/sheet3.xml"));
    EXPECT_EQ(pruebas::DiferenciaPartes(partes[0], partes[1]), "");
}

// A cell's text goes into the file in UTF-8 as Qt writes it (a surrogate
// without its pair as '?'), found plain or not in the same pass: plain
// when the library would write it as it stands.
TEST(LibroExcel, TextsAreWrittenInUtf8AsQtWritesThem) {
    struct Caso {
        QString texto;
        bool llano;
    };
    const char16_t alta[] = {0xD83D, 0}, baja[] = {0xDE00, 0}, par[] = {0xD83D, 0xDE00, 0};
    const char16_t altaSeguida[] = {u'a', 0xD83D, u'b', 0}, bajaAntes[] = {0xDE00, 0xD83D, 0xDE00, u'z', 0};
    const Caso casos[] = {
        {QStringLiteral("N1"), true},
        {QStringLiteral("CONEXIÓN ñandú"), true},
        {QString(QChar(0x20AC)) + QStringLiteral(" 1/2\""), true},   // three bytes
        {QString::fromUtf16(par), true},                                 // four bytes
        {QString::fromUtf16(alta), true},
        {QString::fromUtf16(baja), true},
        {QString::fromUtf16(altaSeguida), true},
        {QString::fromUtf16(bajaAntes), true},
        {QStringLiteral(" blanco "), true},
        {QString(), false},
        {QStringLiteral("a & b"), false},
        {QStringLiteral("<menor>"), false},
        {QStringLiteral("dos\nlíneas"), false},
        {QStringLiteral("del\x7f"), false},
        // Long texts, gone over in blocks: what is not plain ASCII anywhere
        // in them, a pair across a block's end among it.
        {QString(15, QLatin1Char('a')) + QChar(0xE9) + QString(20, QLatin1Char('b')), true},
        {QString(15, QLatin1Char('a')) + QString::fromUtf16(par) + QString(17, QLatin1Char('c')), true},
        {QString(31, QLatin1Char('a')) + QString::fromUtf16(alta) + QString(16, QLatin1Char('c')), true},
        {QString(40, QLatin1Char('a')) + QStringLiteral("&") + QString(3, QLatin1Char('a')), false},
        {QString(33, QLatin1Char('a')) + QStringLiteral("\x7f"), false},
        {QString(31, QLatin1Char('a')) + QChar(0x1F) + QString(31, QLatin1Char('a')), false},
        {QString(47, QLatin1Char('a')) + QStringLiteral(">"), false},
        {QStringLiteral("\x7f") + QString(20, QLatin1Char('a')), false},
        {QString(5, QLatin1Char('a')) + QStringLiteral("<") + QString(20, QLatin1Char('a')), false},
        {QString(20, QLatin1Char('a')) + QStringLiteral("\t") + QString(20, QLatin1Char('a')), false},
        {QString(32767, QLatin1Char('x')), true},
        {QString(32768, QLatin1Char('x')), false},
        {QString(16384, QChar(0xE9)), false},   // 32,768 bytes
    };
    std::string utf8 = "lo que había";
    for (const Caso& c : casos) {
        const bool llano = hojaxlsx::FilasDirectas::TextoLlano(c.texto, utf8);
        const QByteArray esperado = c.texto.toUtf8();
        EXPECT_EQ(utf8, esperado.toStdString()) << "texto de " << c.texto.size() << " caracteres: " << esperado.left(40).toHex().toStdString();
        EXPECT_EQ(llano, c.llano) << esperado.left(40).toStdString();
    }
}

// A part of a text (its start and length) is what its cell holds, however
// it is asked for; a part out of the text holds what lies inside it.
TEST(LibroExcel, APartOfATextIsWhatItsCellHolds) {
    LibroExcel libro;
    HojaExcel& h = libro.AgregueHoja(QStringLiteral("HOJA"));
    const QString texto = QStringLiteral("Ramal 12 tubería de cobre");
    struct Caso {
        qsizetype desde, largo;
        QString celda;
    };
    const Caso casos[] = {
        {0, 5, QStringLiteral("Ramal")}, {9, 7, QStringLiteral("tubería")}, {0, texto.size(), texto},
        {20, 100, QStringLiteral("cobre")}, {5, 0, QString()}, {200, 3, QString()}, {-4, 5, QStringLiteral("Ramal")},
    };
    int fila = 1;
    for (const Caso& c : casos) {
        h.EscribaParte(fila, 2, texto, c.desde, c.largo);
        EXPECT_EQ(h.TextoDe(fila, 2), c.celda) << "desde " << c.desde << ", " << c.largo << " caracteres";
        EXPECT_EQ(h.ValorDe(fila, 2).clase, c.celda.isEmpty() ? Valor::Clase::Vacio : Valor::Clase::Texto)
            << "desde " << c.desde << ", " << c.largo << " caracteres";
        ++fila;
    }
    // Written over by a whole value, the cell holds that.
    h.EscribaValor(2, 2, Valor::Numero(3));
    EXPECT_EQ(h.TextoDe(2, 2), QStringLiteral("3"));
    h.EscribaParte(3, 2, texto, 6, 2);
    EXPECT_EQ(h.TextoDe(3, 2), QStringLiteral("12"));
}

// Rows put in after a row (a text going on below its cell): the values
// below it move down, a block of values parts around the new rows, merges
// over the row grow and those below move, as do links, heights and the
// printed area; the new rows carry the row's styles, its bottom edge on
// the last of them; a formula in them is written with its value.
TEST(LibroExcel, RowsPutInMoveEverythingBelowThem) {
    QTemporaryDir dir;
    LibroExcel libro;
    HojaExcel& h = libro.AgregueHoja(QStringLiteral("HOJA"));
    h.EscribaBloque(QStringLiteral("B2"), TablaNumerada(4));   // rows 2..5
    h.Escriba(QStringLiteral("B8"), QStringLiteral("abajo"));
    h.Combine(QStringLiteral("D2:D5"));
    h.Combine(QStringLiteral("E7:F7"));
    h.Hipervinculo(QStringLiteral("B9"), QStringLiteral("'HOJA'!B2"), QStringLiteral("Ir"));
    h.ColoqueBordes(QStringLiteral("B2:C5"), true, true, true, true, false, true);
    h.LineaAbajo(QStringLiteral("B3:C3"));
    h.AltoFila(4, 30);
    h.AreaImpresion(QStringLiteral("B1:C9"));

    h.InserteFilas(3, 2);
    h.EscribaFormula(4, 3, "=MID($C$3,3,2)", QStringLiteral("la"));

    EXPECT_EQ(h.ValorDe(3, 2).numero, 2);
    EXPECT_EQ(h.ValorDe(4, 2).clase, Valor::Clase::Vacio);
    EXPECT_EQ(h.ValorDe(6, 2).numero, 3);
    EXPECT_EQ(h.TextoDe(7, 3), QStringLiteral("fila 4"));
    EXPECT_EQ(h.TextoDe(4, 3), QStringLiteral("la"));
    EXPECT_EQ(h.TextoDe(10, 2), QStringLiteral("abajo"));
    EXPECT_EQ(h.AltoDe(6), 30);
    EXPECT_EQ(h.Area().fila2, 11);

    const QString ruta = dir.filePath(QStringLiteral("f.xlsx"));
    ASSERT_TRUE(libro.Guarde(ruta).Correcto);
    const LibroLeido l = LeaLibro(ruta);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    const auto v = [&](const char* c) { return l.Celda(QStringLiteral("HOJA"), QLatin1String(c))[QStringLiteral("v")].toVariant(); };
    const auto b = [&](const char* c) { return l.Celda(QStringLiteral("HOJA"), QLatin1String(c))[QStringLiteral("b")].toString(); };
    EXPECT_EQ(v("B3").toDouble(), 2);
    EXPECT_EQ(v("B6").toDouble(), 3);
    EXPECT_EQ(v("C7").toString(), QStringLiteral("fila 4"));
    EXPECT_EQ(v("B10").toString(), QStringLiteral("abajo"));
    EXPECT_EQ(v("C4").toString(), QStringLiteral("=MID($C$3,3,2)"));
    EXPECT_EQ(l.Uniones(QStringLiteral("HOJA")), (QStringList{QStringLiteral("D2:D7"), QStringLiteral("E9:F9")}));
    EXPECT_EQ(l.Vinculo(QStringLiteral("HOJA"), QStringLiteral("B11")), QStringLiteral("'HOJA'!B2"));
    EXPECT_EQ(b("B3"), QStringLiteral("LR"));
    EXPECT_EQ(b("B4"), QStringLiteral("LR"));
    EXPECT_EQ(b("B5"), QStringLiteral("LRB"));
    EXPECT_EQ(b("C5"), QStringLiteral("LRB"));
    EXPECT_EQ(b("B7"), QStringLiteral("LRB"));
    EXPECT_EQ(l.Hoja(QStringLiteral("HOJA"))[QStringLiteral("rows")].toObject()[QStringLiteral("6")].toDouble(), 30);
    EXPECT_EQ(l.Hoja(QStringLiteral("HOJA"))[QStringLiteral("print")].toObject()[QStringLiteral("area")].toString(),
              QStringLiteral("$B$1:$C$11"));
}

// Rows put in at many places at once (a sheet of many long notes) leave the
// sheet as putting them in one place at a time, from the last up, does:
// values, blocks parted around each place, styles with their edges, merges,
// heights, links within the sheet and from another sheet, the printed area.
TEST(LibroExcel, RowsPutInAtManyPlacesAtOnceAsOneAtATime) {
    const auto arme = [](LibroExcel& libro) -> HojaExcel& {
        HojaExcel& h = libro.AgregueHoja(QStringLiteral("HOJA"));
        HojaExcel& otra = libro.AgregueHoja(QStringLiteral("OTRA"));
        h.EscribaBloque(QStringLiteral("B2"), TablaNumerada(12));   // rows 2..13
        h.Escriba(QStringLiteral("D4"), QStringLiteral("nota"));
        h.Combine(QStringLiteral("E3:E9"));
        h.Combine(QStringLiteral("F11:G11"));
        h.ColoqueBordes(QStringLiteral("B2:C13"), true, true, true, true, true, true);
        h.AltoFila(5, 30);
        h.AltoFila(12, 40);
        h.Hipervinculo(QStringLiteral("B15"), QStringLiteral("'HOJA'!C10"), QStringLiteral("Ir"));
        otra.Hipervinculo(QStringLiteral("A1"), QStringLiteral("'HOJA'!B13"), QStringLiteral("Ir"));
        h.AreaImpresion(QStringLiteral("B1:G15"));
        return h;
    };
    const std::vector<std::pair<int, int>> lugares{{3, 2}, {7, 1}, {12, 3}};
    LibroExcel a, b;
    HojaExcel& juntas = arme(a);
    HojaExcel& unaAUna = arme(b);
    juntas.InserteFilas(lugares);
    for (auto it = lugares.rbegin(); it != lugares.rend(); ++it) unaAUna.InserteFilas(it->first, it->second);
    for (int f = 1; f <= 24; ++f)
        for (int c = 1; c <= 8; ++c) {
            SCOPED_TRACE(Direccion(f, c).toStdString());
            EXPECT_EQ(juntas.TextoDe(f, c), unaAUna.TextoDe(f, c));
            EXPECT_TRUE(juntas.EstiloDe(f, c) == unaAUna.EstiloDe(f, c));
            if (c == 1) {
                EXPECT_EQ(juntas.AltoDe(f), unaAUna.AltoDe(f));
            }
        }
    EXPECT_EQ(juntas.Area().fila2, unaAUna.Area().fila2);
    QStringList ua, ub;
    for (const Rango& u : juntas.Uniones()) ua << Direccion(u.fila1, u.col1) + QLatin1Char(':') + Direccion(u.fila2, u.col2);
    for (const Rango& u : unaAUna.Uniones()) ub << Direccion(u.fila1, u.col1) + QLatin1Char(':') + Direccion(u.fila2, u.col2);
    EXPECT_EQ(ua, ub);
    EXPECT_EQ(ua, (QStringList{QStringLiteral("E3:E12"), QStringLiteral("F14:G14")}));
    // The links follow their places.
    QTemporaryDir dir;
    const QString ra = dir.filePath(QStringLiteral("a.xlsx")), rb = dir.filePath(QStringLiteral("b.xlsx"));
    ASSERT_TRUE(a.Guarde(ra).Correcto);
    ASSERT_TRUE(b.Guarde(rb).Correcto);
    const LibroLeido la = LeaLibro(ra), lb = LeaLibro(rb);
    ASSERT_TRUE(la.ok) << la.error.toStdString();
    ASSERT_TRUE(lb.ok) << lb.error.toStdString();
    EXPECT_EQ(la.Vinculo(QStringLiteral("HOJA"), QStringLiteral("B21")), QStringLiteral("'HOJA'!C13"));
    EXPECT_EQ(la.Vinculo(QStringLiteral("OTRA"), QStringLiteral("A1")), QStringLiteral("'HOJA'!B19"));
    EXPECT_EQ(la.Vinculo(QStringLiteral("HOJA"), QStringLiteral("B21")), lb.Vinculo(QStringLiteral("HOJA"), QStringLiteral("B21")));
    EXPECT_EQ(la.Vinculo(QStringLiteral("OTRA"), QStringLiteral("A1")), lb.Vinculo(QStringLiteral("OTRA"), QStringLiteral("A1")));
}
