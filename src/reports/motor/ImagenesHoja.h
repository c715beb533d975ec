// ImagenesHoja.h — the pictures of the report's workbook, each beside the
// row it belongs to.
#pragma once

#include "platform/libro/ZipCompleto.h"

#include <xlsxwriter.h>

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace orv {
class CarpetaImagenes;
}

namespace orv::reportes {

// Each distinct picture goes once to a PNG file of a folder of its own in
// the account's private working folder (the picture folder of the spreadsheet
// writer, ArchivoTrabajoLibro, held while the workbook is written, its
// pictures and itself removed afterwards), which the workbook reads when
// it is closed (and stores once, however many rows show it); a picture held
// in memory per placement would hold every row's copy until then.  Each picture lies two pixels in from the top-left
// corner of its cell, at its size on the page.
//
// With the drawing written by the program (hojaxlsx::DibujoPropio()), the
// library is handed each distinct picture once and the placements are kept
// (by row and model: a picture at a size in a column) until the drawing is
// written, from the rows' real heights.  Otherwise each placement goes to
// the library as it comes, which places it when the workbook is closed.
class ImagenesHoja {
public:
    explicit ImagenesHoja(bool propio);
    ~ImagenesHoja();
    ImagenesHoja(const ImagenesHoja&) = delete;
    ImagenesHoja& operator=(const ImagenesHoja&) = delete;

    bool Propio() const { return propio_; }

    // Places `imagen` at `tam` points in the cell (fila, columna) of `hoja`;
    // false when its file could not be written or the library refused it
    // (Motivo() then says which, as a sentence).
    bool Coloque(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t columna, const QImage& imagen, QSizeF tam);
    const QString& Motivo() const { return motivo_; }

    // With the drawing written by the program, before the workbook is
    // closed: the library gets each distinct picture once (it stores it and
    // relates it to the sheet's drawing).
    bool Entregue(lxw_worksheet* hoja) const;

    // Writes into `destino` the closed workbook `origen` with its drawing
    // made anew from every placement, over columns of the widths `anchos`
    // (characters) and rows as high as `alto` gives (points).
    bool EscribaDibujo(const QString& origen, const QString& destino, const std::vector<double>& anchos,
                       const std::function<double(lxw_row_t)>& alto, FallaZip* falla = nullptr) const;

private:
    // A picture's file: its path, the name the drawing gives it, and the
    // relation the library numbers its content by.
    struct Archivo {
        QByteArray ruta;
        QByteArray nombre;
        std::uint32_t relacion = 0;
    };
    // The picture `archivo` at a size (pixels, as the library sizes it) in
    // a column.
    struct Modelo {
        lxw_col_t columna;
        std::uint32_t archivo;
        double ancho, alto;
    };
    struct Colocacion {
        lxw_row_t fila;
        std::uint32_t modelo;
    };

    // The file of `imagen`, written the first time; nullptr when it could
    // not be written.
    const Archivo* ArchivoDe(const QImage& imagen, std::uint32_t* indice);

    bool propio_;
    std::unique_ptr<CarpetaImagenes> carpeta_;   // made with the first picture
    std::unordered_map<qint64, std::uint32_t> porClave_;   // cache key -> archivos_
    std::vector<Archivo> archivos_;
    std::vector<std::uint32_t> entregar_;                  // the first file of each content
    std::unordered_map<QByteArray, std::uint32_t> relaciones_;   // MD5 -> relation
    std::map<std::tuple<std::uint32_t, lxw_col_t, long long, long long>, std::uint32_t> modelos_;
    std::vector<Modelo> listaModelos_;
    std::vector<Colocacion> colocadas_;
    QString motivo_;
};

}  // namespace orv::reportes
