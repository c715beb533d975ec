// DecodificacionImagen.h — the one rule for decoding the bytes of a BMP or
// JPEG picture, wherever they come from: a picture file chosen for a
// capture, or a picture stored in a catalogue or a project (the report
// engine's picture fields and the database helpers included).
//
// A BMP's headers are read first and checked against the length of its
// bytes: a picture above MaximoPixelesImagen is refused before anything is
// decoded, and a BMP whose headers do not agree with its length (pixel data
// cut short, pixel data said to start past the end, run lengths that end
// early) is damaged.  A JPEG without its end marker (cut short), one the
// decoder reports as corrupt and a picture that does not decode are refused
// too.  Each refusal comes with its reason in Spanish.
#pragma once

#include "Progreso.h"

#include <QImage>
#include <QString>

#include <functional>

class QIODevice;

namespace orv {

inline constexpr qint64 MaximoPixelesImagen = 64LL * 1000 * 1000;

// The reasons a picture is refused, as the user reads them.
QString TextoImagenDanada();
QString TextoNoEsImagenBmp();
QString TextoImagenDemasiadoGrande(qint64 ancho, qint64 alto);
QString TextoJpegIncompleta();

// Raises the toolkit's memory limit for one decoded picture to what a
// picture of MaximoPixelesImagen needs (four bytes a pixel).  Never lowers it.
void PermitaImagenesMaximas();

// What the headers of a BMP file say, checked against the file's length.
enum class EstadoBmp { Valido, NoEsBmp, Danado, DemasiadoGrande };
struct RevisionBmp {
    EstadoBmp Estado = EstadoBmp::NoEsBmp;
    qint64 Ancho = 0;
    qint64 Alto = 0;
    qint64 InicioPixeles = 0;   // offset of the pixel data in the file
    int Rle = 0;                // 8 or 4: the pixel data are run lengths of bytes or nibbles
};
// How many of the file's first bytes RevisarBmp needs (all headers).
inline constexpr int LargoCabecerasBmp = 14 + 124;
// `inicio`: the file's first bytes (LargoCabecerasBmp of them, or the whole
// file when it is shorter); `largo`: the file's length in bytes.  Not a BMP
// picture: no "BM" signature or no known picture header.  Damaged: fields a
// BMP cannot hold, headers or pixel data longer than the file.  Too large:
// above MaximoPixelesImagen (judged before the pixel data).
RevisionBmp RevisarBmp(const QByteArray& inicio, qint64 largo);

// The longest stored picture taken: a BMP of MaximoPixelesImagen points
// of four bytes with its largest headers.  A longer one is refused on its
// length alone, before any of it is read.
inline constexpr qint64 MaximoBytesFotoPorDefecto = 4 * MaximoPixelesImagen + 2048;
qint64 MaximoBytesFoto();
// Sets the bound (a test uses a small one); returns the former.
qint64 FijeMaximoBytesFoto(qint64 bytes);
QString TextoFotoDemasiadoLarga(qint64 bytes);
QString TextoNoEsImagen();

// How many of a stored picture's first bytes are read to judge it before
// the rest (a JPEG's size may come after its camera data).
inline constexpr int LargoInicioFoto = 64 * 1024;
// How many of its last bytes show that a JPEG is whole.
inline constexpr int LargoFinalJpeg = 4096;

// Judges the first bytes of a stored picture (LargoCabecerasBmp of them, or
// more for a JPEG or another kind) and its length by the rule that will
// read it, before the rest is read: empty when it would be decoded, else
// the reason it is refused (not a picture, damaged, too large).  Under
// Regla::Guardada a JPEG needs its end marker in `final` (its last bytes).
QString RevisionCabecera(const QByteArray& inicio, qint64 largo, bool soloBmp, const QByteArray& final = {});
// True when the headers are those CodifiqueBmp writes for a picture of
// their size and resolution and `largo` is exactly its file's length: the
// stored picture is already in the form the writer gives it.
bool CabeceraComoCodifiqueBmp(const QByteArray& inicio, qint64 largo);

// The BMP picture held by `origen` (from its current position to its end),
// checked by RevisarBmp (run lengths walked to their end inside the file,
// as a cut stream would leave its missing rows filled with the first
// colour) and then decoded; a null image with the reason in `error`
// otherwise.
QImage LeaBmp(QIODevice& origen, QString* error);
// The same for the whole bytes of a BMP file held in memory (a stored
// picture): decoded once per run, see ImagenesRecordadas.
QImage LeaBmp(const QByteArray& bytes, QString* error);

// The whole bytes of the BMP file of `imagen`, as the toolkit's BMP writer
// makes them (the stored form of a picture): pictures of 32 bits a pixel
// (or converted to them) become 24-bit rows written here in one pass into
// bytes sized once; pictures of a palette or of grey levels are left to
// the toolkit's writer.  Empty for a null image or a failed write.
QByteArray CodifiqueBmp(const QImage& imagen);

// The JPEG picture held by `origen` (from its current position to its end):
// a null image with the reason in `error` when it lacks its end marker, is
// above MaximoPixelesImagen, does not decode or the decoder reports it
// corrupt (libjpeg fills what it cannot decode with grey and only warns).
// With a valid `maximo`, a larger picture is decoded reduced to fit it
// (in proportion): the decoder's own reduction, then a smooth one.
QImage LeaJpeg(QIODevice& origen, QString* error, QSize maximo = {});

// A stored picture's bytes read a piece at a time where they lie (a blob
// of a database file): `n` bytes from offset `desde` into `destino`; false
// when they cannot be read.
using LectorTramos = std::function<bool(qint64 desde, qint64 n, char* destino)>;

// The kind of picture the bytes of `origen` hold from its current position,
// judged by their content (bytes starting with "BM" are a bitmap).
enum class FormatoImagen { Bmp, Jpeg, Otro };
FormatoImagen FormatoDe(QIODevice& origen);

// A picture stored in a catalogue or a project (the whole bytes of its
// file): a BMP or a JPEG by the rules above; any other picture the toolkit
// reads is decoded as it stands.  A null image, with the reason in `error`,
// for a refused picture or bytes that are no picture.
// Decoded once per run, see ImagenesRecordadas.
QImage LeaImagenGuardada(const QByteArray& bytes, QString* error);
// The same picture no larger than `maximo` (in proportion), for a place
// that shows it that small and keeps what it is given (a report's picture
// field): decoded at about that size and kept under it
// (FotoGuardada::ImagenReducida), a picture of few points decoded whole
// and not kept whole.
QImage LeaImagenGuardadaReducida(const QByteArray& bytes, QSize maximo, QString* error);

// The stored picture of `largo` bytes that `leer` gives, judged first on
// its headers by the rule of stored pictures (with `soloBmp`, a BMP as the
// screens judge one) and fitted into `maximo` as LeaImagenGuardadaReducida
// does (an invalid box: whole), without holding its bytes: a BMP of plain
// rows (FilasBmp.h: under a palette, of 16, 24 or 32 bits, under colour
// masks or not, either row order) is read row by row (reduced, only the
// rows the reduction takes; counted among the decodings, not kept among the
// remembered pictures: for a holder that keeps what it is given), any other
// picture is read whole and decoded by LeaImagenGuardadaReducida.  Its
// progress is told through `aviso` as it goes (the rows read, at least
// every few rows; the bytes read of another kind), ending at its total.
// A null image with the reason in `error`.
QImage LeaImagenGuardadaPorTramos(const LectorTramos& leer, qint64 largo, QSize maximo, bool soloBmp, QString* error,
                                  const AvisoProgreso& aviso = {});

// True when LeaImagenGuardadaPorTramos reads the picture whose first bytes
// (LargoCabecerasBmp of them, or more) are `inicio` and whose length is
// `largo` row by row: a BMP of plain rows FilasBmp.h decodes.
bool LeidaPorFilas(const QByteArray& inicio, qint64 largo);

// True when a screen that draws the picture smaller reads it row by row and
// keeps only its fitted image: a picture read so (LeidaPorFilas) of more
// points than are kept whole.  One of fewer points (a catalogue's usual
// pictures) is decoded whole once and serves every size it is drawn at.
bool ReducidaPorFilas(const QByteArray& inicio, qint64 largo);

// The stored pictures decoded so far in this run, kept by the content of
// their bytes (their length and two hashes of them) and the rule that read
// them: every screen that shows the same picture (a catalogue entry, its
// copy in a project, a report field) gets the image decoded the first time,
// or the same refusal.  This is the one place where the program keeps
// decoded pictures: the images kept add up to at most the bound
// (MemoriaImagenesRecordadas bytes unless changed), the least recently
// asked for goes first, and room is made before a picture whose size its
// headers tell is decoded (one larger than the bound by itself leaves
// nothing kept).  The bound leaves the program, its screens and one
// picture's bytes in flight within 600 MB.  Holders that show pictures by
// key keep a FotoGuardada, never the image.
inline constexpr qint64 MemoriaImagenesRecordadas = 384LL * 1024 * 1024;
struct ImagenesRecordadas {
    static int Decodificadas();   // decodings of stored bytes so far
    static int Guardadas();       // pictures kept now
    static qint64 Bytes();        // bytes of the images kept now
    static void Olvidar();        // drops every picture kept
    // Sets the bound in bytes (a test uses a small one); returns the former.
    static qint64 FijeLimite(qint64 bytes);
    // Drops the least recently asked for until `bytes` more fit within the
    // bound: a reader makes room before it reads a picture's bytes.
    static void HagaLugar(qint64 bytes);
    static qint64 Limite();
};

// A stored picture as a holder keeps it: the bytes of its file and their
// identity among the pictures kept, reckoned once.  The image is asked for
// each time it is shown: it is the kept one, or decoded again when it was
// dropped to stay within the bound.  Cheap to copy (the bytes are shared).
class FotoGuardada {
public:
    enum class Regla { Bmp, Guardada };   // LeaBmp / LeaImagenGuardada
    FotoGuardada() = default;
    explicit FotoGuardada(const QByteArray& bytes, Regla regla = Regla::Bmp);
    // A picture just written as `bytes` from `imagen`: kept as if decoded.
    static FotoGuardada Escrita(const QByteArray& bytes, const QImage& imagen);
    // A stored picture of `largo` bytes read through `leer` fitted into
    // `caja` (LeaImagenGuardadaPorTramos; the image in `imagen`), named by `nombre` instead of its bytes (where it
    // lies and the state of its file: a picture read row by row never has
    // them all at hand): the fitted image is kept under that name as the
    // decoded ones are, so that the picture asked again at that box or a
    // smaller one is neither read nor decoded again.  Held without bytes
    // and without a reader.
    static FotoGuardada LeaNombrada(const QByteArray& nombre, const LectorTramos& leer, qint64 largo, Regla regla,
                                    QSize caja, QImage* imagen, QString* error);

