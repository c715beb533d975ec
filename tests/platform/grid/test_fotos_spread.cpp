// Stored pictures in the grid's cells: a cell keeps the picture's bytes and
// asks the decoded pictures kept under their one bound for its image when
// it is drawn or read, so a grid of large pictures holds no image of its
// own; row operations carry each picture with its row.
#include "platform/DecodificacionImagen.h"
#include "platform/grid/Spread.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <malloc.h>

#include <functional>
#include <vector>

using namespace orv;

namespace {

// The bytes the process holds from its allocator now: a decoded picture
// kept by anyone, inside the bound or outside it, counts here.
qint64 BytesEnUso() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<qint64>(m.uordblks + m.hblkhd);
}

QColor ColorFila(int k) { return QColor((k * 37) & 255, (k * 71 + 40) & 255, (k * 113 + 90) & 255); }

QImage PinturaLlana(int ancho, int alto, const QColor& color) {
    QImage i(ancho, alto, QImage::Format_RGB32);
    i.fill(color);
    return i;
}

// The bound of the kept pictures for one test, restored after it.
class LimiteImagenes {
public:
    explicit LimiteImagenes(qint64 bytes) : antes_(ImagenesRecordadas::FijeLimite(bytes)) { ImagenesRecordadas::Olvidar(); }
    ~LimiteImagenes() {
        ImagenesRecordadas::FijeLimite(antes_);
        ImagenesRecordadas::Olvidar();
    }
    LimiteImagenes(const LimiteImagenes&) = delete;
    LimiteImagenes& operator=(const LimiteImagenes&) = delete;

private:
    qint64 antes_;
};

// A shown grid of one picture column (no headers), one row per picture.
struct GridDeFotos {
    Spread s;
    explicit GridDeFotos(int filas, int altoFila) {
        s.SetColHeaderRows(0);
        s.SetRowHeadersShow(false);
        s.SetMaxCols(2);
        s.SetMaxRows(filas);
        s.SetColWidth(1, 12);
        s.SetTypePicture(1, Todas, 1, Todas);
        s.SetRowHeight(Todas, altoFila);
        s.resize(320, 760);
        s.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&s));
        QApplication::processEvents();
    }
    QColor ColorEnCelda(const QImage& pantalla, int fila) const {
        const QRect r = s.CellRect(1, fila);
        EXPECT_FALSE(r.isEmpty()) << fila;
        return pantalla.pixelColor(r.center());
    }
};

}  // namespace

