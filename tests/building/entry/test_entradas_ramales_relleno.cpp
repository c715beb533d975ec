// The first visit of the fixtures screen of a project whose picture table is
// empty copies every catalogue picture into the project: with large
// pictures the copy takes a while, and a progress dialog whose bar keeps
// moving shows it.  The copy is then read back from both files directly.
// "Imagen" copies them again, and "Reporte" copies the pictures a report
// prints into its work database, each under a bar that keeps moving.
#include "EntradasRamalesPrueba.h"

#include "building/entry/ImagenesProyecto.h"
#include "building/entry/ui/PiezasRamales.h"
#include "reports/productores/ReportesGenerales.h"
#include "reports/ui/ComandoImpreGeneral.h"
#include "reports/ui/ImpreGeneral.h"
#include "reports/ui/OpcionExportar.h"
#include "store/ui/ReporteGeneral.h"

#include "platform/ui/Ventanas.h"

#include "../../reports/LectoresExternos.h"
#include "../../store/AyudaPruebas.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using namespace orv;
using orv::pruebas::EntradasRamales;

namespace {

using Reloj = std::chrono::steady_clock;

qint64 Ms(Reloj::time_point t0, Reloj::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t - t0).count();
}

// Every change of what the eye sees of the bar of a progress dialog (its
// drawn length at its width, its text, the dialog's text) and the moment
// the dialog's text was first painted, on one clock (of the dialog named
// `solo` alone, when given).  A change of the bar's value that moves no
// point and no figure is no change.
class RegistroBarra final : public QObject {
public:
    struct Paso {
        Reloj::time_point t;
        int valor;
    };
    QString solo;
    QString paso;
    std::vector<Paso> pasos;
    int maximo = 0;
    int dialogos = 0;
    Reloj::time_point mostrado, pintado;
    bool conPintura = false;
    VistaBarra vista_;   // what was last seen
    QString etiqueta_;

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !conPintura) {
            auto* texto = qobject_cast<QLabel*>(o);
            auto* d = texto ? qobject_cast<QProgressDialog*>(texto->parent()) : nullptr;
            if (d && d->isVisible() && Nuestro(d) && !texto->text().isEmpty() && texto->text() == d->labelText()) {
                conPintura = true;
                pintado = Reloj::now();
            }
            return false;
        }
        if (e->type() != QEvent::Show) return false;
        auto* d = qobject_cast<QProgressDialog*>(o);
        if (!d || !Nuestro(d)) return false;
        ++dialogos;
        paso = d->labelText();
        mostrado = Reloj::now();
        if (auto* b = d->findChild<QProgressBar*>()) {
            QObject::connect(b, &QProgressBar::valueChanged, this, [this, b, d](int v) {
                if (b->maximum() > 0) maximo = b->maximum();
                const VistaBarra vista = VistaDeBarra(b);
                if (!pasos.empty() && vista == vista_ && d->labelText() == etiqueta_) return;
                vista_ = vista;
                etiqueta_ = d->labelText();
                pasos.push_back({Reloj::now(), v});
            });
        }
        return false;
    }
    bool Nuestro(const QProgressDialog* d) const { return solo.isEmpty() || d->labelText() == solo; }
    // The bar's changes inside a stretch of time.
    int CambiosEntre(Reloj::time_point desde, Reloj::time_point hasta) const {
        return static_cast<int>(std::count_if(pasos.begin(), pasos.end(),
                                              [&](const Paso& p) { return p.t > desde && p.t < hasta; }));
    }
};

// A slow disk stood in for: the work of the copy held still at the steps
// named, each hold's start and end kept (heard on the copy's thread).
class Demoras {
public:
    struct Tramo {
        EtapaRelleno etapa;
        Reloj::time_point desde, hasta;
    };
    Demoras(std::vector<std::pair<EtapaRelleno, long long>> donde, int ms) : donde_(std::move(donde)), ms_(ms) {
        FijeDemoraRelleno([this](EtapaRelleno etapa, long long fila) {
            {
                std::lock_guard<std::mutex> l(m_);
                primeras_.try_emplace(etapa, Reloj::now());
            }
            for (const auto& [e, f] : donde_) {
                if (e != etapa || f != fila) continue;
                const Reloj::time_point t = Reloj::now();
                std::this_thread::sleep_for(std::chrono::milliseconds(ms_));
                std::lock_guard<std::mutex> l(m_);
                tramos_.push_back({etapa, t, Reloj::now()});
            }
        });
    }
    ~Demoras() { FijeDemoraRelleno({}); }
    std::vector<Tramo> Tramos() {
        std::lock_guard<std::mutex> l(m_);
        return tramos_;
    }
    // When the step was first heard, held or not (the epoch: never).
    Reloj::time_point Primera(EtapaRelleno etapa) {
        std::lock_guard<std::mutex> l(m_);
        const auto i = primeras_.find(etapa);
        return i == primeras_.end() ? Reloj::time_point{} : i->second;
    }

private:
    std::vector<std::pair<EtapaRelleno, long long>> donde_;
    int ms_;
    std::mutex m_;
    std::vector<Tramo> tramos_;
    std::map<EtapaRelleno, Reloj::time_point> primeras_;
};

