#include "UnitChild.h"

#include "cmdline/display_text.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// The longest line the editor shows whole. The editor lays a line out all at once, at some
// 40 bytes and a microsecond or two per character: a line of megabytes would take gigabytes
// and minutes to open.
constexpr qsizetype kEditorLineChars = 10000;

// The characters at which the editor starts a new block when it takes text (0xFDD0 and 0xFDD1
// stand for the edges of a frame).
bool BreaksBlock(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
           c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// What a block shows of a line longer than kEditorLineChars, while the block keeps the whole
// line: its beginning (whole characters) and the mark. The shown part is one block whatever
// the line holds, so that the block stands for the line, and it is longer than any line shown
// whole.
QString ShownPart(const QString& line) {
    const qsizetype n = line.at(kEditorLineChars - 1).isHighSurrogate() ? kEditorLineChars + 1 : kEditorLineChars;
    QString shown = line.left(n);
    for (QChar& c : shown)
        if (BreaksBlock(c)) c = QChar::ReplacementCharacter;
    return shown + QString::fromUtf8(cmdline::kCutMark.data(), qsizetype(cmdline::kCutMark.size()));
}

bool IsShownPart(const QTextBlock& block) { return block.length() - 1 > kEditorLineChars; }

// The whole line of a block that shows only its beginning.
class WholeLine : public QTextBlockUserData {
public:
    explicit WholeLine(QString line) : line(std::move(line)) {}
    const QString line;
};

QString LineOf(const QTextBlock& block) {
    const auto* whole = dynamic_cast<const WholeLine*>(block.userData());
    return whole ? whole->line : block.text();
}

} // namespace

TMDIChild::TMDIChild(QWidget* parent) : QWidget(parent), RichEdit1_(new QPlainTextEdit(this)) {
    setObjectName("MDIChild");
    setWindowTitle(QStringLiteral("MDI Child"));
    RichEdit1_->setObjectName("RichEdit1");
    RichEdit1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QString::fromUtf8("宋体"));
    font.setPixelSize(11);
    RichEdit1_->setFont(font);
    RichEdit1_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1_);
}

QStringList TMDIChild::Lines() const {
    QStringList lines;
    for (QTextBlock block = RichEdit1_->document()->begin(); block.isValid(); block = block.next())
        lines << LineOf(block);
    // The empty block of an empty text, or after the break that ends the last line, is no line.
    if (lines.back().isEmpty()) lines.removeLast();
    return lines;
}

void TMDIChild::SetLines(const QStringList& lines) {
    QStringList shown;
    shown.reserve(lines.size());
    QStringList cut;
    for (const QString& line : lines) {
        if (line.size() <= kEditorLineChars) {
            shown << line;
            continue;
        }
        shown << ShownPart(line);
        cut << line;
    }
    RichEdit1_->setPlainText(shown.join(QLatin1Char('\n')));
    auto next = cut.cbegin();
    for (QTextBlock block = RichEdit1_->document()->begin(); next != cut.cend() && block.isValid(); block = block.next())
        if (IsShownPart(block)) block.setUserData(new WholeLine(*next++));
    HoldCutLines(!cut.isEmpty());
}

void TMDIChild::AddLine(const QString& line) {
    QTextCursor cursor(RichEdit1_->document());
    cursor.movePosition(QTextCursor::End);
    // An empty last block is where the next line goes (an empty text, or one ending in a break).
    const bool cut = line.size() > kEditorLineChars;
    const QString shown = cut ? ShownPart(line) : line;
    cursor.insertText(cursor.block().text().isEmpty() ? shown : QLatin1Char('\n') + shown);
    if (!cut) return;
    cursor.block().setUserData(new WholeLine(line));
    HoldCutLines(true);
}

void TMDIChild::HoldCutLines(bool held) {
    // An edit of a line the editor shows only in part would lose the rest of it: a document
    // holding such a line is shown for reading, running and saving.
    RichEdit1_->setReadOnly(held);
}

bool TMDIChild::Modified() const { return RichEdit1_->document()->isModified(); }

void TMDIChild::SetModified(bool modified) { RichEdit1_->document()->setModified(modified); }

void TMDIChild::closeEvent(QCloseEvent* event) {
    if (closeQuery && !closeQuery(*this))
        event->ignore();
    else
        event->accept();
}

bool TMDIChild::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RichEdit1_ && event->type() == QEvent::KeyPress) emit KeyPressed();
    return QWidget::eventFilter(watched, event);
}
