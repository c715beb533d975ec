// Dialogos.cpp — the scripted door of every modal question (see Dialogos.h).
#include "Dialogos.h"

#include "platform/Textos.h"
#include "platform/ui/Ventanas.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QFileInfo>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {

namespace {

Respuesta Aceptar(ClaseDialogo c) {
    Respuesta r;
    r.Clase = c;
    r.Aceptada = true;
    return r;
}

// Runs the action on the modal window once it is up; retries briefly when
// the window is not showing yet.
void ProgramarAccion(std::function<void(QWidget*)> accion, int intentos = 50) {
    QTimer::singleShot(intentos == 50 ? 0 : 10, qApp, [accion = std::move(accion), intentos]() mutable {
        QWidget* w = QApplication::activeModalWidget();
        if (!w && intentos > 0) {
            ProgramarAccion(std::move(accion), intentos - 1);
            return;
        }
        accion(w);
    });
}

// Arms the queued action for the window about to be shown.  False when the
// window must not be shown (strict mode, nothing to drive it).
bool PrepararVentanaReal() {
    GuionDialogos& g = Guion();
    if (auto accion = g.TomarAccion()) {
        ProgramarAccion(std::move(*accion));
        return true;
    }
    return !g.Estricto;
}

}  // namespace

// ---- the script ----

void GuionDialogos::Mensaje(int boton) {
    Respuesta r = Aceptar(ClaseDialogo::Mensaje);
    r.Boton = boton;
    respuestas_.push_back(r);
}

void GuionDialogos::EscapeMensaje() {
    Respuesta r;
    r.Clase = ClaseDialogo::Mensaje;
    r.Escape = true;
    respuestas_.push_back(r);
}

void GuionDialogos::Texto(const QString& texto) {
    Respuesta r = Aceptar(ClaseDialogo::Entrada);
    r.Texto = texto;
    respuestas_.push_back(r);
}

void GuionDialogos::Archivo(const QString& ruta) {
    // Serves open and save dialogs alike; the kind is checked loosely.
    Respuesta r = Aceptar(ClaseDialogo::AbrirArchivo);
    r.Texto = ruta;
    respuestas_.push_back(r);
}

void GuionDialogos::Archivo(const QString& ruta, int tipo) {
    Archivo(ruta);
    respuestas_.back().Tipo = tipo;
}

void GuionDialogos::Carpeta(const QString& ruta) {
    Respuesta r = Aceptar(ClaseDialogo::Carpeta);
    r.Texto = ruta;
    respuestas_.push_back(r);
}

void GuionDialogos::Fecha(const QDate& fecha) {
    Respuesta r = Aceptar(ClaseDialogo::Fecha);
    r.Fecha = fecha;
    respuestas_.push_back(r);
}

void GuionDialogos::Color(const QColor& color) {
    Respuesta r = Aceptar(ClaseDialogo::Color);
    r.Color = color;
    respuestas_.push_back(r);
}

void GuionDialogos::Cancelar() {
    Respuesta r;
    r.Aceptada = false;
    r.Escape = true;
    r.Boton = -1;  // marks "any kind"
    respuestas_.push_back(r);
}

void GuionDialogos::AlMostrar(std::function<void(QWidget*)> accion) {
    acciones_.push_back(std::move(accion));
}

void GuionDialogos::Reiniciar() {
    respuestas_.clear();
    acciones_.clear();
    Preguntas.clear();
    DocumentosAbiertos.clear();
    Errores.clear();
    SinRespuesta = 0;
}

std::optional<Respuesta> GuionDialogos::Tomar(const Pregunta& p) {
    Preguntas.push_back(p);
    if (respuestas_.empty()) return std::nullopt;
    Respuesta r = respuestas_.front();
    respuestas_.pop_front();
    const bool cualquiera = !r.Aceptada && r.Boton == -1;
    const bool archivo = (p.Clase == ClaseDialogo::AbrirArchivo || p.Clase == ClaseDialogo::GuardarArchivo) &&
                         r.Clase == ClaseDialogo::AbrirArchivo;
    if (cualquiera) {
        r.Clase = p.Clase;
        r.Boton = 0;
        return r;
    }
    if (r.Clase != p.Clase && !archivo) {
        Errores << QStringLiteral("respuesta de otra clase para \"%1\"").arg(p.Titulo);
        return std::nullopt;
    }
    r.Clase = p.Clase;
    return r;
}

