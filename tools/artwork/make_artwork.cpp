// Rerun: cmake -S tools/artwork -B /tmp/artwork-build -G Ninja && cmake --build /tmp/artwork-build &&
//        /tmp/artwork-build/make_artwork forms/pictures
//
// Paints the program's pictures (banner, message board, header strips, button glyphs, application icon)
// and writes them into the folder given on the command line. Everything is drawn here with QPainter, so
// the output only depends on Qt and the Liberation fonts.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cstdio>

namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");

// Sizes are in pixels, not points, so text fits its box whatever resolution the platform reports.
// Hinting is off, which keeps glyph shapes from being snapped to the pixel grid.
QFont MakeFont(const QString& family, int pixelSize, bool bold, bool italic = false) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// JPEG has no transparency, so the picture is made opaque first; 90 is the quality out of 100.
bool SaveJpeg(const QImage& image, const QString& path) {
    return image.convertToFormat(QImage::Format_RGB32).save(path, "JPG", 90);
}

// Classic glyph bitmaps are 24-bit, bottom-up, uncompressed BMP files.
bool SaveBmp24(const QImage& source, const QString& path) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    // BMP rows are padded to a multiple of 4 bytes. A width of 32 needs 96 bytes and stays at 96,
    // while a width of 33 needs 99 and becomes 100.
    const int rowBytes = (image.width() * 3 + 3) & ~3;
    const quint32 pixelBytes = quint32(rowBytes * image.height());
    QByteArray out;
    // Header numbers are written byte by byte, lowest first, so the file is the same on a machine
    // of either byte order.
    auto put16 = [&out](quint16 v) {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
    };
    auto put32 = [&out](quint32 v) {
        for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
    };
    out.append("BM");
    // Size of the whole file: for a strip of 32 by 16 pixels, 54 header bytes plus 96 * 16 = 1536
    // make 1590.
    put32(14 + 40 + pixelBytes);
    put32(0);
    // The pixels start right after the two headers, at byte 54, as 24-bit pictures carry no
    // palette here.
    put32(14 + 40);
    put32(40);
    put32(quint32(image.width()));
    // A positive height declares the rows bottom-up, which the loop below has to match.
    put32(quint32(image.height()));
    put16(1);
    put16(24);
    put32(0);  // BI_RGB
    put32(pixelBytes);
    // The unit is pixels per metre: 72 / 0.0254 is about 2835.
    put32(2835);  // 72 dpi
    put32(2835);
    put32(0);
    put32(0);
    // The last image row goes first, and each pixel is stored as blue, green, red.
    for (int y = image.height() - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int written = 0;
        for (int x = 0; x < image.width(); ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
            written += 3;
        }
        for (; written < rowBytes; ++written) out.append('\0');
    }
    QFile file(path);
    // A failed open or a short write both give false, which main reports.
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

// A lottery ball: coloured sphere with a white disc carrying the number, and a soft shadow below.
void DrawBall(QPainter& p, QPointF center, qreal radius, QColor color, const QString& number) {
    // Saved and restored so that the caller's pen, brush and font survive the call.
    p.save();
    p.setPen(Qt::NoPen);
    // The parts are painted from back to front, each covering some of the one before. With a
    // radius of 24 the shadow is centred 20.4 below the middle and reaches 8.4 up and down, so the
    // ball hides its upper part.
    QRadialGradient shadow(center + QPointF(2, radius * 0.9), radius);
    shadow.setColorAt(0, QColor(0, 0, 0, 90));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    p.drawEllipse(center + QPointF(2, radius * 0.85), radius * 1.05, radius * 0.35);

    // The light comes from the upper left: the gradient starts there, and its length of 1.4 radii
    // is shorter than the way to the opposite rim, about 1.53, so the lower right reaches the
    // darkest tone.
    QRadialGradient body(center - QPointF(radius * 0.35, radius * 0.4), radius * 1.4);
    body.setColorAt(0, color.lighter(170));
    body.setColorAt(0.45, color);
    body.setColorAt(1, color.darker(190));
    p.setBrush(body);
    p.drawEllipse(center, radius, radius);

    const qreal inner = radius * 0.58;
    QRadialGradient disc(center - QPointF(inner * 0.3, inner * 0.3), inner * 1.5);
    disc.setColorAt(0, QColor(255, 255, 255));
    disc.setColorAt(1, QColor(222, 226, 232));
    p.setBrush(disc);
    p.drawEllipse(center, inner, inner);

    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(center - QPointF(radius * 0.45, radius * 0.55), radius * 0.22, radius * 0.14);

    // The digits scale with the disc: radius 24 gives an inner radius of 13.92 and a font of 14
    // pixels, small enough for two digits.
    p.setFont(MakeFont(kSans, int(inner * 1.05), true));
    p.setPen(QColor(25, 35, 60));
    p.drawText(QRectF(center.x() - inner, center.y() - inner, 2 * inner, 2 * inner), Qt::AlignCenter, number);
    p.restore();
}