    bool Vacia() const { return largo_ == 0; }
    // Empty for a picture held without its bytes (SinBytes).
    const QByteArray& Bytes() const { return bytes_; }
    // The same bytes (the same buffer, or equal content; for a picture held
    // without its bytes, the same length and hashes).
    bool MismosBytes(const QByteArray& otros) const;
    // The same picture held without its bytes, for holders that keep many
    // large pictures whose bytes stay in their file: `leer` gives them again
    // when the image has to be decoded anew (it was dropped to stay within
    // the bound); without `leer` only a kept image is given back.  Bytes
    // read that are not the same (the file changed, a damaged field) are
    // decoded as what they are, never kept as this picture.
    using LectorBytes = std::function<QByteArray()>;
    FotoGuardada SinBytes(LectorBytes leer = {}) const;
    // Holds `iguales` (equal bytes from a new reading) in place of its own
    // buffer, so that the old reading is freed.
    void CompartaBytes(const QByteArray& iguales) { bytes_ = iguales; }
    // The image (null with the reason in `error` for a refused picture);
    // `decodificada` tells whether it had to be decoded now.
    QImage Imagen(QString* error = nullptr, bool* decodificada = nullptr) const;
    // The image fitted into `caja` (in proportion, never enlarged), for a
    // place that draws it that small: decoded at about that size (a BMP
    // averaged block by block as it is read, a JPEG reduced by its
    // decoder), or fitted from the whole image when that is still kept,
    // and kept among the remembered pictures under its box, so that the
    // whole picture is neither decoded again nor held for it.  A picture
    // of few points is decoded whole and kept whole instead (it serves
    // every box), unless `guardeEntera` is false: then it is fitted and
    // let go, for a holder that keeps the fitted image itself.  An invalid
    // or empty box: the whole image (Imagen).
    QImage ImagenReducida(QSize caja, QString* error = nullptr, bool* decodificada = nullptr, bool guardeEntera = true) const;

private:
    QByteArray bytes_;
    LectorBytes lector_;
    Regla regla_ = Regla::Bmp;
    qsizetype largo_ = 0;
    size_t h1_ = 0, h2_ = 0;
};

// A stored picture in the form CodifiqueBmp gives it, to be written into a
// file as the writer of its image would write it: the same picture when its
// bytes are already that form (judged by the bytes: handed over with
// nothing decoded or encoded), else its image encoded anew.  Empty when the
// picture does not decode or cannot be encoded.
FotoGuardada ComoCodifiqueBmp(const FotoGuardada& foto);

}  // namespace orv
