// EditorCatalogo.cpp — the fixture and fitting entry editors.
#include "EditorCatalogo.h"

#include "PantallaCatalogo.h"

#include "catalogue/EscrituraCatalogo.h"
#include "pictures/ui/CapturaFotoF2.h"
#include "pictures/ui/ExportarFoto1.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>
#include <optional>

namespace orv {

namespace {
// Edits one catalogue entry at a time in a dialog that serves fixtures or fittings, according to
// its table. The scroll bar's value is the 1-based record: ColoquePantalla copies that record into
// the boxes, and SalvarEntrada gathers them into a DatosEntrada for SalveEntrada, then brings the
// bar and browse grid to the entry's place. DatosModificados makes moving or closing ask first,
// and NuevoRegistro makes a save add a record. llenando_ and MoviendoBarra mark changes made by
// the code itself, which must not count as edits or moves. The stored picture arrives later than
// the other fields.
const QString TituloMiravel = QStringLiteral("Proyecto de Miravel");

// The editor's scroll bar, whose held arrow the save question can stop.
class BarraEditor : public OrvVScroll {
public:
    using OrvVScroll::OrvVScroll;
    // setRepeatAction is protected in QAbstractSlider, so a subclass is needed to reach it from
    // the editor.
    void DetengaRepeticion() { setRepeatAction(QAbstractSlider::SliderNoAction); }
};

QLabel* Rotulo(const QString& texto, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
}  // namespace

EditorCatalogo::EditorCatalogo(TablaCatalogo tabla, PantallaCatalogo* navegador, QWidget* padre,
                               EstadoBasesDatos& bases)
    : PantallaModal(padre), tabla_(tabla), navegador_(navegador), bases_(bases) {
    const bool piezas = tabla_ == TablaCatalogo::Piezas;
    setModal(true);
    setObjectName(piezas ? QStringLiteral("NewPieza") : QStringLiteral("NewConexion"));
    setWindowTitle(piezas ? QStringLiteral("Crear o Modificar Piezas Sanitarias")
                          : QStringLiteral("Crear o Modificar Conexiones"));
    Frame1 = new QGroupBox(piezas ? QStringLiteral("Piezas Sanitarias en los Ramales")
                                  : QStringLiteral("Conexiones en los Ramales"),
                           this);
    LongInteger1 = new OrvLong(Frame1);
    // Every typed number reaches the box's value, so that a key outside
    // 1..10000 is refused with a message rather than silently.
    LongInteger1->Minimo = -1e15;
    LongInteger1->Maximo = 1e15;
    LongInteger1->setMaximumWidth(90);
    Text1 = new QLineEdit(Frame1);
    Text1->setMaxLength(LargoNombre);
    Text1->setMinimumWidth(320);

    auto numero = [](QWidget* padre) {
        auto* d = new OrvDouble(padre, 2);
        d->Minimo = 0;
        d->setMaximumWidth(110);
        d->setAlignment(Qt::AlignRight);
        return d;
    };
    // Stays null for fittings; the layout further down tests it before adding it.
    Frame3 = nullptr;
    if (piezas) {
        Frame2 = new QGroupBox(QStringLiteral("Piezas de Uso Privado"), Frame1);
        Frame3 = new QGroupBox(QStringLiteral("Piezas de Uso Público"), Frame1);
        Double1 = numero(Frame2);
        Double2 = numero(Frame2);
        Double3 = numero(Frame3);
        Double4 = numero(Frame3);
        auto* g2 = new QGridLayout(Frame2);
        g2->addWidget(Rotulo(QStringLiteral("Total"), Frame2), 0, 0);
        g2->addWidget(Double1, 0, 1);
        g2->addWidget(Rotulo(QStringLiteral("Fria/Caliente"), Frame2), 1, 0);
        g2->addWidget(Double2, 1, 1);
        auto* g3 = new QGridLayout(Frame3);
        g3->addWidget(Rotulo(QStringLiteral("Total"), Frame3), 0, 0);
        g3->addWidget(Double3, 0, 1);
        g3->addWidget(Rotulo(QStringLiteral("Fria/Caliente"), Frame3), 1, 0);
        g3->addWidget(Double4, 1, 1);
    } else {
        Frame2 = new QGroupBox(QStringLiteral("Longitud Equivalemte"), Frame1);
        Double1 = new OrvDouble(Frame2, 2);   // no limits of its own: the save refuses a negative length
        Double1->setMaximumWidth(110);
        Double1->setAlignment(Qt::AlignRight);
        LSLabel2 = new QLabel(QStringLiteral("Automático"), Frame2);
        LSLabel2->setAlignment(Qt::AlignCenter);
        LSLabel2->setStyleSheet(QStringLiteral("QLabel { background: rgb(233,226,245); "
                                               "border: 1px solid rgb(132,163,193); padding: 3px; }"));
        auto* g2 = new QGridLayout(Frame2);
        g2->addWidget(Rotulo(QStringLiteral("Longitud:"), Frame2), 0, 0);
        g2->addWidget(Double1, 0, 1);
        // Shares the grid cell with Double1. ColoquePantalla shows one and hides the other, so an
        // automatic fitting has the label in place of its length.
        g2->addWidget(LSLabel2, 0, 1);
        LSLabel2->hide();
    }

    Picture1 = new OrvPicture(Frame1);
    Picture1->FijarModo(2);
    Picture1->setFixedSize(192, 144);
    Picture1->setAutoFillBackground(true);
    Picture1->setStyleSheet(QStringLiteral("background: white; border: 1px solid rgb(132,163,193);"));
    // Lets eventFilter turn a click on the picture into the same action as the "+" button.
    Picture1->installEventFilter(this);
    LSButton7 = BotonConAyuda(Frame1, QStringLiteral("+"), QStringLiteral("Anexar Imagen"),
                              piezas ? QStringLiteral("Anexar imagen a la pieza seleccionada. ")
                                     : QStringLiteral("Anexar imagen de la pieza seleccionada. "));
    LSButton6 = BotonConAyuda(Frame1, QStringLiteral("−"), QStringLiteral("Quitar Imagen"),
                              piezas ? QStringLiteral("Quitar la imagen de la pieza seleccionada. ")
                                     : QStringLiteral("Quita la imagen de la piezas seleccionada. "));
    LSButton5 = BotonConAyuda(Frame1, QStringLiteral("↗"), QStringLiteral("Exportar la Imagen"),
                              QStringLiteral("Exporta la imagen seleccionada. "));
    for (QPushButton* b : {LSButton7, LSButton6, LSButton5}) b->setFixedSize(30, 30);
    AsignarEtiqueta(Picture1, QStringLiteral("Anexar Imagen"));
    Picture1->setToolTip(piezas ? QStringLiteral("Anexar imagen a la pieza seleccionada. ")
                                : QStringLiteral("Anexar la imagen de la conexión. "));
    if (piezas) {
        LSButton3 = BotonConAyuda(this, QStringLiteral("Crear"), QStringLiteral("Crear Pieza Sanitaria"),
                                  QStringLiteral("Crear nueva pieza sanitaria. "));
        LSButton2 = BotonConAyuda(this, QStringLiteral("Salvar"), QStringLiteral("Salvar Pieza Sanitaria"),
                                  QStringLiteral("Salvar las modificaciones realizadas. "));
    } else {
        LSButton3 = BotonConAyuda(this, QStringLiteral("Crear"), QString(), QStringLiteral(" Crear Nueva Conexión "));
        LSButton2 = BotonConAyuda(this, QStringLiteral("Salvar"), QString(),
                                  QStringLiteral(" Salvar las Modificaciones "));
    }
    LSButton1 = BotonConAyuda(this, QStringLiteral("Retorno"), QString(), QStringLiteral(" Retorno "));
    for (QPushButton* b : {LSButton3, LSButton2, LSButton1}) b->setMinimumSize(96, 30);
    VScroll1 = new BarraEditor(this);
    // Starting at 1 lets the bar's value serve directly as the record position.
    VScroll1->setMinimum(1);
    VScroll1->setPageStep(1);
    Tip1 = new OrvToolTip(this);

    // Layout: key and name above, the values and the picture below, the
    // scroll bar at the right, the buttons at the bottom.
    auto* datos = new QGridLayout(Frame1);
    datos->addWidget(Rotulo(QStringLiteral("Clave:"), Frame1), 0, 0);
    datos->addWidget(LongInteger1, 0, 1, Qt::AlignLeft);
    datos->addWidget(Rotulo(QStringLiteral("Nombre:"), Frame1), 1, 0);
    datos->addWidget(Text1, 1, 1, 1, 3);
    auto* valores = new QVBoxLayout;
    valores->addWidget(Frame2);
    if (Frame3) valores->addWidget(Frame3);
    valores->addStretch(1);
    datos->addLayout(valores, 2, 0, 1, 2);
    auto* botonesFoto = new QVBoxLayout;
    botonesFoto->addWidget(LSButton7);
    botonesFoto->addWidget(LSButton6);
    botonesFoto->addWidget(LSButton5);
    botonesFoto->addStretch(1);
    datos->addWidget(Picture1, 2, 2, Qt::AlignTop | Qt::AlignRight);
    datos->addLayout(botonesFoto, 2, 3);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(Frame1, 1);
    arriba->addWidget(VScroll1);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(LSButton3);
    abajo->addWidget(LSButton2);
    abajo->addWidget(LSButton1);
    abajo->addStretch(1);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba, 1);
    todo->addLayout(abajo);

