// IndiceExcel.cpp — the index sheet that opens both analysis workbooks.
#include "IndiceExcel.h"

#include "platform/Entorno.h"

namespace orv {

using namespace excel;

namespace {

struct EntradaIndice {
    const char* texto;
    const char* destino;
};

const EntradaIndice EntradasEdificacion[] = {
    {"PREDIMENSIONADO DE LOS RAMALES", "'PREDIMENSIONADO'!C12"},
    {"TABLA DE UNIDADES DE GASTO Y GASTO PROBABLE", "'UNIDADES DE GASTO'!D12"},
    {"LONGITUDES EQUIVALENTES POR CONEXIONES Y REDUCCIONES", "'LONGITUDES EQUIVALENTES'!D12"},
    {"PÉRDIDAS EN LOS RAMALES Y PRESIONES DISPONIBLES EN LOS NODOS", "'PERDIDAS Y PRESIONES'!E12"},
};

const EntradaIndice EntradasAcueducto[] = {
    {"RESULTADO DEL ANÁLIIS DE LOS TRAMOS", "'RESULTADOS RAMALES'!C12"},
    {"RESULTADO DEL ANÁLISIS DE LOS NODOS", "'RESULTADOS NODOS'!C11"},
};

}  // namespace

QString LineaProducto(const EstadoExcel& estado, const QString& producto) {
    QString t = producto + QLatin1Char(' ') + ElEntorno().TextoEdicion;
    if (estado.ImprimirFechaExcel != 0) t += QStringLiteral("\nFecha: ") + estado.FechaExcel;
    return t;
}

HojaExcel& ColoqueHojaResultados(LibroExcel& libro, EstadoExcel& estado, const QString& nombre) {
    ++estado.NumeroHojaExcel;
    HojaExcel& h = libro.AgregueHoja(nombre);
    h.OculteCuadricula();
    h.AltoFilas(20);
    return h;
}

void ImprimaComoTabla(HojaExcel& hoja, int encabezado1, int encabezado2, int ultimaFila, int ultimaColumna) {
    hoja.PaginaHorizontal();
    hoja.AjusteAPaginas(1, 0);
    hoja.RepitaFilas(encabezado1, encabezado2);
    hoja.AreaImpresion(QStringLiteral("B1:") + Direccion(std::max(ultimaFila, encabezado2), ultimaColumna));
}

void ColoqueRetorno(HojaExcel& hoja, const EstadoExcel& estado, const QString& celda) {
    hoja.Centre(celda);
    hoja.Subraye(celda);
    hoja.ColorLetra(celda, 25);
    hoja.Hipervinculo(celda, QStringLiteral("'INDICE GENERAL'!B") + QString::number(estado.NumeroHojaExcel + 7),
                      QStringLiteral("Retorno"));
}

void ColoqueIndiceExcel(LibroExcel& libro, EstadoExcel& estado, LibroAnalisis cual, const QString& proyecto,
                        const QString& calculista) {
    const bool edificacion = cual == LibroAnalisis::Edificacion;
    HojaExcel& h = ColoqueHojaResultados(libro, estado, QStringLiteral("INDICE GENERAL"));

    const double altos[] = {20, 28, 5, 20, 5, 20, 5};
    for (int f = 1; f <= 7; ++f) h.AltoFila(f, altos[f - 1]);
    if (edificacion) {
        h.AltoFila(8, 28);
        for (int f = 9; f <= 12; ++f) h.AltoFila(f, 24);
    } else {
        for (int f = 8; f <= 10; ++f) h.AltoFila(f, 22);
    }

    const QString cabecera = edificacion ? QStringLiteral("C2:D2") : QStringLiteral("C2:E2");
    h.Combine(cabecera);
    h.Tamano(cabecera, 9);
    h.Centre(cabecera);
    h.Escriba(QStringLiteral("C2"), LineaProducto(estado, edificacion ? QStringLiteral("Orv-Miravel")
                                                                      : QStringLiteral("Orv-Zuruvodera")));
    if (estado.ImprimirFechaExcel != 0) h.Ajuste(cabecera);

    h.Fuente(QStringLiteral("B2"), 13, true);
    h.Ajuste(QStringLiteral("B2"));
    h.Bloquee(QStringLiteral("B2"));
    h.Escriba(QStringLiteral("B2"), ElEntorno().UsuarioPrograma);

    const QString lineaProyecto = edificacion ? QStringLiteral("B4:K4") : QStringLiteral("B4:E4");
    h.Combine(lineaProyecto);
    h.AlineeH(lineaProyecto, AlineacionH::Izquierda);
    h.AlineeV(lineaProyecto, AlineacionV::Centro);
    h.Tamano(lineaProyecto, 10);
    h.Escriba(QStringLiteral("B4"), QStringLiteral("PROYECTO: ") + proyecto);

    const QString lineaCalculista = edificacion ? QStringLiteral("B6:F6") : QStringLiteral("B6");
    h.Combine(lineaCalculista);
    h.AlineeH(lineaCalculista, AlineacionH::Izquierda);
    h.AlineeV(lineaCalculista, AlineacionV::Centro);
    h.Tamano(lineaCalculista, 10);
    h.Escriba(QStringLiteral("B6"), QStringLiteral("CALCULISTA: ") + calculista);

    const QString titulo = QStringLiteral("B8:D8");
    h.Centre(titulo);
    h.Combine(titulo);
    h.Fuente(titulo, 12, true);
    if (estado.CeldasEnColores == 1) h.Relleno(titulo, 40);
    h.Escriba(QStringLiteral("B8"), edificacion
                                        ? QStringLiteral("ÍNDICE GENERAL DEL ANÁLISIS Y DISEÑO DE LA RED DE MIRAVEL")
                                        : QStringLiteral("ÍNDICE GENERAL DEL ANÁLISIS DE LA RED DE ACUEDUCTOS"));
    h.Caja(titulo);

    h.AnchoColumna(1, 8);
    h.AnchoColumna(2, 70);

    int fila = 9;
    auto entrada = [&h, &fila](const EntradaIndice& e) {
        const QString r = QStringLiteral("B%1:D%1").arg(fila);
        h.AlineeH(r, AlineacionH::Izquierda);
        h.AlineeV(r, AlineacionV::Centro);
        h.Combine(r);
        h.Caja(r);
        h.Hipervinculo(QStringLiteral("B%1").arg(fila), QString::fromUtf8(e.destino), QString::fromUtf8(e.texto));
        ++fila;
    };
    if (edificacion)
        for (const EntradaIndice& e : EntradasEdificacion) entrada(e);
    else
        for (const EntradaIndice& e : EntradasAcueducto) entrada(e);
    // The index prints on one landscape page, its widest line (the project's) whole.
    h.PaginaHorizontal();
    h.AjusteAPaginas(1, 1);
    h.AreaImpresion(QStringLiteral("B1:") + Direccion(fila - 1, LeaRango(lineaProyecto).col2));
    h.Seleccione(QStringLiteral("B9"));
}

}  // namespace orv
