// ConfigurarPrograma.cpp — the settings screen: wallpaper and tool-tips.
#include "ConfigurarPrograma.h"

#include "ArchivoTapiz.h"
#include "ColocacionTapiz.h"
#include "EstadoPrograma.h"
#include "MenuPrincipal.h"

#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orv {

// ---- EtiquetaColor ----

EtiquetaColor::EtiquetaColor(QWidget* padre) : QLabel(padre) {
    setFrameShape(QFrame::Box);
    setMinimumSize(28, 22);
    setAutoFillBackground(true);
}

// The value is kept as given, beside the style made from it, so Relleno returns exactly what was
// set and not a colour read back from the paint.
void EtiquetaColor::FijarRelleno(std::uint32_t valor) {
    relleno_ = valor;
    setStyleSheet(QStringLiteral("background: %1; border: 1px solid #555;").arg(ColorDesdeValor(valor).name()));
}

// Click goes out on the press, not the release, and for whichever mouse button was used.
void EtiquetaColor::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    emit Click();
}

// ---- the screen ----

ConfigurarPrograma::ConfigurarPrograma(MenuPrincipal* principal, QWidget* padre)
    : PantallaModal(padre ? padre : principal), principal_(principal) {
    setObjectName(QStringLiteral("ConfigurarPrograma"));
    setWindowTitle(QStringLiteral("Configurar el Programa"));
    // The control pointers have no initial value, and Form_Load writes through nearly all of them,
    // so the controls must be built first.
    CreeControles();
    Form_Load();
}

