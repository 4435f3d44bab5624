#include "sqlstatement.h"

#include "errors.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

QString quotedIdentifier(const QString &identifier)
{
    QString name = identifier;
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString messageOf(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    // A server's error: the PostgreSQL driver adds the error's code on a line of its own,
    // "(22P02)", and the server starts with the severity, "ERROR:", and goes on with lines
    // that point into the statement, at the values it was given. Its first line is the message.
    static const QRegularExpression code(QStringLiteral("\\n\\([0-9A-Z]{5}\\)$"));
    text.remove(code);
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC):\\s+"));
    const QRegularExpressionMatch match = severity.match(text);
    if (match.hasMatch())
        text = text.mid(match.capturedLength()).section(QLatin1Char('\n'), 0, 0).trimmed();
    return text;
}

void runStatement(QSqlQuery &query, const QString &sql, const QVariantList &binds)
{
    // A statement without values runs as it stands: a server prepares only what it can run
    // with values (not BEGIN, COMMIT or SET).
    if (binds.isEmpty()) {
        if (!query.exec(sql))
            throw EDatabaseError(messageOf(query.lastError()));
        return;
    }
    if (!query.prepare(sql))
        throw EDatabaseError(messageOf(query.lastError()));
    for (const QVariant &bind : binds)
        query.addBindValue(bind);
    if (!query.exec())
        throw EDatabaseError(messageOf(query.lastError()));
}
