// Composicion.cpp — laying a template out on pages with its rows.
#include "Composicion.h"
#include "ComposicionMedida.h"
#include "ComposicionReparto.h"

#include "platform/DecodificacionImagen.h"
#include "platform/FotosDiferidas.h"
#include "platform/Entorno.h"
#include "platform/Formatos.h"

#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace orv::reportes {

using namespace medida;

QString LineaPrograma(const QString& edicion, const QString& usuario, const QString& producto) {
    QString r = producto.isEmpty() ? QStringLiteral("Orv-Miravel") : producto;
    if (!edicion.isEmpty()) r += QLatin1Char(' ') + edicion;
    if (!usuario.isEmpty()) r += QStringLiteral("  ·  ") + usuario;
    return r;
}

bool EsLineaPrograma(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^Orv-(Miravel|Zuruvodera)( \\S+)?(  ·  .+)?$"));
    return forma.match(texto).hasMatch();
}

// ---- laying out -------------------------------------------------------------------------------

namespace {

bool EsNumerico(const Valor& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Bool: return true;
        default: return false;
    }
}

class Compositor {
public:
    Compositor(Documento& doc) : doc_(doc) {}

    void Plantillas(const Plantilla& p, const std::vector<DatosReporte>& datos, const GrupoDocumento* solo) {
        solo_ = solo;
        // Laid out whole, every page gets its header and footer at the end:
        // some twentieth of the work, told after the rows.
        const EtapasProgreso etapas(entrega_ ? AvisoProgreso() : std::move(avisoFilas_), {19, 1});
        if (!entrega_) avisoFilas_ = etapas.De(0);
        if (solo) {
            const int i = std::clamp(solo->plantilla, 0, static_cast<int>(p.subreportes.size()));
            Flujo(i == 0 ? p : *p.subreportes[static_cast<std::size_t>(i - 1)], datos[static_cast<std::size_t>(i)], true, i);
        } else {
            Flujo(p, datos[0], true, 0);
            for (std::size_t i = 0; i < p.subreportes.size(); ++i) Flujo(*p.subreportes[i], datos[i + 1], true, static_cast<int>(i) + 1);
        }
        // Page headers and footers last, when the page count is known.
        if (entrega_) {
            if (!doc_.paginas.empty()) Entregue(doc_.paginas.size() - 1);
            return;
        }
        total_ = doc_.paginas.size();
        for (std::size_t k = 0; k < doc_.paginas.size(); ++k) {
            if ((k & 63) == 0) etapas.Avance(1, static_cast<qint64>(k), static_cast<qint64>(total_));
            Cierre(k);
        }
        etapas.Termine();
    }

    // Each page is handed to `entrega` as soon as the next one starts (and
    // the last one at the end), with its header and footer showing `total`
    // pages, and its strokes are let go.
    void EntregueCadaPagina(std::function<bool(const Pagina&, std::size_t)> entrega, std::size_t total,
                            ImagenesReporte* imagenes, bool soloCuerpo = false) {
        entrega_ = std::move(entrega);
        total_ = total;
        compartidas_ = imagenes;
        soloCuerpo_ = soloCuerpo;
    }
    // Thrown when the receiver of the pages wants no more.
    struct Detenida {};

    // The detail rows laid out are told through `aviso`, of all the rows
    // the templates' tables hold.
    void AviseFilas(const Plantilla& p, const std::vector<DatosReporte>& datos, AvisoProgreso aviso) {
        avisoFilas_ = std::move(aviso);
        filasTotal_ = 0;
        for (std::size_t i = 0; i <= p.subreportes.size() && i < datos.size(); ++i) {
            const Plantilla& t = i == 0 ? p : *p.subreportes[i - 1];
            for (const TablaPlantilla& tabla : t.tablas)
                if (const auto it = datos[i].find(tabla.nombre.toLower()); it != datos[i].end())
                    filasTotal_ += static_cast<qint64>(it->second.filas.size());
        }
    }

private:
    // Page k gets its header and footer: the body cut at the footer, then
    // the bands with page k + 1 of total_.
    void Cierre(std::size_t k) {
        const Plantilla& t = *plantillaDe_[k];
        const DatosReporte& d = *datosDe_[k];
        const int antes = pagina_;
        pagina_ = static_cast<int>(k) + 1;
        cerrando_ = true;
        Pagina& pg = doc_.paginas[k];
        // Nothing of the body reaches into the footer or past the page.
        const double limite = pg.Alto() - MargenHoja - t.pie.Alto();
        std::erase_if(pg.trazos, [limite](Trazo& x) { return !Recorte(x, limite); });
        if (!soloCuerpo_) Bandas(pg, t, d);
        cerrando_ = false;
        pagina_ = antes;
    }

public:
    // The page header and footer of page k of `total` on a page whose body
    // is already cut at its footer.
    void Cierre(Pagina& pg, const Plantilla& t, const DatosReporte& d, std::size_t k, std::size_t total) {
        pagina_ = static_cast<int>(k) + 1;
        total_ = total;
        cerrando_ = true;
        Bandas(pg, t, d);
        cerrando_ = false;
    }
    // The template each page of the walk was laid out with: 0 the report,
    // n its n-th subreport.
    std::vector<int> PlantillasDePaginas(const Plantilla& p) const {
        std::vector<int> r;
        r.reserve(plantillaDe_.size());
        for (const Plantilla* t : plantillaDe_) {
            int i = 0;
            for (std::size_t s = 0; s < p.subreportes.size(); ++s)
                if (p.subreportes[s].get() == t) i = static_cast<int>(s) + 1;
            r.push_back(i);
        }
        return r;
    }

private:
    void Bandas(Pagina& pg, const Plantilla& t, const DatosReporte& d) {
        Coloque(pg, t, d, t.encabezado, MargenHoja, nullptr, nullptr, Trazo::Zona::Encabezado, AltoEncabezado(t, d));
        Coloque(pg, t, d, t.pie, pg.Alto() - MargenHoja - t.pie.Alto(), nullptr, nullptr, Trazo::Zona::Pie);
    }

