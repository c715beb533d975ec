// LecturaImagen.h — reading a picture file chosen by the user (BMP or JPEG,
// any letter case of the extension) for a catalogue entry, and the one rule
// for BMP pictures that the catalogue's own picture decoder follows too.
//
// The file's header is read first: a file that is not a BMP or JPEG
// picture, or one above MaximoPixelesImagen, is refused before anything is
// decoded.  A BMP whose headers do not agree with its length (pixel data cut
// short, pixel data said to start past the end) is damaged; a JPEG without
// its end marker (a truncated file), one the decoder reports as corrupt and
// a picture that does not decode are refused too.  Each refusal comes with
// its reason in Spanish.
#pragma once

#include <QImage>
#include <QString>

class QIODevice;

namespace orv {

inline constexpr qint64 MaximoPixelesImagen = 64LL * 1000 * 1000;

// The reasons a picture is refused, as the user reads them.
QString TextoImagenDanada();
QString TextoNoEsImagenBmp();
QString TextoImagenDemasiadoGrande(qint64 ancho, qint64 alto);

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

// The BMP picture held by `origen` (from its current position to its end),
// checked by RevisarBmp (run lengths walked to their end inside the file,
// as a cut stream would leave its missing rows filled with the first
// colour) and then decoded; a null image with the reason in
// `error` otherwise.  The picture files of a capture and the pictures stored
// in the catalogue both come through here.
QImage LeaBmp(QIODevice& origen, QString* error);
// The same for the whole bytes of a BMP file held in memory (a picture
// stored in a catalogue or a project).
QImage LeaBmp(const QByteArray& bytes, QString* error);

// True for the extensions the capture offers: .bmp, .jpg and .jpeg, any case.
bool ExtensionDeImagen(const QString& ruta);

// The picture of the file, or a null image with the reason in `error`.
QImage LeaImagenArchivo(const QString& ruta, QString* error);

}  // namespace orv