// Builds both tabs and the buttons, and connects the signals last, so that nothing set during the
// building reaches a handler. The starting values come afterwards, from Form_Load.
void ConfigurarPrograma::CreeControles() {
    // Tip1 is handed the whole screen in Form_Load; Tip2 serves only four buttons of the second
    // tab and shows the look being chosen there.
    Tip1 = new OrvToolTip(this);
    Tip2 = new OrvToolTip(this);

    // Tab "Imagen del Menú Principal".
    auto* pagina1 = new QWidget;
    auto* marco1 = new QGroupBox(QStringLiteral("Configurar la Imágen de la Pantalla"), pagina1);
    Abrir = new QPushButton(QStringLiteral("Capturar Imagen"), marco1);
    Abrir->setObjectName(QStringLiteral("Abrir"));
    Abrir->setToolTip(QStringLiteral(" Seleccionar la Imagen del Menú Principal "));
    FrameVertical = new QGroupBox(QStringLiteral("Alineación Vertical"), marco1);
    Option1 = new QRadioButton(QStringLiteral("Centrado"), FrameVertical);
    Option2 = new QRadioButton(QStringLiteral("Al tope"), FrameVertical);
    Option3 = new QRadioButton(QStringLiteral("Al fondo"), FrameVertical);
    auto* lv = new QVBoxLayout(FrameVertical);
    for (QRadioButton* o : {Option1, Option2, Option3}) lv->addWidget(o);
    FrameHorizontal = new QGroupBox(QStringLiteral("Alineación Horizontal"), marco1);
    // The numbers in the names do not follow the order on screen: left, centred, right is Option5,
    // Option4, Option6. The stored alignment 0, 1, 2 follows the screen order, and Form_Load and
    // Command6Click depend on it.
    Option5 = new QRadioButton(QStringLiteral("A la izquierda"), FrameHorizontal);
    Option4 = new QRadioButton(QStringLiteral("Centrado"), FrameHorizontal);
    Option6 = new QRadioButton(QStringLiteral("A la derecha"), FrameHorizontal);
    auto* lh = new QVBoxLayout(FrameHorizontal);
    for (QRadioButton* o : {Option5, Option4, Option6}) lh->addWidget(o);
    Check1 = new QCheckBox(QStringLiteral("Ajustar la Imagen"), marco1);
    Check2 = new QCheckBox(QStringLiteral("Ajustar Proporcional"), marco1);
    Check2->setEnabled(false);
    Efecto = new QSpinBox(marco1);
    Efecto->setRange(0, OrvPicture::MaximoEfecto);
    Efecto->setToolTip(QStringLiteral(" Efecto de la Imagen "));
    MarcoMuestra = new QWidget(marco1);
    MarcoMuestra->setFixedSize(360, 240);
    MarcoMuestra->setAutoFillBackground(true);
    QPalette pal = MarcoMuestra->palette();
    pal.setColor(QPalette::Window, QColor(38, 52, 72));
    MarcoMuestra->setPalette(pal);
    // Image1 is the visible preview, resized inside the frame to the picture's proportions. Image2
    // stays hidden and out of the layouts; it holds the picture just long enough for
    // AjusteImagenMuestra to read its natural size.
    Image1 = new OrvPicture(MarcoMuestra);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->FijarModo(2);
    Image1->setGeometry(MarcoMuestra->rect());
    Image2 = new OrvPicture(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->hide();
    auto* g1 = new QGridLayout(marco1);
    g1->addWidget(Abrir, 0, 0);
    g1->addWidget(FrameVertical, 1, 0);
    g1->addWidget(FrameHorizontal, 2, 0);
    g1->addWidget(Check1, 3, 0);
    g1->addWidget(Check2, 4, 0);
    auto* filaEfecto = new QHBoxLayout;
    filaEfecto->addWidget(new QLabel(QStringLiteral("Efecto:"), marco1));
    filaEfecto->addWidget(Efecto);
    g1->addLayout(filaEfecto, 5, 0);
    g1->addWidget(MarcoMuestra, 0, 1, 6, 1, Qt::AlignCenter);
    auto* l1 = new QVBoxLayout(pagina1);
    l1->addWidget(marco1);

    // Tab "Balón de Ayuda de los Botones".
    auto* pagina2 = new QWidget;
    auto* marco2 = new QGroupBox(QStringLiteral("Configuración de la Ayuda de los Botones"), pagina2);
    Combo1 = new QComboBox(marco2);
    LSLabel1 = new EtiquetaColor(marco2);
    LSLabel2 = new EtiquetaColor(marco2);
    LColor = new QPushButton(QStringLiteral("Seleccionar..."), marco2);
    LColor->setObjectName(QStringLiteral("LColor"));
    OwlButton3 = new QPushButton(QStringLiteral("Seleccionar..."), marco2);
    OwlButton3->setObjectName(QStringLiteral("OwlButton3"));
    // Addresses of the members, so that the loop can create each swatch and store it in its own
    // field. The two arrays go in step: colores[i] fills the label stored through muestras[i].
    EtiquetaColor** muestras[5] = {&LSLabel3, &LSLabel4, &LSLabel5, &LSLabel6, &LSLabel7};
    const std::uint32_t colores[5] = {0xD6F4FF, 0xE3FFCA, 0xE1E1FF, 0xF4E3D5, 0xFFE1F0};
    auto* filaMuestras = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto* m = new EtiquetaColor(marco2);
        m->FijarRelleno(colores[i]);
        m->setToolTip(QStringLiteral(" Haga Clic para Seleccionar el Color "));
        *muestras[i] = m;
        filaMuestras->addWidget(m);
        // The pointer m is captured by copy, because the variable ends with each turn of the loop
        // while the connection lives on.
        connect(m, &EtiquetaColor::Click, this, [this, m] { MuestraClick(m); });
    }
    Check3 = new QCheckBox(QStringLiteral("ToolTip Centrado"), marco2);
    Check4 = new QCheckBox(QStringLiteral("ToolTip Tradicional"), marco2);
    OwlButton1 = new QPushButton(QStringLiteral("¡Coloque el Cursor Sobre Mí!"), marco2);
    OwlButton1->setObjectName(QStringLiteral("OwlButton1"));
    OwlButton2 = new QPushButton(QStringLiteral("Valores por Defecto"), marco2);
    OwlButton2->setObjectName(QStringLiteral("OwlButton2"));
    auto* g2 = new QGridLayout(marco2);
    g2->addWidget(new QLabel(QStringLiteral("Tamaño de  la Letra:"), marco2), 0, 0);
    g2->addWidget(Combo1, 0, 1);
    g2->addWidget(new QLabel(QStringLiteral("Color de la Letra:"), marco2), 1, 0);
    g2->addWidget(LSLabel2, 1, 1);
    g2->addWidget(OwlButton3, 1, 2);
    g2->addWidget(new QLabel(QStringLiteral("Color de Fondo:"), marco2), 2, 0);
    g2->addWidget(LSLabel1, 2, 1);
    g2->addWidget(LColor, 2, 2);
    g2->addLayout(filaMuestras, 3, 1, 1, 2);
    g2->addWidget(Check3, 4, 0);
    g2->addWidget(Check4, 4, 1);
    g2->addWidget(OwlButton1, 5, 0, 1, 2);
    g2->addWidget(new QLabel(QStringLiteral("Para Visualizar coloque el Cursor del Ratón sobre el Botón!"), marco2), 6, 0, 1, 3);
    g2->addWidget(OwlButton2, 7, 0);
    auto* l2 = new QVBoxLayout(pagina2);
    l2->addWidget(marco2);

    Tab1 = new OrvTabN(this);
    Tab1->AgregarPestana(QStringLiteral("Imagen del Menú Principal"), pagina1);
    Tab1->AgregarPestana(QStringLiteral("Balón de Ayuda de los Botones"), pagina2);
    Tab1->AgregarPestana(QStringLiteral("Tab 0"), new QWidget);
    Tab1->HabilitarPestana(3, false);
    // expandedTo takes the larger of each dimension separately: a hint of 760 by 300 gives a
    // minimum of 760 by 420.
    Tab1->setMinimumSize(QSize(700, 420).expandedTo(Tab1->minimumSizeHint()));

    Command6 = new QPushButton(QStringLiteral("Aceptar"), this);
    Command6->setObjectName(QStringLiteral("Command6"));
    Command6->setToolTip(QStringLiteral(" Guardar la Configuración "));
    Command5 = new QPushButton(QStringLiteral("Cancelar"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setToolTip(QStringLiteral(" Salir sin Guardar "));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Command6);
    botones->addWidget(Command5);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Tab1);
    l->addLayout(botones);

    // Check2 and the alignment buttons have no connection here: they change nothing in the preview
    // and are read only when Aceptar is pressed.
    connect(Abrir, &QPushButton::clicked, this, &ConfigurarPrograma::AbrirClick);
    connect(Check1, &QCheckBox::stateChanged, this, &ConfigurarPrograma::Check1Cambio);
    connect(Check3, &QCheckBox::stateChanged, this, &ConfigurarPrograma::CambioAyuda);
    connect(Check4, &QCheckBox::stateChanged, this, &ConfigurarPrograma::CambioAyuda);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &ConfigurarPrograma::CambioAyuda);
    connect(LColor, &QPushButton::clicked, this, &ConfigurarPrograma::LColorClick);
    connect(OwlButton3, &QPushButton::clicked, this, &ConfigurarPrograma::OwlButton3Click);
    connect(OwlButton2, &QPushButton::clicked, this, &ConfigurarPrograma::OwlButton2Click);
    connect(Command6, &QPushButton::clicked, this, &ConfigurarPrograma::Command6Click);
    connect(Command5, &QPushButton::clicked, this, &ConfigurarPrograma::Command5Click);
    // The effect is shown in the preview at once, but reaches the shared state only through
    // Command6Click.
    connect(Efecto, &QSpinBox::valueChanged, this, [this](int v) { Image1->FijarEfecto(v); });
}

