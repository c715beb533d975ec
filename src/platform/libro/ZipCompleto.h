// ZipCompleto.h — zip files (workbooks) read back and mended: whether one
// holds every byte it says it holds, each part whole, each XML part a whole
// document and each sheet every row it was given; one part's bytes; and one
// part written anew.  Libraries that write through files of their own may
// not tell of a write that fell short (a full disk or temporary folder, a
// file size limit), so a file is read back before it takes the place of the
// user's.  The zip itself is read and written by minizip (zip64 included);
// the XML is read here, by hand, as it inflates.  Links no Qt Widgets.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv {

// Where bytes go, a piece at a time; false when they could not.
using Salida = std::function<bool(const char* bytes, std::size_t n)>;

// What was found wrong with a zip file, or went wrong writing one.
enum class FallaZip {
    Ninguna,
    // The zip does not read whole: no closing records where they belong, or
    // a part whose bytes are missing, do not inflate, or do not match their
    // size or CRC; or the file is no zip at all.  A write into it fell short.
    Corta,
    // The zip reads whole, but an XML part ends before its document does:
    // the file the part was copied from (a working file of the library that
    // wrote the zip, in the temporary folder) fell short.
    ParteCortada,
    // A write into the zip being made failed.
    Escritura,
    // Not a fault of the bytes: a part asked for is not there or is of a
    // kind not read here (encrypted, another compression), a directory too
    // long for the zip library, or the caller could not give the new part's
    // bytes, or they would not fit the part.
    Contenido,
    // The zip reads whole and every XML part ends where its document does,
    // but one is not well formed (a tag closed by another name, a bare '&'),
    // or a sheet lacks rows or cells it was given, or holds others: what
    // was written there was wrong, not cut short.
    ParteMal,
};

// A sheet of a workbook and what its writer gave it: its part
// ("xl/worksheets/sheet1.xml"), its rows (as the sheet numbers them, from 1)
// as runs of consecutive numbers, the first of each and how many, in order,
// and the number of its cells (not checked when not counted).
struct FilasHoja {
    std::string parte;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tramos;
    std::uint64_t celdas = 0;
    bool celdasContadas = true;

    // Rows `desde` to `hasta` (none when hasta < desde), with `celdas` cells.
    static FilasHoja Seguidas(std::string parte, std::uint32_t desde, std::uint32_t hasta, std::uint64_t celdas) {
        FilasHoja h{std::move(parte), {}, celdas, true};
        if (hasta >= desde && desde > 0) h.tramos.emplace_back(desde, hasta - desde + 1);
        return h;
    }
    std::uint64_t Filas() const {
        std::uint64_t n = 0;
        for (const auto& t : tramos) n += t.second;
        return n;
    }
    std::uint32_t UltimaFila() const { return tramos.empty() ? 0 : tramos.back().first + tramos.back().second - 1; }
};

// How far a read-back has gone: bytes inflated of all it inflates.
using AvanceRevision = std::function<void(std::uint64_t hecho, std::uint64_t total)>;

// Reads the zip file `ruta` back whole: every part inflated to its stated
// size with its stated CRC; every XML part (".xml", ".rels") read to its
// end as a well-formed document; and each sheet of `hojas` there, holding
// every row it was given, each once and in order, each cell's reference
// naming its own row, and as many cells as it was given.  The parts named
// in `propias` (written here whole, through a writer that tells of every
// write that fails) must be there and are not read again.
FallaZip RevisionZip(const QString& ruta, const std::vector<FilasHoja>& hojas = {}, const std::vector<std::string>& propias = {},
                     const AvanceRevision& avance = {});
// RevisionZip found nothing wrong.
bool ZipCompleto(const QString& ruta, const std::vector<FilasHoja>& hojas = {});

// The bytes of the part `nombre` of the zip file `ruta`, whole and checked
// as RevisionZip checks them; nothing when it has no such part or it does
// not read whole (`falla` then says which).
std::optional<QByteArray> LeaParteZip(const QString& ruta, const std::string& nombre, FallaZip* falla = nullptr);

// Writes into `destino` (the same file, emptied first) the zip file
// `origen` with its part `nombre` holding what `escriba` gives through its
// Salida (deflated as it comes, never whole in memory) and every other part
// copied as it stands, without inflating it, in its place and with its
// name, dates, attributes and extra fields.  The new part may not reach
// 4 GiB, and the zip may not hold more than 65,534 parts (what the zip
// library writes whole); the rest takes zip64 records wherever it needs
// them (large parts, offsets past 4 GiB), and only there: office programs
// ask to repair a workbook whose small parts carry them.
// False when `origen` does not read whole or has no such part, a write
// fails or `escriba` returns false (`falla` then says which): `destino` is
// then no file to keep.  The parts copied are not inflated here: reading
// `destino` back checks them.
bool ReemplaceParteZip(const QString& origen, const QString& destino, const std::string& nombre,
                       const std::function<bool(const Salida& salida)>& escriba, FallaZip* falla = nullptr);

}  // namespace orv
