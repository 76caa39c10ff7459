#pragma once

#include "Foundation/Date.h"
#include <QString>
#include <QtCore/QUrl>
