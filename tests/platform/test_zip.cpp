// Zip files read back and one part written anew: what another zip reader
// (Python's) finds in the result, and what this one refuses.
#include "platform/ZipCompleto.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;

namespace {

QString Python(const QString& guion, const QStringList& argumentos, int* codigo) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), guion} + argumentos);
    p.waitForFinished(60000);
    *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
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

    const QString comparacion = Python(QStringLiteral("import sys, zipfile, hashlib\n"
                                                      "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
                                                      "assert b.testzip() is None\n"
                                                      "print(sorted(a.namelist()) == sorted(b.namelist()))\n"
                                                      "for n in ('a.txt', 'c.bin'):\n"
                                                      "    print(n, a.read(n) == b.read(n), a.getinfo(n).compress_type == b.getinfo(n).compress_type)\n"
                                                      "print(len(b.read('xl/b.xml')))\n"),
                                       {origen, destino}, &codigo);
    ASSERT_EQ(codigo, 0) << comparacion.toStdString();
    EXPECT_EQ(comparacion, QStringLiteral("True\na.txt True True\nc.bin True True\n%1").arg(esperada.size()));
}

// Nothing is written from a file that is no zip, for a part it lacks, or
// when the new part's bytes cannot be given.
TEST(Zip, SinZipSinParteOSinBytesNoHayReemplazo) {
    QTemporaryDir dir;
    const QString texto = dir.filePath(QStringLiteral("texto.zip")), origen = dir.filePath(QStringLiteral("origen.zip"));
    const QString destino = dir.filePath(QStringLiteral("destino.zip"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("esto no es un zip, aunque se llame así");
    }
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
