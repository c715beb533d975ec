// Computos.cpp — the take-off screen.
#include "Computos.h"

#include "EstadoAnalisisRed.h"
#include "InformeAnalisis.h"

#include "building/analysis/Analisis.h"

#include "platform/Entorno.h"
#include "platform/grid/CeldasSpread.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ui/CargaProyecto.h"
#include "store/ui/Formularios.h"
#include "reports/ui/ImpreGeneral.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

// Lists a project's materials in four grids, one per tab: sanitary pieces, fittings, reducers and
// pipes. CalculeComputos counts everything from the project's database into Datos, and the four
// CalculeComputos... methods then copy one list each into its grid through Llene, so Datos must be
// computed before they run. The constructor sets up the grids once and does the first count;
// AbrirProyecto loads another project and repeats the count and the fill. The report takes its
// text from the grids, not from Datos.
Computos::Computos(QWidget* padre) : PantallaModal(padre) {
    setModal(true);
    Tab1 = new OrvTabN(this);
    Spread1 = new Spread;
    Spread2 = new Spread;
    Spread3 = new Spread;
    Spread4 = new Spread;
    Tab1->AgregarPestana(QStringLiteral("Piezas Sanitarias"), Spread1);
    Tab1->AgregarPestana(QStringLiteral("Conexiones"), Spread2);
    Tab1->AgregarPestana(QStringLiteral("Reducciones"), Spread3);
    Tab1->AgregarPestana(QStringLiteral("Tuberías"), Spread4);
    LSPanel1 = new QWidget(this);
    LSButton1 = BotonConAyuda(LSPanel1, QStringLiteral("Retorno"), QStringLiteral("Retorno"), QStringLiteral(" Retorno "));
    LSButton2 = BotonConAyuda(LSPanel1, QStringLiteral("Reportes"), QStringLiteral("Imprimir Cómputos"),
                              QStringLiteral("Imprimir los cómputos de materiales. "));
    LSButton5 = BotonConAyuda(LSPanel1, QStringLiteral("Abrir"), QStringLiteral("Abrir Proyecto"),
                              QStringLiteral("Abrir un proyecto existente. "));
    auto* botones = new QHBoxLayout(LSPanel1);
    botones->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {LSButton5, LSButton2, LSButton1}) {
        b->setMinimumSize(96, 30);
        botones->addWidget(b);
    }
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Tab1, 1);
    todo->addWidget(LSPanel1, 0, Qt::AlignHCenter);
    Tip1 = new OrvToolTip(this);

    connect(Tab1, &OrvTabN::Click, this, [this](int n) { TabMostrado = n; });
    connect(LSButton1, &QPushButton::clicked, this, &QWidget::close);
    connect(LSButton2, &QPushButton::clicked, this, [this] {
        // The take-off report reads the four grids as shown.
        auto rejilla = [](const Spread* s) {
            // Both functions keep a pointer to the grid and read it when called, so the grids must
            // outlive the report's use of them. The arguments are column first, then row.
            return reportes::RejillaTexto{[s] { return s->MaxRows(); }, [s](int c, int f) { return s->GetText(c, f); }};
        };
        FuenteGeneral fuente;
        fuente.computos = {rejilla(Spread1), rejilla(Spread2), rejilla(Spread3), rejilla(Spread4)};
        MostrarImpreGeneral(this, 1, fuente);
    });
    connect(LSButton5, &QPushButton::clicked, this, &Computos::AbrirProyecto);
    // A grid takes mode 0 while it has the focus and returns to mode 1 on losing it. The row count
    // is tested at each focus because AbrirProyecto can fill or empty the grids while the window
    // is open.
    for (Spread* s : {Spread1, Spread2, Spread3, Spread4}) {
        connect(s, &Spread::GotFocus, this, [s] {
            s->SetOperationMode(0);
            s->SetActiveCellHighlight(s->MaxRows() > 0 ? 2 : 1);
        });
        connect(s, &Spread::LostFocus, this, [s] {
            s->SetOperationMode(1);
            s->SetActiveCellHighlight(1);
        });
    }

    // Loading.
    AsigneToolTips(this, Tip1);
    setWindowTitle(QStringLiteral("Listado de Materiales").toUpper());
    {
        // The lines of a large project are counted for seconds.
        ProgresoEspera progreso(QStringLiteral("Calculando los cómputos..."), this);
        // Comes before the fills because it sets each grid to zero rows, which would discard lines
        // already written.
        ConfigurarSpread();
        Datos = CalculeComputos(Proyecto().Archivo.Base(), progreso.Aviso());
        CalculeComputosPiezas();
        CalculeComputosConexiones();
        CalculeComputosReducciones();
        CalculeComputosTuberias();
    }
    // With this flag at 1 the Open button is disabled, so the project cannot be changed from this
    // window.
    if (EstadoResultados().ComputosDesdeAnalisis == 1) LSButton5->setEnabled(false);
    Tab1->FijarTab(1);
    TabMostrado = 1;
    PunteroNormal();
    // The width is fixed and the height is 85% of the screen's, with the fraction dropped: 1000
    // gives 850.
    resize(760, static_cast<int>(Pantalla().height() * 0.85));
}