// Twelve large pictures shown at once with room kept for three: drawing
// them all leaves the decoded pictures within the bound, and the process
// holds no more than the bound and one picture for them; a picture dropped
// comes back whole, point for point, when it is read or drawn again.
TEST(FotosEnGrid, LargePicturesShownStayWithinTheBoundAndComeBackWhole) {
    constexpr int kFotos = 12, kAncho = 1200, kAlto = 900;
    const qint64 porFoto = PinturaLlana(kAncho, kAlto, Qt::black).sizeInBytes();
    LimiteImagenes limite(3 * porFoto);
    std::vector<QByteArray> bytes;
    for (int k = 1; k <= kFotos; ++k) bytes.push_back(CodifiqueBmp(PinturaLlana(kAncho, kAlto, ColorFila(k))));

    GridDeFotos g(kFotos, 14);
    ASSERT_FALSE(g.s.CellRect(1, kFotos).isEmpty()) << "every row in view";
    const qint64 antes = BytesEnUso();
    for (int k = 1; k <= kFotos; ++k) g.s.SetPicture(1, k, FotoGuardada(bytes[static_cast<size_t>(k - 1)]));
    const int decodificadasAntes = ImagenesRecordadas::Decodificadas();
    QImage pantalla = g.s.viewport()->grab().toImage();
    EXPECT_EQ(ImagenesRecordadas::Decodificadas() - decodificadasAntes, kFotos) << "each picture decoded to be drawn";
    for (int k = 1; k <= kFotos; ++k) EXPECT_EQ(g.ColorEnCelda(pantalla, k), ColorFila(k)) << k;
    EXPECT_LE(ImagenesRecordadas::Bytes(), 3 * porFoto);
    // What the drawn screen itself holds (its picture) is no decoded picture.
    const qint64 subida = BytesEnUso() - antes - pantalla.sizeInBytes();
    EXPECT_LE(subida, 3 * porFoto + porFoto) << "the grid holds decoded pictures outside the bound";

    // Row 1 was the first drawn: dropped since.  Read back, it is decoded
    // again to the very picture.
    int d = ImagenesRecordadas::Decodificadas();
    const QImage primera = g.s.GetPicture(1, 1);
    EXPECT_EQ(ImagenesRecordadas::Decodificadas(), d + 1);
    EXPECT_EQ(primera.convertToFormat(QImage::Format_RGB32), PinturaLlana(kAncho, kAlto, ColorFila(1)));
    EXPECT_LE(ImagenesRecordadas::Bytes(), 3 * porFoto);

    // Everything dropped: the screen drawn again (scrolled, uncovered) draws
    // each cell from its drawing at the cell's size, decoding nothing.
    ImagenesRecordadas::Olvidar();
    d = ImagenesRecordadas::Decodificadas();
    pantalla = g.s.viewport()->grab().toImage();
    EXPECT_EQ(ImagenesRecordadas::Decodificadas(), d) << "drawn again, every picture was decoded again";
    for (int k = 1; k <= kFotos; ++k) EXPECT_EQ(g.ColorEnCelda(pantalla, k), ColorFila(k)) << k;
    EXPECT_LE(BytesEnUso() - antes - 2 * pantalla.sizeInBytes(), porFoto);

    // Cells of another size: each picture is decoded again to be drawn.
    g.s.SetColWidth(1, 20);
    g.s.SetRowHeight(Todas, 16);
    ASSERT_FALSE(g.s.CellRect(1, kFotos).isEmpty());
    pantalla = g.s.viewport()->grab().toImage();
    EXPECT_EQ(ImagenesRecordadas::Decodificadas() - d, kFotos);
    for (int k = 1; k <= kFotos; ++k) EXPECT_EQ(g.ColorEnCelda(pantalla, k), ColorFila(k)) << k;
    EXPECT_LE(ImagenesRecordadas::Bytes(), 3 * porFoto);
}

// A stored picture is drawn into its cell as a picture set as it stands is
// drawn: scaled to fit, keeping its proportions, centred.
TEST(FotosEnGrid, AStoredPictureIsDrawnAsAPlainOne) {
    LimiteImagenes limite(ImagenesRecordadas::Limite());
    QImage franjas(90, 40, QImage::Format_RGB32);
    for (int y = 0; y < franjas.height(); ++y)
        for (int x = 0; x < franjas.width(); ++x) franjas.setPixel(x, y, x < 30 ? qRgb(200, 0, 0) : x < 60 ? qRgb(0, 150, 0) : qRgb(0, 0, 220));
    GridDeFotos g(2, 25);
    g.s.SetActiveCell(2, 2);   // no active cell's frame on either picture
    g.s.SetPicture(1, 1, franjas);
    g.s.SetPicture(1, 2, FotoGuardada(CodifiqueBmp(franjas)));
    const QImage pantalla = g.s.viewport()->grab().toImage();
    const QRect r1 = g.s.CellRect(1, 1), r2 = g.s.CellRect(1, 2);
    ASSERT_EQ(r1.size(), r2.size());
    EXPECT_EQ(pantalla.copy(r2), pantalla.copy(r1));
}

// A stored picture set in a cell stays a stored picture (its bytes are the
// very ones set); an empty one, or a plain picture, replaces it; a picture
// that cannot be read shows nothing.
TEST(FotosEnGrid, CellsKeepTheStoredPictureSet) {
    LimiteImagenes limite(ImagenesRecordadas::Limite());
    GridDeFotos g(4, 20);
    const QByteArray rojo = CodifiqueBmp(PinturaLlana(30, 20, Qt::red));
    g.s.SetPicture(1, 1, FotoGuardada(rojo));
    EXPECT_EQ(g.s.GetStoredPicture(1, 1).Bytes().constData(), rojo.constData());
    EXPECT_EQ(g.s.GetPicture(1, 1).pixelColor(5, 5), QColor(Qt::red));
    g.s.SetPicture(1, 1, QImage());
    EXPECT_TRUE(g.s.GetStoredPicture(1, 1).Vacia());
    EXPECT_TRUE(g.s.GetPicture(1, 1).isNull());

    g.s.SetPicture(1, 2, FotoGuardada(rojo));
    g.s.SetPicture(1, 2, PinturaLlana(10, 10, Qt::blue));
    EXPECT_TRUE(g.s.GetStoredPicture(1, 2).Vacia()) << "a plain picture replaces the stored one";
    EXPECT_EQ(g.s.GetPicture(1, 2).pixelColor(1, 1), QColor(Qt::blue));
    g.s.SetPicture(1, 2, FotoGuardada());
    EXPECT_TRUE(g.s.GetPicture(1, 2).isNull());

    g.s.SetPicture(1, 3, FotoGuardada(QByteArray("BM no es una imagen")));
    EXPECT_TRUE(g.s.GetPicture(1, 3).isNull());
    const QImage pantalla = g.s.viewport()->grab().toImage();
    EXPECT_EQ(g.ColorEnCelda(pantalla, 3), QColor(255, 255, 255)) << "nothing drawn";
}

