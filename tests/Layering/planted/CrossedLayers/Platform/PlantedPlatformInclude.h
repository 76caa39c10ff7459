#pragma once

#include "Features/Overlay/Views/OverlayView.h"
