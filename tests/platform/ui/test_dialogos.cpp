// The scripted dialog seam: queued answers, strict mode, driving a real
// modal window, filters and the desktop.
#include "PruebasUi.h"

#include "platform/ui/Dialogos.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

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
    EXPECT_EQ(PedirArchivoGuardar(nullptr, "Salvar", "*.plm|*.plm", "/tmp"), std::optional<QString>("/tmp/b.plm"));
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
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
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