// Fills the controls from the shared state and the wallpaper file. The three values copied first
// are what Restaure gives back on cancelling, so they must be taken before any handler can change
// them.
void ConfigurarPrograma::Form_Load() {
    const EstadoPrograma& s = Estado();
    alineacionV_ = s.AlineacionVertical;
    alineacionH_ = s.AlineacionHorizontal;
    efecto_ = s.EfectoTapiz;
    // While this is 1, CambioAyuda returns at once; otherwise each combo item and check box set
    // below would rebuild the tips from half-filled controls.
    CargandoOpciones = 1;
    AsigneToolTips(this, Tip1);
    ConfiguraToolTip();
    // Called directly, since CambioAyuda is held off during the load; it needs the values
    // ConfiguraToolTip has just put in the controls.
    AbrirToolTipC(Tip2);

    ArchivoTapiz.clear();
    AltoMuestra = AltoTwips(MarcoMuestra);
    AnchoMuestra = AnchoTwips(MarcoMuestra);
    // Only the picture's path is taken from this record; the alignments, stretch and effect shown
    // come from the shared state.
    ConfiguracionTapiz c;
    LeaTapiz(RutaArchivoTapiz(ElEntorno().DirectorioDatos), c);
    ArchivoTapiz = c.ArchivoTapiz;
    // When the file is gone the preview is emptied but ArchivoTapiz keeps the path, so Aceptar
    // writes the same path back unless another picture is chosen.
    if (!ArchivoTapiz.trimmed().isEmpty() && QFileInfo(ArchivoTapiz).isFile()) {
        Image1->Cargar(ArchivoTapiz);
        Image2->Cargar(ArchivoTapiz);
    } else {
        Image1->Limpiar();
    }
    // Both arrays are ordered by stored value, so the value serves as the index. qBound keeps it
    // inside the array: a stored 7 checks the third button and a -1 the first.
    QRadioButton* vertical[3] = {Option1, Option2, Option3};
    QRadioButton* horizontal[3] = {Option5, Option4, Option6};
    vertical[qBound(0, static_cast<int>(s.AlineacionVertical), 2)]->setChecked(true);
    horizontal[qBound(0, static_cast<int>(s.AlineacionHorizontal), 2)]->setChecked(true);
    Efecto->setValue(s.EfectoTapiz);
    // Set directly as well, because the spin box sends no valueChanged when the stored effect
    // equals the value it already has.
    Image1->FijarEfecto(s.EfectoTapiz);
    Check1->setChecked(s.AjustarTapiz);
    Check2->setChecked(s.AjusteProporcional);
    // A check box that does not change sends no signal, so the state of Check2 is set here without
    // relying on Check1Cambio.
    Check2->setEnabled(Check1->isChecked());
    CarpetaTapiz = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Tapices"));
    // Must come after the loading above, since it takes the natural size from Image2 and then
    // empties it.
    AjusteImagenMuestra();
    PunteroNormal();
    CargandoOpciones = 0;
}

