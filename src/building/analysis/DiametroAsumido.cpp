// DiametroAsumido.cpp — the assumed diameter of every branch.
//
// The assumed size is the nominal-size label the project file keeps per
// branch (DatosRamales.Predimensionado).  A branch whose stored label is
// Null or blank takes its theoretical label, which is written back into the
// file, and the theoretical velocity.  A stored label is taken without its
// surrounding blanks; one that is not a nominal label falls back to the
// theoretical size and label (ConviertaDiametro).  This file holds the
// calculation; ArchivoAnalisis.cpp reads and writes the labels.

#include "Analisis.h"
#include "DiametrosNominales.h"

namespace orv {

void AsigneDiametrosAsumidos(ModeloProyecto& m, ResultadosAnalisis& r, const Arreglo<QString>& etiquetas,
                             Arreglo<std::uint8_t>& escribir) {
    const int N = m.NumeroRamales;
    r.DiametroAsumido.Redimensionar(N);
    r.VelocidadAsumida.Redimensionar(N);
    m.Predimensionado.Redimensionar(N);
    escribir.Redimensionar(N);
    for (int i = 1; i <= N; ++i) {
        const bool hayFila = etiquetas.Valido(i);
        const QString guardada = hayFila ? QuiteBlancos(etiquetas(i)) : QString();
        if (guardada.isEmpty()) {
            escribir(i) = hayFila ? 1 : 0;
            m.Predimensionado(i) = r.DiametroTeoricoTexto(i);
            ConviertaDiametro(m, r, i, 1);
            r.VelocidadAsumida(i) = r.VelocidadTeorica(i);
        } else {
            m.Predimensionado(i) = guardada;
            ConviertaDiametro(m, r, i, 1);
            RecalculeVelocidad(r, i, 1);
        }
    }
}

}  // namespace orv
