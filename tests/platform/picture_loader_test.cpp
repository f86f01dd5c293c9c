/*
 * Checks that JPEG bytes and picture files decode to the expected sizes and colours, that bad
 * input raises EReadError naming the file, and that glyph strips are cut into pixmaps with a
 * transparent background. Many of the pictures are drawn in memory, encoded by Qt and handed to
 * DecodeJpeg, LoadPicture or GlyphPixmap; others are read from the repository, found relative to
 * this source file. Colours that went through JPEG are compared with a tolerance, while BMP and
 * drawn glyph colours must match exactly.
 */
#include "picture_loader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>

#include "exceptions.h"

namespace {

// Fixture JPEGs are written with Qt's own encoder, which the loader itself never uses.
QByteArray EncodeJpeg(const QImage& image, int quality = 95) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. A failed
    // encode is thus reported here as well as by the decoding that follows.
    EXPECT_TRUE(image.save(&buffer, "JPG", quality));
    return bytes;
}

// Four flat quadrants: red, green / blue, white.
QImage Quadrants() {
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            QRgb c = y < 24 ? (x < 32 ? qRgb(220, 30, 30) : qRgb(30, 200, 40))
                            : (x < 32 ? qRgb(30, 40, 210) : qRgb(250, 250, 250));
            image.setPixel(x, y, c);
        }
    return image;
}

// Offset of the first frame header (SOF0 or SOF2): marker, length, precision, height, width, components.
qsizetype FrameHeader(const QByteArray& jpeg) {
    // Starts past the two-byte start marker. Counted from i, the length is at 2, the precision at
    // 4, the height at 5 and 6, the width at 7 and 8, and the component count at 9, so the bound i
    // + 9 keeps that last byte readable.
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && (uchar(jpeg[i + 1]) == 0xC0 || uchar(jpeg[i + 1]) == 0xC2)) return i;
    return -1;
}

int FrameComponents(const QByteArray& jpeg) {
    const qsizetype at = FrameHeader(jpeg);
    return at < 0 ? -1 : uchar(jpeg[at + 9]);
}

// The tolerance covers the three colour channels; alpha must be exactly 255, so a decoder that
// leaves the pixels transparent fails even when the colours are right.
void ExpectNear(QRgb actual, QRgb expected, int tolerance, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(qRed(actual), qRed(expected), tolerance);
    EXPECT_NEAR(qGreen(actual), qGreen(expected), tolerance);
    EXPECT_NEAR(qBlue(actual), qBlue(expected), tolerance);
    EXPECT_EQ(qAlpha(actual), 255);
}

// Returns the message of the EReadError that the action throws. Without an exception it records a
// failure and returns an empty string, which also fails the callers' contains and startsWith
// checks. Another type of exception passes through and fails the test by itself.
QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EReadError& e) {
        return AnsiToQString(e.Message());
    }
    ADD_FAILURE() << "no EReadError";
    return {};
}

// Goes up two folders from tests/platform to the repository root. If the compiler was given a
// relative path in __FILE__, the result is relative too and depends on the working directory.
QString RepositoryFile(const char* relative) {
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../../") + relative);
}

TEST(PictureLoader, DecodesColourJpegRegions) {
    const QImage image = DecodeJpeg(EncodeJpeg(Quadrants()), QStringLiteral("quadrants.jpg"));
    ASSERT_EQ(image.size(), QSize(64, 48));
    // Both formats lack an alpha channel, so pixel() reports alpha 255 for them, as ExpectNear
    // requires.
    EXPECT_TRUE(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_RGB888);
    // The samples keep away from the edges at x = 32 and y = 24, where JPEG blends neighbouring
    // colours. With subsampled chroma a block can span 16 pixels, so rows 16 to 31 may mix two
    // quadrants; rows 10 and 38 lie outside them.
    ExpectNear(image.pixel(12, 10), qRgb(220, 30, 30), 14, "top left");
    ExpectNear(image.pixel(50, 10), qRgb(30, 200, 40), 14, "top right");
    ExpectNear(image.pixel(12, 38), qRgb(30, 40, 210), 14, "bottom left");
    ExpectNear(image.pixel(50, 38), qRgb(250, 250, 250), 14, "bottom right");
}