// Puts the stored tip settings into the controls. Clearing and refilling the combo sends index
// changes, so the caller must have CargandoOpciones at 1, as Form_Load does.
void ConfigurarPrograma::ConfiguraToolTip() {
    const General2017& a = AjustesAyuda();
    Combo1->clear();
    Combo1->addItems({QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"),
                      QStringLiteral("14")});
    // The setting holds the position in the list, not the letter size: 3 means 13. A value past
    // the last item falls back to the first.
    Combo1->setCurrentIndex(a.TamanoLetraAyuda <= 4 ? a.TamanoLetraAyuda : 0);
    LSLabel1->FijarRelleno(a.ColorFondoAyuda);
    LSLabel2->FijarRelleno(a.ColorLetraAyuda);
    Check3->setChecked(a.AyudaCentrada);
    Check4->setChecked(a.AyudaTradicional);
}

// Rebuilds the tips from the controls and not from the saved settings, so the user can try a look
// before accepting it. It runs again after each change, which is why the tool list is emptied
// before the four buttons are added.
void ConfigurarPrograma::AbrirToolTipC(OrvToolTip* tip) {
    tip->Centrado = Check3->isChecked();
    tip->Estilo = Check4->isChecked() ? 0 : 1;
    tip->LimpiarHerramientas();
    const int sel = Combo1->currentIndex();
    // Index 2 gives size 12. With no item selected the index is -1 and the tip keeps the size it
    // had.
    if (sel >= 0 && sel <= 4) tip->TamanoLetra = 10 + sel;
    tip->ColorFondo = ColorDesdeValor(LSLabel1->Relleno());
    tip->ColorLetra = ColorDesdeValor(LSLabel2->Relleno());
    const struct {
        QPushButton* Boton;
        const char* Titulo;
        const char* Texto;
    } botones[4] = {
        {OwlButton1, "Mensaje del Botón", "Visualizar el Mensaje personalizado. "},
        {OwlButton2, "Restaurar Valores", "Restaurar los Valores por defecto. "},
        {LColor, "Color Fondo", "Seleccionar el Color del fondo. "},
        {OwlButton3, "Color Letra", "Seleccionar el Color de la Letra. "},
    };
    for (const auto& b : botones) {
        AsignarEtiqueta(b.Boton, QString::fromUtf8(b.Titulo));
        // With its text empty, Qt's own tool-tip does not appear, which leaves the button to the
        // tip registered on the next line.
        b.Boton->setToolTip(QString());
        tip->AgregarHerramienta(b.Boton, QString::fromUtf8(b.Texto), QString::fromUtf8(b.Titulo), 0);
    }
}

