// AnalisisRedComandos.cpp — the results screen's commands (the button bar,
// the elevated-tank buttons, the tab strip) and its grid events (valve and
// assumed-diameter edits, focus, the Right arrow past the frozen columns,
// the double click on a comment).
#include "AnalisisRed.h"

#include "ComentarioRamal.h"
#include "EstadoAnalisisRed.h"
#include "InformeAnalisis.h"
#include "LlenadoGrids.h"

#include "building/entry/EstadoEntrada.h"
#include "building/entry/ui/DatosRamales.h"
#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/Ventanas.h"
#include "reports/spreadsheet/ui/ExportarExcel.h"
#include "reports/spreadsheet/ui/OpcionExcel.h"
#include "reports/ui/ImpreResultados.h"
#include "store/ArchivoProyecto.h"
#include "store/ui/CargaProyecto.h"
#include "store/ui/MsgBox.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

namespace orv {

using namespace analisis;

namespace {

const QString TituloMiravel = QStringLiteral("Proyecto de Miravel");

// The text form of a number with the user's decimal separator (12.5 -> "12,5").
QString TextoNumero(double v) { return FormatearCifras(v, 15); }

}  // namespace

void AnalisisRed::ConecteEventos() {
    connect(LSButton1, &QPushButton::clicked, this, &AnalisisRed::Retorno);
    connect(LSButton2, &QPushButton::clicked, this, &AnalisisRed::Diametros);
    connect(LSButton3, &QPushButton::clicked, this, &AnalisisRed::Reportes);
    connect(LSButton4, &QPushButton::clicked, this, &AnalisisRed::ExportarExcel);
    connect(LSButton5, &QPushButton::clicked, this, &AnalisisRed::Abrir);
    connect(LSButton6, &QPushButton::clicked, this, &AnalisisRed::CalcularPerdidas);
    connect(LSButton7, &QPushButton::clicked, this, &AnalisisRed::CalcularAltura);
    connect(LSButton8, &QPushButton::clicked, this, &AnalisisRed::Listado);
    connect(LSButton9, &QPushButton::clicked, this, &AnalisisRed::Comentarios);
    connect(LSButton11, &QPushButton::clicked, this, &AnalisisRed::EditarDatos);
    // Enter in the height box does the same as the "Calcular Pérdidas" button.
    connect(Double1, &QLineEdit::returnPressed, this, &AnalisisRed::CalcularPerdidas);
    connect(Tab1, &OrvTabN::Click, this, &AnalisisRed::Tab1Click);

    for (Spread* s : {Spread1, Spread2, Spread3, Spread4}) {
        // s is captured by value, since the loop variable is gone by the time the signal arrives.
        connect(s, &Spread::GotFocus, this, [this, s] { AlGanarFoco(s); });
        connect(s, &Spread::LostFocus, this, [this, s] { AlPerderFoco(s); });
    }
    connect(Spread3, &Spread::Change, this, &AnalisisRed::AlCambiarValvula);
    connect(Spread4, &Spread::Change, this, &AnalisisRed::AlCambiarDiametro);
    connect(Spread4, &Spread::DblClick, this, [this](int col, int fila) {
        // Column 9 holds the comment; the row test leaves out double clicks on the headers.
        if (col == 9 && fila >= 1) Comentarios();
    });
    // The Right arrow is handled in two steps. This one just notes that key 39 was pressed on the
    // last frozen column; LeaveCell, which knows the destination, decides what to do and uses the
    // note up.
    connect(Spread3, &Spread::KeyDown, this, [this](int* tecla, int) {
        const int fijas = Spread3->ColsFrozen();
        if (fijas > 0 && *tecla == 39 && Spread3->ActiveCol() == fijas) SaltoColumnaFija = 1;
    });
    connect(Spread3, &Spread::LeaveCell, this, [this](int, int, int colNueva, int filaNueva, bool*) {
        const int fijas = Spread3->ColsFrozen();
        // When the grid is scrolled, the next column in view may not be the first free one. With 2
        // frozen columns, a move from column 2 to column 7 is redirected to column 3, while a move
        // that already goes to 3 needs nothing.
        const bool saltar = fijas > 0 && SaltoColumnaFija == 1 && colNueva != fijas + 1;
        // Cleared before SetActiveCell below, so that a LeaveCell raised by that call does not
        // jump again, and on moves that do not jump, so that no stale note remains.
        SaltoColumnaFija = 0;
        if (saltar && filaNueva >= 1) {
            Spread3->SetLeftCol(fijas + 1);
            Spread3->SetActiveCell(fijas + 1, filaNueva);
        }
    });
}

// ---- helpers ---------------------------------------------------------------------------------

void AnalisisRed::AvisoNoDisponible(const QString& encabezado) {
    PunteroNormal();
    AvisoOpcionNoDisponible(encabezado, TituloMiravel);
}

void AnalisisRed::VacieGrids() {
    // The empty table keeps the grid's own column count, so the rows go and the columns stay. The
    // row counts are emptied with them, as they describe those rows.
    for (Spread* s : {Spread1, Spread2, Spread3, Spread4}) LleneGrid(*s, TablaResultados(s->MaxCols(), 0));
    FilasPiezasRamal.Redimensionar(0);
    FilasConexionesRamal.Redimensionar(0);
}

bool AnalisisRed::Analice() {
    // False from the first step until the four grids are filled. The edit handlers and the
    // recalculation commands test it, so a Change signal raised by the filling is ignored, and a
    // failed run leaves them without effect.
    vigente_ = false;
    auto progreso = std::make_unique<ProgresoEspera>(QStringLiteral("Analizando la red..."), this);
    // The chain with its tables, then the four grids, in one bar.
    enum Etapa { Cadena, Grid4, Grid1, Grid2, Grid3, Redibujo };
    // The six weights follow the order of Etapa, so a new stage needs an entry in both. The chain
    // has 30 of the 59 parts, about half of the bar.
    const EtapasProgreso etapas(progreso->Aviso(), {30, 2, 10, 10, 3, 4});
    PantallaAnalisis p;
    EstadoAnalisis e;
    try {
        e = AnaliceProyecto(Proyecto(), Resultados(), p, etapas.De(Cadena));
    } catch (const std::exception& ex) {
        // An exception becomes an ordinary error state, so it takes the same path as a returned
        // one and does not escape through a Qt signal handler.
        e = EstadoAnalisis::Error(QStringLiteral("Error en el Análisis de la Red:\n") + QString::fromUtf8(ex.what()),
                                  QStringLiteral("Resultados del Análisis..."),
                                  QStringLiteral("Control de Errores Ocurridos"));
    }
    if (!e) {
        // The wait window goes before the message, which would otherwise have to be answered with
        // the progress still showing.
        progreso.reset();
        VacieGrids();
        InformeAnalisis(e);
        return false;
    }
    // Drawing stays off through the four fills, so that the grids are not repainted while some
    // hold new rows and others old ones. The error path has already returned, so it cannot leave
    // them switched off.
    for (Spread* s : {Spread1, Spread2, Spread3, Spread4}) s->SetReDraw(false);
    // Each table goes as soon as its grid holds it, and what the tables
    // took is handed back, so that the screen keeps only its grids.
    LleneGrid(*Spread4, std::move(p.predimensionado), etapas.De(Grid4));
    p.predimensionado = {};
    LleneGrid(*Spread1, std::move(p.unidades.tabla), etapas.De(Grid1));
    p.unidades.tabla = {};
    FilasPiezasRamal = std::move(p.unidades.filasRamal);
    LleneGrid(*Spread2, std::move(p.longitudes.tabla), etapas.De(Grid2));
    p.longitudes.tabla = {};
    FilasConexionesRamal = std::move(p.longitudes.filasRamal);
    LleneGrid(*Spread3, std::move(p.perdidas), etapas.De(Grid3));
    p.perdidas = {};
    // Drawing on again lets the grids give back the room their columns
    // grew beyond their rows; then the freed memory goes back.
    int redibujados = 0;
    for (Spread* s : {Spread1, Spread2, Spread3, Spread4}) {
        s->SetReDraw(true);
        // Four grids are counted against 5, so the bar stops at four fifths of this stage; the
        // rest is left for giving the memory back, and Termine completes it.
        etapas.Avance(Redibujo, ++redibujados, 5);
    }
    DevuelvaMemoriaLibre();
    etapas.Termine();
    vigente_ = true;
    return true;
}

void AnalisisRed::MuestreTanque() {
    const ModeloProyecto& m = Proyecto();
    // The frame needs valid results, the elevated-tank option (2) and a first branch, whose
    // LongitudReal holds the tank height. Valido(1) keeps an empty project from being read at
    // index 1.
    if (vigente_ && m.OpcionPresionInicial == 2 && m.LongitudReal.Valido(1)) {
        Double1->FijarValor(m.LongitudReal(1));
        // The text is written after the value, so the box ends up showing the number in
        // TextoNumero's form.
        Double1->setText(TextoNumero(m.LongitudReal(1)));
        Frame3->show();
        Frame3->raise();
    } else {
        Frame3->hide();
    }
}

// Hiding and disabling are decided apart. With no branches, true hides the three buttons, while
// false leaves their visibility as it was and just disables them. With branches they are shown in
// either case.
void AnalisisRed::EstadoBotones(bool ocultarSinRamales) {
    const bool ramales = Proyecto().NumeroRamales > 0;
    // A tab number of 0, no tab chosen yet, counts as the first tab.
    const bool pestana1 = Tab1->Tab() <= 1;
    if (ramales || ocultarSinRamales) {
        LSButton2->setVisible(ramales);
        LSButton8->setVisible(ramales);
        LSButton3->setVisible(ramales);
    }
    LSButton9->setVisible(true);
    // This command works on the pre-sizing table, so besides current results it needs that tab in
    // front.
    LSButton2->setEnabled(ramales && vigente_ && pestana1);
    LSButton8->setEnabled(ramales);
    LSButton3->setEnabled(ramales && vigente_);
    LSButton9->setEnabled(pestana1);
}

void AnalisisRed::DevuelvaFoco(int tab) {
    if (Spread* s = GridDeTab(tab)) s->setFocus();
}

// ---- commands --------------------------------------------------------------------------------

void AnalisisRed::Retorno() { reject(); }

void AnalisisRed::Tab1Click(int tab) {
    TabActual = static_cast<std::int16_t>(tab);
    // With false, changing tabs cannot make buttons vanish from the bar.
    EstadoBotones(false);
}

void AnalisisRed::Diametros() {
    MsgBox().Mensaje = QStringLiteral("Igualar el Diámetro Asumido en los Ramales al Diámetro de Cálculo?");
    MsgBox().RespuestaMensaje =
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Diámetros de los Ramales..."), TituloMiravel, 1, 0, 2);
    // Answer 1 accepts. The results are tested after the question, so without them the command
    // asks but changes nothing.
    if (MsgBox().RespuestaMensaje == 1 && vigente_) {
        CursorEspera espera;
        ModeloProyecto& m = Proyecto();
        ResultadosAnalisis& r = Resultados();
        if (InformeAnalisis(IgualeDiametrosTeoricos(m, r))) {
            // The refills follow the calculation: the new assumed diameters first, then the
            // lengths that depend on them, then the losses. An error at one step stops the later
            // ones, leaving those grids untouched.
            ColoquePredimensionado();
            if (InformeAnalisis(RecalculeDesdeLongitudes(m, r))) {
                // The recalculation has just updated r, so the table is built straight from it;
                // the member of the same name would calculate the lengths again.
                TablaBloques b = analisis::ColoqueLongitudEquivalente(m, r);
                LleneGrid(*Spread2, std::move(b.tabla));
                FilasConexionesRamal = std::move(b.filasRamal);
                ColoquePerdidasPresiones();
            }
        }
    }
    DevuelvaFoco(TabActual);
}

void AnalisisRed::Reportes() {
    auto& gancho = EstadoResultados().Reportes;
    CursorEspera espera;
    // A registered hook replaces the built-in report window entirely.
    if (gancho) {
        gancho(*this);
    } else {
        // The producer reads the grids as shown and the tank-height box.
        auto rejilla = [](const Spread* s) {
            // The lambdas hold the grid's pointer and read it when called, not now. That works
            // because the window is modal and local, so it is gone before the grids are.
            return reportes::RejillaTexto{[s] { return s->MaxRows(); }, [s](int c, int f) { return s->GetText(c, f); }};
        };
        ImpreResultados ventana({rejilla(Spread1), rejilla(Spread2), rejilla(Spread3), rejilla(Spread4), Double1->text()},
                                this);
        EjecutarModal(ventana);
    }
    DevuelvaFoco(Tab1->Tab());
    PunteroNormal();
}

void AnalisisRed::ExportarExcel() {
    // Zero rows means no finished analysis: VacieGrids empties this grid, while
    // ColoqueUnidadesGasto gives each branch at least one row, even one without fixtures.
    if (Spread1->MaxRows() == 0) {
        // Nothing to export: say why rather than do nothing.
        MsgBox().Mensaje = Proyecto().NumeroRamales == 0
                               ? QStringLiteral("El Proyecto no tiene Ramales...\n"
                                                "No hay Resultados del Análisis que Exportar a Excel.")
                               : QStringLiteral("El Análisis de la Red no se Completó...\n"
                                                "No hay Resultados del Análisis que Exportar a Excel.");
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Exportar a Excel..."), TituloMiravel, 0, 0, 2);
        DevuelvaFoco(Tab1->Tab());
        return;
    }
    EstadoAnalisisRed& estado = EstadoResultados();
    const bool aceptado =
        estado.OpcionesExcel ? estado.OpcionesExcel(*this) : MuestreOpcionExcel(this, LibroAnalisis::Edificacion);
    // The options are asked for before the file name; cancelling either one returns with nothing
    // written.
    if (!aceptado) {
        DevuelvaFoco(Tab1->Tab());
        return;
    }
    const std::optional<ArchivoGuardado> archivo =
        PedirArchivoGuardar(this, QStringLiteral("Exportar Pantalla Actual a EXCEL"), FiltroLibroExcel(),
                            ElEntorno().DirectorioDatos + QStringLiteral("/ReportesExportados"), true);
    DevuelvaFoco(Tab1->Tab());
    if (!archivo) return;
    // Started after the dialogs, so that the wait pointer does not show while the user is
    // choosing.
    CursorEspera espera;
    ExportarPantallaExcel(archivo->Escrito);
}

void AnalisisRed::ExportarPantallaExcel(const QString& archivo) {
    // A registered hook takes over the whole export, including any progress display, as the panel
    // is not shown in that case.
    if (auto& gancho = EstadoResultados().ExportarExcel) {
        gancho(*this, archivo);
        return;
    }
    // The steps move the bar and name the sheet being written; between them
    // the bar follows the rows of the sheet.  Before the first step the
    // grids are read, the bar going up to it.  The save comes after the last
    // step and has no measure on the panel's scale: the bar is a busy one
    // then, and it stands again at the last step's value when the panel goes.
    AvanceEnBarra barra(ProgressBar1, 100);
    // Shared by reference between the two lambdas below: the step callback stores its value here,
    // and quitePanel reads it to leave the bar at the last step reached.
    int ultimoPaso = 0;
    LabelP->setText(EtiquetaPrimerPasoExcel());
    Panel21->raise();
    Panel21->show();
    // The window shows the panel at once, where the closed save dialog was.
    barra.Muestre(0, 100, true);
    const DatosLibroEdificacion d =
        DatosDeGridsEdificacion(Proyecto(), Resultados(), *Spread4, *Spread1, *Spread2, *Spread3, FilasPiezasRamal,
                                FilasConexionesRamal, [&barra](qint64 hecho, qint64 total) {
                                    // Reading the grids covers the first quarter of the bar: 50
                                    // rows of 100 give 1250 of 10000, or 12.5 %, and all 100 give
                                    // 25 %. A total of zero is skipped, as it would make a scale
                                    // of zero.
                                    if (total > 0) barra.Muestre(hecho * 25, total * 100);
                                });
    const auto quitePanel = [this, &barra, &ultimoPaso] {
        // This runs twice, once as the callback given to the export and once after it returns. The
        // test makes the second call do nothing, while the panel still goes away if the callback
        // was not used.
        if (!Panel21->isVisible()) return;
        Panel21->lower();
        Panel21->hide();
        barra.Muestre(ultimoPaso, 100, true);   // repaints the window
    };
    ExportarLibroEdificacion(
        d, archivo,
        [this, &barra, &ultimoPaso](int valor, const QString& etiqueta) {
            ultimoPaso = valor;
            LabelP->setText(etiqueta);
            barra.Muestre(valor, 100, true);
        },
        quitePanel, barra.Aviso());
    quitePanel();
    PunteroNormal();
}

void AnalisisRed::Abrir() {
    const std::optional<QString> ruta =
        PedirArchivoAbrir(this, QStringLiteral("Abrir un Proyecto Existente"), QStringLiteral("*.plm|*.plm"),
                          ElEntorno().DirectorioDatos + QStringLiteral("/Proyectos"));
    if (!ruta) {
        DevuelvaFoco(TabActual);
        return;
    }
    CursorEspera espera;
    ModeloProyecto& m = Proyecto();
    // Read whole before the project shown is let go: one refused (told)
    // leaves the screen on the project and the results it shows.
    if (!CargueProyectoElegido(m, Resultados(), *ruta)) {
        DevuelvaFoco(TabActual);
        return;
    }
    // The window stays locked from here until the new project is laid out, so the user does not
    // see the grids empty and fill one by one.
    BloquearVentana(this);
    // Emptied even though Analice may fill them again: a project without branches skips the
    // analysis, and the former project's rows would stay on show.
    VacieGrids();
    vigente_ = false;
    if (auto& titulo = EstadoResultados().TituloPrincipal) titulo();
    titulo_.Ponga(FormaTitulo::ResultadosAbierto);
    // m refers to the shared project, so after the load this is the new project's branch count.
    if (m.NumeroRamales > 0) Analice();
    // Called whether or not the analysis ran, because it also hides a frame left over from the
    // former project.
    MuestreTanque();
    Tab1->FijarTab(1);
    TabActual = 1;
    if (Spread4->MaxRows() >= 1) Spread4->SetActiveCell(3, 1);
    Spread4->setFocus();
    SSPanel1->setText(QString::number(m.NumeroRamales));
    EstadoBotones(true);
    // The layout is redone before AnchoParaLasTablas, which measures the grids; the new project's
    // node labels may need wider columns.
    RefrescaPantalla();
    AnchoParaLasTablas();
    BloquearVentana(nullptr);
    PunteroNormal();
}

// Recalculates the losses for the height typed in the box. The height goes to
// CalculePerdidasAltura, and on success just the losses grid is refilled. On an error the box goes
// back to the height the project holds, so the box and the grid agree.
void AnalisisRed::CalcularPerdidas() {
    if (!vigente_) return;
    CursorEspera espera;
    double h = 0.0;
    // Text that is not a number is passed on as NaN, so that it is not taken for a height of 0.
    if (!LeerNumero(Double1->text(), h)) h = std::numeric_limits<double>::quiet_NaN();
    if (InformeAnalisis(CalculePerdidasAltura(Proyecto(), Resultados(), h))) {
        ColoquePerdidasPresiones();
    } else {
        Double1->FijarValor(Proyecto().LongitudReal(1));
        Double1->setText(TextoNumero(Proyecto().LongitudReal(1)));
    }
    PunteroNormal();
    DevuelvaFoco(Tab1->Tab());
}

void AnalisisRed::CalcularAltura() {
    if (!vigente_) return;
    CursorEspera espera;
    if (InformeAnalisis(CalculeAlturaTanque(Proyecto(), Resultados()))) ColoquePerdidasPresiones();
    // Written back on success and on error alike, so the box shows the height stored in the
    // project: the new one in the first case, the unchanged one in the second.
    Double1->FijarValor(Proyecto().LongitudReal(1));
    Double1->setText(TextoNumero(Proyecto().LongitudReal(1)));
    Spread3->setFocus();
    PunteroNormal();
}

void AnalisisRed::Listado() {
    auto& gancho = EstadoResultados().Listado;
    if (!gancho) {
        AvisoNoDisponible(QStringLiteral("Listado Piezas y Conexiones..."));
    } else {
        CursorEspera espera;
        // The flag tells the listing that it was opened from this screen. It is cleared as soon as
        // the hook returns, so the hook must finish its work before returning.
        EstadoResultados().ComputosDesdeAnalisis = 1;
        gancho(*this);
        EstadoResultados().ComputosDesdeAnalisis = 0;
    }
    DevuelvaFoco(Tab1->Tab());
    PunteroNormal();
}

void AnalisisRed::Comentarios() {
    // The comments belong to the pre-sizing grid, so the command does nothing on another tab. The
    // row test also protects the clamp below, which needs an upper bound of at least 1.
    if (Tab1->Tab() >= 2 || Spread4->MaxRows() == 0) return;
    Spread4->SetOperationMode(0);
    // The active row may lie outside the data: row 0 becomes 1, and a row beyond the last becomes
    // the last.
    const int fila = std::clamp(Spread4->ActiveRow(), 1, Spread4->MaxRows());
    Spread4->SetActiveCell(9, fila);
    // Row and branch number coincide in Spread4, so the row is stored as the branch. It is set
    // before the comment window is built, which lets the window read it from its constructor on.
    EstadoResultados().RamalComentario = static_cast<std::int16_t>(fila);
    {
        ComentarioRamal ventana(this);
        EjecutarModal(ventana);
    }
    Spread4->setFocus();
}

void AnalisisRed::EditarDatos() {
    // Set for the whole visit to the data screen and the reload after it, and cleared near the
    // end; a new early return in between would have to clear it too.
    Entrada().EdicionDesdeAnalisis = 1;
    if (auto& gancho = EstadoResultados().EditarDatos) {
        gancho(this);
    } else {
        DatosRamales datos(this);
        EjecutarModal(datos);
    }

    // The data screen edits the model and saves it into the file when the
    // user asks; whatever it left in memory, the screen goes on with the
    // project as it is in the file, recalculated, so that its grids and
    // edits never work on results of other data.
    BloquearVentana(this);
    ModeloProyecto& m = Proyecto();
    // The model and the results are reset before the file is read, so that nothing edited but not
    // saved survives in memory.
    ValoresIniciales(m, Resultados());
    CargueProyecto(m);
    // Drawing goes off here for the paths that do not reach the end of Analice. A successful
    // Analice turns it on again itself; after a failed one, or without branches, the loop near the
    // end does.
    for (Spread* s : {Spread1, Spread2, Spread3, Spread4}) s->SetReDraw(false);
    vigente_ = false;
    if (m.NumeroRamales > 0) {
        CursorEspera espera;
        Analice();
    } else {
        VacieGrids();
    }
    MuestreTanque();
    SSPanel1->setText(QString::number(m.NumeroRamales));
    Tab1->FijarTab(1);
    TabActual = 1;
    if (Spread4->MaxRows() >= 1) Spread4->SetActiveCell(3, 1);
    // Without branches the buttons that need them stay in the bar, disabled.
    EstadoBotones(false);
    for (Spread* s : {Spread1, Spread2, Spread3, Spread4}) s->SetReDraw(true);
    BloquearVentana(nullptr);
    Entrada().EdicionDesdeAnalisis = 0;
    DevuelvaFoco(Tab1->Tab());
}

// ---- grid events -----------------------------------------------------------------------------

void AnalisisRed::AlCambiarValvula(int col, int fila) {
    // Column 14 is the valve setting; changes in other columns are ignored, and so are those
    // raised while the grids are being filled, when vigente_ is false.
    if (col != 14 || !vigente_) return;
    ModeloProyecto& m = Proyecto();
    // A row of this grid stands for the branch of the same number, so the row must lie between 1
    // and the branch count before it is used as an index.
    if (fila < 1 || fila > m.NumeroRamales) return;
    double valor = 0.0;
    // An emptied cell means a setting of 0, while text that cannot be read as a number becomes
    // NaN: a blank gives 0.0 and "abc" gives NaN, so a typing error is not mistaken for a cleared
    // valve.
    if (!Spread3->GetText(14, fila).trimmed().isEmpty() && !Spread3->GetFloat(14, fila, &valor))
        valor = std::numeric_limits<double>::quiet_NaN();
    if (InformeAnalisis(FijeValvula(m, Resultados(), fila, valor))) FilaValvulaEditada = fila;
    // Refilled either way: a refused setting shows the stored one again.
    if (FilaValvulaEditada == 0) FilaValvulaEditada = fila;
    ColoquePerdidasPresiones();
}

void AnalisisRed::AlCambiarDiametro(int col, int fila) {
    if (col != 7 || !vigente_) return;
    ModeloProyecto& m = Proyecto();
    ResultadosAnalisis& r = Resultados();
    if (fila < 1 || fila > m.NumeroRamales) return;
    if (!InformeAnalisis(FijeDiametroAsumido(m, r, fila, Spread4->GetText(7, fila)))) {
        // The edit was refused, so the cell gets back the diameter the project still holds, with
        // its inch mark, and nothing else is recalculated.
        Spread4->SetText(7, fila, ConPulgadas(m.Predimensionado(fila)));
        return;
    }
    // In this grid just the velocity and the two colours of the edited row depend on the change,
    // so they are updated in place. The row and the cursor stay where the user is working, which a
    // refill could disturb.
    Spread4->SetFloat(8, fila, r.VelocidadAsumida(fila));
    Spread4->SetBackColor(7, fila, 7, fila, QColor(FondoDiametroAsumido(m.Predimensionado(fila), r.DiametroTeoricoTexto(fila))));
    Spread4->SetForeColor(8, fila, 8, fila, QColor(LetraVelocidadAsumida(r.VelocidadAsumida(fila))));
    // The lengths and losses of the network do change, so those two grids are refilled whole. On
    // an error they are left alone, not built from a calculation that did not finish.
    if (!InformeAnalisis(RecalculeDesdeLongitudes(m, r))) return;
    TablaBloques b = analisis::ColoqueLongitudEquivalente(m, r);
    LleneGrid(*Spread2, std::move(b.tabla));
    FilasConexionesRamal = std::move(b.filasRamal);
    ColoquePerdidasPresiones();
}

void AnalisisRed::AlGanarFoco(Spread* s) {
    // Mode 0 lets the user work in the cells while the grid has the focus; AlPerderFoco undoes it.
    // An empty grid keeps highlight 1, the same as without focus, as it has no cell to mark.
    s->SetOperationMode(0);
    s->SetSelectBlockOptions(0);
    s->SetActiveCellHighlight(s->MaxRows() > 0 ? 2 : 1);
}

void AnalisisRed::AlPerderFoco(Spread* s) {
    // A cell being edited can take the focus from its grid. The mode is left alone then, so that
    // the edit in progress is not cut short.
    if (s->IsEditing()) return;
    s->SetOperationMode(1);
    s->SetActiveCellHighlight(1);
}

}  // namespace orv