// What every long copy must show, whatever the machine's load: the dialog
// painted with its text at once, the bar only forward and full at the end,
// moving at least once a second of the step on the average, and at least
// once a second of each step the engine says nothing of (each hold: a
// large row, a deletion, a commit on a slow disk), however long it lasts.
void RevisaBarra(const RegistroBarra& registro, const std::vector<Demoras::Tramo>& tramos, std::size_t retenciones,
                 Reloj::time_point inicio,
                 const QString& texto = QStringLiteral("Copiando las imágenes del catálogo...")) {
    ASSERT_EQ(registro.dialogos, 1);
    EXPECT_EQ(registro.paso, texto);
    ASSERT_TRUE(registro.conPintura);
    EXPECT_LE(Ms(inicio, registro.pintado), 500) << "el diálogo se pintó tarde";
    ASSERT_GE(registro.pasos.size(), 2u);
    EXPECT_EQ(registro.pasos.back().valor, registro.maximo);   // full at the end
    for (std::size_t i = 1; i < registro.pasos.size(); ++i)
        EXPECT_GT(registro.pasos[i].valor, registro.pasos[i - 1].valor) << i;   // only forward
    const qint64 paso = Ms(registro.mostrado, registro.pasos.back().t);
    EXPECT_GE(static_cast<double>(registro.pasos.size()) * 1000.0 / std::max<qint64>(paso, 1), 1.0)
        << registro.pasos.size() << " cambios en " << paso << " ms";
    ASSERT_EQ(tramos.size(), retenciones);
    for (const Demoras::Tramo& t : tramos) {
        EXPECT_GT(registro.pintado, Reloj::time_point{});
        const int cambios = registro.CambiosEntre(t.desde, t.hasta);
        EXPECT_GE(qint64{cambios} * 1000, Ms(t.desde, t.hasta))
            << "la barra cambió " << cambios << " veces en " << Ms(t.desde, t.hasta) << " ms de la etapa "
            << static_cast<int>(t.etapa);
    }
}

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

