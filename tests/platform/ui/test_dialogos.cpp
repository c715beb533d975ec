// The scripted dialog seam: queued answers, strict mode, driving a real
// modal window, filters and the desktop.
#include "PruebasUi.h"

#include "platform/ui/Dialogos.h"
#include "platform/ui/Ventanas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QVBoxLayout>

#include <QDialog>
#include <QDialogButtonBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace orv;

class Dialogos : public ::testing::Test {
protected:
    void SetUp() override { pruebas::ReinicieGuion(); }
};

TEST_F(Dialogos, QueuedAnswersAreTakenInOrderAndRecorded) {
    Guion().Archivo("/tmp/a.plm");
    Guion().Texto("hola");
    Guion().Cancelar();
    EXPECT_EQ(PedirArchivoAbrir(nullptr, "Abrir", "*.plm|*.plm", "/tmp"), std::optional<QString>("/tmp/a.plm"));
    EXPECT_EQ(PedirTexto(nullptr, "T", "Etiqueta"), std::optional<QString>("hola"));
    EXPECT_FALSE(PedirColor(nullptr, Qt::red).has_value());
    ASSERT_EQ(Guion().Preguntas.size(), 3u);
    EXPECT_EQ(Guion().Preguntas[0].Clase, ClaseDialogo::AbrirArchivo);
    EXPECT_EQ(Guion().Preguntas[0].Filtro, "*.plm|*.plm");
    EXPECT_EQ(Guion().Preguntas[0].Carpeta, "/tmp");
    EXPECT_EQ(Guion().Pendientes(), 0);
    EXPECT_TRUE(Guion().Errores.isEmpty());
}

TEST_F(Dialogos, FileAnswerServesSaveDialogsToo) {
    Guion().Archivo("/tmp/b.plm");
    const auto r = PedirArchivoGuardar(nullptr, "Salvar", "*.plm|*.plm", "/tmp");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Ruta, "/tmp/b.plm");
}

TEST_F(Dialogos, AnswerOfAnotherKindIsAScriptError) {
    Guion().Fecha(QDate(2024, 5, 1));
    EXPECT_FALSE(PedirColor(nullptr, Qt::red).has_value());
    EXPECT_EQ(Guion().Errores.size(), 1);
    EXPECT_EQ(Guion().SinRespuesta, 1);   // strict: then treated as unanswered
}

TEST_F(Dialogos, StrictModeNeverShowsAnUnscriptedWindow) {
    QDialog d;
    EXPECT_EQ(EjecutarModal(d), QDialog::Rejected);
    EXPECT_FALSE(PedirFecha(nullptr, "Fecha", QDate::currentDate()).has_value());
    EXPECT_EQ(Guion().SinRespuesta, 2);
}

TEST_F(Dialogos, AlMostrarDrivesARealModalWindow) {
    QDialog d;
    auto* b = new QPushButton("Aceptar", &d);
    QObject::connect(b, &QPushButton::clicked, &d, &QDialog::accept);
    QWidget* visto = nullptr;
    Guion().AlMostrar([&](QWidget* w) {
        visto = w;
        QTest::mouseClick(b, Qt::LeftButton);
    });
    EXPECT_EQ(EjecutarModal(d), QDialog::Accepted);
    EXPECT_EQ(visto, &d);
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
}

TEST_F(Dialogos, FiltersBecomeQtFilters) {
    const struct {
        const char* orv;
        const char* qt;
    } casos[] = {
        {"Miravel (*.plm)|*.plm", "Miravel (*.plm)"},
        {"*.plm|*.plm", "*.plm (*.plm)"},
        {"Archivos de Dibujo|*.bmp; *.jpg; *.gif; *.dib; *.wmf, *.emf",
         "Archivos de Dibujo (*.bmp *.jpg *.gif *.dib *.wmf *.emf)"},
        {"Archivos Excel (*.xlsx)|*.xlsx;", "Archivos Excel (*.xlsx)"},
        {"A|*.a|B|*.b", "A (*.a);;B (*.b)"},
    };
    for (const auto& c : casos) EXPECT_EQ(FiltroQt(c.orv), c.qt) << c.orv;
}