std::optional<std::function<void(QWidget*)>> GuionDialogos::TomarAccion() {
    if (acciones_.empty()) return std::nullopt;
    auto a = std::move(acciones_.front());
    acciones_.pop_front();
    return a;
}

GuionDialogos& Guion() {
    static GuionDialogos g;
    return g;
}

// ---- the door ----

Respuesta Preguntar(const Pregunta& p, const std::function<Respuesta()>& mostrar) {
    GuionDialogos& g = Guion();
    if (auto r = g.Tomar(p)) return *r;
    if (!PrepararVentanaReal()) {
        ++g.SinRespuesta;
        Respuesta r;
        r.Clase = p.Clase;
        r.Escape = true;
        return r;
    }
    Respuesta r;
    {
        // Once answered, the window that asked has the keyboard again.
        TecladoDevuelto teclado;
        r = mostrar();
    }
    r.Clase = p.Clase;
    return r;
}

int EjecutarModal(QDialog& dialogo) {
    if (!PrepararVentanaReal()) {
        ++Guion().SinRespuesta;
        return QDialog::Rejected;
    }
    // A screen is at least as wide as its title.
    AnchoSegunTitulo(&dialogo);
    return dialogo.exec();
}

// ---- standard questions ----

namespace {

// Qt's input box, at least as wide as its title: its layout, made when it
// shows, would undo a minimum set before.
class CajaEntrada final : public QInputDialog {
public:
    using QInputDialog::QInputDialog;

protected:
    void showEvent(QShowEvent* e) override {
        QInputDialog::showEvent(e);
        AnchoSegunTitulo(this);
    }
};

}  // namespace

std::optional<QString> PedirTexto(QWidget* padre, const QString& titulo, const QString& etiqueta,
                                  const QString& inicial) {
    Pregunta p;
    p.Clase = ClaseDialogo::Entrada;
    p.Titulo = titulo;
    p.Texto = etiqueta;
    p.ValorInicial = inicial;
    Respuesta r = Preguntar(p, [&] {
        Respuesta x;
        CajaEntrada d(padre);
        d.setWindowTitle(titulo);
        d.setLabelText(etiqueta);
        d.setTextValue(inicial);
        d.setTextEchoMode(QLineEdit::Normal);
        x.Aceptada = d.exec() == QDialog::Accepted;
        if (x.Aceptada) x.Texto = d.textValue();
        return x;
    });
    if (!r.Aceptada) return std::nullopt;
    return r.Texto;
}

QString FiltroQt(const QString& filtroOrv) {
    const QStringList partes = filtroOrv.split(QLatin1Char('|'));
    QStringList filtros;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString desc = partes[i].trimmed();
        QString pat = partes[i + 1];
        pat.replace(QLatin1Char(';'), QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char(' '));
        pat = pat.simplified();
        // The description may already carry its pattern: "Miravel (*.plm)".
        if (desc.contains(QLatin1Char('('))) desc = desc.left(desc.indexOf(QLatin1Char('('))).trimmed();
        if (desc.isEmpty()) desc = pat;
        filtros << QStringLiteral("%1 (%2)").arg(desc, pat);
    }
    if (filtros.isEmpty() && !filtroOrv.trimmed().isEmpty()) filtros << filtroOrv.trimmed();
    return filtros.join(QStringLiteral(";;"));
}

QStringList ExtensionesDeFiltro(const QString& filtroQt) {
    // "Descripción (*.a *.b)" -> a, b; a pattern without a plain extension
    // ("*", "*.*", "dato?.txt") gives none.
    QString patrones = filtroQt;
    const qsizetype abre = patrones.lastIndexOf(QLatin1Char('('));
    if (abre >= 0) patrones = patrones.mid(abre + 1).section(QLatin1Char(')'), 0, 0);
    QStringList extensiones;
    for (const QString& patron : patrones.split(QRegularExpression(QStringLiteral("[\\s;,]+")), Qt::SkipEmptyParts)) {
        if (!patron.startsWith(QLatin1String("*."))) continue;
        const QString ext = patron.mid(2).toLower();
        if (ext.isEmpty() || ext.contains(QRegularExpression(QStringLiteral("[*?\\[\\]]")))) continue;
        if (!extensiones.contains(ext)) extensiones << ext;
    }
    return extensiones;
}

