/*
 * Paints the program's pictures at run time, so no image files are loaded here. The public
 * functions at the end make a pixmap with Blank, open a painter on it and pass it to the drawing
 * helpers. Most helpers work in fractions of the given size, while toolbar glyphs use fixed
 * coordinates on a 24x24 grid. Later shapes cover earlier ones, so the order of calls decides what
 * is in front. Apart from DrawCard, helpers that change the pen or brush leave it changed, and the
 * next step sets its own.
 */
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace pictures {
namespace {

// A new pixmap has undefined content, so it is filled before anyone paints on it.
QPixmap Blank(QSize size, const QColor& fill = Qt::transparent) {
    QPixmap pixmap(size);
    pixmap.fill(fill);
    return pixmap;
}

// A motion card seen from above: board, DSP, connector, four axis sockets.
void DrawCard(QPainter& p, const QRectF& r) {
    // Saved and restored because the card changes the pen, brush, font and render hints of a
    // painter that its caller may go on using.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(10, 60, 20), r.width() / 120));
    p.setBrush(QColor(30, 120, 60));
    p.drawRoundedRect(r, r.width() / 40, r.width() / 40);
    // edge connector
    p.setBrush(QColor(220, 180, 60));
    const qreal pinW = r.width() / 40;
    for (int i = 0; i < 24; ++i)
        p.drawRect(QRectF(r.left() + r.width() * 0.15 + i * pinW * 1.5, r.bottom() - r.height() * 0.08, pinW,
                          r.height() * 0.08));
    // processor
    p.setBrush(QColor(35, 35, 40));
    const QRectF chip(r.left() + r.width() * 0.38, r.top() + r.height() * 0.25, r.width() * 0.24, r.height() * 0.36);
    p.drawRect(chip);
    p.setPen(QColor(200, 200, 200));
    // The size is in points and cut to a whole number: the toolbar card, 14 high, gets 1. Below a
    // height of 12 it would be 0, for which Qt takes its default size, far too large for the chip.
    p.setFont(QFont("Sans", int(r.height() / 12)));
    p.drawText(chip, Qt::AlignCenter, "DSP");
    // axis sockets
    p.setPen(QPen(QColor(10, 60, 20), 1));
    // The sockets start at 12, 29, 46 and 63 percent of the height, and the last ends at 75, above
    // the connector at 92.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(r.left() + r.width() * 0.06, r.top() + r.height() * (0.12 + i * 0.17), r.width() * 0.18,
                          r.height() * 0.12));
    }
    p.restore();
}

// A sky from top to horizon.
void DrawSky(QPainter& p, const QRect& r, QColor top, QColor horizon) {
    // Both ends of the gradient share the left edge, which makes the colour change from top to
    // bottom only.
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, top);
    sky.setColorAt(1, horizon);
    p.fillRect(r, sky);
}

// A range of hills across the picture, its ridge a sum of waves.
void DrawRidge(QPainter& p, QSize size, double base, double height, double waves, double phase, QColor color) {
    // base and height are fractions of the picture's height, and y grows downwards, so a positive
    // wave lifts the ridge. The weights 0.6 and 0.4 add up to 1, which keeps the line within base
    // plus or minus height: 0.55 and 0.18 stay between 0.37 and 0.73. waves is the number of full
    // periods of the first sine across the width.
    QPainterPath ridge;
    // The outline starts at the bottom left and comes back along the bottom, so the fill covers
    // everything under the ridge and hides what was painted there before.
    ridge.moveTo(0, size.height());
    for (int x = 0; x <= size.width(); x += 2) {
        const double t = double(x) / size.width();
        const double y = base - height * (0.6 * std::sin(t * waves * 2 * std::numbers::pi + phase) +
                                          0.4 * std::sin(t * waves * 5.3 + phase * 2));
        ridge.lineTo(x, y * size.height());
    }
    ridge.lineTo(size.width(), size.height());
    ridge.closeSubpath();
    p.fillPath(ridge, color);
}

