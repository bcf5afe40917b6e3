/*
 * Shows a 16-bit input or output word both as a number and as sixteen level labels. For inputs a
 * timer polls the card and redraws on a change; for outputs a label click or a typed word is sent,
 * and the shadow word in DemoState takes it only when the card returns 0. FormShow reads
 * OutputMode to choose the texts and to start the polling, and hiding the window stops it. Drawing
 * and clicking share one label routine, whose behaviour depends on OutputMode.
 */
#include "IoControl.h"

#include "CallLog.h"
#include "DemoDialogs.h"
#include "DemoState.h"
#include "Language.h"
#include "NumberEdit.h"
#include "TrajApi.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

// The pause between the end of one read and the start of the next, since the tick stops the timer
// while it works.
constexpr int kInputRefreshMs = 100;
constexpr int kBits = 16;
// Enough for 65535, but 99999 fits as well, so the range is still checked when the field is left.
constexpr int kWordDigits = 5;

struct WindowTexts {
    Text title, label18, label16, help;
};
constexpr WindowTexts kInputTexts = {
    {"IO Input Control", "IO输入控制"},
    {"Output Status(1--High，0--Low):", "输入电平状态 (1--高电平，0--低电平):"},
    {"the status value getted from the input port：", "获得的电平状态值："},
    {"to call QV_ExInpt()", "调用QV_ExInpt从运动控制器通用数字量输入口获得16位的输入状态。"},
};
constexpr WindowTexts kOutputTexts = {
    {"IO Output Control", "IO输出控制"},
    {"Output Status(1--High，0--Low):", "输出电平状态 (1--高电平，0--低电平):"},
    {"output the status value：", "输出的电平状态值："},
    {"to call QV_ExOpt",
     "调用QV_ExOpt设置16位的运动控制器通用数字量输出的状态。可点击电平状态或修改状态值改变输出状态"},
};
constexpr Text kTableCaption = {"Status Showed by this table:", "状态值各位的电平状态如下表所示："};
constexpr Text kBitCaption = {"Bit", "位"};
constexpr Text kDefinitionCaption = {"Definition", "位定义"};
constexpr Text kStatusCaption = {"Status", "电平状态"};
// %1 the bit number.
constexpr Text kBitName = {"BIT%1", "EXI%1"};
constexpr Text kInputDefinition = {"EXI%1", "第%1位"};
// Reads the same in both languages, so it is used without InLanguage.
constexpr char kOutputDefinition[] = "EXO%1";
constexpr Text kWordRefused = {"error input", "输入值超过范围，重新输入"};

// A level label that reports mouse clicks.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    // May be empty; a press then does nothing beyond what QLabel does.
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QLabel::mousePressEvent(event);
        if (onClick && event->button() == Qt::LeftButton) onClick();
    }
};

// Used both to fill the field and to compare with it, so that an unchanged word gives exactly the
// same text.
QString Unsigned(uint16_t word) { return QString::number(word); }

}  // namespace