QImage MakeBanner() {
    QImage img(935, 80, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient base(0, 0, 935, 0);
    base.setColorAt(0, QColor(10, 36, 88));
    base.setColorAt(0.55, QColor(12, 62, 104));
    base.setColorAt(1, QColor(10, 96, 78));
    // A new image holds undefined pixels, so this opaque fill has to cover it before anything
    // translucent is laid on top.
    p.fillRect(img.rect(), base);
    // The upper half is lightened and the lower half darkened, with nothing added at the middle,
    // so the band looks slightly rounded.
    QLinearGradient shade(0, 0, 0, 80);
    shade.setColorAt(0, QColor(255, 255, 255, 28));
    shade.setColorAt(0.5, QColor(255, 255, 255, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 60));
    p.fillRect(img.rect(), shade);

    // Faint number grid behind the balls, a reminder of the 100-number card.
    p.setFont(MakeFont(kSans, 9, true));
    p.setPen(QColor(255, 255, 255, 22));
    // 5 rows of 20 give the numbers 00 to 99. The cells end at x 930 and y 79.5, just inside the
    // picture of 935 by 80.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 20; ++col)
            p.drawText(QRectF(470 + col * 23, 2 + row * 15.5, 23, 15.5), Qt::AlignCenter,
                       QString::asprintf("%02d", (row * 20 + col) % 100));

    // Sweeping light stripe across the middle.
    QPainterPath sweep;
    // The way back uses the same control points moved down by 16, so the stripe is 16 pixels high
    // at the right edge and narrows to a point at (300, 80).
    sweep.moveTo(300, 80);
    sweep.cubicTo(450, 20, 650, 70, 935, 10);
    sweep.lineTo(935, 26);
    sweep.cubicTo(650, 86, 450, 36, 300, 80);
    p.fillPath(sweep, QColor(255, 255, 255, 18));

    QFont title = MakeFont(kSans, 42, true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(title);
    // The dark copy lies 2 pixels to the right and below and has to come first, so that the white
    // letters cover it and leave only a shadow.
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(QPointF(26, 48), QStringLiteral("QUORVEL"));
    p.setPen(QColor(255, 255, 255));
    p.drawText(QPointF(24, 46), QStringLiteral("QUORVEL"));

    const qreal titleWidth = QFontMetricsF(title).horizontalAdvance(QStringLiteral("QUORVEL"));
    // The measured width includes the 3 pixels of letter spacing after the last letter; without
    // them the line ends with the word.
    p.fillRect(QRectF(24, 54, titleWidth - 3, 2), QColor(232, 190, 72));

    p.setFont(MakeFont(kSans, 15, false, true));
    p.setPen(QColor(205, 226, 240));
    p.drawText(QPointF(24, 73), QString::fromUtf8("Conferência e impressão de jogos de loteria"));

    const QColor colors[] = {QColor(230, 172, 30), QColor(215, 55, 55),  QColor(40, 150, 80),
                             QColor(40, 110, 210), QColor(236, 120, 30), QColor(140, 70, 180)};
    // Read with the same index as the colours, so both lists need one entry for each ball the loop
    // draws.
    const char* numbers[] = {"07", "13", "28", "41", "56", "93"};
    for (int i = 0; i < 6; ++i) {
        // The balls sit alternately at y 37 and 43. A step of 56 against a diameter of 48 leaves 8
        // pixels between neighbours, and the last ball ends at x 904.
        const qreal y = 40 + ((i % 2) ? 3 : -3);
        DrawBall(p, QPointF(600 + i * 56, y), 24, colors[i], QString::fromLatin1(numbers[i]));
    }

    // Painted last so that it covers the sweep and the shading on the two bottom rows.
    p.fillRect(QRect(0, 78, 935, 2), QColor(232, 190, 72));
    return img;
}

// A paper note pinned to the board, slightly turned.
void DrawNote(QPainter& p, QRectF rect, qreal angle, QColor paper, int step, const QString& heading,
              const QString& body) {
    // The origin moves to the middle of the note before the turn, so the note turns about its own
    // centre. Everything below is therefore placed relative to r, which is centred on (0, 0), and
    // not to rect.
    p.save();
    p.translate(rect.center());
    p.rotate(angle);
    const QRectF r(-rect.width() / 2, -rect.height() / 2, rect.width(), rect.height());

    p.setPen(Qt::NoPen);
    // Six almost transparent shapes, the largest first, add up to a shadow that is darkest near
    // the paper. Their offset shrinks from (5.6, 7.8) to (2.6, 3.8) as they get smaller.
    for (int i = 6; i >= 1; --i) {
        p.setBrush(QColor(40, 50, 40, 10));
        p.drawRoundedRect(
            r.translated(2 + i * 0.6, 3 + i * 0.8).adjusted(-i * 0.5, -i * 0.5, i * 0.5, i * 0.5), 4, 4);
    }
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, paper.lighter(106));
    g.setColorAt(1, paper.darker(104));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);

    // Step number in a small circle, then the heading and the explanation.
    const QRectF badge(r.left() + 14, r.top() + 23, 30, 30);
    p.setBrush(QColor(20, 60, 110));
    p.drawEllipse(badge);
    p.setPen(Qt::white);
    p.setFont(MakeFont(kSans, 17, true));
    p.drawText(badge, Qt::AlignCenter, QString::number(step));

    p.setPen(QColor(28, 40, 58));
    p.setFont(MakeFont(kSans, 19, true));
    // The text column starts 54 pixels in, to the right of the step number, and leaves 12 at the
    // right: 234 pixels for a note 300 wide.
    const QRectF headRect(r.left() + 54, r.top() + 22, r.width() - 66, 52);
    QRectF used;
    // The last argument receives the area the wrapped heading took up. The body starts 8 pixels
    // below it, so a heading of two lines pushes the body down instead of running into it.
    p.drawText(headRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, heading, &used);
    p.setPen(QColor(60, 70, 84));
    p.setFont(MakeFont(kSans, 15, false));
    // The height takes off 12: 8 for the gap above and 4 left free at the lower edge of the paper.
    p.drawText(QRectF(r.left() + 54, used.bottom() + 8, r.width() - 66, r.bottom() - used.bottom() - 12),
               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, body);

    // The pin.
    const QPointF pin(0, r.top() + 4);
    // The pin comes after the paper and the texts so that it lies on top. Its centre is 4 pixels
    // below the upper edge and its radius is 7, so it sticks out by 3.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(pin + QPointF(2, 3), 7, 7);
    QRadialGradient head(pin - QPointF(2, 2), 9);
    head.setColorAt(0, QColor(255, 150, 140));
    head.setColorAt(1, QColor(180, 30, 30));
    p.setBrush(head);
    p.drawEllipse(pin, 7, 7);
    p.restore();
}