    void Entregue(std::size_t k) {
        Cierre(k);
        Pagina& pg = doc_.paginas[k];
        const bool sigue = entrega_(pg, k);
        std::vector<Trazo>().swap(pg.trazos);
        if (!sigue) throw Detenida{};
    }

    Documento& doc_;
    AvisoProgreso avisoFilas_;
    qint64 filasTotal_ = 0, filasHechas_ = 0;
    bool imagenEnFila_ = false;   // a picture was read for the row being laid out
    ImagenesReporte* compartidas_ = nullptr;   // pictures kept from an earlier walk
    std::function<bool(const Pagina&, std::size_t)> entrega_;
    std::size_t total_ = 0;     // the page count headers and footers show
    bool cerrando_ = false;     // placing a page's header and footer
    bool soloCuerpo_ = false;   // pages handed without header and footer
    std::vector<const Plantilla*> plantillaDe_;
    std::vector<const DatosReporte*> datosDe_;
    double y_ = 0, limite_ = 0;
    int pagina_ = 0;
    bool color_ = true;
    Pagina borrador_;   // where a band is laid out before it is placed
    const GrupoDocumento* solo_ = nullptr;   // the one group laid out
    int grupoAbierto_ = -1;                  // of doc_.grupos, whose rows are being placed

    // The rows placed from y0 to y1 on the current page belong to the open group.
    void Marque(double y0, double y1) {
        if (grupoAbierto_ < 0) return;
        GrupoDocumento& g = doc_.grupos[static_cast<std::size_t>(grupoAbierto_)];
        const int pagina = static_cast<int>(doc_.paginas.size()) - 1;
        const QRectF r(MargenHoja, y0, Actual().Ancho() - 2 * MargenHoja, y1 - y0);
        if (!g.zonas.empty() && g.zonas.back().pagina == pagina) g.zonas.back().r = g.zonas.back().r.united(r);
        else g.zonas.push_back({pagina, r});
    }

    // An element's text and condition, resolved once against its tables:
    // literal pieces and fields (a fixed value of a first row, or a column
    // of the detail row).
    struct Parte {
        enum class Clase : unsigned char { Literal, Campo, Pagina, Paginas };
        Clase clase = Clase::Literal;
        QString literal;
        QString patron;
        const Valor* fijo = nullptr;   // first-row field
        int indice = -1;               // detail field
    };
    struct Compilado {
        std::vector<Parte> partes;
        bool soloUnaMarca = false;     // the text is one field and nothing else
        bool conSi = false;
        Parte si;
        // A picture joined by key: the key field of the detail row, the
        // picture field's column and the row of each key in its table.
        int claveDetalle = -1;
        int columnaFoto = -1;
        const TablaDatos* tablaFoto = nullptr;
        std::unordered_map<QString, std::size_t> filaDeClave;
        // Each picture decoded and fitted to its box once: by row of its table.
        std::unordered_map<std::size_t, QImage> imagenes;
    };
    std::unordered_map<const Elemento*, Compilado> compilados_;
    std::unordered_map<const Plantilla*, bool> colores_;
    std::unordered_map<const Plantilla*, double> encabezados_;   // AltoEncabezado

    Parte Resuelva(const DatosReporte& d, const QString& tabla, const QString& campo, const QString& patron,
                   const TablaDatos* detalle) const {
        Parte r;
        r.clase = Parte::Clase::Campo;
        r.patron = patron;
        if (tabla.isEmpty()) {
            if (campo == QLatin1String("pagina")) r.clase = Parte::Clase::Pagina;
            else if (campo == QLatin1String("paginas")) r.clase = Parte::Clase::Paginas;
            else if (detalle) r.indice = detalle->Indice(campo);
            return r;
        }
        const auto it = d.find(tabla.toLower());
        if (it != d.end() && !it->second.filas.empty()) {
            const int i = it->second.Indice(campo);
            if (i >= 0) r.fijo = &it->second.filas.front()[static_cast<std::size_t>(i)];
        }
        return r;
    }