QString NombreParaAbrir(const QString& ruta, const QStringList& extensiones) {
    if (ruta.isEmpty() || QFileInfo::exists(ruta)) return ruta;
    for (const QString& ext : extensiones) {
        const QString conExtension = ConExtensionDe(ruta, extensiones, ext);
        if (conExtension == ruta) break;   // it already has one of them
        if (QFileInfo(conExtension).isFile()) return conExtension;
    }
    return ruta;
}

bool InstaleTraduccionQt() {
    auto* traductor = new QTranslator(QCoreApplication::instance());
    if (!traductor->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traductor;
        return false;
    }
    return QCoreApplication::installTranslator(traductor);
}

namespace {

class ProveedorPorNombre final : public QFileIconProvider {
public:
    ProveedorPorNombre() { setOptions(DontUseCustomDirectoryIcons); }

    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override {
        if (info.isDir()) return icon(Folder);
        if (!info.isFile()) return icon(File);
        const QMimeType tipo = TipoPorNombre(info);
        const QIcon delTema = QIcon::fromTheme(tipo.iconName());
        if (!delTema.isNull()) return delTema;
        const QIcon generico = QIcon::fromTheme(tipo.genericIconName());
        return generico.isNull() ? icon(File) : generico;
    }

    // The type column, in Spanish: the program's own files by their kind,
    // any other file by the desktop's name of its type.
    QString type(const QFileInfo& info) const override {
        if (info.isRoot()) return QStringLiteral("Unidad");
        if (info.isDir()) return QStringLiteral("Carpeta");
        if (info.isSymLink() && !info.exists()) return QStringLiteral("Enlace roto");
        if (!info.isFile()) return QStringLiteral("Archivo especial");   // a device, a FIFO, a socket
        const QString propio = TipoPropio(info.suffix().toLower());
        if (!propio.isEmpty()) return propio;
        const QMimeType tipo = TipoPorNombre(info);
        if (tipo.isDefault()) return info.suffix().isEmpty() ? QStringLiteral("Archivo")
                                                             : QStringLiteral("Archivo %1").arg(info.suffix().toUpper());
        return tipo.comment().isEmpty() ? tipo.name() : tipo.comment();
    }

private:
    static QString TipoPropio(const QString& extension) {
        if (extension == QLatin1String("plm")) return QStringLiteral("Proyecto de Miravel (.plm)");
        if (extension == QLatin1String("acu")) return QStringLiteral("Red de Zuruvodera (.acu)");
        if (extension == QLatin1String("mdb")) return QStringLiteral("Base de Datos de Orv-Miravel (.mdb)");
        if (extension == QLatin1String("orv")) return QStringLiteral("Archivo de Orv-Miravel (.orv)");
        return {};
    }
    QMimeType TipoPorNombre(const QFileInfo& info) const {
        return mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }

    QMimeDatabase mimes_;
};

// Places `ventana` centred over the window of `sobre` (over the screen when
// there is none), wholly on that screen.
void CentreSobre(QWidget* ventana, const QWidget* sobre) {
    const QWidget* base = sobre ? sobre->window() : nullptr;
    QScreen* pantalla = base && base->screen() ? base->screen() : QGuiApplication::primaryScreen();
    const QRect zona = pantalla ? pantalla->availableGeometry() : Pantalla();
    const QRect marco = ventana->frameGeometry();
    const QPoint centro = base ? base->frameGeometry().center() : zona.center();
    QPoint esquina = centro - QPoint(marco.width() / 2, marco.height() / 2);
    esquina.setX(std::clamp(esquina.x(), zona.left(), std::max(zona.left(), zona.right() + 1 - marco.width())));
    esquina.setY(std::clamp(esquina.y(), zona.top(), std::max(zona.top(), zona.bottom() + 1 - marco.height())));
    // A window's position is that of its frame.
    ventana->move(esquina);
}

// Qt's question box, at least as wide as its title each time Qt sizes it
// (when it shows and when its layout asks).  Over a dialog it belongs to
// that dialog's window alone (window-modal) and stands centred over it
// every time it is sized: a box widened after Qt placed it would hang off
// to one side, and one placed before its dialog was mapped would open in a
// corner of the screen.
class CajaQt final : public QMessageBox {
public:
    CajaQt(Icon icono, const QString& titulo, const QString& texto, StandardButtons botones, QWidget* padre)
        : QMessageBox(icono, titulo, texto, botones, padre) {
        if (padre) setWindowModality(Qt::WindowModal);
    }

protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        Ensanche();
        Centre();
    }
    bool event(QEvent* e) override {
        const bool atendido = QMessageBox::event(e);
        if (e->type() == QEvent::LayoutRequest) {
            Ensanche();
            if (isVisible()) Centre();
        }
        return atendido;
    }

private:
    void Ensanche() {
        const int ancho = AnchoParaTitulo(windowTitle());
        if (width() < ancho) setFixedSize(ancho, height());
    }
    void Centre() { CentreSobre(this, parentWidget()); }
};

