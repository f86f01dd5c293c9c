// Pictures of the forms: JPEG through libjpeg, other formats (BMP, PNG) through QImage, and the
// classic glyph strips of the buttons.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

// Decodes a baseline or progressive JPEG (grayscale or colour) into an RGB32 image. Broken, truncated,
// empty or non-JPEG data throws EReadError naming nameForErrors; CMYK pictures are refused the same way.
QImage DecodeJpeg(const QByteArray& data, const QString& nameForErrors);

// Reads a picture file or Qt resource (":/forms/pictures/banner.jpg"). JPEG data, recognised by its
// start or by a .jpg/.jpeg name, goes through DecodeJpeg. Missing or unreadable files throw EReadError.
QImage LoadPicture(const QString& fileName);

// Image `index` of a strip of `numGlyphs` equal-width glyphs, with the colour of the strip's bottom-left
// pixel made transparent. A null pixmap when the strip is empty or index is out of range.
QPixmap GlyphPixmap(const QImage& glyph, int numGlyphs, int index);
