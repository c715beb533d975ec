// "Cliente:" of the network data screen typed key by key, saved with the
// screen's "Salvar" and closed with "Retorno", through the main window's
// "Abrir" and "Editar": the client shown again is the file's own, in the
// same sitting, after another network and after the program starts again.
#include "PruebasUi.h"
#include "RedesPrueba.h"

#include "aqueduct/ModeloAcueducto.h"
#include "aqueduct/ui/DatosAcueducto.h"
#include "aqueduct/ui/EstadoPantallasAcu.h"
#include "platform/BaseDatos.h"
#include "platform/ui/Dialogos.h"
#include "shell/MenuPrincipal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace orv;
using namespace orv::pruebas;

namespace {

// What the network file holds in its client table (ClienteRed, one row of
// Cliente): nothing when it has no such table.
std::optional<QString> ClienteDelArchivo(const QString& ruta) {
    Conexion c;
    if (!c.Abrir(ruta)) {
        ADD_FAILURE() << "cannot open " << ruta.toStdString();
        return std::nullopt;
    }
    if (!c.ExisteTabla(QStringLiteral("ClienteRed"))) return std::nullopt;
    Sentencia q;
    if (!q.Preparar(c, QStringLiteral("SELECT Cliente FROM ClienteRed")) || !q.Siguiente())
        return QString();
    return q.Columna(0).toString();
}

// `texto` typed into the box key by key; a letter the keyboard gives with a
// dead key or a layout of its own (í) comes as one key carrying it.
void Teclee(QLineEdit* caja, const QString& texto) {
    for (const QChar ch : texto) {
        if (ch.unicode() < 0x80)
            QTest::keyClicks(caja, QString(ch));
        else
            QTest::sendKeyEvent(QTest::Click, caja, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

class ClienteTecleado : public MenuAcueductoPrueba {
protected:
    // "Abrir" with the file chosen in the dialog.
    void Abra(const QString& ruta) {
        ReinicieGuion();
        Guion().Archivo(ruta);
        m->EjecuteProcedimiento(QStringLiteral("ACUAbrirProyecto"));
        ASSERT_EQ(ElAcueducto().Archivo.Ruta, QFileInfo(ruta).absoluteFilePath());
    }

    // What the box showed: when the screen opened, and after the screen's
    // own "Abrir" read another network.
    struct Mostrado {
        QString alAbrir, trasAbrirOtra;
    };

    // "Editar": the data screen reads the file; the box's text is taken;
    // when `tecleado` is given the box is cleared and that text typed,
    // ended by the key `fin` (none: the next click ends it), then
    // "Salvar"; when `otra` is given the screen's "Abrir" reads it; then
    // "Retorno".  Every question the screen asked is recorded in the
    // script.
    Mostrado Sesion(const std::optional<QString>& tecleado, Qt::Key fin, const QString* otra) {
        ReinicieGuion();
        Mostrado mostrado;
        bool mostrada = false;
        Guion().AlMostrar([&](QWidget* w) {
            auto* d = qobject_cast<DatosAcueducto*>(w);
            ASSERT_NE(d, nullptr);
            mostrada = true;
            d->resize(1400, 900);
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
            ASSERT_EQ(d->Pagina(), 1);
            mostrado.alAbrir = d->Text3->text();
            if (tecleado) {
                QTest::mouseClick(d->Text3, Qt::LeftButton);
                ASSERT_TRUE(d->Text3->hasFocus());
                QTest::keyClick(d->Text3, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(d->Text3, Qt::Key_Delete);
                Teclee(d->Text3, *tecleado);
                if (fin != Qt::Key_unknown) QTest::keyClick(d->Text3, fin);
                ASSERT_EQ(d->Text3->text(), *tecleado);
                QTest::mouseClick(d->LSButton2, Qt::LeftButton);   // Salvar
            }
            if (otra) {
                Guion().Archivo(*otra);
                QTest::mouseClick(d->LSButton5, Qt::LeftButton);   // Abrir
                EXPECT_EQ(d->Modelo().Archivo.Ruta, QFileInfo(*otra).absoluteFilePath());
                mostrado.trasAbrirOtra = d->Text3->text();
            }
            QTest::mouseClick(d->LSButton3, Qt::LeftButton);       // Retorno
            if (d->isVisible()) {
                // A question held the screen: "No", so that the test goes on.
                ADD_FAILURE() << "Retorno left the screen open";
                Guion().Mensaje(0);
                QTest::mouseClick(d->LSButton3, Qt::LeftButton);
                if (d->isVisible()) d->done(QDialog::Rejected);
            }
        });
        m->EjecuteProcedimiento(QStringLiteral("ACUModificarProyecto"));
        EXPECT_TRUE(mostrada);
        if (!mostrada) Guion().Reiniciar();
        return mostrado;
    }

    // The program starts again: a new main window on the same folders,
    // with the network model and the screens' shared state as a start
    // leaves them.
    void NuevoInicio() {
        TermineComandos(m);
        ElAcueducto() = ModeloAcueducto{};
        PantallasAcu() = EstadoPantallasAcu{};
        MenuAcueductoPrueba::SetUp();
    }
};

// Fault mended: the client typed lived in the program run only: the file
// kept none, another network showed it, a new start lost it.  Each row
// opens a network through the main window, reads the box, and may type a
// client, save and go back to the menu; no row is asked anything (the
// saved client is not counted unsaved, however its typing ended: by the
// click on "Salvar", by Tab or by Enter; an older file opens without a
// word), and the file holds the client saved, from the first save of a
// file that had no place for it.
TEST_F(ClienteTecleado, ElClienteEsDelArchivoQueSeAbre) {
    const auto copia = [this](const char* plantilla, const char* nombre) {
        const QString r = QDir(redes).filePath(QLatin1String(nombre));
        QFile::remove(r);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + QLatin1String(plantilla), r));
        QFile(r).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return r;
    };
    // Files written before the client was kept: no client table.
    const QString maturin = copia("Maturin.orv", "maturin.acu");
    const QString varsen = copia("Varsen.orv", "varsen.acu");
    const QString sinTocar = copia("Maturin.orv", "sintocar.acu");
    for (const QString& r : {maturin, varsen, sinTocar}) ASSERT_EQ(ClienteDelArchivo(r), std::nullopt);

    const QString alcaldia = QStringLiteral("Alcaldía de Maturín");
    const QString hidro = QStringLiteral("Hidrocapital, C.A.");
    struct Paso {
        const char* nombre;
        bool nuevoInicio;                  // the program started again first
        const QString* archivo;
        QString mostrado;                  // in the box when the screen opens
        std::optional<QString> tecleado;   // typed and saved
        Qt::Key fin;                       // the key that ends the typing
        std::optional<QString> enArchivo;  // the file's client table after the row
        const QString* otra;               // then read by the screen's own "Abrir"
        QString mostradoOtra;              // in the box after it
    };
    const Paso pasos[] = {
        {"archivoAntiguo", false, &maturin, QString(), alcaldia, Qt::Key_unknown, alcaldia, nullptr, QString()},
        {"mismaSesion", false, &maturin, alcaldia, std::nullopt, Qt::Key_unknown, alcaldia, nullptr, QString()},
        {"otraRedAntigua", false, &varsen, QString(), std::nullopt, Qt::Key_unknown, std::nullopt, nullptr, QString()},
        {"otraRedConCliente", false, &varsen, QString(), hidro, Qt::Key_Tab, hidro, nullptr, QString()},
        {"vuelveALaPrimera", false, &maturin, alcaldia, std::nullopt, Qt::Key_unknown, alcaldia, nullptr, QString()},
        {"nuevoInicio", true, &maturin, alcaldia, std::nullopt, Qt::Key_unknown, alcaldia, nullptr, QString()},
        {"otraRedTrasNuevoInicio", false, &varsen, hidro, std::nullopt, Qt::Key_unknown, hidro, nullptr, QString()},
        {"archivoAntiguoTrasNuevoInicio", true, &sinTocar, QString(), std::nullopt, Qt::Key_unknown, std::nullopt, nullptr,
         QString()},
        {"clienteBorrado", false, &varsen, hidro, QString(), Qt::Key_Return, QString(), nullptr, QString()},
        {"borradoTrasNuevoInicio", true, &varsen, QString(), std::nullopt, Qt::Key_unknown, QString(), nullptr,
         QString()},
        {"laPrimeraSigue", false, &maturin, alcaldia, std::nullopt, Qt::Key_unknown, alcaldia, nullptr, QString()},
        // The screen's own "Abrir" shows the client of the network it read.
        {"abrirEnLaPantalla", false, &maturin, alcaldia, std::nullopt, Qt::Key_unknown, alcaldia, &varsen, QString()},
        {"abrirEnLaPantallaTrasSalvar", false, &varsen, QString(), hidro, Qt::Key_Tab, hidro, &maturin, alcaldia},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        if (p.nuevoInicio) {
            ASSERT_NO_FATAL_FAILURE(NuevoInicio());
        }
        ASSERT_NO_FATAL_FAILURE(Abra(*p.archivo));
        const Mostrado visto = Sesion(p.tecleado, p.fin, p.otra);
        EXPECT_EQ(visto.alAbrir.toStdString(), p.mostrado.toStdString());
        EXPECT_EQ(visto.trasAbrirOtra.toStdString(), p.mostradoOtra.toStdString());
        for (const Pregunta& q : Guion().Preguntas)
            if (q.Clase == ClaseDialogo::Mensaje)
                ADD_FAILURE() << "asked: " << q.Encabezado.toStdString() << ": " << q.Texto.toStdString();
        EXPECT_FALSE(ElAcueducto().DatosAcueductoModificados);
        EXPECT_EQ(ClienteDelArchivo(*p.archivo), p.enArchivo);
    }
}

}  // namespace
