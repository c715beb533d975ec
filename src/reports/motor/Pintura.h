// Pintura.h — the one painter path of the reports: the preview, the
// printer and the PDF file all draw a page with DibujePagina.
#pragma once

#include "Documento.h"

#include "platform/Progreso.h"

#include <QImage>

#include <functional>

class QIODevice;
class QPainter;
class QPagedPaintDevice;

namespace orv::reportes {

// Draws page `pg` with its top-left corner at `origen` (device pixels),
// `escala` device pixels per point.  The painter's device decides the font
// resolution.  `trasImagen`, when given, is called after each picture drawn.
void DibujePagina(QPainter& p, const Pagina& pg, double escala, const QPointF& origen = {},
                  const std::function<void()>& trasImagen = {});

// The page as a picture at `dpi` dots per inch (white paper).
QImage ImagenPagina(const Pagina& pg, double dpi);

// Prints every page on a paged device (a QPdfWriter or a QPrinter): Letter,
// each page in its own orientation, no margins of the device's own.
// Returns false when the device cannot be painted on.  Each page drawn is
// reported through `aviso`.
bool ImprimaDocumento(PaginasReporte& paginas, QPagedPaintDevice& dispositivo, const AvisoProgreso& aviso = {});
bool ImprimaDocumento(const Documento& doc, QPagedPaintDevice& dispositivo, const AvisoProgreso& aviso = {});

// Writes the document as PDF into `salida`.
bool EscribaPdf(PaginasReporte& paginas, QIODevice* salida, const AvisoProgreso& aviso = {});
bool EscribaPdf(const Documento& doc, QIODevice* salida, const AvisoProgreso& aviso = {});

}  // namespace orv::reportes