QImage MakeMural() {
    QImage img(700, 508, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Frame and board surface.
    QLinearGradient frame(0, 0, 700, 508);
    frame.setColorAt(0, QColor(48, 78, 110));
    frame.setColorAt(1, QColor(28, 52, 80));
    // Fills the whole picture; the board painted over it leaves 12 pixels on each side visible as
    // the frame.
    p.fillRect(img.rect(), frame);
    const QRectF board(12, 12, 676, 484);
    QLinearGradient surface(0, 12, 0, 496);
    surface.setColorAt(0, QColor(238, 242, 236));
    surface.setColorAt(1, QColor(220, 230, 224));
    p.setPen(Qt::NoPen);
    p.setBrush(surface);
    p.drawRoundedRect(board, 6, 6);

    // Quiet speckle so the surface reads as a board and not as a flat fill.
    QRandomGenerator rng(20240611);
    // The generator has a fixed seed, so the speckle is the same on each run. Every dot takes x,
    // then y, then its colour from one sequence, so an added or moved call changes all the dots
    // after it.
    for (int i = 0; i < 2600; ++i) {
        const qreal x = board.left() + rng.bounded(board.width());
        const qreal y = board.top() + rng.bounded(board.height());
        p.setBrush(rng.bounded(2) ? QColor(120, 140, 130, 22) : QColor(255, 255, 255, 40));
        p.drawEllipse(QPointF(x, y), 0.9, 0.9);
    }
    p.setPen(QPen(QColor(0, 0, 0, 40), 2));
    p.setBrush(Qt::NoBrush);
    // Moved in by 1 pixel so that the 2-pixel pen stays within the board's edge.
    p.drawRoundedRect(board.adjusted(1, 1, -1, -1), 6, 6);

    p.setPen(QColor(24, 56, 96));
    p.setFont(MakeFont(kSerif, 36, true, true));
    p.drawText(QPointF(36, 62), QStringLiteral("Mural de recados"));
    p.setPen(QColor(90, 110, 120));
    p.setFont(MakeFont(kSans, 14, false, true));
    p.drawText(QPointF(38, 86), QString::fromUtf8("Como usar o programa, em quatro passos"));

    // Product badge at the top right.
    const QRectF badge(486, 30, 178, 46);
    p.setPen(Qt::NoPen);
    QLinearGradient badgeFill(badge.topLeft(), badge.topRight());
    badgeFill.setColorAt(0, QColor(10, 40, 92));
    badgeFill.setColorAt(1, QColor(10, 96, 78));
    p.setBrush(badgeFill);
    p.drawRoundedRect(badge, 8, 8);
    // The ball drawing accepts any short text, here a letter. Radius 15 in a badge 46 high leaves
    // 8 pixels above and below.
    DrawBall(p, QPointF(badge.left() + 24, badge.center().y()), 15, QColor(230, 172, 30),
             QStringLiteral("Q"));
    QFont brand = MakeFont(kSans, 24, true);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(brand);
    p.setPen(Qt::white);
    // The text area starts 44 pixels in, clear of the ball, which ends at 39.
    p.drawText(badge.adjusted(44, 0, -8, 0), Qt::AlignCenter, QStringLiteral("QUORVEL"));

    // The rows of notes are at least 26 pixels apart to leave room for the tilt: turning a note
    // 300 wide by 2 degrees moves its ends up or down by about 5 pixels.
    DrawNote(p, QRectF(36, 110, 300, 152), -2.0, QColor(255, 240, 160), 1,
             QString::fromUtf8("Marque o resultado na grade de números"),
             QString::fromUtf8("Clique nos números sorteados; um novo clique desmarca o número."));
    DrawNote(p, QRectF(364, 114, 300, 152), 1.6, QColor(200, 228, 250), 2,
             QString::fromUtf8("Abra ou digite a lista de jogos"),
             QString::fromUtf8("Um jogo por linha, dezenas com 2 dígitos e, no final, o sinal #."));
    DrawNote(p, QRectF(40, 296, 300, 152), 1.2, QColor(206, 240, 200), 3,
             QString::fromUtf8("Clique em Conferir"),
             QString::fromUtf8("Veja os acertos de cada jogo e o resumo de premiação."));
    DrawNote(p, QRectF(366, 292, 300, 152), -1.4, QColor(252, 214, 220), 4,
             QString::fromUtf8("Grave sua lista"),
             QString::fromUtf8("Use Gravar para guardar a lista de jogos num arquivo .txt."));

    // The line's box ends at y 492, 4 pixels above the lower edge of the board.
    p.setPen(QColor(80, 100, 110));
    p.setFont(MakeFont(kSans, 12, false));
    p.drawText(QRectF(12, 470, 676, 22), Qt::AlignCenter,
               QString::fromUtf8("QUORVEL  \u2022  Conferência e impressão de jogos de loteria"));
    return img;
}

// Both header strips are painted as one 935-pixel band and then cut, so the seam at x 791 matches.
// The window writes a black title over x 0..~200 and white text from x 208, hence light then dark.
QImage MakeHeaderBand() {
    QImage img(935, 37, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient light(0, 0, 0, 37);
    light.setColorAt(0, QColor(250, 251, 253));
    light.setColorAt(1, QColor(218, 226, 236));
    // The light tone goes over the full width first; the dark shape then covers the part to the
    // right of the slanted edge.
    p.fillRect(img.rect(), light);

    QPainterPath dark;
    // The left edge leans from x 204 at the top to 193 at the bottom, so the ground is already
    // dark where the white text starts at 208.
    dark.moveTo(204, 0);
    dark.lineTo(935, 0);
    dark.lineTo(935, 37);
    dark.lineTo(193, 37);
    dark.closeSubpath();
    // The gradient starts near the edge of the dark part, not at 0, so the stops divide the
    // visible stretch: 0.7 falls at about x 711.
    QLinearGradient across(190, 0, 935, 0);
    across.setColorAt(0, QColor(14, 44, 96));
    across.setColorAt(0.7, QColor(12, 58, 104));
    across.setColorAt(1, QColor(10, 84, 80));
    p.fillPath(dark, across);
    QLinearGradient gloss(0, 0, 0, 37);
    gloss.setColorAt(0, QColor(255, 255, 255, 30));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 0));
    gloss.setColorAt(1, QColor(0, 0, 0, 50));
    p.fillPath(dark, gloss);

    // Accent stripe along the slanted edge.
    QPainterPath stripe;
    // The right side of this shape is exactly the slanted edge of the dark part, and the left side
    // runs parallel 6 pixels away. If one is moved, the other has to follow.
    stripe.moveTo(198, 0);
    stripe.lineTo(204, 0);
    stripe.lineTo(193, 37);
    stripe.lineTo(187, 37);
    stripe.closeSubpath();
    p.fillPath(stripe, QColor(232, 190, 72));

    // Light line under the light part, fading out.
    QLinearGradient rule(0, 0, 190, 0);
    rule.setColorAt(0, QColor(20, 60, 110, 160));
    rule.setColorAt(1, QColor(20, 60, 110, 40));
    p.fillRect(QRectF(0, 35, 190, 2), rule);

    // Subtle ring pattern at the right end, fading in before the seam.
    p.setBrush(Qt::NoBrush);
    for (int col = 0; col < 14; ++col) {
        for (int row = 0; row < 3; ++row) {
            // The middle row is shifted by 6, half the step of 12, so the rings are staggered.
            const qreal x = 772 + col * 12 + (row % 2) * 6;
            const qreal y = 6 + row * 12.5;
            // The opacity grows from x 760 and is full, 30 of 255, from x 840 on. The first ring
            // at 772 gets int(4.5) = 4, so the pattern is already faintly there when it crosses
            // the seam at 791.
            const int alpha = int(qBound(0.0, (x - 760) / 80.0, 1.0) * 30);
            if (alpha <= 0 || x > 940) continue;
            p.setPen(QPen(QColor(255, 255, 255, alpha), 1.2));
            p.drawEllipse(QPointF(x, y), 4, 4);
        }
    }
    return img;
}

