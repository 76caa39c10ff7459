#pragma once

// #include <QWidget>
/* Widgets belong to the views:
#include <QWidget>
*/
#include "Foundation/Date.h"
#include "ThreadHelper.h"

#include <Foundation/Calendar.h>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QUrl>
#include <qstring.h>
#include <sqlite3.h>
