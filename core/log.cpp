/*
 * Writes events to standard error as single escaped lines, and strips quoted values from messages
 * meant for it. logEvent() has logLine() build the line but does not call logSafe(), so a caller
 * whose text may quote data must pass it through that first, as showErrorBox() does.
 */
#include "log.h"

#include <QRegularExpression>
#include <QStringList>

#include <unistd.h>

QString logLine(const char *area, const QString &text)
{
    QString line = QStringLiteral("laventira: %1: ").arg(QLatin1String(area));
    line.reserve(line.size() + text.size());
    // The backslash is doubled so that a typed \n stays distinct from an escaped line break. A
    // control character without a short form becomes two hex digits: code 7 is written \x07.
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            line += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            line += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            line += QLatin1String("\\t");
        else if (c == QLatin1Char('\\'))
            line += QLatin1String("\\\\");
        else if (c.category() == QChar::Other_Control)
            line += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            line += c;
    }
    return line;
}

void logEvent(const char *area, const QString &text)
{
    // One write() a line, so that lines of the program's threads never interleave.
    const QByteArray bytes = logLine(area, text).toUtf8() + '\n';
    // write() may take only part of the bytes, so the loop sends the rest. A failure drops the
    // remainder silently, as there is nowhere left to report it.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDERR_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

QString logSafe(const QString &message)
{
    // A database's message may quote the values it refused; the log keeps the names it quotes
    // (of a column, a relation, a constraint, a server) and none of the values.
    static const QRegularExpression quoted(QStringLiteral("(\\b[A-Za-z]+ )?(\"[^\"]*\"|'[^']*')"));
    // Each name ends in a blank because the pattern's first group captures the word together with
    // the blank after it.
    static const QStringList names = {QStringLiteral("column "),     QStringLiteral("relation "),
                                      QStringLiteral("constraint "), QStringLiteral("table "),
                                      QStringLiteral("at "),         QStringLiteral("socket "),
                                      QStringLiteral("file "),       QStringLiteral("database ")};
    QString safe;
    qsizetype from = 0;
    // For: invalid value "abc" in column "price", the word before "abc" is not in the list, so it
    // becomes "…", while "price" stays. A quotation with no word directly before it is blanked as
    // well.
    for (QRegularExpressionMatchIterator it = quoted.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        safe += message.mid(from, match.capturedStart() - from);
        if (names.contains(match.captured(1)))
            safe += match.captured(0);
        else
            safe += match.captured(1) + match.captured(2).front() + QStringLiteral("…") + match.captured(2).front();
        from = match.capturedEnd();
    }
    return safe + message.mid(from);
}
