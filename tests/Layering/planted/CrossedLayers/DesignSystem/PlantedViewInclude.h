#pragma once

#include "Platform/DesktopUrlOpener.h"
