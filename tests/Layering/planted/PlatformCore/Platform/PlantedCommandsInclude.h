#pragma once

#include "Features/Overlay/Commands/OverlayCommands.h"
