// bench_comandos_largos.cpp — the long commands of the main window on the
// largest building project the program takes (32,766 branches, thirty
// fixtures and thirty fittings on each, a 1024 x 768 photograph stored for
// each of its twenty fixture keys), each run in a fresh process through the
// user's path: the main window open, its tool clicked, every screen driven
// by the dialog script (buttons clicked, the answers queued) until the
// command has ended and every screen it opened is closed.
//
//   abrir          "Modificar": the project chosen, loaded, its data screen shown; closed
//   salvar         the same, then the data screen's "Salvar"
//   exportar_pdf   the data screen, "Piezas Sanitarias", "Reporte", with the
//                  pictures, "Exportar" to PDF, not opened; every screen closed
//   exportar_html  the same without the pictures, to HTML
//   exportar_html_fotos, exportar_rtf, exportar_hoja
//                  the same with the pictures, to HTML, rich text and the
//                  report spreadsheet
//   relleno        the same with the pictures, the work database filled for
//                  the report and the format dialog cancelled
//   vista          the same with the pictures, "Impresión Normal...", the
//                  preview shown, its last page, a middle one and the one
//                  before the last shown ("Última página", a jump, "Página
//                  anterior"), and closed ("Retorno")
//   tanque         the tank command on the chosen project: its screen,
//                  "Calcular", the results shown; both closed
//   computos       the take-off command: its screen shown and closed
//   analisis       the analysis command: the results screen shown and closed
//   catalogo       the fixture browse screen of the catalogue (the start-up's
//                  catalogue and twenty 2000 x 1500 BMP pictures), scrolled to
//                  its end and closed
//   catalogo_grande  the same with twenty 32-megapixel pictures (FotosGrandes.h),
//                  every thumbnail drawn before the screen closes
//   imagen         the data screen, "Piezas Sanitarias", "Imagen" answered "Sí":
//                  the project's pictures replaced by the catalogue's, twenty
//                  of them of 32 megapixels (FotosGrandes.h, 1.92 GB); then
//                  "Imagen" again over those stored; closed
//   efecto         the fixture browse screen, an entry with a 12-megapixel
//                  photograph edited, "Fijar Efectos" on its picture, "3D"
//                  and "Fijar"; the capture cancelled, every screen closed
//
// BM_Ciclo: one sitting, one process: vista, exportar_pdf, catalogo,
// relleno and efecto, three times over.  Its figures: retenido_<vuelta>_
// <paso>_MB, the resident memory after each command less the memory with
// the main window open (inicio_MB); retenido_mayor_MB, the largest, and
// razon, its ratio to the bound limite_MB (50 MB; at most 1);
// efecto_ventana_MB, the most the effects window held more after its effect
// than before, beside the size of the result it shows (efecto_imagen_MB).
// A question the script did not answer ends the cycle with its text.
//
// Figures of each (counters):
//   paso_s       the long step itself (the load, the save, the export up to
//                the open question, the preview laid out and shown, the
//                screen built and shown)
//   comando_s    the whole command, screens driven at once
//   pico_MB      the process's peak resident memory
//   antes_MB     resident memory with the main window open, before the click
//   retenido_MB  resident memory after the command, less antes_MB
//   quieto_s     the longest stretch of the command in which nothing moved
//                on screen as the user sees it: no progress bar changed its
//                drawn length (at its width), its text or its dialog's text,
//                and no screen appeared (target: at most 1 s); the label
//                names its two ends, with the bar's text at each.  For
//                "imagen", the stretches of "Imagen" alone
//   barra        how many times a progress bar changed so
//   primera_s    from "Aceptar" to the first page: the preview shown, or
//                the export's bar entering its writing of the pages (the
//                pages counted, the first one laid out and written next)
//   ultima_s     the preview: from "Última página" to the last page painted
//   salto_s      the preview: the slowest of its three moves to a page
//   paginas_MB   the preview: what its packed pages take
//
// The projects are kept in the temporary folder ("orv_banco_comandos"), so
// that making them counts in no measure; the first run makes them.
//   bench_comandos_largos --benchmark_filter=exportar_pdf
// ORV_BANCO_MARCAS set: each move of a bar is written to stderr (time,
// value, step).
// QT_QPA_PLATFORM is left as set (offscreen when unset): under an X
// display (xvfb-run) the same commands are measured with painting on.
// The catalogue screen first: the entry screens name a function as its table kind.
#include "CorridaBanco.h"
#include "catalogue/ui/PantallaCatalogo.h"
#include "catalogue/ui/EditorCatalogo.h"
#include "pictures/efectos_ui/frmEfectoImagenOrv.h"
#include "pictures/ui/CapturaFotoF2.h"
#include "platform/ui/OrvControles.h"