    connect(LSButton3, &QPushButton::clicked, this, &EditorCatalogo::Crear);
    connect(LSButton2, &QPushButton::clicked, this, &EditorCatalogo::Salvar);
    // Goes through closeEvent, so this button asks about unsaved changes as well.
    connect(LSButton1, &QPushButton::clicked, this, &QWidget::close);
    connect(LSButton7, &QPushButton::clicked, this, &EditorCatalogo::AnexarImagen);
    connect(LSButton6, &QPushButton::clicked, this, &EditorCatalogo::QuitarImagen);
    connect(LSButton5, &QPushButton::clicked, this, &EditorCatalogo::ExportarImagen);
    // AntesDeCambiar can still cancel the move; Cambio reports one that was made. The question
    // belongs to the first and the loading of the record to the second.
    connect(VScroll1, &OrvScroll::AntesDeCambiar, this, &EditorCatalogo::AntesDeMover);
    connect(VScroll1, &OrvScroll::Cambio, this, &EditorCatalogo::AlMover);
    // textEdited is emitted for the user's typing and not for setText, so writing the upper-case
    // text back doesn't call this again. setText sends the cursor to the end, hence its saved
    // position.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString mayusculas = t.toUpper();
        if (mayusculas != t) {
            const int cursor = Text1->cursorPosition();
            Text1->setText(mayusculas);
            Text1->setCursorPosition(cursor);
        }
        if (!llenando_) DatosModificados = true;
    });
    for (OrvNumeroBase* caja : std::initializer_list<OrvNumeroBase*>{LongInteger1, Double1, Double2, Double3, Double4}) {
        // Double2 to Double4 are created for fixtures alone, so null boxes are skipped.
        if (caja) connect(caja, &OrvNumeroBase::Cambio, this, [this](double) {
            if (!llenando_) DatosModificados = true;
        });
    }

    // Loading.
    AsigneToolTips(this, Tip1);
    Recordset& r = Registros();
    // Keeps AntesDeMover and AlMover quiet while the bar gets its range and first value; the
    // record is therefore loaded by the direct call to ColoquePantalla.
    MoviendoBarra = 1;
    if (r.RecordCount() == 0) {
        VScroll1->setMaximum(1);
        VScroll1->setEnabled(false);
    } else {
        VScroll1->setMaximum(r.RecordCount());
        // The position handed over may no longer fit the table: 40 with 25 records becomes 25.
        VScroll1->setValue(qBound(1, Catalogo().PosicionCatalogo, r.RecordCount()));
        ColoquePantalla();
    }
    MoviendoBarra = 0;
    NuevoRegistro = false;
    DatosModificados = false;
    PunteroNormal();
}

