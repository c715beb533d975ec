// NumerosImpresos.h — the numbers with decimals a printed report shows, as
// pdftotext reads them, and those its document's number fields print: so
// that a spreadsheet printed by another program is checked against the PDF.
#pragma once

#include "reports/motor/Documento.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <map>

namespace orv::pruebas {

using Cuenta = std::map<QString, int>;

// The numbers with decimals a text prints with a decimal comma ("3,827",
// "-1.234,56"), each with how many times it is printed.
inline Cuenta Decimales(const QString& texto) {
    static const QRegularExpression numero(QStringLiteral("(?<![\\d.,])-?\\d{1,3}(?:\\.\\d{3})*,\\d+(?![\\d,])"));
    Cuenta r;
    for (auto it = numero.globalMatch(texto); it.hasNext();) ++r[it.next().captured(0)];
    return r;
}

// The numbers of the document's number fields, as the page prints them:
// the body's (a table's header repeated on a following page left out, as
// the spreadsheet has it once).
inline Cuenta NumerosDelCuerpo(const orv::reportes::Documento& doc) {
    Cuenta r;
    for (const orv::reportes::Pagina& pg : doc.paginas)
        for (const orv::reportes::Trazo& t : pg.trazos)
            if (t.esNumero && !t.repetido && t.zona == orv::reportes::Trazo::Zona::Cuerpo)
                for (const auto& [n, k] : Decimales(t.texto)) r[n] += k;
    return r;
}

inline QString Muestra(const Cuenta& c) {
    QStringList l;
    for (const auto& [n, k] : c) l << QStringLiteral("%1 x%2").arg(n).arg(k);
    return l.join(QStringLiteral(", "));
}

}  // namespace orv::pruebas
