// Saving and deleting catalogue entries: what each kind of entry may
// change, duplicate and out-of-range keys, the place of a new entry in key
// order, and writes that fail leaving the file and the recordset as they were.
#include "AyudaCatalogo.h"

#include "catalogue/EscrituraCatalogo.h"

#include <QImageReader>

#include <cmath>
#include <limits>

using namespace orv;
using orv::pruebas::BytesBmp;
using orv::pruebas::CatalogoPrueba;

namespace {

// Each test starts with the catalogue opened by Abra. Entries are built in memory, handed to
// SalveEntrada or EliminarEntrada, and then checked twice: by SQL against the file, and through
// the recordsets in bases, since the two must agree after a success as well as after a refusal.
class Guardado : public CatalogoPrueba {
protected:
    void SetUp() override {
        CatalogoPrueba::SetUp();
        Abra();
    }
    // The values fill Valores from index 0 in the order given, with no check on their number, so a
    // list must not be longer than that array. Fixtures take four (private total, private
    // cold/hot, public total, public cold/hot) and fittings one, the equivalent length. The key is
    // a double so that tests can pass fractions and NaN. Leaving the picture out gives a null
    // image, which is saved as no picture.
    static DatosEntrada Entrada(double clave, const QString& nombre, std::initializer_list<double> valores,
                                const QImage& foto = QImage()) {
        DatosEntrada d;
        d.Clave = clave;
        d.Nombre = nombre;
        int k = 0;
        for (double v : valores) d.Valores[k++] = v;
        d.Foto = foto;
        return d;
    }
    static QImage Imagen(const QColor& c) {
        // The sides differ so that swapped width and height would show. A new QImage holds
        // uninitialised pixels, so the fill is needed before any colour can be compared.
        QImage i(16, 12, QImage::Format_RGB32);
        i.fill(c);
        return i;
    }
};

}  // namespace

TEST_F(Guardado, AFixedFixtureChangesOnlyItsUnitsAndPicture) {
    // Read before the save by rowid and afterwards by key. Had the save taken key 99, the later
    // query would find no row and the comparison would fail.
    const QString antes = Filas("SELECT ClavePieza, NombrePieza FROM Piezas WHERE rowid = 7").join("");
    // For a fixed entry, the key 99 and the other name are ignored, not refused: the save still
    // succeeds and stays at position 7.
    const auto r = SalveEntrada(bases, TablaCatalogo::Piezas, false, 7,
                                Entrada(99, "OTRO NOMBRE", {1.25, 1, 2.5, 2}, Imagen(Qt::green)));
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    EXPECT_EQ(r.Posicion, 7);
    EXPECT_EQ(Filas("SELECT ClavePieza, NombrePieza FROM Piezas WHERE ClavePieza = 7").join(""), antes);
    EXPECT_EQ(Filas("SELECT PrivadoTotal, PrivadoFriaCaliente, PublicoTotal, PublicoFriaCaliente, ExisteFoto "
                    "FROM Piezas WHERE ClavePieza = 7"),
              QStringList({"1.25|1.0|2.5|2.0|1"}));
    // The stored picture is a whole BMP file, read back by Qt's own reader.
    QByteArray foto = Blob("SELECT Foto FROM Piezas WHERE ClavePieza = 7");
    // The buffer works on foto itself, so foto must outlive it. The reader opens the buffer on its
    // own.
    QBuffer b(&foto);
    QImageReader lector(&b);
    EXPECT_EQ(lector.format(), "bmp");
    const QImage leida = lector.read();
    EXPECT_EQ(leida.size(), QSize(16, 12));
    EXPECT_EQ(leida.pixelColor(5, 5), QColor(Qt::green));
    // An unchanged count shows that the row was updated in place and no second one was added.
    EXPECT_EQ(Filas("SELECT count(*) FROM Piezas"), QStringList({QString::number(PiezasPlantilla)}));
}

TEST_F(Guardado, EachKindOfFittingWritesWhatItMay) {
    // Automatic fitting 5: its picture only (here: removed).
    const QStringList antes5 =
        Filas("SELECT ClaveConexion, NombreConexion, LongitudEquivalente, Automatico FROM Conexiones WHERE ClaveConexion = 5");
    // With no image passed, the stored picture is removed. The key 40, the name and the 9.5 are
    // dropped without an error.
    ASSERT_TRUE(SalveEntrada(bases, TablaCatalogo::Conexiones, false, 5, Entrada(40, "X", {9.5})).Ok());
    EXPECT_EQ(Filas("SELECT ClaveConexion, NombreConexion, LongitudEquivalente, Automatico FROM Conexiones "
                    "WHERE ClaveConexion = 5"),
              antes5);
    EXPECT_EQ(Filas("SELECT ExisteFoto, Foto FROM Conexiones WHERE ClaveConexion = 5"), QStringList({"0|<null>"}));
    // Fitting 12: key, name (trimmed, upper case) and length; never automatic.
    Sql("UPDATE Conexiones SET Automatico = 1 WHERE ClaveConexion = 12");
    // The UPDATE above went straight to the file, so the table is opened again to let the
    // recordset see it. The flag is set to 1 first because otherwise the final 0 would prove
    // nothing about the save clearing it.
    AbrirTablaConexiones(bases);
    const auto r = SalveEntrada(bases, TablaCatalogo::Conexiones, false, 12,
                                Entrada(12, "   válvula de pie  ", {2.75}, Imagen(Qt::red)));
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(Filas("SELECT ClaveConexion, NombreConexion, LongitudEquivalente, Automatico, ExisteFoto FROM Conexiones "
                    "WHERE ClaveConexion = 12"),
              QStringList({"12|VÁLVULA DE PIE|2.75|0|1"}));
}

