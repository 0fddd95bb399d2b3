/*
 * Draws each command picture with QPainter into a transparent 32-pixel square, with one private
 * function per picture, chosen by icon() through a switch. plate() paints a larger scene that
 * scales to any size it is given. All coordinates in the draw functions are pixels of that 32 by
 * 32 square.
 */
#include "widgets/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace Icons {

namespace {
// The side of each icon's pixmap; every draw function's coordinates assume it.
constexpr int kSize = 32;

void drawOpen(QPainter &p)
{
    p.setPen(QPen(QColor(120, 90, 20), 1.5));
    p.setBrush(QColor(230, 190, 80));
    p.drawRect(QRectF(3, 8, 22, 18));
    p.setBrush(QColor(250, 215, 110));
    QPolygonF flap;
    // The flap is a parallelogram, shifted right at its top edge, laid over the folder's body from
    // y = 13 down.
    flap << QPointF(8, 13) << QPointF(30, 13) << QPointF(25, 26) << QPointF(3, 26);
    p.drawPolygon(flap);
}

void drawNew(QPainter &p)
{
    p.setPen(QPen(QColor(70, 70, 70), 1.5));
    p.setBrush(Qt::white);
    QPolygonF sheet;
    sheet << QPointF(7, 3) << QPointF(20, 3) << QPointF(26, 9) << QPointF(26, 29) << QPointF(7, 29);
    p.drawPolygon(sheet);
    // Two lines mark the folded corner cut off between (20, 3) and (26, 9).
    p.drawLine(QPointF(20, 3), QPointF(20, 9));
    p.drawLine(QPointF(20, 9), QPointF(26, 9));
    p.setPen(QPen(QColor(60, 120, 200), 1.5));
    // Three text lines at y = 14, 19 and 24.
    for (int y = 14; y <= 24; y += 5)
        p.drawLine(QPointF(11, y), QPointF(22, y));
}

void drawSave(QPainter &p)
{
    p.setPen(QPen(QColor(20, 40, 90), 1.5));
    p.setBrush(QColor(50, 90, 170));
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 4, 14, 9));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(8, 18, 16, 10));
}

void drawBars(QPainter &p)
{
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(4, 28), QPointF(29, 28));
    p.drawLine(QPointF(4, 28), QPointF(4, 3));
    const QColor colours[] = {QColor(60, 150, 60), QColor(220, 160, 30), QColor(200, 60, 50)};
    const int heights[] = {14, 22, 9};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        // The bars stand on the axis at y = 28 and start at x = 7, 14.5 and 22, each 5.5 wide.
        // Heights of 14, 22 and 9 put their tops at y = 14, 6 and 19.
        p.drawRect(QRectF(7 + i * 7.5, 28 - heights[i], 5.5, heights[i]));
    }
    p.setPen(QPen(QColor(40, 40, 160), 1.5, Qt::DashLine));
    // The dashed line at y = 12 lies above the first and third bars' tops and crosses the middle
    // one.
    p.drawLine(QPointF(5, 12), QPointF(29, 12));
}

void drawPie(QPainter &p)
{
    const QRectF circle(3, 3, 26, 26);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(60, 120, 200));
    // Qt's pie angles are in sixteenths of a degree, counted counter-clockwise from three o'clock.
    // The slices span 90° to 290°, 290° to 390° (that is, 30°) and 30° to 90°: 200 + 100 + 60 =
    // 360, so together they fill the circle.
    p.drawPie(circle, 90 * 16, 200 * 16);
    p.setBrush(QColor(230, 170, 40));
    p.drawPie(circle, 290 * 16, 100 * 16);
    p.setBrush(QColor(90, 170, 80));
    p.drawPie(circle, 30 * 16, 60 * 16);
}

void drawApple(QPainter &p)
{
    p.setPen(QPen(QColor(120, 20, 20), 1.5));
    p.setBrush(QColor(210, 40, 40));
    QPainterPath apple;
    apple.moveTo(16, 10);
    // Four cubic curves run from the top dip at (16, 10) down the right side, through the two
    // lower lobes that meet at (16, 28), and up the left side back to the start.
    apple.cubicTo(24, 4, 32, 12, 27, 22);
    apple.cubicTo(24, 29, 19, 30, 16, 28);
    apple.cubicTo(13, 30, 8, 29, 5, 22);
    apple.cubicTo(0, 12, 8, 4, 16, 10);
    p.drawPath(apple);
    p.setPen(QPen(QColor(90, 60, 20), 2));
    // The stem rises from the dip, and the leaf is a small ellipse beside its top.
    p.drawLine(QPointF(16, 10), QPointF(18, 3));
    p.setPen(QPen(QColor(40, 120, 40), 1));
    p.setBrush(QColor(70, 160, 60));
    p.drawEllipse(QRectF(18, 3, 8, 4));
}

