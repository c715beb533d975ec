// Writing a picture to a file: both formats read back by Qt's own readers,
// the JPEG quality, transparency, and writes that cannot be made reported
// without leaving a file behind.
#include "pictures/ExportacionImagen.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// The test picture changes at each pixel, so a shifted, flipped or cropped copy would show. Red
// reaches 238 and green 178 without wrapping, while blue wraps at 256: pixel (60, 45) is red 120,
// green 90 and blue 2700 % 256 = 140.
QImage Degradado() {
    QImage img(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) % 256));
    return img;
}

}  // namespace

TEST(ExportacionImagen, BothFormatsReadBackAsTheWholePicture) {
    QTemporaryDir dir;
    const QImage img = Degradado();
    QString error;
    const QString bmp = dir.filePath("foto.bmp"), jpg = dir.filePath("foto.jpg");
    // ASSERT stops the test here if the write fails, since the checks below need the file.
    ASSERT_TRUE(ExporteImagen(img, bmp, FormatoExportacion::Bmp, 85, &error)) << error.toStdString();
    ASSERT_TRUE(ExporteImagen(img, jpg, FormatoExportacion::Jpeg, 85, &error)) << error.toStdString();
    QImageReader lb(bmp), lj(jpg);
    EXPECT_EQ(lb.format(), "bmp");
    EXPECT_EQ(lj.format(), "jpeg");
    const QImage rb = lb.read(), rj = lj.read();
    ASSERT_EQ(rb.size(), img.size());
    ASSERT_EQ(rj.size(), img.size());
    EXPECT_EQ(rb.pixel(37, 51), img.pixel(37, 51));   // a bitmap is exact
    const QColor a(rj.pixel(60, 45)), b(img.pixel(60, 45));
    // JPEG is lossy, so red may lie between 96 and 144 around 120, and green between 66 and 114
    // around 90. Blue is not compared: its jumps from 255 back to 0 are sharp edges that JPEG
    // smears.
    EXPECT_NEAR(a.red(), b.red(), 24);
    EXPECT_NEAR(a.green(), b.green(), 24);
    // No temporary file is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(ExportacionImagen, QualityChangesTheJpegAndIsKeptWithinItsRange) {
    QTemporaryDir dir;
    const QImage img = Degradado();
    const struct {
        int calidad;
        const char* nombre;
    } casos[] = {{10, "q10.jpg"}, {100, "q100.jpg"}, {1, "q1.jpg"}, {500, "q500.jpg"}};
    // The null error pointer is deliberate: a caller that wants no message may pass none. Each
    // write must succeed before sizes are compared, because QFileInfo gives 0 for a missing file
    // and two missing files would look equal.
    for (const auto& c : casos) ASSERT_TRUE(ExporteImagen(img, dir.filePath(c.nombre), FormatoExportacion::Jpeg, c.calidad, nullptr));
    auto tamano = [&](const char* n) { return QFileInfo(dir.filePath(n)).size(); };
    EXPECT_LT(tamano("q10.jpg"), tamano("q100.jpg"));
    EXPECT_EQ(tamano("q1.jpg"), tamano("q10.jpg"));     // below 10 writes as 10
    EXPECT_EQ(tamano("q500.jpg"), tamano("q100.jpg"));  // above 100 writes as 100
}

TEST(ExportacionImagen, TransparentPartsBecomeWhite) {
    QTemporaryDir dir;
    QImage img(10, 10, QImage::Format_ARGB32);
    // Qt::transparent is black with zero alpha, so merely dropping the alpha would give black;
    // white at (5, 5) shows that the picture was laid over a white ground.
    img.fill(Qt::transparent);
    img.setPixel(2, 2, qRgba(255, 0, 0, 255));
    ASSERT_TRUE(ExporteImagen(img, dir.filePath("t.bmp"), FormatoExportacion::Bmp, 85, nullptr));
    const QImage r(dir.filePath("t.bmp"));
    // QColor built from a pixel value ignores its alpha, so only the colours are compared.
    EXPECT_EQ(QColor(r.pixel(5, 5)), QColor(Qt::white));
    EXPECT_EQ(QColor(r.pixel(2, 2)), QColor(Qt::red));
}