    const Compilado& Compile(const Plantilla& p, const Elemento& e, const DatosReporte& d, const TablaDatos* detalle) {
        auto it = compilados_.find(&e);
        if (it != compilados_.end()) return it->second;
        Compilado c;
        int marcas = 0;
        for (const Pieza& pz : PiezasDe(e.texto)) {
            if (!pz.esMarca) {
                c.partes.push_back({Parte::Clase::Literal, pz.literal, {}, nullptr, -1});
            } else if (pz.marca.tabla.isEmpty() && pz.marca.campo == QLatin1String("programa")) {
                c.partes.push_back({Parte::Clase::Literal, Programa(p, d), {}, nullptr, -1});
            } else {
                c.partes.push_back(Resuelva(d, pz.marca.tabla, pz.marca.campo, pz.marca.patron, detalle));
                ++marcas;
            }
        }
        c.soloUnaMarca = marcas == 1 && c.partes.size() == 1;
        if (!e.clave.isEmpty() && detalle) {
            const Marca m = MarcasDe(e.texto).front();
            const auto t = d.find(m.tabla.toLower());
            c.claveDetalle = detalle->Indice(e.clave);
            if (t != d.end()) {
                c.tablaFoto = &t->second;
                c.columnaFoto = t->second.Indice(m.campo);
                const int k = t->second.Indice(e.clave);
                // The first row of a key wins, as a search by key finds it.
                if (k >= 0)
                    for (std::size_t f = 0; f < t->second.filas.size(); ++f)
                        c.filaDeClave.emplace(Texto(t->second.filas[f][static_cast<std::size_t>(k)], {}), f);
            }
        }
        if (!e.si.isEmpty()) {
            c.conSi = true;
            const bool conTabla = e.si.contains(QLatin1Char('.'));
            c.si = Resuelva(d, conTabla ? e.si.section(QLatin1Char('.'), 0, 0) : QString(),
                            conTabla ? e.si.section(QLatin1Char('.'), 1) : e.si, {}, detalle);
        }
        return compilados_.emplace(&e, std::move(c)).first->second;
    }

    static const Valor* ValorParte(const Parte& p, const std::vector<Valor>* fila) {
        if (p.fijo) return p.fijo;
        if (p.indice >= 0 && fila) return &(*fila)[static_cast<std::size_t>(p.indice)];
        return nullptr;
    }

    // The program's line of a template's pages: the edition and the user
    // its data name, or else the running program's.
    QString Programa(const Plantilla& p, const DatosReporte& d) const {
        auto valor = [&](const QString& campo, const QString& propio) {
            if (campo.isEmpty()) return propio;
            const Parte x = Resuelva(d, campo.section(QLatin1Char('.'), 0, 0), campo.section(QLatin1Char('.'), 1), {}, nullptr);
            const QString v = x.fijo ? Texto(*x.fijo, {}).trimmed() : QString();
            return v.isEmpty() ? propio : v;
        };
        const Entorno& e = ElEntorno();
        return LineaPrograma(valor(p.campoEdicion, e.TextoEdicion), valor(p.campoUsuario, e.UsuarioPrograma), p.producto);
    }

    bool ColorDe(const Plantilla& p, const DatosReporte& d) {
        auto it = colores_.find(&p);
        if (it != colores_.end()) return it->second;
        bool c = true;
        if (!p.campoColor.isEmpty()) {
            const Parte x = Resuelva(d, p.campoColor.section(QLatin1Char('.'), 0, 0), p.campoColor.section(QLatin1Char('.'), 1), {}, nullptr);
            c = x.fijo && Verdadero(*x.fijo);
        }
        return colores_.emplace(&p, c).first->second;
    }

    Pagina& Actual() { return doc_.paginas.back(); }

    // The height of a template's page header, the same on each of its
    // pages: its band, grown by the texts that wrap in it (a long project
    // name takes the lines it needs), but no more than a third of the
    // page's printable height.
    double AltoEncabezado(const Plantilla& p, const DatosReporte& d) {
        const auto hecho = encabezados_.find(&p);
        if (hecho != encabezados_.end()) return hecho->second;
        Pagina prueba;
        prueba.horizontal = p.horizontal;
        const double tope = (prueba.Alto() - 2 * MargenHoja - p.pie.Alto()) / 3;
        const double alto = Coloque(prueba, p, d, p.encabezado, MargenHoja, nullptr, nullptr, Trazo::Zona::Encabezado, tope);
        return encabezados_.emplace(&p, std::max(p.encabezado.Alto(), alto)).first->second;
    }

    void NuevaPagina(const Plantilla& p, const DatosReporte& d) {
        Pagina pg;
        pg.horizontal = p.horizontal;
        if (!doc_.paginas.empty()) pg.trazos.reserve(doc_.paginas.back().trazos.size() + 64);
        if (entrega_ && !doc_.paginas.empty()) Entregue(doc_.paginas.size() - 1);
        doc_.paginas.push_back(std::move(pg));
        plantillaDe_.push_back(&p);
        datosDe_.push_back(&d);
        y_ = MargenHoja + AltoEncabezado(p, d);
        limite_ = Actual().Alto() - MargenHoja - p.pie.Alto();
    }

