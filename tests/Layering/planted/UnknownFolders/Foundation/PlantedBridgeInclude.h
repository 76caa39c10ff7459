#pragma once

#include "Shared/SessionBridge.h"
