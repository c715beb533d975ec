// ExportarFoto1.cpp — the picture export dialog.
#include "ExportarFoto1.h"

#include "pictures/ExportacionImagen.h"
#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>

namespace orv {

namespace {
const QString EncabezadoExportar = QStringLiteral("Exportar la Imagen...");
const QString TituloExportar = QStringLiteral("Exportar Imagen de los Insumos");

// The path is built on each call from the data directory and nothing is created here;
// AbrirDirectorioFotos makes the folder when it is needed.
QString CarpetaFotos() { return QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Fotos")); }
}  // namespace

// The same picture goes into two boxes. Picture1 is the visible preview and takes the colour
// effect; the hidden Picture2 is the one Exportar measures and writes, so nothing done to the
// preview reaches the file.
ExportarFoto1::ExportarFoto1(const QImage& fuente, QWidget* padre) : PantallaModal(padre) {
    setModal(true);
    setWindowTitle(QStringLiteral("Exportar Foto"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Px(6135), Px(4020));
    LSFrame1 = new QGroupBox(QStringLiteral("Exportar la Imagen"), this);
    ColoqueTwips(LSFrame1, 180, 30, 5715, 3735);
    Shape1 = new QFrame(LSFrame1);
    Shape1->setStyleSheet(QStringLiteral("QFrame { border: 1px solid rgb(127,157,185); }"));
    Picture1 = new OrvPicture(LSFrame1);
    ColoqueTwips(Picture1, 270, 570, 2190, 1755);
    Picture1->setAutoFillBackground(true);
    QPalette blanco = Picture1->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(blanco);
    Picture1->FijarModo(2);
    Option2 = new QRadioButton(QStringLiteral("Mapa de Bits (BMP)"), LSFrame1);
    ColoqueTwips(Option2, 2640, 540, 2745, 375);
    Option1 = new QRadioButton(QStringLiteral("Imagen (JPG)"), LSFrame1);
    ColoqueTwips(Option1, 2640, 1050, 1875, 375);
    Option2->setChecked(true);
    Long1 = new QSpinBox(LSFrame1);
    ColoqueTwips(Long1, 4560, 1050, 825, 375);
    // The range must come before the value: a new QSpinBox holds 0 to 99 and clamps whatever it is
    // given to its current range.
    Long1->setRange(CalidadMinimaJpeg, CalidadMaximaJpeg);
    Long1->setValue(CalidadJpegInicial);
    LSCheck1 = new QCheckBox(QStringLiteral("Imagen en Colores"), LSFrame1);
    ColoqueTwips(LSCheck1, 2640, 1980, 2715, 375);
    LSCheck1->setChecked(true);
    LSButton1 = BotonConAyuda(LSFrame1, QString(), QString(), QStringLiteral(" Directorio de Fotografías "));
    ColoqueTwips(LSButton1, 1770, 2790, 735, 645);
    Command2 = BotonConAyuda(LSFrame1, QString(), QString(), QStringLiteral(" Aceptar "));
    ColoqueTwips(Command2, 2490, 2790, 735, 645);
    Cancelar = BotonConAyuda(LSFrame1, QString(), QString(), QStringLiteral(" Cancelar "));
    ColoqueTwips(Cancelar, 3210, 2790, 735, 645);
    // The three buttons show icons only.
    LSButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Command2->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Cancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (QPushButton* b : {LSButton1, Command2, Cancelar}) b->setIconSize(QSize(24, 24));
    Picture2 = new OrvPicture(this);
    Picture2->hide();
    Tip1 = new OrvToolTip(this);

    // Connected after the box was ticked above, so the initial tick does not fire it. Only the
    // preview changes: effect 0 when ticked, 1 when not.
    connect(LSCheck1, &QCheckBox::toggled, this, [this](bool colores) { Picture1->FijarEfecto(colores ? 0 : 1); });
    connect(Command2, &QPushButton::clicked, this, [this] { Exportar(); });
    connect(Cancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(LSButton1, &QPushButton::clicked, this, &ExportarFoto1::AbrirDirectorioFotos);

    // Loading.
    AsigneToolTips(this, Tip1);
    Picture1->FijarImagen(fuente);
    const int px = Px(TwipsPorPixel());
    // The outline is the preview's rectangle grown by px on each side. With px = 1, a preview at x
    // = 18 and 146 wide gets a frame at x = 17 and 148 wide. It reads the preview's final
    // geometry, so it must follow the placing of Picture1.
    Shape1->setGeometry(Picture1->x() - px, Picture1->y() - px, Picture1->width() + 2 * px, Picture1->height() + 2 * px);
    // The frame overlaps the whole preview, so it is sent behind it.
    Shape1->lower();
    Picture2->FijarModo(3);
    Picture2->FijarImagen(fuente);
    Picture2->hide();
    PunteroNormal();
}

// Settles the format, asks for a file, has the name confirmed, writes and reports. Each refusal or
// cancel on the way returns false before anything is written. The dialog stays open afterwards, so
// the same picture can be exported again.
bool ExportarFoto1::Exportar() {
    bool jpeg = Option1->isChecked();
    // Tested before the file dialog opens, because the answer can change the format and with it
    // the file filter offered.
    if (jpeg && !CabeEnJpeg(Picture2->Imagen().size())) {
        // JPEG cannot hold it: the bitmap format is offered instead.
        MsgBox().Mensaje = TextoNoCabeEnJpeg(Picture2->Imagen().size()) + QLatin1Char('\n') +
                           QStringLiteral("¿Desea Exportarla como Mapa de Bits (BMP)?");
        MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, EncabezadoExportar, TituloExportar, 1, 0, 2);
        // Only answer 1 goes on as a bitmap; any other answer ends the export.
        if (MsgBox().RespuestaMensaje != 1) return false;
        // Ticking this radio button unticks Option1, so the next export starts as a bitmap too.
        // The local flag was read earlier and has to be cleared by itself.
        Option2->setChecked(true);
        jpeg = false;
    }
    const FormatoExportacion formato = jpeg ? FormatoExportacion::Jpeg : FormatoExportacion::Bmp;
    const std::optional<ArchivoGuardado> ruta = PedirArchivoGuardar(
        this, QStringLiteral("Salvar la Imagen Seleccionada"),
        jpeg ? QStringLiteral("Image (*.jpg)|*.jpg") : QStringLiteral("Image (*.bmp)|*.bmp"), CarpetaFotos(), true);
    PunteroNormal();
    if (!ruta) return false;
    AtiendaPintura(true);   // what the closed dialog covered, before the export
    // A path that names only a folder, such as "Fotos/", has an empty file name and ends the
    // export without a message.
    if (QFileInfo(ruta->Escrito).fileName().trimmed().isEmpty()) return false;
    // The confirmed name may differ from the one typed, so from here on only this name is used,
    // for the file and for the messages.
    const std::optional<QString> confirmado = ConfirmeNombreGuardado(*ruta, EncabezadoExportar, TituloExportar);
    if (!confirmado) return false;
    const QString& archivo = *confirmado;
    QString error;
    bool escrito;
    {
        // The inner block ends the wait cursor before a message box opens.
        CursorEspera espera;
        // The quality is handed over for both formats; the error text is filled for the failure
        // message below.
        escrito = ExporteImagen(Picture2->Imagen(), archivo, formato, Long1->value(), &error);
    }
    const QString titulo = QFileInfo(archivo).fileName();
    if (escrito) {
        MsgBox().Mensaje = titulo + QLatin1Char('\n') + QStringLiteral("La Imagen se Exportó con Exito!");
        MostrarMensaje(MsgBox().Mensaje, EncabezadoExportar, TituloExportar, 0, 0, 0);
    } else {
        MsgBox().Mensaje = QStringLiteral("No se pudo Exportar la Imagen:") + QLatin1Char('\n') + titulo +
                           QLatin1Char('\n') + error;
        MostrarMensaje(MsgBox().Mensaje, EncabezadoExportar, TituloExportar, 0, 0, 2);
    }
    return escrito;
}

void ExportarFoto1::AbrirDirectorioFotos() {
    CursorEspera espera;
    // Creates the folder and any missing parents, and does nothing when it exists, so that the
    // file manager has a folder to open on first use.
    QDir().mkpath(CarpetaFotos());
    AbrirConEscritorio(CarpetaFotos());
}

}  // namespace orv
