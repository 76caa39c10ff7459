#pragma once

#include "DesignSystem/VorlaColor.h"
#include "Features/Overlay/Views/Common/OverlayModalFrame.h"
#include "Features/Overlay/Views/Thread/ResponsibilitySelector.h"
#include <Features/Overlay/Session/History/HistoryEditor.h>
