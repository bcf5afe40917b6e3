#include "UnitChild.h"

#include "cmdline/display_text.h"
#include "gui/whole_lines.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// What a block shows of a line too long to lay out at once, while the block keeps the whole
// line.
QString ShownPart(const QString& line) {
    const std::u16string shown =
        cmdline::AreaPartOfLine(std::u16string_view(QStringView(line).utf16(), std::size_t(line.size())));
    return QString::fromUtf16(shown.data(), qsizetype(shown.size()));
}

}  // namespace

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
        lines << gui::WholeLineOf(block);
    // The empty block of an empty text, or after the break that ends the last line, is no line.
    if (lines.back().isEmpty()) lines.removeLast();
    return lines;
}

QString TMDIChild::LinesText() const {
    QString text;
    if (RichEdit1_->isReadOnly()) {
        // It holds a line shown only in part (HoldCutLines), which its block keeps whole.
        for (const QString& line : Lines()) text += line + QLatin1Char('\n');
        return text;
    }
    // The blocks' texts, each but the last followed by the separator that ends its block (a
    // block holds no line feed or separator of its own).
    text = RichEdit1_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // An empty last block is no line (see Lines()).
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
    return text;
}

void TMDIChild::SetLines(const QStringList& lines) {
    QStringList shown;
    shown.reserve(lines.size());
    QStringList cut;
    for (const QString& line : lines) {
        if (!cmdline::AreaShowsInPart(std::size_t(line.size()))) {
            shown << line;
            continue;
        }
        shown << ShownPart(line);
        cut << line;
    }
    RichEdit1_->setPlainText(shown.join(QLatin1Char('\n')));
    gui::KeepWholeLines(*RichEdit1_->document(), cut, cmdline::kAreaLineUnits);
    HoldCutLines(!cut.isEmpty());
}

void TMDIChild::AddLine(const QString& line) {
    QTextCursor cursor(RichEdit1_->document());
    cursor.movePosition(QTextCursor::End);
    // An empty last block is where the next line goes (an empty text, or one ending in a break).
    const bool cut = cmdline::AreaShowsInPart(std::size_t(line.size()));
    const QString shown = cut ? ShownPart(line) : line;
    cursor.insertText(cursor.block().text().isEmpty() ? shown : QLatin1Char('\n') + shown);
    if (!cut) return;
    gui::KeepWholeLine(cursor.block(), line);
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
