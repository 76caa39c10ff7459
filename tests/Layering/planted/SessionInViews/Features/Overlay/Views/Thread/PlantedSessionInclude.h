#pragma once

#include "Features/Overlay/Session/OverlaySession.h"
