#pragma once

#include "../Overlay/Views/OverlayView.h"
