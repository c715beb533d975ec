// Compactar1.cpp — the repair and compaction screen.
#include "Compactar1.h"

#include "CompactacionArchivos.h"

#include "platform/Entorno.h"
#include "platform/Textos.h"
#include "platform/ui/ArbolCarpetas.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "shell/MenuPrincipal.h"
#include "shell/TablaComandos.h"
#include "store/ArchivoProyecto.h"
#include "store/BaseDatosCatalogo.h"
#include "aqueduct/ModeloAcueducto.h"
#include "store/ModeloProyecto.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace orv {

namespace {
// Shows a folder tree beside a list of the database files in the chosen folder, and repairs and
// compacts the selected ones in place. A click in the tree goes through MuestreCarpeta, which sets
// CarpetaActual and refills the list; Aceptar joins that folder with each selected name and passes
// the path to RepareYCompacte. The program's own connections are closed before the first file is
// touched, and the catalogue is opened again after the last. RegistreCompactar1 plugs the screen
// into the command registry and sets the notice used for compaction failures.
const QString TituloPantalla = QStringLiteral("Reparar y Compactar Archivos");
const QStringList FiltroArchivos = {QStringLiteral("*.plm"), QStringLiteral("BD_*.mdb"), QStringLiteral("*.acu")};
}  // namespace

QString MensajeFinCompactacion(int reemplazados) {
    return QStringLiteral("¡Se Repararon Y Compactaron ( ") + QString::number(reemplazados) +
           QStringLiteral(" ) Archivos con Exito!");
}

Compactar1::Compactar1(QWidget* padre) : PantallaModal(padre) {
    setModal(true);
    setWindowTitle(QStringLiteral("Reparar y Compactar Archivos de Obras o Base Datos"));
    LSFrame1 = new QGroupBox(QStringLiteral("Seleccione los Archivos a Reparar y Compactar"), this);
    FolderView1 = new QTreeView(LSFrame1);
    FileView1 = new QListWidget(LSFrame1);
    // Each click switches one row on or off, without holding a key.
    FileView1->setSelectionMode(QAbstractItemView::MultiSelection);
    LSPanel1 = new QWidget(LSFrame1);
    SSCommand1 = new QPushButton(QStringLiteral("Marcar Todo"), LSPanel1);
    LSButton1 = new QPushButton(QStringLiteral("Desmarcar Todo"), LSPanel1);
    Command2 = new QPushButton(QStringLiteral("Aceptar"), LSPanel1);
    Command1 = new QPushButton(QStringLiteral("Cancelar"), LSPanel1);
    SSCommand1->setToolTip(QStringLiteral(" Marcar Todas las Partidas del Presupuesto "));
    LSButton1->setToolTip(QStringLiteral(" Desmarcar Todas las Partidas del Presupuesto "));
    for (QPushButton* b : {SSCommand1, LSButton1, Command2, Command1}) {
        // Buttons in a QDialog are auto-default unless told otherwise; with this off, Enter in the
        // tree or the list does not press one of them.
        b->setAutoDefault(false);
        b->setMinimumSize(110, 30);
    }
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    LSLabel1 = new QLabel(QStringLiteral("Archivo:"), this);
    ProgressBar1->hide();
    LSLabel1->hide();
    Tip1 = new OrvToolTip(this);

    carpetas_ = new QFileSystemModel(this);
    carpetas_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    carpetas_->setRootPath(QDir::rootPath());
    FolderView1->setModel(carpetas_);
    // Column 0 holds the folder name; size, type and date are hidden.
    for (int c = 1; c < carpetas_->columnCount(); ++c) FolderView1->hideColumn(c);
    FolderView1->header()->hide();

    auto* vistas = new QHBoxLayout;
    vistas->addWidget(FolderView1, 1);
    vistas->addWidget(FileView1, 1);
    auto* botones = new QHBoxLayout(LSPanel1);
    botones->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {SSCommand1, LSButton1, Command2, Command1}) botones->addWidget(b);
    auto* marco = new QVBoxLayout(LSFrame1);
    marco->addLayout(vistas, 1);
    marco->addWidget(LSPanel1, 0, Qt::AlignHCenter);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(LSFrame1, 1);
    todo->addWidget(LSLabel1);
    todo->addWidget(ProgressBar1);

    connect(FolderView1, &QTreeView::clicked, this,
            [this](const QModelIndex& i) { MuestreCarpeta(carpetas_->filePath(i)); });
    // Must exist before the first MuestreCarpeta below, which uses it.
    enArbol_ = new CarpetaEnArbol(FolderView1, carpetas_);
    connect(SSCommand1, &QPushButton::clicked, this, [this] {
        FileView1->selectAll();
        FileView1->setFocus();
    });
    connect(LSButton1, &QPushButton::clicked, this, [this] {
        FileView1->clearSelection();
        FileView1->setFocus();
    });
    connect(Command2, &QPushButton::clicked, this, &Compactar1::Aceptar);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    // Loading.
    AsigneToolTips(this, Tip1);
    MuestreCarpeta(ElEntorno().DirectorioDatos);
    // On a screen 1080 high the window is 918 high; its width is at least 760.
    resize(qMax(760, width()), static_cast<int>(Pantalla().height() * 0.85));
    PunteroNormal();
}

