#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Views/Thread/ThreadDetailView.h"