    static QString Texto(const Valor& v, const QString& patron) {
        if (EsNulo(v)) return {};
        if (EsNumerico(v)) {
            const double x = v.toDouble();
            if (!std::isfinite(x)) return {};
            if (!patron.isEmpty()) return FormatearPatron(x, patron);
            if (v.typeId() == QMetaType::Double && x != std::floor(x)) return FormatearNumero(x, 2);
            return QString::number(static_cast<long long>(x));
        }
        return v.toString();
    }

    // A picture field: the bytes of a picture file, decoded by the rule of
    // stored pictures; no larger than its box needs at 200 dots per inch.
    // Anything else, a damaged BMP and a corrupt JPEG are no picture.
    // With `soloBmp`, only a BMP picture as the screens judge a stored one.
    // The reading of a large picture moves the bar within its row's step.
    QImage Imagen(const Valor& v, double w, double h, bool soloBmp) {
        if (!EsFoto(v)) return {};
        const QSize maximo(std::max(1, static_cast<int>(std::ceil(w * 200.0 / 72.0))),
                           std::max(1, static_cast<int>(std::ceil(h * 200.0 / 72.0))));
        return ImagenDeFoto(v, maximo, soloBmp, AvisoImagen());
    }

    // The rows' progress is told in parts of a row, so that the reading of
    // a row's picture moves the bar inside that row's step.
    static constexpr qint64 kPartesFila = 1024;
    void AviseFilaHecha() {
        ++filasHechas_;
        if (filasHechas_ % 512 == 0 || filasHechas_ == filasTotal_ || imagenEnFila_)
            avisoFilas_(std::min(filasHechas_, filasTotal_) * kPartesFila, filasTotal_ * kPartesFila);
        imagenEnFila_ = false;
    }
    AvisoProgreso AvisoImagen() {
        if (!avisoFilas_ || filasHechas_ >= filasTotal_) return {};
        imagenEnFila_ = true;
        return [this](qint64 hecho, qint64 total) {
            if (total <= 0 || filasHechas_ >= filasTotal_) return;
            const qint64 parte = (kPartesFila - 1) * std::clamp<qint64>(hecho, 0, total) / total;
            avisoFilas_(filasHechas_ * kPartesFila + parte, filasTotal_ * kPartesFila);
        };
    }

    // The picture of the row of its table whose key is the detail row's,
    // decoded and fitted to the box once per key.
    QImage ImagenPorClave(const Elemento& e, const Compilado& comp, const std::vector<Valor>* fila) {
        if (!fila || comp.claveDetalle < 0 || !comp.tablaFoto || comp.columnaFoto < 0) return {};
        const auto f = comp.filaDeClave.find(Texto((*fila)[static_cast<std::size_t>(comp.claveDetalle)], {}));
        if (f == comp.filaDeClave.end()) return {};
        auto& imagenes = compartidas_ ? compartidas_->porElemento[&e] : const_cast<Compilado&>(comp).imagenes;
        const auto hecha = imagenes.find(f->second);
        if (hecha != imagenes.end()) return hecha->second;
        const QImage i = Imagen(comp.tablaFoto->filas[f->second][static_cast<std::size_t>(comp.columnaFoto)], e.w, e.h,
                                e.soloBmp);
        imagenes.emplace(f->second, i);
        return i;
    }

    static bool Verdadero(const Valor& v) {
        if (EsNulo(v)) return false;
        if (EsNumerico(v)) return v.toDouble() != 0.0;
        if (v.metaType() == QMetaType::fromType<FotoEnArchivo>()) return v.value<FotoEnArchivo>().largo > 0;
        const QString t = v.toString().trimmed();
        return !t.isEmpty() && t != QLatin1String("0") && t.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }

    bool Cumple(const Elemento& e, const Compilado& c, const std::vector<Valor>* fila) const {
        if (!c.conSi) return true;
        const Valor* pv = ValorParte(c.si, fila);
        const Valor v = pv ? *pv : Valor();
        bool r;
        if (e.siIgual) {
            bool ok = false;
            const double esperado = e.siValor.toDouble(&ok);
            r = ok && EsNumerico(v) ? v.toDouble() == esperado : Texto(v, {}) == e.siValor;
        } else {
            r = Verdadero(v);
        }
        return e.siNegado ? !r : r;
    }

