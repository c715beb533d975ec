// ArchivoTapiz.h — the configuration file Tapiz.orv: eleven fixed records
// of 128 bytes, little-endian, text in Windows-1252.
//
//   1 wallpaper path (16-bit length + bytes)   7 tool-tip size index (8-bit)
//   2 vertical alignment (16-bit)              8 tool-tip back colour (32-bit)
//   3 horizontal alignment (16-bit)            9 tool-tip text colour (32-bit)
//   4 stretch (16-bit boolean, -1 true)       10 tips centred (boolean)
//   5 effect index (8-bit)                    11 traditional tips (boolean)
//   6 keep proportions (boolean)
//
// Every length read from the file is bounded by its record: a path length
// outside 0..126 is taken as no path.  A short file yields zeros for the
// records it lacks.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orv {

inline constexpr int LongitudRegistroTapiz = 128;
inline constexpr int RegistrosTapiz = 11;
inline constexpr int MaximoRutaTapiz = LongitudRegistroTapiz - 2;   // 126 bytes
inline constexpr std::uint32_t ColorFondoAyudaDefecto = 0xD6F4FF;

struct ConfiguracionTapiz {
    QString ArchivoTapiz;
    std::int16_t AlineacionVertical = 0;
    std::int16_t AlineacionHorizontal = 0;
    bool AjustarTapiz = false;
    std::uint8_t EfectoTapiz = 0;
    bool AjusteProporcional = false;
    std::uint8_t TamanoLetraAyuda = 0;
    std::uint32_t ColorFondoAyuda = 0;
    std::uint32_t ColorLetraAyuda = 0;
    bool AyudaCentrada = false;
    bool AyudaTradicional = false;
};

QString RutaArchivoTapiz(const QString& directorioDatos);      // DirectorioDatos + "/Tapiz.orv"
QString RutaTapizDefecto(const QString& directorioDatos);      // DirectorioDatos + "/Tapices/TapizOrv.jpg"
ConfiguracionTapiz TapizPorDefecto(const QString& directorioDatos);

// The records as they are in the bytes (no corrections).
ConfiguracionTapiz DecodifiqueTapiz(const QByteArray& bytes);
// The eleven records.  The path is stored in Windows-1252, or as UTF-8 when
// it holds a character Windows-1252 has not.  False when it does not fit
// record 1 (more than 126 bytes).
bool CodifiqueTapiz(const ConfiguracionTapiz& c, QByteArray& bytes);
bool RutaCabeEnTapiz(const QString& ruta);

// Reads the file; an absent file is created empty.  False when it cannot
// be read (the values are then all zero).
bool LeaTapiz(const QString& ruta, ConfiguracionTapiz& c);
// Writes the eleven records in one piece (a new file replaces the old one).
// On failure the file is as it was and `motivo` says why, in Spanish.
bool EscribaTapiz(const QString& ruta, const ConfiguracionTapiz& c, QString* motivo = nullptr);

// "No se Puede Guardar la Configuración en el Archivo:", the file's path and
// the reason, each on a line of its own.
QString MensajeTapizNoGuardado(const QString& archivo, const QString& motivo);

// The start-up's reading: reads, corrects (effect above 27, alignments
// outside 0..2, size index above 4, back colour 0) and, when record 1 is
// blank or names no existing file, writes the defaults.  Returns the values
// in force for this run; `imagen` is the picture to show.  `noEscrito` tells
// that the defaults were due but the file could not be written, and
// `motivo` why.
ConfiguracionTapiz LeaConfiguracionArranque(const QString& directorioDatos, QString& imagen,
                                            bool* escribioDefectos = nullptr, bool* noEscrito = nullptr,
                                            QString* motivo = nullptr);

}  // namespace orv
