// MsgBox.cpp — the message window: layout in twips, button sets, answers,
// Escape rules and the stock icons.
#include "MsgBox.h"

#include "platform/Textos.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/Ventanas.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextLayout>

#include <cmath>

namespace orv {

namespace {
// A number refused by a box or a grid cell is told with this message box.
[[maybe_unused]] const bool avisoNumeroInstalado = [] {
    // Shows the program's message window and reduces the answer to 0, 1 or 2. MostrarMensaje has a
    // frmMsgBox prepared, with its layout worked out in twips by MidaMensaje and
    // CalculeDisposicionMensaje, and then asks through Preguntar, where a script may answer in
    // place of the user. Answer, starting button and Escape rule are kept in the single
    // ModuloMsgBox, so Preparar must run before the window is shown or an Escape is judged.
    // Further functions use the same window to confirm a file name or report a document that did
    // not open.
    InstalarMostradorAvisoNumero([](const QString& mensaje, const QString& encabezado, const QString& titulo) {
        MostrarMensaje(mensaje, encabezado, titulo, 0, 0, 2);
    });
    return true;
}();
}  // namespace

// One object serves all messages, and each MostrarMensaje overwrites ResultadoMensaje; a caller
// that needs an answer later should keep the returned value. Being local to the function, it is
// built on first use, even during static initialisation.
ModuloMsgBox& MsgBox() {
    static ModuloMsgBox m;
    return m;
}

namespace {
// Twips, 1440 to the inch. The text starts 45 below the band (780 against 735), and to the right
// of the picture, which ends at 60 + 480 = 540.
constexpr double IzquierdaTexto = 600;
constexpr double ArribaTexto = 780;
constexpr double AltoBanda = 735;
// The window's outer height includes its caption and borders; the inside
// is this much smaller.
constexpr double MarcoVertical = 450;

// In the default rounding mode 2.5 gives 2 and 3.5 gives 4, whereas std::round would take 2.5 to
// 3.
double Redondear(double x) { return std::nearbyint(x); }   // halves to even
}  // namespace

// Plain arithmetic on measures already taken, with no font or window involved. The order matters:
// the text area comes first, then the window around it, then the minimum width, and last the
// buttons, which are placed from the final width.
DisposicionMensaje CalculeDisposicionMensaje(double anchoEncabezado, double anchoMensaje, double altoMensaje,
                                             double altoAjustado, int botones, double anchoTitulo) {
    DisposicionMensaje d;
    const double w1 = Redondear(anchoEncabezado + 200);
    const double w2 = Redondear(anchoMensaje + 350);
    const double s = w2 < w1 ? w1 : w2;
    // Example: a heading of 2000 and a message of 3000 give 2200 and 3350, so s is 3350 and the
    // window 4350 wide, provided that is below MaximoAnchoMensaje. A message height of 230 then
    // makes the text area 430, the window 2610 high and the button row start at 1300.
    if (s + IzquierdaTexto + 400 < MaximoAnchoMensaje) {
        d.AnchoTexto = s;
        d.AltoTexto = altoMensaje + 200;
        d.AnchoVentana = Redondear(d.AnchoTexto + IzquierdaTexto + 400);
    } else {
        d.AnchoVentana = MaximoAnchoMensaje;
        d.AnchoTexto = MaximoAnchoMensaje - IzquierdaTexto - 300;
        // The wrapped text may need more lines than the unwrapped height.
        d.AltoTexto = std::max(altoMensaje, altoAjustado) + 500;
        // Tells Preparar to show the text with the line breaks of LineasAjustadasMensaje.
        d.Ajustado = true;
    }
    d.AltoVentana = Redondear(d.AltoTexto + ArribaTexto + 1400);
    // Sets with more than one button need at least 4300, the others 3900; a title that needs more,
    // say 5000, raises the minimum further.
    const double minimo = std::max((botones == 1 || botones == 2) ? 4300.0 : 3900.0, std::round(anchoTitulo));
    if (d.AnchoVentana < minimo) d.AnchoVentana = minimo;

    const double w = d.AnchoVentana;
    d.ArribaBotones = ArribaTexto + d.AltoTexto + 90;
    switch (botones) {
    case 0:
        d.IzquierdaBoton1 = std::floor(Redondear(w - AnchoBotonMensaje) / 2);
        break;
    case 1:
        // Button2 stands left of the centre and Button1 right of it, 45 away on each side, so the
        // gap between them is 90.
        d.IzquierdaBoton2 = w / 2 - AnchoBotonMensaje - 45;
        d.IzquierdaBoton1 = w / 2 + 45;
        break;
    case 2:
        // Button2 is centred and the others stand 45 from it, which makes the order from left to
        // right Button3, Button2, Button1.
        d.IzquierdaBoton2 = (w - AnchoBotonMensaje) / 2;
        d.IzquierdaBoton1 = d.IzquierdaBoton2 + AnchoBotonMensaje + 45;
        d.IzquierdaBoton3 = d.IzquierdaBoton2 - AnchoBotonMensaje - 45;
        break;
    default:
        break;
    }
    return d;
}

static QFont FuenteMensaje(double puntos) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puntos);
    return f;
}