void DrawSun(QPainter& p, QPointF centre, qreal radius, QColor color) {
    // The glow reaches 2.5 radii, so its stop at 0.4 falls on the rim of the disc: 0.4 * 2.5 = 1.
    // From there it fades out.
    QRadialGradient glow(centre, radius * 2.5);
    glow.setColorAt(0, color);
    glow.setColorAt(0.4, color.lighter(120));
    glow.setColorAt(1, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 2.5, radius * 2.5);
    // The plain disc goes on last, over the brighter middle of the glow.
    p.setBrush(color);
    p.drawEllipse(centre, radius, radius);
}

void Mountains(QPainter& p, QSize s) {
    DrawSky(p, {QPoint(), s}, QColor(90, 150, 220), QColor(200, 225, 245));
    // Painted from far to near: each further ridge sits lower and covers the foot of the one
    // behind it.
    DrawRidge(p, s, 0.55, 0.18, 1.3, 0.4, QColor(120, 130, 160));
    DrawRidge(p, s, 0.7, 0.12, 2.1, 1.7, QColor(70, 110, 90));
    DrawRidge(p, s, 0.85, 0.06, 3.0, 0.2, QColor(40, 90, 50));
}

void Sunset(QPainter& p, QSize s) {
    DrawSky(p, {QPoint(), s}, QColor(70, 40, 110), QColor(250, 150, 70));
    // The sun reaches down to 0.62 + 0.08 = 0.70 of the height. The sea, painted afterwards from
    // 0.65, cuts it off at the horizon.
    DrawSun(p, QPointF(s.width() * 0.5, s.height() * 0.62), s.height() * 0.08, QColor(255, 210, 90));
    QLinearGradient sea(QPointF(0, s.height() * 0.65), QPointF(0, s.height()));
    sea.setColorAt(0, QColor(60, 60, 120));
    sea.setColorAt(1, QColor(20, 20, 60));
    p.fillRect(QRectF(0, s.height() * 0.65, s.width(), s.height() * 0.35), sea);
    p.setPen(QPen(QColor(255, 200, 120, 160), 2));
    // Reflections on the water, shorter towards the viewer: the half width falls from 0.12 to 0.05
    // of the picture while y goes from 0.68 to 0.925.
    for (int i = 0; i < 8; ++i) {
        const qreal y = s.height() * (0.68 + i * 0.035);
        const qreal half = s.width() * (0.12 - i * 0.01);
        p.drawLine(QPointF(s.width() * 0.5 - half, y), QPointF(s.width() * 0.5 + half, y));
    }
}

void Forest(QPainter& p, QSize s) {
    DrawSky(p, {QPoint(), s}, QColor(150, 200, 230), QColor(230, 240, 220));
    DrawRidge(p, s, 0.75, 0.05, 1.0, 0.0, QColor(90, 140, 70));
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 14; ++i) {
        const qreal x = s.width() * (0.03 + i * 0.07);
        // The sine varies the heights without a random source, so the picture is the same on each
        // run. The trees stand between 0.30 and 0.45 of the height tall.
        const qreal h = s.height() * (0.3 + 0.15 * std::abs(std::sin(i * 1.7)));
        const qreal ground = s.height() * 0.9;
        QPolygonF tree{QPointF(x, ground - h), QPointF(x - h * 0.22, ground), QPointF(x + h * 0.22, ground)};
        p.setPen(Qt::NoPen);
        // Red rises slowly from tree to tree, and green cycles through 90, 105 and 120, so that
        // neighbours stand out from each other.
        p.setBrush(QColor(20 + i * 3, 90 + (i % 3) * 15, 40));
        p.drawPolygon(tree);
    }
    p.fillRect(QRectF(0, s.height() * 0.9, s.width(), s.height() * 0.1), QColor(60, 100, 40));
}

void Desert(QPainter& p, QSize s) {
    DrawSky(p, {QPoint(), s}, QColor(60, 130, 210), QColor(250, 230, 190));
    DrawSun(p, QPointF(s.width() * 0.8, s.height() * 0.2), s.height() * 0.06, QColor(255, 245, 200));
    DrawRidge(p, s, 0.7, 0.08, 0.8, 2.0, QColor(220, 170, 100));
    DrawRidge(p, s, 0.85, 0.07, 1.4, 0.7, QColor(200, 140, 80));
}

