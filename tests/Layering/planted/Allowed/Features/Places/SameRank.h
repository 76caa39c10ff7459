#pragma once

#include "Features/Settings/AppPreferences.h"
#include "Features/Threads/ThreadModels.h"