TEST_F(Guardado, ANewEntryTakesItsPlaceInKeyOrder) {
    // Key 40 goes in first so that 30 has to be placed before an existing entry instead of simply
    // at the end. The position argument is 0 because a new entry has none yet.
    ASSERT_TRUE(SalveEntrada(bases, TablaCatalogo::Piezas, true, 0, Entrada(40, "TINA", {1, 1, 1, 1})).Ok());
    const auto r = SalveEntrada(bases, TablaCatalogo::Piezas, true, 0, Entrada(30, "  lavamopas ", {2, 1, 3, 2}));
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.Posicion, 23);   // after the template's 1..22, before 40
    EXPECT_EQ(bases.TablaPiezas.RecordCount(), 24);
    // The save leaves the recordset on the new entry, so the name below is read without moving to
    // it.
    EXPECT_EQ(bases.TablaPiezas.AbsolutePosition(), 23);
    EXPECT_EQ(bases.TablaPiezas.Campo("NombrePieza").toString(), "LAVAMOPAS");
    bases.TablaPiezas.SetAbsolutePosition(24);
    EXPECT_EQ(bases.TablaPiezas.Campo("ClavePieza").toInt(), 40);
    EXPECT_EQ(Filas("SELECT ClavePieza, NombrePieza, ExisteFoto, Foto FROM Piezas WHERE ClavePieza = 30"),
              QStringList({"30|LAVAMOPAS|0|<null>"}));
}

TEST_F(Guardado, DuplicateKeysAreRefusedWhenCreatingAndWhenReKeying) {
    // The template ends at key 22, so keys 23 and 24 also stand at positions 23 and 24.
    ASSERT_TRUE(SalveEntrada(bases, TablaCatalogo::Piezas, true, 0, Entrada(23, "PRIMERA", {1, 1, 1, 1})).Ok());
    ASSERT_TRUE(SalveEntrada(bases, TablaCatalogo::Piezas, true, 0, Entrada(24, "SEGUNDA", {1, 1, 1, 1})).Ok());
    const QStringList antes = Filas("SELECT * FROM Piezas ORDER BY ClavePieza");

    // A refusal also brings back the name of the entry that holds the key, which the message
    // needs.
    auto r = SalveEntrada(bases, TablaCatalogo::Piezas, true, 0, Entrada(7, "NUEVA", {1, 1, 1, 1}));
    EXPECT_EQ(r.Resultado, ResultadoEscritura::ClaveDuplicada);
    EXPECT_EQ(r.NombreExistente, "FREGADERO");
    EXPECT_EQ(MensajeClaveDuplicada(TablaCatalogo::Piezas, 7, r.NombreExistente),
              "Clave de la Pieza = 7\nFREGADERO\nEsta Clave ya Existe en la Base de Datos!");
    // Entry 23 (position 23) re-keyed to 24, which entry SEGUNDA holds.
    r = SalveEntrada(bases, TablaCatalogo::Piezas, false, 23, Entrada(24, "PRIMERA", {5, 5, 5, 5}));
    EXPECT_EQ(r.Resultado, ResultadoEscritura::ClaveDuplicada);
    EXPECT_EQ(r.NombreExistente, "SEGUNDA");
    EXPECT_EQ(Filas("SELECT * FROM Piezas ORDER BY ClavePieza"), antes);
    // Keeping its own key, or taking a free one, goes through.
    EXPECT_TRUE(SalveEntrada(bases, TablaCatalogo::Piezas, false, 23, Entrada(23, "PRIMERA", {5, 5, 5, 5})).Ok());
    r = SalveEntrada(bases, TablaCatalogo::Piezas, false, 23, Entrada(50, "PRIMERA", {5, 5, 5, 5}));
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.Posicion, 24);   // now after SEGUNDA
    EXPECT_EQ(Filas("SELECT ClavePieza FROM Piezas WHERE ClavePieza > 21 ORDER BY ClavePieza"),
              QStringList({"22", "24", "50"}));
}

