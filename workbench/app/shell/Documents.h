#pragma once
// The editor documents of the main window: new, open, save, save as, close and the question
// asked before a changed document closes.
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QMdiArea;
class TMDIChild;
class WorkbenchDialogs;

class DocumentManager : public QObject {
    Q_OBJECT
public:
    // compilerSelect: the filter index of the file dialogs, read at each use.
    DocumentManager(QMdiArea& area, WorkbenchDialogs& dialogs, std::function<int()> compilerSelect,
                    QObject* parent = nullptr);

    TMDIChild* Active() const;
    QList<TMDIChild*> Documents() const;

    // A new child with the given caption, holding the file's text when such a file exists.
    TMDIChild* OpenDocument(const QString& fileName);
    // The document of that file: the window that has it open already, else a new one.
    TMDIChild* OpenFile(const QString& path);

    void New();
    // The open dialog; nullptr when cancelled.
    TMDIChild* Open();
    // True when the document was written.
    bool Save(TMDIChild& child);
    bool SaveAs(TMDIChild& child);
    void CloseActive();

    // Whether the document may close, after asking to save it when it was changed.
    bool CloseQuery(TMDIChild& child);
    // Asks every document in turn; false at the first that must stay open.
    bool CloseQueryAll();

signals:
    // A key went down in an editor.
    void EditorKeyPressed(TMDIChild* child);

private:
    bool WriteTo(TMDIChild& child, const QString& path);

    QMdiArea& area_;
    WorkbenchDialogs& dialogs_;
    std::function<int()> compilerSelect_;
};
