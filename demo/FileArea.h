#pragma once
// The text of a command file in the file area, a line to a block. A line too long to lay out at
// once is shown by its beginning and a mark, while its block keeps the whole line for the run.
#include <QString>

class QPlainTextEdit;
class QTextBlock;

// Puts the text into the area, split into blocks where the area splits text.
void LoadFileArea(QPlainTextEdit& area, const QString& text);
// The whole line of a block of the file area, also of one shown only in part.
QString FileAreaLine(const QTextBlock& block);
