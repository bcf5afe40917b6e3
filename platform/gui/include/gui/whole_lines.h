#pragma once
// A text area lays a line out all at once, so a line of megabytes is shown only by its
// beginning; the block that shows that part keeps the whole line, which is what runs and saves
// see.
#include <QString>
#include <QStringList>
#include <cstddef>

class QTextBlock;
class QTextDocument;

namespace gui {

// The block shows part of `line` and keeps all of it.
void KeepWholeLine(QTextBlock block, const QString& line);
// The lines `whole`, in order, kept by the blocks of `document` longer than `longestShownWhole`
// characters, which show their parts.
void KeepWholeLines(QTextDocument& document, const QStringList& whole, std::size_t longestShownWhole);
// The line a block keeps, else the text it shows.
QString WholeLineOf(const QTextBlock& block);

}  // namespace gui
