// LectoresFlujo.h — the cells of an exported HTML page and of a rich-text
// file, read back for the tests: the HTML by Qt's HTML reader
// (QTextDocument), the RTF by a small reader of its rows, cell boundaries,
// cell shading and colour table.
#pragma once

#include <QRegularExpression>
#include <QRgb>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cctype>
#include <vector>

namespace orv::pruebas {

// ---- HTML ---------------------------------------------------------------------------------------

struct CeldaHtml {
    int tabla = 0;          // from 0, one table per report page
    int fila = 0, columna = 0, columnas = 1, filas = 1;
    QString texto;
    bool conFondo = false;
    QRgb fondo = 0;         // of the cell
    QRgb color = 0;         // of its first character
};

inline std::vector<CeldaHtml> CeldasHtml(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    std::vector<CeldaHtml> r;
    int n = 0;
    for (QTextFrame* marco : doc.rootFrame()->childFrames()) {
        auto* tabla = qobject_cast<QTextTable*>(marco);
        if (!tabla) continue;
        for (int f = 0; f < tabla->rows(); ++f)
            for (int c = 0; c < tabla->columns(); ++c) {
                const QTextTableCell celda = tabla->cellAt(f, c);
                if (celda.row() != f || celda.column() != c) continue;
                CeldaHtml x;
                x.tabla = n;
                x.fila = f;
                x.columna = c;
                x.columnas = celda.columnSpan();
                x.filas = celda.rowSpan();
                QTextCursor cur = celda.firstCursorPosition();
                cur.setPosition(celda.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                x.texto = cur.selectedText().replace(QChar(0x2029), QLatin1Char('\n')).replace(QChar(0x2028), QLatin1Char('\n'));
                const QBrush fondo = celda.format().background();
                x.conFondo = fondo.style() != Qt::NoBrush;
                x.fondo = fondo.color().rgb() & 0xFFFFFF;
                QTextCursor primero = celda.firstCursorPosition();
                primero.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
                x.color = primero.charFormat().foreground().color().rgb() & 0xFFFFFF;
                r.push_back(x);
            }
        ++n;
    }
    return r;
}

// The first cell whose text is `texto`, its lines joined by spaces (null
// when none).
template <class Celda>
const Celda* CeldaDe(const std::vector<Celda>& celdas, const QString& texto) {
    for (const Celda& c : celdas)
        if (c.texto.simplified() == texto) return &c;
    return nullptr;
}

// ---- RTF ----------------------------------------------------------------------------------------

struct CeldaRtf {
    int pagina = 0;         // sections before it
    int fila = 0;           // of the whole file, from 0
    int izquierda = 0, derecha = 0;   // twips from the margin
    QString texto;
    bool conFondo = false;
    QRgb fondo = 0;
    bool conBorde = false;
};

// The colour table: index 1.. (index 0, the automatic colour, is black).
inline std::vector<QRgb> ColoresRtf(const QByteArray& rtf) {
    std::vector<QRgb> r{0};
    const qsizetype i = rtf.indexOf("{\\colortbl;");
    if (i < 0) return r;
    const qsizetype fin = rtf.indexOf('}', i);
    static const QRegularExpression color(QStringLiteral("\\\\red(\\d+)\\\\green(\\d+)\\\\blue(\\d+);"));
    auto it = color.globalMatch(QString::fromLatin1(rtf.mid(i, fin - i)));
    while (it.hasNext()) {
        const auto m = it.next();
        r.push_back(qRgb(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) & 0xFFFFFF);
    }
    return r;
}

// The plain text of a piece of RTF: control words dropped, escapes read,
// pictures left out.
inline QString TextoRtf(QByteArray s) {
    // Pictures: {\pict ...}
    for (qsizetype i; (i = s.indexOf("{\\pict")) >= 0;) {
        const qsizetype fin = s.indexOf('}', i);
        s.remove(i, fin < 0 ? s.size() - i : fin - i + 1);
    }
    QString r;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '{' || c == '}' || c == '\n' || c == '\r') continue;
        if (c != '\\') {
            r += QLatin1Char(c);
            continue;
        }
        const char d = i + 1 < s.size() ? s[i + 1] : '\0';
        if (d == '\\' || d == '{' || d == '}') {
            r += QLatin1Char(d);
            ++i;
        } else if (d == '\'') {
            r += QChar(s.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
        } else {
            qsizetype j = i + 1;
            while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
            const QByteArray palabra = s.mid(i + 1, j - i - 1);
            const qsizetype k = j;
            if (j < s.size() && s[j] == '-') ++j;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            const QByteArray numero = s.mid(k, j - k);
            if (palabra == "u") {
                r += QChar(static_cast<char16_t>(static_cast<short>(numero.toInt())));
                if (j < s.size() && s[j] == '?') ++j;   // the fallback character
            } else if (palabra == "line") {
                r += QLatin1Char('\n');
            }
            if (j < s.size() && s[j] == ' ') ++j;
            i = j - 1;
        }
    }
    return r;
}

// Every cell of every table row of the file, with its boundaries, its
// shading (read through the colour table) and its text.
inline std::vector<CeldaRtf> CeldasRtf(const QByteArray& rtf) {
    const std::vector<QRgb> colores = ColoresRtf(rtf);
    std::vector<CeldaRtf> r;
    int pagina = 0, fila = 0;
    qsizetype i = 0;
    while (true) {
        const qsizetype inicio = rtf.indexOf("\\trowd", i);
        if (inicio < 0) break;
        // Sections closed before this row.
        for (qsizetype s = rtf.indexOf("\\sect", i); s >= 0 && s < inicio; s = rtf.indexOf("\\sect", s + 1))
            if (!std::isalpha(static_cast<unsigned char>((s + 5 < rtf.size() ? rtf.at(s + 5) : '\0')))) ++pagina;
        const qsizetype fin = rtf.indexOf("\\row", inicio + 6);
        const QByteArray x = rtf.mid(inicio, fin - inicio);
        i = fin + 4;
        const qsizetype pard = x.indexOf("\\pard");
        const QByteArray defs = x.left(pard);
        std::vector<CeldaRtf> celdas;
        int izquierda = 0;
        CeldaRtf actual;
        static const QRegularExpression palabra(QStringLiteral("\\\\([a-z]+)(-?\\d*)"));
        auto it = palabra.globalMatch(QString::fromLatin1(defs));
        while (it.hasNext()) {
            const auto m = it.next();
            const QString w = m.captured(1);
            const int n = m.captured(2).toInt();
            if (w == QLatin1String("clcbpat")) {
                actual.conFondo = true;
                actual.fondo = n >= 0 && static_cast<std::size_t>(n) < colores.size() ? colores[static_cast<std::size_t>(n)] : 0;
            } else if (w.startsWith(QLatin1String("clbrdr"))) {
                actual.conBorde = true;
            } else if (w == QLatin1String("cellx")) {
                actual.pagina = pagina;
                actual.fila = fila;
                actual.izquierda = izquierda;
                actual.derecha = n;
                izquierda = n;
                celdas.push_back(actual);
                actual = CeldaRtf{};
            }
        }
        // The contents, one per "\cell".
        QByteArray resto = x.mid(pard);
        std::size_t k = 0;
        for (qsizetype a = 0; k < celdas.size();) {
            qsizetype b = resto.indexOf("\\cell", a);
            while (b >= 0 && std::isalpha(static_cast<unsigned char>((b + 5 < resto.size() ? resto.at(b + 5) : '\0')))) b = resto.indexOf("\\cell", b + 1);
            if (b < 0) break;
            celdas[k++].texto = TextoRtf(resto.mid(a, b - a)).trimmed();
            a = b + 5;
        }
        r.insert(r.end(), celdas.begin(), celdas.end());
        ++fila;
    }
    return r;
}

}  // namespace orv::pruebas