    // Lays one band out at y; returns its height (grown by wrapped texts).
    // A page header or footer takes at most `tope` (at least its own
    // height): what would reach further is cut there, with the mark.
    double Coloque(Pagina& pg, const Plantilla& p, const DatosReporte& d, const Banda& b, double y,
                   const TablaDatos* detalle, const std::vector<Valor>* fila, Trazo::Zona zona = Trazo::Zona::Cuerpo,
                   double tope = 0) {
        color_ = ColorDe(p, d);
        const std::size_t primero = pg.trazos.size();
        double alto = b.Alto();
        const double banda = std::max(b.Alto(), tope);
        // Where each stroke stood before any text grew, and how much its
        // text grew.
        struct Lugar {
            double arriba = 0, abajo = 0, crece = 0;
        };
        std::vector<Lugar> lugares;
        bool crecio = false;
        for (const Elemento& e : b.elementos) {
            const Compilado& comp = Compile(p, e, d, detalle);
            if (!Cumple(e, comp, fila)) continue;
            Trazo t;
            t.zona = zona;
            t.r = QRectF(MargenHoja + e.x, y + e.y, e.w, e.h);
            const QRectF antes = t.r.normalized();
            t.grosor = static_cast<float>(e.grosor);
            t.color = e.conColor && color_ ? e.color : qRgb(0, 0, 0);
            t.conFondo = e.conFondo && color_;
            t.fondo = e.fondo;
            t.conBorde = e.conBorde;
            t.borde = color_ ? e.borde : qRgb(0, 0, 0);
            if (e.clase == Elemento::Clase::Linea) {
                t.clase = Trazo::Clase::Linea;
                t.conBorde = false;
            } else if (e.clase == Elemento::Clase::Rectangulo) {
                t.clase = Trazo::Clase::Rectangulo;
            } else if (e.clase == Elemento::Clase::Imagen) {
                t.clase = Trazo::Clase::Imagen;
                if (!e.clave.isEmpty()) {
                    t.imagen = ImagenPorClave(e, comp, fila);
                } else {
                    const Valor* v = comp.partes.empty() ? nullptr : ValorParte(comp.partes.front(), fila);
                    if (v) t.imagen = Imagen(*v, e.w, e.h, e.soloBmp);
                }
            } else {
                t.clase = Trazo::Clase::Texto;
                t.alinea = e.alinea;
                t.negrita = e.negrita;
                t.cursiva = e.cursiva;
                double letra = e.letra;
                Llene(t, e, comp, fila);
                const double util = std::max(1.0, e.w - 2 * Relleno);
                bool ajuste = e.ajuste;
                if (!ajuste && !t.texto.isEmpty()) {
                    // Too wide for its box: a smaller size down to 70 %, or
                    // else wrapped, so nothing is cut.
                    auto anchoCon = [&](double l) {
                        double a = 0;
                        for (const QString& x : t.texto.split(QLatin1Char('\n')))
                            a = std::max(a, Metricas(l, e.negrita, e.cursiva).horizontalAdvance(x));
                        return a;
                    };
                    const double ancho = anchoCon(letra);
                    if (ancho > util) {
                        const double minima = LetraMinima(letra, 0.7);
                        if (util / ancho < minima / letra) {
                            ajuste = true;
                        } else {
                            letra = std::max(minima, letra * util / ancho);
                            while (letra > minima && anchoCon(letra) > util) letra = std::max(minima, letra - 0.1);
                            if (anchoCon(letra) > util) {
                                letra = e.letra;
                                ajuste = true;
                            }
                        }
                        if (ajuste && zona == Trazo::Zona::Cuerpo) letra = LetraDePalabras(t.texto, letra, e.negrita, e.cursiva, util);
                    }
                }
                if (ajuste) {
                    const QStringList lineas = Partir(t.texto, letra, e.negrita, e.cursiva, util);
                    QString unidas = lineas.join(QLatin1Char('\n'));
                    if (unidas != t.texto) t.fuente = std::exchange(t.texto, std::move(unidas));
                    const double necesita = AltoLineas(lineas.size(), letra, e.negrita, e.cursiva);
                    // In the page header and footer a text too long for
                    // its one line keeps that line, cut with the mark, so
                    // that it never runs into the line below it.
                    const bool unaLinea = zona != Trazo::Zona::Cuerpo && !e.ajuste && lineas.size() > 1;
                    if (zona != Trazo::Zona::Cuerpo && (unaLinea || e.y + necesita > banda)) {
                        // The page header and footer take no more than
                        // their room: a text that would reach past it is
                        // cut there, with the mark.
                        t.letra = static_cast<float>(letra);
                        const double fin = unaLinea ? t.r.top() + std::max(e.h, 0.0) : y + banda;
                        t.texto = LineasCortadas(lineas, LineasQueCaben(t, fin), letra, e.negrita, e.cursiva, util);
                        FuenteDeLineas(t);
                        const qsizetype quedan = t.texto.count(QLatin1Char('\n')) + 1;
                        t.r.setHeight(std::max(e.h, std::min(AltoLineas(quedan, letra, e.negrita, e.cursiva), y + banda - t.r.top())));
                        if (e.ajuste && t.r.height() > e.h) {
                            alto = std::max(alto, t.r.bottom() - y);
                            crecio = true;
                        }
                    } else if (necesita > e.h) {
                        t.r.setHeight(necesita);
                        alto = std::max(alto, e.y + necesita);
                        crecio = true;
                    }
                }
                t.letra = static_cast<float>(letra);
                if (!t.texto.isEmpty() && !t.texto.contains(QLatin1Char('\n')))
                    t.ancho = static_cast<float>(Metricas(letra, e.negrita, e.cursiva).horizontalAdvance(t.texto));
            }
            lugares.push_back({antes.top(), antes.bottom(), std::max(0.0, t.r.height() - antes.height())});
            pg.trazos.push_back(std::move(t));
        }
        // What stands below a text that grew moves down with it (and below
        // two, with the lower one); the band grows as far as they go.
        std::vector<bool> quieto(lugares.size(), true);   // neither grown nor moved
        if (crecio) {
            const std::size_t n = lugares.size();
            std::vector<std::size_t> orden(n);
            for (std::size_t i = 0; i < n; ++i) orden[i] = i;
            std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t c) { return lugares[a].arriba < lugares[c].arriba; });
            std::vector<double> baja(n, 0.0);
            double fondoAntes = y;
            for (const Lugar& l : lugares) fondoAntes = std::max(fondoAntes, l.abajo);
            const double holgura = std::max(0.0, y + b.Alto() - fondoAntes);
            for (std::size_t i : orden)
                for (std::size_t g = 0; g < n; ++g)
                    if (g != i && lugares[g].crece > 0 && lugares[g].abajo <= lugares[i].arriba + 0.01)
                        baja[i] = std::max(baja[i], baja[g] + lugares[g].crece);
            for (std::size_t i = 0; i < n; ++i) {
                quieto[i] = lugares[i].crece <= 0 && baja[i] <= 0;
                if (baja[i] <= 0) continue;
                Trazo& t = pg.trazos[primero + i];
                t.r.translate(0, baja[i]);
                alto = std::max(alto, lugares[i].abajo + baja[i] + lugares[i].crece - y + holgura);
            }
        }
        // Boxes and lines that reach the bottom of a band that grew (within
        // the band's last 2.5 points) reach its new bottom; what grew or
        // moved down with a text has its place already.
        if (alto > b.Alto()) {
            const double fondo = y + b.Alto();
            const double crecimiento = alto - b.Alto();
            auto alFondo = [fondo](double v) { return v > fondo - 2.5 && v < fondo + 0.01; };
            for (std::size_t i = primero; i < pg.trazos.size(); ++i) {
                if (!quieto[i - primero]) continue;
                Trazo& t = pg.trazos[i];
                if (t.clase == Trazo::Clase::Linea) {
                    if (alFondo(t.r.top()) && alFondo(t.r.bottom())) t.r.translate(0, crecimiento);
                } else if (alFondo(t.r.bottom()) && t.r.bottom() > t.r.top()) {
                    t.r.setBottom(t.r.bottom() + crecimiento);
                }
            }
        }
        // A page header or footer never reaches past its room.
        if (zona != Trazo::Zona::Cuerpo && alto > banda + 0.01) {
            const double fin = y + banda;
            std::size_t quedan = primero;
            for (std::size_t i = primero; i < pg.trazos.size(); ++i)
                if (Recorte(pg.trazos[i], fin)) {
                    if (quedan != i) pg.trazos[quedan] = std::move(pg.trazos[i]);
                    ++quedan;
                }
            pg.trazos.resize(quedan);
            alto = banda;
        }
        return alto;
    }

    void Llene(Trazo& t, const Elemento& e, const Compilado& c, const std::vector<Valor>* fila) const {
        if (c.partes.size() == 1 && c.partes[0].clase == Parte::Clase::Literal) {
            t.texto = c.partes[0].literal;
            return;
        }
        QString r;
        // The text with its fields whole, kept once a field is cut to the
        // characters the template prints of it.
        QString entero;
        bool cortado = false;
        const auto agregue = [&](const QString& x) {
            r += x;
            if (cortado) entero += x;
        };
        bool todosCero = true;
        const Valor* unico = nullptr;
        const QString* patronUnico = nullptr;
        for (const Parte& p : c.partes) {
            switch (p.clase) {
                case Parte::Clase::Literal: agregue(p.literal); break;
                case Parte::Clase::Pagina:
                    agregue(QString::number(pagina_));
                    todosCero = false;
                    break;
                case Parte::Clase::Paginas:
                    agregue(QString::number(cerrando_ ? total_ : doc_.paginas.size()));
                    todosCero = false;
                    break;
                case Parte::Clase::Campo: {
                    const Valor* v = ValorParte(p, fila);
                    if (v && !(EsNulo(*v) || (EsNumerico(*v) && v->toDouble() == 0.0))) todosCero = false;
                    unico = v;
                    patronUnico = &p.patron;
                    if (!v) break;
                    const QString x = Texto(*v, p.patron);
                    if (e.largo > 0 && x.size() > e.largo) {
                        if (!cortado) entero = r;
                        cortado = true;
                        entero += x;
                        r += Corto(x, e.largo);
                    } else {
                        agregue(x);
                    }
                    break;
                }
            }
        }
        if (e.ceroBlanco && todosCero) r.clear();
        t.texto = std::move(r);
        if (cortado && !t.texto.isEmpty()) t.entero = std::move(entero);
        if (c.soloUnaMarca && unico && EsNumerico(*unico) && !t.texto.isEmpty()) {
            t.esNumero = true;
            t.valor = unico->toDouble();
            // The pattern the text was printed with (Texto): a field
            // without one prints a fraction with 2 decimals and a whole
            // number without grouping; a pattern of another style prints
            // as "#,##0.00".
            t.patron = *patronUnico;
            if (t.patron.isEmpty())
                t.patron = unico->typeId() == QMetaType::Double && t.valor != std::floor(t.valor) ? QStringLiteral("#,##0.00")
                                                                                                  : QStringLiteral("0");
            else if (DecimalesDePatron(t.patron) < 0)
                t.patron = QStringLiteral("#,##0.00");
            t.decimales = DecimalesDePatron(t.patron);
        }
    }

    // `reserva`: room that must be left below the band on the same page (a
    // table's header keeps its first row with it).
    void Bloque(const Plantilla& p, const DatosReporte& d, const Banda& b, const TablaDatos* detalle,
                const std::vector<Valor>* fila, const TablaPlantilla* tabla, double reserva = 0) {
        if (b.elementos.empty() && b.Alto() <= 0) return;
        // Measure first on a scratch page: wrapped texts may grow the band.
        Pagina& prueba = borrador_;
        prueba.trazos.clear();
        prueba.horizontal = p.horizontal;
        const double alto = Coloque(prueba, p, d, b, 0, detalle, fila);
        auto otraPagina = [&] {
            NuevaPagina(p, d);
            if (tabla && &b != &tabla->cabecera) {
                const std::size_t desde = Actual().trazos.size();
                y_ += Coloque(Actual(), p, d, tabla->cabecera, y_, detalle, nullptr);
                for (std::size_t i = desde; i < Actual().trazos.size(); ++i) Actual().trazos[i].repetido = true;
            }
        };
        const double arriba = MargenHoja + AltoEncabezado(p, d);
        // Taller than a page's body: it starts where it is and goes on over
        // the next pages.
        const double cuerpo = limite_ - arriba - (tabla && &b != &tabla->cabecera ? tabla->cabecera.Alto() : 0.0);
        if (alto > cuerpo + 0.01) {
            Reparta(std::move(prueba.trazos), alto, y_ <= arriba + 0.01, otraPagina);
            return;
        }
        // A band whose drawing ends within the room left (the closing rule
        // of a table whose last page is full, a row whose blank room below
        // its rule is all that does not fit) stays on this page: a page is
        // never begun for room that shows nothing.
        const bool cabe = reserva <= 0 && y_ > arriba + 0.01 && y_ + Tinta(prueba.trazos) <= limite_ + 0.01;
        if (cabe && y_ + alto > limite_ + 0.01) {
            for (Trazo& t : prueba.trazos) {
                t.r.translate(0, y_);
                if (Recorte(t, limite_)) Actual().trazos.push_back(std::move(t));
            }
            Marque(y_, limite_);
            y_ = limite_;
            return;
        }
        if (y_ + alto + reserva > limite_ + 0.01 && y_ > arriba + 0.01) otraPagina();
        if (y_ + alto > limite_ + 0.01) {
            Reparta(std::move(prueba.trazos), alto, true, otraPagina);
            return;
        }
        for (Trazo& t : prueba.trazos) {
            t.r.translate(0, y_);
            Actual().trazos.push_back(std::move(t));
        }
        Marque(y_, y_ + alto);
        y_ += alto;
    }

    // How far down a band laid out from 0 draws something: its texts'
    // boxes, pictures, lines, and boxes with a fill or a border.
    static double Tinta(const std::vector<Trazo>& trazos) {
        double r = 0;
        for (const Trazo& t : trazos) {
            const bool dibuja = t.clase == Trazo::Clase::Linea || (t.clase == Trazo::Clase::Texto && !t.texto.isEmpty()) ||
                                (t.clase == Trazo::Clase::Imagen && !t.imagen.isNull()) ||
                                (t.clase == Trazo::Clase::Rectangulo && (t.conFondo || t.conBorde));
            if (dibuja) r = std::max(r, std::max(t.r.top(), t.r.bottom()));
        }
        return r;
    }

    // A band taller than the room of a whole page, placed piece by piece
    // on as many pages as it needs (RepartaBanda).
    template <class OtraPagina>
    void Reparta(std::vector<Trazo> trazos, double alto, bool fresca, OtraPagina otraPagina) {
        const CuerpoEnCurso cuerpo{y_, limite_, [this]() -> Pagina& { return Actual(); },
                                   [this](double y0, double y1) { Marque(y0, y1); }, otraPagina};
        RepartaBanda(std::move(trazos), alto, fresca, cuerpo);
    }

    // The room the closing band of table `t` draws in below its last row
    // `fila` (its ink, not its blank room); none when it could not stand
    // on one page with the table's header and that row anyway.
    double AltoDelCierre(const Plantilla& p, const DatosReporte& d, const TablaPlantilla& t, const TablaDatos& td,
                         const std::vector<Valor>& fila) {
        if (t.cierre.elementos.empty()) return 0.0;
        Pagina& prueba = borrador_;
        prueba.trazos.clear();
        prueba.horizontal = p.horizontal;
        Coloque(prueba, p, d, t.cierre, 0, &td, &fila);
        const double tinta = Tinta(prueba.trazos);
        prueba.trazos.clear();
        const double cuerpo = limite_ - MargenHoja - AltoEncabezado(p, d);
        return tinta + t.cabecera.Alto() + t.detalle.Alto() < cuerpo ? tinta : 0.0;
    }

    void Flujo(const Plantilla& p, const DatosReporte& d, bool nueva, int indice) {
        if (nueva || doc_.paginas.empty()) NuevaPagina(p, d);
        if (!solo_) Bloque(p, d, p.inicio, nullptr, nullptr, nullptr);
        for (std::size_t ti = 0; ti < p.tablas.size(); ++ti) {
            const TablaPlantilla& t = p.tablas[ti];
            if (solo_ && static_cast<int>(ti) != solo_->tabla) continue;
            const auto it = d.find(t.nombre.toLower());
            static const TablaDatos vacia;
            const TablaDatos& td = it != d.end() ? it->second : vacia;
            const int filas = static_cast<int>(td.filas.size());
            const int primera = solo_ ? std::clamp(solo_->primera, 0, filas) : 0;
            const int ultima = solo_ ? std::clamp(solo_->ultima, primera - 1, filas - 1) : filas - 1;
            const int campoGrupo = solo_ || t.grupo.isEmpty() ? -1 : td.Indice(t.grupo);
            // The header keeps the first row with it (and the closing band
            // too, where that row is the last).
            double conLaCabecera = 0.0;
            if (primera <= ultima) {
                conLaCabecera = t.detalle.Alto();
                if (primera == ultima) conLaCabecera += AltoDelCierre(p, d, t, td, td.filas[static_cast<std::size_t>(ultima)]);
            }
            Bloque(p, d, t.cabecera, &td, nullptr, &t, conLaCabecera);
            for (int f = primera; f <= ultima; ++f) {
                const auto& fila = td.filas[static_cast<std::size_t>(f)];
                if (campoGrupo >= 0) {
                    const QString clave = Texto(fila[static_cast<std::size_t>(campoGrupo)], {});
                    if (grupoAbierto_ >= 0 && doc_.grupos[static_cast<std::size_t>(grupoAbierto_)].clave == clave) {
                        doc_.grupos[static_cast<std::size_t>(grupoAbierto_)].ultima = f;
                    } else {
                        doc_.grupos.push_back({indice, static_cast<int>(ti), f, f, t.grupo, clave, t.rotulo, {}});
                        grupoAbierto_ = static_cast<int>(doc_.grupos.size()) - 1;
                    }
                }
                // The last row keeps the table's closing band (its rule, a
                // legend) on its page: a page never holds the closing band
                // under the repeated headings alone.
                Bloque(p, d, t.detalle, &td, &fila, &t, f == ultima ? AltoDelCierre(p, d, t, td, fila) : 0.0);
                if (avisoFilas_) AviseFilaHecha();
            }
            grupoAbierto_ = -1;
            Bloque(p, d, t.cierre, &td, primera > ultima ? nullptr : &td.filas[static_cast<std::size_t>(ultima)], &t);
        }
        if (!solo_) Bloque(p, d, p.final, nullptr, nullptr, nullptr);
    }
};

}  // namespace