void drawPot(QPainter &p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(5, 12, 22, 15), 3, 3);
    p.drawRect(QRectF(3, 10, 26, 3));
    p.drawLine(QPointF(1, 16), QPointF(5, 16));
    p.drawLine(QPointF(27, 16), QPointF(31, 16));
    p.setPen(QPen(QColor(150, 150, 150), 1.2));
    // Three wisps, at x = 11, 16 and 21.
    for (int x = 11; x <= 21; x += 5) {
        QPainterPath steam;
        steam.moveTo(x, 8);
        steam.cubicTo(x - 3, 6, x + 3, 4, x, 1);
        // Without this the open path would be filled with the pot's brush, which is still set.
        p.setBrush(Qt::NoBrush);
        p.drawPath(steam);
    }
}

void drawHelp(QPainter &p)
{
    p.setPen(QPen(QColor(30, 80, 160), 1.5));
    p.setBrush(QColor(80, 140, 220));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    QFont font = p.font();
    font.setBold(true);
    // A pixel size keeps the mark fitted to the 32-pixel square whatever the screen's resolution.
    font.setPixelSize(20);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
}

void drawAdd(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 150, 60));
    p.drawRect(QRectF(13, 5, 6, 22));
    p.drawRect(QRectF(5, 13, 22, 6));
}

void drawEdit(QPainter &p)
{
    // The pencil is drawn upright about the origin, and the translated and rotated painter puts it
    // diagonally through the centre. The transform needs no restoring because icon() ends this
    // painter right after.
    p.translate(16, 16);
    p.rotate(45);
    p.setPen(QPen(QColor(80, 60, 20), 1));
    p.setBrush(QColor(240, 200, 60));
    p.drawRect(QRectF(-4, -13, 8, 20));
    p.setBrush(QColor(240, 210, 170));
    QPolygonF tip;
    tip << QPointF(-4, 7) << QPointF(4, 7) << QPointF(0, 14);
    p.drawPolygon(tip);
}

void drawConfirm(QPainter &p)
{
    // A 4-pixel pen with round caps and joins.
    p.setPen(QPen(QColor(40, 140, 50), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF tick;
    tick << QPointF(6, 17) << QPointF(13, 24) << QPointF(26, 8);
    p.drawPolyline(tick);
}

void drawClose(QPainter &p)
{
    p.setPen(QPen(QColor(190, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
}
} // namespace

QIcon icon(Picture picture)
{
    QPixmap pixmap(kSize, kSize);
    // A new pixmap's content is undefined, so it is cleared to transparent before any drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case Picture::Open: drawOpen(p); break;
    case Picture::New: drawNew(p); break;
    case Picture::Save: drawSave(p); break;
    case Picture::Bars: drawBars(p); break;
    case Picture::Pie: drawPie(p); break;
    case Picture::Products: drawApple(p); break;
    case Picture::Dishes: drawPot(p); break;
    case Picture::Help: drawHelp(p); break;
    case Picture::Add: drawAdd(p); break;
    case Picture::Edit: drawEdit(p); break;
    case Picture::Confirm: drawConfirm(p); break;
    case Picture::Close: drawClose(p); break;
    }
    // Painting is finished before the pixmap is copied into the icon.
    p.end();
    return QIcon(pixmap);
}

QPixmap plate(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(236, 244, 230));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    const QPointF centre(w / 2, h / 2);
    // The plate's radius is 0.42 of the shorter side; for 200 × 100 that gives r = 42, and every
    // later shape scales with r.
    const qreal r = qMin(w, h) * 0.42;
    p.setPen(QPen(QColor(170, 170, 170), 2));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, r, r);
    p.setBrush(QColor(248, 248, 248));
    p.drawEllipse(centre, r * 0.72, r * 0.72);
    // Fruit and vegetables on the plate.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 40, 40));
    p.drawEllipse(centre + QPointF(-r * 0.25, -r * 0.15), r * 0.2, r * 0.2);
    p.setBrush(QColor(240, 150, 30));
    p.drawEllipse(centre + QPointF(r * 0.22, -r * 0.2), r * 0.17, r * 0.17);
    p.setBrush(QColor(80, 160, 60));
    p.drawEllipse(centre + QPointF(0, r * 0.28), r * 0.3, r * 0.14);
    // Fork and knife beside it.
    p.setBrush(QColor(150, 150, 160));
    // The two bars start 1.25 r left and 1.17 r right of the centre and are 0.08 r wide, so they
    // end symmetrically at ±1.25 r. Each is 1.4 r tall and centred vertically.
    p.drawRoundedRect(QRectF(centre.x() - r * 1.25, centre.y() - r * 0.7, r * 0.08, r * 1.4), 3, 3);
    p.drawRoundedRect(QRectF(centre.x() + r * 1.17, centre.y() - r * 0.7, r * 0.08, r * 1.4), 3, 3);
    return pixmap;
}

} // namespace Icons