TEST_F(Guardado, KeysAndValuesOutOfRangeAreRefusedAndNothingIsWritten) {
    const QStringList antes = Filas("SELECT * FROM Piezas ORDER BY ClavePieza");
    // Both sides of the range 1 to 10000 are tried, then a fraction and NaN. NaN compares false
    // with everything, so a test for "below 1 or above 10000" alone would let it through.
    for (double clave : {0.0, -1.0, 10001.0, 32768.0, 70000.0, 2.5, std::nan("")}) {
        EXPECT_EQ(SalveEntrada(bases, TablaCatalogo::Piezas, true, 0, Entrada(clave, "X", {1, 1, 1, 1})).Resultado,
                  ResultadoEscritura::ClaveInvalida)
            << clave;
    }
    EXPECT_EQ(SalveEntrada(bases, TablaCatalogo::Piezas, true, 0, Entrada(30, "X", {1, -1, 1, 1})).Resultado,
              ResultadoEscritura::ValorInvalido);
    // Infinity is not negative, so a sign check alone would miss it.
    EXPECT_EQ(SalveEntrada(bases, TablaCatalogo::Piezas, true, 0, Entrada(30, "X", {1, std::numeric_limits<double>::infinity(), 1, 1})).Resultado,
              ResultadoEscritura::ValorInvalido);
    EXPECT_EQ(Filas("SELECT * FROM Piezas ORDER BY ClavePieza"), antes);
    EXPECT_EQ(bases.TablaPiezas.RecordCount(), PiezasPlantilla);
    // The message repeats the key as the text that was typed, comma included, not as a converted
    // number.
    EXPECT_EQ(MensajeClaveInvalida(TablaCatalogo::Conexiones, "70,000"),
              "Clave de la Conexión = 70,000\nLa Clave debe ser un Número Entero entre 1 y 10000!");
}

TEST_F(Guardado, AFailedWriteIsReportedAndLeavesFileAndRecordsetAsTheyWere) {
    ASSERT_TRUE(SalveEntrada(bases, TablaCatalogo::Piezas, true, 0, Entrada(23, "PRIMERA", {1, 1, 1, 1})).Ok());
    // Entry 23 has to be saved before writes are made to fail, because the edit and the deletion
    // below need it.
    FalleEscrituras("Piezas");
    const QStringList antes = Filas("SELECT * FROM Piezas ORDER BY ClavePieza");
    for (bool nuevo : {true, false}) {
        // Key 30 is free and 23 is the entry's own, so both pass the key checks and the failure
        // comes from the write itself.
        const auto r = SalveEntrada(bases, TablaCatalogo::Piezas, nuevo, 23, Entrada(nuevo ? 30 : 23, "X", {9, 9, 9, 9}));
        EXPECT_EQ(r.Resultado, ResultadoEscritura::Error) << nuevo;
        EXPECT_TRUE(r.Error.contains("disco lleno")) << r.Error.toStdString();
        EXPECT_NE(r.Numero, 0);
        // The Spanish reason alone, not followed by the engine's code.
        EXPECT_EQ(MensajeError(r), r.Error.trimmed());
        EXPECT_FALSE(MensajeError(r).endsWith(QStringLiteral(" %1").arg(r.Numero))) << MensajeError(r).toStdString();
    }
    const auto d = EliminarEntrada(bases, TablaCatalogo::Piezas, 23);
    EXPECT_EQ(d.Resultado, ResultadoEscritura::Error);
    EXPECT_EQ(Filas("SELECT * FROM Piezas ORDER BY ClavePieza"), antes);
    // A failed write must not leave its transaction open.
    EXPECT_FALSE(bases.BaseCatalogo.EnTransaccion());
    // The recordset still shows the file.
    ASSERT_EQ(bases.TablaPiezas.RecordCount(), 23);
    bases.TablaPiezas.SetAbsolutePosition(23);
    EXPECT_EQ(bases.TablaPiezas.Campo("NombrePieza").toString(), "PRIMERA");
    // Still the 1 first saved, not the 9 of the failed edit.
    EXPECT_EQ(bases.TablaPiezas.Campo("PrivadoTotal").toDouble(), 1.0);
}

TEST_F(Guardado, DeletingRefusesProtectedKeysAndRemovesOnlyTheRecordAtThePosition) {
    // Saved out of key order on purpose: by order of creation the 14th entry would be 25, by key
    // order it is 30, so deleting by the wrong order would show.
    for (int clave : {30, 25, 40}) {
        ASSERT_TRUE(SalveEntrada(bases, TablaCatalogo::Conexiones, true, 0,
                                 Entrada(clave, QStringLiteral("C%1").arg(clave), {1}))
                        .Ok());
    }
    // Fitting 12 may be edited but not deleted, so it is refused like the automatic ones.
    for (int pos : {1, 11, 12})
        EXPECT_EQ(EliminarEntrada(bases, TablaCatalogo::Conexiones, pos).Resultado, ResultadoEscritura::Protegida) << pos;
    // Positions 13, 14, 15 hold 25, 30, 40: deleting 14 removes 30.
    const auto r = EliminarEntrada(bases, TablaCatalogo::Conexiones, 14);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(Filas("SELECT ClaveConexion FROM Conexiones WHERE ClaveConexion > 12 ORDER BY 1"),
              QStringList({"25", "40"}));
    // 12 from the template plus 3 added less 1 deleted gives 14, and key 40 moves up from position
    // 15.
    ASSERT_EQ(bases.TablaConexiones.RecordCount(), 14);
    bases.TablaConexiones.SetAbsolutePosition(14);
    EXPECT_EQ(bases.TablaConexiones.Campo("ClaveConexion").toInt(), 40);
}