// This is the recordset the browse screen uses too, so each SetAbsolutePosition here moves the
// current record for both.
Recordset& EditorCatalogo::Registros() const { return TablaDe(bases_, tabla_); }

QString EditorCatalogo::Texto(const char* pieza, const char* conexion) const {
    return QString::fromUtf8(tabla_ == TablaCatalogo::Piezas ? pieza : conexion);
}

void EditorCatalogo::ColoquePantalla() {
    Recordset& r = Registros();
    // Shows the record at the bar's position and leaves the boxes alone when there is none. It
    // doesn't clear DatosModificados; callers do that once the loading is over.
    const int posicion = VScroll1->value();
    if (posicion < 1 || posicion > r.RecordCount()) return;
    llenando_ = true;
    r.SetAbsolutePosition(posicion);
    const int clave = ClaveDelRegistro(r, tabla_);
    LongInteger1->FijarValor(clave);
    Text1->setText(r.Campo(Definicion(tabla_).CampoNombre).toString().trimmed());
    auto valor = [&](const char* campo) {
        const double v = r.Campo(QString::fromLatin1(campo)).toDouble();
        // A stored infinity or NaN is shown as 0, so the boxes get finite numbers.
        return std::isfinite(v) ? v : 0.0;
    };
    bool fija = false;
    if (tabla_ == TablaCatalogo::Piezas) {
        Double1->FijarValor(valor("PrivadoTotal"));
        Double2->FijarValor(valor("PrivadoFriaCaliente"));
        Double3->FijarValor(valor("PublicoTotal"));
        Double4->FijarValor(valor("PublicoFriaCaliente"));
        fija = clave >= 1 && clave <= Definicion(tabla_).UltimaFija;
    } else {
        const Valor automatico = r.Campo(QStringLiteral("Automatico"));
        // Fittings are locked by their stored flag, fixtures by their key range. A Null flag
        // counts as not automatic.
        fija = !EsNulo(automatico) && automatico.toBool();
        Double1->FijarValor(valor("LongitudEquivalente"));
        Double1->setVisible(!fija);
        LSLabel2->setVisible(fija);
    }
    LongInteger1->setEnabled(!fija);
    Text1->setEnabled(!fija);
    // The stored picture, whatever ExisteFoto says: read off the interface
    // thread, fitted to the view, and shown when it comes.
    MuestreFotoArchivo(FotoDeRegistro(r, posicion, false));
    llenando_ = false;
}

