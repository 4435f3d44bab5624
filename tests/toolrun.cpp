/*
 * Runs a command-line tool to its end, blocking the caller; start and finish problems and the
 * tool's error output become warnings.
 */
#include "toolrun.h"

#include <QProcess>

QString runTool(const QString &program, const QStringList &arguments, const QString &input, int *exitCode)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForStarted())
        qWarning("%s did not start", qPrintable(program));
    tool.write(input.toUtf8());
    // Marks the end of the input; a tool that reads until then would otherwise keep waiting.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(60000))
        qWarning("%s did not finish", qPrintable(program));
    const QString err = QString::fromUtf8(tool.readAllStandardError()).trimmed();
    if (!err.isEmpty())
        qWarning("%s: %s", qPrintable(program), qPrintable(err));
    if (exitCode)
        *exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}
