#pragma once
// An editor document: one child window of the main window's document area holding the text
// of one file (or of a new document not yet saved).
#include "gui/file_text.h"

#include <QWidget>

#include <functional>

class QPlainTextEdit;

class TMDIChild : public QWidget {
    Q_OBJECT
public:
    explicit TMDIChild(QWidget* parent = nullptr);

    QPlainTextEdit* RichEdit1() const { return RichEdit1_; }

    // The document's lines as a list of lines: no line for an empty text, none for the
    // break that ends the last line. Each line is whole, also one that the editor shows only
    // in part (its beginning and a mark): a document with such a line takes no edits.
    QStringList Lines() const;
    // The same lines as one text, each followed by a line feed ("" for none): read in one pass
    // over the document, where Lines() visits every block.
    QString LinesText() const;
    void SetLines(const QStringList& lines);
    // Appends a line after the last one.
    void AddLine(const QString& line);
    bool Modified() const;
    void SetModified(bool modified);

    // Asked before the window closes; false keeps it open.
    std::function<bool(TMDIChild&)> closeQuery;
    // The form its file is written in: that of the file it was read from, UTF-8 for a new one.
    gui::TextEncoding encoding;

signals:
    // A key went down in the editor, before it takes effect.
    void KeyPressed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HoldCutLines(bool held);

    QPlainTextEdit* RichEdit1_;
};

// A caption that marks a document without a file: "NONAME" and two blanks, then a number.
inline const QString kNoNamePrefix = QStringLiteral("NONAME  ");
inline bool HasNoFile(const TMDIChild& child) { return child.windowTitle().left(8) == kNoNamePrefix; }
