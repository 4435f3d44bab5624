#include "printlayout.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPaintDevice>

namespace {

// The plain-text printer's tab stops lie this many average character widths apart.
constexpr int tabStopCharacters = 8;

// The plain-text printer: a pen that writes runs of text left to right, wraps what does not
// fit, and moves down line by line and on to new pages.
class TextLayout
{
public:
    TextLayout(const PrintMetrics &metrics, const ReceiptFormat &format) : m(metrics), format(format) {}

    void writeLine(const QString &text)
    {
        const QString line = fittedToWidth(text);
        qsizetype start = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c != u'\t' && c != u'\n' && c != u'\f' && c != u'\r')
                continue;
            write(QStringView(line).mid(start, i - start));
            start = i + 1;
            if (c == u'\t')
                tab();
            else if (c == u'\n')
                newLine();
            else if (c == u'\f')
                newPage();
        }
        write(QStringView(line).mid(start));
        newLine();
    }

    QList<PrintedPage> pages{PrintedPage()};

private:
    // A line of text alone that is wider than the paper: a rule is shortened to the paper's
    // width, and an indent gives way as far as that makes the line fit. Other lines wrap.
    QString fittedToWidth(const QString &line) const
    {
        if (line.isEmpty() || m.textWidth(line) <= m.pageWidth)
            return line;
        for (const QChar c : line) {
            if (c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r')
                return line;
        }
        if (line.count(format.ruleCharacter) == line.size())
            return line.first(std::max<qsizetype>(1, fittingLength(line)));
        qsizetype indent = 0;
        while (indent < line.size() && line.at(indent) == u' ')
            ++indent;
        const QString text = line.mid(indent);
        if (indent == 0 || text.isEmpty() || m.textWidth(text) > m.pageWidth)
            return line;
        for (qsizetype kept = indent - 1; kept > 0; --kept) {
            const QString shorter = QString(kept, u' ') + text;
            if (m.textWidth(shorter) <= m.pageWidth)
                return shorter;
        }
        return text;
    }

    void write(QStringView text)
    {
        while (!text.isEmpty()) {
            qsizetype length = fittingLength(text);
            qsizetype rest = length;
            if (length < text.size()) {
                const qsizetype wrap = wrapPoint(text, length);
                if (wrap >= 0) {
                    // The spaces at the break go with it.
                    length = rest = wrap;
                    while (rest < text.size() && text.at(rest) == u' ')
                        ++rest;
                } else if (x > 0) {
                    // A word that does not fit after text on the line starts the next one.
                    length = rest = 0;
                } else if (length == 0) {
                    // A word wider than the whole line is broken inside it, at least one
                    // character to a line, however wide.
                    length = rest =
                        text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
                }
            }
            int width = 0;
            if (length > 0) {
                const QStringView piece = text.first(length);
                width = m.textWidth(piece);
                if (m.textHeight > lineHeight)
                    lineHeight = m.textHeight + 2;
                pages.last().append(PrintedText{x, y, piece.toString()});
            }
            text = text.mid(rest);
            if (!text.isEmpty())
                newLine();
            else
                x += width;
        }
    }

    // Where a text too wide for the room left on the line wraps: at the start of the last
    // run of spaces that begins within the room and follows text, on this line or before it
    // on the line; -1 when there is none (an indent is no place to wrap).
    qsizetype wrapPoint(QStringView text, qsizetype fitting) const
    {
        for (qsizetype i = std::min(fitting, text.size() - 1); i >= 0; --i) {
            if (text.at(i) == u' ' && (i == 0 ? x > 0 : text.at(i - 1) != u' '))
                return i;
        }
        return -1;
    }

    // How many characters of the text fit in the room left on the line, never splitting
    // a character in two.
    qsizetype fittingLength(QStringView text) const
    {
        const int room = m.pageWidth - x;
        if (m.textWidth(text) <= room)
            return text.size();
        qsizetype low = 0;
        qsizetype high = text.size() - 1;
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (m.textWidth(text.first(mid)) <= room)
                low = mid;
            else
                high = mid - 1;
        }
        if (low > 0 && text.at(low - 1).isHighSurrogate() && low < text.size() && text.at(low).isLowSurrogate())
            --low;
        return low;
    }

    void tab()
    {
        const int stop = std::max(1, m.averageCharWidth * tabStopCharacters);
        x = (x / stop + 1) * stop;
        if (x > m.pageWidth)
            newLine();
    }

    void newLine()
    {
        x = 0;
        y += lineHeight == 0 ? m.cellHeight : lineHeight;
        if (y > m.pageHeight - 2 * lineHeight)
            newPage();
        lineHeight = 0;
    }

    void newPage()
    {
        x = 0;
        y = 0;
        pages.append(PrintedPage());
    }

    const PrintMetrics &m;
    const ReceiptFormat &format;
    int x = 0;
    int y = 0;
    int lineHeight = 0;
};

} // namespace

QFont printerTextFont(const ReceiptFormat &format)
{
    // Where "MS Sans Serif" exists only as a bitmap face it cannot be sized to a printer:
    // paper then gets the scalable face that stands in for it, as the system's font mapper
    // does it for printers.
    QString family = QStringLiteral("Sans Serif");
    for (const QString &face : format.printerFontFaces) {
        if (QFontDatabase::hasFamily(face) && QFontDatabase::isScalable(face)) {
            family = face;
            break;
        }
    }
    QFont font(family);
    font.setPointSize(format.printerFontPoints);
    return font;
}

PrintMetrics printMetrics(QPaintDevice *device, const ReceiptFormat &format)
{
    const QFontMetrics fm(printerTextFont(format), device);
    PrintMetrics metrics;
    metrics.pageWidth = device->width();
    metrics.pageHeight = device->height();
    metrics.textHeight = fm.height();
    metrics.cellHeight = fm.height();
    metrics.averageCharWidth = fm.averageCharWidth();
    metrics.textWidth = [fm](QStringView text) { return fm.horizontalAdvance(text.toString()); };
    return metrics;
}

QList<PrintedPage> layoutPrintedText(const QStringList &lines, const PrintMetrics &metrics, const ReceiptFormat &format)
{
    TextLayout layout(metrics, format);
    for (const QString &line : lines)
        layout.writeLine(line);
    return layout.pages;
}

int textDepth(const QList<PrintedPage> &pages, const PrintMetrics &metrics)
{
    int depth = 0;
    for (const PrintedPage &page : pages) {
        for (const PrintedText &piece : page)
            depth = std::max(depth, piece.y + metrics.textHeight + 2);
    }
    return depth > 0 ? depth : metrics.cellHeight;
}

bool isRollPaper(const QSizeF &paper)
{
    const qreal widestRoll = 120 * 72 / 25.4;
    return paper.width() > 0 && paper.width() <= widestRoll && paper.height() >= 2.5 * paper.width();
}

qreal jobPageLength(const QSizeF &paper, const QMarginsF &margins, bool anyLength, qreal textDepth)
{
    if (!anyLength || !isRollPaper(paper))
        return paper.height();
    return std::min(paper.height(), margins.top() + textDepth + margins.bottom());
}