void EditorCatalogo::MuestreFotoArchivo(const FotoDiferida& foto) {
    // A read still under way belongs to the entry shown before, and must not end up drawn over
    // this one.
    if (pedidoFoto_) pedidoFoto_->Retire();
    fotoArchivo_ = foto;
    fotoCambiada_ = false;
    fotoIlegible_ = false;
    // With no stored picture there is nothing to wait for, so it counts as arrived at once.
    fotoLlego_ = foto.Vacia();
    Picture1->Limpiar();
    if (foto.Vacia()) return;
    // The size asked for is in device pixels: the 192 x 144 view at a ratio of 2 asks for 384 x
    // 288. Picture1 thus holds a fitted copy, which is why FotoCompleta reads the picture again.
    pedidoFoto_ = foto.Pida(this, Picture1->size() * Picture1->devicePixelRatioF(), [this](const ResultadoFoto& r) {
        pedidoFoto_.reset();
        // A picture attached or removed while the read was under way takes precedence over the
        // stored one.
        if (fotoCambiada_) return;
        fotoLlego_ = true;
        // Remembered because SalvarEntrada then writes the entry without a picture instead of
        // leaving the stored bytes.
        fotoIlegible_ = r.imagen.isNull();
        if (r.imagen.isNull()) Picture1->Limpiar();
        else Picture1->FijarImagen(r.imagen);
    });
}

bool EditorCatalogo::TieneFoto() const {
    if (fotoCambiada_) return !Picture1->Vacia();
    // A stored picture counts as present while it is still being read; it stops counting once the
    // read gives a null image.
    return !fotoArchivo_.Vacia() && !fotoIlegible_;
}

