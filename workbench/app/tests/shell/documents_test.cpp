// Editor documents: new, open, save, save as, and the question before a changed one closes.
#include "WorkbenchFixture.h"

#include "common/MainStatusBar.h"
#include "shell/UnitChild.h"
#include "shell/UnitMain.h"

#include "local_encoding.h"

#include "QVDll.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class DocumentsTest : public EditionTest {
protected:
    void SetUp() override {
        EditionTest::SetUp();
        StartAndStep();
        dialogs.Clear();
    }
    DocumentManager& Docs() { return Main().Documents(); }
    QStringList Captions() {
        QStringList captions;
        for (TMDIChild* child : Docs().Documents()) captions << child->windowTitle();
        return captions;
    }
    QString Path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
    // A file that cannot be opened reads as empty bytes, so a comparison with expected content
    // fails for a missing file as it does for a wrong one.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Gives a new document with the given lines that counts as changed. The flag is set by hand
    // after the lines, so the result does not depend on what SetLines leaves it at. The reference
    // holds only while that window is open.
    TMDIChild& Changed(const QStringList& lines) {
        Item("Tb_New")->trigger();
        TMDIChild& child = *Docs().Active();
        child.SetLines(lines);
        child.SetModified(true);
        return child;
    }
    // The caption goes in after the edition's wording is chosen. It is "NONAME  1" for a document
    // without a file and the full path for one that has a file.
    QString SaveQuestion(const QString& caption) {
        return Text("File %1 is changed, save or not?", "文件%1已经更改，是否保存？").arg(caption);
    }
};

TEST_P(DocumentsTest, NewNumbersByTheCountOfOpenDocuments) {
    Item("New1")->trigger();
    EXPECT_EQ(Captions(), QStringList{"NONAME  1"});
    Item("Tb_New")->trigger();
    Item("Tb_New")->trigger();
    // The child sits inside an MDI subwindow, its parent widget, and that is what has to be
    // closed. Settle comes before the next New because the number is taken from the documents
    // still open.
    Docs().Documents()[1]->parentWidget()->close();
    Settle();
    Item("Tb_New")->trigger();
    Item("Tb_New")->trigger();
    // Closing the second of three leaves 1 and 3, so the next New counts two open documents and
    // takes 3 again, and the one after takes 4. Captions of unsaved documents can therefore repeat
    // and must not serve as keys.
    EXPECT_EQ(Captions(), (QStringList{"NONAME  1", "NONAME  3", "NONAME  3", "NONAME  4"}));
    EXPECT_FALSE(Docs().Active()->Modified());
}

