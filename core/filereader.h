#pragma once

#include <QByteArray>
#include <QString>

// Reads the whole of a file and closes it. Raises EFOpenError
// "Cannot open file \"<full path>\". <the system's reason>" when it cannot be read.
QByteArray readWholeFile(const QString &fileName);