// Glyphs are drawn pixel by pixel (no smoothing) so no edge pixel mixes with the transparent colour.
const QColor kTransparent(255, 0, 255);

void Px(QImage& img, int x, int y, QColor c) { img.setPixelColor(x, y, c); }

// Both corners belong to the box: from (3, 5) to (5, 6) it is 3 pixels wide and 2 high. Nothing is
// clipped here, so callers keep to 0..15 on a 16-pixel glyph.
void Box(QImage& img, int x0, int y0, int x1, int y1, QColor c) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) Px(img, x, y, c);
}

// Takes inclusive corners like Box, so the same coordinates recolour the outermost pixels of a box
// drawn before.
void Frame(QImage& img, int x0, int y0, int x1, int y1, QColor c) {
    for (int x = x0; x <= x1; ++x) Px(img, x, y0, c), Px(img, x, y1, c);
    for (int y = y0; y <= y1; ++y) Px(img, x0, y, c), Px(img, x1, y, c);
}

// A page with a folded corner and a layout of blocks: a print model.
QImage ModelosGlyph() {
    QImage g(16, 16, QImage::Format_RGB32);
    g.fill(kTransparent);
    const QColor outline(60, 70, 90), paper(255, 255, 255), back(214, 222, 232), blue(40, 100, 200),
        line(150, 160, 175), fold(176, 188, 206);
    // Sheet behind, offset up and right.
    Box(g, 5, 0, 14, 11, back);
    Frame(g, 5, 0, 14, 11, outline);
    // Front sheet; its top-right corner is folded down, showing the sheet behind.
    Box(g, 1, 3, 11, 15, paper);
    // The front sheet replaces the pixels of the sheet behind where they overlap, so the sheet
    // behind has to be complete by now.
    Frame(g, 1, 3, 11, 15, outline);
    // Works on the 5 by 5 square in the upper right corner of the front sheet and overwrites part
    // of its outline. Above the diagonal the sheet behind shows, as at (9, 4) with dx 2 and dy 1.
    // The diagonal, the left column and the bottom row become the outline of the flap, and what is
    // left inside, such as (8, 6), is its surface.
    for (int y = 3; y <= 7; ++y)
        for (int x = 7; x <= 11; ++x) {
            const int dx = x - 7, dy = y - 3;
            if (dx > dy)
                Px(g, x, y, back);
            else if (dx == dy || x == 7 || y == 7)
                Px(g, x, y, outline);
            else
                Px(g, x, y, fold);
        }
    // Layout blocks: a header bar, a picture box and text lines.
    Box(g, 3, 5, 5, 6, blue);
    Box(g, 3, 9, 5, 11, QColor(230, 170, 40));
    Box(g, 7, 9, 9, 9, line);
    Box(g, 7, 11, 9, 11, line);
    Box(g, 3, 13, 9, 13, line);
    return g;
}

