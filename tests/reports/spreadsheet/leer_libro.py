"""Reads an .xlsx workbook with openpyxl (an independent reader) and prints
what the tests check as JSON: sheet names in order and, per sheet, merged
ranges, frozen pane, selection, row heights, column widths, hyperlinks and
the cells (value, type, number format, font, fill, borders, alignment)."""
import json
import sys

import openpyxl


def color(c):
    if c is None or c.type != "rgb" or c.rgb is None:
        return None
    v = str(c.rgb)
    return v[-6:].upper()


def main(path, max_row):
    wb = openpyxl.load_workbook(path)
    out = {"sheets": []}
    for ws in wb.worksheets:
        sh = {
            "name": ws.title,
            "merged": sorted(str(r) for r in ws.merged_cells.ranges),
            "freeze": ws.freeze_panes,
            "gridlines": ws.sheet_view.showGridLines,
            "selection": [s.activeCell for s in ws.sheet_view.selection],
            "rows": {str(k): v.height for k, v in ws.row_dimensions.items() if v.height is not None},
            "cols": {k: v.width for k, v in ws.column_dimensions.items() if v.width},
            "links": {},
            "cells": {},
            "max_row": ws.max_row,
            "print": {
                "orientation": ws.page_setup.orientation,
                "fit": bool(ws.sheet_properties.pageSetUpPr is not None and ws.sheet_properties.pageSetUpPr.fitToPage),
                # an attribute left out is the format's default, 1
                "wide": 1 if ws.page_setup.fitToWidth is None else int(ws.page_setup.fitToWidth),
                "tall": 1 if ws.page_setup.fitToHeight is None else int(ws.page_setup.fitToHeight),
                "titles": ws.print_title_rows,
                "title_cols": ws.print_title_cols or "",
                "scale": ws.page_setup.scale or 100,
                "colbreaks": [b.id for b in ws.col_breaks.brk],
                "area": ",".join(ws.print_area) if isinstance(ws.print_area, list) else ws.print_area,
            },
        }
        for row in ws.iter_rows(min_row=1, max_row=min(ws.max_row, max_row)):
            for c in row:
                if c.hyperlink is not None:
                    sh["links"][c.coordinate] = c.hyperlink.location or c.hyperlink.target
                b = c.border
                borders = "".join(k for k, s in (("L", b.left), ("T", b.top), ("R", b.right), ("B", b.bottom))
                                  if s is not None and s.style)
                fill = None
                if c.fill is not None and c.fill.fill_type == "solid":
                    fill = color(c.fill.fgColor)
                if c.value is None and fill is None and not borders:
                    continue
                v = c.value
                sh["cells"][c.coordinate] = {
                    "v": v if isinstance(v, (int, float, str)) or v is None else str(v),
                    "t": c.data_type,
                    "fmt": c.number_format,
                    "fill": fill,
                    "font": color(c.font.color) if c.font and c.font.color else None,
                    "bold": bool(c.font.b),
                    "u": c.font.u,
                    "size": c.font.sz,
                    "name": c.font.name,
                    "b": borders,
                    "h": c.alignment.horizontal,
                    "vert": c.alignment.vertical,
                    "wrap": bool(c.alignment.wrap_text),
                }
        out["sheets"].append(sh)
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 400)
