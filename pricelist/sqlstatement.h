#pragma once

#include <QString>
#include <QVariantList>

class QSqlError;
class QSqlQuery;

// The statements of the price list, the same for every engine.

// An identifier in double quotes, as standard SQL writes it.
QString quotedIdentifier(const QString &identifier);
// The database's own words for an error, else the driver's.
QString messageOf(const QSqlError &error);
// Prepares the statement, binds the values in order and runs it (one without values runs as it
// stands); raises EDatabaseError with the database's message when it is refused.
void runStatement(QSqlQuery &query, const QString &sql, const QVariantList &binds = {});