TEST_P(DocumentsTest, NewAndOpenedDocumentsFillTheEditingAreaInTheEditorsFont) {
    QFile file(Path("c.cmd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("QV_Axis(1)\r\n");
    file.close();
    // One answer is enough for both rounds, as only Tb_Open asks for a path.
    dialogs.fileAnswers = {Path("c.cmd")};
    const QRect area = Main().MDIClient()->viewport()->rect();
    const std::pair<const char*, const char*> ways[] = {{"Tb_New", "new"}, {"Tb_Open", "opened"}};
    for (const auto& [item, way] : ways) {
        SCOPED_TRACE(way);
        Item(item)->trigger();
        Settle();
        TMDIChild* child = Docs().Active();
        ASSERT_NE(child, nullptr);
        // The subwindow is what fills the area, so its geometry is compared and not the child's.
        // Both rectangles are in the viewport's coordinates.
        EXPECT_EQ(child->parentWidget()->geometry(), area);
        const QFont font = child->RichEdit1()->font();
        EXPECT_EQ(font.family(), QString::fromUtf8("宋体"));
        // The size must be set in pixels: Qt returns -1 here for a font whose size was given in
        // points.
        EXPECT_EQ(font.pixelSize(), 11);
    }
}

TEST_P(DocumentsTest, SaveOfANewDocumentAsksForThePathOnceAndWritesCrLfLines) {
    TMDIChild& child = Changed({"QV_Axis(1)", "QV_Update()"});
    // Only one path is queued for two saves. After the first, the window title is the path, and
    // the second save has to go there without asking.
    dialogs.fileAnswers.push_back(Path("a.cmd"));
    Item("Tb_Save")->trigger();
    EXPECT_EQ(child.windowTitle(), Path("a.cmd"));
    EXPECT_FALSE(child.Modified());
    child.AddLine("QV_ClrSts()");
    Item("Save1")->trigger();
    EXPECT_EQ(dialogs.Of(DialogRecord::SaveFile).size(), 1u);
    // The last line is ended by CR LF too, and the line added after the first save shows that the
    // second one rewrote the whole file.
    EXPECT_EQ(Read(Path("a.cmd")), QByteArray("QV_Axis(1)\r\nQV_Update()\r\nQV_ClrSts()\r\n"));
}

// No path is queued, so the dialog counts as cancelled. The title and the changed flag must then
// stay as they were, since nothing was written.
TEST_P(DocumentsTest, SaveAsStartsOnTheFilterOfTheCommandLanguageAndCancelKeepsAll) {
    TMDIChild& child = Changed({"x"});
    wb().CompilerSelect = qvcmd::GCode;
    Item("Tb_SaveAs")->trigger();
    ASSERT_EQ(dialogs.Of(DialogRecord::SaveFile).size(), 1u);
    EXPECT_EQ(dialogs.Of(DialogRecord::SaveFile)[0].filterIndex, 2);
    EXPECT_EQ(child.windowTitle(), "NONAME  1");
    EXPECT_TRUE(child.Modified());
}

TEST_P(DocumentsTest, OpeningAFileAlreadyOpenActivatesItsWindow) {
    QFile file(Path("b.cmd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("QV_Axis(1)\r\nQV_Axis(2)\r\n");
    file.close();
    // One answer for each Open, in order: the file, a cancel, and the same file again.
    dialogs.fileAnswers = {Path("b.cmd"), QString(), Path("b.cmd")};
    Item("Tb_Open")->trigger();
    TMDIChild* first = Docs().Active();
    EXPECT_EQ(first->Lines(), (QStringList{"QV_Axis(1)", "QV_Axis(2)"}));
    EXPECT_FALSE(first->Modified());
    first->AddLine("changed");
    Item("Tb_Open")->trigger();  // cancelled
    Item("Tb_New")->trigger();
    Item("Open1")->trigger();
    // The new document is number 2 because the opened file counts as one. A second window for
    // b.cmd would show here as a third caption.
    EXPECT_EQ(Captions(), (QStringList{Path("b.cmd"), "NONAME  2"}));
    EXPECT_EQ(Docs().Active(), first);
    // Two lines from the file and the added one: activating the window must not read the file
    // again, or the unsaved line would be lost.
    EXPECT_EQ(first->Lines().size(), 3);
}

// A FIFO without a writer (whose open alone would block) and a device that never ends are
// files that cannot be opened: the document is empty, at once.
TEST_P(DocumentsTest, WhatIsNotARegularFileOpensAsAnEmptyDocument) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.cmd")).constData(), 0600), 0);
    dialogs.fileAnswers = {Path("fifo.cmd"), QStringLiteral("/dev/zero")};
    ::alarm(20);  // a hang ends the test program instead of the test run
    Item("Tb_Open")->trigger();
    Item("Tb_Open")->trigger();
    ::alarm(0);
    // Both documents still open under their paths; only their content is empty.
    EXPECT_EQ(Captions(), (QStringList{Path("fifo.cmd"), "/dev/zero"}));
    for (TMDIChild* child : Docs().Documents()) EXPECT_TRUE(child->Lines().isEmpty());
}

// A line far longer than an editor shows stays whole in the document: the editor shows its
// beginning with a mark and takes no edits (keys, cut, paste), the recorders still append, and a save writes
// every byte back.
TEST_P(DocumentsTest, ALineTooLongToShowStaysWholeThroughOpenAndSave) {
    // The line is 1,048,588 characters long: 10 for the command's beginning, 1,048,576 sevens, the
    // Chinese character and the bracket. The last character takes three bytes in UTF-8, so the
    // save is also checked on text that is not ASCII.
    const QByteArray longLine =
        "QV_SetVel(" + QByteArray(1 << 20, '7') + "\xe7\xac\xac)";  // ends in a Chinese character
    const QByteArray bytes = "QV_Axis(1)\r\n" + longLine + "\r\nQV_Update()\r\n";
    QFile file(Path("long.cmd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    dialogs.fileAnswers.push_back(Path("long.cmd"));
    Item("Tb_Open")->trigger();
    TMDIChild& child = *Docs().Active();
    const QStringList lines{"QV_Axis(1)", QString::fromUtf8(longLine), "QV_Update()"};
    EXPECT_EQ(child.Lines(), lines);
    QPlainTextEdit& editor = *child.RichEdit1();
    // Blocks count from 0, so this is the long line.
    const QString shown = editor.document()->findBlockByNumber(1).text();
    EXPECT_LT(shown.size(), 1 << 16);
    EXPECT_TRUE(shown.startsWith("QV_SetVel(777"));
    EXPECT_TRUE(shown.endsWith(QString::fromUtf8("\u2026")));

    // In an editable document the typed x and the Backspace would cancel out in the text, but
    // Delete at the start would take the Q of the first line and Cut would empty everything. The
    // comparison after these steps catches the text, the Modified check any edit that left no
    // trace in it.
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, "x");
    QTest::keyClick(&editor, Qt::Key_Backspace);
    editor.moveCursor(QTextCursor::Start);
    QTest::keyClick(&editor, Qt::Key_Delete);
    editor.selectAll();
    Item("Tb_Cut")->trigger();
    Item("Tb_Paste")->trigger();
    EXPECT_EQ(child.Lines(), lines);
    EXPECT_FALSE(child.Modified());

    Item("Tb_Save")->trigger();
    EXPECT_EQ(Read(Path("long.cmd")), bytes);
    // AddLine has to work although the editor refuses the user's edits, and the second added line
    // is itself too long to show.
    child.AddLine("QV_ClrSts()");
    child.AddLine(lines[1]);
    Item("Tb_Save")->trigger();
    EXPECT_EQ(Read(Path("long.cmd")), bytes + "QV_ClrSts()\r\n" + longLine + "\r\n");
}

// What the editor starts a block at, in the shown part of a cut line, leaves one block to the
// line; the line itself is kept as it was.
TEST_P(DocumentsTest, ACutLineIsOneBlockWhateverItHolds) {
    // These sit after only 100 letters, so they fall in the part that is shown, while the 20000
    // letters behind them make the line long enough to be cut.
    const QString breaks = QString(QChar::ParagraphSeparator) + QChar('\r') + QChar(0xFDD0);
    // The last line aims at the cut itself: the emoji is a surrogate pair at positions 9999 and
    // 10000, so a cut after 10000 units would fall between its halves.
    const QStringList lines{"a", QString(100, QLatin1Char('b')) + breaks + QString(20000, QLatin1Char('c')), "d",
                            QString(9999, QLatin1Char('e')) + QString::fromUtf8("\U0001F600") + "f"};
    TMDIChild& child = Changed(lines);
    // One block for each of the four lines. If the three break characters each started a block,
    // there would be seven, and block numbers would no longer match line numbers.
    EXPECT_EQ(child.RichEdit1()->document()->blockCount(), 4);
    EXPECT_EQ(child.Lines(), lines);
    EXPECT_TRUE(child.RichEdit1()->isReadOnly());
    child.SetLines({"short"});
    // Read-only follows the content: it must go away once no line is shown in part, or the
    // document could never be typed in again.
    EXPECT_FALSE(child.RichEdit1()->isReadOnly());
}

// The lines as one text, each ended by a line feed, are the lines Lines() gives, whether the
// document was set, typed or holds a line shown in part.
TEST_P(DocumentsTest, LinesTextHoldsEveryLineEndedByALineFeed) {
    // States the rule plainly for comparison: {"a", ""} gives "a\n\n" and an empty list gives an
    // empty text.
    const auto joined = [](const QStringList& lines) {
        QString text;
        for (const QString& line : lines) text += line + QLatin1Char('\n');
        return text;
    };
    // The lists cover empty lines at the start, middle and end, and a line shown in part. The
    // no-break space and U+2028 are there because Qt's toPlainText turns them into a space and a
    // line feed, which would alter the line or split it.
    const QStringList cases[] = {
        {},
        {""},
        {"", ""},
        {"QV_Axis(1)"},
        {"QV_Axis(1)", ""},
        {"", "QV_Axis(1)", "", ""},
        {QString::fromUtf8("; \u00a0nbsp \u2028line separator \U0001F600"), "\tQV_Update()"},
        {"a", QString(20000, QLatin1Char('b')), "", "c"},
    };
    for (const QStringList& lines : cases) {
        SCOPED_TRACE(lines.join(QLatin1Char('|')).left(40).toStdString());
        TMDIChild& child = Changed(lines);
        // Compared with what Lines() returns and not with the input, since the rule is that the
        // two methods agree.
        EXPECT_EQ(child.LinesText(), joined(child.Lines()));
    }
    TMDIChild& typed = Changed({});
    QTest::keyClicks(typed.RichEdit1(), "QV_Axis(1)");
    QTest::keyClick(typed.RichEdit1(), Qt::Key_Return);
    QTest::keyClick(typed.RichEdit1(), Qt::Key_Return);
    QTest::keyClicks(typed.RichEdit1(), "; x");
    EXPECT_EQ(typed.LinesText(), "QV_Axis(1)\n\n; x\n");
    // A Return at the very end opens an empty last block, which is not a line, so the text stays
    // the same.
    QTest::keyClick(typed.RichEdit1(), Qt::Key_Return);
    EXPECT_EQ(typed.LinesText(), "QV_Axis(1)\n\n; x\n");
}

TEST_P(DocumentsTest, AFailedSaveSaysSoAndKeepsTheDocumentChangedAndOpen) {
    TMDIChild& child = Changed({"QV_Axis(1)"});
    // The directory does not exist, so the file cannot be created.
    const QString unwritable = Path("missing-dir/c.cmd");
    dialogs.fileAnswers.push_back(unwritable);
    // Close asks the question, Yes leads to the path dialog, the write fails and the error box
    // follows. The close is then given up, because going on would lose the text.
    dialogs.answers.push_back(qvcmd::MessageAnswer::Yes);
    Item("Close1")->trigger();
    Settle();
    ASSERT_EQ(dialogs.BoxTexts().size(), 2);
    EXPECT_EQ(dialogs.BoxTexts()[0], SaveQuestion("NONAME  1"));
    EXPECT_EQ(dialogs.records.back().icon, qvcmd::MessageIcon::Error);
    EXPECT_EQ(dialogs.BoxTexts()[1], Text("The file %1 cannot be saved", "文件%1无法保存").arg(unwritable));
    ASSERT_EQ(Docs().Documents().size(), 1);
    // The title may take the path only after a successful write; otherwise a later save would go
    // to the failed path without asking.
    EXPECT_EQ(child.windowTitle(), "NONAME  1");
    EXPECT_TRUE(child.Modified());
}

// A command file of a Chinese system, its comments in GBK ("初始化轴", "选择第一轴"), opened,
// one line edited and saved: the lines not edited keep their bytes, under the Chinese locale
// (which reads the comments) and under a fresh machine's C locale (which cannot), and no byte
// becomes a replacement character. A character the file's encoding cannot take makes the save
// fail as any failed save does, the file as it was.
TEST_P(DocumentsTest, AFileOfAChineseSystemKeepsTheBytesOfTheLinesNotEdited) {
    const QByteArray comments(
        "; \xB3\xF5\xCA\xBC\xBB\xAF\xD6\xE1\r\n"
        "QV_Axis(1) ; \xD1\xA1\xD4\xF1\xB5\xDA\xD2\xBB\xD6\xE1\r\n");
    struct Case {
        const char* locale;
        bool readsChinese;
    } const cases[] = {{"GBK", true}, {"C", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Held in a variable so that it lives through the whole round: the file must be opened and
        // saved under the same encoding.
        const auto local = c.readsChinese ? guitest::LocalEncoding::Gbk() : guitest::LocalEncoding::C();
        const QString path = Path(c.readsChinese ? "gbk.cmd" : "c.cmd");
        {
            // The inner block ends the QFile, which flushes and closes it before the document
            // reads the path.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(comments + "QV_SetVel(10)\r\n");
        }
        TMDIChild& child = *Docs().OpenFile(path);
        // Both ways count: under GBK the comment must read as Chinese, and under C it must not, or
        // the second round would test nothing new.
        EXPECT_EQ(child.Lines().value(1) == QString::fromUtf8("QV_Axis(1) ; 选择第一轴"), c.readsChinese);
        QTextCursor cursor(child.RichEdit1()->document()->findBlockByNumber(2));
        // End of the line and one step left puts the cursor before the bracket, so the inserted 0
        // turns 10 into 100.
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.movePosition(QTextCursor::Left);
        cursor.insertText(QStringLiteral("0"));
        Item("Tb_Save")->trigger();
        EXPECT_FALSE(child.Modified());
        EXPECT_EQ(Read(path), comments + "QV_SetVel(100)\r\n");

        cursor.movePosition(QTextCursor::EndOfBlock);
        // GBK has bytes for these two characters (CB D9 B6 C8), so that save succeeds. The C
        // locale has none, so there the save must fail.
        cursor.insertText(QString::fromUtf8(" ; 速度"));
        Item("Tb_Save")->trigger();
        if (c.readsChinese) {
            EXPECT_TRUE(dialogs.records.empty());
            EXPECT_EQ(Read(path), comments + "QV_SetVel(100) ; \xCB\xD9\xB6\xC8\r\n");
        } else {
            EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("The file %1 cannot be saved", "文件%1无法保存").arg(path)});
            EXPECT_TRUE(child.Modified());
            // Still the result of the first save: a failing save must not truncate the file or
            // write part of it.
            EXPECT_EQ(Read(path), comments + "QV_SetVel(100)\r\n");
        }
        // In the C round the document is still changed. Clearing the flag lets it close without a
        // question, for which no answer is queued.
        child.SetModified(false);
        child.parentWidget()->close();
        Settle();
        dialogs.Clear();
    }
}

TEST_P(DocumentsTest, CloseQueryAnswersDecideWhetherTheDocumentCloses) {
    // Yes is left to the tests that also follow the save it starts.
    const struct {
        qvcmd::MessageAnswer answer;
        bool closes;
    } cases[] = {{qvcmd::MessageAnswer::No, true}, {qvcmd::MessageAnswer::Cancel, false}};
    for (const auto& c : cases) {
        dialogs.Clear();
        Changed({"line"});
        // Counted after the new document is made: the first round goes from 1 to 0, the second
        // stays at 1.
        const int before = int(Docs().Documents().size());
        dialogs.answers.push_back(c.answer);
        Item("Close1")->trigger();
        Settle();
        EXPECT_EQ(dialogs.records.at(0).icon, qvcmd::MessageIcon::Question);
        EXPECT_EQ(int(Docs().Documents().size()), c.closes ? before - 1 : before);
    }
}

TEST_P(DocumentsTest, ClosingTheProgramAsksForEveryChangedDocumentAndWritesEachToItsFile) {
    TMDIChild& first = Changed({"one"});
    dialogs.fileAnswers.push_back(Path("one.cmd"));
    Item("Tb_Save")->trigger();
    first.AddLine("more");
    TMDIChild& second = Changed({"two"});
    // The title alone makes this a document with a file: its save writes to that path, and no file
    // answer is left for a dialog.
    second.setWindowTitle(Path("two.cmd"));
    dialogs.Clear();
    dialogs.answers = {qvcmd::MessageAnswer::Yes, qvcmd::MessageAnswer::Yes};
    QSignalSpy done(&Main(), &TMainForm::ShutdownDone);
    EXPECT_TRUE(Main().close());
    EXPECT_EQ(dialogs.BoxTexts(), (QStringList{SaveQuestion(Path("one.cmd")), SaveQuestion(Path("two.cmd"))}));
    EXPECT_EQ(Read(Path("one.cmd")), QByteArray("one\r\nmore\r\n"));
    EXPECT_EQ(Read(Path("two.cmd")), QByteArray("two\r\n"));
    // The signal must come once for the whole program, not once for each document.
    EXPECT_EQ(done.count(), 1);
}

// The question comes before any part of the shutdown, so a Cancel leaves the window shown, the
// document open and the card answering with 0.
TEST_P(DocumentsTest, ACancelledQueryKeepsTheProgramRunningWithItsCardOpen) {
    Changed({"one"});
    dialogs.answers = {qvcmd::MessageAnswer::Cancel};
    QSignalSpy done(&Main(), &TMainForm::ShutdownDone);
    Item("Exit1")->trigger();
    EXPECT_EQ(done.count(), 0);
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(Docs().Documents().size(), 1);
    uint16_t status = 0;
    EXPECT_EQ(QV_GetSts(&status), 0) << "the card is still open";
}

TEST_P(DocumentsTest, KeysInTheEditorShowTheCaretBeforeTheyTakeEffect) {
    Changed({"QV_Axis(1)", "QV_Up"});
    QPlainTextEdit* editor = Docs().Active()->RichEdit1();
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor->setTextCursor(cursor);
    QTest::keyClick(editor, Qt::Key_D);
    // Both counts start at 0. The caret stood in the second line after the five characters of
    // "QV_Up", and the bar keeps that column although the typed d has moved the caret to 6.
    EXPECT_EQ(Main().StatusBar().Text(MainStatusBar::LinePanel), "Line: 1");
    EXPECT_EQ(Main().StatusBar().Text(MainStatusBar::ColumnPanel), "Column: 5");
    EXPECT_EQ(Docs().Active()->Lines().back(), "QV_Upd");
}

QVCMD_BOTH_EDITIONS(DocumentsTest);

}  // namespace
