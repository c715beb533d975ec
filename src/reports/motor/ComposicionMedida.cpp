// ComposicionMedida.cpp — measuring, breaking and cutting the report's texts.
#include "ComposicionMedida.h"

#include "Composicion.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace orv::reportes {

namespace medida {

namespace {
std::atomic<qint64> recorridos{0};
}  // namespace

void CuenteCaracteres(qsizetype n) { recorridos.fetch_add(n, std::memory_order_relaxed); }
qint64 CaracteresRecorridos() { return recorridos.load(std::memory_order_relaxed); }

const MetricasFuente& Metricas(double letra, bool negrita, bool cursiva) {
    static QImage lienzo = [] {
        QImage i(4, 4, QImage::Format_ARGB32);
        i.setDotsPerMeterX(2835);   // 72 dpi
        i.setDotsPerMeterY(2835);
        return i;
    }();
    static std::unordered_map<long long, std::unique_ptr<MetricasFuente>> cache;
    const long long clave = std::llround(letra * 100) * 4 + (negrita ? 2 : 0) + (cursiva ? 1 : 0);
    auto it = cache.find(clave);
    if (it != cache.end()) return *it->second;
    QFont f(QString::fromLatin1(FamiliaReportes));
    f.setPointSizeF(letra);
    f.setBold(negrita);
    f.setItalic(cursiva);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferNoShaping);   // no ligatures: the PDF text reads as typed
    return *cache.emplace(clave, std::make_unique<MetricasFuente>(f, &lienzo)).first->second;
}

QStringList Partir(const QString& texto, double letra, bool negrita, bool cursiva, double ancho) {
    QStringList r;
    CuenteCaracteres(texto.size());
    const MetricasFuente& fm = Metricas(letra, negrita, cursiva);
    if (!texto.contains(QLatin1Char('\n')) && fm.horizontalAdvance(texto) <= ancho) return {texto};
    const double blanco = fm.Avances(QStringLiteral(" ")).front();
    const double marca = fm.Avances(MarcaContinuacion).front();
    // The advances of the word at hand alone: a text of any length needs
    // no more than its longest word's.
    std::vector<double> avances;
    for (const QString& parrafo : texto.split(QLatin1Char('\n'))) {
        const qsizetype largo = parrafo.size();
        QString linea;
        double anchoLinea = 0;
        for (qsizetype i = 0; i < largo;) {
            if (parrafo[i] == QLatin1Char(' ')) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < largo && parrafo[j] != QLatin1Char(' ')) ++j;
            fm.Avances(QStringView(parrafo).mid(i, j - i), avances);
            auto avance = [&avances, i](qsizetype k) { return avances[static_cast<std::size_t>(k - i)]; };
            // The word [i, j) after the line, when it fits.
            if (!linea.isEmpty()) {
                double w = anchoLinea + blanco;
                for (qsizetype k = i; k < j && w <= ancho; ++k) w += avance(k);
                if (w <= ancho) {
                    linea += QLatin1Char(' ');
                    linea += QStringView(parrafo).mid(i, j - i);
                    anchoLinea = w;
                    i = j;
                    continue;
                }
                r << linea;
            }
            // The word starts a line; too long for one, it is cut after the
            // last of its own hyphens that still fits (CorteTrasGuion), or
            // where none does after the last character that still fits with
            // the continuation mark (at least one), and goes on on the next
            // line: its pieces read as one word, never as words of their own.
            const QStringView palabra = QStringView(parrafo).mid(i, j - i);
            qsizetype s = i;
            while (true) {
                double w = 0;
                qsizetype k = s;
                while (k < j && !(w + avance(k) > ancho)) w += avance(k++);
                if (k == j || j - s <= 1) {
                    if (k < j) w += avance(k);   // one character, wider than the line
                    linea = parrafo.mid(s, j - s);
                    anchoLinea = w;
                    break;
                }
                qsizetype guion = k - 1;
                while (guion > s && !libro::CorteTrasGuion(palabra, guion - i)) --guion;
                if (guion > s) {
                    r << parrafo.mid(s, guion + 1 - s);
                    s = guion + 1;
                    continue;
                }
                // The rest does not fit: the characters that fit before the mark.
                double conMarca = marca;
                qsizetype n = 0;
                while (s + n < j && !(conMarca + avance(s + n) > ancho))
                    conMarca += avance(s + n++);
                n = std::max<qsizetype>(1, n);
                if (parrafo[s + n - 1].isHighSurrogate() && s + n < j && parrafo[s + n].isLowSurrogate()) {
                    if (n > 1) --n;   // a pair is never cut in two
                    else ++n;
                }
                if (s + n >= j) {     // the pair was all that was left
                    linea = parrafo.mid(s, j - s);
                    anchoLinea = avance(s);
                    break;
                }
                r << parrafo.mid(s, n) + MarcaContinuacion;
                s += n;
            }
            i = j;
        }
        r << linea;
    }
    return r;
}

