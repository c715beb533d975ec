// ExportacionHoja.cpp — the report as a spreadsheet workbook (.xlsx), written row by row.
#include "Exportacion.h"
#include "ExportacionFlujo.h"

#include "platform/NumerosEnFormaC.h"
#include "platform/RevisionLibro.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

namespace orv::reportes {

using namespace flujo;

namespace {

// The height, in points, of one line of the workbook's default font (11 pt).
constexpr double AltoLineaLibro = 15.0;
// The widest a column of the workbook gets for one text, in characters.
constexpr double AnchoMaximoColumna = 60.0;

// The room a text takes in a cell of the workbook, in pixels of 1/96 inch:
// measured in the family the reports print with at 11 points, which is
// wider than the workbook's own font and than the one an office program
// shows in its place, so that a text found to fit fits in either; with the
// cell's margins.
class MedidaLibro {
public:
    double Linea(QStringView linea, bool negrita) {
        double r = Margen;
        for (const QChar c : linea) r += Letra(c, negrita);
        return r;
    }
    double Texto(const QString& texto, bool negrita) {
        double r = 0;
        for (const QStringView linea : QStringView(texto).split(QLatin1Char('\n'))) r = std::max(r, Linea(linea, negrita));
        return r;
    }
    // The lines the text takes in `ancho` pixels, wrapped at its blanks as
    // an office program wraps it (a word wider than the cell alone on its
    // lines, broken by letters).
    int Lineas(const QString& texto, bool negrita, double ancho) {
        const double util = std::max(1.0, ancho - Margen);
        const double blanco = Letra(QLatin1Char(' '), negrita);
        int n = 0;
        for (const QStringView linea : QStringView(texto).split(QLatin1Char('\n'))) {
            double x = -1;
            for (const QStringView palabra : linea.split(QLatin1Char(' '))) {
                const double w = Linea(palabra, negrita) - Margen;
                if (x >= 0 && x + blanco + w <= util) {
                    x += blanco + w;
                    continue;
                }
                ++n;
                x = w;
                while (x > util) {
                    ++n;
                    x -= util;
                }
            }
            if (x < 0) ++n;
        }
        return std::max(n, 1);
    }
    // The width of a column of `caracteres` in pixels.
    static double Columna(double caracteres) { return std::floor(caracteres * 7.0 + 5.0); }
    // The column width that holds `pixeles`.
    static double Caracteres(double pixeles) { return std::ceil((pixeles - 5.0) / 7.0 * 4.0) / 4.0; }

private:
    static constexpr double Margen = 8.0;
    double Letra(QChar c, bool negrita) {
        auto& tabla = anchos_[negrita ? 1 : 0];
        const char16_t u = c.unicode();
        if (u < tabla.size() && tabla[u] >= 0) return tabla[u];
        if (!metricas_[negrita ? 1 : 0]) {
            QFont f(QString::fromLatin1(FamiliaReportes));
            f.setPixelSize(15);
            f.setBold(negrita);
            metricas_[negrita ? 1 : 0] = std::make_unique<QFontMetricsF>(f);
        }
        const double w = metricas_[negrita ? 1 : 0]->horizontalAdvance(c);
        if (u < tabla.size()) tabla[u] = w;
        return w;
    }
    std::array<std::array<double, 0x250>, 2> anchos_ = [] {
        std::array<std::array<double, 0x250>, 2> r;
        for (auto& t : r) t.fill(-1);
        return r;
    }();
    std::unique_ptr<QFontMetricsF> metricas_[2];
};

// A picture placed on the sheet: its row and the model it is placed like.
struct Colocacion {
    lxw_row_t fila;
    std::uint32_t modelo;
};

const std::string ParteDibujo = "xl/drawings/drawing1.xml";

// The sheet's drawing written with every placement of its pictures: the
// package places one of each picture at each size in each column (the
// models), and each placement is its model's anchor moved to its row,
// with a number of its own.  Rows have the sheet's default height as the
// package placed them, so a move down by n rows is n default rows.
class DibujoLibro {
public:
    // The models as the package wrote them, in the order they were placed,
    // at rows `filas`.
    bool Lea(const QByteArray& xml, const std::vector<lxw_row_t>& filas, double pixelesFila) {
        static const QByteArray Abre = "<xdr:twoCellAnchor", Cierra = "</xdr:twoCellAnchor>";
        const qsizetype primera = xml.indexOf(Abre), ultima = xml.lastIndexOf(Cierra);
        if (primera < 0 || ultima < primera) return false;
        cabeza_ = xml.left(primera);
        cola_ = xml.mid(ultima + Cierra.size());
        emuFila_ = static_cast<long long>(std::llround(pixelesFila)) * 9525;
        for (qsizetype i = primera; i >= 0 && i < ultima;) {
            const qsizetype fin = xml.indexOf(Cierra, i) + Cierra.size();
            if (!Modelo(xml.mid(i, fin - i))) return false;
            i = xml.indexOf(Abre, fin);
        }
        if (modelos_.size() != filas.size()) return false;
        for (std::size_t k = 0; k < filas.size(); ++k)
            if (modelos_[k].desde != static_cast<long long>(filas[k])) return false;
        return true;
    }