// The catalogue's keys 1 to `cuantas` given large pictures (BmpGrande of
// 2,828 points, marked k + `marca` for key k), in one transaction.
void PongaFotosGrandes(const QString& catalogo, int cuantas, int marca) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(catalogo.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE Piezas SET Foto = ?1, ExisteFoto = 1 WHERE ClavePieza = ?2", -1, &s, nullptr),
              SQLITE_OK);
    for (int k = 1; k <= cuantas; ++k) {
        const QByteArray foto = BmpGrande(2828, k + marca);
        sqlite3_bind_blob64(s, 1, foto.constData(), static_cast<sqlite3_uint64>(foto.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, k);
        ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

}  // namespace

// 22 catalogue fixtures with pictures of 24 MB each (528 MB): the dialog
// shows at once, and its bar keeps moving through every row and through
// the steps the engine says nothing of (a row and the commit held still on
// a slow disk).  The project then holds every catalogue row, in key order,
// byte for byte.
TEST_F(EntradasRamales, TheFirstCopyOfLargeCataloguePicturesShowsABarThatKeepsMoving) {
    Modelo(1);
    ASSERT_NO_FATAL_FAILURE(PongaFotosGrandes(catalogo_, 22, 0));
    ASSERT_EQ(orv::pruebas::Filas(catalogo_, "SELECT count(*), sum(length(Foto)) > 500000000 FROM Piezas"),
              QStringList{QStringLiteral("22|1")});
    ASSERT_EQ(orv::pruebas::Filas(ruta_, "SELECT count(*) FROM ImgPiezas"), QStringList{QStringLiteral("0")});

    RegistroBarra registro;
    std::vector<Demoras::Tramo> tramos;
    const Reloj::time_point inicio = Reloj::now();
    {
        // One large row and the commit each held still for 1.5 s, as a
        // disk with other work on it holds them.
        Demoras demoras({{EtapaRelleno::Fila, 10}, {EtapaRelleno::Confirmacion, 0}}, 1500);
        qApp->installEventFilter(&registro);
        auto p = Abra<PiezasRamales>(1);
        qApp->removeEventFilter(&registro);
        tramos = demoras.Tramos();
    }
    // The dialog shows once the copy's size is known, before any row is copied.
    RevisaBarra(registro, tramos, 2, registro.mostrado);
    EXPECT_LT(Ms(inicio, registro.mostrado), Ms(inicio, tramos.front().desde));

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

// "Imagen" over large pictures already stored: the dialog is painted with
// its text before the old rows are deleted, and the bar keeps moving
// through the deletion and the commit (each held still on a slow disk) as
// through the rows.  The project then holds the catalogue's new pictures.
TEST_F(EntradasRamales, ImagenOverLargeStoredPicturesPaintsAtOnceAndItsBarKeepsMoving) {
    Modelo(1);
    ASSERT_NO_FATAL_FAILURE(PongaFotosGrandes(catalogo_, 6, 0));
    auto p = Abra<PiezasRamales>(1);   // the first copy: six large pictures stored
    ASSERT_EQ(orv::pruebas::Filas(ruta_, "SELECT count(*) FROM ImgPiezas WHERE length(Foto) > 20000000"),
              QStringList{QStringLiteral("6")});
    ASSERT_NO_FATAL_FAILURE(PongaFotosGrandes(catalogo_, 6, 100));

    RegistroBarra registro;
    std::vector<Demoras::Tramo> tramos;
    Reloj::time_point inicio;
    {
        Demoras demoras({{EtapaRelleno::Borrado, 0}, {EtapaRelleno::Fila, 3}, {EtapaRelleno::Confirmacion, 0}}, 1500);
        Guion().Mensaje(1);
        qApp->installEventFilter(&registro);
        inicio = Reloj::now();
        QTest::mouseClick(p->LSButton4, Qt::LeftButton);
        qApp->removeEventFilter(&registro);
        tramos = demoras.Tramos();
    }
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Actualizar las Imágenes..."));
    RevisaBarra(registro, tramos, 3, inicio);
    // Painted before the deletion of the old rows began.
    ASSERT_FALSE(tramos.empty());
    EXPECT_EQ(tramos.front().etapa, EtapaRelleno::Borrado);
    EXPECT_LT(registro.pintado, tramos.front().desde);
    EXPECT_EQ(orv::pruebas::Filas(ruta_, "SELECT Clave, hex(substr(Foto, 1, 2)), length(Foto) FROM ImgPiezas WHERE Clave <= 6 "
                                   "ORDER BY rowid"),
              orv::pruebas::Filas(catalogo_, "SELECT ClavePieza, hex(substr(Foto, 1, 2)), length(Foto) FROM Piezas "
                                       "WHERE ClavePieza <= 6 ORDER BY ClavePieza"));
    // Each picture is the new one: its mark where the new picture has it.
    const qint64 largo = 54 + qint64{8484} * 2828;
    for (int k = 1; k <= 6; ++k) {
        const qint64 donde = 54 + ((k + 100) * 7919) % (largo - 54);
        EXPECT_EQ(orv::pruebas::Filas(ruta_, ("SELECT unicode(CAST(substr(Foto, " + QByteArray::number(donde + 1) +
                                        ", 1) AS TEXT)) FROM ImgPiezas WHERE Clave = " + QByteArray::number(k))
                                           .constData()),
                  QStringList{QString::number(k + 100)})
            << k;
    }
    p->close();
}

// "Reporte", a title typed, then "Exportar" on the fixtures screen of a
// project with pictures, the report's fill held still where a slow disk
// holds it (the deletion of the pictures a former report left, a picture
// copied, the commit): "Preparando el reporte..." is painted with its text
// at once, before the fill reads anything, and its bar keeps moving
// through every held step.  The report then asks for its format and is
// exported with the pictures its branches name.
TEST_F(EntradasRamales, ReporteExportarPaintsItsPreparationAtOnceAndItsBarKeepsMoving) {
    Modelo(3);   // fixture keys 1 to 3 named by the branches
    QString error;
    ASSERT_TRUE(SalvarProyecto(Proyecto(), &error)) << error.toStdString();
    auto p = Abra<PiezasRamales>(1);   // the first visit stores the catalogue's pictures
    ASSERT_EQ(orv::pruebas::Filas(ruta_, "SELECT count(*) FROM ImgPiezas WHERE Clave <= 3 AND length(Foto) > 1000"),
              QStringList{QStringLiteral("3")});
    // The work database, holding the pictures of a former report.
    const QDir datos(ElEntorno().DirectorioDatos);
    ASSERT_TRUE(datos.mkpath(QStringLiteral("Trabajo")) && datos.mkpath(QStringLiteral("ReportesExportados")));
    const QString trabajo = datos.filePath(QStringLiteral("Trabajo/Proyecto.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/ProyectoReportes.orv"), trabajo));
    QFile(trabajo).setPermissions(QFile(trabajo).permissions() | QFileDevice::WriteOwner);
    reportes::OpcionesGenerales anterior;
    anterior.tipo = 6;
    reportes::LleneProyecto(trabajo, anterior, ruta_, ElEntorno());
    ASSERT_EQ(orv::pruebas::Filas(trabajo, "SELECT count(*) FROM FotosPiezasRamales"), QStringList{QStringLiteral("3")});

    RegistreImpreGeneral();
    const QString pdf = datos.filePath(QStringLiteral("ReportesExportados/piezas.pdf"));
    RegistroBarra registro;
    registro.solo = QStringLiteral("Preparando el reporte...");
    std::vector<Demoras::Tramo> tramos;
    Reloj::time_point clic, relleno;
    bool exportado = false;
    {
        Demoras demoras({{EtapaRelleno::Borrado, 0}, {EtapaRelleno::Fila, 1}, {EtapaRelleno::Confirmacion, 0}}, 1500);
        Guion().AlMostrar([&](QWidget* w) {
            auto* g = qobject_cast<ImpreGeneral*>(w);
            ASSERT_TRUE(g);
            EXPECT_TRUE(g->Check3->isEnabled() && g->Check3->isChecked());   // with the pictures
            g->Text1->selectAll();
            Teclas(g->Text1, QStringLiteral("piezas con imagenes"));
            // The format: PDF into the file given, not opened afterwards.
            Guion().AlMostrar([&](QWidget* x) {
                auto* o = qobject_cast<OpcionExportar*>(x);
                ASSERT_TRUE(o);
                QTest::mouseClick(o->Option1, Qt::LeftButton);
                QTest::mouseClick(o->LSButton8, Qt::LeftButton);
                exportado = true;
            });
            Guion().Archivo(pdf);
            Guion().Mensaje(0);
            qApp->installEventFilter(&registro);
            clic = Reloj::now();
            QTest::mouseClick(g->Command2, Qt::LeftButton);
            qApp->removeEventFilter(&registro);
            QTest::mouseClick(g->Button2, Qt::LeftButton);
        });
        QTest::mouseClick(p->LSButton9, Qt::LeftButton);
        tramos = demoras.Tramos();
        relleno = demoras.Primera(EtapaRelleno::Inicio);
    }
    AbridorImpreGeneral() = nullptr;
    EXPECT_TRUE(exportado);
    EXPECT_TRUE(Guion().Errores.isEmpty()) << Guion().Errores.join(QLatin1Char('\n')).toStdString();
    RevisaBarra(registro, tramos, 3, clic, QStringLiteral("Preparando el reporte..."));
    // Painted before the fill began to read the project.
    ASSERT_GT(relleno, Reloj::time_point{});
    EXPECT_LT(registro.pintado, relleno);
    // The report of the saved project, with the title typed and a picture
    // on each of its 6 rows (branch i names keys 1 to i).
    const QString texto = orv::pruebas::TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("PIEZAS CON IMAGENES"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("P3.3")));
    EXPECT_EQ(orv::pruebas::Ejecute(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                      .size() - 2,
              6);
    EXPECT_EQ(orv::pruebas::Filas(trabajo, "SELECT Clave, length(Foto) FROM FotosPiezasRamales ORDER BY rowid"),
              orv::pruebas::Filas(ruta_, "SELECT Clave, length(Foto) FROM ImgPiezas WHERE Clave <= 3 ORDER BY rowid"));
    p->close();
}
