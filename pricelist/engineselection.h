#pragma once

#include "databasesettings.h"
#include "tableengine.h"

#include <QString>

#include <memory>

// The engine that holds the price list, as the settings file of the working directory
// says: the file "tavum.mdb" when there is no settings file or it names the file engine,
// the PostgreSQL server it names otherwise. A refused settings file gives an engine that
// never opens: the table stays closed, and its opening reports what is wrong with the file.
std::unique_ptr<TableEngine> priceListEngine(const QString &settingsFile = QString::fromLatin1(kSettingsFileName));