QImage EditorCatalogo::FotoCompleta() const {
    if (fotoCambiada_) return Picture1->Imagen();
    if (fotoArchivo_.Vacia() || fotoIlegible_) return QImage();
    CursorEspera espera;
    // Reads the stored picture at full size and waits for it, since the view may hold a reduced
    // copy or nothing yet.
    return fotoArchivo_.Imagen();
}

// A null image means the entry is to have no picture. fotoCambiada_ is set in that case too, so
// the next save writes Null instead of keeping the stored one. DatosModificados is left to the
// callers.
void EditorCatalogo::CambieFoto(const QImage& imagen) {
    if (pedidoFoto_) pedidoFoto_->Retire();
    pedidoFoto_.reset();
    fotoCambiada_ = true;
    if (imagen.isNull()) Picture1->Limpiar();
    else Picture1->FijarImagen(imagen);
}

bool EditorCatalogo::ClaveValida(bool conMensaje) {
    if (ClaveEnRango(LongInteger1->ValorNumero())) return true;
    if (conMensaje) {
        MsgBox().Mensaje = MensajeClaveInvalida(tabla_, LongInteger1->text().trimmed());
        MostrarMensaje(MsgBox().Mensaje, EncabezadoClaveDuplicada(tabla_, NuevoRegistro), TituloMiravel, 0, 0, 2);
        LongInteger1->setFocus();
    }
    return false;
}

