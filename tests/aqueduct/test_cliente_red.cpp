// The client of a town network ("Cliente:" of its data screen) is kept in
// its file: it opens again with that file only.
#include "RedPrueba.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/ClienteRed.h"
#include "aqueduct/ModeloAcueducto.h"
#include "platform/BaseDatos.h"
#include "platform/Entorno.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using namespace orv;

namespace {

QString Copia(const QTemporaryDir& dir, const char* plantilla, const char* nombre) {
    const QString r = QDir(dir.path()).filePath(QLatin1String(nombre));
    QFile::remove(r);
    EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + QLatin1String(plantilla), r));
    QFile(r).setPermissions(QFile(r).permissions() | QFileDevice::WriteOwner);
    return r;
}

// `m` reads `ruta` (a fresh model when `nuevo`: the program started again).
void Lea(ModeloAcueducto& m, const QString& ruta, bool nuevo) {
    if (nuevo) m = ModeloAcueducto{};
    m.Archivo = ArchivoAbierto{};
    m.Archivo.Ruta = ruta;
    const ResultadoArchivo r = LeerProyectoAcueducto(m);
    ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
}

// Fault mended: the client typed lived in the program run only: the file
// kept none, another network showed it, a new start lost it.  Each row
// reads a network into the one model of the sitting (or a fresh one) and
// may give it a client and save; the client read is the file's own, and
// a file written without one (the templates) reads as none.
TEST(ClienteRed, ElClienteEsDelArchivoDeLaRed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ElEntorno().RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
    const QString maturin = Copia(dir, "Maturin.orv", "maturin.acu");
    const QString varsen = Copia(dir, "Varsen.orv", "varsen.acu");
    const QString otra = Copia(dir, "Maturin.orv", "otra.acu");
    const QString alcaldia = QStringLiteral("Alcaldía de Maturín");
    const QString hidro = QStringLiteral("Hidrocapital, C.A.");
    struct Paso {
        const char* nombre;
        bool nuevoInicio;
        QString archivo;
        QString leido;
        const QString* salvado;   // given to the network and saved
    };
    const QString vacio;
    const Paso pasos[] = {
        {"archivoSinCliente", false, maturin, QString(), &alcaldia},
        {"mismaSesion", false, maturin, alcaldia, nullptr},
        {"otraRed", false, varsen, QString(), &hidro},
        {"vuelveALaPrimera", false, maturin, alcaldia, nullptr},
        {"nuevoInicio", true, maturin, alcaldia, nullptr},
        {"otroArchivoSinCliente", false, otra, QString(), nullptr},
        {"otraRedTrasNuevoInicio", false, varsen, hidro, &vacio},
        {"borrado", true, varsen, QString(), nullptr},
    };
    ModeloAcueducto m;
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        ASSERT_NO_FATAL_FAILURE(Lea(m, p.archivo, p.nuevoInicio));
        EXPECT_EQ(m.ClienteAcueducto.toStdString(), p.leido.toStdString());
        if (p.salvado) {
            m.ClienteAcueducto = *p.salvado;
            const ResultadoArchivo r = SalvarProyectoAcueducto(m);
            ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
        }
    }
    // Save As carries it to the new file.
    ASSERT_NO_FATAL_FAILURE(Lea(m, maturin, true));
    const QString como = QDir(dir.path()).filePath(QStringLiteral("como.acu"));
    const ResultadoArchivo r = SalvarProyectoAcueductoComo(m, como);
    ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
    ModeloAcueducto n;
    ASSERT_NO_FATAL_FAILURE(Lea(n, como, true));
    EXPECT_EQ(n.ClienteAcueducto.toStdString(), alcaldia.toStdString());
    ElEntorno().RutaPrograma.clear();
}

