/*
 * Lays nine edit fields over a block diagram and paints the diagram around them. A table of
 * relative centres places the fields on each resize; painting then takes the boxes and most line
 * ends from the fields' actual geometry, so the drawing follows them at any size. Shares of the
 * width written in the painting code place only the points that belong to no field, such as the
 * junction, the fork and the sum.
 */
#include "ServoDiagram.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The enum value of a block is its index here, so rows and enumerators must change together, or a
// field gets another block's name, caption and place.
struct BlockPlace {
    const char* field;
    const char* caption;
    double x, y;  // centre of the field, as a share of the picture's width and height
};

// By ServoDiagram::Block.
constexpr BlockPlace kPlaces[] = {
    {"Ed_Kp", "Kp", 0.47, 0.14},     {"Ed_Ki", "Ki", 0.40, 0.36},         {"Ed_Kd", "Kd  d/dt", 0.47, 0.58},
    {"Ed_Kaff", "Kaff", 0.47, 0.92}, {"Ed_Kvff", "Kvff", 0.47, 0.76},     {"Ed_ILmt", "ILmt", 0.56, 0.36},
    {"Ed_ELmt", "ELmt", 0.23, 0.36}, {"Ed_OutLmt", "OutLmt", 0.87, 0.36}, {"Ed_Bias", "Bias", 0.75, 0.14},
};
constexpr int kFieldWidth = 52;
constexpr int kMargin = 4;

QPoint LeftMiddle(const QRect& r) { return {r.left(), r.center().y()}; }
QPoint RightMiddle(const QRect& r) { return {r.right(), r.center().y()}; }

void Arrow(QPainter& p, QPoint from, QPoint to) {
    p.drawLine(from, to);
    const QPointF d = QPointF(to - from);
    const double length = std::hypot(d.x(), d.y());
    // Ends that coincide give no direction to divide by, so no head is drawn.
    if (length < 1) return;
    // u points along the line and n across it. From (0, 0) to (10, 0) they are (1, 0) and (0, 1),
    // which puts the head's back corners at (4, 3) and (4, -3).
    const QPointF u = d / length, n(-u.y(), u.x());
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(QPointF(to) - 6 * u + 3 * n);
    head.lineTo(QPointF(to) - 6 * u - 3 * n);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

// A line that turns once: horizontally to the end's column, then vertically to it.
void Elbow(QPainter& p, QPoint from, QPoint to) {
    p.drawLine(from, QPoint(to.x(), from.y()));
    Arrow(p, QPoint(to.x(), from.y()), to);
}

}  // namespace

ServoDiagram::ServoDiagram(QWidget* parent) : QWidget(parent) {
    setObjectName("Image1");
    setMinimumSize(560, 330);
    for (int b = 0; b < BlockCount; ++b) {
        // The parent widget owns the edit and deletes it; fields_ only refers to it.
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(kPlaces[b].field));
        edit->setFixedWidth(kFieldWidth);
        fields_[size_t(b)] = edit;
    }
}

void ServoDiagram::resizeEvent(QResizeEvent*) {
    for (int b = 0; b < BlockCount; ++b) {
        QLineEdit* edit = fields_[size_t(b)];
        // Bounding and then expanding makes the width exactly 52, while the height follows the
        // hint.
        const QSize size = edit->sizeHint().boundedTo(QSize(kFieldWidth, 1000)).expandedTo(QSize(kFieldWidth, 0));
        // At 560 x 330 the centre of Kp is (263, 46), so its field starts at x = 263 - 26 = 237.
        const QPoint centre(int(kPlaces[b].x * width()), int(kPlaces[b].y * height()));
        edit->setGeometry(QRect(QPoint(0, 0), size).translated(centre - QPoint(size.width() / 2, size.height() / 2)));
    }
}

// The field grown by the margin on each side, and on top by one more text line that holds the
// caption. The box's centre therefore lies above the field's, and lines must aim at the box.
QRect ServoDiagram::BoxOf(Block block) const {
    const int caption = fontMetrics().height();
    return fields_[size_t(block)]->geometry().adjusted(-kMargin, -caption - kMargin, kMargin, kMargin);
}

void ServoDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Child widgets are painted after their parent, so the edits stay visible over this white
    // ground.
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    for (int b = 0; b < BlockCount; ++b) {
        const QRect box = BoxOf(Block(b));
        p.drawRect(box);
        p.drawText(box.adjusted(2, 1, -2, 0), Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(kPlaces[b].caption));
    }
    const int h = height(), w = width();
    // Commanded minus actual position, into the error limit.
    const QRect elmt = BoxOf(ELmt);
    // Taking the row from the ELmt box keeps the line through the junction horizontal.
    const QPoint junction(int(0.12 * w), elmt.center().y());
    p.drawEllipse(junction, 7, 7);
    p.drawText(QRect(2, junction.y() - 30, junction.x(), 20), Qt::AlignLeft, QStringLiteral("Pos Cmd"));
    // Arrows stop 7 pixels from the centre, on the circle's rim; a new radius has to change here
    // too.
    Arrow(p, QPoint(2, junction.y()), junction - QPoint(7, 0));
    Arrow(p, QPoint(junction.x(), h - 4), junction + QPoint(0, 7));
    p.drawText(QRect(junction.x() + 4, h - 22, 120, 18), Qt::AlignLeft, QStringLiteral("Actual Pos"));
    p.drawText(QRect(junction.x() - 16, junction.y() + 6, 10, 14), Qt::AlignLeft, QStringLiteral("-"));
    Arrow(p, junction + QPoint(7, 0), LeftMiddle(elmt));
    // The three branches of the error.
    const QPoint fork(int(0.32 * w), elmt.center().y());
    p.drawLine(RightMiddle(elmt), fork);
    // The same 0.75 as the Bias row of the table: the bias arrow falls straight down from its box
    // and would miss the circle if the two differed.
    const QPoint sum(int(0.75 * w), BoxOf(OutLmt).center().y());
    for (Block b : {Kp, Ki, Kd}) Elbow(p, fork, LeftMiddle(BoxOf(b)) - QPoint(0, 0));
    Arrow(p, RightMiddle(BoxOf(Ki)), LeftMiddle(BoxOf(ILmt)));
    // Feed-forwards from the commanded velocity and acceleration.
    for (Block b : {Kvff, Kaff}) {
        const QRect box = BoxOf(b);
        Arrow(p, QPoint(int(0.12 * w), box.center().y()), LeftMiddle(box));
    }
    p.drawText(QRect(2, BoxOf(Kvff).center().y() - 16, int(0.3 * w), 16), Qt::AlignLeft, QStringLiteral("Vel Cmd"));
    p.drawText(QRect(2, BoxOf(Kaff).center().y() - 16, int(0.3 * w), 16), Qt::AlignLeft, QStringLiteral("Acc Cmd"));
    // Everything summed, limited and sent to the motor.
    for (Block b : {Kp, ILmt, Kd, Kvff, Kaff, Bias}) {
        const QRect box = BoxOf(b);
        const QPoint from = b == Bias ? QPoint(box.center().x(), box.bottom()) : RightMiddle(box);
        if (b == Bias)
            Arrow(p, from, QPoint(from.x(), sum.y() - 8));
        else
            Elbow(p, from, QPoint(sum.x(), sum.y() + (from.y() < sum.y() ? -8 : 8)));
    }
    p.drawEllipse(sum, 8, 8);
    p.drawText(QRect(sum.x() - 8, sum.y() - 8, 16, 16), Qt::AlignCenter, QStringLiteral("Σ"));
    Arrow(p, sum + QPoint(8, 0), LeftMiddle(BoxOf(OutLmt)));
    Arrow(p, RightMiddle(BoxOf(OutLmt)), QPoint(w - 2, sum.y()));
    p.drawText(QRect(RightMiddle(BoxOf(OutLmt)).x() + 2, sum.y() + 4, w, 16), Qt::AlignLeft, QStringLiteral("Motor"));
}
