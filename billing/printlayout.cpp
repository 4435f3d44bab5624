#include "printlayout.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPaintDevice>

namespace {

// The plain-text printer's tab stops lie this many average character widths apart.
constexpr int tabStopCharacters = 8;

// The plain-text printer: a pen that writes runs of text left to right, cuts what does not
// fit, and moves down line by line and on to new pages.
class TextLayout
{
public:
    explicit TextLayout(const PrintMetrics &metrics) : m(metrics) {}

    void writeLine(const QString &line)
    {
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
    void write(QStringView text)
    {
        while (!text.isEmpty()) {
            qsizetype length = fittingLength(text);
            // At the left edge at least one character goes on the line, however wide.
            if (length == 0 && x == 0)
                length = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
            int width = 0;
            if (length > 0) {
                const QStringView piece = text.first(length);
                width = m.textWidth(piece);
                if (m.textHeight > lineHeight)
                    lineHeight = m.textHeight + 2;
                pages.last().append(PrintedText{x, y, piece.toString()});
            }
            text = text.mid(length);
            if (!text.isEmpty())
                newLine();
            else
                x += width;
        }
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

QList<PrintedPage> layoutPrintedText(const QStringList &lines, const PrintMetrics &metrics)
{
    TextLayout layout(metrics);
    for (const QString &line : lines)
        layout.writeLine(line);
    return layout.pages;
}