// Fault mended: a ClienteRed (or OrigenesNodos) table another program made
// in another shape (without the program's column, with a column the
// program does not fill that may not be empty, with a rule the program's
// row breaks, with a column that keeps a text of digits as a number) let
// the file open, then refused every save and Save As with "Error en la
// base de datos".  The save makes the program's own table anew in its
// place: the client and the node origins saved are read back, by both
// routes.
TEST(ClienteRed, UnaTablaDeOtraFormaSeHaceDeNuevoAlSalvar) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ElEntorno().RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
    struct Forma {
        const char* que;
        const char* tabla;
        const char* crear;
        const char* fila;
    };
    const Forma formas[] = {
        {"ClienteRed sin la columna Cliente", "ClienteRed", "CREATE TABLE ClienteRed (Nombre TEXT)",
         "INSERT INTO ClienteRed VALUES ('Viejo')"},
        {"ClienteRed con otra columna obligatoria", "ClienteRed",
         "CREATE TABLE ClienteRed (Cliente TEXT, Codigo INTEGER NOT NULL)", "INSERT INTO ClienteRed VALUES ('Viejo', 7)"},
        {"ClienteRed con una regla que rechaza la fila", "ClienteRed",
         "CREATE TABLE ClienteRed (Cliente TEXT CHECK (Cliente = 'Viejo'))", "INSERT INTO ClienteRed VALUES ('Viejo')"},
        {"ClienteRed con Cliente numérico", "ClienteRed", "CREATE TABLE ClienteRed (Cliente INTEGER)",
         "INSERT INTO ClienteRed VALUES (1)"},
        {"OrigenesNodos sin la columna Origen", "OrigenesNodos", "CREATE TABLE OrigenesNodos (Nodo TEXT)",
         "INSERT INTO OrigenesNodos VALUES ('X')"},
        {"OrigenesNodos con otra columna obligatoria", "OrigenesNodos",
         "CREATE TABLE OrigenesNodos (Nodo TEXT, Origen TEXT, Fecha TEXT NOT NULL)",
         "INSERT INTO OrigenesNodos VALUES ('X', 'Y', 'hoy')"},
        {"OrigenesNodos con una regla que rechaza la fila", "OrigenesNodos",
         "CREATE TABLE OrigenesNodos (Nodo TEXT, Origen TEXT, CHECK (Origen = 'Y'))",
         "INSERT INTO OrigenesNodos VALUES ('X', 'Y')"},
    };
    const QString cliente = QStringLiteral("2024");   // digits: a number column would keep it as a number
    for (const Forma& f : formas) {
        for (const bool como : {false, true}) {
            SCOPED_TRACE(std::string(f.que) + (como ? ", Salvar Como" : ", Salvar"));
            const QString ruta = Copia(dir, "Maturin.orv", "ajena.acu");
            {
                Conexion c;
                ASSERT_TRUE(c.Abrir(ruta));
                ASSERT_TRUE(c.Ejecutar(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(f.tabla)));
                ASSERT_TRUE(c.Ejecutar(QString::fromUtf8(f.crear)));
                ASSERT_TRUE(c.Ejecutar(QString::fromUtf8(f.fila)));
            }
            ModeloAcueducto m;
            ASSERT_NO_FATAL_FAILURE(Lea(m, ruta, true));
            ASSERT_GE(m.NumeroNodosAcu, 2);
            m.ClienteAcueducto = cliente;
            m.OrigenNodoAcu.RedimensionarPreservando(m.NumeroNodosAcu);
            const QString nodo = m.NombreNodoAcu[2];
            const QString origen = m.NombreNodoAcu[1];
            m.OrigenNodoAcu[2] = origen;
            const QString destino = como ? QDir(dir.path()).filePath(QStringLiteral("como.acu")) : ruta;
            if (como) QFile::remove(destino);
            const ResultadoArchivo r = como ? SalvarProyectoAcueductoComo(m, destino) : SalvarProyectoAcueducto(m);
            ASSERT_TRUE(r.Correcto) << f.que << ": " << r.Mensaje.toStdString();
            ModeloAcueducto n;
            ASSERT_NO_FATAL_FAILURE(Lea(n, destino, true));
            EXPECT_EQ(n.ClienteAcueducto.toStdString(), cliente.toStdString()) << f.que;
            EXPECT_EQ(n.NumeroNodosAcu, m.NumeroNodosAcu) << f.que;
            QString leido;
            for (int k = 1; k <= n.NumeroNodosAcu && k <= n.OrigenNodoAcu.Ultimo(); ++k)
                if (n.NombreNodoAcu[k] == nodo) leido = n.OrigenNodoAcu[k];
            EXPECT_EQ(leido.toStdString(), origen.toStdString()) << f.que << ": the origin of node " << nodo.toStdString();
        }
    }
    ElEntorno().RutaPrograma.clear();
}

}  // namespace
