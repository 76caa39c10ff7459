#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlaySession.h"