void Lake(QPainter& p, QSize s) {
    DrawSky(p, {QPoint(), s}, QColor(110, 170, 230), QColor(220, 235, 250));
    DrawRidge(p, s, 0.5, 0.12, 1.6, 2.5, QColor(90, 120, 100));
    QLinearGradient water(QPointF(0, s.height() * 0.55), QPointF(0, s.height()));
    water.setColorAt(0, QColor(80, 140, 190));
    water.setColorAt(1, QColor(30, 80, 130));
    // The water covers the hills from 0.55 down, which gives them a straight shoreline.
    p.fillRect(QRectF(0, s.height() * 0.55, s.width(), s.height() * 0.45), water);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    // The foot of the mast, from which both the sail and the hull are measured. The hull runs from
    // 0.03 of the width left of it to 0.07 right of it.
    const QPointF boat(s.width() * 0.35, s.height() * 0.7);
    p.drawPolygon(QPolygonF{boat, boat + QPointF(0, -s.height() * 0.12), boat + QPointF(s.width() * 0.06, 0)});
    p.setBrush(QColor(120, 60, 30));
    p.drawRect(QRectF(boat.x() - s.width() * 0.03, boat.y(), s.width() * 0.1, s.height() * 0.02));
}

using Painter = void (*)(QPainter&, QSize);
// LandscapeCount and Landscape both go by the size of this array. A new scene needs its entry and
// a larger count: a count above the number of entries would leave null pointers that Landscape
// calls.
constexpr std::array<Painter, 5> kLandscapes{&Mountains, &Sunset, &Forest, &Desert, &Lake};

void Flower(QPainter& p, QPointF centre, qreal radius, QColor petal) {
    p.setPen(Qt::NoPen);
    p.setBrush(petal);
    // Six petals, 60 degrees apart. Their centres lie 0.8 radii from the middle and from each
    // other, less than twice their own 0.55, so they overlap. The whole flower reaches 1.35 times
    // the radius.
    for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3;
        p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * radius * 0.8, radius * 0.55, radius * 0.55);
    }
    // The heart comes last to cover the inner ends of the petals, which begin 0.25 radii from the
    // middle.
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(centre, radius * 0.45, radius * 0.45);
}