// A desk printer with a sheet going in at the top and one coming out at the front.
QImage ImprimirGlyph() {
    QImage g(16, 16, QImage::Format_RGB32);
    g.fill(kTransparent);
    const QColor outline(50, 55, 65), paper(255, 255, 255), body(176, 184, 196), bodyLight(214, 220, 228),
        bodyDark(120, 128, 142), slot(40, 44, 52), led(30, 190, 60), ink(80, 120, 200);
    // Sheet at the top.
    Box(g, 4, 0, 11, 5, paper);
    // The lowest row of this sheet, y 5, is overpainted by the body, which makes the sheet look as
    // if it went into the printer.
    Frame(g, 4, 0, 11, 5, outline);
    Box(g, 6, 2, 9, 2, ink);
    // Body.
    Box(g, 1, 5, 14, 11, body);
    Box(g, 2, 6, 13, 6, bodyLight);
    Box(g, 2, 10, 13, 10, bodyDark);
    Frame(g, 1, 5, 14, 11, outline);
    // The two upper corners are cleared again to round the body. This has to follow the outline,
    // which would otherwise fill them.
    Px(g, 1, 5, kTransparent), Px(g, 14, 5, kTransparent);
    Px(g, 2, 5, outline), Px(g, 13, 5, outline);
    Px(g, 1, 6, outline), Px(g, 14, 6, outline);
    Px(g, 12, 8, led);
    // The slot lies one row above the outgoing sheet, which starts at y 10 and covers the lower
    // middle of the body.
    Box(g, 3, 9, 12, 9, slot);
    // Sheet coming out at the front.
    Box(g, 3, 10, 12, 15, paper);
    Frame(g, 3, 10, 12, 15, outline);
    Box(g, 5, 12, 10, 12, ink);
    Box(g, 5, 14, 9, 14, QColor(150, 160, 175));
    return g;
}

