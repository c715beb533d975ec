// orv-mkprograma: makes, at build time, the files of the program folder
// that are drawn or typeset rather than written by hand.
//
//   orv-mkprograma tapiz SALIDA.jpg                    the default wallpaper
//   orv-mkprograma ayuda TEMAS.txt INDICE.html CARPETA the help: contents page + a page per topic
//   orv-mkprograma pdf TEMAS.txt SALIDA.pdf            a PDF document of the same text
//
// Run with QT_QPA_PLATFORM=offscreen.  TEMAS.txt: "@ title", paragraphs,
// "= chapter", "== id | topic title", paragraphs (blank-line separated).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRadialGradient>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

// Turns one plain-text source into linked HTML pages or a PDF, or paints a JPEG picture, according
// to the first argument. For the text outputs, Leer fills a Documento, a tree of chapters, topics
// and paragraphs in source order, and Ayuda and Pdf walk that tree to build escaped HTML. Ayuda
// saves its pages through Pagina and Escribir, while Pdf hands one long HTML string to Qt's text
// layout. Tapiz uses none of this and paints back to front. All three return 0 or 1, which main
// passes on as the exit code.
struct Tema {
    // Id becomes the topic's file name and link target, so it must be unique and valid in a path;
    // a repeated one overwrites the earlier page.
    QString Id, Titulo;
    QStringList Parrafos;
};
struct Capitulo {
    QString Titulo;
    QList<Tema> Temas;
};
struct Documento {
    QString Titulo;
    // Also receives paragraphs found between a chapter heading and its first topic, so they appear
    // at the front of the output, not under that chapter.
    QStringList Introduccion;
    QList<Capitulo> Capitulos;
};

// Works in one pass, with destino pointing at the list that takes the next finished paragraph. It
// appends to d, so callers pass a fresh one. False means the file could not be opened; an empty
// file gives true and an empty document.
bool Leer(const QString& ruta, Documento& d) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QStringList* destino = &d.Introduccion;
    QString parrafo;
    // Captures destino by reference, so a paragraph goes to whatever list is current when it is
    // closed.
    auto cerrar = [&] {
        if (!parrafo.trimmed().isEmpty()) destino->append(parrafo.trimmed());
        parrafo.clear();
    };
    for (const QString& linea : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (linea.startsWith(QLatin1String("@ "))) {
            d.Titulo = linea.mid(2).trimmed();
        } else if (linea.startsWith(QLatin1String("== "))) {
            // The pending paragraph is stored before anything is appended: appending may move the
            // lists in memory, and destino is only valid again once it is reassigned below.
            cerrar();
            // A topic that comes before any chapter gets a chapter with an empty title to hold it.
            if (d.Capitulos.isEmpty()) d.Capitulos.append({QString(), {}});
            Tema t;
            t.Id = linea.mid(3).section(QLatin1Char('|'), 0, 0).trimmed();
            // Takes everything after the first bar, so "== a | b | c" gives Id "a" and title "b |
            // c".
            t.Titulo = linea.section(QLatin1Char('|'), 1).trimmed();
            d.Capitulos.last().Temas.append(t);
            destino = &d.Capitulos.last().Temas.last().Parrafos;
        } else if (linea.startsWith(QLatin1String("= "))) {
            cerrar();
            d.Capitulos.append({linea.mid(2).trimmed(), {}});
            destino = &d.Introduccion;   // until the first topic
        } else if (linea.trimmed().isEmpty()) {
            cerrar();
        } else {
            parrafo += (parrafo.isEmpty() ? QString() : QStringLiteral(" ")) + linea.trimmed();
        }
    }
    // The text may end without a blank line, which would otherwise lose the last paragraph.
    cerrar();
    return true;
}

const char* Estilo =
    "body { font-family: 'DejaVu Sans', Arial, sans-serif; margin: 2em auto; max-width: 52em; color: #1d2733; }"
    " h1 { color: #1d4f8c; border-bottom: 2px solid #1d4f8c; } h2 { color: #1d4f8c; margin-top: 1.4em; }"
    " a { color: #1d4f8c; } li { margin: 0.25em 0; } .nav { font-size: 90%; }";

