// The first visit of the fixtures screen of a project whose picture table is
// empty copies every catalogue picture into the project: with large
// pictures the copy takes a while, and a progress dialog whose bar keeps
// moving shows it.  The copy is then read back from both files directly.
#include "EntradasRamalesPrueba.h"

#include "building/entry/ui/PiezasRamales.h"

#include "../../store/AyudaPruebas.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace orv;
using orv::pruebas::EntradasRamales;

namespace {

// Every value the bar of a progress dialog takes, with the time it took it
// (from the moment the dialog showed).
class RegistroBarra final : public QObject {
public:
    struct Paso {
        qint64 ms;
        int valor;
    };
    QString paso;
    std::vector<Paso> pasos;
    int maximo = 0;
    int dialogos = 0;

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show) return false;
        auto* d = qobject_cast<QProgressDialog*>(o);
        if (!d) return false;
        ++dialogos;
        paso = d->labelText();
        reloj_.start();
        pasos.push_back({0, -1});
        if (auto* b = d->findChild<QProgressBar*>()) {
            QObject::connect(b, &QProgressBar::valueChanged, this, [this, b](int v) {
                maximo = b->maximum();
                pasos.push_back({reloj_.elapsed(), v});
            });
        }
        return false;
    }

private:
    QElapsedTimer reloj_;
};

// A BMP file of a large 24-bit picture whose pixel rows are zeros but for
// one byte that tells each key's picture from the others.
QByteArray BmpGrande(int lado, int marca) {
    const qint64 fila = (qint64{lado} * 3 + 3) / 4 * 4;
    const qint64 largo = 54 + fila * lado;
    QByteArray b(static_cast<qsizetype>(largo), '\0');
    char* p = b.data();
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(largo), p + 2);
    qToLittleEndian<quint32>(54, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(lado, p + 18);
    qToLittleEndian<qint32>(lado, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(24, p + 28);
    qToLittleEndian<quint32>(static_cast<quint32>(fila * lado), p + 34);
    p[54 + (marca * 7919) % (largo - 54)] = static_cast<char>(marca);
    return b;
}

}  // namespace

// 22 catalogue fixtures with pictures of 24 MB each (528 MB): the copy takes
// a second or more, well past the moment after which the dialog shows, and
// its bar never stands still for a second.  The project then holds every
// catalogue row, in key order, byte for byte.
TEST_F(EntradasRamales, TheFirstCopyOfLargeCataloguePicturesShowsABarThatKeepsMoving) {
    Modelo(1);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(catalogo_.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE Piezas SET Foto = ?1, ExisteFoto = 1 WHERE ClavePieza = ?2", -1, &s,
                                     nullptr),
                  SQLITE_OK);
        for (int k = 1; k <= 22; ++k) {
            const QByteArray foto = BmpGrande(2828, k);
            sqlite3_bind_blob64(s, 1, foto.constData(), static_cast<sqlite3_uint64>(foto.size()), SQLITE_STATIC);
            sqlite3_bind_int(s, 2, k);
            ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_EQ(prueba::Filas(catalogo_, "SELECT count(*), sum(length(Foto)) > 500000000 FROM Piezas"),
              QStringList{QStringLiteral("22|1")});
    ASSERT_EQ(prueba::Filas(ruta_, "SELECT count(*) FROM ImgPiezas"), QStringList{QStringLiteral("0")});

    RegistroBarra registro;
    qApp->installEventFilter(&registro);
    auto p = Abra<PiezasRamales>(1);
    qApp->removeEventFilter(&registro);

    ASSERT_EQ(registro.dialogos, 1);
    EXPECT_EQ(registro.paso, QStringLiteral("Copiando las imágenes del catálogo..."));
    ASSERT_GE(registro.pasos.size(), 2u);
    EXPECT_EQ(registro.pasos.back().valor, registro.maximo);   // full at the end
    qint64 quieta = 0;
    for (std::size_t i = 1; i < registro.pasos.size(); ++i) {
        quieta = std::max(quieta, registro.pasos[i].ms - registro.pasos[i - 1].ms);
        EXPECT_GT(registro.pasos[i].valor, registro.pasos[i - 1].valor) << i;   // only forward
    }
    EXPECT_LE(quieta, 1000) << "la barra estuvo quieta " << quieta << " ms de " << registro.pasos.back().ms;

    // Read back through the engine: each row of the project equals the
    // catalogue's row of the same rank in key order, picture included.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(ruta_.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3* dc = nullptr;
    ASSERT_EQ(sqlite3_open_v2(catalogo_.toUtf8().constData(), &dc, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* a = nullptr;
    sqlite3_stmt* b = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT Clave, ExisteFoto, Foto FROM ImgPiezas ORDER BY rowid", -1, &a, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(dc, "SELECT ClavePieza, ExisteFoto, Foto FROM Piezas ORDER BY ClavePieza", -1, &b,
                                 nullptr),
              SQLITE_OK);
    int filas = 0;
    qint64 bytes = 0;
    for (;;) {
        const int ra = sqlite3_step(a), rb = sqlite3_step(b);
        ASSERT_EQ(ra, rb) << filas;
        if (ra != SQLITE_ROW) break;
        ++filas;
        for (int col = 0; col < 3; ++col) {
            ASSERT_EQ(sqlite3_column_type(a, col), sqlite3_column_type(b, col)) << filas << ' ' << col;
            const int n = sqlite3_column_bytes(a, col);
            ASSERT_EQ(n, sqlite3_column_bytes(b, col)) << filas << ' ' << col;
            if (n > 0) {
                EXPECT_EQ(std::memcmp(sqlite3_column_blob(a, col), sqlite3_column_blob(b, col), static_cast<size_t>(n)), 0)
                    << filas << ' ' << col;
            }
            if (col == 2) bytes += n;
        }
    }
    EXPECT_EQ(filas, 22);
    EXPECT_GT(bytes, 500000000);
    sqlite3_finalize(a);
    sqlite3_finalize(b);
    sqlite3_close(db);
    sqlite3_close(dc);
}
