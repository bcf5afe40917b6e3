/*
 * Draws and runs the dialog that asks whether to go on with a test that would carry the axis in
 * one direction overall. Both pictures are drawn once at construction, and PrepareFor picks the
 * one to show and resets the answer, so it has to be called before each showing. The buttons or
 * Escape set WarningContinue and close the dialog, after which the caller reads it. The question
 * blinks until one showing has lasted the full time of Timer1, and stays still from then on.
 */
#include "UnitPIDWarning.h"

#include "TuningTexts.h"
#include "widgets/BlinkingLabel.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <functional>

namespace {

constexpr int kPictureWidth = 613;
constexpr int kPictureHeight = 291;
// The question is visible for 1000 ms and hidden for 200 ms in turn, so it can be read for most of
// the time.
constexpr int kShownMs = 1000;
constexpr int kHiddenMs = 200;

// One curve over a panel's box: f maps 0..1 of time to -1..1 of its height.
void Curve(QPainter& p, const QRectF& box, const std::function<double(double)>& f) {
    QPainterPath path;
    // 200 steps give 201 points, so both ends of the box, t = 0 and t = 1, are drawn.
    constexpr int kSteps = 200;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        // Pixel rows count downwards, so the value is subtracted from the middle. In a box 100
        // high with its middle at y = 50, a value of 0.8 lands at y = 10.
        const QPointF point(box.left() + t * box.width(), box.center().y() - f(t) * box.height() / 2);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    p.drawPath(path);
}

// A hump of the velocity (0..1 of a period): straight sides or a rounded top.
double Hump(double phase, bool rounded) {
    // Keeps the fraction only, so the hump repeats with every whole number of phase. Phase 1.1
    // gives x = 0.1, which is 0.2 with straight sides and about 0.095 when rounded; both shapes
    // reach 1 at x = 0.5.
    const double x = phase - std::floor(phase);
    return rounded ? std::sin(M_PI * x) * std::sin(M_PI * x) : 1 - std::abs(2 * x - 1);
}

// Draws one figure: its name in the top 20 pixels, then velocity over displacement, each with its
// own axes.
void Panel(QPainter& p, const QRectF& area, const QString& name, const std::function<double(double)>& velocity,
           const std::function<double(double)>& displacement) {
    // Both boxes have the same size. With a height of 291 each is 111.5 high: the upper from 24 to
    // 135.5, the lower from 155.5 to 267, which leaves room between them for the t label.
    const QRectF top(area.left() + 20, area.top() + 24, area.width() - 30, area.height() / 2 - 34);
    const QRectF bottom(area.left() + 20, area.center().y() + 10, area.width() - 30, area.height() / 2 - 34);
    p.setPen(Qt::white);
    p.drawText(QRectF(area.left(), area.top(), area.width(), 20), Qt::AlignCenter, name);
    for (const auto& [box, label, f] : {std::tuple{top, "v", velocity}, std::tuple{bottom, "s", displacement}}) {
        p.setPen(Qt::gray);
        p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
        p.drawLine(box.topLeft(), box.bottomLeft());
        p.drawText(QPointF(box.left() - 14, box.top() + 10), QString::fromLatin1(label));
        p.drawText(QPointF(box.right() - 6, box.center().y() + 14), QStringLiteral("t"));
        p.setPen(QPen(QColor(0, 255, 0), 2));
        Curve(p, box, f);
    }
}

}  // namespace

// The flag changes only the velocity humps of Figure A, rounded or straight; Figure B is the same
// in both pictures.
QPixmap WarningPicture(bool sCurve) {
    QPixmap picture(kPictureWidth, kPictureHeight);
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Shared by all four curves, so that velocity and displacement stay in step: in Figure B the
    // displacement rises while the velocity is positive and falls while it is negative.
    constexpr double kCycles = 3;
    const QRectF left(0, 0, kPictureWidth / 2.0, kPictureHeight);
    const QRectF right(kPictureWidth / 2.0, 0, kPictureWidth / 2.0, kPictureHeight);
    // Figure A: humps that hardly go below zero, and a displacement that climbs with ripples.
    Panel(
        p, left, QStringLiteral("Figure A"), [=](double t) { return 0.9 * Hump(kCycles * t, sCurve) - 0.05; },
        [=](double t) { return -0.9 + 1.7 * t + 0.05 * std::sin(2 * M_PI * kCycles * t); });
    // Figure B: equal positive and negative levels with short ramps, and a zigzag about a level.
    Panel(
        p, right, QStringLiteral("Figure B"),
        [=](double t) { return 0.8 * std::clamp(6 * std::sin(2 * M_PI * kCycles * t), -1.0, 1.0); },
        [=](double t) { return 0.8 * (1 - std::abs(2 * (kCycles * t - std::floor(kCycles * t)) - 1)) - 0.4; });
    return picture;
}