// titulo is escaped here, but cuerpo must already be HTML. The three values go in through a single
// arg call, so percent signs inside them, such as "90%" in the style or "%1" in a topic, are not
// taken as placeholders.
QString Pagina(const QString& titulo, const QString& cuerpo) {
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\"><title>%1</title>"
                          "<style>%2</style></head><body>\n%3\n</body></html>\n")
        .arg(titulo.toHtmlEscaped(), QString::fromLatin1(Estilo), cuerpo);
}

QString Parrafos(const QStringList& l) {
    QString s;
    for (const QString& p : l) s += QStringLiteral("<p>%1</p>\n").arg(p.toHtmlEscaped());
    return s;
}

// QSaveFile writes to a temporary file that replaces ruta at commit, so a failure leaves an
// existing file as it was. An earlier write error also makes commit return false.
bool Escribir(const QString& ruta, const QString& texto) {
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(texto.toUtf8());
    return f.commit();
}

// Topic pages are written while the contents list is being built, and the index comes last. A
// failure stops at once and leaves the pages already written.
int Ayuda(const QString& fuente, const QString& indice, const QString& carpeta) {
    Documento d;
    if (!Leer(fuente, d)) return 1;
    QDir().mkpath(carpeta);
    // Links are relative so the help can be moved as a whole: with index /x/ayuda.html and folder
    // /x/temas this gives "temas".
    const QString relativa = QFileInfo(indice).absoluteDir().relativeFilePath(QFileInfo(carpeta).absoluteFilePath());
    QString cuerpo = QStringLiteral("<h1>%1</h1>\n%2<h2>Contenido</h2>\n").arg(d.Titulo.toHtmlEscaped(), Parrafos(d.Introduccion));
    for (const Capitulo& c : d.Capitulos) {
        cuerpo += QStringLiteral("<h3>%1</h3>\n<ul>\n").arg(c.Titulo.toHtmlEscaped());
        for (const Tema& t : c.Temas) {
            cuerpo += QStringLiteral("<li><a href=\"%1/%2.html\">%3</a></li>\n").arg(relativa, t.Id, t.Titulo.toHtmlEscaped());
            // The link back climbs exactly one level, so carpeta has to be directly inside the
            // index's folder.
            const QString pagina = QStringLiteral("<p class=\"nav\"><a href=\"../%1\">Contenido</a> &rsaquo; %2</p>\n"
                                                  "<h1>%3</h1>\n%4")
                                       .arg(QFileInfo(indice).fileName(), c.Titulo.toHtmlEscaped(),
                                            t.Titulo.toHtmlEscaped(), Parrafos(t.Parrafos));
            if (!Escribir(QDir(carpeta).filePath(t.Id + QStringLiteral(".html")), Pagina(t.Titulo, pagina))) return 1;
        }
        cuerpo += QStringLiteral("</ul>\n");
    }
    return Escribir(indice, Pagina(d.Titulo, cuerpo)) ? 0 : 1;
}

// Chapters become h2 and topics h3 in one continuous text, so page breaks fall wherever the layout
// puts them.
int Pdf(const QString& fuente, const QString& salida) {
    Documento d;
    if (!Leer(fuente, d)) return 1;
    QString html = QStringLiteral("<h1>%1</h1>\n%2").arg(d.Titulo.toHtmlEscaped(), Parrafos(d.Introduccion));
    for (const Capitulo& c : d.Capitulos) {
        html += QStringLiteral("<h2>%1</h2>\n").arg(c.Titulo.toHtmlEscaped());
        for (const Tema& t : c.Temas) html += QStringLiteral("<h3>%1</h3>\n%2").arg(t.Titulo.toHtmlEscaped(), Parrafos(t.Parrafos));
    }
    QDir().mkpath(QFileInfo(salida).absolutePath());
    QPdfWriter pdf(salida);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    pdf.setTitle(d.Titulo);
    pdf.setCreator(QStringLiteral("Orv-Miravel"));
    QTextDocument doc;
    // Must be set before setHtml, because the style sheet is applied while the HTML is parsed.
    doc.setDefaultStyleSheet(QStringLiteral("h1 { color: #1d4f8c; } h2 { color: #1d4f8c; } p { margin-bottom: 6px; }"));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(10);
    doc.setDefaultFont(f);
    doc.setHtml(html);
    doc.print(&pdf);
    // print returns nothing, so success is judged by the output file not being empty.
    return QFileInfo(salida).size() > 0 ? 0 : 1;
}

