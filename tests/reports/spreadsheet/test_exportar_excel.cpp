// The options dialog, "Procesos", and the exports of the two results
// screens driven offscreen through the dialog script; the workbooks are
// read back with openpyxl.
#include "LectorLibro.h"
#include "PruebasUi.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/CalculoMalla.h"
#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/EstadoAnalisisRed.h"
#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "reports/spreadsheet/GridExcel.h"
#include "reports/spreadsheet/LibroAcueducto.h"
#include "reports/spreadsheet/ui/ExportarExcel.h"
#include "reports/spreadsheet/ui/OpcionExcel.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include "../../../bench/ProyectoGrande.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstring>
#include <utility>
#include <vector>

using namespace orv;
using namespace orv::pruebas;

namespace {

class ExportarExcelTest : public ::testing::Test {
protected:
    void SetUp() override {
        pruebas::ReinicieGuion();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("Trabajo"));
        ElEntorno().DirectorioDatos = dir.path();
        ElEntorno().ExcelNoInstalado = 0;
        ElEntorno().SeparadorDecimal = QLatin1Char('.');
        ElEntorno().SeparadorMiles = QLatin1Char(',');
        Excel() = EstadoExcel{};
        EstadoResultados() = EstadoAnalisisRed{};
    }
    void TearDown() override {
        Proyecto().Archivo.Base().Cerrar();
        EstadoResultados() = EstadoAnalisisRed{};
        pruebas::ReinicieGuion();
    }
    // The next options dialog: `accion` on it, then "Exportar".
    void AlAbrirOpciones(const std::function<void(OpcionExcel&)>& accion = {}) {
        Guion().AlMostrar([accion](QWidget* w) {
            auto* d = qobject_cast<OpcionExcel*>(w);
            ASSERT_TRUE(d);
            if (accion) accion(*d);
            d->Command2->click();
        });
    }
    // A writable copy of the sample house with a pressure tank, read into
    // the program's model as the building results screen opens it.
    void AbraVivienda() {
        const QString proyecto = dir.filePath(QStringLiteral("casa.plm"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Vivienda con Tanque Hidroneumatico.orv"), proyecto));
        QFile::setPermissions(proyecto, QFile::ReadOwner | QFile::WriteOwner);
        ModeloProyecto& m = Proyecto();
        m.Archivo.Ruta = proyecto;
        ValoresIniciales(m, Resultados());
        AbrirBaseProyecto(m);
        LeerProyecto(m);
    }
    QTemporaryDir dir;
};

TEST_F(ExportarExcelTest, OptionsDialogDefaultsExportAndCancel) {
    Excel().ExportarPredimensionado = false;
    Excel().ExportarResultadosNodos = false;
    {
        OpcionExcel d(LibroAnalisis::Edificacion);
        d.show();
        pruebas::Procese();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Exportar a Excel"));
        EXPECT_TRUE(d.CheckP->isChecked() && d.Check1->isChecked() && d.CheckIE->isChecked());
        EXPECT_FALSE(d.LSCheck6->isChecked());
        EXPECT_FALSE(d.Date1->isEnabled());
        EXPECT_FALSE(d.Fecha->isEnabled());
        EXPECT_FALSE(d.Check2->isVisible());
        EXPECT_EQ(d.Date1->date(), QDate::currentDate());
        QTest::mouseClick(d.LSCheck6, Qt::LeftButton);
        EXPECT_TRUE(d.Date1->isEnabled() && d.Fecha->isEnabled());
        // ORV_CAPTURAS=<folder> keeps a picture of the dialog to look at.
        if (const QString c = qEnvironmentVariable("ORV_CAPTURAS"); !c.isEmpty())
            d.grab().save(c + QStringLiteral("/opcion_excel.png"));
        // An accepted calendar puts its date in; a cancelled one leaves it.
        Guion().Fecha(QDate(2024, 3, 5));
        d.Fecha->click();
        EXPECT_EQ(d.Date1->date(), QDate(2024, 3, 5));
        Guion().Cancelar();
        d.Fecha->click();
        EXPECT_EQ(d.Date1->date(), QDate(2024, 3, 5));
        QTest::mouseClick(d.LSCheck6, Qt::LeftButton);   // off again: the date is still written
        d.Check1->setChecked(false);
        d.Command2->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    const EstadoExcel& x = Excel();
    EXPECT_TRUE(x.DialogoAceptado);
    EXPECT_EQ(x.CeldasEnColores, 0);
    EXPECT_EQ(x.ImprimirFechaExcel, 0);
    EXPECT_EQ(x.FechaExcel, QStringLiteral("05/03/2024"));
    EXPECT_TRUE(x.ExportarPredimensionado);
    EXPECT_FALSE(x.ExportarResultadosNodos);   // the other workbook's flags stay

    // Cancel writes nothing and leaves DialogoAceptado false.
    Excel().CeldasEnColores = 1;
    Guion().AlMostrar([](QWidget* w) {
        auto* d = qobject_cast<OpcionExcel*>(w);
        ASSERT_TRUE(d);
        d->Check1->setChecked(false);
        d->Command1->click();
    });
    EXPECT_FALSE(MuestreOpcionExcel(nullptr, LibroAnalisis::Acueducto));
    EXPECT_EQ(Excel().CeldasEnColores, 1);

    // Without the workbook writer the dialog cannot be accepted.
    ElEntorno().ExcelNoInstalado = 1;
    Guion().AlMostrar([](QWidget* w) {
        auto* d = qobject_cast<OpcionExcel*>(w);
        ASSERT_TRUE(d);
        Guion().Mensaje(0);
        d->Command2->click();
        EXPECT_TRUE(d->isVisible());
        d->Command1->click();
    });
    EXPECT_FALSE(MuestreOpcionExcel(nullptr, LibroAnalisis::Edificacion));
    EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("Excel No está Instalado en su Computadora..."));
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// "Procesos" says there is nothing to close and ends nothing.
// A grid's cells go to the workbook as the values their shown texts read
// as under the user's separators: a number cell's value is taken without
// its text, and must be that value bit for bit, whatever the cell holds
// and whichever separators the grid and the user have.
TEST_F(ExportarExcelTest, GridCellsGoToTheWorkbookAsTheirShownTexts) {
    struct Separadores {
        QChar decimalUsuario, milesUsuario, decimalGrid, milesGrid;
    };
    const Separadores casos[] = {
        {QLatin1Char(','), QLatin1Char('.'), QLatin1Char(','), QLatin1Char('.')},
        {QLatin1Char('.'), QLatin1Char(','), QLatin1Char('.'), QLatin1Char(',')},
        {QLatin1Char(','), QLatin1Char('.'), QLatin1Char('.'), QLatin1Char(',')},   // a grid of its own
        {QLatin1Char('.'), QLatin1Char(','), QLatin1Char(','), QLatin1Char('.')},
    };
    const double valores[] = {0.0, -0.004, 2.675, 1.531 * 2.5, 1234567.891, -999.995, 0.1 + 0.2, 12.0, 1e20, -7.5};
    for (const Separadores& sep : casos) {
        ElEntorno().SeparadorDecimal = sep.decimalUsuario;
        ElEntorno().SeparadorMiles = sep.milesUsuario;
        Spread s;
        s.SetSeparators(sep.decimalGrid, sep.milesGrid);
        s.SetColHeaderRows(1);
        s.SetMaxCols(8);
        const int filas = static_cast<int>(std::size(valores));
        s.SetMaxRows(filas + 3);
        const int decimales[] = {0, 2, 3, 15, 20};
        for (int c = 1; c <= 5; ++c) {
            CeldaNumero n;
            n.decimales = decimales[c - 1];
            n.mostrarMiles = c % 2 == 0;
            n.minimo = QStringLiteral("-1e300");
            n.maximo = QStringLiteral("1e300");
            s.SetTypeNumber(c, -1, c, -1, n);
        }
        s.SetTypeCheckBox(6, -1, 6, -1);
        for (int f = 1; f <= filas; ++f)
            for (int c = 1; c <= 7; ++c) s.SetFloat(c, f, valores[f - 1]);   // column 7: general
        s.SetText(2, filas + 1, QStringLiteral("1.234,5"));                  // typed text in number cells
        s.SetText(3, filas + 1, QStringLiteral("1,234.5"));
        s.SetText(1, filas + 2, QStringLiteral("abc"));
        s.SetText(8, filas + 2, QStringLiteral("12"));                       // a label column
        s.SetText(0, filas + 3, QStringLiteral("R"));
        const GridExcel g = GridDeSpread(s);
        const auto tabla = TablaDeGrid(g, 0, {8});
        int numeros = 0;
        for (int f = 1; f <= s.MaxRows(); ++f)
            for (int c = 0; c <= s.MaxCols(); ++c) {
                const excel::Valor v = tabla->En(1 + f, c);
                QString texto = s.GetText(c, f);
                if (c == 0 && texto.isEmpty()) texto = QString::number(f);
                const excel::Valor esperado = ValorDeTexto(texto, c == 8);
                ASSERT_EQ(static_cast<int>(v.clase), static_cast<int>(esperado.clase))
                    << "fila " << f << " col " << c << " " << texto.toStdString();
                if (v.clase == excel::Valor::Clase::Numero) {
                    ++numeros;
                    ASSERT_EQ(std::memcmp(&v.numero, &esperado.numero, sizeof v.numero), 0)
                        << "fila " << f << " col " << c << " " << texto.toStdString() << " " << v.numero;
                }
                EXPECT_EQ(v.texto, esperado.texto) << "fila " << f << " col " << c;
            }
        EXPECT_GT(numeros, 0);
        // Taken without the text where the grid prints as the user reads.
        double v = 0;
        EXPECT_EQ(g.NumeroDirecto(2, 4, v), sep.decimalGrid == sep.decimalUsuario);
    }
}

TEST_F(ExportarExcelTest, ProcesosEndsNoProcess) {
    OpcionExcel d(LibroAnalisis::Acueducto);
    Guion().Mensaje(0);
    d.Command3->click();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    const Pregunta& p = Guion().Preguntas.back();
    EXPECT_EQ(p.Texto, QStringLiteral("NO EXISTEN PROCESOS ABIERTOS DE EXCEL EN MEMORIA..."));
    EXPECT_EQ(p.Encabezado, QStringLiteral("Liberar Mamoria (Excel) en el Computador..."));
    EXPECT_EQ(p.Titulo, QStringLiteral("Liberar Espacio en Memoria"));
    EXPECT_EQ(p.Botones, 0);
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// The building results screen: options, file, workbook of its grids, the
// question and the desktop opening the file on "Sí".
TEST_F(ExportarExcelTest, BuildingScreenExportsItsGrids) {
    ASSERT_NO_FATAL_FAILURE(AbraVivienda());
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    ASSERT_GT(p.Spread3->MaxRows(), 0);

    const QString libro = dir.filePath(QStringLiteral("ReportesExportados/casa.xlsx"));
    QDir(dir.path()).mkpath(QStringLiteral("ReportesExportados"));
    AlAbrirOpciones();
    Guion().Archivo(libro);
    Guion().Mensaje(1);
    QTest::mouseClick(p.LSButton4, Qt::LeftButton);
    EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("¿Desea Abrir el Archivo Creado de Excel?"));
    EXPECT_EQ(Guion().Preguntas.back().Titulo, QStringLiteral("Proyecto de Miravel"));
    EXPECT_EQ(Guion().DocumentosAbiertos, QStringList{libro});
    EXPECT_FALSE(p.Panel21->isVisible());
    EXPECT_EQ(p.ProgressBar1->value(), 100);
    EXPECT_EQ(p.LabelP->text(), QStringLiteral("Guardando el archivo..."));
    if (const QString c = qEnvironmentVariable("ORV_CAPTURAS"); !c.isEmpty()) {
        p.Panel21->show();   // the progress panel as it stood at the last step
        p.Panel21->raise();
        p.grab().save(c + QStringLiteral("/progreso_excel.png"));
        p.Panel21->hide();
    }
    EXPECT_EQ(Guion().SinRespuesta, 0);

    const LibroLeido l = LeaLibro(libro);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    ASSERT_EQ(l.Hojas().size(), 5);
    const QString h4 = QStringLiteral("PERDIDAS Y PRESIONES");
    for (int i = 1; i <= p.Spread3->MaxRows(); ++i) {
        const QString f = QString::number(i + 11);
        double q = 0;
        ASSERT_TRUE(LeerNumero(p.Spread3->GetText(15, i), q));
        EXPECT_DOUBLE_EQ(l.Celda(h4, QStringLiteral("Q") + f)[QStringLiteral("v")].toDouble(), q) << i;
        EXPECT_EQ(l.Celda(h4, QStringLiteral("F") + f)[QStringLiteral("v")].toString(), p.Spread3->GetText(4, i)) << i;
        EXPECT_EQ(l.Celda(h4, QStringLiteral("F") + f)[QStringLiteral("t")].toString(), QStringLiteral("s"));
    }
    EXPECT_EQ(l.Celda(QStringLiteral("UNIDADES DE GASTO"), QStringLiteral("B10"))[QStringLiteral("v")].toString(),
              p.Spread1->GetText(1, FilaEncabezado));

    // A file that cannot be written: the reason in Spanish and no question
    // to open it; the workbook written before is left as it was.
    const QByteArray antes = [&] { QFile f(libro); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    pruebas::ReinicieGuion();
    AlAbrirOpciones();
    Guion().Archivo(dir.filePath(QStringLiteral("no existe/casa.xlsx")));
    Guion().Mensaje(0);
    QTest::mouseClick(p.LSButton4, Qt::LeftButton);
    ASSERT_FALSE(Guion().Preguntas.empty());
    // Worded as the spreadsheet application reports an error: the
    // description (its number not after it), under "Error <number>".
    const QString fallida = QDir::toNativeSeparators(dir.filePath(QStringLiteral("no existe/casa.xlsx")));
    EXPECT_EQ(Guion().Preguntas.back().Texto,
              QStringLiteral("No se pudo guardar el libro de Excel ") + fallida + QStringLiteral(": la carpeta no existe."));
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Error 1004"));
    EXPECT_EQ(Guion().Preguntas.back().Titulo, QStringLiteral("Control de Errores Ocurridos"));
    for (const Pregunta& x : Guion().Preguntas)
        EXPECT_NE(x.Texto, QStringLiteral("¿Desea Abrir el Archivo Creado de Excel?"));
    EXPECT_TRUE(Guion().DocumentosAbiertos.isEmpty());
    EXPECT_FALSE(p.Panel21->isVisible());
    EXPECT_EQ(Guion().SinRespuesta, 0);
    QFile f(libro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

// While the workbook is built and saved the results window keeps painting:
// what a closed dialog uncovered is painted again under the progress panel,
// and the panel is gone, painted away, before the message that ends the
// export (the question to open it, or the reason it was not saved).
TEST_F(ExportarExcelTest, BuildingScreenRepaintsDuringTheExport) {
    ASSERT_NO_FATAL_FAILURE(AbraVivienda());
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    QDir(dir.path()).mkpath(QStringLiteral("ReportesExportados"));

    // Paints of the window itself (not of the panel) while the panel is up.
    struct Pinturas final : QObject {
        AnalisisRed* p = nullptr;
        int bajoElPanel = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && o == p && p->Panel21->isVisible()) ++bajoElPanel;
            return false;
        }
    } pinturas;
    pinturas.p = &p;
    p.installEventFilter(&pinturas);

    for (const bool guardable : {true, false}) {
        SCOPED_TRACE(guardable ? "saved" : "folder missing");
        pruebas::ReinicieGuion();
        pinturas.bajoElPanel = 0;
        // The options dialog closes over the window: it is left to repaint.
        Guion().AlMostrar([&p](QWidget* w) {
            auto* d = qobject_cast<OpcionExcel*>(w);
            ASSERT_TRUE(d);
            d->Command2->click();
            // As the window system tells of the uncovered part: later, by an event.
            QTimer::singleShot(0, &p, [&p] { p.update(); });
        });
        Guion().Archivo(dir.filePath(guardable ? QStringLiteral("ReportesExportados/casa.xlsx")
                                               : QStringLiteral("no existe/casa.xlsx")));
        Guion().Mensaje(0);
        // Whenever the export lets the windows repaint: is the panel up, and
        // has the final message been given yet?
        std::vector<std::pair<bool, std::size_t>> vistos;
        QTimer sonda;
        sonda.setInterval(0);
        QObject::connect(&sonda, &QTimer::timeout,
                         [&] { vistos.emplace_back(p.Panel21->isVisible(), Guion().Preguntas.size()); });
        sonda.start();
        QTest::mouseClick(p.LSButton4, Qt::LeftButton);
        sonda.stop();
        // The last question is the message that ends the export.
        ASSERT_FALSE(Guion().Preguntas.empty());
        EXPECT_EQ(Guion().Preguntas.back().Encabezado, guardable ? QStringLiteral("Abrir el Archivo con Excel")
                                                                 : QStringLiteral("Error 1004"));
        const std::size_t ultima = Guion().Preguntas.size();
        EXPECT_GE(pinturas.bajoElPanel, 1);
        const auto conPanel = std::count_if(vistos.begin(), vistos.end(), [](const auto& v) { return v.first; });
        const auto sinPanelAntes = std::count_if(vistos.begin(), vistos.end(),
                                                 [ultima](const auto& v) { return !v.first && v.second < ultima; });
        EXPECT_GE(conPanel, 1);
        EXPECT_GE(sinPanelAntes, 1) << "the panel was still up when the message came";
        EXPECT_FALSE(p.Panel21->isVisible());
        EXPECT_EQ(Guion().SinRespuesta, 0);
    }
}

// A sheet of many rows and the save of its workbook take a while: each
// sheet shows its step; the save is named as a step of its own,
// its bar following the rows written and then, while the file is packed,
// a busy one, so that the picture keeps changing and the program never
// looks frozen.  When the panel goes, its bar stands again at the
// last step.
TEST_F(ExportarExcelTest, BuildingPanelMovesInsideALongSheetAndWhileSaving) {
    // 2,000 branches of 30 fixtures and 30 fittings: some 60,000 rows on
    // the fixture-units sheet.
    banco::Archivo grande(2000, banco::LleneRamales);
    ModeloProyecto& m = Proyecto();
    m.Archivo.Ruta = grande.ruta;
    ValoresIniciales(m, Resultados());
    AbrirBaseProyecto(m);
    LeerProyecto(m);
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    ASSERT_GE(p.Spread1->MaxRows(), 60000);

    QDir(dir.path()).mkpath(QStringLiteral("ReportesExportados"));
    const QString libro = dir.filePath(QStringLiteral("ReportesExportados/grande.xlsx"));
    AlAbrirOpciones();
    Guion().Archivo(libro);
    Guion().Mensaje(0);
    // Whenever the export lets the windows repaint: the panel's label, its
    // bar and its picture.
    struct Vista {
        QString etiqueta;
        bool ocupada;   // a busy bar
        int valor;
        QImage imagen;
    };
    std::vector<Vista> vistas;
    QTimer sonda;
    sonda.setInterval(0);
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        if (p.Panel21->isVisible())
            vistas.push_back({p.LabelP->text(), p.ProgressBar1->maximum() == 0, p.ProgressBar1->value(),
                              p.Panel21->grab().toImage()});
    });
    sonda.start();
    QTest::mouseClick(p.LSButton4, Qt::LeftButton);
    sonda.stop();
    ASSERT_FALSE(Guion().Preguntas.empty());
    EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("¿Desea Abrir el Archivo Creado de Excel?"));
    EXPECT_TRUE(QFileInfo::exists(libro));

    // The different pictures of the panel among the views that `cual` picks.
    const auto pinturas = [&vistas](const std::function<bool(const Vista&)>& cual) {
        std::vector<QImage> distintas;
        for (const Vista& v : vistas)
            if (cual(v) && std::find(distintas.begin(), distintas.end(), v.imagen) == distintas.end())
                distintas.push_back(v.imagen);
        return distintas.size();
    };
    // The index first, the bar at its step.
    const QString indice = QStringLiteral("CREANDO EL ÍNDICE GENERAL");
    for (const Vista& v : vistas)
        if (v.etiqueta == indice) {
            EXPECT_FALSE(v.ocupada);
            EXPECT_LE(v.valor, 25);
        }
    const QString unidades = QStringLiteral("TABLA DE UNIDADES DE GASTO Y GASTO PROBABLE");
    // The sheet's rows are read and written at the save, so its own step is
    // short: it shows at least once, at its place.
    EXPECT_GE(pinturas([&](const Vista& v) { return v.etiqueta == unidades && !v.ocupada; }), 1u)
        << "the sheet's step never showed";
    for (const Vista& v : vistas)
        if (v.etiqueta == unidades) {
            EXPECT_FALSE(v.ocupada);
            EXPECT_GE(v.valor, 50);   // from its step's value towards the next step's
            EXPECT_LE(v.valor, 75);
        }
    // The save is a step of its own: the bar follows the rows written (the
    // grids read), then it is a busy one while the file is packed.
    const QString guardando = QStringLiteral("Guardando el archivo...");
    EXPECT_GE(pinturas([&](const Vista& v) { return v.etiqueta == guardando && !v.ocupada; }), 2u)
        << "the panel stood still while the rows were written";
    EXPECT_GE(pinturas([](const Vista& v) { return v.ocupada; }), 2u) << "the panel stood still while saving";
    for (const Vista& v : vistas) {
        if (v.ocupada) {
            EXPECT_EQ(v.etiqueta, guardando);
        }
    }
    // The save comes after every step.
    const auto primeraOcupada = std::find_if(vistas.begin(), vistas.end(), [](const Vista& v) { return v.ocupada; });
    EXPECT_TRUE(std::all_of(primeraOcupada, vistas.end(), [](const Vista& v) { return v.ocupada; }));
    EXPECT_FALSE(p.Panel21->isVisible());
    EXPECT_EQ(p.ProgressBar1->maximum(), 100);
    EXPECT_EQ(p.ProgressBar1->value(), 100);
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// The town-network export command on two grids showing a solved example.
TEST_F(ExportarExcelTest, TownNetworkCommandOnItsGrids) {
    ModeloAcueducto m;
    m.Archivo.Ruta = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Maturin.orv");
    ASSERT_TRUE(LeerProyectoAcueducto(m).Correcto);
    ASSERT_TRUE(CalculeMalla(m));
    // Grids as the results screen shows them.
    Spread s1, s2;
    auto llene = [](Spread& s, const GridExcel& g) {
        s.SetMaxCols(g.UltimaColumna());
        s.SetColHeaderRows(g.FilasEncabezado());
        s.SetMaxRows(g.Filas());
        for (int h = 1; h <= g.FilasEncabezado(); ++h)
            for (int c = 0; c <= g.UltimaColumna(); ++c) s.SetText(c, FilaEncabezado + h - 1, g.Encabezado(h, c));
        for (int r = 1; r <= g.Filas(); ++r)
            for (int c = 0; c <= g.UltimaColumna(); ++c) s.SetText(c, r, g.Texto(c, r));
    };
    llene(s1, GridTramosAcueducto(m));
    llene(s2, GridNodosAcueducto(m));

    // A name typed without its extension is saved with ".xlsx".
    const QString libro = dir.filePath(QStringLiteral("red.xlsx"));
    AlAbrirOpciones([](OpcionExcel& d) { d.CheckIE->setChecked(false); });
    Guion().Archivo(dir.filePath(QStringLiteral("red")));
    Guion().Mensaje(0);
    // Whenever the export lets the windows repaint: the progress dialog on
    // screen, if any, and the questions asked so far.  The dialog names the
    // step and is gone before the question that ends the export.
    std::vector<std::pair<QString, std::size_t>> progresos;
    QTimer sonda;
    sonda.setInterval(0);
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible())
                progresos.emplace_back(d->labelText(), Guion().Preguntas.size());
    });
    sonda.start();
    ExportarExcelAcueducto(nullptr, m, s1, s2, TextoDemandaAcueducto(m, 1));
    sonda.stop();
    ASSERT_FALSE(progresos.empty()) << "no progress while the workbook was written";
    ASSERT_FALSE(Guion().Preguntas.empty());
    EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("¿Desea Abrir el Archivo Creado de Excel?"));
    // The workbook built, then the file saved, each step named (a small
    // network may save before the windows repaint again).
    const QString exportando = QStringLiteral("Exportando el libro de Excel...");
    const QString guardando = QStringLiteral("Guardando el archivo...");
    for (std::size_t i = 0; i < progresos.size(); ++i) {
        const auto& [etiqueta, preguntas] = progresos[i];
        EXPECT_TRUE(etiqueta == exportando || etiqueta == guardando) << etiqueta.toStdString();
        if (i > 0 && progresos[i - 1].first == guardando) {
            EXPECT_EQ(etiqueta, guardando);
        }
        EXPECT_LT(preguntas, Guion().Preguntas.size()) << "the progress dialog was still up at the question";
    }
    EXPECT_EQ(Guion().Preguntas.back().Titulo, QStringLiteral("Datos del Proyecto de Zuruvodera"));
    EXPECT_TRUE(Guion().DocumentosAbiertos.isEmpty());   // "No": nothing opened, the file stays
    EXPECT_EQ(Guion().SinRespuesta, 0);
    const LibroLeido l = LeaLibro(libro);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    ASSERT_EQ(l.Hojas(), (QStringList{QStringLiteral("RESULTADOS RAMALES"), QStringLiteral("RESULTADOS NODOS")}));
    for (int i = 1; i <= m.NumeroTramos; i += 7) {
        double v = 0;
        ASSERT_TRUE(LeerNumero(s1.GetText(8, i), v));
        EXPECT_DOUBLE_EQ(l.Celda(QStringLiteral("RESULTADOS RAMALES"), QStringLiteral("J%1").arg(i + 11))[QStringLiteral("v")].toDouble(), v);
    }
    EXPECT_EQ(l.Celda(QStringLiteral("RESULTADOS NODOS"), QStringLiteral("D10"))[QStringLiteral("v")].toString(),
              QStringLiteral("Cota del\nTerreno m"));

    // The same name again: asked before replacing red.xlsx; "Sí" to open it
    // with no program for workbooks says where it is.
    pruebas::ReinicieGuion();
    Guion().EscritorioSinProgramas = true;
    AlAbrirOpciones([](OpcionExcel& d) { d.CheckIE->setChecked(false); });
    Guion().Archivo(dir.filePath(QStringLiteral("red")));
    Guion().Mensaje(1);
    Guion().Mensaje(1);
    Guion().Mensaje(0);
    ExportarExcelAcueducto(nullptr, m, s1, s2, TextoDemandaAcueducto(m, 1));
    QStringList textos;
    for (const Pregunta& x : Guion().Preguntas)
        if (x.Clase == ClaseDialogo::Mensaje) textos << x.Texto;
    EXPECT_EQ(textos, (QStringList{QStringLiteral("El Archivo red.xlsx ya Existe.\n¿Desea Reemplazarlo?"),
                                   QStringLiteral("¿Desea Abrir el Archivo Creado de Excel?"),
                                   QStringLiteral("No hay ningún programa instalado para abrir los archivos XLSX.\nEl archivo está en:\n") +
                                       QDir::toNativeSeparators(libro)}));
    EXPECT_EQ(Guion().DocumentosAbiertos, QStringList{libro});
    EXPECT_EQ(Guion().SinRespuesta, 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("red"))));

    // Another format's extension typed: part of the name, the workbook's own
    // added (its dialog offers the workbook's type alone).
    pruebas::ReinicieGuion();
    AlAbrirOpciones([](OpcionExcel& d) { d.CheckIE->setChecked(false); });
    Guion().Archivo(dir.filePath(QStringLiteral("red.pdf")));
    Guion().Mensaje(0);
    ExportarExcelAcueducto(nullptr, m, s1, s2, TextoDemandaAcueducto(m, 1));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("red.pdf"))));
    {
        QFile f(dir.filePath(QStringLiteral("red.pdf.xlsx")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.read(4), QByteArray("PK\x03\x04", 4));
    }

    // Without tramo rows the command does nothing.
    pruebas::ReinicieGuion();
    Spread vacio;
    ExportarExcelAcueducto(nullptr, m, vacio, s2, QString());
    EXPECT_TRUE(Guion().Preguntas.empty());
}

}  // namespace