// An open dialog takes a name typed without its extension with the
// extension of the filter shown, when that file is there; anything else is
// left for the dialog to refuse.
TEST_F(Dialogos, OpenNameGetsTheFiltersExtensionOnlyWhenThatFileExists) {
    EXPECT_EQ(ExtensionesDeFiltro(FiltroQt("*.ACU|*.acu")), QStringList{"acu"});
    EXPECT_EQ(ExtensionesDeFiltro(FiltroQt("Archivos de Dibujo|*.bmp; *.JPG; *.jpeg")),
              (QStringList{"bmp", "jpg", "jpeg"}));
    EXPECT_TRUE(ExtensionesDeFiltro(FiltroQt("Todos|*.*")).isEmpty());
    EXPECT_TRUE(ExtensionesDeFiltro(FiltroQt("Todos|*")).isEmpty());

    QTemporaryDir dir;
    for (const char* n : {"Varsen.acu", "foto.jpg", "carpeta.acu/x", "solo"}) {
        const QString r = dir.filePath(n);
        QDir().mkpath(QFileInfo(r).path());
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList acu{"acu"}, dibujo{"bmp", "jpg"};
    const struct {
        const char* escrito;
        QStringList extensiones;
        const char* tomado;
    } casos[] = {
        {"Varsen", acu, "Varsen.acu"},
        {"Varsen.", acu, "Varsen.acu"},
        {"Varsen.acu", acu, "Varsen.acu"},
        {"Nada", acu, "Nada"},                  // neither name is there: refused
        {"Nada.acu", acu, "Nada.acu"},
        {"Varsen.ACU", acu, "Varsen.ACU"},      // has the extension already
        {"foto", dibujo, "foto.jpg"},           // the first extension that is there
        {"carpeta", acu, "carpeta"},            // a folder is no file to open
        {"solo", acu, "solo"},                  // the name typed is there itself
        {"Varsen", {}, "Varsen"},               // "Todos (*.*)": no extension
    };
    for (const auto& c : casos)
        EXPECT_EQ(NombreParaAbrir(dir.filePath(c.escrito), c.extensiones), dir.filePath(c.tomado)) << c.escrito;

    // A scripted answer is the name as typed: the same rule, with the first filter.
    Guion().Archivo(dir.filePath("Varsen"));
    EXPECT_EQ(PedirArchivoAbrir(nullptr, "Abrir", "*.ACU|*.acu", dir.path()), dir.filePath("Varsen.acu"));
    Guion().Archivo(dir.filePath("Nada"));
    EXPECT_EQ(PedirArchivoAbrir(nullptr, "Abrir", "*.ACU|*.acu", dir.path()), dir.filePath("Nada"));
}

namespace {

const char* const TitulosLargos[] = {"Longitud Equivalente", "Coeficiente de Hazen-Williams",
                                     "RESULTADOS DE CÁLCULO DEL TANQUE HIDRONEUMÁTICO",
                                     "Exportar el Reporte a un Archivo de Hoja de Cálculo"};

}  // namespace

// Windows with a long title over little content are wide enough to show it
// whole: the input box, the program's screens and the message box.
TEST_F(Dialogos, WindowsAreAtLeastAsWideAsTheirTitle) {
    for (const char* t : TitulosLargos) {
        const QString titulo = QString::fromUtf8(t);
        int ancho = -1;
        Guion().AlMostrar([&](QWidget* w) {
            ancho = w->width();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        EXPECT_FALSE(PedirTexto(nullptr, titulo, QStringLiteral("Entre el Nombre de la Conexión:")));
        EXPECT_GE(ancho, pruebas::AnchoMinimoTitulo(titulo)) << "caja de entrada: " << t;

        QDialog pantalla;
        pantalla.setWindowTitle(titulo);
        auto* lay = new QVBoxLayout(&pantalla);
        lay->addWidget(new QPushButton(QStringLiteral("Retorno"), &pantalla));
        ancho = -1;
        Guion().AlMostrar([&](QWidget* w) {
            ancho = w->width();
            w->close();
        });
        EjecutarModal(pantalla);
        EXPECT_GE(ancho, pruebas::AnchoMinimoTitulo(titulo)) << "pantalla: " << t;
    }
}

// The question a save dialog asks before replacing a file carries the
// dialog's title: its box is wide enough for it, belongs to the dialog
// (window-modal over it) and stands centred over it.
TEST_F(Dialogos, ReplaceQuestionIsAsWideAsItsTitleAndCentredOverItsDialog) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("casa.xlsx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString titulo = QString::fromUtf8(TitulosLargos[3]);
    // The box's width and place when its answer is clicked, and its dialog's.
    struct AlPulsar : QObject {
        int ancho = -1;
        QString titulo;
        QRect caja, dialogo;
        bool deDialogo = false;
        Qt::WindowModality modalidad = Qt::NonModal;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress)
                if (auto* w = qobject_cast<QWidget*>(o); w && qobject_cast<QMessageBox*>(w->window())) {
                    QWidget* box = w->window();
                    ancho = box->width();
                    titulo = box->windowTitle();
                    caja = box->frameGeometry();
                    modalidad = box->windowModality();
                    if (auto* d = qobject_cast<QFileDialog*>(box->parentWidget())) {
                        deDialogo = true;
                        dialogo = d->frameGeometry();
                    }
                }
            return false;
        }
    } filtro;
    qApp->installEventFilter(&filtro);
    QString pregunta;
    Guion().AlMostrar([&](QWidget* w) { pregunta = pruebas::EscribaEnDialogoGuardar(w, QStringLiteral("casa.xlsx"), true); });
    const auto r = PedirArchivoGuardar(nullptr, titulo, QStringLiteral("Libro de Excel|*.xlsx"), dir.path());
    qApp->removeEventFilter(&filtro);
    EXPECT_TRUE(pregunta.contains(QStringLiteral("casa.xlsx"))) << pregunta.toStdString();
    ASSERT_TRUE(r);
    EXPECT_EQ(QFileInfo(r->Ruta).fileName(), QStringLiteral("casa.xlsx"));
    EXPECT_EQ(filtro.titulo, titulo);
    EXPECT_GE(filtro.ancho, pruebas::AnchoMinimoTitulo(titulo));
    ASSERT_TRUE(filtro.deDialogo);
    EXPECT_EQ(filtro.modalidad, Qt::WindowModal);
    EXPECT_NEAR(filtro.caja.center().x(), filtro.dialogo.center().x(), 1)
        << "box at x " << filtro.caja.x() << ", dialog at x " << filtro.dialogo.x();
    EXPECT_NEAR(filtro.caja.center().y(), filtro.dialogo.center().y(), 1)
        << "box at y " << filtro.caja.y() << ", dialog at y " << filtro.dialogo.y();
    EXPECT_TRUE(Pantalla().contains(filtro.caja));
}

namespace {

// The program's open dialog (`abrir`) or save dialog on `carpeta`: `mire`
// looks at it as it shows, then it is pictured as "Dialogo{Abrir,Guardar}"
// + `captura` and closed with Escape, so nothing is chosen.
void MireDialogoDeArchivo(bool abrir, const QString& carpeta, const QString& captura,
                          const std::function<void(QWidget*)>& mire) {
    Guion().AlMostrar([abrir, captura, mire](QWidget* w) {
        mire(w);
        pruebas::Captura(w, (abrir ? QStringLiteral("DialogoAbrir") : QStringLiteral("DialogoGuardar")) + captura);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    if (abrir)
        EXPECT_FALSE(PedirArchivoAbrir(nullptr, QStringLiteral("Abrir un Proyecto Existente"), QStringLiteral("Todos|*"), carpeta));
    else
        EXPECT_FALSE(PedirArchivoGuardar(nullptr, QStringLiteral("Crear un Nuevo Proyecto"), QStringLiteral("Todos|*"), carpeta));
}

}  // namespace

// The file dialogs open wide enough for their detail columns: the size, the
// type and the date of every file of the folder read whole (and the
// columns' titles), beside a name column of a fair width, within the screen.
TEST_F(Dialogos, FileDialogsShowTheirDetailColumnsWhole) {
    // Their column titles as the program shows them, in Spanish, where the
    // translation is installed ("Fecha de modificación").
    InstaleTraduccionQt();
    QTemporaryDir dir;
    struct Archivo {
        const char* nombre;
        qint64 bytes;
    };
    // A size of three digits and one decimal, a type the desktop does not
    // know (its name is a long one in Spanish), a date in the afternoon.
    for (const Archivo a : {Archivo{"Red de Maturín.acu", 147968}, Archivo{"notas.zzq", 12},
                            Archivo{"Vivienda con Tanque Hidroneumatico.plm", 1536000}}) {
        QFile f(dir.filePath(QString::fromUtf8(a.nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(a.bytes));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2023, 12, 15), QTime(15, 45, 30)), QFileDevice::FileModificationTime));
    }
    for (const bool abrir : {true, false}) {
        SCOPED_TRACE(abrir ? "open dialog" : "save dialog");
        QStringList cortadas;
        QRect marco;
        int filas = 0;
        MireDialogoDeArchivo(abrir, dir.path(), QStringLiteral("Columnas"), [&](QWidget* w) {
            auto* vista = w->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_TRUE(vista);
            // The folder is read by the model's own thread after the dialog shows.
            for (int i = 0; i < 300 && vista->model()->rowCount(vista->rootIndex()) < 3; ++i) pruebas::Procese(10);
            pruebas::Procese(100);
            filas = vista->model()->rowCount(vista->rootIndex());
            const QFontMetrics fm(vista->font());
            const int margen = 2 * (vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1);
            QHeaderView* cabecera = vista->header();
            for (int c = 1; c < cabecera->count(); ++c) {
                if (cabecera->sectionSize(c) < cabecera->sectionSizeHint(c))
                    cortadas << QStringLiteral("título de la columna %1").arg(c);
                for (int r = 0; r < filas; ++r) {
                    const QString texto = vista->model()->index(r, c, vista->rootIndex()).data().toString();
                    if (fm.horizontalAdvance(texto) + margen > cabecera->sectionSize(c))
                        cortadas << QStringLiteral("«%1» en %2 px").arg(texto).arg(cabecera->sectionSize(c));
                }
            }
            marco = w->frameGeometry();
        });
        EXPECT_EQ(filas, 3);
        EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(Pantalla().contains(marco)) << "dialog at " << marco.x() << "," << marco.y() << " " << marco.width()
                                                << "x" << marco.height();
    }
}

// The type column of the file dialogs speaks Spanish: a folder is a
// "Carpeta", and the program's own files are named by their kind, not
// "desconocido".
TEST_F(Dialogos, FileDialogsNameTheTypesInSpanish) {
    InstaleTraduccionQt();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Proyectos viejos")));
    for (const char* nombre : {"Edificio.plm", "Maturín.acu", "BD_Piezas.mdb", "Tapiz.orv", "notas.zzq"}) {
        QFile f(dir.filePath(QString::fromUtf8(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const std::map<QString, QString> esperados = {
        {QStringLiteral("Proyectos viejos"), QStringLiteral("Carpeta")},
        {QStringLiteral("Edificio.plm"), QStringLiteral("Proyecto de Miravel (.plm)")},
        {QString::fromUtf8("Maturín.acu"), QStringLiteral("Red de Zuruvodera (.acu)")},
        {QStringLiteral("BD_Piezas.mdb"), QStringLiteral("Base de Datos de Orv-Miravel (.mdb)")},
        {QStringLiteral("Tapiz.orv"), QStringLiteral("Archivo de Orv-Miravel (.orv)")},
        {QStringLiteral("notas.zzq"), QStringLiteral("Archivo ZZQ")},
    };
    for (const bool abrir : {true, false}) {
        SCOPED_TRACE(abrir ? "open dialog" : "save dialog");
        std::map<QString, QString> tipos;
        MireDialogoDeArchivo(abrir, dir.path(), QStringLiteral("Tipos"), [&](QWidget* w) {
            auto* vista = w->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_TRUE(vista);
            for (int i = 0; i < 300 && vista->model()->rowCount(vista->rootIndex()) < 6; ++i) pruebas::Procese(10);
            pruebas::Procese(50);
            for (int r = 0; r < vista->model()->rowCount(vista->rootIndex()); ++r)
                tipos[vista->model()->index(r, 0, vista->rootIndex()).data().toString()] =
                    vista->model()->index(r, 2, vista->rootIndex()).data().toString();
        });
        for (const auto& [nombre, tipo] : esperados) EXPECT_EQ(tipos[nombre], tipo) << nombre.toStdString();
    }
}

TEST_F(Dialogos, DesktopOpeningRecordsAndRefusesMissingPaths) {
    QTemporaryDir dir;
    EXPECT_TRUE(AbrirConEscritorio(dir.path()));
    EXPECT_FALSE(AbrirConEscritorio(dir.filePath("no-existe.pdf")));
    EXPECT_FALSE(AbrirConEscritorio(QString()));
    ASSERT_EQ(Guion().DocumentosAbiertos.size(), 3);
    EXPECT_EQ(Guion().DocumentosAbiertos[0], dir.path());
}

TEST(DialogoArchivo, QtsOwnDialogsSpeakSpanish) {
    ASSERT_TRUE(InstaleTraduccionQt()) << "qt6-translations-l10n is not installed";
    QTemporaryDir dir;
    QFileDialog d(nullptr, QStringLiteral("Abrir un Proyecto Existente"), dir.path(), QStringLiteral("Miravel (*.plm)"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    PrepareDialogoArchivo(d, true, false);
    auto* botones = d.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(botones);
    auto texto = [](QPushButton* b) { return b ? b->text().remove(QLatin1Char('&')) : QString(); };
    EXPECT_EQ(texto(botones->button(QDialogButtonBox::Open)), QStringLiteral("Abrir"));
    EXPECT_EQ(texto(botones->button(QDialogButtonBox::Cancel)), QStringLiteral("Cancelar"));
    EXPECT_GE(d.width(), 100 * d.fontMetrics().averageCharWidth());
}

namespace {

// Ends the test program when a step does not come back: a dialog that
// blocks on a file must fail the run, not hang it.
class Vigilante {
public:
    explicit Vigilante(int segundos, const char* que) {
        hilo_ = std::thread([this, segundos, que] {
            std::unique_lock<std::mutex> l(m_);
            if (!cv_.wait_for(l, std::chrono::seconds(segundos), [this] { return listo_; })) {
                std::fprintf(stderr, "colgado: %s\n", que);
                std::fflush(stderr);
                std::_Exit(3);
            }
        });
    }
    ~Vigilante() {
        {
            std::lock_guard<std::mutex> l(m_);
            listo_ = true;
        }
        cv_.notify_all();
        hilo_.join();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool listo_ = false;
    std::thread hilo_;
};

}  // namespace

TEST_F(Dialogos, SaveDialogOnAFolderWithAFifoShowsItAndCloses) {
    QTemporaryDir dir;
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("tuberia"))).constData(), 0600), 0);
    QFile f(dir.filePath(QStringLiteral("casa.plm")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A file whose kind only its contents tell: reading them is what blocks
    // on a FIFO or on /proc, so the dialog must name it by its name alone.
    const QString informe = dir.filePath(QStringLiteral("informe"));
    QFile pdf(informe);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n");
    pdf.close();
    const QString porContenido = QFileIconProvider().type(QFileInfo(informe));
    ASSERT_TRUE(porContenido.contains(QStringLiteral("PDF"))) << porContenido.toStdString();
    Vigilante vigilante(60, "el diálogo de archivos con una FIFO en la carpeta");
    QStringList vistos;
    QString tipoInforme;
    Guion().AlMostrar([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(d);
        auto* modelo = d->findChild<QFileSystemModel*>();
        ASSERT_TRUE(modelo);
        // The names arrive from the model's own thread; with every icon and
        // type read the FIFO is listed with the rest.
        ASSERT_TRUE(d->iconProvider());
        tipoInforme = d->iconProvider()->type(QFileInfo(informe));
        for (int i = 0; i < 500 && vistos.size() < 3; ++i) {
            pruebas::Procese(20);
            const QModelIndex raiz = modelo->index(dir.path());
            vistos.clear();
            for (int r = 0; r < modelo->rowCount(raiz); ++r) {
                const QModelIndex fila = modelo->index(r, 0, raiz);
                modelo->data(fila, Qt::DecorationRole);
                modelo->data(modelo->index(r, 2, raiz), Qt::DisplayRole);
                vistos << fila.data().toString();
            }
        }
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(PedirArchivoGuardar(nullptr, QStringLiteral("Salvar"), QStringLiteral("Todos|*"), dir.path()));
    vistos.sort();
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("casa.plm"), QStringLiteral("informe"), QStringLiteral("tuberia")}));
    EXPECT_FALSE(tipoInforme.contains(QStringLiteral("PDF"))) << tipoInforme.toStdString();
}

// The desktop's opener is run for real (a stand-in xdg-open on the PATH)
// and its exit status decides: 3 (no program for the file) and 4 (the
// program failed) are failures; an opener still running after the wait
// counts as opened.
TEST_F(Dialogos, DesktopOpenerExitStatusDecides) {
    Guion().InterceptarEscritorio = false;
    Guion().EsperaEscritorio = 400;
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("Manual con blancos; $(rm).pdf"));
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Caso {
        int salida;
        int segundos;
        bool abierto;
    };
    for (const Caso c : {Caso{0, 0, true}, Caso{3, 0, false}, Caso{4, 0, false}, Caso{4, 2, true}}) {
        pruebas::AbridorSimulado abridor(c.salida, c.segundos);
        EXPECT_EQ(AbrirConEscritorio(doc), c.abierto) << "salida " << c.salida << ", " << c.segundos << " s";
        // The path reaches the opener as one argument, untouched by a shell.
        for (int i = 0; i < 100 && abridor.Argumentos().isEmpty(); ++i) pruebas::Procese(20);
        EXPECT_EQ(abridor.Argumentos(), QStringList{doc});
    }
    // No opener on the PATH at all.
    QTemporaryDir vacia;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(vacia.path()));
    EXPECT_FALSE(AbrirConEscritorio(doc));
    qputenv("PATH", path);
}