// The default wallpaper: a building's water network over a deep blue whose
// edges fade into the colour of the main window's panel, so the picture
// blends in on screens larger than itself.
int Tapiz(const QString& salida) {
    const int W = 1280, H = 760;
    const QColor panel(38, 52, 72);
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The image starts with undefined pixels; this opaque fill covers them all before any
    // translucent layer is blended on top.
    QLinearGradient fondo(0, 0, W * 0.4, H);
    fondo.setColorAt(0, QColor(12, 40, 84));
    fondo.setColorAt(0.6, QColor(22, 78, 140));
    fondo.setColorAt(1, QColor(36, 112, 170));
    p.fillRect(img.rect(), fondo);
    QRadialGradient brillo(W * 0.7, H * 0.4, W * 0.5);
    brillo.setColorAt(0, QColor(255, 255, 255, 40));
    brillo.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), brillo);

    // Faint grid, as on a drawing sheet.
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    for (int x = 0; x < W; x += 32) p.drawLine(x, 0, x, H);
    for (int y = 0; y < H; y += 32) p.drawLine(0, y, W, y);

    // The building: floors, an elevated tank, a riser and branches to fixtures.
    const QRectF edificio(720, 170, 400, 520);
    p.setPen(QPen(QColor(200, 225, 245, 140), 2.5));
    p.setBrush(QColor(255, 255, 255, 16));
    p.drawRect(edificio);
    const int pisos = 4;
    for (int i = 1; i < pisos; ++i) {
        // Storeys are 520 / 4 = 130 high, so the inner floor lines fall at 300, 430 and 560.
        const double y = edificio.top() + i * edificio.height() / pisos;
        p.drawLine(QPointF(edificio.left(), y), QPointF(edificio.right(), y));
    }
    // The path is left open: the brush fills the triangle, but no line is stroked along its base.
    QPainterPath techo;
    techo.moveTo(edificio.left() - 16, edificio.top());
    techo.lineTo(edificio.center().x(), edificio.top() - 60);
    techo.lineTo(edificio.right() + 16, edificio.top());
    p.drawPath(techo);
    p.setBrush(QColor(120, 190, 240, 120));
    p.drawRoundedRect(QRectF(960, 60, 110, 62), 14, 14);
    p.setPen(QPen(QColor(200, 225, 245, 140), 2.5));
    p.drawLine(QPointF(975, 122), QPointF(975, 150));
    p.drawLine(QPointF(1055, 122), QPointF(1055, 150));

    const QColor agua(110, 200, 255);
    const double xm = 770;
    p.setPen(QPen(agua, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The pipe leaves the middle of the tank's underside (960 + 110 / 2 = 1015), runs left at 140
    // and drops to 670.
    p.drawLine(QPointF(1015, 122), QPointF(1015, 140));
    p.drawLine(QPointF(1015, 140), QPointF(xm, 140));
    p.drawLine(QPointF(xm, 140), QPointF(xm, edificio.bottom() - 20));
    for (int i = 0; i < pisos; ++i) {
        // 0.74 puts the branch low in its storey: 266.2 on the top one, 33.8 above the floor line
        // at 300.
        const double y = edificio.top() + (i + 0.74) * edificio.height() / pisos;
        // Set again for each storey because the fixture loop leaves the painter without a pen.
        p.setPen(QPen(agua, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(xm, y), QPointF(edificio.right() - 40, y));
        for (int k = 0; k < 4; ++k) {
            // The last fixture is at 770 + 75 + 3 * 78 = 1079, just inside the branch's end at
            // 1080.
            const double x = xm + 75 + k * 78;
            p.setPen(QPen(agua, 3));
            p.drawLine(QPointF(x, y), QPointF(x, y - 34));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(190, 235, 255));
            p.drawEllipse(QPointF(x, y - 40), 8, 8);
        }
        p.setBrush(QColor(255, 210, 80));
        p.drawEllipse(QPointF(xm, y), 8.5, 8.5);
    }

    // A few drops.
    const double gotas[][3] = {{130, 560, 16}, {215, 610, 11}, {300, 545, 20}, {395, 625, 13},
                               {470, 570, 9},  {545, 640, 17}, {610, 585, 11}};
    // Each row is centre x, centre y and radius. For {130, 560, 16} the tip is at 560 - 35.2 =
    // 524.8 and the bottom at 576.
    for (const auto& g : gotas) {
        const double x = g[0], y = g[1], r = g[2];
        QPainterPath gota;
        gota.moveTo(x, y - 2.2 * r);
        gota.cubicTo(x + r * 0.6, y - r, x + r, y - r * 0.3, x + r, y);
        // Starts at the right, where the first curve ended; the negative sweep runs clockwise
        // through the bottom. A positive one would cut across the top.
        gota.arcTo(QRectF(x - r, y - r, 2 * r, 2 * r), 0, -180);
        gota.cubicTo(x - r, y - r * 0.3, x - r * 0.6, y - r, x, y - 2.2 * r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(160, 220, 255, 90));
        p.drawPath(gota);
    }

    // Name and subject.
    QFont titulo(QStringLiteral("DejaVu Sans"));
    titulo.setBold(true);
    titulo.setPixelSize(84);
    p.setFont(titulo);
    // The shadow is drawn first, 4 pixels right and down, so the white text covers it.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QPointF(84, 244), QStringLiteral("Orv-Miravel"));
    p.setPen(Qt::white);
    p.drawText(QPointF(80, 240), QStringLiteral("Orv-Miravel"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(30);
    p.setFont(sub);
    p.setPen(QColor(200, 230, 255));
    p.drawText(QPointF(84, 294), QStringLiteral("y Zuruvodera 2024"));
    sub.setPixelSize(22);
    // The painter keeps its own copy of the font, so the new size counts only after setting it
    // again.
    p.setFont(sub);
    p.setPen(QColor(230, 240, 250, 220));
    p.drawText(QPointF(84, 356), QStringLiteral("Análisis y Diseño de Redes de Agua Potable"));
    p.drawText(QPointF(84, 388), QStringLiteral("de Edificaciones y Acueductos Urbanos"));

    // Edges fade into the panel's colour.
    const int borde = 90;
    // a lies on the image's edge, where the panel colour is solid, and b is inward, where it
    // vanishes. It has to run after all the drawing so that lines and drops fade too.
    auto desvanecer = [&](QPointF a, QPointF b, QRectF zona) {
        QLinearGradient g(a, b);
        g.setColorAt(0, panel);
        QColor transparente = panel;
        transparente.setAlpha(0);
        g.setColorAt(1, transparente);
        p.fillRect(zona, g);
    };
    desvanecer(QPointF(W, 0), QPointF(W - borde, 0), QRectF(W - borde, 0, borde, H));
    desvanecer(QPointF(0, H), QPointF(0, H - borde), QRectF(0, H - borde, W, borde));
    // The top strip is half as deep, 45 pixels, and the left edge gets none.
    desvanecer(QPointF(0, 0), QPointF(0, borde / 2.0), QRectF(0, 0, W, borde / 2.0));
    p.end();
    QDir().mkpath(QFileInfo(salida).absolutePath());
    return img.save(salida, "JPG", 88) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Fonts and text layout need the application object, so it exists before any command runs.
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() >= 3 && a[1] == QLatin1String("tapiz")) return Tapiz(a[2]);
    if (a.size() >= 5 && a[1] == QLatin1String("ayuda")) return Ayuda(a[2], a[3], a[4]);
    if (a.size() >= 4 && a[1] == QLatin1String("pdf")) return Pdf(a[2], a[3]);
    // Reached by an unknown command or too few arguments; exit code 2 tells this apart from 1, a
    // failed output.
    std::fprintf(stderr, "uso: orv-mkprograma tapiz|ayuda|pdf ...\n");
    return 2;
}
