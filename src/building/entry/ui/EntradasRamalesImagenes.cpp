// EntradasRamalesImagenes.cpp — the project's pictures on the entries
// screens: the picture table read at load (filled from the catalogue when
// empty), its refill on request, and the enlarged picture shown while the
// left button is held down on an entry.
#include "EntradasRamales.h"

#include "building/entry/CompatibilidadNodos.h"
#include "platform/grid/Spread.h"
#include "platform/ui/FotoAmpliada.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/Ventanas.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ui/ArchivoAjeno.h"
#include "store/ui/MsgBox.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QTimer>

#include <optional>

namespace orv {

namespace {

// The copy of the catalogue's pictures into the project: a moment with the
// shipped catalogue, a minute with one of very large pictures.  The copy
// runs in the engine on a thread of its own, so that the windows keep
// painting and the bar keeps moving through the steps the engine says
// nothing of (the deletion of the old rows, a large row, the commit).  The
// pointer is busy throughout; the progress dialog shows from the start
// when asked (a copy the user ordered), or when the bytes to copy are
// many, or once the copy has taken a second.
class ProgresoRelleno {
public:
    ProgresoRelleno(QWidget* pantalla, bool alInicio) : pantalla_(pantalla) {
        reloj_.start();
        if (alInicio) dialogo_.emplace(TextoPaso(), pantalla_);
    }
    static QString TextoPaso() { return QStringLiteral("Copiando las imágenes del catálogo..."); }
    ResultadoRelleno Rellene(Conexion& proyecto, ClaseEntrada clase, QString* error) {
        TrabajoEnFondo fondo([this](qint64 hecho, qint64 total) {
            if (!dialogo_ && (total <= 0 || hecho < total) &&
                (total >= kBytesALaVista || reloj_.elapsed() >= 1000))
                dialogo_.emplace(TextoPaso(), pantalla_);
            if (dialogo_) Avise(dialogo_->Aviso(), hecho, total);
        });
        EjecucionRelleno ejecucion;
        ejecucion.enFondo = [&fondo](const std::function<void()>& trabajo) { fondo.Ejecute(trabajo); };
        ejecucion.paso = fondo.Paso();
        return RellenarImagenesProyecto(proyecto, BasesDatos(), clase, error, fondo.Aviso(), ejecucion);
    }

private:
    static constexpr qint64 kBytesALaVista = 128LL * 1024 * 1024;
    CursorEspera cursor_;
    QWidget* pantalla_;
    QElapsedTimer reloj_;
    std::optional<ProgresoEspera> dialogo_;
};

}  // namespace

bool PantallaEntradasRamal::EscribaEnProyecto(const ArchivoAbierto::Llenado& escriba, QString& error,
                                              bool transaccionPropia) {
    ModeloProyecto& m = Proyecto();
    error.clear();
    switch (m.Archivo.EscribaEnSuLugar(ClaseProyecto(), escriba, error, transaccionPropia)) {
    case EscrituraEnSuLugar::Hecha: return true;
    case EscrituraEnSuLugar::Fallo: return false;
    case EscrituraEnSuLugar::Ajena: break;
    }
    // Never over another program's work: the project under another name,
    // and the write there.  The picture table, when open, is read anew
    // from the file held then.
    const QString motivo = error;
    error.clear();
    const bool abierta = TablaImagenesRamal.EstaAbierto();
    TablaImagenesRamal.Cerrar();
    const bool salvado = SalveProyectoConOtroNombre(this, m, motivo);
    if (abierta) AbraTablaImagenes();
    if (!salvado) return false;
    return m.Archivo.EscribaEnSuLugar(ClaseProyecto(), escriba, error, transaccionPropia) == EscrituraEnSuLugar::Hecha;
}

void PantallaEntradasRamal::AbraTablaImagenes() {
    // The pictures stay in the file: only their keys and headers are read.
    AbrirTablaImagenes(Proyecto().Archivo.Base(), TablaImagenesRamal, t_.Clase);
    fotos_.Cargar(TablaImagenesRamal);
}

void PantallaEntradasRamal::VerifiqueImagenesProyecto() {
    ModeloProyecto& m = Proyecto();
    if (!m.Archivo.Base().EstaAbierta() || !ImagenesProyectoVacias(m.Archivo.Base(), t_.Clase)) return;
    // A catalogue table that could not be read (already said) has nothing to copy.
    if (!TablaCatalogo(BasesDatos(), t_.Clase).EstaAbierto()) return;
    TablaImagenesRamal.Cerrar();
    QString error;
    ResultadoRelleno r = ResultadoRelleno::Fallo;
    const auto rellene = [&](Conexion& c, QString& porque) {
        ProgresoRelleno progreso(this, false);
        r = progreso.Rellene(c, t_.Clase, &porque);
        return r != ResultadoRelleno::Fallo;
    };
    // The refill keeps its own transaction (the catalogue is attached
    // outside one).
    if (!EscribaEnProyecto(rellene, error, true)) r = ResultadoRelleno::Fallo;
    AbraTablaImagenes();
    if (r == ResultadoRelleno::Fallo && !error.isEmpty())
        Aviso(QStringLiteral("No se Pudieron Copiar las Imágenes del Catálogo al Proyecto:\n") + error,
              t_.ActualizarTitulo);
}

void PantallaEntradasRamal::ActualizarImagenes() {
    ConfirmeEdicion();
    MsgBox().Mensaje = t_.ActualizarPregunta;
    // The project's pictures are replaced: "No" is the default answer.
    MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, t_.ActualizarTitulo, TituloProyectoMiravel, 1, 0, 1);
    if (MsgBox().RespuestaMensaje == 1) {
        TablaImagenesRamal.Cerrar();
        QString error;
        ResultadoRelleno r = ResultadoRelleno::Fallo;
        const auto rellene = [&](Conexion& c, QString& porque) {
            // Shown and painted before the work starts: the deletion of
            // large pictures already stored takes a while by itself.
            ProgresoRelleno progreso(this, true);
            r = progreso.Rellene(c, t_.Clase, &porque);
            return r != ResultadoRelleno::Fallo;
        };
        if (!EscribaEnProyecto(rellene, error, true)) r = ResultadoRelleno::Fallo;
        AbraTablaImagenes();
        if (r == ResultadoRelleno::Rellenada) {
            BloquearVentana(Spread1);
            ColoquePantalla(RamalMostrado());
            ColoqueIconosRapidos();
            BloquearVentana(nullptr);
        } else if (r == ResultadoRelleno::Fallo && !error.isEmpty()) {
            Aviso(QStringLiteral("No se Pudieron Actualizar las Imágenes del Proyecto:\n") + error, t_.ActualizarTitulo);
        }
    }
    Spread1->setFocus();
}

