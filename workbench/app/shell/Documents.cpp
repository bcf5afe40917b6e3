/*
 * Keeps the text documents of an MDI area and moves their text between file and editor. Each
 * document is a TMDIChild inside its own QMdiSubWindow, and the child's window title doubles as
 * its file path, or as a NONAME caption while it has none. Opening runs from OpenFile or New
 * through OpenDocument; saving runs from Save or SaveAs through WriteTo. OpenDocument hands
 * CloseQuery to the child as its closeQuery, so a window being closed comes back here with its
 * unsaved changes.
 */
#include "Documents.h"

#include "UnitChild.h"
#include "common/WorkbenchDialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextStream>

#include "gui/file_text.h"
#include "plat/regular_file.h"

#include <optional>

#include <unistd.h>

using qvcmd::MessageAnswer;
using qvcmd::MessageButtons;
using qvcmd::MessageIcon;

namespace {

// A directory, a pipe or a device reads as a file that cannot be opened: an empty document.
QStringList ReadLines(const QString& path, gui::TextEncoding& encoding) {
    const int fd = plat::OpenRegularFile(QFile::encodeName(path).constData());
    if (fd < 0) return {};
    QFile file;
    // AutoCloseHandle gives the descriptor to QFile once the open succeeds; after a failed open it
    // still belongs to this function and is closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    gui::FileText read = gui::DecodeFileText(file.readAll());
    encoding = read.encoding;
    QString& text = read.text;
    // The pairs go first: replacing lone carriage returns before them would turn "a\r\nb" into
    // "a\n\nb", with an empty line too many.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One final break ends the last line and starts no new one, so "a\n" is one line, while
    // "a\n\n" keeps an empty second line.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

bool SamePath(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    // The canonical path resolves links, so a link and its target count as one file. It is empty
    // for a file that does not exist, and then the absolute paths decide.
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    return !ca.isEmpty() ? ca == cb : fa.absoluteFilePath() == fb.absoluteFilePath();
}

}  // namespace

DocumentManager::DocumentManager(QMdiArea& area, WorkbenchDialogs& dialogs, std::function<int()> compilerSelect,
                                 QObject* parent)
    : QObject(parent), area_(area), dialogs_(dialogs), compilerSelect_(std::move(compilerSelect)) {}

TMDIChild* DocumentManager::Active() const {
    QMdiSubWindow* sub = area_.activeSubWindow();
    // While the program is not the active application there may be no active subwindow; the
    // current one still names the document last worked in.
    if (!sub) sub = area_.currentSubWindow();
    return sub ? qobject_cast<TMDIChild*>(sub->widget()) : nullptr;
}

QList<TMDIChild*> DocumentManager::Documents() const {
    QList<TMDIChild*> children;
    for (QMdiSubWindow* sub : area_.subWindowList())
        if (auto* child = qobject_cast<TMDIChild*>(sub->widget())) children << child;
    return children;
}

TMDIChild* DocumentManager::OpenDocument(const QString& fileName) {
    auto* child = new TMDIChild;
    child->setWindowTitle(fileName);
    // ReadLines also sets the child's encoding, which WriteTo later uses to write the file back in
    // the same form.
    if (QFileInfo::exists(fileName)) child->SetLines(ReadLines(fileName, child->encoding));
    child->closeQuery = [this](TMDIChild& c) { return CloseQuery(c); };
    connect(child, &TMDIChild::KeyPressed, this, [this, child] { emit EditorKeyPressed(child); });
    QMdiSubWindow* sub = area_.addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The document takes the whole editing area, not the small size of a window nobody sized.
    sub->setGeometry(area_.viewport()->rect());
    sub->show();
    area_.setActiveSubWindow(sub);
    return child;
}

TMDIChild* DocumentManager::OpenFile(const QString& path) {
    // A second window on the same file would let one save overwrite the other's changes.
    for (TMDIChild* child : Documents())
        if (!HasNoFile(*child) && SamePath(child->windowTitle(), path)) {
            area_.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
            return child;
        }
    TMDIChild* child = OpenDocument(path);
    child->SetModified(false);
    return child;
}

void DocumentManager::New() {
    // The number is the count of windows already open plus one: with two open, the caption is
    // "NONAME  3".
    TMDIChild* child = OpenDocument(kNoNamePrefix + QString::number(area_.subWindowList().size() + 1));
    child->SetModified(false);
}

TMDIChild* DocumentManager::Open() {
    const std::optional<QString> path = dialogs_.AskFileName(area_.window(), FileDialogKind::Open, compilerSelect_());
    if (!path) return nullptr;
    TMDIChild* child = OpenFile(*path);
    child->RichEdit1()->setFocus();
    return child;
}

bool DocumentManager::WriteTo(TMDIChild& child, const QString& path) {
    // In the file's own encoding; a character it has no bytes for fails the save.
    const std::optional<QByteArray> bytes = gui::EncodeFileLines(child.Lines(), "\r\n", child.encoding);
    // QSaveFile writes beside the target and replaces it at commit, so a failed save leaves the
    // old file whole. An error in write makes commit fail, which is why its result is not read
    // here.
    QSaveFile file(path);
    if (bytes && file.open(QIODevice::WriteOnly)) {
        file.write(*bytes);
        if (file.commit()) return true;
    }
    dialogs_.Show(area_.window(), MessageIcon::Error, tr("The file %1 cannot be saved").arg(path));
    return false;
}

bool DocumentManager::Save(TMDIChild& child) {
    if (HasNoFile(child)) return SaveAs(child);
    if (!WriteTo(child, child.windowTitle())) return false;
    child.SetModified(false);
    return true;
}

bool DocumentManager::SaveAs(TMDIChild& child) {
    const std::optional<QString> path = dialogs_.AskFileName(area_.window(), FileDialogKind::Save, compilerSelect_());
    // Caption and modified mark change after the write has succeeded; a cancelled or failed save
    // leaves the document under its old name and still changed.
    if (!path || !WriteTo(child, *path)) return false;
    child.setWindowTitle(*path);
    child.SetModified(false);
    return true;
}

void DocumentManager::CloseActive() {
    // The subwindow is closed, not the child: it asks the child to close first, and the child's
    // closeEvent runs CloseQuery.
    if (TMDIChild* child = Active()) child->parentWidget()->close();
}

bool DocumentManager::CloseQuery(TMDIChild& child) {
    if (!child.Modified()) return true;
    const MessageAnswer answer = dialogs_.Show(&child, MessageIcon::Question,
                                               tr("File %1 is changed, save or not?").arg(child.windowTitle()),
                                               MessageButtons::YesNoCancel);
    switch (answer) {
    // A failed or cancelled save answers false, so the window stays open and the text is not lost.
    case MessageAnswer::Yes: return Save(child);
    case MessageAnswer::No: return true;
    default: return false;
    }
}

bool DocumentManager::CloseQueryAll() {
    for (TMDIChild* child : Documents())
        if (!CloseQuery(*child)) return false;
    return true;
}