// The disabled half: the same picture in light greys, keeping the transparent colour.
QImage Greyed(const QImage& normal) {
    QImage out = normal.copy();
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QColor c = out.pixelColor(x, y);
            // These pixels must keep their exact value; a grey in their place would no longer
            // match the transparent colour and would show as a background.
            if (c == kTransparent) continue;
            // A weighted brightness in whole numbers; the weights add up to 100, so the result
            // stays within 0..255.
            const int luma = (c.red() * 30 + c.green() * 59 + c.blue() * 11) / 100;
            // Squeezes the brightness into 128..228, so black turns mid grey and white a light
            // grey. The blue (40, 100, 200) has brightness 93 and becomes 128 + 36 = 164.
            const int v = 128 + luma * 100 / 255;
            out.setPixelColor(x, y, QColor(v, v, v));
        }
    return out;
}

// The normal picture goes on the left and the grey one on the right. Each must be 16 by 16:
// together they cover the strip, which starts out with undefined pixels.
QImage GlyphStrip(const QImage& normal) {
    QImage strip(32, 16, QImage::Format_RGB32);
    QPainter p(&strip);
    p.drawImage(0, 0, normal);
    p.drawImage(16, 0, Greyed(normal));
    return strip;
}

QImage MakeAppIcon() {
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    // The surroundings of the ball stay transparent, so the image needs an alpha channel and has
    // to be cleared before painting.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QPointF c(32, 31);
    p.setPen(Qt::NoPen);
    // The shadow reaches down to y 63 and so just fits into 64 rows; the ball, centred at y 31
    // with radius 28, ends at 59 and covers its upper part.
    QRadialGradient shadow(QPointF(33, 58), 24);
    shadow.setColorAt(0, QColor(0, 0, 0, 90));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    p.drawEllipse(QPointF(33, 58), 24, 5);

    // As with the lottery balls, the gradient starts up and to the left of the middle to suggest
    // light from there.
    QRadialGradient body(c - QPointF(10, 11), 40);
    body.setColorAt(0, QColor(120, 220, 170));
    body.setColorAt(0.45, QColor(16, 128, 96));
    body.setColorAt(1, QColor(8, 50, 82));
    p.setBrush(body);
    p.drawEllipse(c, 28, 28);

    QRadialGradient disc(c - QPointF(5, 5), 26);
    disc.setColorAt(0, Qt::white);
    disc.setColorAt(1, QColor(220, 228, 236));
    p.setBrush(disc);
    p.drawEllipse(c, 18, 18);

    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(c - QPointF(13, 15), 6, 3.5);

    p.setFont(MakeFont(kSans, 28, true));
    p.setPen(QColor(12, 44, 96));
    // The text box is the square around the white disc of radius 18, so the letter is centred on
    // the disc and not on the image.
    p.drawText(QRectF(c.x() - 18, c.y() - 18, 36, 36), Qt::AlignCenter, QStringLiteral("Q"));
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform when the application object is built, so this has to come first. It
    // lets the tool run without a display, and a value the user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object is built, because Qt takes the options it knows out of
    // argc and argv. Wrong usage exits with 2, a failure to write with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates missing parent folders.
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const QImage band = MakeHeaderBand();
    bool ok = true;
    // A failed picture is named and remembered, but the others are still written; the exit code
    // tells at the end whether all were saved.
    auto check = [&ok](bool saved, const char* name) {
        if (!saved) std::fprintf(stderr, "cannot write %s\n", name);
        ok = ok && saved;
    };
    check(SaveJpeg(MakeBanner(), dir.filePath("banner.jpg")), "banner.jpg");
    check(SaveJpeg(MakeMural(), dir.filePath("mural.jpg")), "mural.jpg");
    // The cuts meet without a gap or an overlap: 791 + 144 = 935, the full width of the band.
    check(SaveJpeg(band.copy(0, 0, 791, 37), dir.filePath("header_left.jpg")), "header_left.jpg");
    check(SaveJpeg(band.copy(791, 0, 144, 37), dir.filePath("header_right.jpg")), "header_right.jpg");
    check(SaveBmp24(GlyphStrip(ModelosGlyph()), dir.filePath("glyph_modelos.bmp")), "glyph_modelos.bmp");
    check(SaveBmp24(GlyphStrip(ImprimirGlyph()), dir.filePath("glyph_imprimir.bmp")), "glyph_imprimir.bmp");
    // PNG keeps the transparency, which neither of the two save helpers above would.
    check(MakeAppIcon().save(dir.filePath("app_icon.png"), "PNG"), "app_icon.png");
    return ok ? 0 : 1;
}