TIoControlFrm::TIoControlFrm(const TrajApi& api, DemoState& state, CallLog& log, DemoDialogs& dialogs, QWidget* parent)
    : PreparedDialog(parent), api_(api), state_(state), log_(log), dialogs_(dialogs) {
    setObjectName(QStringLiteral("IoControlFrm"));
    setFixedSize(kSize);
    Label18 = NamedLabel(QStringLiteral("Label18"), this);
    Label16 = NamedLabel(QStringLiteral("Label16"), this);
    EdOutput = new NumberEdit(QStringLiteral("EdOutput"), this);
    EdOutput->setMaxLength(kWordDigits);
    Label24 = NamedLabel(QStringLiteral("Label24"), this);
    LMessage = NamedLabel(QStringLiteral("LMessage"), this);
    LMessage->setWordWrap(true);
    buttons_ = MakeDialogButtons(this, "btnEnter", nullptr);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label18, 0, 0, 1, 9);
    grid->addWidget(Label16, 1, 0, 1, 5);
    grid->addWidget(EdOutput, 1, 5, 1, 4);
    grid->addWidget(Label24, 2, 0, 1, 9);
    // Two tables of eight bits: a bit row, a definition row and a level row each.
    const char* captionNames[2][3] = {{"Label25", "Label6", "Label26"}, {"Label2", "Label31", "Label3"}};
    // Table 0 takes grid rows 3 to 5 and table 1 rows 6 to 8. Bit 10, for example, is column 2 of
    // table 1: its name stands in row 6, grid column 3, because grid column 0 holds the row
    // captions.
    for (int table = 0; table < 2; ++table) {
        const int top = 3 + table * 3;
        bitCaptions_[size_t(table)] = NamedLabel(QString::fromLatin1(captionNames[table][0]), this);
        definitionCaptions_[size_t(table)] = NamedLabel(QString::fromLatin1(captionNames[table][1]), this);
        statusCaptions_[size_t(table)] = NamedLabel(QString::fromLatin1(captionNames[table][2]), this);
        grid->addWidget(bitCaptions_[size_t(table)], top, 0);
        grid->addWidget(definitionCaptions_[size_t(table)], top + 1, 0);
        grid->addWidget(statusCaptions_[size_t(table)], top + 2, 0);
        for (int column = 0; column < 8; ++column) {
            const int bit = table * 8 + column;
            // Two digits for the object names of the bit and level labels, as in LbBit03; the
            // definition labels are named without padding, as in lbEx3.
            const QString two = QStringLiteral("%1").arg(bit, 2, 10, QLatin1Char('0'));
            LbBit[size_t(bit)] = NamedLabel(QStringLiteral("LbBit") + two, this);
            lbEx[size_t(bit)] = NamedLabel(QStringLiteral("lbEx%1").arg(bit), this);
            auto* level = new ClickLabel(QStringLiteral("1"), this);
            level->setObjectName(QStringLiteral("LbControl") + two);
            // The bit is captured by value, since the loop variable is gone when the click comes.
            level->onClick = [this, bit] { LbControlClick(bit); };
            LbControl[size_t(bit)] = level;
            grid->addWidget(LbBit[size_t(bit)], top, column + 1);
            grid->addWidget(lbEx[size_t(bit)], top + 1, column + 1);
            grid->addWidget(level, top + 2, column + 1);
        }
    }
    grid->addWidget(LMessage, 9, 0, 1, 9);
    grid->addWidget(buttons_.ok, 10, 7, 1, 2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kInputRefreshMs);
    connect(Timer1, &QTimer::timeout, this, &TIoControlFrm::Timer1Timer);
    EdOutput->onExit = [this] { return EdOutputExit(); };
    connect(buttons_.ok, &QPushButton::clicked, this, &TIoControlFrm::btnEnterClick);
}

// Refills everything that depends on the mode or the language, because the same window serves
// inputs and outputs in turn.
void TIoControlFrm::FormShow() {
    const bool output = OutputMode == 1;
    const WindowTexts& texts = output ? kOutputTexts : kInputTexts;
    setWindowTitle(InLanguage(texts.title));
    CaptionDialogButtons(buttons_);
    Label24->setText(InLanguage(kTableCaption));
    for (size_t table = 0; table < 2; ++table) {
        bitCaptions_[table]->setText(InLanguage(kBitCaption));
        definitionCaptions_[table]->setText(InLanguage(kDefinitionCaption));
        statusCaptions_[table]->setText(InLanguage(kStatusCaption));
    }
    Label18->setText(InLanguage(texts.label18));
    Label16->setText(InLanguage(texts.label16));
    LMessage->setText(InLanguage(texts.help));
    for (int bit = 0; bit < kBits; ++bit) {
        LbBit[size_t(bit)]->setText(InLanguage(kBitName).arg(bit));
        lbEx[size_t(bit)]->setText(
            (output ? QString::fromLatin1(kOutputDefinition) : InLanguage(kInputDefinition)).arg(bit));
    }
    // Inputs can only be watched, so their number cannot be edited.
    EdOutput->setEnabled(output);
    if (output) {
        ShowOutputWord();
    } else {
        // An empty field equals no number, so the first tick draws all the labels even when the
        // word read is 0.
        EdOutput->clear();
        Timer1->start();
    }
}

// Stops the polling however the window goes away, so that the card is not read for a hidden
// window.
void TIoControlFrm::hideEvent(QHideEvent* event) {
    Timer1->stop();
    PreparedDialog::hideEvent(event);
}