TEST(PictureLoader, DecodesGrayscaleJpeg) {
    QImage gray(40, 20, QImage::Format_Grayscale8);
    gray.fill(60);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) gray.scanLine(y)[x] = 200;
    const QByteArray bytes = EncodeJpeg(gray);
    // Makes sure that Qt wrote a one-component file; with three components the test would pass
    // without ever decoding a grayscale JPEG.
    ASSERT_EQ(FrameComponents(bytes), 1);

    const QImage image = DecodeJpeg(bytes, QStringLiteral("gray.jpg"));
    ASSERT_EQ(image.size(), QSize(40, 20));
    // Grey has no chroma to lose, hence the tighter tolerance of 6. The edge at x = 20 falls
    // inside the 8-pixel block from 16 to 23, and both samples lie in other blocks.
    ExpectNear(image.pixel(6, 10), qRgb(60, 60, 60), 6, "dark half");
    ExpectNear(image.pixel(33, 10), qRgb(200, 200, 200), 6, "light half");
}

TEST(PictureLoader, BrokenJpegDataThrowsEReadErrorWithTheName) {
    const QByteArray good = EncodeJpeg(Quadrants());
    const qsizetype frame = FrameHeader(good);
    // FrameHeader gives -1 when it finds nothing, and the writes below would then hit the wrong
    // bytes.
    ASSERT_GT(frame, 0);
    QByteArray zeroHeight = good;
    // The height is stored in two bytes, high then low, so both must be cleared to make it zero.
    zeroHeight[frame + 5] = zeroHeight[frame + 6] = '\0';
    struct Case {
        const char* name;
        QByteArray data;
    };
    // The PNG case passes its length of 16 because its NUL bytes would otherwise end the string
    // early. libjpeg itself merely warns when pixel data or the end marker is missing and fills in
    // the rest, so the truncated cases require the loader to turn that into an error.
    const std::vector<Case> cases = {
        {"empty", QByteArray()},
        {"png bytes", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"text", QByteArray("01 02 03 04 05 06")},
        {"only the start marker", good.left(2)},
        {"cut inside the header", good.left(120)},
        {"cut inside the pixels", good.left(good.size() / 2)},
        {"end marker missing", good.left(good.size() - 2)},
        {"zero height in the frame header", zeroHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name differs from case to case, so the prefix check below proves that the message
        // carries the name passed in.
        const QString name = QStringLiteral("figura_%1.jpg").arg(QString::fromLatin1(c.name));
        const QString message = ErrorOf([&] { DecodeJpeg(c.data, name); });
        EXPECT_TRUE(message.startsWith(QString::fromUtf8("Imagem JPEG inválida: ") + name))
            << message.toStdString();
    }
    // The reason libjpeg gives is passed on.
    EXPECT_TRUE(ErrorOf([] { DecodeJpeg("hello world", "x.jpg"); }).contains("Not a JPEG file"));
}

TEST(PictureLoader, LoadPictureReadsJpegAndOtherFormats) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString jpegPath = dir.filePath("quadrants.jpg");
    {
        // The enclosing block destroys f, which flushes and closes the file before LoadPicture
        // opens it.
        QFile f(jpegPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(EncodeJpeg(Quadrants()));
    }
    const QImage jpeg = LoadPicture(jpegPath);
    ASSERT_EQ(jpeg.size(), QSize(64, 48));
    ExpectNear(jpeg.pixel(50, 10), qRgb(30, 200, 40), 14, "jpeg file");

    const QString bmpPath = dir.filePath("quadrants.bmp");
    ASSERT_TRUE(Quadrants().save(bmpPath, "BMP"));
    const QImage bmp = LoadPicture(bmpPath);
    ASSERT_EQ(bmp.size(), QSize(64, 48));
    // BMP loses nothing, so the colour must match exactly; the mask leaves out the alpha byte,
    // which depends on the image format.
    EXPECT_EQ(bmp.pixel(12, 38) & RGB_MASK, qRgb(30, 40, 210) & RGB_MASK);
}

TEST(PictureLoader, LoadPictureErrorsNameTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath("nao_existe.jpg");
    EXPECT_TRUE(ErrorOf([&] { LoadPicture(missing); }).contains(missing));

    const QString badPng = dir.filePath("quebrada.png");
    {
        QFile f(badPng);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    EXPECT_TRUE(ErrorOf([&] { LoadPicture(badPng); }).contains(badPng));

    const QString emptyJpeg = dir.filePath("vazia.jpg");
    {
        // Opening for writing and closing at once leaves a file of zero bytes.
        QFile f(emptyJpeg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(ErrorOf([&] { LoadPicture(emptyJpeg); }).contains(emptyJpeg));
}

TEST(PictureLoader, CommittedPicturesHaveTheirLayoutSizes) {
    struct Case {
        const char* file;
        QSize size;
    };
    const std::vector<Case> cases = {
        {"forms/pictures/banner.jpg", {935, 80}},       {"forms/pictures/mural.jpg", {700, 508}},
        {"forms/pictures/header_left.jpg", {791, 37}},  {"forms/pictures/header_right.jpg", {144, 37}},
        {"forms/pictures/glyph_modelos.bmp", {32, 16}}, {"forms/pictures/glyph_imprimir.bmp", {32, 16}},
        {"forms/pictures/app_icon.png", {64, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = RepositoryFile(c.file);
        // Separates a missing file or a wrong base path from a picture that fails to decode.
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        EXPECT_EQ(LoadPicture(path).size(), c.size);
    }

    // The banner carries a picture, not a flat fill.
    const QImage banner = LoadPicture(RepositoryFile("forms/pictures/banner.jpg"));
    // Starts from the opposite extremes so that the first sample sets both. A step of 4 over 935 x
    // 80 pixels takes 234 x 20 = 4680 samples, enough to see the range of brightness.
    int minGray = 255, maxGray = 0;
    for (int y = 0; y < banner.height(); y += 4)
        for (int x = 0; x < banner.width(); x += 4) {
            const int g = qGray(banner.pixel(x, y));
            minGray = std::min(minGray, g);
            maxGray = std::max(maxGray, g);
        }
    EXPECT_GT(maxGray - minGray, 120);

    // The window writes black text on the header's left part and white text from x 208.
    const QImage header = LoadPicture(RepositoryFile("forms/pictures/header_left.jpg"));
    // Both samples sit at mid-height of the 37 rows. The left one must be light enough for black
    // text and the one at x 400 dark enough for white.
    EXPECT_GT(qGray(header.pixel(60, 18)), 190);
    EXPECT_LT(qGray(header.pixel(400, 18)), 90);
}

// Glyph strip of two: a red square on magenta, then a grey square on magenta.
QImage TwoGlyphStrip() {
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(qRgb(255, 0, 255));
    // The squares cover 4 to 11 in both directions within their own 16-pixel cell, so every cell
    // corner stays magenta. In strip coordinates the grey one starts at x = 20.
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) {
            strip.setPixel(x, y, qRgb(200, 0, 0));
            strip.setPixel(16 + x, y, qRgb(150, 150, 150));
        }
    return strip;
}

TEST(PictureLoader, GlyphPixmapCutsAndMakesTheCornerColourTransparent) {
    const QImage strip = TwoGlyphStrip();
    // A pixmap may come back in a premultiplied format; converting to plain ARGB32 makes the alpha
    // and colour comparisons below independent of it.
    const QImage normal = GlyphPixmap(strip, 2, 0).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage disabled = GlyphPixmap(strip, 2, 1).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(normal.size(), QSize(16, 16));
    ASSERT_EQ(disabled.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(normal.pixel(0, 15)), 0);
    EXPECT_EQ(qAlpha(normal.pixel(15, 0)), 0);
    // qRgb sets alpha to 255, so this checks that the icon's pixel is opaque as well as red.
    EXPECT_EQ(normal.pixel(5, 5), qRgb(200, 0, 0));
    EXPECT_EQ(qAlpha(disabled.pixel(2, 2)), 0);
    EXPECT_EQ(disabled.pixel(5, 5), qRgb(150, 150, 150));

    // A single-image strip is the whole picture.
    EXPECT_EQ(GlyphPixmap(strip, 1, 0).size(), QSize(32, 16));
    // An index outside the strip, a count of zero and a null image give a null pixmap, not an
    // exception; the zero count must be caught before the width is divided by it.
    for (int index : {-1, 2}) EXPECT_TRUE(GlyphPixmap(strip, 2, index).isNull()) << index;
    EXPECT_TRUE(GlyphPixmap(strip, 0, 0).isNull());
    EXPECT_TRUE(GlyphPixmap(QImage(), 2, 0).isNull());
}

TEST(PictureLoader, CommittedGlyphsHaveTransparentBackgroundAndVisibleIcon) {
    for (const char* file : {"forms/pictures/glyph_modelos.bmp", "forms/pictures/glyph_imprimir.bmp"}) {
        SCOPED_TRACE(file);
        const QImage strip = LoadPicture(RepositoryFile(file));
        for (int index = 0; index < 2; ++index) {
            const QImage glyph =
                GlyphPixmap(strip, 2, index).toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(glyph.size(), QSize(16, 16));
            // Counts the fully opaque pixels of the 256 in a cell. More than 60 means that the
            // icon was not made transparent along with its background, and fewer than 256 that
            // some background was removed.
            int opaque = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) opaque += qAlpha(glyph.pixel(x, y)) == 255;
            EXPECT_EQ(qAlpha(glyph.pixel(0, 15)), 0);
            EXPECT_GT(opaque, 60);
            EXPECT_LT(opaque, 256);
        }
    }
}

}  // namespace