QStringList LineasAjustadasMensaje(const QString& mensaje) {
    // Lines break between words; a word wider than the area (a long path)
    // is broken where it reaches the edge, so nothing is cut off.
    const QFont fuente = FuenteMensaje(10);
    // The same width CalculeDisposicionMensaje gives the text area of a capped window, turned from
    // twips into pixels. The two must change together, or the lines broken here would no longer
    // fit the area.
    const double ancho = (MaximoAnchoMensaje - IzquierdaTexto - 300) / Tw(1);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lineas;
    for (const QString& parrafo : mensaje.split(QLatin1Char('\n'))) {
        QTextLayout disposicion(parrafo, fuente);
        disposicion.setTextOption(opcion);
        disposicion.beginLayout();
        QStringList partes;
        // Each line needs its width before its length is read and the next line is created,
        // because that width decides where the text breaks. An invalid line means the paragraph is
        // used up.
        for (QTextLine l = disposicion.createLine(); l.isValid(); l = disposicion.createLine()) {
            l.setLineWidth(ancho);
            partes << parrafo.mid(l.textStart(), l.textLength());
        }
        disposicion.endLayout();
        // An empty paragraph still counts as a line, so "a\n\nb" gives three lines and keeps its
        // gap.
        if (partes.isEmpty()) partes << QString();
        // The blanks where a line was broken are not shown.
        for (int i = 0; i + 1 < partes.size(); ++i) {
            while (partes[i].endsWith(QLatin1Char(' '))) partes[i].chop(1);
        }
        lineas << partes;
    }
    return lineas;
}

DisposicionMensaje MidaMensaje(const QString& mensaje, const QString& encabezado, int botones,
                               const QString& titulo) {
    const QFontMetricsF m14(FuenteMensaje(14));
    const QFontMetricsF m10(FuenteMensaje(10));
    // Width of the widest line, since the text may hold several separated by '\n'.
    auto ancho = [](const QFontMetricsF& m, const QString& t) {
        double a = 0;
        for (const QString& linea : t.split(QLatin1Char('\n'))) a = std::max(a, m.horizontalAdvance(linea));
        return a;
    };
    const int lineas = static_cast<int>(mensaje.count(QLatin1Char('\n'))) + 1;
    const double alto = Tw(1) * m10.lineSpacing() * lineas;
    // Both heights are handed on, because whether the window is capped is decided later: this one
    // counts the lines after wrapping, alto the lines as written.
    const double altoAjustado = Tw(1) * m10.lineSpacing() * LineasAjustadasMensaje(mensaje).size();
    // An empty title is passed as width 0 and so has no say in the minimum width.
    return CalculeDisposicionMensaje(Tw(1) * ancho(m14, encabezado), Tw(1) * ancho(m10, mensaje), alto,
                                     altoAjustado, botones,
                                     titulo.isEmpty() ? 0.0 : Tw(AnchoParaTitulo(titulo)));
}

// Used for measuring, for the window caption and for the question given to Preguntar, so that all
// three carry the same title.
QString TituloMensaje(const QString& titulo) {
    const QString t = titulo.trimmed();
    return t.isEmpty() ? QStringLiteral("Orv-Caja de Mensajes") : t;
}

