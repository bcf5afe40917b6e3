#include "UnitChild.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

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
    QString text = RichEdit1_->toPlainText();
    if (text.isEmpty()) return {};
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void TMDIChild::SetLines(const QStringList& lines) { RichEdit1_->setPlainText(lines.join(QLatin1Char('\n'))); }

void TMDIChild::AddLine(const QString& line) {
    QTextCursor cursor(RichEdit1_->document());
    cursor.movePosition(QTextCursor::End);
    // An empty last block is where the next line goes (an empty text, or one ending in a break).
    cursor.insertText(cursor.block().text().isEmpty() ? line : QLatin1Char('\n') + line);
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