// Qt's dialog with a typed name to save under made final before Qt's own
// check of it: the blanks around it go, then it gets the extension of the
// type it is written as (NombreSegunTipo, with the type chosen in the
// dialog's list).  That decision, name and type, is the dialog's answer
// (Guardado): nothing after it decides them again.  The question before
// replacing a file is Qt's own, in a box wide enough for the dialog's title
// that it carries.
class DialogoArchivo final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    QString FiltroOrv;   // save mode: the list of types, in the program's form
    NombreRehusado Rehusado;   // save mode: a name refused, with the text said

    // Save mode: the file to write and its type, as the last accept made
    // them final; none when the dialog was not accepted with a name.
    const std::optional<ArchivoGuardado>& Guardado() const { return guardado_; }

    void accept() override {
        if (acceptMode() == AcceptSave) {
            NombreFinal();
            // A name refused is said here, once, before any question about
            // replacing the file; the dialog stays open for another name.
            if (guardado_ && Rehusado) {
                if (const QString texto = Rehusado(guardado_->Ruta); !texto.isEmpty()) {
                    guardado_.reset();
                    CajaQt caja(QMessageBox::Warning, windowTitle(), texto, QMessageBox::Ok, this);
                    caja.exec();
                    return;
                }
            }
            if (!testOption(DontConfirmOverwrite)) {
                if (!PermitaReemplazo()) return;
                setOption(DontConfirmOverwrite, true);
                QFileDialog::accept();
                setOption(DontConfirmOverwrite, false);
                return;
            }
        } else if (fileMode() == ExistingFile) {
            NombreExistente();
        }
        QFileDialog::accept();
    }

private:
    std::optional<ArchivoGuardado> guardado_;

    // The type chosen in the dialog's list (0 the first).
    int TipoElegido() const { return std::max<int>(0, nameFilters().indexOf(selectedNameFilter())); }

    // False when the chosen file exists and the user did not say "Sí" to
    // replacing it.  A folder is left to Qt, which opens it.
    bool PermitaReemplazo() {
        const QStringList elegidos = selectedFiles();
        if (elegidos.size() != 1) return true;
        const QFileInfo info(elegidos.constFirst());
        if (!info.exists() || info.isDir()) return true;
        CajaQt caja(QMessageBox::Warning, windowTitle(),
                    QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
                    QMessageBox::Yes | QMessageBox::No, this);
        caja.setDefaultButton(QMessageBox::No);
        return caja.exec() == QMessageBox::Yes;
    }

    // Open mode: a name typed without its extension names the file with the
    // extension of the filter shown, when that file is there.
    void NombreExistente() {
        auto* linea = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!linea) return;
        const QString escrito = linea->text();
        if (escrito.trimmed().isEmpty() || escrito.endsWith(QLatin1Char('/'))) return;
        const QStringList elegidos = selectedFiles();
        if (elegidos.size() != 1) return;
        const QString final = NombreParaAbrir(elegidos.constFirst(), ExtensionesDeFiltro(selectedNameFilter()));
        if (final == elegidos.constFirst()) return;
        const qsizetype barra = escrito.lastIndexOf(QLatin1Char('/'));
        linea->setText(escrito.left(barra + 1) + QFileInfo(final).fileName());
    }

    void NombreFinal() {
        guardado_.reset();
        auto* linea = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!linea) return;
        const QString escrito = linea->text();
        if (escrito.trimmed().isEmpty() || escrito.endsWith(QLatin1Char('/'))) return;
        // Only the last part of what was typed changes: a folder typed
        // before the name stays as it was.
        const QString limpio = NombreSinBlancos(escrito);
        if (limpio != escrito) linea->setText(limpio);
        const QStringList elegidos = selectedFiles();
        if (elegidos.size() != 1) return;
        const QFileInfo elegido(elegidos.constFirst());
        if (elegido.isDir()) return;
        ArchivoGuardado final = NombreSegunTipo(elegido.filePath(), FiltroOrv, TipoElegido());
        // The question before replacing names the file written.
        final.Escrito = final.Ruta;
        guardado_ = final;
        if (final.Ruta == elegido.filePath()) return;
        const qsizetype barra = limpio.lastIndexOf(QLatin1Char('/'));
        linea->setText(limpio.left(barra + 1) + QFileInfo(final.Ruta).fileName());
    }
};