#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/Computos.h"
#include "building/analysis/ui/Hidroneumatico.h"
#include "building/entry/ui/DatosRamales.h"
#include "building/entry/ui/EntradasRamales.h"
#include "platform/BaseDatos.h"
#include "platform/Entorno.h"
#include "platform/FotosDiferidas.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Ventanas.h"
#include "reports/productores/EstadoReportes.h"
#include "reports/ui/ImpreGeneral.h"
#include "reports/ui/OpcionExportar.h"
#include "reports/ui/VerResultados.h"
#include "reports/ui/VisorReporte.h"
#include "shell/ComandosPrograma.h"
#include "shell/MenuPrincipal.h"
#include "store/ModeloProyecto.h"

#include "FotosBanco.h"
#include "FotosGrandes.h"
#include "MenuBanco.h"
#include "ProcesoNuevo.h"
#include "ProyectoGrande.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace orv;

namespace {

QString Carpeta() { return QDir(QDir::tempPath()).filePath(QStringLiteral("orv_banco_comandos")); }
QString RutaGrande() { return QDir(Carpeta()).filePath(QStringLiteral("grande.plm")); }

// The largest project with the pictures of its twenty fixture keys, made once.
void PrepareProyecto() {
    if (QFileInfo::exists(RutaGrande())) return;
    QDir().mkpath(Carpeta());
    banco::Archivo a(32766, banco::LleneRamales);
    {
        Conexion c;
        if (!c.Abrir(a.ruta)) std::abort();
        for (int k = 1; k <= 20; ++k)
            c.Ejecutar(QStringLiteral("INSERT INTO ImgPiezas VALUES (?1, 1, ?2)"), {k, banco::Foto(k)});
    }
    const QString parcial = RutaGrande() + QStringLiteral(".parcial");
    QFile::remove(parcial);
    if (!QFile::copy(a.ruta, parcial) || !QFile::rename(parcial, RutaGrande())) std::abort();
}

// A BMP of 2000 x 1500 (or the size given) for a catalogue entry.
QByteArray FotoBmp(int k, int ancho = 2000, int alto = 1500) {
    QImage i(ancho, alto, QImage::Format_RGB888);
    i.fill(QColor::fromHsv((k * 37) % 360, 160, 220));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "BMP");
    return b;
}

// ---- the child: one command in this fresh process ----

// The cycle of one sitting, and how many times it runs.
constexpr const char* kCiclo[] = {"vista", "exportar_pdf", "catalogo", "relleno", "efecto"};
constexpr int kVueltas = 3;
// The effect in the cycle: the most its window held more after it than
// before, and the size of its result (MB).
double efectoRetenido = 0, efectoImagen = 0;

double inicioPaso = 0, finPaso = -1;
double primeraPagina = -1, ultimaPagina = -1, saltoMayor = -1, paginasMB = -1;

// What moved on screen, in seconds from the click.
struct Marca {
    double t;
    const char* que;
    std::string barra;   // the bar's text then, when it was a bar's change
};

class Registro final : public QObject {
public:
    QElapsedTimer reloj;
    std::vector<Marca> marcas;
    int movimientos = 0;
    VistaBarra vista_;   // what was last seen of the bar
    QString etiqueta_;

    void Marque(const char* que) { marcas.push_back({static_cast<double>(reloj.nsecsElapsed()) * 1e-9, que, {}}); }