    bool Escriba(const std::vector<Colocacion>& colocadas, const Salida& salida) const {
        QByteArray b = cabeza_;
        for (std::size_t k = 0; k < colocadas.size(); ++k) {
            const Colocacion& c = colocadas[k];
            if (c.modelo >= modelos_.size()) return false;
            const Modelo_& m = modelos_[c.modelo];
            const long long fila = c.fila, mover = fila - m.desde;
            const long long numeros[5] = {fila, fila + m.alto, static_cast<long long>(k) + 2, static_cast<long long>(k) + 1,
                                          m.y + mover * emuFila_};
            for (int i = 0; i < 5; ++i) {
                b += m.partes[static_cast<std::size_t>(i)];
                b += QByteArray::number(numeros[i]);
            }
            b += m.partes[5];
            if (b.size() > (1 << 20)) {
                if (!salida(b.constData(), static_cast<std::size_t>(b.size()))) return false;
                b.clear();
            }
        }
        b += cola_;
        return salida(b.constData(), static_cast<std::size_t>(b.size()));
    }

private:
    struct Modelo_ {
        std::array<QByteArray, 6> partes;   // the text around the five numbers
        long long desde = 0, alto = 0, y = 0;
    };
    // The anchor's numbers that change with each placement, in order: the
    // row of its top and of its bottom, the picture's number and its
    // name's, and its distance from the sheet's top.
    bool Modelo(const QByteArray& ancla) {
        static const std::array<std::pair<const char*, const char*>, 5> marcas = {{{"<xdr:from>", "<xdr:row>"},
                                                                                  {"<xdr:to>", "<xdr:row>"},
                                                                                  {"<xdr:cNvPr", "id=\""},
                                                                                  {"", "name=\"Picture "},
                                                                                  {"<a:off", "y=\""}}};
        Modelo_ m;
        long long numeros[5] = {};
        qsizetype desde = 0;
        for (std::size_t i = 0; i < marcas.size(); ++i) {
            qsizetype en = desde;
            if (*marcas[i].first) en = ancla.indexOf(marcas[i].first, desde);
            if (en < 0) return false;
            en = ancla.indexOf(marcas[i].second, en);
            if (en < 0) return false;
            en += static_cast<qsizetype>(std::strlen(marcas[i].second));
            qsizetype fin = en + (en < ancla.size() && ancla[en] == '-');   // see m.y below
            while (fin < ancla.size() && ancla[fin] >= '0' && ancla[fin] <= '9') ++fin;
            if (fin == en) return false;
            bool ok = false;
            numeros[i] = ancla.mid(en, fin - en).toLongLong(&ok);
            if (!ok) return false;
            m.partes[i] = ancla.mid(desde, en - desde);
            desde = fin;
        }
        m.partes[5] = ancla.mid(desde);
        m.desde = numeros[0];
        m.alto = numeros[1] - numeros[0];
        // The package keeps the distance in 32 bits and prints it signed:
        // past 2^31 EMU (some 11,000 rows) it is negative, and past 2^32 it
        // wraps.  Its bits are the offset from the model's row.
        m.y = m.desde * emuFila_ + static_cast<std::uint32_t>(numeros[4] - m.desde * emuFila_);
        modelos_.push_back(std::move(m));
        return true;
    }