// Fits the preview into its frame and centres it. In the 360 by 240 frame, a picture of 720 by 240
// pixels gets the factor 0.5, so 360 by 120 placed at (0, 60). With Image2 empty the size is not
// positive, and CalculeMuestra returns the whole area.
void ConfigurarPrograma::AjusteImagenMuestra() {
    const QSize natural = Image2->Vacia() ? QSize() : Image2->Imagen().size();
    const TamanoTw t = CalculeMuestra(AnchoMuestra, AltoMuestra, Tw(natural.width()), Tw(natural.height()));
    const int w = Px(t.Ancho), h = Px(t.Alto);
    Image1->setGeometry((MarcoMuestra->width() - w) / 2, (MarcoMuestra->height() - h) / 2, w, h);
    Tab1->FijarTab(1);
    // The natural size is no longer needed. A later call must load Image2 again first, or the
    // preview would stretch over the whole frame.
    Image2->Limpiar();
    Image2->resize(100, 100);
}

void ConfigurarPrograma::AbrirClick() {
    const auto ruta = PedirArchivoAbrir(this, QStringLiteral("Cambiar el Tapiz del Menú Principal"),
                                        QStringLiteral("Archivos de Dibujo|*.bmp; *.jpg; *.jpeg; *.gif; *.png"),
                                        CarpetaTapiz);
    // Cancelling the dialog gives no path, and nothing has been changed yet.
    if (!ruta) return;
    // The length is checked now, while the old wallpaper is still in place, and not when Aceptar
    // writes the file.
    if (!RutaCabeEnTapiz(*ruta)) {
        MsgBox().Mensaje = QStringLiteral("La Ruta de la Imagen es muy Larga para Guardarla:\n") + *ruta +
                           QStringLiteral("\nCopie la Imagen a la Carpeta de Tapices.");
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Cambiar el Tapiz..."),
                       QStringLiteral("Configurar el Programa"), 0, 0, 2);
        return;
    }
    // A picture the program cannot read is refused before anything changes.
    if (QImageReader(*ruta).size().isEmpty() && QImage(*ruta).isNull()) {
        MsgBox().Mensaje = QStringLiteral("No se Puede Leer la Imagen:\n") + *ruta +
                           QStringLiteral("\nEl Tapiz no se ha Cambiado.");
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Cambiar el Tapiz..."),
                       QStringLiteral("Configurar el Programa"), 0, 0, 2);
        return;
    }
    {
        CursorEspera espera;
        // The next opening of the file dialog starts in the folder of this picture.
        CarpetaTapiz = QFileInfo(*ruta).absolutePath();
        // The same file whatever way its path is written; letter case
        // tells two files apart here.
        const QString nueva = QFileInfo(*ruta).canonicalFilePath();
        const QString actual = QFileInfo(ArchivoTapiz).canonicalFilePath();
        // A canonical path is empty when the file cannot be found. An empty new path counts as a
        // different file, and with no earlier wallpaper the two differ as well, so in both cases
        // the picture is loaded.
        if (nueva.isEmpty() || nueva != actual) {
            Image1->Cargar(*ruta);
            Image2->Cargar(*ruta);
            Image1->resize(Px(AnchoMuestra), Px(AltoMuestra));
            // These go into the shared state before Aceptar; Restaure undoes them on cancelling,
            // and Command6Click sets them again from the option buttons.
            Estado().AlineacionVertical = 0;
            Estado().AlineacionHorizontal = 0;
            Option1->setChecked(true);
            Option4->setChecked(true);
            ArchivoTapiz = *ruta;
            // Through Check1Cambio this also disables Check2, whose own tick stays as it was.
            Check1->setChecked(false);
            AjusteImagenMuestra();
        }
        // The effect returns to 0 even when the same file was chosen again. The preview is set
        // apart from the box, which stays silent if it already showed 0.
        Efecto->setValue(0);
        Image1->FijarEfecto(0);
        Estado().EfectoTapiz = 0;
    }
    PunteroNormal();
}

