#pragma once

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlayStage.h"