    // Every progress dialog shown: each change of its bar is a mark.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && reloj.isValid()) {
            if (auto* d = qobject_cast<QProgressDialog*>(o)) {
                Marque("dialogo");
                QProgressBar* b = d->findChild<QProgressBar*>();
                if (b && !b->property("orv_banco_oido").toBool()) {
                    b->setProperty("orv_banco_oido", true);
                    QObject::connect(b, &QProgressBar::valueChanged, this, [this, d, b](int v) {
                        // The export writes its pages from a quarter of its
                        // bar on (reading 1, counting 2, writing 8, letting
                        // go 1).
                        if (primeraPagina < 0 && b->maximum() > 0 && d->labelText().startsWith(QStringLiteral("Exportando")) &&
                            static_cast<qint64>(v - b->minimum()) * 12 > static_cast<qint64>(b->maximum() - b->minimum()) * 3)
                            primeraPagina = Ahora() - inicioPaso;
                        // Only what the eye sees counts: the drawn length at
                        // the bar's width, its text, the dialog's text.
                        const VistaBarra vista = VistaDeBarra(b);
                        if (vista == vista_ && d->labelText() == etiqueta_) return;
                        vista_ = vista;
                        etiqueta_ = d->labelText();
                        ++movimientos;
                        Marque("barra");
                        marcas.back().barra = vista.texto.simplified().remove(QLatin1Char(' ')).toStdString();
                        if (qEnvironmentVariableIsSet("ORV_BANCO_MARCAS"))
                            std::fprintf(stderr, "%s\n", qPrintable(QString::asprintf("%9.3f %4d %4d ", marcas.back().t, v, vista.largo) +
                                                                   vista.texto + QStringLiteral(" | ") + d->labelText()));
                    });
                }
            }
        }
        return false;
    }

    double Ahora() const { return static_cast<double>(reloj.nsecsElapsed()) * 1e-9; }

    // The longest stretch between two marks, from the mark `desde` on and up
    // to the mark `hasta` when they are given and there.
    std::pair<double, std::string> Quieto(const char* desde = nullptr, const char* hasta = nullptr) const {
        double mayor = 0;
        std::string donde;
        std::size_t primera = 1;
        if (desde)
            for (std::size_t i = 0; i < marcas.size(); ++i)
                if (std::strcmp(marcas[i].que, desde) == 0) {
                    primera = i + 1;
                    break;
                }
        for (std::size_t i = primera; i < marcas.size(); ++i) {
            if (hasta && std::strcmp(marcas[i - 1].que, hasta) == 0) break;
            const double d = marcas[i].t - marcas[i - 1].t;
            if (d > mayor) {
                mayor = d;
                // Where it happened: the marks, and the bar's text at each.
                auto nombre = [](const Marca& m) {
                    return m.barra.empty() ? std::string(m.que) : std::string(m.que) + "(" + m.barra + ")";
                };
                donde = nombre(marcas[i - 1]) + "->" + nombre(marcas[i]);
            }
        }
        return {mayor, donde};
    }
};

Registro* registro = nullptr;

void Marque(const char* que) { registro->Marque(que); }
double Ahora() { return static_cast<double>(registro->reloj.nsecsElapsed()) * 1e-9; }
void EmpiecePaso() { inicioPaso = Ahora(); }
void TerminePaso() {
    if (finPaso < 0) finPaso = Ahora();
}

// Queues the handling of the next modal screen; `accion` runs on it.
template <class Pantalla>
void AlMostrar(const char* que, std::function<void(Pantalla&)> accion) {
    Guion().AlMostrar([que, accion = std::move(accion)](QWidget* w) {
        auto* p = dynamic_cast<Pantalla*>(w);
        if (!p) {
            std::fprintf(stderr, "se esperaba %s\n", que);
            banco::TermineHijo(6);
        }
        Marque(que);
        accion(*p);
    });
}

// The data screen shown: the step ends there, then `siga` and the screen closed.
void DatosYCierre(std::function<void(DatosRamales&)> siga) {
    AlMostrar<DatosRamales>("datos", [siga = std::move(siga)](DatosRamales& d) {
        TerminePaso();
        if (siga) siga(d);
        d.close();
    });
}

