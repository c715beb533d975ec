// CapturaFotoF2.cpp — the picture capture dialog.
#include "CapturaFotoF2.h"

#include "ExportarFoto1.h"
#include "frmVisualizarImagen.h"
#include "pictures/efectos_ui/frmEfectoImagenOrv.h"

#include "pictures/CaminoImagen.h"
#include "platform/ui/ArbolCarpetas.h"
#include "pictures/LecturaImagen.h"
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
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace orv {

namespace {
const QString TituloCaptura = QStringLiteral("Capturar Imágenes");
const QString EncabezadoInsumos = QStringLiteral("Imágenes de los Insumos...");

// Builds the square folder buttons: the caption passed on is empty, so the icon from padre's style
// is what identifies each button, while titulo and ayuda go to BotonConAyuda.
QPushButton* BotonIcono(QWidget* padre, QStyle::StandardPixmap icono, const QString& titulo, const QString& ayuda) {
    QPushButton* b = BotonConAyuda(padre, QString(), titulo, ayuda);
    b->setIcon(padre->style()->standardIcon(icono));
    b->setIconSize(QSize(28, 28));
    b->setFixedSize(Px(735), Px(735));
    return b;
}
}  // namespace

// Builds the widgets, wires them, then opens a folder and shows the starting picture. Four members
// carry the state afterwards: Image1 is the picture of the chosen file, mostrada_ the one
// previewed and handed over, Picture4 the one the area copy starts from, and delOpener_ tells that
// no file has replaced the starting picture yet. The loading steps come last because IrACarpeta
// and ColoqueFotoInicial use the views, models and preview created above them.
CapturaFotoF2::CapturaFotoF2(OrvPicture* formularioFoto, QWidget* padre, const FotoDiferida& inicial)
    : PantallaModal(padre), formularioFoto_(formularioFoto), inicial_(inicial) {
    setModal(true);
    setWindowTitle(QStringLiteral("Capturar Imagenes"));
    LSFrame1 = new QGroupBox(QStringLiteral("Seleccione la Imagen del Registro Fotográfico"), this);
    PanelD = new QWidget(LSFrame1);
    ButtonD2 = BotonIcono(PanelD, QStyle::SP_DesktopIcon, QStringLiteral("Escritorio"),
                          QStringLiteral("Ir al directorio de Escritorio. "));
    ButtonD3 = BotonIcono(PanelD, QStyle::SP_DirHomeIcon, QStringLiteral("Mis Documentos"),
                          QStringLiteral("Ir al directorio de Mis Documentos. "));
    ButtonD4 = BotonIcono(PanelD, QStyle::SP_ComputerIcon, QStringLiteral("Mi PC"),
                          QStringLiteral("Ir al directorio de Mi PC. "));
    ButtonD6 = BotonIcono(PanelD, QStyle::SP_DirOpenIcon, QStringLiteral("Último Directorio"),
                          QStringLiteral("Abrir el último directorio abierto. "));
    ButtonD5 = BotonIcono(PanelD, QStyle::SP_DirLinkIcon, QStringLiteral("Explorador Windows"),
                          QStringLiteral("Acceder al explorador de Windows. "));
    auto* botonesD = new QVBoxLayout(PanelD);
    for (QPushButton* b : {ButtonD2, ButtonD3, ButtonD4, ButtonD6, ButtonD5}) botonesD->addWidget(b);
    botonesD->addStretch(1);

    ShComboBox1 = new QComboBox(LSFrame1);
    // Editable so that a path can be typed; whatever is entered passes through IrACarpeta, which
    // checks that it is a folder.
    ShComboBox1->setEditable(true);
    ButtonP2 = BotonConAyuda(LSFrame1, QString(), QString(), QStringLiteral(" Subir un Nivel "));
    ButtonP2->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    ButtonP1 = BotonConAyuda(LSFrame1, QString(), QString(), QStringLiteral(" Vistas "));
    ButtonP1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    M1 = new QMenu(QStringLiteral("Vistas"), this);
    carpetas_ = new QFileSystemModel(this);
    carpetas_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // An empty root path, with no root index set on the tree, makes the tree start at the top of
    // the file system, so every drive can be reached.
    carpetas_->setRootPath(QString());
    archivos_ = new QFileSystemModel(this);
    // AllDirs lists folders whatever their names, so the name filters below restrict files alone
    // and the list can still be used to walk into subfolders.
    archivos_->setFilter(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot);
    // Every extension offered is one the capture loads, in any letter case.
    archivos_->setNameFilters({QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")});
    // Files that don't match the filters are hidden; the model's default would show them greyed
    // out.
    archivos_->setNameFilterDisables(false);
    archivos_->setOption(QFileSystemModel::DontWatchForChanges, false);
    FolderView1 = new QTreeView(LSFrame1);
    FolderView1->setModel(carpetas_);
    // Column 0 is the folder name; the remaining columns of the file system model (size, type,
    // date) are hidden.
    for (int c = 1; c < carpetas_->columnCount(); ++c) FolderView1->hideColumn(c);
    enArbol_ = new CarpetaEnArbol(FolderView1, carpetas_);
    FolderView1->header()->hide();
    FileView1 = new QListView(LSFrame1);
    FileView1->setModel(archivos_);
    FileView1->setViewMode(QListView::ListMode);
    struct Vista {
        const char* texto;
        QListView::ViewMode modo;
        QSize icono;
    };
    for (const Vista& v : {Vista{"Vistas en Miniatura", QListView::IconMode, QSize(64, 64)},
                           Vista{"Iconos", QListView::IconMode, QSize(32, 32)}, Vista{"Lista", QListView::ListMode, QSize(16, 16)},
                           Vista{"Detalles", QListView::ListMode, QSize(16, 16)}}) {
        QAction* a = M1->addAction(QString::fromUtf8(v.texto));
        a->setCheckable(true);
        // The Vista is captured by value because the list the loop runs over is gone by the time
        // an action is triggered.
        connect(a, &QAction::triggered, this, [this, a, v] {
            // Keeps exactly one view ticked. Choosing the view already ticked makes Qt untick it
            // first, and this loop ticks it again.
            for (QAction* otra : M1->actions()) otra->setChecked(otra == a);
            FileView1->setViewMode(v.modo);
            FileView1->setIconSize(v.icono);
            FileView1->setFocus();
        });
    }

    Frame2 = new QGroupBox(QStringLiteral("Imagen Seleccionada"), LSFrame1);
    auto* panelF = new QFrame(Frame2);
    // The fixed size gives the panel its final dimensions at once, before any layout has run.
    // ColoqueFotoInicial and Disponer measure this panel, the first of them while the constructor
    // is still running, and resizing the window doesn't change the area they get.
    panelF->setFixedSize(Px(2385), Px(1935));
    panelF->setStyleSheet(QStringLiteral("QFrame { background: rgb(192,192,192); border: 1px solid rgb(120,151,182); }"));
    Picture1 = new OrvPicture(panelF);
    // The preview holds the picture at full size and draws it fitted (Disponer).
    Picture1->FijarModo(2);
    Picture1->setToolTip(QStringLiteral(" Efectos en la Imagen "));
    Check1 = new QCheckBox(QStringLiteral("Ajustar la Imagen"), Frame2);
    Check1->setChecked(true);
    Button3 = BotonConAyuda(Frame2, QStringLiteral("Copiar un Área"), QStringLiteral("Copiar Área"),
                            QStringLiteral("Copiar un área de la imagen. "));
    Button1 = BotonConAyuda(Frame2, QStringLiteral("Restablecer"), QStringLiteral("Restablece Imagen"),
                            QStringLiteral("Restablece la imagen original. "));
    Button2 = BotonConAyuda(Frame2, QStringLiteral("Fijar Efectos"), QStringLiteral("Fijar Efectos"),
                            QStringLiteral("Fija efectos para mejorar la imagen. "));
    auto* derecha = new QVBoxLayout(Frame2);
    derecha->addWidget(panelF, 0, Qt::AlignHCenter);
    derecha->addWidget(Check1);
    for (QPushButton* b : {Button3, Button1, Button2}) {
        b->setMinimumHeight(Px(645));
        derecha->addWidget(b);
    }
    derecha->addStretch(1);
    Frame2->setFixedWidth(Px(3105));
    Command2 = BotonConAyuda(LSFrame1, QStringLiteral("Capturar Imagen"), QStringLiteral("capturar Imagen"),
                             QStringLiteral("Capturar la imagen seleccionada. "));
    Command2->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    Command1 = BotonConAyuda(LSFrame1, QString(), QString(), QStringLiteral(" Cancelar "));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (QPushButton* b : {Command2, Command1}) b->setMinimumHeight(Px(645));
    Tip1 = new OrvToolTip(this);

    // Layout: the folder buttons, the combo with its two buttons above the
    // tree (a third of the height) and the list, the preview frame at the
    // right, the capture buttons at the bottom.
    auto* barra = new QHBoxLayout;
    barra->addWidget(ShComboBox1, 1);
    barra->addWidget(ButtonP2);
    barra->addWidget(ButtonP1);
    auto* centro = new QVBoxLayout;
    centro->addLayout(barra);
    centro->addWidget(FolderView1, 1);
    centro->addWidget(FileView1, 2);
    auto* fila = new QHBoxLayout;
    fila->addWidget(PanelD);
    fila->addLayout(centro, 1);
    fila->addWidget(Frame2);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(Command2);
    abajo->addWidget(Command1);
    abajo->addStretch(1);
    auto* marco = new QVBoxLayout(LSFrame1);
    marco->addLayout(fila, 1);
    marco->addLayout(abajo);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(LSFrame1);

    connect(FolderView1, &QTreeView::clicked, this, [this](const QModelIndex& i) { IrACarpeta(carpetas_->filePath(i)); });
    // A single click is enough: a folder is entered, a file is loaded into the preview.
    connect(FileView1, &QListView::clicked, this, [this](const QModelIndex& i) {
        const QString ruta = archivos_->filePath(i);
        if (QFileInfo(ruta).isDir())
            IrACarpeta(ruta);
        else
            ElegirArchivo(ruta);
    });
    connect(ShComboBox1, &QComboBox::textActivated, this, [this](const QString& t) {
        IrACarpeta(t);
        FileView1->setFocus();
    });
    connect(ButtonP2, &QPushButton::clicked, this, [this] {
        // cdUp fails at the top of the file system, and the current folder then stays as it is.
        QDir d(CarpetaActual());
        if (d.cdUp()) IrACarpeta(d.absolutePath());
    });
    connect(ButtonP1, &QPushButton::clicked, this, [this] {
        M1->popup(ButtonP1->mapToGlobal(QPoint(0, ButtonP1->height())));
    });
    connect(ButtonD2, &QPushButton::clicked, this, [this] {
        IrACarpeta(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
        FolderView1->setFocus();
    });
    connect(ButtonD3, &QPushButton::clicked, this, [this] {
        CursorEspera espera;
        IrACarpeta(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        FolderView1->setFocus();
    });
    connect(ButtonD4, &QPushButton::clicked, this, [this] {
        CursorEspera espera;
        IrACarpeta(QDir::rootPath());
        FolderView1->setFocus();
    });
    connect(ButtonD6, &QPushButton::clicked, this, [this] {
        // Reads the folder from the stored path file, not from Fotos().CaminoImagen; if that
        // yields nothing usable, IrACarpeta goes to the home folder.
        IrACarpeta(LeaCaminoImagen(ArchivoCaminoImagen()));
        FolderView1->setFocus();
    });
    connect(ButtonD5, &QPushButton::clicked, this, [] {
        CursorEspera espera;
        AbrirConEscritorio(ElEntorno().DirectorioDatos);
    });
    connect(Check1, &QCheckBox::clicked, this, [this] {
        // Refits the picture of the chosen file. With no file chosen Image1 is null and the click
        // leaves the preview alone, so the starting picture keeps the unfitted setting given by
        // ColoqueFotoInicial.
        if (!Image1.isNull()) MuestrePreview(Image1, true);
    });
    connect(Button1, &QPushButton::clicked, this, &CapturaFotoF2::Restablecer);
    connect(Button2, &QPushButton::clicked, this, &CapturaFotoF2::FijarEfectos);
    connect(Button3, &QPushButton::clicked, this, &CapturaFotoF2::CopiarArea);
    connect(Command2, &QPushButton::clicked, this, &CapturaFotoF2::Capturar);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    // Loading.
    AsigneToolTips(this, Tip1);
    const QString ultima = Fotos().CaminoImagen.trimmed();
    // The remembered folder may have been deleted or be on a drive that is absent, so it is tested
    // here; otherwise IrACarpeta would choose the home folder instead of the desktop.
    IrACarpeta(!ultima.isEmpty() && QFileInfo(ultima).isDir()
                   ? ultima
                   : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    ColoqueFotoInicial();
    // Tells the opener whether its picture was replaced; Capturar sets it once the new picture has
    // been handed over.
    FotoCambiada = false;
    const QRect p = Pantalla();
    resize(static_cast<int>(p.width() * 0.9), static_cast<int>(p.height() * 0.9));
    PunteroNormal();
    // From here on resizeEvent may call Disponer, since the preview and its panel exist.
    cargando_ = false;
}

// The file model's root is the one record of the current folder; IrACarpeta sets it and the
// level-up button reads it back here.
QString CapturaFotoF2::CarpetaActual() const { return archivos_->rootPath(); }

void CapturaFotoF2::IrACarpeta(const QString& carpeta) {
    QString c = carpeta.trimmed();
    // Empty text, a missing path or the path of a file all lead to the home folder, so callers can
    // pass typed or stored text unchecked.
    if (c.isEmpty() || !QFileInfo(c).isDir()) c = QDir::homePath();
    c = QDir(c).absolutePath();
    // setRootPath returns the index of the new root, and the list needs it as well: changing the
    // model's root alone would leave the view on the old folder.
    FileView1->setRootIndex(archivos_->setRootPath(c));
    enArbol_->Fije(c);
    // Each folder visited is added once, the newest on top. The search is case sensitive, so two
    // spellings of a path get two entries. Setting the text below doesn't emit textActivated, so
    // this method isn't entered again.
    if (ShComboBox1->findText(c) < 0) ShComboBox1->insertItem(0, c);
    ShComboBox1->setCurrentText(c);
}

void CapturaFotoF2::ColoqueFotoInicial() {
    // An earlier request may still be pending when "Restablecer" comes back here, so it is
    // withdrawn before another one is made.
    if (pedidoInicial_) pedidoInicial_->Retire();
    Image1 = QImage();
    ajustada_ = false;
    if (!inicial_.Vacia()) {
        // The stored picture is read off the interface thread, fitted to the
        // preview; the tools read it whole when they are used.
        mostrada_ = Picture4 = QImage();
        Picture1->Limpiar();
        // Set before the request because its callback tests this flag.
        delOpener_ = true;
        const QSize area = Picture1->parentWidget()->size() - QSize(4, 4);
        // Asks for a copy no larger than needed for the preview, with the same 4 pixel margin as
        // Disponer and at least 1 x 1. The result goes to Picture1 alone; mostrada_ stays null,
        // which is how LeaFotoInicial knows that the whole picture is still to be read.
        pedidoInicial_ = inicial_.Pida(this, area.expandedTo(QSize(1, 1)),
                                       [this](const ResultadoFoto& r) {
                                           pedidoInicial_.reset();
                                           // A file chosen while the picture was being read has
                                           // cleared delOpener_; the late result must not cover
                                           // it.
                                           if (!delOpener_ || r.imagen.isNull()) return;
                                           Picture1->FijarImagen(r.imagen);
                                           Disponer();
                                       });
        Disponer();
        return;
    }
    // Without a deferred picture the opener's own image is used; it is already in memory, so it
    // serves at once for the preview, the effects and the area copy.
    const QImage opener = formularioFoto_ ? formularioFoto_->Imagen() : QImage();
    if (!opener.isNull()) {
        mostrada_ = opener;
        Picture1->FijarImagen(opener);
        Picture4 = opener;
    } else {
        mostrada_ = Picture4 = QImage();
        Picture1->Limpiar();
    }
    delOpener_ = true;
    Disponer();
}

// "Fijar Efectos" (and a click on the preview): the effects window works on
// the preview's picture at full size; a fixed result, at full size too,
// becomes the preview's picture and the picture "Copiar un Área" works on,
// so an area copied afterwards keeps the effects.
void CapturaFotoF2::FijarEfectos() {
    // Tests the preview and not mostrada_, which is null while a deferred picture has been shown
    // but not read whole.
    if (Picture1->Vacia()) return;
    // The effects window exports through this tool's export dialog.
    FijarExportadorFoto([](QWidget* padre, const QImage& imagen) {
        // The lambda captures nothing, so it doesn't depend on this window if the exporter is
        // called after the window has closed.
        ExportarFoto1 dialogo(imagen, padre);
        EjecutarModal(dialogo);
    });
    // Must come before EjecuteEfectos: for a deferred picture mostrada_ is null until this call,
    // and the preview holds just the reduced copy.
    LeaFotoInicial();
    QImage resultado;
    if (EjecuteEfectos(this, mostrada_, resultado)) {
        mostrada_ = Picture4 = resultado;
        Picture1->FijarImagen(mostrada_);
        Disponer();
    }
}

// "Copiar un Área": the viewer works on the file's picture, with the effects
// fixed on it (a blank sheet when there is none); the copied area becomes
// the preview's picture.
void CapturaFotoF2::LeaFotoInicial() {
    // Nothing to read when a file has replaced the starting picture, when there is no deferred
    // picture, or when it was read before. If the read gives a null image, mostrada_ stays null
    // and a later call tries again.
    if (!delOpener_ || inicial_.Vacia() || !mostrada_.isNull()) return;
    CursorEspera espera;
    mostrada_ = Picture4 = inicial_.Imagen();
}

void CapturaFotoF2::CopiarArea() {
    LeaFotoInicial();
    if (Picture4.isNull()) {
        Picture4 = QImage(640, 480, QImage::Format_RGB32);
        Picture4.fill(Qt::white);
    }
    // An empty result keeps the preview as it was. Picture4 isn't set to the copied area, so
    // another copy starts from the picture before cropping, until effects are fixed on the area
    // and make it the new Picture4.
    if (const std::optional<QImage> copia = frmVisualizarImagen::Visualizar(Picture4, this)) {
        mostrada_ = *copia;
        Picture1->FijarImagen(mostrada_);
        Disponer();
    }
    Picture1->setFocus();
}

void CapturaFotoF2::MuestrePreview(const QImage& imagen, bool delArchivo) {
    // The check box is sampled here, and Disponer works from ajustada_; ColoqueFotoInicial can
    // therefore show the starting picture unfitted while the box is ticked.
    ajustada_ = Check1->isChecked();
    mostrada_ = imagen;
    Picture1->FijarImagen(mostrada_);
    // A picture from a file clears the flag; any other leaves it as it was. Capturar relies on it
    // to decide whether the opener's picture is replaced.
    delOpener_ = !delArchivo && delOpener_;
    Disponer();
}

void CapturaFotoF2::Disponer() {
    // Fitted to the preview when asked; a picture larger than the preview is
    // drawn scaled down to it; a smaller one shows as it is.  The picture
    // itself stays at full size.
    QWidget* caja = Picture1->parentWidget();
    const QSize area = caja->size() - QSize(4, 4);
    QSize t = Picture1->Vacia() ? QSize(0, 0) : Picture1->Imagen().size();
    // Both sides must be strictly smaller. A picture that equals the area counts as not fitting,
    // which does no harm because scaling it gives the same size.
    const bool cabe = t.width() < area.width() && t.height() < area.height();
    // For example, in a 155 x 125 area an 800 x 600 picture becomes 155 x 116. With ajustada_ set,
    // a 40 x 30 one is enlarged to 155 x 116 too. A very flat picture such as 2000 x 1 would scale
    // to height 0, so each side is kept at 1 or more.
    if (!t.isEmpty() && (ajustada_ || !cabe)) t = t.scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // Centres the picture in the panel: 155 x 116 in a 159 x 129 panel goes to (2, 6). An empty
    // preview gets size 0 x 0.
    Picture1->setGeometry((caja->width() - t.width()) / 2, (caja->height() - t.height()) / 2, t.width(), t.height());
}

void CapturaFotoF2::ElegirArchivo(const QString& ruta) {
    if (!ExtensionDeImagen(ruta)) return;
    QString error;
    QImage imagen;
    {
        CursorEspera espera;
        imagen = LeaImagenArchivo(ruta, &error);
    }
    // On a failed read the method ends before any member changes, so the previous picture and
    // folder remain in use.
    if (imagen.isNull()) {
        MsgBox().Mensaje = QStringLiteral("No se puede usar la Imagen:") + QLatin1Char('\n') + QFileInfo(ruta).fileName() +
                           QLatin1Char('\n') + error;
        MostrarMensaje(MsgBox().Mensaje, EncabezadoInsumos, TituloCaptura, 0, 0, 2);
        return;
    }
    Image1 = imagen;
    MuestrePreview(imagen, true);
    // Recorded after a successful load, so that Capturar remembers a folder from which a picture
    // was really read.
    CarpetaSeleccionada = QFileInfo(ruta).absolutePath();
    Picture4 = imagen;
}

void CapturaFotoF2::Restablecer() {
    Image1 = QImage();
    Picture4 = QImage();
    // setChecked doesn't emit clicked, so the check box handler doesn't run here.
    Check1->setChecked(false);
    ColoqueFotoInicial();
    FileView1->setFocus();
}

void CapturaFotoF2::Capturar() {
    if (Picture1->Vacia()) {
        MsgBox().Mensaje = QStringLiteral("¡No ha Seleccionado Ninguna Imagen!");
        MostrarMensaje(MsgBox().Mensaje, EncabezadoInsumos, TituloCaptura, 0, 0, 2);
        return;
    }
    // With no file chosen since the starting picture was placed, the opener is neither asked about
    // nor written to, and the window just closes. With a file chosen, an opener that already holds
    // a picture needs a confirmation, and an empty one receives the picture directly.
    const bool reemplaza = !delOpener_;
    if (reemplaza && formularioFoto_ && !formularioFoto_->Vacia()) {
        MsgBox().Mensaje = QStringLiteral("El Registro Seleccionado Contiene una Imagen...") + QLatin1Char('\n') +
                           QStringLiteral("¿Desea Reemplazar la Imagen?");
        MsgBox().RespuestaMensaje =
            MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Reemplazar la Imagen..."), TituloCaptura, 1, 0, 2);
        // Any answer other than 1 returns to the window with the selection intact.
        if (MsgBox().RespuestaMensaje != 1) {
            FileView1->setFocus();
            return;
        }
    }
    if (reemplaza && formularioFoto_) {
        // Hands over the full-size picture with its effects or copied area, not the size drawn in
        // the preview.
        formularioFoto_->FijarImagen(mostrada_);
        FotoCambiada = true;
    }
    // A capture without a file chosen keeps the folder remembered before.
    if (!CarpetaSeleccionada.isEmpty()) {
        Fotos().CaminoImagen = CarpetaSeleccionada;
        QString error;
        // A failed write is reported but doesn't undo the capture: the opener already has its
        // picture, Fotos() keeps the new folder, and the window closes all the same.
        if (!EscribaCaminoImagen(ArchivoCaminoImagen(), CarpetaSeleccionada, &error)) {
            PunteroNormal();
            MostrarMensaje(error, QStringLiteral("Capturar Imagen..."), TituloCaptura, 0, 0, 2);
        }
    }
    close();
}

void CapturaFotoF2::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Resize events that arrive before the constructor has finished are passed to QDialog alone,
    // because Disponer needs Picture1 and its panel.
    if (!cargando_) Disponer();
}

}  // namespace orv
