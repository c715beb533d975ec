// ModeloAcueducto.cpp — the one network model of the program, new-network
// values and erasing of the arrays.
#include "ModeloAcueducto.h"

#include <algorithm>

namespace orv {

// Holds the shared network model and the small operations that keep its arrays and flags
// consistent. The static instance is built on the first call and every later call returns the same
// one. Resetting is split: one function sets general values and counts, another erases the network
// arrays, a third the solver's, and none calls the others. The ground elevation helpers work on
// two parallel arrays, value and "not given" flag, which must be read together.
ModeloAcueducto& ElAcueducto() {
    static ModeloAcueducto m;
    return m;
}

void AsigneValoresRedNueva(ModeloAcueducto& m, const QString& usuario) {
    m.ProyectoAcueducto.clear();
    m.UbicacionAcueducto.clear();
    m.ComentarioAcueducto.clear();
    m.ClienteAcueducto.clear();
    m.FechaAcueducto = QDate::currentDate();
    m.CalculistaAcueducto = usuario;
    m.OpcionConsumo = 1;
    m.OpcionDiametroAcu = 1;
    m.CoeficienteCAcu = 100;
    m.CasoPorcentaje = 1;
    m.DeltaPorcentaje = 5.0;
    m.FactorQMax = 2.5;
    m.FactorIncendio = 1.8;
    m.LitrosIncendio = 16.0;
    m.NumeroTramos = 0;
    m.NumeroNodosAcu = 0;
}

bool RedRetenida(const ModeloAcueducto& m) {
    return !m.DatosAcueductoModificados && m.Archivo.ModeloDeEsta(m.AperturaDelModelo);
}

// NumeroTramos and NumeroNodosAcu keep their values, so until they are set again they may count
// elements that no longer exist.
void BorreArreglosAcueducto(ModeloAcueducto& m) {
    m.AperturaDelModelo = 0;
    m.InicioTramo.Borrar();
    m.FinalTramo.Borrar();
    m.NodosTramo.Borrar();
    m.LongitudTramo.Borrar();
    m.DiametroTramo.Borrar();
    m.CoeficienteCTramo.Borrar();
    m.DemandaTramo.Borrar();
    m.NombreNodoAcu.Borrar();
    m.CotaTerrenoNodo.Borrar();
    m.CotaBombaEstanqueNodo.Borrar();
    m.ConsumoMedioNodo.Borrar();
    m.SinCotaTerrenoNodo.Borrar();
    m.OrigenNodoAcu.Borrar();
    m.NumeroConexionesNodo.Borrar();
    m.DescripcionNodo.Borrar();
    m.NumeroNodoTramo.Borrar();
}

void BorreResultadosAcueducto(ModeloAcueducto& m) {
    m.DemandaNodo.Borrar();
    m.CaudalNodo.Borrar();
    m.CaudalTramo.Borrar();
    m.CotaFuente.Borrar();
    m.NodoFuente.Borrar();
    m.VelocidadTramo.Borrar();
    m.ConductanciaTramo.Borrar();
    m.LongitudCalculo.Borrar();
    m.MatrizBanda.Borrar();
    m.VectorTerminos.Borrar();
    m.PerdidaTramo.Borrar();
    m.CotaPiezometrica.Borrar();
}

// Sizes the tramo arrays to NumeroTramos, keeping what they hold.
void AjusteTramos(ModeloAcueducto& m) {
    // A negative count is taken as 0. The save and the numbering call this first, so that indexes
    // 1..NumeroTramos exist.
    const int nt = std::max<int>(m.NumeroTramos, 0);
    m.InicioTramo.RedimensionarPreservando(nt);
    m.FinalTramo.RedimensionarPreservando(nt);
    m.LongitudTramo.RedimensionarPreservando(nt);
    m.DiametroTramo.RedimensionarPreservando(nt);
    m.CoeficienteCTramo.RedimensionarPreservando(nt);
    m.DemandaTramo.RedimensionarPreservando(nt);
}

// With the flag at 1, a stored 12.5 still counts as given; with the flag at 0, a stored 0 is a
// real elevation.
bool CotaTerrenoVacia(const ModeloAcueducto& m, int k) {
    return ValorEn(m.SinCotaTerrenoNodo, k) != 0 && ValorEn(m.CotaTerrenoNodo, k) == 0;
}

void FijeCotaTerreno(ModeloAcueducto& m, int k, double cota) {
    if (k < 1) return;
    if (m.CotaTerrenoNodo.Ultimo() < k) m.CotaTerrenoNodo.RedimensionarPreservando(k);
    m.CotaTerrenoNodo[k] = cota;
    // The flag array is not grown here, because a missing flag already means given.
    if (m.SinCotaTerrenoNodo.Valido(k)) m.SinCotaTerrenoNodo[k] = 0;
}

void VacieCotaTerreno(ModeloAcueducto& m, int k) {
    if (k < 1) return;
    if (m.CotaTerrenoNodo.Ultimo() < k) m.CotaTerrenoNodo.RedimensionarPreservando(k);
    if (m.SinCotaTerrenoNodo.Ultimo() < k) m.SinCotaTerrenoNodo.RedimensionarPreservando(k);
    m.CotaTerrenoNodo[k] = 0;
    m.SinCotaTerrenoNodo[k] = 1;
}

// Under OpcionConsumo 1 the node demand is derived from the tramos, so 0.75 l/s there is not the
// node's own data.
bool NodoConDatos(const ModeloAcueducto& m, int k) {
    return !CotaTerrenoVacia(m, k) || ValorEn(m.CotaBombaEstanqueNodo, k) > 0 ||
           (m.OpcionConsumo == 2 && ValorEn(m.ConsumoMedioNodo, k) != 0);
}

}  // namespace orv