TPIDWarningForm::TPIDWarningForm()
    : PanelForm(QStringLiteral("PIDWarningForm"), Chinese("提示"), false), Warn1_(new QLabel), Warn2_(new QLabel),
      question_(new BlinkingLabel(Chinese("是否确定让轴总体上向一个方向运动？"))) {
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    auto* label1 = new QLabel(Chinese("当前的运动参数设置能会使轴总体上向一个方向运动。"));
    label1->setObjectName("Label1");
    label1->setStyleSheet(QStringLiteral("color: purple; font-weight: bold;"));
    auto* label2 = new QLabel(Chinese("你会获得同Figure A类似的速度和位移曲线。"));
    label2->setObjectName("Label2");
    auto* label3 = new QLabel(Chinese("增加测试运动的加速度可以获得同Figure B类似的速度和位移曲线。"));
    label3->setObjectName("Label3");
    for (QLabel* l : {label1, label2, label3}) layout->addWidget(l);
    Warn1_->setObjectName("Warn1");
    Warn1_->setPixmap(WarningPicture(false));
    Warn2_->setObjectName("Warn2");
    Warn2_->setPixmap(WarningPicture(true));
    layout->addWidget(Warn1_);
    layout->addWidget(Warn2_);
    question_->setObjectName("BlinkLabel1");
    question_->setBlinkPeriods(kShownMs, kHiddenMs);
    // The question starts hidden; the blinking begun in showEvent brings it up.
    question_->setTextShown(false);
    layout->addWidget(question_, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    auto* change = new QPushButton(Chinese("重新设置运动参数"));
    change->setObjectName("FlatButton2");
    auto* go = new QPushButton(Chinese("继续"));
    go->setObjectName("FlatButton1");
    for (QPushButton* b : {change, go}) buttons->addWidget(b);
    connect(go, &QPushButton::clicked, this, &TPIDWarningForm::FlatButton1Click);
    connect(change, &QPushButton::clicked, this, &TPIDWarningForm::FlatButton2Click);
    layout->addLayout(buttons);
    Timer1.setObjectName("Timer1");
    // Fires once per start and so measures how long the question has been blinking in the present
    // showing.
    Timer1.setSingleShot(true);
    Timer1.setInterval(kBlinkMs);
    connect(&Timer1, &QTimer::timeout, this, &TPIDWarningForm::Timer1Timer);
}

// Exactly one of the two pictures is visible afterwards. The answer goes back to false, so a yes
// from an earlier showing cannot count for this one.
void TPIDWarningForm::PrepareFor(bool sCurve) {
    Warn1_->setVisible(!sCurve);
    Warn2_->setVisible(sCurve);
    WarningContinue = false;
}

void TPIDWarningForm::FlatButton1Click() {
    WarningContinue = true;
    close();
}

void TPIDWarningForm::FlatButton2Click() {
    WarningContinue = false;
    close();
}

void TPIDWarningForm::Timer1Timer() {
    // Nothing here clears this again, so later showings of the same dialog do not blink.
    blinkDone_ = true;
    question_->setBlinking(false);
}

void TPIDWarningForm::showEvent(QShowEvent* event) {
    PanelForm::showEvent(event);
    // Restoring the window from outside the program must not start the time afresh, and once the
    // blinking is done there is nothing left to start.
    if (event->spontaneous() || blinkDone_) return;
    // The question blinks until it has been seen blinking for a while; a dialog nobody sees
    // need not blink.
    if (!question_->blinking()) question_->setBlinking(true);
    // Starts with the full interval each time, so showings cut short do not add up.
    Timer1.start();
}

void TPIDWarningForm::keyPressEvent(QKeyEvent* event) {
    // Escape answers like the button for changing the parameters, so the test does not go on.
    if (event->key() == Qt::Key_Escape)
        FlatButton2Click();
    else
        PanelForm::keyPressEvent(event);
}

void TPIDWarningForm::hideEvent(QHideEvent* event) {
    PanelForm::hideEvent(event);
    // A dialog closed early leaves blinkDone_ false and the label still set to blink; the next
    // showing therefore checks blinking() and only starts the timer again.
    if (!event->spontaneous()) Timer1.stop();
}
