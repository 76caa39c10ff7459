#pragma once

#include "DesignSystem/VorlaColor.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Views/Common/OverlayModalFrame.h"
#include "Features/Overlay/Views/Reminders/ReminderField.h"

#include <QWidget>
