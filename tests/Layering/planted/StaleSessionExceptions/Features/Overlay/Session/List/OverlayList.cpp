#include "Features/Overlay/Session/List/OverlayList.h"
