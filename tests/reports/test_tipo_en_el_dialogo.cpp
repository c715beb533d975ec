// The program's own save dialog driven as a user drives it, from the report
// screens: a type chosen in its "Ficheros de tipo" list with the mouse and
// the keys, a name typed, Enter.  The file written has the extension of the
// type chosen (or of another type of the list typed with the name) and is
// of that format from its first bytes.
#include "AnalisisEjemplo.h"
#include "BasePrueba.h"
#include "EleccionSalida.h"
#include "PruebasUi.h"

#include "building/analysis/ui/AnalisisRed.h"
#include "platform/ui/Dialogos.h"
#include "reports/productores/EstadoReportes.h"
#include "reports/ui/ImpreResultados.h"
#include "reports/ui/OpcionExportar.h"
#include "reports/ui/VerResultados.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::reportes;

using orv::pruebas::FormatoDeBytes;

namespace {

class TipoEnElDialogo : public orv::pruebas::PruebaResultadosEjemplo {};

}  // namespace

// From the preview's "Exportar": "Impresión Normal..." opens one dialog with
// the four types; each output format of the output choice opens a dialog
// with its own type alone.  Each row: the type chosen in the list, the name
// typed, the file and the format expected; where that file is there
// already, the dialog itself asks, naming it, before it is replaced (the
// name and the type are decided once, in the dialog, before its question).
TEST_F(TipoEnElDialogo, ElTipoElegidoConElRatonYLasTeclasDaElFormato) {
    const QStringList ext = {QStringLiteral("pdf"), QStringLiteral("htm"), QStringLiteral("xlsx"), QStringLiteral("rtf")};
    QRadioButton* OpcionExportar::*formatos[] = {&OpcionExportar::Option1, &OpcionExportar::Option2,
                                                 &OpcionExportar::Option3, &OpcionExportar::Option4};
    struct Caso {
        QRadioButton* OpcionExportar::*opcion;   // in the output choice
        int tipo;                                // chosen in the dialog's list
        QString escrito, archivo, formato;
        bool existe = false;   // the file expected is there before, and replaced
    };
    std::vector<Caso> casos;
    for (int t = 0; t < 4; ++t) {
        const QString& propia = ext[t];
        const QString& otra = ext[(t + 3) % 4];
        // The preview's own dialog: the type chosen, or a typed one.
        casos.push_back({&OpcionExportar::LSOption1, t, QStringLiteral("vista%1").arg(t),
                         QStringLiteral("vista%1.%2").arg(t).arg(propia), propia});
        casos.push_back({&OpcionExportar::LSOption1, t, QStringLiteral("vista%1b.%2").arg(t).arg(otra),
                         QStringLiteral("vista%1b.%2").arg(t).arg(otra), otra});
        // The output choice's dialog: its one type; another format's
        // extension is part of the name.
        casos.push_back({formatos[t], 0, QStringLiteral("salida%1").arg(t), QStringLiteral("salida%1.%2").arg(t).arg(propia),
                         propia});
        casos.push_back({formatos[t], 0, QStringLiteral("salida%1b.%2").arg(t).arg(otra),
                         QStringLiteral("salida%1b.%2.%3").arg(t).arg(otra, propia), propia});
    }
    // Typed without an extension over a file of the chosen type: the
    // dialog's own question names that file, and it is replaced.
    casos.push_back({&OpcionExportar::LSOption1, 1, QStringLiteral("reemplazo"), QStringLiteral("reemplazo.htm"),
                     ext[1], true});
    const QDir exportados(dir_.Ruta(QStringLiteral("ReportesExportados")));
    Analisis("Vivienda con Tanque Elevado", [&](AnalisisRed& p) {
        bool producida = false;
        Guion().AlMostrar([&](QWidget* w) {
            auto* i = qobject_cast<ImpreResultados*>(w);
            ASSERT_TRUE(i);
            producida = true;
            i->Option1->click();
            orv::pruebas::ElijaSalida(&OpcionExportar::LSOption1);
            bool vista = false;
            pruebas::EnLaVistaPrevia(vista, [&](VerResultados* v) {
                for (const Caso& c : casos) {
                    SCOPED_TRACE(("tipo " + QString::number(c.tipo) + ", " + c.escrito).toStdString());
                    orv::pruebas::ElijaSalida(c.opcion);
                    if (c.existe) {
                        QFile viejo(exportados.filePath(c.archivo));
                        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
                        viejo.write("archivo anterior\n");
                    }
                    QString tipo, pregunta;
                    bool dialogo = false;
                    Guion().AlMostrar([&](QWidget* d) {
                        dialogo = qobject_cast<QFileDialog*>(d) != nullptr;
                        tipo = pruebas::ElijaTipoEnDialogo(d, c.tipo);
                        // The output choice asks after writing whether to open the file: no.
                        if (c.opcion != &OpcionExportar::LSOption1) Guion().Mensaje(0);
                        pregunta = pruebas::EscribaEnDialogoGuardar(d, c.escrito, c.existe);
                    });
                    v->Button2->click();
                    ASSERT_TRUE(dialogo);
                    EXPECT_FALSE(tipo.startsWith(QLatin1Char('('))) << tipo.toStdString();
                    if (c.existe)
                        EXPECT_TRUE(pregunta.contains(c.archivo)) << pregunta.toStdString();
                    else
                        EXPECT_TRUE(pregunta.isEmpty()) << pregunta.toStdString();
                    EXPECT_EQ(FormatoDeBytes(exportados.filePath(c.archivo)), c.formato);
                    if (c.escrito != c.archivo) {
                        EXPECT_FALSE(QFileInfo::exists(exportados.filePath(c.escrito)));
                    }
                }
                v->btoRetorno->click();
            });
            i->Command2->click();
            EXPECT_TRUE(vista);
            i->Button2->click();
        });
        p.LSButton3->click();
        EXPECT_TRUE(producida);
    });
    EXPECT_EQ(Guion().SinRespuesta, 0);
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
}
