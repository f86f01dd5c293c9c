// JPEG decoding with libjpeg. libjpeg reports errors through a callback that must not return; ours
// longjmps back to the step that called libjpeg, and the exception is thrown only after libjpeg's C frames
// are gone. Each step runs in its own small function whose locals are trivial, so the jump skips nothing
// that needs destroying.
#include "picture_loader.h"

#include <QFile>
#include <QFileInfo>
#include <csetjmp>
#include <cstdio>

#include "exceptions.h"

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;  // first member: libjpeg only knows this part
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Needs a jump buffer set by a function that is still running, since jumping into one that has
// returned is undefined. That is why each step below calls setjmp itself. The message is formatted
// before the jump and kept in the ErrorManager, where FailLibjpeg reads it.
void ErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (extraneous bytes, odd markers) do not stop the decoding and are not printed on stderr.
void OutputMessage(j_common_ptr) {}

// Memory source that treats running out of data as an error instead of libjpeg's usual padding with a
// fake end marker, so a truncated file is refused rather than shown half grey.
void InitSource(j_decompress_ptr) {}

// The whole picture is in the buffer from the start, so a request for more means the data ended
// too early. ERREXIT does not come back; the return only satisfies the signature.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
    ERREXIT(cinfo, JERR_INPUT_EOF);
    return FALSE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    // Checked before the subtraction, because bytes_in_buffer is unsigned and would wrap: skipping
    // 500 bytes with 200 left is an error.
    if (static_cast<size_t>(count) > src->bytes_in_buffer) ERREXIT(cinfo, JERR_INPUT_EOF);
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

// Once ReadHeader has run, cinfo points at err and source in this same object, so it must not be
// copied or moved. It lives in DecodeJpeg, outside the steps that are jumped out of, so its
// destructor runs on success and on a throw alike.
struct JpegDecoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    jpeg_source_mgr source{};
    bool created = false;

    ~JpegDecoder() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

bool ReadHeader(JpegDecoder& d, const QByteArray& data) {
    // The error handlers go in first because jpeg_create_decompress can already report an error.
    d.cinfo.err = jpeg_std_error(&d.err.pub);
    d.err.pub.error_exit = ErrorExit;
    d.err.pub.output_message = OutputMessage;
    // Gives 0 when the buffer is set and 1 when ErrorExit jumps back here.
    if (setjmp(d.err.jump)) return false;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    d.source.init_source = InitSource;
    d.source.fill_input_buffer = FillInputBuffer;
    d.source.skip_input_data = SkipInputData;
    d.source.resync_to_restart = jpeg_resync_to_restart;
    d.source.term_source = TermSource;
    d.source.next_input_byte = reinterpret_cast<const JOCTET*>(data.constData());
    d.source.bytes_in_buffer = static_cast<size_t>(data.size());
    // Set after jpeg_create_decompress, which clears the struct apart from a few fields such as
    // err. The source points into data, so data must outlive the decoding.
    d.cinfo.src = &d.source;
    jpeg_read_header(&d.cinfo, TRUE);
    return true;
}

bool StartDecompress(JpegDecoder& d, J_COLOR_SPACE outSpace) {
    if (setjmp(d.err.jump)) return false;
    // Belongs between the header, which sets a default output space, and the start, which fixes
    // it.
    d.cinfo.out_color_space = outSpace;
    jpeg_start_decompress(&d.cinfo);
    return true;
}

