/*
 * Splits a command file's text into lines, shortens those too long to show, and hands the full
 * text of the shortened ones to the document's blocks, from which FileAreaLine reads it back.
 */
#include "FileArea.h"

#include "cmdline/display_text.h"
#include "gui/whole_lines.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>

#include <string>
#include <string_view>

namespace {

std::u16string_view Units(QStringView text) { return {text.utf16(), std::size_t(text.size())}; }

}  // namespace

void LoadFileArea(QPlainTextEdit& area, const QString& text) {
    QString shown;
    QStringList cut;
    qsizetype start = 0;
    // Runs one step past the last character so that the final line, which has no break after it,
    // is also taken. With "ab\r\ncd" the first line ends at 2, the next starts at 4 and ends at 6.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !cmdline::BreaksAreaBlock(text.at(i).unicode())) continue;
        const QStringView line = QStringView(text).mid(start, i - start);
        if (cmdline::AreaShowsInPart(std::size_t(line.size()))) {
            const std::u16string part = cmdline::AreaPartOfLine(Units(line));
            shown += QStringView(part.data(), qsizetype(part.size()));
            // A file of one line is that line: it is kept without a copy.
            cut << (line.size() == text.size() ? text : line.toString());
        } else {
            shown += line;
        }
        if (i == text.size()) break;
        shown += QLatin1Char('\n');
        // The area takes CR LF for one break.
        if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    // The blocks must exist before whole lines can be attached to them.
    area.setPlainText(shown);
    gui::KeepWholeLines(*area.document(), cut, cmdline::kAreaLineUnits);
}

QString FileAreaLine(const QTextBlock& block) { return gui::WholeLineOf(block); }
