// Draws the four background pictures of the menu printouts (an A4 sheet each) into the
// folder given as the only argument. They are pale so that the printed text stays legible,
// and leave the middle of the sheet nearly white.
//
// Usage: zoda-backgrounds <folder>

#include "reports/MenuBackgrounds.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>

#include <cstdio>

namespace {

// A4 at 150 dots per inch.
constexpr int kWidth = 1240;
// The A4 sizes at 150 dpi are 210 mm × 150 / 25.4 ≈ 1240.2 px and 297 mm ≈ 1753.9 px, rounded to
// whole pixels.
constexpr int kHeight = 1754;
constexpr double kDotsPerMm = 150.0 / 25.4;

// Converts millimetres to pixels at about 5.906 px per mm, so mm(6) ≈ 35.4 px.
double mm(double value)
{
    return value * kDotsPerMm;
}

// Works on a copy, so the constant colours passed in keep their own alpha.
QColor withAlpha(const QColor &color, int alpha)
{
    QColor c = color;
    c.setAlpha(alpha);
    return c;
}

// 1: leaves along a green frame.
void drawLeaves(QPainter &p)
{
    const QColor green(120, 180, 110);
    // Two nested rounded frames sit 6 mm and 9 mm in from the edge; the inner one is thinner and
    // paler.
    p.setPen(QPen(withAlpha(green, 150), mm(1.2)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(mm(6), mm(6), kWidth - 2 * mm(6), kHeight - 2 * mm(6)), mm(8), mm(8));
    p.setPen(QPen(withAlpha(green, 90), mm(0.5)));
    p.drawRoundedRect(QRectF(mm(9), mm(9), kWidth - 2 * mm(9), kHeight - 2 * mm(9)), mm(6), mm(6));

    // A fixed seed means every generation draws the same leaves.
    QRandomGenerator random(1);
    // Each leaf is drawn in its own translated and rotated coordinates. restore() undoes that, so
    // the next leaf starts from sheet coordinates again.
    auto leaf = [&](QPointF centre, double angle, double size) {
        p.save();
        p.translate(centre);
        p.rotate(angle);
        QPainterPath path;
        path.moveTo(-size, 0);
        path.quadTo(0, -size * 0.55, size, 0);
        path.quadTo(0, size * 0.55, -size, 0);
        // shade lies between 150 and 209, so red is 90 to 149, green is 190 to 249 and blue is 70
        // to 129.
        const int shade = 150 + int(random.bounded(60));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(shade - 60, shade + 40 > 255 ? 255 : shade + 40, shade - 80, 70));
        p.drawPath(path);
        p.setPen(QPen(withAlpha(green.darker(130), 80), mm(0.3)));
        p.drawLine(QPointF(-size * 0.9, 0), QPointF(size * 0.9, 0));
        p.restore();
    };
    // Sprays of leaves in the corners and along the left edge.
    for (int i = 0; i < 26; ++i) {
        // t runs from 0 to 1 in steps of 1/25, so the 26 leaves are spread evenly from 20 mm below
        // the top to 20 mm above the bottom. They are jittered 4 to 14 mm in from the left edge,
        // turned between -60 and 59 degrees, and sized 5 mm plus up to 4 mm.
        const double t = i / 25.0;
        leaf(QPointF(mm(4) + random.bounded(int(mm(10))), mm(20) + t * (kHeight - mm(40))),
             -60 + random.bounded(120), mm(5) + random.bounded(int(mm(4))));
    }
    // Both right-hand corners get a rosette of nine leaves turned 0, 40, …, 320 degrees, each
    // moved up to 8 mm from the corner point.
    for (const QPointF corner : {QPointF(kWidth - mm(18), mm(18)), QPointF(kWidth - mm(18), kHeight - mm(18))})
        for (int i = 0; i < 9; ++i)
            leaf(corner + QPointF(random.bounded(int(mm(16))) - mm(8), random.bounded(int(mm(16))) - mm(8)),
                 i * 40.0, mm(6));
}

// 2: blue waves over the top and the bottom of the sheet.
void drawWaves(QPainter &p)
{
    const QColor blue(90, 150, 210);
    for (int band = 0; band < 2; ++band) {
        for (int k = 0; k < 5; ++k) {
            QPainterPath wave;
            // Band 0 hangs its waves 4, 8, …, 20 mm below the top edge; band 1 mirrors them above
            // the bottom edge. Each wave is longer, higher and fainter than the last: amplitude
            // 2.5 to 4.9 mm, wavelength 38 to 66 mm, alpha 120 down to 48. A phase of k radians
            // offsets the waves from one another.
            const double base = band == 0 ? mm(4 + 4 * k) : kHeight - mm(4 + 4 * k);
            const double amplitude = mm(2.5 + k * 0.6);
            const double length = mm(38 + 7 * k);
            wave.moveTo(0, base);
            // The sine is sampled every 4 px, giving 311 points per wave.
            for (int x = 0; x <= kWidth; x += 4)
                wave.lineTo(x, base + amplitude * qSin(2 * M_PI * x / length + k));
            p.setPen(QPen(withAlpha(blue, 120 - 18 * k), mm(1.0)));
            p.setBrush(Qt::NoBrush);
            p.drawPath(wave);
        }
        // The wash fades from alpha 60 at the sheet edge to transparent 30 mm inward, so the
        // middle stays white.
        QLinearGradient wash(0, band == 0 ? 0 : kHeight, 0, band == 0 ? mm(30) : kHeight - mm(30));
        wash.setColorAt(0, withAlpha(blue, 60));
        wash.setColorAt(1, withAlpha(blue, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(wash);
        p.drawRect(QRectF(0, band == 0 ? 0 : kHeight - mm(30), kWidth, mm(30)));
    }
}

// 3: a checked tablecloth border.
void drawCheckedBorder(QPainter &p)
{
    const QColor red(215, 90, 80);
    const double stripe = mm(5);
    const double border = mm(15);
    const QRectF inner(border, border, kWidth - 2 * border, kHeight - 2 * border);
    p.setPen(Qt::NoPen);
    // One translucent brush serves every stripe, so overlapping rectangles add up and the
    // crossings come out darker.
    p.setBrush(withAlpha(red, 45));
    // Vertical and horizontal stripes, drawn only in the border; where they cross the colour deepens.
    for (double x = 0; x < kWidth; x += 2 * stripe) {
        p.drawRect(QRectF(x, 0, stripe, border));
        p.drawRect(QRectF(x, kHeight - border, stripe, border));
    }
    for (double y = 0; y < kHeight; y += 2 * stripe) {
        p.drawRect(QRectF(0, y, border, stripe));
        p.drawRect(QRectF(kWidth - border, y, border, stripe));
    }
    // These horizontal stripes lie inside the top and bottom borders and cross the vertical
    // stripes drawn above, forming the check. The loop below does the same for the left and right
    // borders.
    for (double y = 0; y < border; y += 2 * stripe) {
        p.drawRect(QRectF(border, y, inner.width(), stripe));
        p.drawRect(QRectF(border, kHeight - border + y, inner.width(), stripe));
    }
    for (double x = 0; x < border; x += 2 * stripe) {
        p.drawRect(QRectF(x, border, stripe, inner.height()));
        p.drawRect(QRectF(kWidth - border + x, border, stripe, inner.height()));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(red, 130), mm(0.8)));
    p.drawRect(inner);
}

// 4: pastel dots scattered round the edges, thinning towards the middle.
void drawDots(QPainter &p)
{
    const QColor colours[] = {QColor(240, 170, 80), QColor(120, 190, 220), QColor(230, 130, 160),
                              QColor(150, 200, 120), QColor(190, 150, 220)};
    QRandomGenerator random(4);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 900; ++i) {
        // Whole-pixel positions are used, since bounded() is given integers.
        const double x = random.bounded(kWidth);
        const double y = random.bounded(kHeight);
        // Distance from the nearest edge, as a share of the narrow half of the sheet.
        const double edge = std::min(std::min(x, kWidth - x), std::min(y, kHeight - y)) / (kWidth / 2.0);
        // A dot is skipped with probability edge × 3.2, so from edge ≥ 1/3.2 (about 194 px,
        // roughly 33 mm from the nearest edge) none is drawn. At 100 px from an edge, edge ≈
        // 0.161, so about half the dots there are skipped.
        if (random.generateDouble() < edge * 3.2)
            continue;
        // The radius is 1 mm plus 0 to 16 px, because int(mm(3)) is 17.
        const double radius = mm(1) + random.bounded(int(mm(3)));
        p.setBrush(withAlpha(colours[random.bounded(5)], 70 + int(random.bounded(50))));
        p.drawEllipse(QPointF(x, y), radius, radius);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 200, 200, 140), mm(0.5), Qt::DashLine));
    p.drawRoundedRect(QRectF(mm(12), mm(12), kWidth - 2 * mm(12), kHeight - 2 * mm(12)), mm(4), mm(4));
}

bool write(const QString &folder, int pattern, void (*draw)(QPainter &))
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The density is stored in the PNG so that the picture maps to A4 when printed.
    image.setDotsPerMeterX(int(kDotsPerMm * 1000));
    image.setDotsPerMeterY(int(kDotsPerMm * 1000));
    {
        // The painter lives in its own scope so that painting ends before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    const QString path = QDir(folder).filePath(Reports::menuBackgroundFileName(pattern));
    // On failure this returns false after naming the path on stderr. main then stops, and earlier
    // pictures stay written.
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath also succeeds when the folder already exists, and it creates any missing parents.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    void (*const patterns[Reports::kMenuBackgroundCount])(QPainter &) = {drawLeaves, drawWaves, drawCheckedBorder,
                                                                         drawDots};
    // Pattern numbers are 1-based and index the table at pattern − 1, so the file for pattern 1 is
    // drawn with drawLeaves.
    for (int pattern = 1; pattern <= Reports::kMenuBackgroundCount; ++pattern)
        if (!write(folder, pattern, patterns[pattern - 1]))
            return 1;
    return 0;
}
