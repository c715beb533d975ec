// TablaResultados.cpp — storage of one grid fill.
#include "TablaResultados.h"

#include <stdexcept>

namespace orv::analisis {

void TablaResultados::Redimensionar(int columnas, int filas) {
    columnas_ = columnas < 0 ? 0 : columnas;
    filas_ = filas < 0 ? 0 : filas;
    celdas_.assign(static_cast<std::size_t>(columnas_ + 1) * static_cast<std::size_t>(filas_), CeldaTabla{});
    uniones.clear();
    lineas.clear();
    columnaActiva = filaActiva = 0;
}

CeldaTabla& TablaResultados::En(int columna, int fila) {
    if (columna < 0 || columna > columnas_ || fila < 1 || fila > filas_)
        throw std::out_of_range("TablaResultados: celda fuera de la tabla");
    return celdas_[static_cast<std::size_t>(fila - 1) * static_cast<std::size_t>(columnas_ + 1) +
                   static_cast<std::size_t>(columna)];
}

const CeldaTabla& TablaResultados::En(int columna, int fila) const {
    return const_cast<TablaResultados*>(this)->En(columna, fila);
}

void TablaResultados::PonerTexto(int columna, int fila, const QString& texto) {
    CeldaTabla& c = En(columna, fila);
    c.clase = CeldaTabla::Clase::Texto;
    c.texto = texto;
}

void TablaResultados::PonerNumero(int columna, int fila, double numero) {
    CeldaTabla& c = En(columna, fila);
    c.clase = CeldaTabla::Clase::Numero;
    c.numero = numero;
    c.texto.clear();
}

void TablaResultados::PonerNumeroPositivo(int columna, int fila, double numero) {
    if (numero > 0.0)
        PonerNumero(columna, fila, numero);
    else
        PonerTexto(columna, fila, QString());
}

QString ConPulgadas(const QString& etiqueta) {
    return etiqueta + QLatin1Char('"');
}

}  // namespace orv::analisis
