#pragma once

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Places/PlaceURLs.h"