// One toolbar glyph on a 24x24 grid.
void DrawGlyph(QPainter& p, Glyph g) {
    const QColor ink(30, 50, 90);
    const QColor paper(250, 250, 245);
    const QColor accent(200, 60, 40);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen that the cases and the page and window helpers start from. A case that needs another
    // one sets it and does not put it back, since the painter serves a single glyph.
    p.setPen(QPen(ink, 1.5));
    // A sheet with three text lines at the quarters of its height: for a top of 3 and a height of
    // 18 they lie at 7.5, 12 and 16.5.
    auto page = [&](QRectF r) {
        p.setBrush(paper);
        p.drawRect(r);
        for (int i = 1; i < 4; ++i)
            p.drawLine(QPointF(r.left() + 3, r.top() + i * r.height() / 4),
                       QPointF(r.right() - 3, r.top() + i * r.height() / 4));
    };
    auto window = [&](QRectF r) {
        p.setBrush(paper);
        p.drawRect(r);
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 3), ink);
    };
    auto letter = [&](const QString& text, QColor color) {
        QFont f("Sans");
        // Three characters or more get the smaller size to fit the 24 pixels.
        f.setPixelSize(text.size() > 2 ? 8 : 12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(color);
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, text);
    };
    switch (g) {
    case Glyph::New: page({5, 3, 14, 18}); break;
    case Glyph::Open:
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF{{2, 7}, {9, 7}, {11, 9}, {21, 9}, {21, 20}, {2, 20}});
        break;
    case Glyph::Save:
    case Glyph::SaveAs:
        p.setBrush(QColor(60, 90, 160));
        p.drawRect(QRectF(3, 3, 18, 18));
        p.fillRect(QRectF(7, 4, 10, 6), paper);
        // Both save glyphs share the disk; this one adds a coloured stroke on top.
        if (g == Glyph::SaveAs) {
            p.setPen(QPen(accent, 2));
            p.drawLine(QPointF(12, 20), QPointF(22, 10));
        }
        break;
    case Glyph::Cut:
        p.drawEllipse(QPointF(7, 18), 3, 3);
        p.drawEllipse(QPointF(17, 18), 3, 3);
        p.drawLine(QPointF(9, 16), QPointF(17, 3));
        p.drawLine(QPointF(15, 16), QPointF(7, 3));
        break;
    case Glyph::Copy:
        // The pages are filled, so the second hides the corner of the first.
        page({3, 3, 12, 14});
        page({9, 7, 12, 14});
        break;
    case Glyph::Paste:
        p.setBrush(QColor(170, 120, 70));
        p.drawRect(QRectF(3, 4, 14, 17));
        page({10, 9, 11, 13});
        break;
    case Glyph::Cascade:
        // Back to front: each window covers part of the one before it.
        window({2, 2, 13, 11});
        window({6, 6, 13, 11});
        window({10, 10, 12, 11});
        break;
    case Glyph::TileVertical:
        window({2, 3, 9, 18});
        window({13, 3, 9, 18});
        break;
    case Glyph::TileHorizontal:
        window({3, 2, 18, 9});
        window({3, 13, 18, 9});
        break;
    case Glyph::Axis:
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        p.setBrush(accent);
        p.drawEllipse(QPointF(14, 12), 4, 4);
        break;
    case Glyph::Coordinate:
        p.drawLine(QPointF(4, 20), QPointF(4, 3));
        p.drawLine(QPointF(4, 20), QPointF(21, 20));
        p.setPen(QPen(accent, 2));
        // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock. From 90
        // degrees over another 90, the arc of the circle around (18, 20) with radius 14 runs from
        // (18, 6) to (4, 20), where the two axes meet.
        p.drawArc(QRectF(4, 6, 28, 28), 90 * 16, 90 * 16);
        break;
    case Glyph::Io:
        // Two by two lamps: i % 2 is the column and also the colour, i / 2 the row. Lamp 3 lies at
        // (18, 17) in the accent colour.
        for (int i = 0; i < 4; ++i) {
            p.setBrush(i % 2 ? accent : QColor(60, 160, 60));
            p.drawEllipse(QPointF(6 + (i % 2) * 12, 7 + (i / 2) * 10), 3.5, 3.5);
        }
        break;
    case Glyph::Base: DrawCard(p, QRectF(2, 5, 20, 14)); break;
    case Glyph::Option:
        p.setBrush(QColor(150, 150, 160));
        p.drawEllipse(QPointF(12, 12), 8, 8);
        p.setBrush(paper);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    case Glyph::Table:
        p.setBrush(QColor(190, 190, 200));
        p.drawRect(QRectF(3, 8, 18, 10));
        p.setPen(QPen(accent, 2));
        p.drawLine(QPointF(12, 4), QPointF(12, 21));
        break;
    case Glyph::Pid:
        p.drawLine(QPointF(2, 20), QPointF(22, 20));
        p.setPen(QPen(accent, 1.5));
        p.drawPolyline(QPolygonF{{2, 20}, {6, 6}, {10, 15}, {14, 9}, {18, 12}, {22, 11}});
        break;
    case Glyph::Run:
        p.setBrush(QColor(50, 160, 60));
        p.drawPolygon(QPolygonF{{6, 3}, {20, 12}, {6, 21}});
        break;
    case Glyph::About: letter("?", ink); break;
    case Glyph::Exit:
        p.setBrush(paper);
        p.drawRect(QRectF(4, 3, 10, 18));
        p.setPen(QPen(accent, 2));
        p.drawLine(QPointF(11, 12), QPointF(22, 12));
        p.drawLine(QPointF(18, 8), QPointF(22, 12));
        p.drawLine(QPointF(18, 16), QPointF(22, 12));
        break;
    }
}

}  // namespace