bool EditorCatalogo::SalvarEntrada() {
    Recordset& r = Registros();
    // An empty table has no record to change; only a new entry can be saved into it.
    if (!NuevoRegistro && r.RecordCount() == 0) return false;
    if (!ClaveValida(true)) return false;
    DatosEntrada d;
    d.Clave = LongInteger1->ValorNumero();
    d.Nombre = Text1->text();
    d.Valores[0] = Double1->Valor();
    if (tabla_ == TablaCatalogo::Piezas) {
        d.Valores[1] = Double2->Valor();
        d.Valores[2] = Double3->Valor();
        d.Valores[3] = Double4->Valor();
    }
    // The stored picture that was not changed stays in the file as it is
    // (one that could not be read is written as none).
    d.FotoSinCambio = !NuevoRegistro && !fotoCambiada_ && !fotoIlegible_ && !fotoArchivo_.Vacia();
    // When neither this nor FotoSinCambio applies, d.Foto stays null and the entry is stored
    // without a picture.
    if (fotoCambiada_) d.Foto = Picture1->Imagen();
    const int posicion = VScroll1->value();
    // A large picture takes a moment to encode and write: the step is named.
    std::optional<ProgresoEspera> progreso;
    // One side is widened to 64 bits before multiplying, so a huge picture can't overflow an int.
    // 2000 x 1000 reaches the limit and shows the step; 1600 x 1200, at 1,920,000, doesn't. An
    // unchanged picture has a null d.Foto, thus 0 pixels.
    if (static_cast<qint64>(d.Foto.width()) * d.Foto.height() >= 2000000)
        progreso.emplace(QStringLiteral("Guardando la imagen..."), this);
    const Escritura e = SalveEntrada(bases_, tabla_, NuevoRegistro, posicion, d);
    // Ended before the switch, so the progress notice is gone when a message opens.
    progreso.reset();
    switch (e.Resultado) {
    case ResultadoEscritura::Escrito:
        break;
    case ResultadoEscritura::ClaveDuplicada:
        MsgBox().Mensaje = MensajeClaveDuplicada(tabla_, static_cast<int>(d.Clave), e.NombreExistente);
        MostrarMensaje(MsgBox().Mensaje, EncabezadoClaveDuplicada(tabla_, NuevoRegistro), TituloMiravel, 0, 0, 2);
        return false;
    case ResultadoEscritura::ClaveInvalida:
        // SalveEntrada judges the key by the same ClaveEnRango, so this shows the message and
        // returns false.
        return ClaveValida(true);
    case ResultadoEscritura::Cambiado:
    case ResultadoEscritura::Reemplazado: {
        // Nothing was written: the screens show the file as it is now.  A
        // new entry keeps what was typed (it can be saved into the file
        // now there); an entry edited is shown again as the file holds it.
        const bool nuevo = NuevoRegistro && e.Resultado == ResultadoEscritura::Reemplazado;
        if (navegador_) {
            // With a browse screen behind the editor, that screen gives the notice; otherwise the
            // editor gives it and, for a changed entry, reads the recordset again itself.
            navegador_->AvisoArchivoCambiado(e.Resultado, static_cast<int>(d.Clave), false);
        } else {
            if (e.Resultado == ResultadoEscritura::Reemplazado) {
                CatalogoReemplazado(this, bases_);
            } else {
                MostrarMensaje(MensajeCatalogoCambiado(tabla_, static_cast<int>(d.Clave), false),
                               EncabezadoCatalogoCambiado(), TituloMiravel, 0, 0, 2);
                r.Requery();
            }
        }
        MoviendoBarra = 1;
        // The table may have shrunk, so range and position are fitted to it again. An empty table
        // leaves the bar at 1 and disabled, which agrees with the constructor.
        VScroll1->setMaximum(qMax(1, r.RecordCount()));
        VScroll1->setEnabled(r.RecordCount() > 0);
        VScroll1->setValue(qBound(1, posicion, qMax(1, r.RecordCount())));
        MoviendoBarra = 0;
        if (!nuevo) {
            NuevoRegistro = false;
            Catalogo().PosicionCatalogo = VScroll1->value();
            ColoquePantalla();
            DatosModificados = false;
        }
        return false;
    }
    case ResultadoEscritura::ValorInvalido:
        MsgBox().Mensaje = Texto("Las Unidades de Gasto deben ser Números no Negativos!",
                                 "La Longitud Equivalente debe ser un Número no Negativo!");
        MostrarMensaje(MsgBox().Mensaje, EncabezadoClaveDuplicada(tabla_, NuevoRegistro), TituloMiravel, 0, 0, 2);
        return false;
    default:
        MsgBox().Mensaje = MensajeError(e);
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Error %1").arg(e.Numero),
                       QStringLiteral("Control de Errores Ocurridos"), 0, 0, 2);
        return false;
    }

    // Written: the scroll bar and the browse grid follow the entry's place.
    const bool reordenado = NuevoRegistro || e.Posicion != posicion;
    if (reordenado) {
        // The bar follows an entry already saved; without the flag this would be taken for a move
        // by the user, with its question and reload.
        MoviendoBarra = 1;
        VScroll1->setMaximum(qMax(1, r.RecordCount()));
        VScroll1->setValue(e.Posicion);
        VScroll1->setEnabled(true);
        MoviendoBarra = 0;
    }
    Catalogo().PosicionCatalogo = e.Posicion;
    if (navegador_) {
        if (reordenado) {
            navegador_->ColoquePantalla();
        } else {
            r.SetAbsolutePosition(e.Posicion);
            navegador_->ColoqueLinea(e.Posicion);
        }
        navegador_->Spread1->SetActiveCell(3, e.Posicion);
    }
    NuevoRegistro = false;
    // The picture just written is the one shown: it is not read back.
    const QImage escrita = fotoCambiada_ ? Picture1->Imagen() : QImage();
    ColoquePantalla();
    if (!escrita.isNull() && !fotoArchivo_.Vacia()) {
        // Withdraws the read that ColoquePantalla has just started. fotoCambiada_ stays false, so
        // another save leaves the stored picture untouched.
        if (pedidoFoto_) pedidoFoto_->Retire();
        pedidoFoto_.reset();
        fotoLlego_ = true;
        fotoIlegible_ = false;
        // Only a picture larger than the view is reduced, keeping its proportions: 1000 x 500
        // becomes 192 x 96 at a pixel ratio of 1.
        Picture1->FijarImagen(escrita.width() > Picture1->width() || escrita.height() > Picture1->height()
                                  ? escrita.scaled(Picture1->size() * Picture1->devicePixelRatioF(), Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation)
                                  : escrita);
    }
    DatosModificados = false;
    return true;
}