void Compactar1::MuestreCarpeta(const QString& carpeta) {
    // Set first, because RecargueLista reads the folder from here.
    CarpetaActual = carpeta;
    enArbol_->Fije(carpeta);
    RecargueLista();
}

void Compactar1::RecargueLista() {
    FileView1->clear();
    const QDir d(CarpetaActual);
    // The list keeps bare file names, so it must always match CarpetaActual: Aceptar builds the
    // full paths from the two.
    for (const QFileInfo& f : d.entryInfoList(FiltroArchivos, QDir::Files, QDir::Name | QDir::IgnoreCase))
        FileView1->addItem(f.fileName());
}

// Works through the selected files in list order. A file that fails is reported and the run goes
// on with the next one.
void Compactar1::Aceptar() {
    int n = 0;
    // Counted beforehand because the progress step depends on the total, and so that an empty
    // selection returns before any connection is closed.
    for (int i = 0; i < FileView1->count(); ++i)
        if (FileView1->item(i)->isSelected()) ++n;
    if (n == 0) {
        MsgBox().Mensaje = QStringLiteral("No ha Seleccionado ningún Archivo...");
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Reparar Archivos..."), TituloPantalla, 0, 0, 2);
        return;
    }
    // No connection of the program may hold a selected file.
    Proyecto().Archivo.Suelte();
    ElAcueducto().Archivo.Suelte();
    // The tables go before the catalogue that holds them; after the loop they come back in the
    // opposite order.
    BasesDatos().TablaPiezas.Cerrar();
    BasesDatos().TablaConexiones.Cerrar();
    BasesDatos().BaseCatalogo.Cerrar();
    // Only what this program put in the temporary folder goes.
    ArchivosTemporales().Vacie();

    AvancesMostrados.clear();
    ArchivosReemplazados = 0;
    ProgressBar1->show();
    LSLabel1->show();
    // Four files give 25, 50, 75 and 100; three give 33, 67 and 100 once rounded. The bar moves
    // before each file is treated, so 100 means the last one has begun, not ended.
    const double paso = 100.0 / n;
    double posicion = paso;
    {
        CursorEspera espera;
        for (int i = 0; i < FileView1->count(); ++i) {
            QListWidgetItem* item = FileView1->item(i);
            if (!item->isSelected()) continue;
            ProgressBar1->setValue(qRound(static_cast<float>(posicion)));
            AvancesMostrados << static_cast<float>(posicion);
            posicion += paso;
            LSLabel1->setText((QStringLiteral("Archivo: ") + item->text()).toUpper());
            AtiendaPintura(true);
            const QString origen = QDir(CarpetaActual).filePath(item->text());
            const ResultadoCompactacion r = RepareYCompacte(origen);
            // Reportado means the failure was already shown through AvisoError during the copy; a
            // message here would show it twice.
            if (r.Correcto) {
                ++ArchivosReemplazados;
            } else if (!r.Reportado) {
                MsgBox().Mensaje = QStringLiteral("Archivo: ") + item->text() + QLatin1Char('\n') +
                                   QStringLiteral("¡Falló la Acción de Reparar Y Compactar el Archivo!") +
                                   QLatin1Char('\n') + MensajeFalla(r.Descripcion);
                MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Mantenimiento de Archivos..."), TituloPantalla, 0,
                               0, 3);
                ProgressBar1->hide();
                LSLabel1->hide();
            }
        }
        ProgressBar1->hide();
        LSLabel1->hide();
        // Refilling also drops the selection, so pressing Aceptar again does not repeat the run.
        RecargueLista();
        const QString catalogo = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"));
        // Always the catalogue of the data directory, whichever folder is on display. It must be
        // open before its two tables.
        AbrirBaseCatalogo(catalogo);
        AbrirTablaPiezas();
        AbrirTablaConexiones();
    }
    PunteroNormal();
    // Counts successes, not selections: three files with one failure give 2.
    MsgBox().Mensaje = MensajeFinCompactacion(ArchivosReemplazados);
    MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Mantenimientos de Archivos..."),
                   QStringLiteral("Proyecto de Miravel"), 0, 0, 0);
    FolderView1->setFocus();
}

void RegistreCompactar1() {
    // RepareYCompacte called with a path alone works on this same BasesDatos() object; during the
    // copy it wraps this notice, keeps the text for its result and passes it on here.
    BasesDatos().AvisoError = [](const QString& texto) {
        MostrarMensaje(texto, QStringLiteral("Compactar Base de Datos..."), QStringLiteral("Orv-Miravel"), 0, 0, 3);
    };
    RegistreComando(QStringLiteral("Compactar1"), [](MenuPrincipal& m) {
        // A new screen for each run, destroyed when the modal loop returns, so it opens at the
        // data directory each time.
        Compactar1 pantalla(&m);
        EjecutarModal(pantalla);
    });
}

}  // namespace orv