void Computos::ConfigurarSpread() {
    // One row per grid, in the same order as grids[] below. The first text heads column 1; the
    // other two are joined by a line break to head column 2, as "Cantidad" over "Long. (m)" for
    // the pipes.
    const char* encabezados[4][3] = {
        {"Piezas Sanitarias", "Cantidad", "Piezas"},
        {"Conexiones en Tuberías", "Cantidad", "Conexiones"},
        {"Reducciones (Piezas)", "Cantidad", "Reduciones"},
        {"Tuberías en el Proyecto", "Cantidad", "Long. (m)"},
    };
    Spread* grids[] = {Spread1, Spread2, Spread3, Spread4};
    for (int g = 0; g < 4; ++g) {
        Spread& s = *grids[g];
        s.SetMaxCols(2);
        s.SetMaxRows(0);
        s.SetRowHeaderNumbers(true);
        // The headings are narrow literals with accented letters, so they are decoded as UTF-8.
        s.SetText(1, 0, QString::fromUtf8(encabezados[g][0]));
        s.SetText(2, 0, QString::fromUtf8(encabezados[g][1]) + QLatin1Char('\n') + QString::fromUtf8(encabezados[g][2]));
        s.SetColWidth(1, 52);
        s.SetColWidth(2, 14);
        s.SetRowHeight(Todas, 20);
        s.SetRowHeight(0, 24);
        s.SetLock(1, Todas, 2, Todas, true);
        s.SetHAlign(2, Todas, 2, Todas, AlinCentroH);
        // Spread2 to Spread4 start in the state that LostFocus sets; Spread1 is left in its
        // initial one.
        if (g > 0) {
            s.SetOperationMode(1);
            s.SetActiveCellHighlight(1);
        }
    }
    // Spread4 alone gets this format, since its column 2 holds lengths written with SetFloat while
    // the others hold whole counts.
    ConfigureCeldaNumero(*Spread4, 2, 2, 2, AlinCentroH, AlinCentroV, true, false, false);
}

// Replaces the whole content of a grid. The row count is set to the size of the list, so going
// from 40 lines to 12 drops the last 28, and an empty list leaves just the header.
void Computos::Llene(Spread* s, const std::vector<FilaComputo>& filas, bool longitud) {
    s->SetReDraw(false);
    s->SetMaxRows(static_cast<int>(filas.size()));
    int i = 0;
    for (const FilaComputo& f : filas) {
        // Incremented before use because row 0 is the header: the first line goes to row 1.
        ++i;
        s->SetText(1, i, f.Descripcion);
        if (longitud) s->SetFloat(2, i, f.Longitud);
        else s->SetInteger(2, i, f.Cantidad);
    }
    // Drawing was switched off above so that the grid is not repainted cell by cell; a return
    // added before this line would leave it off.
    s->SetReDraw(true);
}

void Computos::CalculeComputosPiezas() { Llene(Spread1, Datos.Piezas, false); }
void Computos::CalculeComputosConexiones() { Llene(Spread2, Datos.Conexiones, false); }
void Computos::CalculeComputosReducciones() { Llene(Spread3, Datos.Reducciones, false); }
// The true makes Llene write Longitud instead of Cantidad.
void Computos::CalculeComputosTuberias() { Llene(Spread4, Datos.Tuberias, true); }

// Cancelling the dialog or failing to load returns before Datos or a grid is touched. After a good
// load the order matters: the count reads the database of the project now held in m, and the fills
// read the new Datos.
void Computos::AbrirProyecto() {
    const std::optional<QString> ruta =
        PedirArchivoAbrir(this, QStringLiteral("Abrir un Proyecto Existente"), QStringLiteral("*.plm|*.plm"),
                          ElEntorno().DirectorioDatos + QStringLiteral("/Proyectos"));
    if (!ruta) return;
    CursorEspera espera;
    ModeloProyecto& m = Proyecto();
    // Read whole before the project shown is let go: one refused (told)
    // leaves the screen on the project it shows.
    if (!CargueProyectoElegido(m, Resultados(), *ruta)) return;
    // The take-off command sets this callback, but the results screen's "Listado" opens the window
    // without it, hence the test.
    if (TituloPrincipal) TituloPrincipal();
    titulo_.Ponga();
    Resultados().ErrorNumeracion = 0;
    if (m.NumeroRamales > 0) {
        // The result is not used: a numbering error is reported and the materials are still
        // listed. A project with no branches skips the check.
        InformeAnalisis(VerifiqueNumeracionRamales(m, Resultados()));
    }
    {
        ProgresoEspera progreso(QStringLiteral("Calculando los cómputos..."), this);
        Datos = CalculeComputos(m.Archivo.Base(), progreso.Aviso());
    }
    CalculeComputosPiezas();
    CalculeComputosConexiones();
    CalculeComputosReducciones();
    CalculeComputosTuberias();
    PunteroNormal();
}

void Computos::keyPressEvent(QKeyEvent* e) {
    // Escape takes the same way out as the "Retorno" button, close(), instead of QDialog's own
    // handling of the key, which calls reject().
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}


}  // namespace orv