// The size of a file dialog: its detail view shows the size, type and date
// columns whole (the widest of their titles, of what the folder shown holds
// and of the longest size and date the locale writes) beside a name column
// of a fair width, within the screen.  Done when the dialog shows and again
// whenever the model's thread brings rows or their details, since the view
// is filled after it shows.
const QString NombreTamanoDialogo = QStringLiteral("orvTamanoDialogoArchivo");

class TamanoDialogoArchivo final : public QObject {
public:
    explicit TamanoDialogoArchivo(QFileDialog& dialogo) : QObject(&dialogo), dialogo_(dialogo) {
        setObjectName(NombreTamanoDialogo);
        dialogo.installEventFilter(this);
        // Once for every batch of rows the model's thread brings, when the
        // view has taken them.
        pendiente_.setSingleShot(true);
        pendiente_.setInterval(0);
        connect(&pendiente_, &QTimer::timeout, this, [this] { Ajuste(); });
        if (auto* modelo = dialogo.findChild<QFileSystemModel*>()) {
            connect(modelo, &QFileSystemModel::directoryLoaded, &pendiente_, qOverload<>(&QTimer::start));
            connect(modelo, &QAbstractItemModel::rowsInserted, &pendiente_, qOverload<>(&QTimer::start));
            connect(modelo, &QAbstractItemModel::dataChanged, &pendiente_, qOverload<>(&QTimer::start));
        }
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (objeto == &dialogo_ && e->type() == QEvent::Show) Ajuste();
        return QObject::eventFilter(objeto, e);
    }

private:
    void Ajuste() {
        auto* vista = dialogo_.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!vista || !dialogo_.isVisible()) return;
        QHeaderView* cabecera = vista->header();
        const QFontMetrics fm(vista->font());
        const QLocale local = QLocale::system();
        // What the model writes at its widest: a size just under the next
        // unit, a date with two-digit day, month and hour.
        const QString muestras[4] = {
            {},
            local.formattedDataSize(qint64(1023) * 1024 * 1024 * 1024 + qint64(1000) * 1024 * 1024),
            {},
            local.toString(QDateTime(QDate(2023, 12, 28), QTime(22, 58, 58)), QLocale::ShortFormat),
        };
        const int margen = 2 * (vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1) +
                           fm.averageCharWidth();
        const QAbstractItemModel* modelo = vista->model();
        const int filas = modelo ? std::min(modelo->rowCount(vista->rootIndex()), 5000) : 0;
        int columnas = 0;
        for (int c = 0; c < cabecera->count(); ++c) {
            if (cabecera->isSectionHidden(c)) continue;
            if (c == 0) {
                // The names, with their icons, up to some 50 letters (a
                // longer one reads elided).
                int nombres = 30 * fm.averageCharWidth();
                const int icono = vista->iconSize().isValid() ? vista->iconSize().width()
                                                               : vista->style()->pixelMetric(QStyle::PM_SmallIconSize);
                for (int r = 0; r < filas; ++r)
                    nombres = std::max(nombres, fm.horizontalAdvance(modelo->index(r, 0, vista->rootIndex()).data().toString()) +
                                                    icono + 2 * margen);
                nombres = std::min(nombres, 60 * fm.averageCharWidth());
                if (nombres > cabecera->sectionSize(0)) cabecera->resizeSection(0, nombres);
                columnas += cabecera->sectionSize(0);
                continue;
            }
            int ancho = cabecera->sectionSizeHint(c);
            if (c < 4 && !muestras[c].isEmpty()) ancho = std::max(ancho, fm.horizontalAdvance(muestras[c]) + margen);
            for (int r = 0; r < filas; ++r)
                ancho = std::max(ancho, fm.horizontalAdvance(modelo->index(r, c, vista->rootIndex()).data().toString()) + margen);
            if (ancho != cabecera->sectionSize(c)) cabecera->resizeSection(c, ancho);
            // What it needs (the last one may stretch beyond).
            columnas += ancho;
        }
        // The rest of the dialog (the side bar, the frames, a scroll bar)
        // stays as wide as it is.
        const int barra = vista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vista);
        const int resto = dialogo_.width() - vista->viewport()->width();
        // Within the screen, frame and all.
        const QRect zona = dialogo_.screen() ? dialogo_.screen()->availableGeometry() : Pantalla();
        const QSize bordes = dialogo_.frameGeometry().size() - dialogo_.size();
        const int ancho = std::min(std::max(resto + columnas + barra, dialogo_.width()), zona.width() - bordes.width());
        const int alto = std::min(dialogo_.height(), zona.height() - bordes.height());
        if (ancho == dialogo_.width() && alto == dialogo_.height()) return;
        dialogo_.resize(ancho, alto);
        CentreSobre(&dialogo_, dialogo_.parentWidget());
    }

    QFileDialog& dialogo_;
    QTimer pendiente_;
};

}  // namespace