// bits must hold output_height rows of bytesPerLine bytes each.
bool ReadPixels(JpegDecoder& d, uchar* bits, qsizetype bytesPerLine) {
    if (setjmp(d.err.jump)) return false;
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        // Rows are found by the image's stride, which includes padding: 5 RGB pixels take 15 bytes
        // but QImage rows are 16 apart, so row 2 starts at byte 32. jpeg_read_scanlines advances
        // output_scanline, which ends the loop.
        JSAMPROW row = bits + static_cast<qsizetype>(d.cinfo.output_scanline) * bytesPerLine;
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    // Reads on to the end marker, so data cut off after the last row still fails.
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

[[noreturn]] void Fail(const QString& text) { throw EReadError(QStringToAnsi(text)); }

[[noreturn]] void FailJpeg(const QString& name, const QString& reason) {
    Fail(QString::fromUtf8("Imagem JPEG inválida: %1 (%2)").arg(name, reason));
}

[[noreturn]] void FailLibjpeg(const JpegDecoder& d, const QString& name) {
    FailJpeg(name, QString::fromLocal8Bit(d.err.message));
}

bool LooksLikeJpeg(const QByteArray& data) {
    // The cast matters where char is signed: 0xFF would otherwise compare as -1.
    return data.size() >= 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 && uchar(data[2]) == 0xFF;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data, const QString& nameForErrors) {
    if (data.isEmpty()) FailJpeg(nameForErrors, QString::fromUtf8("arquivo vazio"));
    JpegDecoder d;
    if (!ReadHeader(d, data)) FailLibjpeg(d, nameForErrors);

    const J_COLOR_SPACE space = d.cinfo.jpeg_color_space;
    // Tested before the start, so the message names the colour model instead of libjpeg's
    // conversion error.
    if (space == JCS_CMYK || space == JCS_YCCK)
        Fail(QString::fromUtf8("Imagem JPEG não suportada: %1 (cores CMYK)").arg(nameForErrors));
    const bool gray = space == JCS_GRAYSCALE;
    if (!StartDecompress(d, gray ? JCS_GRAYSCALE : JCS_RGB)) FailLibjpeg(d, nameForErrors);

    // output_width and output_height are valid only once decompression has started.
    QImage image(int(d.cinfo.output_width), int(d.cinfo.output_height),
                 gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (image.isNull())
        FailJpeg(nameForErrors, QString::fromUtf8("imagem grande demais: %1 × %2")
                                    .arg(d.cinfo.output_width)
                                    .arg(d.cinfo.output_height));
    if (!ReadPixels(d, image.bits(), image.bytesPerLine())) FailLibjpeg(d, nameForErrors);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage LoadPicture(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QString::fromUtf8("Não foi possível abrir a imagem: %1 (%2)").arg(fileName, file.errorString()));
    const QByteArray data = file.readAll();
    // readAll returns what it got even after an error, so the error state has to be asked for.
    if (file.error() != QFileDevice::NoError)
        Fail(QString::fromUtf8("Não foi possível ler a imagem: %1 (%2)").arg(fileName, file.errorString()));

    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // Either sign is enough: a JPEG named .bmp is still decoded, and a .jpg with other content is
    // refused by DecodeJpeg.
    if (LooksLikeJpeg(data) || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return DecodeJpeg(data, fileName);

    QImage image;
    const QByteArray format = suffix.toLatin1();
    if (!image.loadFromData(data, format.isEmpty() ? nullptr : format.constData()))
        Fail(QString::fromUtf8("Imagem inválida: %1").arg(fileName));
    return image;
}

QPixmap GlyphPixmap(const QImage& glyph, int numGlyphs, int index) {
    if (glyph.isNull() || numGlyphs < 1 || index < 0 || index >= numGlyphs) return QPixmap();
    // Rounds down: a strip 50 wide with 3 glyphs gives 16 each and leaves 2 columns unused. With
    // fewer columns than glyphs the width is 0, which is caught next.
    const int width = glyph.width() / numGlyphs;
    if (width < 1) return QPixmap();
    // Taken from the whole strip, not from the single glyph, so all its images share one
    // transparent colour. Alpha is masked out of the comparison.
    const QRgb transparent = glyph.pixel(0, glyph.height() - 1) & RGB_MASK;
    QImage part = glyph.copy(index * width, 0, width, glyph.height()).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            if ((line[x] & RGB_MASK) == transparent) line[x] = 0;
    }
    return QPixmap::fromImage(part);
}