void EditorCatalogo::Crear() {
    llenando_ = true;
    LongInteger1->setEnabled(true);
    Text1->setEnabled(true);
    // A suggestion by count, not by highest key: 25 records suggest 26. If the keys have gaps, 26
    // may be taken, and the save then refuses it as a duplicate.
    LongInteger1->FijarValor(Registros().RecordCount() + 1);
    Text1->clear();
    Double1->FijarValor(0);
    if (tabla_ == TablaCatalogo::Piezas) {
        Double2->FijarValor(0);
        Double3->FijarValor(0);
        Double4->FijarValor(0);
    } else {
        Double1->show();
        LSLabel2->hide();
    }
    // Also marks the picture as changed, so a late read of the former entry's picture isn't drawn
    // into the new one.
    CambieFoto(QImage());
    llenando_ = false;
    LongInteger1->setFocus();
    LongInteger1->selectAll();
    NuevoRegistro = true;
    // Set although nothing has been typed, so that moving or closing asks before the new entry is
    // dropped.
    DatosModificados = true;
}

void EditorCatalogo::Salvar() {
    const bool piezas = tabla_ == TablaCatalogo::Piezas;
    // Zero in the key box means no key was given. Other values outside the range get their message
    // from ClaveValida.
    const bool sinClave = LongInteger1->ValorNumero() == 0;
    const bool sinNombre = Text1->text().trimmed().isEmpty();
    // The two tables differ on purpose of order and sound: fixtures check the key first and
    // silently, fittings the name first and with a beep.
    if (piezas) {
        if (sinClave) { LongInteger1->setFocus(); return; }
        if (sinNombre) { Text1->setFocus(); return; }
    } else {
        if (sinNombre) { QApplication::beep(); Text1->setFocus(); return; }
        if (sinClave) { QApplication::beep(); LongInteger1->setFocus(); return; }
    }
    SalvarEntrada();
}

void EditorCatalogo::AnexarImagen() {
    if (Registros().RecordCount() == 0) return;
    bool cambiada = false;
    {
        CursorEspera espera;
        // The dialog shows the entry's picture as the editor has it: the
        // stored one read where it lies, or the one attached since.
        CapturaFotoF2 captura(Picture1, this, fotoCambiada_ ? FotoDiferida() : fotoArchivo_);
        EjecutarModal(captura);
        // Copied out because the dialog ends with this block, as does the wait cursor.
        cambiada = captura.FotoCambiada;
    }
    if (cambiada) {
        // Hands Picture1 its own image again for the side effects: the pending read is withdrawn
        // and the picture is marked as changed.
        CambieFoto(Picture1->Imagen());
        DatosModificados = true;
    }
    PunteroNormal();
}

void EditorCatalogo::QuitarImagen() {
    if (!TieneFoto()) {
        QApplication::beep();
        return;
    }
    MsgBox().Mensaje = Texto("¿Quitar la Imagen de la Pieza Seleccionada?",
                             "¿Quitar la Imagen de la Conexión Seleccionada?");
    MsgBox().RespuestaMensaje =
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Quitar la Imagen..."), TituloMiravel, 1, 0, 2);
    if (MsgBox().RespuestaMensaje == 1) {
        CambieFoto(QImage());
        DatosModificados = true;
    }
}

void EditorCatalogo::ExportarImagen() {
    // Exports the picture at full size, not the fitted copy on screen. One that can't be read
    // comes back null and ends in the beep.
    const QImage imagen = TieneFoto() ? FotoCompleta() : QImage();
    if (imagen.isNull()) {
        QApplication::beep();
        return;
    }
    CursorEspera espera;
    ExportarFoto1 dialogo(imagen, this);
    EjecutarModal(dialogo);
}