QAbstractFileIconProvider* IconosSinContenido() {
    static ProveedorPorNombre proveedor;
    return &proveedor;
}

void PrepareDialogoArchivo(QFileDialog& d, bool abrir, bool confirmar) {
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    d.setIconProvider(IconosSinContenido());
    d.setFilter(d.filter() | QDir::System);
    if (abrir) {
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
    } else {
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        d.setOption(QFileDialog::DontConfirmOverwrite, !confirmar);
    }
    // The Spanish column titles ("Fecha de modificación") are longer than
    // the English ones: room enough for all of them, and for what the
    // columns show once the dialog is up.
    const int ancho = d.fontMetrics().averageCharWidth();
    d.resize(std::max(d.width(), 100 * ancho), std::max(d.height(), 32 * d.fontMetrics().height()));
    if (!d.findChild<QObject*>(NombreTamanoDialogo, Qt::FindDirectChildrenOnly)) new TamanoDialogoArchivo(d);
}

// The answer of an open or save dialog: accepted or not, and the path.  A
// save dialog shown puts the file it decided to write, and its type, in
// `guardado`.
static Respuesta PedirArchivo(ClaseDialogo clase, QWidget* padre, const QString& titulo, const QString& filtro,
                              const QString& carpeta, bool confirmar, int tipoInicial = 0,
                              std::optional<ArchivoGuardado>* guardado = nullptr,
                              const NombreRehusado& rehusado = {}) {
    Pregunta p;
    p.Clase = clase;
    p.Titulo = titulo;
    p.Filtro = filtro;
    p.Carpeta = carpeta;
    const QString filtroQt = FiltroQt(filtro);
    return Preguntar(p, [&] {
        Respuesta x;
        DialogoArchivo d(padre, titulo, carpeta, filtroQt);
        PrepareDialogoArchivo(d, clase == ClaseDialogo::AbrirArchivo, confirmar);
        d.FiltroOrv = filtro;
        d.Rehusado = rehusado;
        const QStringList tipos = d.nameFilters();
        if (tipoInicial > 0 && tipoInicial < tipos.size()) d.selectNameFilter(tipos[tipoInicial]);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return x;
        if (clase == ClaseDialogo::GuardarArchivo) {
            // Accepted without a name made final (Qt's own accept): nothing is written.
            if (!d.Guardado()) return x;
            if (guardado) *guardado = d.Guardado();
            x.Texto = d.Guardado()->Ruta;
            x.Tipo = d.Guardado()->Tipo;
        } else {
            x.Texto = d.selectedFiles().constFirst();
        }
        x.Aceptada = true;
        return x;
    });
}