TEST(ExportacionImagen, WritesThatCannotBeMadeAreReportedAndLeaveNothing) {
    QTemporaryDir dir;
    // A folder takes the name that the second case tries to write to.
    QDir(dir.path()).mkdir("carpeta");
    const QImage img = Degradado();
    const struct {
        const char* caso;
        QImage imagen;
        QString ruta;
    } casos[] = {
        {"carpeta que no existe", img, dir.filePath("no/existe/foto.jpg")},
        {"el nombre es una carpeta", img, dir.filePath("carpeta")},
        {"sin nombre", img, QString()},
        {"sin imagen", QImage(), dir.filePath("vacia.bmp")},
    };
    for (const auto& c : casos) {
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // check.
        QString error;
        EXPECT_FALSE(ExporteImagen(c.imagen, c.ruta, FormatoExportacion::Jpeg, 85, &error)) << c.caso;
        EXPECT_FALSE(error.isEmpty()) << c.caso;
    }
    // QDir::Files leaves out folders, so "carpeta" does not count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// The file's name tells the format it holds: the chosen format's extension
// is kept when typed, appended otherwise.
TEST(ExportacionImagen, TheNameTakesTheChosenFormatsExtension) {
    // Letter case is ignored and kept as typed, .jpg and .jpeg both serve for JPEG, a final dot is
    // not doubled, and the dot in the folder "v1.2" is not taken for an extension.
    const struct {
        const char* ruta;
        FormatoExportacion formato;
        const char* archivo;
    } casos[] = {
        {"/x/foto", FormatoExportacion::Jpeg, "/x/foto.jpg"},
        {"/x/foto", FormatoExportacion::Bmp, "/x/foto.bmp"},
        {"/x/foto.JPG", FormatoExportacion::Jpeg, "/x/foto.JPG"},
        {"/x/foto.jpeg", FormatoExportacion::Jpeg, "/x/foto.jpeg"},
        {"/x/foto.Bmp", FormatoExportacion::Bmp, "/x/foto.Bmp"},
        {"/x/x.png", FormatoExportacion::Jpeg, "/x/x.png.jpg"},
        {"/x/foto.JPG", FormatoExportacion::Bmp, "/x/foto.JPG.bmp"},
        {"/x/foto.bmp", FormatoExportacion::Jpeg, "/x/foto.bmp.jpg"},
        {"/x/foto.", FormatoExportacion::Bmp, "/x/foto.bmp"},
        {"/x/v1.2/plano", FormatoExportacion::Jpeg, "/x/v1.2/plano.jpg"},
    };
    for (const auto& c : casos) EXPECT_EQ(RutaConExtension(c.ruta, c.formato), c.archivo) << c.ruta;
}

// JPEG holds no side longer than 65,500 pixels: such a picture is refused
// with that reason (and nothing is written); a bitmap holds it.
TEST(ExportacionImagen, APictureTooTallForJpegIsRefusedWithItsReasonAndGoesAsBitmap) {
    QTemporaryDir dir;
    // One row over the limit, 65501, and only 8 pixels wide, so the picture takes about 2 MB.
    QImage alta(8, MaximoLadoJpeg + 1, QImage::Format_RGB32);
    alta.fill(QColor(20, 120, 60));
    QString error;
    EXPECT_FALSE(ExporteImagen(alta, dir.filePath("alta.jpg"), FormatoExportacion::Jpeg, 85, &error));
    EXPECT_TRUE(error.contains("8 x 65501")) << error.toStdString();
    EXPECT_TRUE(error.contains("JPG no puede guardar")) << error.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    ASSERT_TRUE(ExporteImagen(alta, dir.filePath("alta.bmp"), FormatoExportacion::Bmp, 85, &error)) << error.toStdString();
    QImageReader lector(dir.filePath("alta.bmp"));
    EXPECT_EQ(lector.size(), alta.size());
    // The limit is inclusive and applies to each side, not to the area; one side over it is enough
    // to refuse. Only sizes are passed, as a real picture this large would need some 17 GB.
    EXPECT_TRUE(CabeEnJpeg(QSize(MaximoLadoJpeg, MaximoLadoJpeg)));
    EXPECT_FALSE(CabeEnJpeg(QSize(MaximoLadoJpeg + 1, 1)));
}