    QByteArray cabeza_, cola_;
    long long emuFila_ = 0;
    std::vector<Modelo_> modelos_;
};

}  // namespace

bool EscribaHoja(PaginasReporte& paginas, const QString& archivo, const AvisoProgreso& aviso) {
    // libxlsxwriter prints widths, heights, margins and values with the C
    // library: the C form for this thread from its first call to its last.
    const NumerosEnFormaC formaC;
    if (!formaC.Puesta()) return false;
    // The sheet is written row by row to the package's working file (the
    // constant-memory form), so a report of any length holds one row: the
    // columns' widths and the rows' heights are found first, in walks of
    // their own over the pages.
    // The workbook is made once the walks that measure are done.
    lxw_workbook* libro = nullptr;
    lxw_worksheet* hoja = nullptr;

    // Walks: the sections and the columns, the widths and heights, the
    // rows written; then the workbook closed (which writes the package).
    const EtapasProgreso etapas(aviso, {1, 2, 2, 2});
    const auto n = static_cast<qint64>(paginas.Cuantas());

    // Page header texts where they change, so that each section of a
    // report (each subreport) has its title where its table starts, with an
    // empty row before it; page footers not at all.
    std::vector<bool> nuevaSeccion;
    bool horizontal = false;   // the first page
    // A page's rows: a table's header repeated on the following pages of a
    // section is left out, each section has its header once, over its rows.
    auto sinRepetidos = [](std::vector<FilaTexto> filas) {
        for (FilaTexto& f : filas) std::erase_if(f.celdas, [](const Trazo* t) { return t->repetido; });
        std::erase_if(filas, [](const FilaTexto& f) { return f.celdas.empty(); });
        return filas;
    };
    auto filasDe = [&](const Pagina& pg, std::size_t k) { return sinRepetidos(Filas(pg, nuevaSeccion[k], false)); };
    std::set<long long> bordes;
    {
        QString encabezado;
        paginas.Recorra([&](const Pagina& pg, std::size_t k) {
            etapas.Avance(0, static_cast<qint64>(k), n);
            if (k == 0) horizontal = pg.horizontal;
            std::vector<FilaTexto> conEncabezado = Filas(pg, true, false);
            QString este;
            for (const FilaTexto& f : conEncabezado)
                for (const Trazo* t : f.celdas)
                    if (t->zona == Trazo::Zona::Encabezado) este += t->texto + QLatin1Char('\x1f');
            nuevaSeccion.push_back(k == 0 || este != encabezado);
            encabezado = std::move(este);
            for (const FilaTexto& f : nuevaSeccion[k] ? sinRepetidos(std::move(conEncabezado)) : filasDe(pg, k))
                for (const Trazo* t : f.celdas)
                    if (t->clase == Trazo::Clase::Texto) bordes.insert(Clave(t->r.left()));
            return true;
        });
    }
    const std::vector<long long> cols(bordes.begin(), bordes.end());
    // One format per field pattern, weight, alignment, wrap and mark: the
    // number of each field as the report prints it, texts at the top of
    // their rows as the pictures beside them are, a text the report wraps
    // wrapped at the same places, and the fill and outline of the template's
    // marks under it (the ones the HTML and RTF cells take, CajaEn).
    std::map<QString, lxw_format*> formatos;
    auto formato = [&](const Trazo* t, const Caja& caja, bool ajuste = false) {
        const QString patron = t && t->esNumero ? t->patron : QString();
        const bool negrita = t && t->negrita;
        const int alinea = t ? static_cast<int>(t->alinea) : -1;
        const QString clave = patron + QLatin1Char('|') + QString::number(negrita) + QString::number(alinea) +
                              QString::number(ajuste) + QLatin1Char('|') + EstiloCaja(caja);
        auto it = formatos.find(clave);
        if (it != formatos.end()) return it->second;
        lxw_format* f = workbook_add_format(libro);
        if (negrita) format_set_bold(f);
        if (!patron.isEmpty()) format_set_num_format(f, patron.toUtf8().constData());
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        if (t)
            format_set_align(f, t->alinea == Alineacion::Centro    ? LXW_ALIGN_CENTER
                                : t->alinea == Alineacion::Derecha ? LXW_ALIGN_RIGHT
                                                                   : LXW_ALIGN_LEFT);
        if (ajuste) format_set_text_wrap(f);
        if (t && (t->color & 0xFFFFFF) != 0) format_set_font_color(f, t->color & 0xFFFFFF);
        if (caja.conFondo) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, caja.fondo & 0xFFFFFF);
        }
        if (caja.conBorde) {
            format_set_border(f, LXW_BORDER_THIN);
            format_set_border_color(f, caja.borde & 0xFFFFFF);
        }
        formatos.emplace(clave, f);
        return f;
    };
    // The last column that starts before x.
    auto ultimaAntes = [&](double x) {
        return static_cast<int>(std::upper_bound(cols.begin(), cols.end(), Clave(x)) - cols.begin()) - 1;
    };
    std::vector<double> anchos(std::max<std::size_t>(cols.size(), 1), 6.0);
    MedidaLibro medida;
    // What the first walk over the rows decides for the second, which
    // writes them: whether each text wraps (in the order the texts come),
    // and each row's height (0: the sheet's own).
    std::vector<bool> ajusteDe;
    std::vector<double> altoDe;
    std::vector<bool> filaConImagen;
    lxw_row_t filas = 0;   // of the sheet, empty ones between sections included
    // The wrapped texts, by row: their rows' heights wait for the columns'
    // widths.
    struct Ajuste {
        lxw_row_t fila;
        int desde, hasta;
        QString texto;
        bool negrita;
        double altoFila = 0;   // the row's height from its pictures and the report's lines (15 at least)
    };
    std::vector<Ajuste> ajustes;
    // Each distinct picture goes once to a PNG file of a folder of its own,
    // which the workbook reads when it is closed (and stores once, however
    // many rows show it); a picture held in memory per placement would
    // hold every row's copy until then.
    QTemporaryDir carpetaImagenes;
    std::unordered_map<qint64, QByteArray> archivosImagen;   // cache key -> its file
    auto archivoImagen = [&](const QImage& imagen) -> const QByteArray* {
        const auto it = archivosImagen.find(imagen.cacheKey());
        if (it != archivosImagen.end()) return &it->second;
        if (!carpetaImagenes.isValid()) return nullptr;
        const QString nombre = carpetaImagenes.filePath(QStringLiteral("imagen%1.png").arg(archivosImagen.size() + 1));
        const QByteArray png = Png(imagen);
        QFile img(nombre);
        if (!img.open(QIODevice::WriteOnly | QIODevice::NewOnly) || img.write(png) != png.size() || !img.flush()) return nullptr;
        return &archivosImagen.emplace(imagen.cacheKey(), QFile::encodeName(nombre)).first->second;
    };
    bool bien = true;
    // The pictures as placed: the first placement of each picture in each
    // column (its model, placed by the package) and every placement, in
    // order, by row and model.
    std::map<std::tuple<qint64, int, long long, long long>, std::uint32_t> modelos;
    std::vector<lxw_row_t> filasModelo;
    std::vector<Colocacion> colocadas;
    // The rows of every page: measured (`escriba` false) or written.
    auto recorraFilas = [&](bool escriba) {
        lxw_row_t fila = 0;
        std::size_t texto = 0;   // of ajusteDe
        paginas.Recorra([&](const Pagina& pg, std::size_t k) {
            etapas.Avance(escriba ? 2 : 1, static_cast<qint64>(k), n);
            if (k > 0 && nuevaSeccion[k]) {
                // The empty row before a section.
                if (escriba && fila < altoDe.size() && altoDe[fila] > 0) worksheet_set_row(hoja, fila, altoDe[fila], nullptr);
                ++fila;
            }
            const std::vector<const Trazo*> cajas = Cajas(pg);
            for (const FilaTexto& f : filasDe(pg, k)) {
                if (escriba && fila < altoDe.size() && altoDe[fila] > 0)
                    worksheet_set_row(hoja, fila, altoDe[fila], nullptr);
                double altoFila = 0;   // of the tallest picture or wrapped text in the row
                double altoTexto = 0;  // of its texts' lines
                std::vector<bool> escrita(anchos.size(), false);
                for (std::size_t i = 0; i < f.celdas.size(); ++i) {
                    const Trazo* t = f.celdas[i];
                    const auto c = static_cast<lxw_col_t>(std::min<std::size_t>(ColumnaDe(cols, *t), anchos.size() - 1));
                    if (EsImagen(*t)) {
                        // Beside its row's texts, at its size on the page; the
                        // row grows to hold the tallest.
                        const QSizeF tam = TamanoImagen(*t);
                        if (escriba) {
                            // The package places the first of each picture
                            // at each size in its column; the others are
                            // placed like it.
                            const auto clave = std::make_tuple(t->imagen.cacheKey(), static_cast<int>(c), std::llround(tam.width() * 100),
                                                               std::llround(tam.height() * 100));
                            auto modelo = modelos.find(clave);
                            if (modelo == modelos.end()) {
                                const QByteArray* png = archivoImagen(t->imagen);
                                lxw_image_options o{};
                                o.x_offset = 2;
                                o.y_offset = 2;
                                o.x_scale = tam.width() * 96.0 / 72.0 / t->imagen.width();
                                o.y_scale = tam.height() * 96.0 / 72.0 / t->imagen.height();
                                o.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
                                bien = bien && png && worksheet_insert_image_opt(hoja, fila, c, png->constData(), &o) == LXW_NO_ERROR;
                                modelo = modelos.emplace(clave, static_cast<std::uint32_t>(filasModelo.size())).first;
                                filasModelo.push_back(fila);
                            }
                            colocadas.push_back({fila, modelo->second});
                        } else {
                            if (filaConImagen.size() <= fila) filaConImagen.resize(fila + 1, false);
                            filaConImagen[fila] = true;
                            altoFila = std::max(altoFila, tam.height() + 4.0);
                            anchos[c] = std::max(anchos[c], std::min(60.0, tam.width() / 5.5 + 1));
                        }
                        continue;
                    }
                    if (t->texto.isEmpty()) continue;
                    // A text wider than its column (a title over the table)
                    // takes the columns that start inside it, up to the next
                    // text of its row, merged.
                    int hasta = std::max(static_cast<int>(c), ultimaAntes(t->r.right() - 0.5));
                    for (std::size_t j = i + 1; j < f.celdas.size(); ++j)
                        if (f.celdas[j]->clase == Trazo::Clase::Texto && !f.celdas[j]->texto.isEmpty()) {
                            hasta = std::min(hasta, ColumnaDe(cols, *f.celdas[j]) - 1);
                            break;
                        }
                    hasta = std::clamp(hasta, static_cast<int>(c), static_cast<int>(anchos.size()) - 1);
                    for (int x = static_cast<int>(c); x <= hasta; ++x) escrita[static_cast<std::size_t>(x)] = true;
                    if (!escriba) {
                        // Every text shows whole: a text of one column widens
                        // its column to hold it (up to a limit); one wider than
                        // its columns then wraps, and its row grows to hold its
                        // lines (counted when the columns have their widths).
                        // A text the report wraps keeps its lines.
                        const double ancho = medida.Texto(t->texto, t->negrita);
                        if (hasta == static_cast<int>(c))
                            anchos[c] = std::max({anchos[c], std::min(AnchoMaximoColumna, t->r.width() / 5.5),
                                                  std::min(AnchoMaximoColumna, MedidaLibro::Caracteres(ancho))});
                        double disponible = 0, unidades = 0;
                        for (int x = static_cast<int>(c); x <= hasta; ++x) {
                            disponible += MedidaLibro::Columna(anchos[static_cast<std::size_t>(x)]);
                            unidades += anchos[static_cast<std::size_t>(x)];
                        }
                        if (hasta > static_cast<int>(c) && ancho > disponible) {
                            // A merge widens its last column, no wider than its
                            // share of the page.
                            double& ultima = anchos[static_cast<std::size_t>(hasta)];
                            const double mas = std::min((ancho - disponible) / 7.0, t->r.width() / 5.5 - unidades);
                            if (mas > 0) {
                                const double antes = ultima;
                                ultima = std::min(AnchoMaximoColumna, ultima + std::ceil(mas * 4.0) / 4.0);
                                disponible += MedidaLibro::Columna(ultima) - MedidaLibro::Columna(antes);
                            }
                        }
                        const bool ajuste = t->texto.contains(QLatin1Char('\n')) || ancho > disponible;
                        ajusteDe.push_back(ajuste);
                        if (ajuste) ajustes.push_back({fila, static_cast<int>(c), hasta, t->texto, t->negrita});
                        // A wrapped text keeps its lines, and its row the
                        // height the page gives it, or more: the sheet shows
                        // its texts in the workbook's own font, whose line is
                        // 15 points high.
                        const int lineas = static_cast<int>(t->texto.count(QLatin1Char('\n'))) + 1;
                        if (lineas > 1) altoFila = std::max({altoFila, t->r.height(), AltoLineaLibro * lineas});
                        continue;
                    }
                    const bool ajuste = texto < ajusteDe.size() && ajusteDe[texto];
                    ++texto;
                    lxw_format* fmt = formato(t, CajaEn(cajas, t->r.normalized().center(), t), ajuste);
                    const QByteArray u = t->texto.toUtf8();
                    const int lineas = static_cast<int>(t->texto.count(QLatin1Char('\n'))) + 1;
                    if (t->r.height() > 0.5) altoTexto = std::max(altoTexto, t->r.height() / lineas);
                    if (hasta > static_cast<int>(c))
                        worksheet_merge_range(hoja, fila, c, fila, static_cast<lxw_col_t>(hasta), t->esNumero ? "" : u.constData(), fmt);
                    if (t->esNumero)
                        worksheet_write_number(hoja, fila, c, t->valor, fmt);
                    else if (hasta == static_cast<int>(c))
                        worksheet_write_string(hoja, fila, c, u.constData(), fmt);
                }
                if (escriba) {
                    // The row's empty columns under a mark (a marked row, a
                    // title's band) take its fill as well, as on the page.
                    const double centro = f.y + (altoTexto > 0 ? altoTexto : 12.0) / 2;
                    for (std::size_t x = 0; x < cols.size() && x < escrita.size(); ++x) {
                        if (escrita[x]) continue;
                        const double derecha = x + 1 < cols.size() ? static_cast<double>(cols[x + 1]) / 2.0
                                                                   : static_cast<double>(cols[x]) / 2.0 + 12.0;
                        const Caja caja = CajaEn(cajas, QPointF((static_cast<double>(cols[x]) / 2.0 + derecha) / 2.0, centro), nullptr);
                        if ((caja.conFondo && (caja.fondo & 0xFFFFFF) != 0xFFFFFF) || caja.conBorde)
                            worksheet_write_blank(hoja, fila, static_cast<lxw_col_t>(x), formato(nullptr, caja));
                    }
                } else {
                    if (altoFila > 0) {
                        if (altoDe.size() <= fila) altoDe.resize(fila + 1, 0.0);
                        altoDe[fila] = std::max(AltoLineaLibro, altoFila);
                    }
                    for (auto a = ajustes.rbegin(); a != ajustes.rend() && a->fila == fila; ++a)
                        a->altoFila = std::max(AltoLineaLibro, altoFila);
                }
                ++fila;
            }
            filas = fila;
            return escriba ? bien : true;
        });
    };
    recorraFilas(false);
    // The rows of wrapped texts as tall as their lines in the columns'
    // final widths.
    for (std::size_t i = 0; i < ajustes.size();) {
        const lxw_row_t f = ajustes[i].fila;
        const double anterior = ajustes[i].altoFila;
        double alto = anterior;
        for (; i < ajustes.size() && ajustes[i].fila == f; ++i) {
            const Ajuste& a = ajustes[i];
            double disponible = 0;
            for (int x = a.desde; x <= a.hasta; ++x) disponible += MedidaLibro::Columna(anchos[static_cast<std::size_t>(x)]);
            alto = std::max(alto, AltoLineaLibro * medida.Lineas(a.texto, a.negrita, disponible));
        }
        if (alto > anterior) {
            if (altoDe.size() <= f) altoDe.resize(f + 1, 0.0);
            altoDe[f] = alto;
        }
    }
    std::vector<Ajuste>().swap(ajustes);
    // The package places each picture by the heights of the rows it
    // crosses, and a row written to the working file is no longer known to
    // it: it takes every row as the sheet's default height.  With pictures,
    // that default is the tallest of their rows, so each picture lies within
    // its own row as placed, and every other row gets its height written.
    double altoImagenes = 0;
    for (std::size_t f = 0; f < filaConImagen.size(); ++f)
        if (filaConImagen[f] && f < altoDe.size()) altoImagenes = std::max(altoImagenes, altoDe[f]);
    if (altoImagenes > 0) {
        // The package leaves out a height equal to its own standard one
        // (the line's), which would then be the new default: a hair more
        // is written instead, the same row on the screen.
        altoDe.resize(filas, 0.0);
        for (double& a : altoDe)
            if (a <= AltoLineaLibro) a = AltoLineaLibro + 0.001;
    }
    // With pictures the package writes a working file in the temporary
    // folder (where it keeps its own), and the workbook gets every
    // placement of them from it.
    std::unique_ptr<QTemporaryFile> paquete;
    if (!filaConImagen.empty()) {
        paquete = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("orv-libro-XXXXXX.xlsx")));
        if (!paquete->open()) return false;
        paquete->close();
    }
    const QByteArray ruta = QFile::encodeName(paquete ? paquete->fileName() : archivo);
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    libro = workbook_new_opt(ruta.constData(), &opciones);
    if (!libro) return false;
    QByteArray nombreHoja = paginas.Titulo().left(31).toUtf8();
    for (char& c : nombreHoja)
        if (c == '[' || c == ']' || c == ':' || c == '*' || c == '?' || c == '/' || c == '\\') c = ' ';
    hoja = workbook_add_worksheet(libro, nombreHoja.isEmpty() ? nullptr : nombreHoja.constData());
    if (!hoja) hoja = workbook_add_worksheet(libro, nullptr);
    if (!hoja) {
        workbook_close(libro);
        return false;
    }
    if (altoImagenes > 0) worksheet_set_default_row(hoja, altoImagenes, LXW_FALSE);
    for (std::size_t c = 0; c < anchos.size(); ++c)
        worksheet_set_column(hoja, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), anchos[c], nullptr);
    recorraFilas(true);
    // The page setup of the report: Letter, its orientation, as wide as one
    // page.
    worksheet_set_paper(hoja, 1);
    if (horizontal) worksheet_set_landscape(hoja);
    else worksheet_set_portrait(hoja);
    worksheet_set_margins(hoja, 0.5, 0.5, 0.5, 0.5);
    worksheet_fit_to_pages(hoja, 1, 0);
    etapas.Avance(3);
    // The package finds each picture's distance from the top of the sheet
    // by adding up the heights of the rows above it, once per picture: a
    // time that grows with the square of a long report's rows.  Here every
    // row it knows of has the default height, so the sum is that height
    // times the rows, which it takes at once when told no row has changed.
    if (altoImagenes > 0) hoja->row_size_changed = LXW_FALSE;
    const double pixelesFila = hoja->default_row_pixels;
    // libxlsxwriter writes through working files of its own and may not tell
    // of a write there that fell short: the file is read back whole, the
    // sheet with every row it was given.  A failure says where the write
    // fell short (the package lies in the temporary folder), or that the
    // program is at fault.
    const std::vector<FilasHoja> dadas = FilasDelLibro(libro);
    const lxw_error cierre = workbook_close(libro);
    if (!bien) return false;
    if (cierre != LXW_NO_ERROR) throw MotivoEscritura{MotivoCierreLibro(cierre, paquete != nullptr)};
    if (paquete) {
        FallaZip falla = FallaZip::Ninguna;   // stays so when the drawing read is not as expected
        const std::optional<QByteArray> modelo = LeaParteZip(paquete->fileName(), ParteDibujo, &falla);
        DibujoLibro dibujo;
        if (!modelo || !dibujo.Lea(*modelo, filasModelo, pixelesFila) ||
            !ReemplaceParteZip(paquete->fileName(), archivo, ParteDibujo,
                               [&](const Salida& salida) { return dibujo.Escriba(colocadas, salida); }, &falla))
            throw MotivoEscritura{MotivoFallaLibro(falla, true)};
    }
    if (const FallaZip falla = RevisionZip(archivo, dadas); falla != FallaZip::Ninguna)
        throw MotivoEscritura{MotivoFallaLibro(falla)};
    etapas.Termine();
    return true;
}

}  // namespace orv::reportes
