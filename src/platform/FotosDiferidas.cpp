// FotosDiferidas.cpp — reading stored pictures where they lie: the checks
// before the bytes, the memory of what each row gave while its file is
// unchanged, and the reading thread with its queue.
#include "FotosDiferidas.h"

#include "BaseDatosInterno.h"
#include "HilosDeTrabajo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QTimer>
#include <QWaitCondition>

#include <algorithm>
#include <map>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace orv {

struct FotoDiferida::Datos {
    UbicacionFoto u;
    Regla regla = Regla::Bmp;
    quint64 id = 0;
    bool ninguna = false;
};

namespace {

std::atomic<quint64>& SiguienteId() {
    static std::atomic<quint64> id{1};
    return id;
}

std::atomic<qint64>& Leidos() {
    static std::atomic<qint64> n{0};
    return n;
}

// What any write of a database file changes: the file itself, and the
// write-ahead log beside it when there is one.
struct Sello {
    qint64 dispositivo = 0, nodo = 0, largo = 0, cambio = 0, largoLog = 0, cambioLog = 0;
    bool operator==(const Sello&) const = default;
};

Sello SelloDe(const QString& archivo) {
    Sello s;
    struct stat e {};
    const QByteArray ruta = QFile::encodeName(archivo);
    if (::stat(ruta.constData(), &e) == 0) {
        s.dispositivo = static_cast<qint64>(e.st_dev);
        s.nodo = static_cast<qint64>(e.st_ino);
        s.largo = static_cast<qint64>(e.st_size);
        s.cambio = static_cast<qint64>(e.st_mtim.tv_sec) * 1000000000 + e.st_mtim.tv_nsec;
    }
    if (::stat((ruta + "-wal").constData(), &e) == 0) {
        s.largoLog = static_cast<qint64>(e.st_size);
        s.cambioLog = static_cast<qint64>(e.st_mtim.tv_sec) * 1000000000 + e.st_mtim.tv_nsec;
    }
    return s;
}

// What a row gave when it was last read, while its file stays as it was.
struct Recuerdo {
    Sello sello;
    FotoGuardada foto;   // held without its bytes: the kept image, if still kept
    QString error;
    bool cambiada = false;
    bool sinFoto = false;
};

class Memoria {
public:
    static constexpr int kMaximo = 4096;
    bool Busque(const QString& clave, const Sello& sello, Recuerdo* r) {
        QMutexLocker l(&m_);
        const auto it = mapa_.constFind(clave);
        if (it == mapa_.constEnd() || !(it->sello == sello)) return false;
        *r = *it;
        return true;
    }
    void Guarde(const QString& clave, const Recuerdo& r) {
        QMutexLocker l(&m_);
        if (mapa_.size() >= kMaximo) mapa_.clear();
        mapa_.insert(clave, r);
    }
    void Olvidar() {
        QMutexLocker l(&m_);
        mapa_.clear();
    }

private:
    QMutex m_;
    QHash<QString, Recuerdo> mapa_;
};

Memoria& LaMemoria() {
    static Memoria m;
    return m;
}

QString ClaveDe(const UbicacionFoto& u, FotoDiferida::Regla regla) {
    const QChar s(0x1f);
    return u.archivo + s + u.tabla + s + u.campo + s + u.campoClave + s + QString::number(u.fila) + s +
           QString::fromLatin1(u.clave.typeName() ? u.clave.typeName() : "") + s + u.clave.toString() + s +
           QString::number(static_cast<int>(regla));
}

// The connections a thread reads through, one per file, while it is busy.
class ConexionesLectura {
public:
    Conexion* De(const QString& archivo, QString* error) {
        auto& c = abiertas_[archivo];
        if (!c) {
            c = std::make_unique<Conexion>();
            if (!c->Abrir(archivo)) {
                *error = c->UltimoError();
                abiertas_.erase(archivo);
                return nullptr;
            }
        }
        return c.get();
    }
    void Cierre() { abiertas_.clear(); }

private:
    std::map<QString, std::unique_ptr<Conexion>> abiertas_;
};

QImage Ajuste(const QImage& imagen, QSize caja) {
    if (imagen.isNull() || !caja.isValid() || caja.isEmpty()) return imagen;
    if (imagen.width() <= caja.width() && imagen.height() <= caja.height()) return imagen;
    return imagen.scaled(caja, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Reads the picture at `u` through `cx`: the checks, then its bytes (into
// `bytes` when asked for them, else decoded and fitted into `caja`).
ResultadoFoto LeaAhora(const UbicacionFoto& u, FotoDiferida::Regla regla, QSize caja, ConexionesLectura& cx,
                       QByteArray* bytes) {
    ResultadoFoto r;
    const QString clave = ClaveDe(u, regla);
    const Sello sello = SelloDe(u.archivo);
    Recuerdo antes;
    if (LaMemoria().Busque(clave, sello, &antes)) {
        if (antes.cambiada || antes.sinFoto || !antes.error.isEmpty()) {
            r.cambiada = antes.cambiada;
            r.error = antes.error;
            return r;
        }
        if (!bytes && !antes.foto.Vacia()) {
            // The picture at the size drawn, when it is kept at that size
            // (or whole: then fitted from it).
            const QImage kept = antes.foto.ImagenReducida(caja, &r.error);
            if (!kept.isNull()) {
                r.imagen = Ajuste(kept, caja);
                return r;
            }
        }
    }
    Conexion* c = cx.De(u.archivo, &r.error);
    if (!c) return r;
    sqlite3* db = c->Manejador();
    Recuerdo nuevo;
    nuevo.sello = sello;
    // One reading of the file: the row's checks and its bytes agree.
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        r.error = Mensaje(db, sqlite3_errcode(db));
        return r;
    }
    auto termine = [db] { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); };
    QString sql = QStringLiteral("SELECT typeof(") + Citar(u.campo) + QStringLiteral("), length(") + Citar(u.campo) +
                  QStringLiteral(") FROM ") + Citar(u.tabla) + QStringLiteral(" WHERE rowid = ?1");
    if (!u.campoClave.isEmpty()) sql += QStringLiteral(" AND ") + Citar(u.campoClave) + QStringLiteral(" IS ?2");
    Sentencia s;
    if (!s.Preparar(*c, sql)) {
        r.error = s.UltimoError();
        termine();
        return r;
    }
    s.EnlazarEntero(1, u.fila);
    if (!u.campoClave.isEmpty()) s.Enlazar(2, u.clave);
    if (!s.Siguiente()) {
        r.error = s.UltimoError();
        termine();
        if (r.error.isEmpty()) {
            r.cambiada = nuevo.cambiada = true;
            LaMemoria().Guarde(clave, nuevo);
        }
        return r;
    }
    const QString tipo = s.Columna(0).toString();
    const qint64 largo = s.Columna(1).toLongLong();
    s.Liberar();
    const bool soloBmp = regla == FotoDiferida::Regla::Bmp;
    if (tipo == QLatin1String("null")) {
        nuevo.sinFoto = true;
    } else if (tipo != QLatin1String("blob")) {
        nuevo.error = soloBmp ? TextoNoEsImagenBmp() : TextoNoEsImagen();
    } else if (largo > MaximoBytesFoto()) {
        nuevo.error = TextoFotoDemasiadoLarga(largo);
    }
    if (nuevo.sinFoto || !nuevo.error.isEmpty()) {
        termine();
        LaMemoria().Guarde(clave, nuevo);
        r.error = nuevo.error;
        return r;
    }
    sqlite3_blob* blob = nullptr;
    if (sqlite3_blob_open(db, "main", u.tabla.toUtf8().constData(), u.campo.toUtf8().constData(), u.fila, 0, &blob) !=
        SQLITE_OK) {
        r.error = Mensaje(db, sqlite3_errcode(db));
        if (blob) sqlite3_blob_close(blob);
        termine();
        return r;
    }
    auto lea = [&](qint64 desde, qint64 n) {
        QByteArray b(static_cast<qsizetype>(n), Qt::Uninitialized);
        if (n > 0 && sqlite3_blob_read(blob, b.data(), static_cast<int>(n), static_cast<int>(desde)) != SQLITE_OK)
            return QByteArray();
        Leidos() += n;
        return b;
    };
    // The headers first: bytes that are no picture, or a picture too large,
    // are never read whole.
    const QByteArray inicio = lea(0, qMin<qint64>(largo, soloBmp ? LargoCabecerasBmp : LargoInicioFoto));
    QByteArray final;
    if (!soloBmp && !inicio.startsWith("BM") && largo > inicio.size())
        final = lea(qMax<qint64>(0, largo - LargoFinalJpeg), qMin<qint64>(largo, LargoFinalJpeg));
    nuevo.error = RevisionCabecera(inicio, largo, soloBmp, final.isEmpty() ? inicio : final);
    QByteArray todos;
    // A picture read row by row (a large plain BMP drawn smaller): only the rows
    // its reduction takes are read and its bytes are never held; the fitted
    // image is kept under the row's name and its file's state.
    const bool porFilas = nuevo.error.isEmpty() && !bytes && caja.isValid() && !caja.isEmpty() && ReducidaPorFilas(inicio, largo);
    QImage reducida;
    if (porFilas) {
        const QByteArray nombre = (clave + QStringLiteral("\x1f%1\x1f%2\x1f%3\x1f%4\x1f%5\x1f%6")
                                               .arg(sello.dispositivo)
                                               .arg(sello.nodo)
                                               .arg(sello.largo)
                                               .arg(sello.cambio)
                                               .arg(sello.largoLog)
                                               .arg(sello.cambioLog))
                                      .toUtf8();
        nuevo.foto = FotoGuardada::LeaNombrada(
            nombre,
            [&](qint64 desde, qint64 n, char* destino) {
                if (n > 0 && sqlite3_blob_read(blob, destino, static_cast<int>(n), static_cast<int>(desde)) != SQLITE_OK)
                    return false;
                Leidos() += n;
                return true;
            },
            largo, regla, caja, &reducida, &nuevo.error);
    } else if (nuevo.error.isEmpty()) {
        // Room is made for the bytes and the image before either is held.
        const RevisionBmp bmp = RevisarBmp(inicio.left(LargoCabecerasBmp), largo);
        ImagenesRecordadas::HagaLugar(largo + (bmp.Estado == EstadoBmp::Valido ? bmp.Ancho * bmp.Alto * 4 : 0));
        todos = lea(0, largo);
        if (todos.size() != largo) nuevo.error = TextoImagenDanada();
    }
    sqlite3_blob_close(blob);
    termine();
    if (!nuevo.error.isEmpty()) {
        LaMemoria().Guarde(clave, nuevo);
        r.error = nuevo.error;
        return r;
    }
    if (bytes) {
        *bytes = todos;
        return r;
    }
    if (porFilas) {
        LaMemoria().Guarde(clave, nuevo);
        r.imagen = Ajuste(reducida, caja);
        return r;
    }
    // Decoded at the size drawn, and kept at that size: a screen of large
    // pictures neither decodes nor holds them whole.
    const FotoGuardada foto(todos, regla);
    const QImage imagen = foto.ImagenReducida(caja, &r.error);
    nuevo.foto = foto.SinBytes();
    nuevo.error = imagen.isNull() ? r.error : QString();
    LaMemoria().Guarde(clave, nuevo);
    r.imagen = Ajuste(imagen, caja);
    return r;
}

// ---- the reading thread ----

// Lives as a child of an asker and goes with it: the requests of an asker
// that is gone (its screen closed) are withdrawn, unread.
class Testigo final : public QObject {
public:
    explicit Testigo(QObject* asker) : QObject(asker) {}
    ~Testigo() override {
        for (const auto& p : pedidos_)
            if (const auto pedido = p.lock()) pedido->Retire();
    }
    void Anote(const std::shared_ptr<PedidoFoto>& pedido) {
        // Those already answered or withdrawn make room first.
        std::erase_if(pedidos_, [](const std::weak_ptr<PedidoFoto>& p) {
            const auto pedido = p.lock();
            return !pedido || !pedido->Vigente();
        });
        pedidos_.push_back(pedido);
    }
    static Testigo* De(QObject* asker) {
        for (QObject* hijo : asker->children())
            if (auto* t = dynamic_cast<Testigo*>(hijo)) return t;
        return new Testigo(asker);
    }

private:
    std::vector<std::weak_ptr<PedidoFoto>> pedidos_;
};

struct Trabajo {
    std::shared_ptr<const FotoDiferida::Datos> foto;
    QSize caja;
    QPointer<QObject> contexto;   // made and read on the asker's thread only
    std::function<void(const ResultadoFoto&)> listo;
    std::shared_ptr<PedidoFoto> pedido;
};

// Receives the answers on the interface thread.
QObject* Receptor() {
    static QObject* r = [] {
        auto* o = new QObject;
        if (QCoreApplication::instance()) o->moveToThread(QCoreApplication::instance()->thread());
        return o;
    }();
    return r;
}

void Entregue(const std::shared_ptr<Trabajo>& t, const ResultadoFoto& r) {
    QMetaObject::invokeMethod(
        Receptor(),
        [t, r] {
            if (t->contexto && t->pedido->Vigente()) t->listo(r);
            t->pedido->Retire();   // answered: its asker's witness lets it go
        },
        Qt::QueuedConnection);
}

class Cola {
public:
    static constexpr std::size_t kMaximoEsperando = 64;

    static Cola& La() {
        static Cola c;
        return c;
    }
    ~Cola() {
        {
            QMutexLocker l(&m_);
            pila_.clear();
            detenido_ = false;
            siga_.wakeAll();
        }
        // A reading thread ends with the picture it reads.
        if (hilo_.joinable()) hilo_.join();
    }
    void Agregue(std::shared_ptr<Trabajo> t) {
        std::vector<std::shared_ptr<Trabajo>> descartados;
        QMutexLocker l(&m_);
        pila_.push_back(std::move(t));
        while (pila_.size() > kMaximoEsperando) {
            descartados.push_back(pila_.front());
            pila_.erase(pila_.begin());
        }
        // The reading starts once the interface has done what asked for it
        // (a paint of many cells asks for many pictures): a thread reading
        // and decoding large pictures from the first request on would take
        // the memory and the disk from the screen being drawn.
        if (!corriendo_ && !programado_) {
            programado_ = true;
            QTimer::singleShot(0, Receptor(), [this] {
                QMutexLocker m(&m_);
                Arranque(m);
            });
        }
        l.unlock();
        ResultadoFoto r;
        r.descartado = true;
        for (const auto& d : descartados) Entregue(d, r);
    }
    int Pendientes() {
        QMutexLocker l(&m_);
        return static_cast<int>(pila_.size()) + enCurso_;
    }
    bool Espere(int milisegundos) {
        QMutexLocker l(&m_);
        Arranque(l);   // a wait with no event loop turning starts it itself
        QDeadlineTimer plazo(milisegundos);
        while (!pila_.empty() || enCurso_ > 0)
            if (!listos_.wait(&m_, plazo)) return false;
        return true;
    }
    void Detenga(bool detenido) {
        QMutexLocker l(&m_);
        detenido_ = detenido;
        if (detenido_) return;
        siga_.wakeAll();
        // What waited while the reading was held here (no thread) goes on
        // at the interface's next turn.
        if (!corriendo_ && !programado_ && !pila_.empty()) {
            programado_ = true;
            QTimer::singleShot(0, Receptor(), [this] {
                QMutexLocker m(&m_);
                Arranque(m);
            });
        }
    }

private:
    // Under m_ (held by `l`): the reading thread started, when there is work
    // and it is not running.  When the system gives no thread (the account
    // at its process limit), the pictures are read here, on the calling
    // thread, and the screens get them all the same.
    void Arranque(QMutexLocker<QMutex>& l) {
        programado_ = false;
        if (corriendo_ || pila_.empty()) return;
        // The last reading thread has let go of the queue: it only ends.
        if (hilo_.joinable()) hilo_.join();
        corriendo_ = true;
        try {
            hilo_ = ElSistemaHilos().Arranque([this] { Trabaje(false); });
            return;
        } catch (const std::system_error&) {
        }
        l.unlock();
        Trabaje(true);
        l.relock();
    }
    Cola() {
        // What the reading thread uses outlives it.
        ImagenesRecordadas::Limite();
        LaMemoria();
    }
    // Reads the queue to its end; `aqui`: on the thread that asked, which a
    // hold never blocks (what waits is read when the hold ends).
    void Trabaje(bool aqui) {
        ConexionesLectura cx;
        QMutexLocker l(&m_);
        while (!pila_.empty()) {
            if (aqui && detenido_) break;
            while (detenido_) siga_.wait(&m_);
            if (pila_.empty()) break;
            // The newest request first: what the screen shows now; with it,
            // every other waiting for the same picture (a thumbnail and an
            // icon of one key, the rows of one key): read and decoded once.
            std::vector<std::shared_ptr<Trabajo>> mismos{std::move(pila_.back())};
            pila_.pop_back();
            const QString clave = ClaveDe(mismos[0]->foto->u, mismos[0]->foto->regla);
            for (auto it = pila_.begin(); it != pila_.end();) {
                if ((*it)->foto == mismos[0]->foto || ClaveDe((*it)->foto->u, (*it)->foto->regla) == clave) {
                    mismos.push_back(std::move(*it));
                    it = pila_.erase(it);
                } else {
                    ++it;
                }
            }
            mismos.erase(std::remove_if(mismos.begin(), mismos.end(),
                                        [](const std::shared_ptr<Trabajo>& t) { return !t->pedido->Vigente(); }),
                         mismos.end());
            if (mismos.empty()) continue;
            enCurso_ = 1;
            l.unlock();
            const FotoDiferida::Datos& f = *mismos[0]->foto;
            if (mismos.size() == 1) {
                Entregue(mismos[0], LeaAhora(f.u, f.regla, mismos[0]->caja, cx, nullptr));
            } else {
                // Read once at the largest size asked for (whole when one
                // asks for it whole), then fitted to each.
                QSize mayor(0, 0);
                for (const auto& t : mismos)
                    mayor = t->caja.isValid() && !t->caja.isEmpty() && mayor.isValid() ? mayor.expandedTo(t->caja) : QSize();
                ResultadoFoto r = LeaAhora(f.u, f.regla, mayor, cx, nullptr);
                const QImage entera = r.imagen;
                for (const auto& t : mismos) {
                    r.imagen = Ajuste(entera, t->caja);
                    Entregue(t, r);
                }
            }
            mismos.clear();
            l.relock();
            enCurso_ = 0;
        }
        corriendo_ = false;
        listos_.wakeAll();
        l.unlock();
        cx.Cierre();
    }

    QMutex m_;
    QWaitCondition listos_, siga_;
    bool detenido_ = false;
    std::vector<std::shared_ptr<Trabajo>> pila_;
    int enCurso_ = 0;
    bool corriendo_ = false;
    bool programado_ = false;   // a start waits for the interface's next turn
    std::thread hilo_;          // the last reading thread (ElSistemaHilos)
};

const UbicacionFoto& UbicacionVacia() {
    static const UbicacionFoto u;
    return u;
}

}  // namespace

UbicacionFoto UbicacionEn(const Recordset& tabla, int posicion, const QString& campo) {
    UbicacionFoto u;
    u.archivo = tabla.Archivo();
    u.tabla = tabla.Tabla();
    u.campo = campo;
    u.campoClave = tabla.CampoClave();
    u.clave = tabla.ClaveLeida(posicion);
    u.fila = tabla.IdFila(posicion);
    return u;
}

EstadoCampoFoto JuzgueCampoFoto(const Recordset& tabla, int posicion, int campo, QByteArray* inicio, qint64* largo) {
    qint64 n = -1;
    const QByteArray primeros = tabla.InicioCampo(posicion, campo, LargoCabecerasBmp, &n);
    if (n < 0) {
        // Not a blob, or a row no longer holding its key: no picture of it.
        return tabla.LargoCampo(posicion, campo) == -2 ? EstadoCampoFoto::Ilegible : EstadoCampoFoto::SinFoto;
    }
    if (JuzgueInicioFoto(primeros, n) != EstadoCampoFoto::ConFoto) return EstadoCampoFoto::Ilegible;
    if (inicio) *inicio = primeros;
    if (largo) *largo = n;
    return EstadoCampoFoto::ConFoto;
}

EstadoCampoFoto JuzgueInicioFoto(const QByteArray& inicio, qint64 largo) {
    if (largo < 0) return EstadoCampoFoto::Ilegible;
    return RevisionCabecera(inicio, largo, true).isEmpty() ? EstadoCampoFoto::ConFoto : EstadoCampoFoto::Ilegible;
}

FotoDiferida::FotoDiferida(const UbicacionFoto& u, Regla regla) {
    auto d = std::make_shared<Datos>();
    d->u = u;
    d->regla = regla;
    d->id = SiguienteId()++;
    d_ = std::move(d);
}

FotoDiferida FotoDiferida::Ninguna() {
    FotoDiferida f;
    auto d = std::make_shared<Datos>();
    d->ninguna = true;
    d->id = SiguienteId()++;
    f.d_ = std::move(d);
    return f;
}

bool FotoDiferida::EsNinguna() const { return d_ && d_->ninguna; }
quint64 FotoDiferida::Id() const { return d_ ? d_->id : 0; }
const UbicacionFoto& FotoDiferida::Ubicacion() const { return d_ ? d_->u : UbicacionVacia(); }

ResultadoFoto FotoDiferida::Lea(QSize caja) const {
    if (!d_ || d_->ninguna) return {};
    ConexionesLectura cx;
    return LeaAhora(d_->u, d_->regla, caja, cx, nullptr);
}

QByteArray FotoDiferida::Bytes(QString* error) const {
    if (!d_ || d_->ninguna) return {};
    ConexionesLectura cx;
    QByteArray b;
    const ResultadoFoto r = LeaAhora(d_->u, d_->regla, {}, cx, &b);
    if (error) *error = r.error;
    return b;
}

std::shared_ptr<PedidoFoto> FotoDiferida::Pida(QObject* contexto, QSize caja,
                                               std::function<void(const ResultadoFoto&)> listo) const {
    auto pedido = std::make_shared<PedidoFoto>();
    auto t = std::make_shared<Trabajo>();
    t->contexto = contexto;
    t->listo = std::move(listo);
    t->pedido = pedido;
    Receptor();   // made on this thread, the asker's
    if (!d_ || d_->ninguna) {
        Entregue(t, ResultadoFoto{});
        return pedido;
    }
    t->foto = d_;
    t->caja = caja;
    if (contexto) Testigo::De(contexto)->Anote(pedido);
    Cola::La().Agregue(std::move(t));
    return pedido;
}

qint64 LectorFotos::BytesLeidos() { return Leidos().load(); }
int LectorFotos::Pendientes() { return Cola::La().Pendientes(); }
bool LectorFotos::Espere(int milisegundos) { return Cola::La().Espere(milisegundos); }
void LectorFotos::Olvidar() { LaMemoria().Olvidar(); }
void LectorFotos::Detenga(bool detenido) { Cola::La().Detenga(detenido); }

}  // namespace orv
