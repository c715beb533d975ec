// FotosDiferidas.h — the one reader of the pictures stored in database
// fields (the catalogue's Piezas and Conexiones, a project's ImgPiezas and
// ImgConexiones): a screen holds where a picture lies, never its bytes, and
// the picture is read when the screen draws it.
//
// A picture is named by its file, table and field, and its row by the
// rowid and the key read with it.  Before any byte of the picture is read,
// a read checks that the row still holds that key (another program may
// have deleted the entry and given its row to a new one: the picture then
// reads as none), the length of the field (above MaximoBytesFoto() it is
// refused) and its headers (a BMP's checked against the length, a JPEG's
// start and end, any other kind must be one the toolkit names).  Only then
// are the bytes read, decoded by the rule of stored pictures and kept among
// the decoded pictures under their one bound (ImagenesRecordadas).  While
// the file is unchanged, a picture whose image is kept is not read again.
//
// Pida() reads and decodes on a thread of its own (ElSistemaHilos), never
// on the interface thread while the system gives one; when it gives none
// (the account at its process limit) the pictures are read on the
// interface thread at its next turn.  One picture at a time, so that the
// bound holds; a way out never waits for more than the picture being
// read.  The answer is
// delivered on the thread of the object that asked (a queued call), the
// newest request first.  A request withdrawn, or whose asker is gone, is
// dropped; when too many wait, the oldest are answered "descartado".
#pragma once

#include "BaseDatos.h"
#include "DecodificacionImagen.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace orv {

// Where a stored picture lies.
struct UbicacionFoto {
    QString archivo;          // the database file
    QString tabla;
    QString campo = QStringLiteral("Foto");
    QString campoClave;       // empty: the row is named by its rowid alone
    Valor clave;              // the key the row held when it was read
    qint64 fila = 0;          // its rowid
};

// Where the field `campo` of the record at `posicion` of a recordset of one
// table lies (the row named by the recordset's key field, when it has one).
UbicacionFoto UbicacionEn(const Recordset& tabla, int posicion, const QString& campo = QStringLiteral("Foto"));

// What the picture field `campo` of the record at `posicion` of a
// recordset holds, judged on its first bytes and its length alone (the rest
// is never read), by the rule of stored BMP pictures: none (Null, or a row
// that no longer holds its key), a picture (a BMP file whose headers agree
// with its length; its first bytes and length in `inicio` and `largo` when
// asked for), or bytes that are no picture (not a blob, another kind, a
// damaged or too large picture, a field longer than any picture).  Every
// reader of a project's picture tables judges a row by it before it reads
// or copies the picture.
enum class EstadoCampoFoto { SinFoto, ConFoto, Ilegible };
EstadoCampoFoto JuzgueCampoFoto(const Recordset& tabla, int posicion, int campo, QByteArray* inicio = nullptr,
                                qint64* largo = nullptr);
// The same rule on a blob's first bytes (LargoCabecerasBmp of them, or the
// whole blob when it is shorter) and its whole length, read by the caller:
// a picture or bytes that are no picture.  Every route that copies or
// prints a stored picture of the catalogue or the project judges it so.
EstadoCampoFoto JuzgueInicioFoto(const QByteArray& inicio, qint64 largo);

// What a read gave.
struct ResultadoFoto {
    QImage imagen;            // null: no picture shown
    QString error;            // why the picture was refused (empty: the field holds none)
    bool cambiada = false;    // the row no longer holds its key
    bool descartado = false;  // a request dropped unread (too many waited): ask again
};

// A request waiting for its picture; Retire() withdraws it.
class PedidoFoto {
public:
    void Retire() { vigente_ = false; }
    bool Vigente() const { return vigente_; }

private:
    std::atomic<bool> vigente_{true};
};

// A stored picture as a screen holds it: cheap to copy, every copy the same
// picture (Id).  An empty one is no picture; Ninguna() is a picture cell
// said to hold none (a row given no picture on purpose).
class FotoDiferida {
public:
    using Regla = FotoGuardada::Regla;
    FotoDiferida() = default;
    explicit FotoDiferida(const UbicacionFoto& u, Regla regla = Regla::Bmp);
    static FotoDiferida Ninguna();

    bool Vacia() const { return !d_; }
    bool EsNinguna() const;
    quint64 Id() const;
    const UbicacionFoto& Ubicacion() const;
    bool MismaFoto(const FotoDiferida& otra) const { return Id() == otra.Id(); }

    // Read now, on the calling thread: the picture fitted into `caja` (an
    // invalid size: whole).
    ResultadoFoto Lea(QSize caja = {}) const;
    QImage Imagen() const { return Lea().imagen; }
    // The field's bytes, read now after the same checks: empty when the
    // field holds no picture or it was refused (`error` tells why).
    QByteArray Bytes(QString* error = nullptr) const;

    // Asks for the picture fitted into `caja` (device pixels) on the
    // reading thread; `listo` runs on `contexto`'s thread with the answer,
    // unless `contexto` is gone or the request was withdrawn.
    std::shared_ptr<PedidoFoto> Pida(QObject* contexto, QSize caja,
                                     std::function<void(const ResultadoFoto&)> listo) const;

    struct Datos;   // opaque: what every copy shares

private:
    std::shared_ptr<const Datos> d_;
};

// The reading thread as a whole.
struct LectorFotos {
    // Bytes of stored pictures read so far (their fields, headers included).
    static qint64 BytesLeidos();
    // Requests waiting or being read.
    static int Pendientes();
    // Waits until every request has been read (the answers are then queued
    // for their askers); true when it was done within `milisegundos`.
    static bool Espere(int milisegundos = 60000);
    // Forgets which pictures were read from which rows (the images kept
    // stay under ImagenesRecordadas).
    static void Olvidar();
    // Holds the reading thread before its next picture while `detenido`
    // (a test stands in for a slow disk with it); requests wait meanwhile.
    static void Detenga(bool detenido);
};

}  // namespace orv