// The stock icons are painted here, so no image files are needed. Numbers outside 0..4 give a null
// pixmap; 5, the caller's own picture, is dealt with in Preparar.
QPixmap IconoMensaje(int icono) {
    if (icono < 0 || icono > 4) return QPixmap();
    const int lado = icono == 4 ? 48 : 32;
    QPixmap pm(lado, lado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    switch (icono) {
    case 0:
    case 1: {   // speech bubble with a blue i or question mark
        QPainterPath burbuja;
        burbuja.addRoundedRect(QRectF(1.5, 1.5, 29, 23), 8, 8);
        QPolygonF cola;
        cola << QPointF(8, 22) << QPointF(6, 31) << QPointF(15, 23);
        burbuja.addPolygon(cola);
        // With the default odd-even rule the part where the tail overlaps the bubble would be left
        // unfilled. simplified() then merges the two outlines, so no line crosses the inside.
        burbuja.setFillRule(Qt::WindingFill);
        p.setPen(QPen(QColor(90, 90, 90), 1.2));
        p.setBrush(Qt::white);
        p.drawPath(burbuja.simplified());
        p.setPen(QColor(20, 70, 200));
        p.drawText(QRectF(1, 1, 30, 24), Qt::AlignCenter, icono == 0 ? QStringLiteral("i") : QStringLiteral("?"));
        break;
    }
    case 2: {   // yellow triangle with a black exclamation mark
        QPolygonF tri;
        tri << QPointF(16, 1.5) << QPointF(30.5, 29.5) << QPointF(1.5, 29.5);
        p.setPen(QPen(QColor(120, 90, 0), 1.2));
        p.setBrush(QColor(255, 210, 0));
        p.drawPolygon(tri);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 7, 32, 24), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    case 3: {   // red disc with a white cross
        p.setPen(QPen(QColor(130, 0, 0), 1.2));
        p.setBrush(QColor(215, 30, 30));
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
        p.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
        break;
    }
    case 4: {   // a four-colour logo
        const QColor c[4] = {QColor(240, 80, 30), QColor(120, 190, 30), QColor(0, 160, 230), QColor(255, 190, 0)};
        // i % 2 picks the column and i / 2 the row: square 3 lands at 3 + 22 = 25 both ways.
        for (int i = 0; i < 4; ++i) p.fillRect(QRectF(3 + (i % 2) * 22, 3 + (i / 2) * 22, 20, 20), c[i]);
        break;
    }
    }
    return pm;
}

// ---- the window ----

frmMsgBox::frmMsgBox(QWidget* padre) : PantallaModal(padre) {
    setObjectName(QStringLiteral("frmMsgBox"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(FuenteMensaje(9));
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    // The selector depends on the object name set above, and keeps the gradient from spreading to
    // the labels inside the panel.
    Panel1->setStyleSheet(QStringLiteral("#Panel1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                         " stop:0 #1d4f8c, stop:1 #4f86c6); }"));
    Picture1 = new QLabel(Panel1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignCenter);
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(FuenteMensaje(14.25));
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    Text1 = new QLabel(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(FuenteMensaje(9.75));
    Text1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Messages contain titles and paths; as plain text, characters such as < are shown as they are
    // and not read as markup.
    Text1->setTextFormat(Qt::PlainText);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const char* nombres[3] = {"Button1", "Button2", "Button3"};
    QPushButton** botones[3] = {&Button1, &Button2, &Button3};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(nombres[i]));
        b->setFont(FuenteMensaje(9));
        // Hidden until Preparar shows the buttons of the chosen set.
        b->hide();
        *botones[i] = b;
    }
    // Answers follow from the visibility of Button3 (shown only in set 2).
    connect(Button1, &QPushButton::clicked, this, [this] { Responder(botones_ == 2 ? 2 : 0); });
    // In set 2 the buttons read Sí, No, Cancelar as Button3, Button2, Button1 and answer 1, 0, 2.
    // In set 1 Button2 is Sí and answers 1, Button1 is No and answers 0.
    connect(Button2, &QPushButton::clicked, this, [this] { Responder(botones_ == 2 ? 0 : 1); });
    connect(Button3, &QPushButton::clicked, this, [this] { Responder(1); });
}

// Fills, measures and lays out the window before it is shown. It also stores the starting button
// and the Escape rule in the shared module, where event() and reject() look them up.
void frmMsgBox::Preparar(const QString& mensaje, const QString& encabezado, const QString& titulo, int botones,
                         int botonInicial, int icono, const QPixmap& foto) {
    ModuloMsgBox& m = MsgBox();
    botones_ = botones;
    Label1->setText(encabezado);
    Text1->setText(mensaje);
    Picture1->clear();
    if (icono == 5) {
        // The picture is fitted into the 480-twip square with its proportions kept; a null one
        // leaves the place empty.
        if (!foto.isNull()) Picture1->setPixmap(foto.scaled(Px(480), Px(480), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else if (icono >= 0 && icono <= 4) {
        Picture1->setPixmap(IconoMensaje(icono));
    }
    // Measured with the title as it will be shown, so a blank one counts with the width of its
    // replacement.
    disp_ = MidaMensaje(mensaje, encabezado, botones, TituloMensaje(titulo));
    // A capped window shows the message broken into the lines it was measured with.
    Text1->setWordWrap(false);
    if (disp_.Ajustado) Text1->setText(LineasAjustadasMensaje(mensaje).join(QLatin1Char('\n')));
    ColoqueTwips(Text1, IzquierdaTexto, ArribaTexto, disp_.AnchoTexto, disp_.AltoTexto);
    setFixedSize(Px(disp_.AnchoVentana), Px(disp_.AltoVentana - MarcoVertical));
    for (QPushButton* b : {Button1, Button2, Button3}) b->resize(Px(AnchoBotonMensaje), Px(AltoBotonMensaje));
    const double arriba = disp_.ArribaBotones;
    switch (botones) {
    case 0:
        ColoqueTwips(Button1, disp_.IzquierdaBoton1, arriba, AnchoBotonMensaje, AltoBotonMensaje);
        Button1->setText(QStringLiteral("Aceptar"));
        Button1->show();
        m.BotonInicialMensaje = 0;
        m.ModoEscapeMensaje = 0;
        break;
    case 1:
        ColoqueTwips(Button2, disp_.IzquierdaBoton2, arriba, AnchoBotonMensaje, AltoBotonMensaje);
        ColoqueTwips(Button1, disp_.IzquierdaBoton1, arriba, AnchoBotonMensaje, AltoBotonMensaje);
        Button2->setText(QStringLiteral("Sí"));
        Button1->setText(QStringLiteral("No"));
        Button1->show();
        Button2->show();
        QuiteBotonCerrar();
        // 0 starts on Button1 (No), any other value on Button2 (Sí).
        m.BotonInicialMensaje = botonInicial == 0 ? 0 : 1;
        m.ModoEscapeMensaje = 1;
        break;
    case 2:
        ColoqueTwips(Button2, disp_.IzquierdaBoton2, arriba, AnchoBotonMensaje, AltoBotonMensaje);
        ColoqueTwips(Button1, disp_.IzquierdaBoton1, arriba, AnchoBotonMensaje, AltoBotonMensaje);
        ColoqueTwips(Button3, disp_.IzquierdaBoton3, arriba, AnchoBotonMensaje, AltoBotonMensaje);
        Button3->setText(QStringLiteral("Sí"));
        Button2->setText(QStringLiteral("No"));
        Button1->setText(QStringLiteral("Cancelar"));
        Button1->show();
        Button2->show();
        Button3->show();
        QuiteBotonCerrar();
        // 0 starts on Cancelar, 1 on No, any other value on Sí.
        m.BotonInicialMensaje = botonInicial == 0 ? 0 : (botonInicial == 1 ? 1 : 2);
        m.ModoEscapeMensaje = 2;
        break;
    default:
        // No buttons: the previous call's focus and Escape settings stay.
        break;
    }
    setWindowTitle(TituloMensaje(titulo));
}

// Removing the hint takes away the button, but a close request can still come another way, such as
// Alt+F4; sinCerrar_ makes closeEvent refuse that too.
void frmMsgBox::QuiteBotonCerrar() {
    sinCerrar_ = true;
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

void frmMsgBox::Responder(int r) {
    // Stored before done() ends exec(), because MostrarMensaje reads it right afterwards. The
    // dialog's own result cannot replace it: answers 0 and 2 both end as Rejected.
    MsgBox().ResultadoMensaje = r;
    done(r == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void frmMsgBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Does not call QDialog::reject: in mode 1 nothing happens and the window stays open, while the
// other modes end through Responder with the answer of their set.
void frmMsgBox::reject() {
    switch (MsgBox().ModoEscapeMensaje) {
    case 0: Responder(0); break;
    case 2: Responder(2); break;
    default: break;   // a question must be answered with a button
    }
}

void frmMsgBox::closeEvent(QCloseEvent* e) {
    if (sinCerrar_) {
        e->ignore();
        return;
    }
    // Closing a window that allows it counts as answer 0, the same as Aceptar. The base handler is
    // not called, so QDialog::done is what ends exec().
    MsgBox().ResultadoMensaje = 0;
    e->accept();
    QDialog::done(QDialog::Rejected);
}

void frmMsgBox::resizeEvent(QResizeEvent* e) {
    Panel1->setGeometry(0, 0, width(), Px(AltoBanda));
    Picture1->setGeometry(RectTwips(60, 120, 480, 480));
    // The heading runs from the text margin to 60 twips before the right edge; the lower bound
    // keeps its width from going negative in a very narrow window.
    Label1->setGeometry(RectTwips(IzquierdaTexto, 210, std::max(0.0, Tw(Panel1->width()) - IzquierdaTexto - 60), 405));
    QDialog::resizeEvent(e);
}

bool frmMsgBox::event(QEvent* e) {
    // The first activation is the moment to set the focus, since the buttons only count as visible
    // once the window is shown. activada_ makes it happen once, so returning from another window
    // does not take the focus from the button the user had reached.
    if (e->type() == QEvent::WindowActivate && !activada_) {
        activada_ = true;
        QPushButton* b = nullptr;
        switch (MsgBox().BotonInicialMensaje) {
        case 0: b = Button1; break;
        case 1: b = Button2; break;
        case 2: b = Button3; break;
        default: break;
        }
        if (b && b->isVisible()) {
            b->setFocus();
            b->setDefault(true);
        }
    }
    return QDialog::event(e);
}

// ---- the service ----

int MostrarMensaje(const QString& mensaje, const QString& encabezado, const QString& titulo, int botones,
                   int botonInicial, int icono, const QPixmap& foto) {
    ModuloMsgBox& m = MsgBox();
    frmMsgBox ventana;
    // Needed even when a script answers and the window stays unseen, because this call sets the
    // Escape mode used further down.
    ventana.Preparar(mensaje, encabezado, titulo, botones, botonInicial, icono, foto);
    m.ResultadoMensaje = 0;

    Pregunta p;
    p.Clase = ClaseDialogo::Mensaje;
    p.Texto = mensaje;
    p.Encabezado = encabezado;
    p.Titulo = TituloMensaje(titulo);
    p.Botones = botones;
    p.BotonInicial = botonInicial;
    p.Icono = icono;

    GuionDialogos& g = Guion();
    for (;;) {
        // Preguntar reports a missing answer through this counter: a change across the call means
        // that the script had none to give.
        const int sinRespuestaAntes = g.SinRespuesta;
        bool real = false;
        Respuesta r = Preguntar(p, [&] {
            real = true;
            ventana.exec();
            Respuesta x;
            x.Aceptada = true;
            x.Boton = m.ResultadoMensaje;
            return x;
        });
        // The callback ran, so the user answered in the window and ResultadoMensaje already holds
        // the choice.
        if (real) return m.ResultadoMensaje;
        if (g.SinRespuesta != sinRespuestaAntes) {
            // Nobody answers: the safe answer of the set.
            m.ResultadoMensaje = botones == 2 ? 2 : 0;
            return m.ResultadoMensaje;
        }
        if (r.Escape) {
            if (m.ModoEscapeMensaje == 1) continue;   // ignored: the next answer decides
            // The same outcomes as frmMsgBox::reject gives in the real window: 2 for the set with
            // Cancelar, 0 for a plain notice.
            m.ResultadoMensaje = m.ModoEscapeMensaje == 2 ? 2 : 0;
            return m.ResultadoMensaje;
        }
        // The highest answer the set can give. A scripted 2 with the set Sí/No exceeds 1, so it is
        // noted in Errores and answered with 0, that is No.
        const int maximo = botones == 2 ? 2 : (botones == 1 ? 1 : 0);
        if (r.Boton < 0 || r.Boton > maximo) {
            g.Errores << QStringLiteral("respuesta %1 imposible con los botones %2").arg(r.Boton).arg(botones);
            m.ResultadoMensaje = botones == 2 ? 2 : 0;
            return m.ResultadoMensaje;
        }
        m.ResultadoMensaje = r.Boton;
        return m.ResultadoMensaje;
    }
}

void AvisoOpcionNoDisponible(const QString& encabezado, const QString& titulo) {
    MsgBox().Mensaje = QStringLiteral("Esta Opción no está Disponible en esta Versión del Programa.");
    MostrarMensaje(MsgBox().Mensaje, encabezado, titulo, 0, 0, 0);
}

// Asks about replacing a file only when Ruta differs from the name as written and something
// already exists there; otherwise the path goes through without a question. Anything but Sí
// returns no value.
std::optional<QString> ConfirmeNombreGuardado(const ArchivoGuardado& elegido, const QString& encabezado,
                                              const QString& titulo) {
    const QString& ruta = elegido.Ruta;
    if (ruta != elegido.Escrito && QFileInfo::exists(ruta)) {
        MsgBox().Mensaje = QStringLiteral("El Archivo ") + QFileInfo(ruta).fileName() +
                           QStringLiteral(" ya Existe.\n¿Desea Reemplazarlo?");
        // Starting button 0 is No, so pressing Enter at once does not replace the file.
        MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, encabezado, titulo, 1, 0, 1);
        if (MsgBox().RespuestaMensaje != 1) return std::nullopt;
    }
    return ruta;
}

// Repeats until there is a usable name or the user cancels the file dialog. A refused name, or a
// No to replacing, brings the dialog back; a cancel returns no value, and success gives an
// absolute path.
std::optional<QString> PidaNombreGuardado(QWidget* padre, const QString& tituloDialogo, const QString& filtro,
                                          const QString& carpeta, const QString& encabezado, const QString& titulo,
                                          const NombreRehusado& rehusado) {
    for (;;) {
        const auto elegido = PedirArchivoGuardar(padre, tituloDialogo, filtro, carpeta, true, 0, rehusado);
        if (!elegido) return std::nullopt;
        // The dialog shown refused such a name itself; the script's answer
        // is judged here, before the question about replacing it.
        if (rehusado) {
            if (const QString texto = rehusado(elegido->Ruta); !texto.isEmpty()) {
                MsgBox().Mensaje = texto;
                MostrarMensaje(MsgBox().Mensaje, encabezado, titulo, 0, 0, 2);
                continue;
            }
        }
        if (const auto ruta = ConfirmeNombreGuardado(*elegido, encabezado, titulo))
            return QFileInfo(*ruta).absoluteFilePath();
    }
}

bool AbraDocumentoOAvise(const QString& ruta, const QString& encabezado, const QString& titulo,
                         const QString& faltante) {
    bool abierto = false;
    {
        // The wait cursor lasts for this block only, so it is gone before a message is shown
        // below.
        CursorEspera espera;
        // The desktop's program may still fail once the wait is over: it is
        // said then, the same way, whatever the user is doing meanwhile.
        abierto = AbrirConEscritorio(ruta, [ruta, encabezado, titulo] {
            // Runs possibly after this function has returned, which is why the lambda holds copies
            // of the three strings.
            MostrarMensaje(AvisoSinPrograma(ruta), encabezado, titulo, 0, 0, 2);
        });
    }
    if (abierto) return true;
    // With faltante given and no regular file at ruta, the message is that text followed by the
    // path; in the other cases it says that no program could open the document.
    MsgBox().Mensaje = (faltante.isEmpty() || QFileInfo(ruta).isFile()) ? AvisoSinPrograma(ruta) : faltante + ruta;
    MostrarMensaje(MsgBox().Mensaje, encabezado, titulo, 0, 0, 2);
    return false;
}

}  // namespace orv
