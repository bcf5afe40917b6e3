/*
 * Keeps a full line with a text block that may show less of it, as user data that the block owns;
 * a block without it gives its own text.
 */
#include "gui/whole_lines.h"

#include <QTextBlock>
#include <QTextDocument>

namespace gui {
namespace {

class WholeLine : public QTextBlockUserData {
public:
    explicit WholeLine(QString line) : line(std::move(line)) {}
    const QString line;
};

}  // namespace

void KeepWholeLine(QTextBlock block, const QString& line) { block.setUserData(new WholeLine(line)); }

void KeepWholeLines(QTextDocument& document, const QStringList& whole, std::size_t longestShownWhole) {
    auto next = whole.cbegin();
    // length() counts the block separator, hence the minus one. Each block over the limit takes
    // the next entry, so whole must list those lines in document order.
    for (QTextBlock block = document.begin(); next != whole.cend() && block.isValid(); block = block.next())
        if (std::size_t(block.length() - 1) > longestShownWhole) KeepWholeLine(block, *next++);
}

QString WholeLineOf(const QTextBlock& block) {
    const auto* whole = dynamic_cast<const WholeLine*>(block.userData());
    return whole ? whole->line : block.text();
}

}  // namespace gui