QString Unidas(const QString& lineas, QStringView texto) {
    QString r;
    CuenteCaracteres(lineas.size());
    r.reserve(lineas.size());
    bool comoElTexto = true;   // r is the start of `texto`
    const QStringList partes = lineas.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < partes.size(); ++i) {
        const QString& l = partes[i];
        const bool marca = i + 1 < partes.size() && l.endsWith(MarcaContinuacion);
        const QStringView parte = marca ? QStringView(l).chopped(MarcaContinuacion.size()) : QStringView(l);
        comoElTexto = comoElTexto && texto.mid(r.size(), parte.size()) == parte;
        r += parte;
        if (marca || i + 1 == partes.size()) continue;
        // A word broken after its own hyphen goes on with no blank.
        const bool guion = l.endsWith(QLatin1Char('-')) && comoElTexto && r.size() < texto.size() && texto[r.size()] != QLatin1Char(' ');
        if (!guion) {
            r += QLatin1Char(' ');
            comoElTexto = comoElTexto && r.size() <= texto.size() && texto[r.size() - 1] == QLatin1Char(' ');
        }
    }
    return r;
}

QString LineasCortadas(const QStringList& lineas, qsizetype k, double letra, bool negrita, bool cursiva, double ancho) {
    k = std::clamp<qsizetype>(k, 1, lineas.size());
    QStringList r = lineas.mid(0, k);
    QString& ultima = r.last();
    const MetricasFuente& fm = Metricas(letra, negrita, cursiva);
    const std::vector<double> avance = fm.Avances(ultima);
    double w = fm.Avances(MarcaCorte).front();
    qsizetype n = 0;
    while (n < ultima.size() && w + avance[static_cast<std::size_t>(n)] <= ancho) w += avance[static_cast<std::size_t>(n++)];
    if (n > 0 && n < ultima.size() && ultima[n - 1].isHighSurrogate()) --n;
    ultima = ultima.left(n) + MarcaCorte;
    return r.join(QLatin1Char('\n'));
}

QString Corto(const QString& texto, int largo) {
    if (largo <= 0 || texto.size() <= largo) return texto;
    qsizetype n = largo;
    if (texto[n - 1].isHighSurrogate()) --n;   // a pair is never cut in two
    return texto.left(n) + MarcaCorte;
}

double LetraDePalabras(const QString& texto, double letra, bool negrita, bool cursiva, double ancho) {
    auto mayor = [&](double l) {
        CuenteCaracteres(texto.size());
        const MetricasFuente& fm = Metricas(l, negrita, cursiva);
        double a = 0;
        for (const QStringView linea : QStringView(texto).split(QLatin1Char('\n')))
            for (const QStringView palabra : linea.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                a = std::max(a, fm.horizontalAdvance(palabra.toString()));
        return a;
    };
    const double a = mayor(letra);
    if (a <= ancho) return letra;
    const double minima = LetraMinima(letra, 0.5);
    double l = std::max(minima, letra * ancho / a);
    while (l > minima && mayor(l) > ancho) l = std::max(minima, l - 0.1);
    return l;
}

double AltoLineas(qsizetype n, double letra, bool negrita, bool cursiva) {
    return static_cast<double>(n) * Metricas(letra, negrita, cursiva).lineSpacing() + 2;
}

qsizetype LineasQueCaben(const Trazo& t, double tope) {
    const double ls = Metricas(t.letra, t.negrita, t.cursiva).lineSpacing();
    return static_cast<qsizetype>(std::floor((tope - t.r.top() - 2 + 1e-6) / ls));
}

bool Recorte(Trazo& t, double tope) {
    const double arriba = std::min(t.r.top(), t.r.bottom());
    const double abajo = std::max(t.r.top(), t.r.bottom());
    if (abajo <= tope + 0.01) return true;
    if (arriba >= tope - 0.01) return false;
    switch (t.clase) {
        case Trazo::Clase::Linea: {
            // The lower end moves up along the line to `tope`.
            QPointF a = t.r.topLeft(), b = t.r.bottomRight();
            if (a.y() > b.y()) std::swap(a, b);
            b = QPointF(a.x() + (b.x() - a.x()) * (tope - a.y()) / (b.y() - a.y()), tope);
            t.r = QRectF(a, b);
            return true;
        }
        case Trazo::Clase::Rectangulo:
        case Trazo::Clase::Imagen:
            t.r = QRectF(QPointF(t.r.left(), arriba), QPointF(t.r.right(), tope)).normalized();
            return true;
        case Trazo::Clase::Texto: {
            t.r = QRectF(QPointF(t.r.left(), arriba), QPointF(t.r.right(), tope)).normalized();
            if (t.texto.isEmpty()) return true;
            CuenteCaracteres(t.texto.size());
            const QStringList lineas = t.texto.split(QLatin1Char('\n'));
            const qsizetype k = LineasQueCaben(t, tope);
            if (k >= lineas.size()) return true;
            // The text cut short keeps the whole as its own (FuenteDeLineas).
            if (t.fuente.isEmpty()) t.fuente = t.texto;
            t.texto = k < 1 ? QString() : LineasCortadas(lineas, k, t.letra, t.negrita, t.cursiva, std::max(1.0, t.r.width() - 2 * Relleno));
            FuenteDeLineas(t);
            t.ancho = -1;
            t.esNumero = false;
            return true;
        }
    }
    return true;
}

}  // namespace medida

double AnchoTexto(const QString& texto, double letra, bool negrita, bool cursiva) {
    return medida::Metricas(letra, negrita, cursiva).horizontalAdvance(texto);
}

}  // namespace orv::reportes
