#pragma once

#include "DesignSystem/VorlaColor.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/DateEditor/ThreadDateEditor.h"
#include "Features/Overlay/Views/Common/OverlayModalFrame.h"
#include "Features/Overlay/Views/DateEditor/ReminderField.h"

#include <QWidget>
