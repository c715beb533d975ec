// RevisionLibro.cpp — a workbook's rows and cells counted, its closing and
// read-back on a thread of their own, and why it was not written.
#include "RevisionLibro.h"

#include "platform/ArchivosTemporales.h"
#include "platform/HilosDeTrabajo.h"
#include "platform/NumerosEnFormaC.h"

#include <QDir>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <string>

namespace orv {

void CuentaHoja::Pase(lxw_row_t fila) {
    if (hay_ && fila == actual_) return;
    if (hay_ && fila < actual_) {
        // A row before the last: counted once among the others; its cells
        // cannot be told from those it had.
        enOrden_ = false;
        const std::uint32_t n = fila + 1;   // the runs number rows from 1
        auto t = tramos_.begin();
        for (; t != tramos_.end() && t->first + t->second <= n; ++t) {}
        if (t != tramos_.end() && t->first <= n) return;   // already there
        tramos_.insert(t, {n, 1});
        return;
    }
    for (const std::uint32_t w : tocadas_) columnas_[w] = 0;
    tocadas_.clear();
    hay_ = true;
    actual_ = fila;
    const std::uint32_t n = fila + 1;
    if (!tramos_.empty() && tramos_.back().first + tramos_.back().second == n) ++tramos_.back().second;
    else tramos_.emplace_back(n, 1);
}

void CuentaHoja::Celda(lxw_row_t fila, lxw_col_t columna, lxw_error e) {
    if (e != LXW_NO_ERROR) return;
    const std::uint32_t w = columna / 64u;
    const std::uint64_t bit = std::uint64_t{1} << (columna % 64u);
    if (filasDeVuelta_) {
        std::vector<std::uint64_t>& columnas = todas_[fila];
        if (columnas.size() <= w) columnas.resize(w + 1, 0);
        if (columnas[w] & bit) return;
        columnas[w] |= bit;
        ++celdas_;
        return;
    }
    Pase(fila);
    if (!enOrden_) return;
    if (columnas_.size() <= w) columnas_.resize(w + 1, 0);
    if (columnas_[w] & bit) return;
    if (columnas_[w] == 0) tocadas_.push_back(w);
    columnas_[w] |= bit;
    ++celdas_;
}

void CuentaHoja::Celdas(lxw_row_t fila, lxw_col_t desde, lxw_col_t hasta, lxw_error e) {
    for (lxw_col_t c = desde; c <= hasta && c >= desde; ++c) Celda(fila, c, e);
}

void CuentaHoja::Fila(lxw_row_t fila, lxw_error e) {
    if (e != LXW_NO_ERROR) return;
    if (filasDeVuelta_) todas_[fila];
    else Pase(fila);
}

FilasHoja CuentaHoja::Hoja(std::string parte) const {
    FilasHoja h;
    h.parte = std::move(parte);
    h.tramos = tramos_;
    h.celdas = celdas_;
    h.celdasContadas = enOrden_;
    if (filasDeVuelta_) {
        // The rows in order, as runs.
        for (const auto& [fila, columnas] : todas_) {
            const std::uint32_t n = fila + 1;   // the runs number rows from 1
            if (!h.tramos.empty() && h.tramos.back().first + h.tramos.back().second == n) ++h.tramos.back().second;
            else h.tramos.emplace_back(n, 1);
        }
    }
    return h;
}

void EnSegundoPlano(const AvisoProgreso& aviso, const std::function<void(const AvisoProgreso& avance)>& trabajo,
                    const std::function<std::pair<qint64, qint64>()>& sinMedida) {
    if (!aviso) {
        trabajo({});
        return;
    }
    struct Estado {
        std::mutex m;
        bool medido = false;
        qint64 hecho = 0, total = 0;
    } estado;
    const AvisoProgreso avance = [&estado](qint64 hecho, qint64 total) {
        const std::lock_guard<std::mutex> l(estado.m);
        estado.medido = true;
        estado.hecho = hecho;
        estado.total = total;
    };
    // Where the measure shows nothing new (libxlsxwriter writing working
    // files of its own, which nothing here sees), each look moves the bar on
    // by a two-thousandth of the measure's whole, never back and never past
    // its half, where the work's own reports begin.
    qint64 dicho = -1;
    const auto digaSinMedida = [&] {
        if (!sinMedida) {
            aviso(0, 0);
            return;
        }
        auto [hecho, total] = sinMedida();
        if (total > 0 && hecho <= dicho)
            hecho = std::max(dicho, std::min(dicho + std::max<qint64>(1, total / 2000), total / 2));
        dicho = hecho;
        aviso(hecho, total);
    };
    digaSinMedida();
    bool sinFormaC = false;
    std::packaged_task<void()> tarea([&] {
        const NumerosEnFormaC formaC;
        if (!formaC.Puesta()) {
            sinFormaC = true;
            return;
        }
        trabajo(avance);
    });
    std::future<void> hecho = tarea.get_future();
    // The thread is waited for on every way out, a report that throws
    // included.
    HilosDeTrabajo hilo;
    if (hilo.Inicie(1, [&tarea](std::size_t) { tarea(); }) == 0) {
        // No thread to be had: the work here, the bar still until it ends.
        trabajo({});
        return;
    }
    while (hecho.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready) {
        qint64 h = 0, t = 0;
        bool medido = false;
        {
            const std::lock_guard<std::mutex> l(estado.m);
            medido = estado.medido;
            h = estado.hecho;
            t = estado.total;
        }
        if (medido) aviso(h, t);
        else digaSinMedida();
    }
    hilo.Espere();
    hecho.get();
    // The C form could not be had there (no memory for it): the work here,
    // where the caller holds it.
    if (sinFormaC) trabajo({});
}

QString CarpetaTrabajoLibro() { return QDir::toNativeSeparators(QDir::tempPath()); }

namespace {

// A write into the temporary folder fell short: why, where it was.
QString FaltaEspacioTemporal(const QString& carpeta) {
    const QString motivo = MotivoEscrituraIncompleta(0, {carpeta});
    if (motivo != TextoEscrituraIncompleta())
        return motivo + QStringLiteral(" No se pudo escribir en la carpeta temporal ") + CarpetaTrabajoLibro() +
               QStringLiteral(", donde se arma el libro.");
    return motivo + QStringLiteral(" Falta espacio en la carpeta temporal ") + CarpetaTrabajoLibro() +
           QStringLiteral(", donde se arma el libro.");
}

QString ErrorInterno(const QString& detalle = {}) {
    return QStringLiteral("Error interno del programa al armar el libro") +
           (detalle.isEmpty() ? QString() : QStringLiteral(" (") + detalle + QLatin1Char(')')) +
           QStringLiteral("; no es un problema del disco.");
}

// A sheet the program itself wrote wrong: not the disk's fault.  Whether a
// file stood under the name, and was kept, the writer says (once).
QString HojaMalEscrita() {
    return QStringLiteral("Error interno del programa: escribió mal una hoja del libro; no es un problema del disco.");
}

}  // namespace

QString MotivoFallaLibro(FallaZip falla, bool enTemporal, const QString& carpeta) {
    switch (falla) {
    case FallaZip::Corta: return enTemporal ? FaltaEspacioTemporal(carpeta) : MotivoEscrituraIncompleta(0, {carpeta});
    case FallaZip::ParteCortada: return FaltaEspacioTemporal(carpeta);
    case FallaZip::ParteMal: return HojaMalEscrita();
    case FallaZip::Escritura: return MotivoEscrituraIncompleta(0, {carpeta});
    default: return ErrorInterno();
    }
}

QString MotivoCierreLibro(lxw_error error, bool enTemporal, const QString& carpeta) {
    switch (error) {
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return MotivoFallaLibro(FallaZip::Corta, enTemporal, carpeta);
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return MotivoEscrituraIncompleta(0, {carpeta}) +
               QStringLiteral(" No se pudo escribir un archivo de trabajo en la carpeta temporal ") + CarpetaTrabajoLibro() +
               QLatin1Char('.');
    case LXW_ERROR_CREATING_XLSX_FILE: return MotivoFallaLibro(FallaZip::Corta, enTemporal, carpeta);
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("No hay memoria suficiente para armar el libro.");
    default: return ErrorInterno(QStringLiteral("código %1 del escritor de libros").arg(static_cast<int>(error)));
    }
}

}  // namespace orv
