#pragma once

#include "Features/Overlay/Session/OverlayTool.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