// "Piezas Sanitarias" of the first branch, "Reporte", the pictures or not,
// "Exportar", and the output chosen (the format and file, or the preview);
// `opcion` 0: the work database filled and the format dialog cancelled.
void AlReporte(DatosRamales& d, bool fotos, int opcion, const QString& archivo) {
    AlMostrar<PantallaEntradasRamal>("piezas", [fotos, opcion, archivo](PantallaEntradasRamal& p) {
        AlMostrar<ImpreGeneral>("reporte", [fotos, opcion, archivo](ImpreGeneral& r) {
            r.Check3->setChecked(fotos);
            AlMostrar<OpcionExportar>("formato", [opcion, archivo](OpcionExportar& o) {
                if (opcion == 0) {
                    TerminePaso();
                    o.LSButton6->click();
                    return;
                }
                QRadioButton* const boton[] = {o.LSOption1, o.Option1, o.Option2, o.Option3, o.Option4};
                boton[opcion >= 1 && opcion <= 4 ? opcion : 0]->setChecked(true);
                if (opcion != 6) {
                    Guion().Archivo(archivo);
                    Guion().Mensaje(0);   // the open question: No
                }
                Marque("aceptar");
                EmpiecePaso();
                o.LSButton8->click();
            });
            if (opcion == 6)
                AlMostrar<VerResultados>("vista", [](VerResultados& v) {
                    TerminePaso();
                    primeraPagina = finPaso - inicioPaso;
                    // Each move as a user makes it, timed to the page painted.
                    VisorReporte& visor = *v.CRViewer1;
                    QApplication::processEvents();
                    auto mueva = [&](const std::function<void()>& haga) {
                        const double t0 = Ahora();
                        haga();
                        visor.Hoja->repaint();
                        QApplication::processEvents();
                        const double t = Ahora() - t0;
                        saltoMayor = std::max(saltoMayor, t);
                        return t;
                    };
                    ultimaPagina = mueva([&] { visor.BotonUltima->click(); });
                    mueva([&] { visor.IrAPagina(visor.NumeroPaginas() / 2); });
                    mueva([&] {
                        visor.IrAPagina(visor.NumeroPaginas());
                        visor.BotonAnterior->click();
                    });
                    Marque("paginas");
                    if (reportes::ElEstadoReportes().Reporte)
                        paginasMB = static_cast<double>(reportes::ElEstadoReportes().Reporte->Previa().BytesGuardados()) / (1024.0 * 1024.0);
                    v.btoRetorno->click();
                });
            if (opcion == 0) {
                Marque("llenar");
                EmpiecePaso();
            }
            r.Command2->click();
            if (opcion != 6) TerminePaso();
            Marque("exportado");
            r.Button2->click();
        });
        p.LSButton9->click();
        p.LSButton1->click();
    });
    d.LSButton3->click();
}

// What the sitting has added to the catalogue.
bool catalogoListo = false, fotoEfecto = false;

// Twenty entries with pictures added to the start-up's catalogue, once
// a sitting (a cycle comes back to the screen): false when it cannot
// be written.
bool FotosCatalogo(bool grandes) {
    if (catalogoListo) return true;
    const QString catalogo = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"));
    if (grandes) {
        banco::EscribaFotosGrandes(catalogo,
                                   "INSERT INTO Piezas (ClavePieza, NombrePieza, PrivadoTotal, PrivadoFriaCaliente, "
                                   "PublicoTotal, PublicoFriaCaliente, ExisteFoto, Foto) VALUES (?1, ?2, 1, 1, 1, 1, 1, ?3)",
                                   [](sqlite3_stmt* st, int k, const QByteArray& bmp) {
                                       const QByteArray nombre = "PIEZA GRANDE " + QByteArray::number(k + 1);
                                       sqlite3_bind_int(st, 1, 500 + k);
                                       sqlite3_bind_text(st, 2, nombre.constData(), -1, SQLITE_TRANSIENT);
                                       sqlite3_bind_blob(st, 3, bmp.constData(), static_cast<int>(bmp.size()),
                                                         SQLITE_TRANSIENT);
                                   });
    } else {
        Conexion c;
        if (!c.Abrir(catalogo)) return false;
        c.IniciarTransaccion();
        for (int k = 0; k < 20; ++k)
            c.Ejecutar(QStringLiteral("INSERT INTO Piezas (ClavePieza, NombrePieza, PrivadoTotal, PrivadoFriaCaliente, "
                                      "PublicoTotal, PublicoFriaCaliente, ExisteFoto, Foto) VALUES (?1, ?2, 1, 1, 1, 1, 1, ?3)"),
                       {500 + k, QStringLiteral("PIEZA GRANDE %1").arg(k + 1), FotoBmp(k)});
        c.ConfirmarTransaccion();
    }
    catalogoListo = true;
    return true;
}

