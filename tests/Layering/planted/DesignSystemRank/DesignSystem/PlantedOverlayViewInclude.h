#pragma once

#include "Features/Overlay/Views/Common/OverlayModalFrame.h"
