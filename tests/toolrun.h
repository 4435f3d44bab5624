#pragma once

#include <QString>
#include <QStringList>

// Runs a command-line tool on this input and gives its output, trimmed; what the tool
// complains of is warned about. exitCode, when given, receives the tool's exit code (-1 when
// it did not finish normally within a minute).
QString runTool(const QString &program, const QStringList &arguments, const QString &input, int *exitCode = nullptr);