// Each row operation carries the stored picture of a row with the row,
// still stored (the same bytes), as it carries everything else.
TEST(FotosEnGrid, RowOperationsCarryEachStoredPictureWithItsRow) {
    LimiteImagenes limite(ImagenesRecordadas::Limite());
    constexpr int kFilas = 6;
    std::vector<QByteArray> bytes;
    for (int k = 1; k <= kFilas; ++k) bytes.push_back(CodifiqueBmp(PinturaLlana(16, 12, ColorFila(k))));
    struct Caso {
        const char* nombre;
        std::function<bool(Spread&)> operacion;
        std::vector<int> filas;   // the row each row's picture came from (0: none)
    };
    const std::vector<Caso> casos = {
        {"insert one at 2", [](Spread& s) { return s.InsertRows(2, 1); }, {1, 0, 2, 3, 4, 5}},
        {"delete two at 2", [](Spread& s) { return s.DeleteRows(2, 2); }, {1, 4, 5, 6, 0, 0}},
        {"move 1-2 to 4", [](Spread& s) { return s.MoveRowRange(1, 2, 4); }, {0, 0, 3, 1, 2, 6}},
        {"swap 1-2 with 4-5", [](Spread& s) { return s.SwapRowRange(1, 2, 4); }, {4, 5, 3, 1, 2, 6}},
        {"sort by the key, descending", [](Spread& s) { return s.SortRows(1, kFilas, 2, false); }, {6, 5, 4, 3, 2, 1}},
        {"sort rows 2-5 ascending by a key set backwards",
         [](Spread& s) {
             for (int k = 1; k <= kFilas; ++k) s.SetInteger(2, k, 10 - k);
             return s.SortRows(2, 5, 2, true);
         },
         {1, 5, 4, 3, 2, 6}},
        {"clear rows 2-3", [](Spread& s) { s.ClearRange(1, 2, 1, 3); return true; }, {1, 0, 0, 4, 5, 6}},
        {"fewer rows, then as many again",
         [](Spread& s) { s.SetMaxRows(3); s.SetMaxRows(kFilas); return true; }, {1, 2, 3, 0, 0, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        GridDeFotos g(kFilas, 20);
        for (int k = 1; k <= kFilas; ++k) {
            g.s.SetPicture(1, k, FotoGuardada(bytes[static_cast<size_t>(k - 1)]));
            g.s.SetInteger(2, k, k);
        }
        ASSERT_TRUE(c.operacion(g.s));
        ImagenesRecordadas::Olvidar();   // every image is decoded anew from the bytes the cell holds
        const QImage pantalla = g.s.viewport()->grab().toImage();
        for (int k = 1; k <= kFilas; ++k) {
            const int de = c.filas[static_cast<size_t>(k - 1)];
            const FotoGuardada f = g.s.GetStoredPicture(1, k);
            if (de == 0) {
                EXPECT_TRUE(f.Vacia()) << "row " << k;
                EXPECT_TRUE(g.s.GetPicture(1, k).isNull()) << "row " << k;
                continue;
            }
            EXPECT_EQ(f.Bytes().constData(), bytes[static_cast<size_t>(de - 1)].constData()) << "row " << k;
            EXPECT_EQ(g.s.GetPicture(1, k).pixelColor(3, 3), ColorFila(de)) << "row " << k;
            EXPECT_EQ(g.ColorEnCelda(pantalla, k), ColorFila(de)) << "row " << k;
        }
    }
}