// Disabling leaves the tick of Check2 in place, and it is saved as it stands. CalculeColocacion
// looks at the proportional flag only when stretching is on, so the tick does nothing meanwhile.
void ConfigurarPrograma::Check1Cambio() { Check2->setEnabled(Check1->isChecked()); }

// Shared by the combo and both check boxes of the tips. Code that sets several of them together
// raises CargandoOpciones and calls AbrirToolTipC once itself.
void ConfigurarPrograma::CambioAyuda() {
    if (CargandoOpciones == 1) return;
    AbrirToolTipC(Tip2);
}

void ConfigurarPrograma::LColorClick() {
    // A cancelled colour dialog gives an empty result, and both the label and the tips stay as
    // they were.
    if (auto c = PedirColor(this, ColorDesdeValor(LSLabel1->Relleno()), QStringLiteral("Color de Fondo"))) {
        LSLabel1->FijarRelleno(ValorDesdeColor(*c));
        AbrirToolTipC(Tip2);
    }
}

void ConfigurarPrograma::OwlButton3Click() {
    if (auto c = PedirColor(this, ColorDesdeValor(LSLabel2->Relleno()), QStringLiteral("Color de la Letra"))) {
        LSLabel2->FijarRelleno(ValorDesdeColor(*c));
        AbrirToolTipC(Tip2);
    }
}

// A swatch sets only the back colour; the letter colour is chosen through OwlButton3.
void ConfigurarPrograma::MuestraClick(EtiquetaColor* muestra) {
    LSLabel1->FijarRelleno(muestra->Relleno());
    AbrirToolTipC(Tip2);
}

// Puts the defaults in the controls only; the stored settings change when Aceptar is pressed. The
// flag keeps the combo and the check boxes from rebuilding the tips one by one, so a single
// rebuild at the end sees all the values.
void ConfigurarPrograma::OwlButton2Click() {
    CargandoOpciones = 1;
    Combo1->setCurrentIndex(0);
    LSLabel1->FijarRelleno(0xD6F4FF);
    LSLabel2->FijarRelleno(0x80000012);
    Check3->setChecked(false);
    Check4->setChecked(false);
    CargandoOpciones = 0;
    AbrirToolTipC(Tip2);
}