namespace {

// Every template's data is there: the report's and each subreport's.
void RevisarDatos(const Plantilla& p, const std::vector<DatosReporte>& datos) {
    if (datos.size() < p.subreportes.size() + 1)
        throw ErrorReporte(ErrorTablaReporte, QStringLiteral("Faltan los datos de un subreporte de %1.").arg(p.nombre));
}

}  // namespace

Documento Componga(const Plantilla& p, const std::vector<DatosReporte>& datos, const GrupoDocumento* grupo,
                   const AvisoProgreso& avisoFilas) {
    Documento doc;
    doc.titulo = grupo ? grupo->Nombre() : p.titulo;
    RevisarDatos(p, datos);
    Compositor c(doc);
    if (avisoFilas && !grupo) c.AviseFilas(p, datos, avisoFilas);
    c.Plantillas(p, datos, grupo);
    return doc;
}

std::size_t RecorraPaginas(const Plantilla& p, const std::vector<DatosReporte>& datos, std::size_t total,
                           const std::function<bool(const Pagina&, std::size_t)>& entregue, ImagenesReporte* imagenes,
                           const AvisoProgreso& avisoFilas, RecorridoPaginas* recorrido) {
    RevisarDatos(p, datos);
    Documento doc;
    Compositor c(doc);
    c.EntregueCadaPagina(entregue, total, imagenes, recorrido && recorrido->soloCuerpo);
    if (avisoFilas) c.AviseFilas(p, datos, avisoFilas);
    try {
        c.Plantillas(p, datos, nullptr);
    } catch (const Compositor::Detenida&) {
    }
    if (recorrido) {
        recorrido->plantillas = c.PlantillasDePaginas(p);
        recorrido->grupos = std::move(doc.grupos);
    }
    return doc.paginas.size();
}

void CierrePagina(const Plantilla& p, const std::vector<DatosReporte>& datos, int plantilla, std::size_t k,
                  std::size_t total, Pagina& pg) {
    RevisarDatos(p, datos);
    const int i = std::clamp(plantilla, 0, static_cast<int>(p.subreportes.size()));
    const Plantilla& t = i == 0 ? p : *p.subreportes[static_cast<std::size_t>(i - 1)];
    Documento doc;
    Compositor c(doc);
    c.Cierre(pg, t, datos[static_cast<std::size_t>(i)], k, total);
}

}  // namespace orv::reportes