void TIoControlFrm::Timer1Timer() {
    // Stopped during the read and started again at the end, so each wait is counted from a
    // finished tick.
    Timer1->stop();
    uint16_t word = 0;
    api_.QV_ExInpt(&word);
    // An unchanged word is not drawn again.
    if (EdOutput->text() != Unsigned(word)) {
        EdOutput->setText(Unsigned(word));
        ShowOutputBits(word);
    }
    Timer1->start();
}

// Leaves OutputMode at 1 whatever it was before, so it may be called only for the output window.
void TIoControlFrm::ShowOutputWord() {
    EdOutput->setText(Unsigned(state_.IoOutputShadow));
    // The labels only show the word: nothing is sent while they are refilled.
    OutputMode = 0;
    ShowOutputBits(state_.IoOutputShadow);
    OutputMode = 1;
}

// Passes each bit's level, not its number, which is right only while OutputMode is not 1. A word
// of 5 puts "1" on labels 0 and 2 and "0" on the others.
void TIoControlFrm::ShowOutputBits(uint16_t word) {
    for (int bit = 0; bit < kBits; ++bit) ToggleOutputLabel(*LbControl[size_t(bit)], (word >> bit) & 1);
}

// The meaning of number depends on OutputMode: a level 0 or 1 to display when it is not 1, and the
// bit number 0 to 15 to switch when it is.
void TIoControlFrm::ToggleOutputLabel(QLabel& label, int number) {
    if (OutputMode != 1) {
        label.setText(QString::number(number));
        return;
    }
    // The new level is the opposite of what the label shows, not of the shadow's bit.
    const bool wasHigh = label.text() == QStringLiteral("1");
    label.setText(wasHigh ? QStringLiteral("0") : QStringLiteral("1"));
    SetOutputBit(number, wasHigh ? 0 : 1);
    EdOutput->setText(Unsigned(state_.IoOutputShadow));
}

// In the input window the labels only display, so a click is ignored.
void TIoControlFrm::LbControlClick(int bit) {
    if (OutputMode == 1) ToggleOutputLabel(*LbControl[size_t(bit)], bit);
}

// The card takes all sixteen outputs in one word, so the other bits are filled from the shadow.
// With a shadow of 0xFFFF, setting bit 3 to 0 gives the mask 0x0008 and sends 0xFFF7.
void TIoControlFrm::SetOutputBit(int bit, int value) {
    const uint16_t mask = uint16_t(1u << bit);
    const uint16_t word = value ? uint16_t(state_.IoOutputShadow | mask) : uint16_t(state_.IoOutputShadow & ~mask);
    const CmdResult result = api_.QV_ExOpt(word);
    if (result == 0) state_.IoOutputShadow = word;
    log_.LogCallInt(result, "QV_ExOpt", word);
}

// Returns false when the entry is rejected, which keeps btnEnterClick from closing the window.
bool TIoControlFrm::EdOutputExit() {
    // Only a word the user typed goes out: the one the window filled in is the word this window
    // last sent, which a command file or a button may have changed since.
    if (!EdOutput->isModified()) return true;
    // For an empty or out-of-range entry: says so and puts the shadow's number back in place of
    // what was typed.
    auto refuse = [this] {
        dialogs_.ShowPlain(InLanguage(kWordRefused));
        EdOutput->setText(Unsigned(state_.IoOutputShadow));
        return false;
    };
    // Tested before the conversion, so an empty field gets the range message and not a conversion
    // error.
    if (EdOutput->text().isEmpty()) return refuse();
    // A text that is no number gives the platform's conversion error and keeps what was typed.
    const std::optional<int32_t> word = ReadInteger(*EdOutput, dialogs_);
    if (!word) return false;
    // Checked on the 32-bit value, before it is narrowed: 65535 passes, while 65536 is refused
    // instead of turning into 0.
    if (*word < 0 || *word > 0xFFFF) return refuse();
    const CmdResult result = api_.QV_ExOpt(*word);
    state_.LastResult = result;
    // The shadow is what the outputs hold: a refused word leaves it, and the labels show it.
    if (result == 0) state_.IoOutputShadow = uint16_t(*word);
    ShowOutputWord();
    log_.LogCallInt(result, "QV_ExOpt", *word);
    // A word the card refused still counts as dealt with: the log has the result and the field
    // shows the shadow again.
    return true;
}

void TIoControlFrm::btnEnterClick() {
    // OK takes no focus: the word typed last is sent, or refused, before the window closes.
    if (NumberEdit::LeaveFocusedField(*this)) accept();
}