std::optional<QString> PedirArchivoAbrir(QWidget* padre, const QString& titulo, const QString& filtro,
                                         const QString& carpeta) {
    const Respuesta r = PedirArchivo(ClaseDialogo::AbrirArchivo, padre, titulo, filtro, carpeta, false);
    if (!r.Aceptada || r.Texto.isEmpty()) return std::nullopt;
    // A scripted answer stands for the name as typed: the open dialog's
    // rule gives it its extension as the real dialog does.
    return NombreParaAbrir(r.Texto, ExtensionesDeFiltro(FiltroQt(filtro).section(QStringLiteral(";;"), 0, 0)));
}

ArchivoGuardado NombreSegunTipo(const QString& ruta, const QString& filtro, int tipo) {
    ArchivoGuardado a;
    a.Escrito = ruta;
    a.Ruta = NombreSinBlancos(ruta);
    QList<QStringList> tipos;
    for (const QString& f : FiltroQt(filtro).split(QStringLiteral(";;"), Qt::SkipEmptyParts))
        tipos << ExtensionesDeFiltro(f);
    if (tipos.isEmpty()) return a;
    a.Tipo = std::clamp<int>(tipo, 0, static_cast<int>(tipos.size()) - 1);
    const QFileInfo info(a.Ruta);
    if (a.Ruta.isEmpty() || info.fileName().trimmed().isEmpty()) return a;
    // The extension typed names the type, when it is one of the list's.
    const QString sufijo = info.suffix().toLower();
    if (!sufijo.isEmpty()) {
        for (int i = 0; i < tipos.size(); ++i)
            if (tipos[i].contains(sufijo)) {
                a.Tipo = i;
                return a;
            }
        // Another spelling of a type's extension: kept as typed ("jpeg",
        // "html"), or, for a workbook named in the older form, made the
        // current one.
        struct Otra {
            const char* escrita;
            const char* delTipo;
            bool cambia;
        };
        static constexpr Otra otras[] = {{"jpeg", "jpg", false}, {"html", "htm", false}, {"xls", "xlsx", true}};
        for (const Otra& o : otras) {
            if (sufijo != QLatin1String(o.escrita)) continue;
            for (int i = 0; i < tipos.size(); ++i) {
                if (!tipos[i].contains(QLatin1String(o.delTipo))) continue;
                a.Tipo = i;
                if (o.cambia) a.Ruta = a.Ruta.left(a.Ruta.size() - sufijo.size()) + QLatin1String(o.delTipo);
                return a;
            }
        }
    }
    const QStringList& propias = tipos[a.Tipo];
    if (!propias.isEmpty()) a.Ruta = ConExtensionDe(a.Ruta, propias, propias.constFirst());
    return a;
}

std::optional<ArchivoGuardado> PedirArchivoGuardar(QWidget* padre, const QString& titulo, const QString& filtro,
                                                   const QString& carpeta, bool confirmarSobrescribir,
                                                   int tipoInicial, const NombreRehusado& rehusado) {
    std::optional<ArchivoGuardado> delDialogo;
    const Respuesta r = PedirArchivo(ClaseDialogo::GuardarArchivo, padre, titulo, filtro, carpeta,
                                     confirmarSobrescribir, tipoInicial, &delDialogo, rehusado);
    if (!r.Aceptada || r.Texto.isEmpty()) return std::nullopt;
    // The dialog shown decided the file and its type when it was accepted.
    if (delDialogo) return delDialogo;
    // A scripted answer stands for the name as typed with the type chosen:
    // the same rule makes it final here.
    return NombreSegunTipo(r.Texto, filtro, r.Tipo < 0 ? tipoInicial : r.Tipo);
}

std::optional<QString> PedirCarpeta(QWidget* padre, const QString& titulo, const QString& carpeta) {
    Pregunta p;
    p.Clase = ClaseDialogo::Carpeta;
    p.Titulo = titulo;
    p.Carpeta = carpeta;
    Respuesta r = Preguntar(p, [&] {
        Respuesta x;
        QFileDialog d(padre, titulo, carpeta);
        PrepareDialogoArchivo(d, true, false);
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) x.Texto = d.selectedFiles().constFirst();
        x.Aceptada = !x.Texto.isEmpty();
        return x;
    });
    if (!r.Aceptada || r.Texto.isEmpty()) return std::nullopt;
    return r.Texto;
}