// Queues the script of one command and names its tool: 0, or the
// child's error code.  `ruta` is the project, `salida` the folder of the
// exported files.
int PrepareComando(const std::string& medida, const QString& ruta, const QTemporaryDir& salida, QString& herramienta) {
    ModeloProyecto& m = Proyecto();
    if (medida == "abrir" || medida == "salvar" || medida.rfind("exportar", 0) == 0 || medida == "vista" ||
        medida == "relleno") {
        herramienta = QStringLiteral("ID_M1_Modificar");
        // "Modificar" asks for the file only while no project is
        // current; later in the sitting it goes straight to the data
        // screen, and a file queued then would be taken by the
        // export's own file dialog (the open question then meets an
        // answer of the wrong kind and waits for a user).
        if (Proyecto().Archivo.Titulo.trimmed().isEmpty()) Guion().Archivo(ruta);
        if (medida == "abrir") {
            DatosYCierre({});
        } else if (medida == "salvar") {
            DatosYCierre([](DatosRamales& d) {
                Marque("salvar");
                EmpiecePaso();
                finPaso = -1;
                d.LSButton2->click();
                TerminePaso();
                Marque("salvado");
            });
        } else {
            // The format, its option and the file's extension.
            struct Formato {
                const char* medida;
                int opcion;
                bool fotos;
                const char* extension;
            };
            static constexpr Formato formatos[] = {{"exportar_pdf", 1, true, "pdf"},
                                                   {"exportar_html", 2, false, "htm"},
                                                   {"exportar_html_fotos", 2, true, "htm"},
                                                   {"exportar_hoja", 3, true, "xlsx"},
                                                   {"exportar_rtf", 4, true, "rtf"},
                                                   {"vista", 6, true, ""},
                                                   {"relleno", 0, true, ""}};
            const auto f = std::find_if(std::begin(formatos), std::end(formatos),
                                        [&](const Formato& x) { return medida == x.medida; });
            if (f == std::end(formatos)) return 2;
            const QString archivo = salida.filePath(QStringLiteral("reporte.") + QLatin1String(f->extension));
            DatosYCierre([f, archivo](DatosRamales& d) {
                finPaso = -1;
                AlReporte(d, f->fotos, f->opcion, archivo);
            });
        }
    } else if (medida == "imagen") {
        // "Imagen" on the fixtures screen of the chosen project, answered
        // "Sí": the project's pictures replaced by the catalogue's, twenty
        // of them of 32 megapixels.
        if (!FotosCatalogo(true)) return 3;
        herramienta = QStringLiteral("ID_M1_Modificar");
        if (Proyecto().Archivo.Titulo.trimmed().isEmpty()) Guion().Archivo(ruta);
        DatosYCierre([](DatosRamales& d) {
            finPaso = -1;
            AlMostrar<PantallaEntradasRamal>("piezas", [](PantallaEntradasRamal& p) {
                Guion().Mensaje(1);   // "Actualizar las Imágenes...": Sí
                Marque("imagen");
                EmpiecePaso();
                p.LSButton4->click();
                // Once more, over the large pictures now stored: their
                // deletion is a step of its own.
                Marque("otra");
                Guion().Mensaje(1);
                p.LSButton4->click();
                TerminePaso();
                Marque("copiadas");
                p.LSButton1->click();
            });
            d.LSButton3->click();
        });
    } else if (medida == "tanque" || medida == "computos" || medida == "analisis") {
        m.Archivo.Ruta = ruta;
        m.Archivo.Titulo = QStringLiteral("grande.plm");
        if (medida == "tanque") {
            herramienta = QStringLiteral("ID_M2_TanqueH");
            AlMostrar<Hidroneumatico>("tanque", [](Hidroneumatico& h) {
                TerminePaso();
                AlMostrar<ResultadosHidro>("resultados", [](ResultadosHidro& r) { r.LSButton1->click(); });
                h.LSButton2->click();
                h.LSButton1->click();
            });
        } else if (medida == "computos") {
            herramienta = QStringLiteral("ID_M2_Computos");
            AlMostrar<Computos>("computos", [](Computos& c) {
                TerminePaso();
                c.LSButton1->click();
            });
        } else {
            herramienta = QStringLiteral("ID_M2_AnalisisRed");
            AlMostrar<AnalisisRed>("analisis", [](AnalisisRed& a) {
                TerminePaso();
                a.LSButton1->click();
            });
        }
    } else if (medida == "catalogo" || medida == "catalogo_grande") {
        // Twenty entries with large pictures added to the start-up's catalogue.
        const bool grandes = medida == "catalogo_grande";
        if (!FotosCatalogo(grandes)) return 3;
        herramienta = QStringLiteral("ID_M3_Piezas");
        AlMostrar<PantallaCatalogo>("catalogo", [grandes](PantallaCatalogo& p) {
            TerminePaso();
            Spread& s = *p.Spread1;
            // Under X nothing is drawn, and no thumbnail asked for, before
            // the server has shown the screen.
            while (p.windowHandle() && !p.windowHandle()->isExposed())
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            for (int n = 1; n <= s.MaxRows(); ++n) {
                s.ShowCell(3, n);
                QApplication::processEvents();
            }
            // With the large pictures, every thumbnail in view is drawn
            // before the screen goes: the most the screen ever holds.  The
            // view is drawn until a drawing asks for no picture: each answer
            // delivered has been drawn.
            while (grandes) {
                QApplication::processEvents();
                s.viewport()->repaint();
                if (LectorFotos::Pendientes() == 0) break;
                LectorFotos::Espere(600000);
            }
            // With ORV_BANCO_MARCAS, what the thumbnails read.
            if (grandes && qEnvironmentVariableIsSet("ORV_BANCO_MARCAS"))
                std::fprintf(stderr, "miniaturas: %lld bytes leídos\n", static_cast<long long>(LectorFotos::BytesLeidos()));
            QApplication::processEvents();
            Marque("recorrido");
            p.close();
        });
    } else if (medida == "efecto") {
        // The fixture browse screen, an entry with a 12-megapixel
        // photograph edited, its picture's "Fijar Efectos", "3D" fixed;
        // the capture cancelled and every screen closed.
        if (!FotosCatalogo(false)) return 3;
        if (!fotoEfecto) {
            Conexion c;
            if (!c.Abrir(QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"))) ||
                !c.Ejecutar(QStringLiteral("INSERT INTO Piezas (ClavePieza, NombrePieza, PrivadoTotal, PrivadoFriaCaliente, "
                                           "PublicoTotal, PublicoFriaCaliente, ExisteFoto, Foto) "
                                           "VALUES (520, 'PIEZA FOTO 12 MP', 1, 1, 1, 1, 1, ?1)"),
                            {FotoBmp(0, 4000, 3000)}))
                return 3;
            fotoEfecto = true;
        }
        herramienta = QStringLiteral("ID_M3_Piezas");
        AlMostrar<PantallaCatalogo>("catalogo", [](PantallaCatalogo& p) {
            Spread& s = *p.Spread1;
            int fila = 0;
            for (int n = 1; n <= s.MaxRows() && fila == 0; ++n)
                for (int col = 1; col <= s.MaxCols(); ++col)
                    if (s.GetText(col, n) == QLatin1String("PIEZA FOTO 12 MP")) fila = n;
            if (fila == 0) {
                std::fprintf(stderr, "la pieza con la imagen no está en la lista\n");
                banco::TermineHijo(6);
            }
            s.SetActiveCell(3, fila);
            AlMostrar<NewPieza>("editor", [](NewPieza& e) {
                AlMostrar<CapturaFotoF2>("captura", [](CapturaFotoF2& c) {
                    AlMostrar<frmEfectoImagenOrv>("efectos", [](frmEfectoImagenOrv& v) {
                        QApplication::processEvents();
                        const double antes = banco::ResidenteMB();
                        Marque("3d");
                        EmpiecePaso();
                        v.OrvButton10->click();   // "3D"
                        TerminePaso();
                        QApplication::processEvents();
                        // What the window holds more after the effect
                        // than before: its result, and what the effect
                        // did not give back.
                        efectoRetenido = std::max(efectoRetenido, banco::ResidenteMB() - antes);
                        efectoImagen = static_cast<double>(v.Picture1.sizeInBytes()) / (1024.0 * 1024.0);
                        v.Command2->click();      // "Fijar"
                    });
                    // The entry's picture is read off the interface
                    // thread: the tool waits for it as a user would.
                    for (int i = 0; i < 1000 && c.Picture1->Vacia(); ++i) {
                        LectorFotos::Espere(600000);
                        QApplication::processEvents();
                    }
                    c.Button2->click();    // "Fijar Efectos"
                    c.Command1->click();   // cancel: the entry keeps its picture
                });
                e.LSButton7->click();   // the picture
                e.LSButton1->click();   // "Retorno"
            });
            p.LSButton4->click();   // "Editar"
            p.close();
        });
    } else {
        return 2;
    }
    return 0;
}

int Hijo(const std::string& medida, const QString& proyecto) {
    RegistreComandosPrograma();
    banco::MenuBanco principal;
    MenuPrincipal& menu = *principal.menu;
    QTemporaryDir salida;
    banco::AnoteCarpeta(salida);

    // The project the command works on, a copy of its own in the data
    // folder (the save rewrites it).
    const QString ruta = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Proyectos/grande.plm"));
    QFile::remove(ruta);
    if (!proyecto.isEmpty() && ::link(proyecto.toLocal8Bit().constData(), ruta.toLocal8Bit().constData()) != 0 &&
        !QFile::copy(proyecto, ruta))
        return 3;
    if (medida == "salvar" || medida == "imagen") {   // a file of its own: the command rewrites it
        QFile::remove(ruta);
        if (!QFile::copy(proyecto, ruta)) return 3;
    }
    QString herramienta;

    // A cycle of commands in one sitting, kVueltas times: the resident
    // memory after each command against the start (the main window open).
    // A question nobody scripted is answered as cancelled and ends the
    // cycle with its text, instead of waiting for a user.
    if (medida == "ciclo") {
        Guion().Estricto = true;
        Registro r;
        registro = &r;
        r.reloj.start();
        QApplication::processEvents();
        DevuelvaMemoriaLibre();
        const double inicio = banco::ResidenteMB();
        QString cifras = QString::asprintf("%.1f", inicio);
        for (int vuelta = 0; vuelta < kVueltas; ++vuelta)
            for (const char* paso : kCiclo) {
                finPaso = -1;
                if (const int e = PrepareComando(paso, ruta, salida, herramienta)) return e;
                menu.ToolClick(herramienta);
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QApplication::processEvents();
                if (Guion().AccionesPendientes() != 0 || Guion().SinRespuesta != 0 || finPaso < 0) {
                    std::fprintf(stderr, "vuelta %d, %s: el guion no se cumplió (%d pantallas pendientes, %d preguntas sin respuesta)\n",
                                 vuelta + 1, paso, Guion().AccionesPendientes(), Guion().SinRespuesta);
                    for (const Pregunta& p : Guion().Preguntas)
                        std::fprintf(stderr, "  %s | %s\n", qPrintable(p.Titulo), qPrintable(p.Texto));
                    return 4;
                }
                Guion().Preguntas.clear();
                cifras += QString::asprintf(" %.1f", banco::ResidenteMB() - inicio);
            }
        cifras += QString::asprintf(" %.1f %.1f", efectoRetenido, efectoImagen);
        banco::EscribaCifras(cifras + QLatin1Char('\n'));
        banco::TermineHijo(0);
    }
    if (const int e = PrepareComando(medida, ruta, salida, herramienta)) return e;

    Registro r;
    registro = &r;
    qApp->installEventFilter(&r);
    QApplication::processEvents();
    const double antes = banco::ResidenteMB();
    r.reloj.start();
    Marque("clic");
    menu.ToolClick(herramienta);
    Marque("fin");
    const double total = Ahora();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    const double despues = banco::ResidenteMB();
    if (Guion().AccionesPendientes() != 0 || finPaso < 0) {
        std::fprintf(stderr, "el guion no se cumplió (%d pendientes)\n", Guion().AccionesPendientes());
        for (const Marca& k : r.marcas) std::fprintf(stderr, "%s\n", qPrintable(QString::asprintf("  %.3f %s", k.t, k.que)));
        for (const Pregunta& p : Guion().Preguntas)
            std::fprintf(stderr, "  %s | %s\n", qPrintable(p.Titulo), qPrintable(p.Texto));
        return 4;
    }
    // "Imagen": the stretches of its own step, not those of the project's load.
    const auto [quieto, donde] = medida == "imagen" ? r.Quieto("imagen", "copiadas") : r.Quieto();
    banco::EscribaCifras(QString::asprintf("%.6f %.6f %.1f %.1f %.6f %d %.6f %.6f %.6f %.3f %s\n", finPaso - inicioPaso, total,
                                           antes, despues, quieto, r.movimientos, primeraPagina, ultimaPagina, saltoMayor,
                                           paginasMB, donde.c_str()));
    banco::TermineHijo(0);
}

// ---- the parent ----

const char* programa = nullptr;

void Medir(benchmark::State& st, const char* medida) {
    PrepareProyecto();
    for (auto _ : st) {
        std::string salida;
        rusage uso{};
        if (!banco::EjecuteHijo(programa, {programa, "--hijo", medida, RutaGrande().toStdString()}, salida, uso)) {
            st.SkipWithError("la medida no terminó bien");
            return;
        }
        double paso = 0, total = 0, antes = 0, despues = 0, quieto = 0, barra = 0, primera = -1, ultima = -1, salto = -1,
               paginas = -1;
        const QList<QByteArray> cifras = banco::PalabrasCifras(salida);
        double* const destino[] = {&paso, &total, &antes, &despues, &quieto, &barra, &primera, &ultima, &salto, &paginas};
        bool bien = true;
        for (qsizetype i = 0; bien && i < 10; ++i) bien = banco::Cifra(cifras, i, *destino[i]);
        if (!bien) {
            st.SkipWithError("la medida no dio sus cifras");
            return;
        }
        const QByteArray donde = cifras.size() > 10 ? cifras[10] : QByteArray();
        st.SetIterationTime(paso);
        st.counters["paso_s"] = paso;
        st.counters["comando_s"] = total;
        st.counters["pico_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
        st.counters["antes_MB"] = antes;
        st.counters["retenido_MB"] = despues - antes;
        st.counters["quieto_s"] = quieto;
        st.counters["barra"] = barra;
        if (primera >= 0) st.counters["primera_s"] = primera;
        if (ultima >= 0) st.counters["ultima_s"] = ultima;
        if (salto >= 0) st.counters["salto_s"] = salto;
        if (paginas >= 0) st.counters["paginas_MB"] = paginas;
        st.SetLabel(donde.toStdString());
    }
}

// The cycle: the resident memory after each of its commands against the
// start (retenido_<vuelta>_<paso>_MB), the largest of them and its ratio to
// the bound (50 MB): at most 1.
void MedirCiclo(benchmark::State& st) {
    PrepareProyecto();
    constexpr double limite = 50;
    for (auto _ : st) {
        std::string salida;
        rusage uso{};
        if (!banco::EjecuteHijo(programa, {programa, "--hijo", "ciclo", RutaGrande().toStdString()}, salida, uso)) {
            st.SkipWithError("el ciclo no terminó bien");
            return;
        }
        const QList<QByteArray> cifras = banco::PalabrasCifras(salida);
        double inicio = 0, mayor = 0;
        bool bien = banco::Cifra(cifras, 0, inicio);
        qsizetype i = 1;
        for (int vuelta = 1; bien && vuelta <= kVueltas; ++vuelta)
            for (const char* paso : kCiclo) {
                double r = 0;
                bien = bien && banco::Cifra(cifras, i++, r);
                st.counters["retenido_" + std::to_string(vuelta) + "_" + paso + "_MB"] = r;
                mayor = std::max(mayor, r);
            }
        double efecto = 0, imagen = 0;
        bien = bien && banco::Cifra(cifras, i, efecto) && banco::Cifra(cifras, i + 1, imagen);
        if (!bien) {
            st.SkipWithError("el ciclo no dio sus cifras");
            return;
        }
        st.counters["inicio_MB"] = inicio;
        st.counters["efecto_ventana_MB"] = efecto;
        st.counters["efecto_imagen_MB"] = imagen;
        st.counters["retenido_mayor_MB"] = mayor;
        st.counters["limite_MB"] = limite;
        st.counters["razon"] = mayor / limite;
        st.counters["pico_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--hijo") == 0) {
        QApplication app(argc, argv);
        return Hijo(argv[2], QString::fromLocal8Bit(argv[3]));
    }
    static char ruta[4096];
    const ssize_t n = readlink("/proc/self/exe", ruta, sizeof ruta - 1);
    if (n <= 0) return 1;
    ruta[n] = '\0';
    programa = ruta;
    QApplication app(argc, argv);
    for (const char* medida :
         {"abrir", "salvar", "exportar_pdf", "exportar_html", "exportar_html_fotos", "exportar_rtf", "exportar_hoja", "vista",
          "relleno", "tanque", "computos", "analisis", "catalogo", "catalogo_grande", "efecto", "imagen"}) {
        benchmark::RegisterBenchmark((std::string("BM_Comando/") + medida).c_str(),
                                     [medida](benchmark::State& st) { Medir(st, medida); })
            ->UseManualTime()
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    }
    benchmark::RegisterBenchmark("BM_Ciclo", MedirCiclo)->Unit(benchmark::kSecond)->Iterations(1);
    return orv::banco::CorraLosBancos(argc, argv);
}