// Returns true when the caller may leave the entry. Answer 1 saves and lets go only if the save
// succeeds, 2 stays, and any other leaves without saving. In that last case DatosModificados is
// still set; AlMover and closeEvent clear it.
bool EditorCatalogo::PreguntaSalvar() {
    // Nothing typed is lost: a number being typed is taken, or refused with
    // its message, before the question.
    if (!TermineEdiciones(this)) return false;
    if (!DatosModificados) return true;
    MsgBox().Mensaje = Texto("Los Datos de la Pieza Sanitaria han sido Modificados...",
                             "Los Datos de la Conexión han sido Modificados...") +
                       QLatin1Char('\n') + QStringLiteral("¿Desea Salvar los Cambios Realizados?");
    MsgBox().RespuestaMensaje =
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Salvar las Modificaciones..."), TituloMiravel, 2, 2, 2);
    switch (MsgBox().RespuestaMensaje) {
    case 2:
        return false;
    case 1: {
        // A save that cannot be made keeps the editor on the entry.
        if (LongInteger1->ValorNumero() == 0) {
            MostrarMensaje(Texto("Debe Entrar la Clave de la Pieza Sanitaria.", "Debe Entrar la Clave de la Conexión."),
                           QStringLiteral("Salvar las Modificaciones..."), TituloMiravel, 0, 0, 2);
            LongInteger1->setFocus();
            return false;
        }
        if (Text1->text().trimmed().isEmpty()) {
            MostrarMensaje(Texto("Debe Entrar el Nombre de la Pieza Sanitaria.", "Debe Entrar el Nombre de la Conexión."),
                           QStringLiteral("Salvar las Modificaciones..."), TituloMiravel, 0, 0, 2);
            Text1->setFocus();
            return false;
        }
        return SalvarEntrada();
    }
    default:
        return true;
    }
}

void EditorCatalogo::AntesDeMover(int, bool& cancelar) {
    // The bar is being set by the code, so there is nothing to ask.
    if (MoviendoBarra) return;
    // A repeat of the held arrow while the question is open is no new move.
    if (preguntandoAlMover_) {
        cancelar = true;
        return;
    }
    // A number being typed counts as an edit (the arrow takes no focus from
    // it); one the box refuses stops the move, with its message.
    if (!TermineEdiciones(this)) {
        // The cast holds because the constructor creates VScroll1 as a BarraEditor.
        static_cast<BarraEditor*>(VScroll1)->DetengaRepeticion();
        cancelar = true;
        return;
    }
    if (!DatosModificados) return;
    // One move asks once: the held arrow's auto-repeat stops here, whatever
    // the answer, so that neither Cancelar nor No is followed by more moves.
    static_cast<BarraEditor*>(VScroll1)->DetengaRepeticion();
    preguntandoAlMover_ = true;
    const bool seguir = PreguntaSalvar();
    preguntandoAlMover_ = false;
    // The button was let go over the question's window: the arrow is no
    // longer held, so that it does not stay drawn pressed.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(-1, -1), VScroll1->mapToGlobal(QPointF(-1, -1)),
                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(VScroll1, &suelta);
    }
    if (!seguir) cancelar = true;
}

void EditorCatalogo::AlMover(int valor) {
    if (MoviendoBarra) return;
    // The grid may have fewer rows than the bar has positions, so the cell is set only when the
    // row exists.
    if (navegador_ && valor >= 1 && valor <= navegador_->Spread1->MaxRows())
        navegador_->Spread1->SetActiveCell(3, valor);
    Catalogo().PosicionCatalogo = valor;
    // Moving ends a creation that was not saved: the entry shown is edited.
    NuevoRegistro = false;
    ColoquePantalla();
    // Cleared after loading: the edits of the entry left behind were saved or given up in
    // AntesDeMover.
    DatosModificados = false;
}

bool EditorCatalogo::eventFilter(QObject* o, QEvent* e) {
    if (o == Picture1 && e->type() == QEvent::MouseButtonRelease) {
        AnexarImagen();
        // The event is consumed here, so Picture1 doesn't handle the release as well.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void EditorCatalogo::closeEvent(QCloseEvent* e) {
    if (!PreguntaSalvar()) {
        e->ignore();
        return;
    }
    // A read that ends later has no editor to show its picture in.
    if (pedidoFoto_) pedidoFoto_->Retire();
    DatosModificados = false;
    e->accept();
    // Ends the modal dialog with its result. QDialog::closeEvent is not called, since it can call
    // reject, which here calls close again.
    QDialog::done(QDialog::Accepted);
}

// Escape reaches a QDialog as reject, which would hide it without asking. Going through close puts
// PreguntaSalvar in the way.
void EditorCatalogo::reject() { close(); }

}  // namespace orv