std::optional<QDate> PedirFecha(QWidget* padre, const QString& titulo, const QDate& inicial) {
    Pregunta p;
    p.Clase = ClaseDialogo::Fecha;
    p.Titulo = titulo;
    p.FechaInicial = inicial;
    Respuesta r = Preguntar(p, [&] {
        Respuesta x;
        QDialog d(padre);
        d.setWindowTitle(titulo);
        auto* cal = new QCalendarWidget(&d);
        if (inicial.isValid()) cal->setSelectedDate(inicial);
        auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
        auto* lay = new QVBoxLayout(&d);
        lay->addWidget(cal);
        lay->addWidget(botones);
        QObject::connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        QObject::connect(cal, &QCalendarWidget::activated, &d, &QDialog::accept);
        if (d.exec() == QDialog::Accepted) {
            x.Aceptada = true;
            x.Fecha = cal->selectedDate();
        }
        return x;
    });
    if (!r.Aceptada || !r.Fecha.isValid()) return std::nullopt;
    return r.Fecha;
}

std::optional<QColor> PedirColor(QWidget* padre, const QColor& inicial, const QString& titulo) {
    Pregunta p;
    p.Clase = ClaseDialogo::Color;
    p.Titulo = titulo;
    p.ColorInicial = inicial;
    Respuesta r = Preguntar(p, [&] {
        Respuesta x;
        QColor c = QColorDialog::getColor(inicial, padre, titulo);
        x.Aceptada = c.isValid();
        x.Color = c;
        return x;
    });
    if (!r.Aceptada || !r.Color.isValid()) return std::nullopt;
    return r.Color;
}

bool AbrirConEscritorio(const QString& ruta, std::function<void()> siFallaDespues) {
    GuionDialogos& g = Guion();
    g.DocumentosAbiertos << ruta;
    if (ruta.isEmpty() || !QFileInfo::exists(ruta)) return false;
    if (g.InterceptarEscritorio) return !g.EscritorioSinProgramas;
    const QString abridor = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (abridor.isEmpty()) return false;
    // Not owned by anything: a viewer still running when the wait ends
    // must not be ended with it.
    auto* proceso = new QProcess;
    proceso->setProgram(abridor);
    proceso->setArguments({QFileInfo(ruta).absoluteFilePath()});
    proceso->setStandardInputFile(QProcess::nullDevice());
    proceso->setStandardOutputFile(QProcess::nullDevice());
    proceso->setStandardErrorFile(QProcess::nullDevice());
    QEventLoop espera;
    bool terminado = false;
    QObject::connect(proceso, &QProcess::finished, &espera, [&] {
        terminado = true;
        espera.quit();
    });
    proceso->start();
    if (!proceso->waitForStarted(g.EsperaEscritorio)) {
        delete proceso;
        return false;
    }
    QTimer::singleShot(std::max(0, g.EsperaEscritorio), &espera, &QEventLoop::quit);
    if (!terminado) espera.exec(QEventLoop::ExcludeUserInputEvents);
    if (proceso->state() != QProcess::NotRunning) {
        QObject::disconnect(proceso, nullptr, &espera, nullptr);
        QObject::connect(proceso, &QProcess::finished, proceso,
                         [proceso, aviso = std::move(siFallaDespues)](int codigo, QProcess::ExitStatus estado) {
                             proceso->deleteLater();
                             if (aviso && (estado != QProcess::NormalExit || codigo != 0)) aviso();
                         });
        return true;
    }
    const bool abierto = proceso->exitStatus() == QProcess::NormalExit && proceso->exitCode() == 0;
    delete proceso;
    return abierto;
}

QString AvisoSinPrograma(const QString& ruta) {
    const QFileInfo info(ruta);
    QString tipo = info.suffix().toUpper();
    if (tipo == QLatin1String("HTM")) tipo = QStringLiteral("HTML");
    const QString archivos = tipo.isEmpty() ? QStringLiteral("este tipo de archivos")
                                            : QStringLiteral("los archivos ") + tipo;
    return QStringLiteral("No hay ningún programa instalado para abrir ") + archivos +
           QStringLiteral(".\nEl archivo está en:\n") + QDir::toNativeSeparators(info.absoluteFilePath());
}

}  // namespace orv