// Applies the choices in order: the picture to the main window, the controls to the shared state,
// the effect and place to the window, and last the whole record to the file. The file's result
// does not undo the earlier steps.
void ConfigurarPrograma::Command6Click() {
    const QString archivo = RutaArchivoTapiz(ElEntorno().DirectorioDatos);
    bool guardado = false;
    QString motivo;
    {
        CursorEspera espera;
        EstadoPrograma& s = Estado();
        if (principal_) {
            if (Image1->Vacia()) {
                principal_->Image1->Limpiar();
            } else {
                // The main window takes the picture already loaded in the preview, so the file is
                // not read again and may even have gone since.
                principal_->Image1->FijarImagen(Image1->Imagen());
            }
        }
        // The first option is the fallback: 0 is stored when neither of the other two is checked.
        // The horizontal line works likewise, with Option5 as its 0.
        s.AlineacionVertical = Option2->isChecked() ? 1 : (Option3->isChecked() ? 2 : 0);
        s.AlineacionHorizontal = Option4->isChecked() ? 1 : (Option6->isChecked() ? 2 : 0);
        s.AjustarTapiz = Check1->isChecked();
        s.AjusteProporcional = Check2->isChecked();
        General2017& a = AjustesAyuda();
        // Without the bound, an index of -1 for no selection would become 255 in the unsigned
        // byte.
        a.TamanoLetraAyuda = static_cast<std::uint8_t>(qBound(0, Combo1->currentIndex(), 4));
        a.ColorFondoAyuda = LSLabel1->Relleno();
        a.ColorLetraAyuda = LSLabel2->Relleno();
        a.AyudaCentrada = Check3->isChecked();
        a.AyudaTradicional = Check4->isChecked();
        s.EfectoTapiz = static_cast<std::uint8_t>(Image1->Efecto());
        if (principal_) {
            // The two BloquearVentana calls belong together; a return added between them would
            // skip the second.
            BloquearVentana(principal_);
            principal_->Image1->FijarEfecto(s.EfectoTapiz);
            principal_->ArchivoTapiz = ArchivoTapiz;
            principal_->ColoqueImagen();
            BloquearVentana(nullptr);
        }
        // The record is built anew and not read from the file first, so each setting must be
        // copied here; one left out would be written with its initial value. Both tabs go into the
        // same record, whichever of them was changed.
        ConfiguracionTapiz c;
        c.ArchivoTapiz = ArchivoTapiz;
        c.AlineacionVertical = s.AlineacionVertical;
        c.AlineacionHorizontal = s.AlineacionHorizontal;
        c.AjustarTapiz = s.AjustarTapiz;
        c.EfectoTapiz = s.EfectoTapiz;
        c.AjusteProporcional = s.AjusteProporcional;
        c.TamanoLetraAyuda = a.TamanoLetraAyuda;
        c.ColorFondoAyuda = a.ColorFondoAyuda;
        c.ColorLetraAyuda = a.ColorLetraAyuda;
        c.AyudaCentrada = a.AyudaCentrada;
        c.AyudaTradicional = a.AyudaTradicional;
        guardado = EscribaTapiz(archivo, c, &motivo);
    }
    if (!guardado) {
        // The settings stay in force for this run; the user learns they were not kept.
        MsgBox().Mensaje = MensajeTapizNoGuardado(archivo, motivo);
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Configurar el Programa..."),
                       QStringLiteral("Configurar el Programa"), 0, 0, 2);
    }
    // The screen closes even when the file was not written. It closes through accept and not
    // reject, so Restaure does not run and the new shared values stay.
    accept();
    PunteroNormal();
}

// Gives back just the three values that AbrirClick changes ahead of Aceptar. The stretch and tip
// settings are written only by Command6Click and need no undoing; a handler that changes another
// shared value early must add it here and in Form_Load.
void ConfigurarPrograma::Restaure() {
    EstadoPrograma& s = Estado();
    s.AlineacionVertical = alineacionV_;
    s.AlineacionHorizontal = alineacionH_;
    s.EfectoTapiz = efecto_;
}

void ConfigurarPrograma::Command5Click() { reject(); }

// The Cancelar button and Escape both come through here, so the shared values are restored before
// the dialog closes, whichever was used.
void ConfigurarPrograma::reject() {
    Restaure();
    QDialog::reject();
}

void ConfigurarPrograma::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace orv