void PantallaEntradasRamal::ColoqueFotoRow(int clave) {
    // Read off the interface thread, fitted to the window; placed when it comes.
    const QSize caja = rect().size() - QSize(2 * Px(100), 2 * Px(100));
    ampliada_->Pida(FotoDeClave(clave), caja);
}

void PantallaEntradasRamal::PongaFoto() {
    // Beside the pointer: below and a little to its left, moved above or to
    // the left when it would leave the window.
    const QPoint g = Spread1->viewport()->mapTo(this, QPoint(0, 0));
    const double gx = Tw(g.x()), gy = Tw(g.y());
    const double w = AnchoTwips(Picture1), h = AltoTwips(Picture1);
    const double W = AnchoTwips(this), H = AltoTwips(this);
    double arriba = gy + clicY_ + 350;
    if (arriba + h > H - 100) arriba = gy + clicY_ - h - 200;
    double izquierda = gx + clicX_ - 100;
    if (izquierda + w > W - 100) izquierda = gx + clicX_ - w + 300;
    Picture1->move(Px(izquierda), Px(arriba));
    Picture1->raise();
}

void PantallaEntradasRamal::ClicEntrada(int col, int fila) {
    FotoPreparada = 0;
    if (fila >= 1 && col >= 1 && fila <= Spread1->MaxRows()) {
        const int clave = ClaveFila(fila);
        if (clave < 1) {
            Timer1->stop();
            BotonPresionado = false;
            return;
        }
        if (fotos_.Existe(clave) || !FotoDeClave(clave).Vacia()) {
            if (BotonPresionado) {
                Timer1->start();
                BotonPresionado = false;
            }
            if (Picture1->Efecto() != 0) Picture1->FijarEfecto(0);
            clicX_ = PunteroX;
            clicY_ = PunteroY;
            ColoqueFotoRow(clave);
            FotoPreparada = 1;
        }
    }
    if (FotoPreparada == 0) {
        BotonPresionado = false;
        Timer1->stop();
    }
}

}  // namespace orv
