// FormatosHoja.cpp — the cell formats of the report spreadsheet.
#include "FormatosHoja.h"

#include <xlsxwriter.h>

#include <cstdint>

namespace orv::reportes::flujo {

namespace {

// A line of the page as a cell's border, by its weight.
std::uint8_t EstiloBorde(const Caja::Regla& r) {
    return r.grosor < 0.5f ? LXW_BORDER_HAIR : r.grosor < 0.85f ? LXW_BORDER_THIN : LXW_BORDER_MEDIUM;
}

QString ClaveRegla(const Caja::Regla& r) {
    return r.con ? QString::number(EstiloBorde(r)) + QLatin1Char(':') + QString::number(r.color & 0xFFFFFF, 16) : QStringLiteral("-");
}

}  // namespace

// One format per field pattern, weight, size, alignment, wrap and mark: the
// number of each field as the report prints it, texts at the top of their
// rows (in the middle of a row with pictures, whose pictures fill it), a
// text the report wraps wrapped at the same places, and the fill and
// outline of the template's marks under it (the ones the HTML and RTF cells
// take, CajaEn).
lxw_format* FormatosHoja::De(const Trazo* t, const Caja& caja, bool ajuste, bool enMedio, double letra, const LadosMarco& marco) {
    const QString patron = t && t->esNumero ? t->patron : QString();
    const bool negrita = t && t->negrita;
    const bool cursiva = t && t->cursiva;
    const int alinea = t ? static_cast<int>(t->alinea) : -1;
    const QRgb color = t ? t->color & 0xFFFFFF : 0;
    // Every trait the format sets is in its key: two texts share a format
    // only when they look alike (a row printed faded never lends its colour
    // to a black one).
    QString clave = patron + QLatin1Char('|') + QString::number(negrita) + QString::number(cursiva) + QString::number(alinea) +
                    QLatin1Char('|') + QString::number(color, 16) + QLatin1Char('|') +
                    QString::number(ajuste) + QString::number(enMedio) + QLatin1Char('|') + QString::number(letra) +
                    QLatin1Char('|') + EstiloCaja(caja);
    if (marco.Alguno())
        clave += QLatin1Char('|') + ClaveRegla(marco.izquierda) + QLatin1Char('|') + ClaveRegla(marco.derecha) +
                 QLatin1Char('|') + ClaveRegla(marco.arriba) + QLatin1Char('|') + ClaveRegla(marco.abajo);
    auto it = formatos_.find(clave);
    if (it != formatos_.end()) return it->second;
    lxw_format* f = workbook_add_format(libro_);
    if (negrita) format_set_bold(f);
    if (cursiva) format_set_italic(f);
    if (!patron.isEmpty()) format_set_num_format(f, patron.toUtf8().constData());
    format_set_align(f, enMedio ? LXW_ALIGN_VERTICAL_CENTER : LXW_ALIGN_VERTICAL_TOP);
    if (t)
        format_set_align(f, t->alinea == Alineacion::Centro    ? LXW_ALIGN_CENTER
                            : t->alinea == Alineacion::Derecha ? LXW_ALIGN_RIGHT
                                                               : LXW_ALIGN_LEFT);
    if (ajuste) format_set_text_wrap(f);
    if (letra > 0) format_set_font_size(f, letra);
    if (color != 0) format_set_font_color(f, color);
    if (caja.conFondo) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, caja.fondo & 0xFFFFFF);
    }
    if (caja.conBorde) {
        format_set_border(f, LXW_BORDER_THIN);
        format_set_border_color(f, caja.borde & 0xFFFFFF);
    }
    // The rules the page draws along the row, by their weight; a frame's
    // side over them.
    const Caja::Regla& arriba = marco.arriba.con ? marco.arriba : caja.arriba;
    const Caja::Regla& abajo = marco.abajo.con ? marco.abajo : caja.abajo;
    if (arriba.con) {
        format_set_top(f, EstiloBorde(arriba));
        format_set_top_color(f, arriba.color & 0xFFFFFF);
    }
    if (abajo.con) {
        format_set_bottom(f, EstiloBorde(abajo));
        format_set_bottom_color(f, abajo.color & 0xFFFFFF);
    }
    if (marco.izquierda.con) {
        format_set_left(f, EstiloBorde(marco.izquierda));
        format_set_left_color(f, marco.izquierda.color & 0xFFFFFF);
    }
    if (marco.derecha.con) {
        format_set_right(f, EstiloBorde(marco.derecha));
        format_set_right_color(f, marco.derecha.color & 0xFFFFFF);
    }
    formatos_.emplace(clave, f);
    return f;
}

}  // namespace orv::reportes::flujo