QPixmap Splash(QSize size) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    QLinearGradient back(QPointF(0, 0), QPointF(size.width(), size.height()));
    back.setColorAt(0, QColor(10, 30, 70));
    back.setColorAt(1, QColor(40, 90, 150));
    p.fillRect(pixmap.rect(), back);
    DrawCard(p, QRectF(size.width() * 0.08, size.height() * 0.2, size.width() * 0.4, size.height() * 0.45));
    QFont title("Sans");
    // Pixel sizes follow the picture: a height of 350 gives 50. These are integer divisions, so
    // the subtitle needs a height of at least 16 to get a valid size above zero.
    title.setPixelSize(size.height() / 7);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(size.width() * 0.5, size.height() * 0.15, size.width() * 0.48, size.height() * 0.3),
               Qt::AlignCenter, "QVCmd");
    QFont sub("Sans");
    sub.setPixelSize(size.height() / 16);
    p.setFont(sub);
    p.drawText(QRectF(size.width() * 0.5, size.height() * 0.42, size.width() * 0.48, size.height() * 0.15),
               Qt::AlignCenter, "QV720");
    return pixmap;
}

QPixmap BackgroundTile() {
    QPixmap tile = Blank(QSize(48, 48), QColor(70, 100, 130));
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    // The lines run through the middle from edge to edge, so that tiles laid side by side join
    // into a grid with a spacing of 48.
    p.setPen(QPen(QColor(90, 125, 160), 1));
    p.drawLine(0, 24, 48, 24);
    p.drawLine(24, 0, 24, 48);
    p.setBrush(QColor(85, 118, 150));
    p.drawEllipse(QPointF(24, 24), 6, 6);
    return tile;
}

QPixmap AboutLogo(QSize size) {
    QPixmap pixmap = Blank(size, QColor(240, 240, 235));
    QPainter p(&pixmap);
    DrawCard(p, QRectF(size.width() * 0.05, size.height() * 0.15, size.width() * 0.9, size.height() * 0.7));
    return pixmap;
}

QPixmap Bouquet(QSize size) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    DrawSky(p, pixmap.rect(), QColor(250, 235, 220), QColor(230, 210, 190));
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    const QPointF neck(w * 0.5, h * 0.62);
    p.setPen(QPen(QColor(50, 120, 50), w / 120));
    const std::array<QPointF, 7> heads{QPointF(w * 0.30, h * 0.25), QPointF(w * 0.42, h * 0.15),
                                       QPointF(w * 0.55, h * 0.12), QPointF(w * 0.68, h * 0.22),
                                       QPointF(w * 0.36, h * 0.40), QPointF(w * 0.62, h * 0.38),
                                       QPointF(w * 0.50, h * 0.28)};
    // Stems first, so that the flowers cover their upper ends. The vase comes last and hides the
    // point where they meet, at 0.62 of the height, below its rim at 0.6.
    for (const QPointF& head : heads) p.drawLine(neck, head);
    const std::array<QColor, 4> colours{QColor(220, 60, 80), QColor(240, 140, 40), QColor(150, 80, 200),
                                        QColor(240, 240, 250)};
    // Four colours serve seven flowers in turn: the fifth has the first colour again.
    for (size_t i = 0; i < heads.size(); ++i) Flower(p, heads[i], w * 0.06, colours[i % colours.size()]);
    p.setPen(QPen(QColor(40, 60, 110), 2));
    p.setBrush(QColor(70, 110, 180));
    p.drawPolygon(QPolygonF{QPointF(w * 0.42, h * 0.6), QPointF(w * 0.58, h * 0.6), QPointF(w * 0.64, h * 0.92),
                            QPointF(w * 0.36, h * 0.92)});
    return pixmap;
}

int LandscapeCount() { return int(kLandscapes.size()); }

// The index wraps around, so 5 shows the first scene again. A negative index becomes a large
// unsigned number and still lands inside the table: -1 gives the first scene, not the last.
QPixmap Landscape(int index, QSize size) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    kLandscapes[size_t(index) % kLandscapes.size()](p, size);
    return pixmap;
}

QIcon Icon(Glyph glyph) {
    // The glyph coordinates are not scaled, so the pixmap must have the size of their grid.
    QPixmap pixmap = Blank(QSize(24, 24));
    QPainter p(&pixmap);
    DrawGlyph(p, glyph);
    // Painting ends before the pixmap is handed on, so the icon takes the finished picture.
    p.end();
    return QIcon(pixmap);
}

}  // namespace pictures
