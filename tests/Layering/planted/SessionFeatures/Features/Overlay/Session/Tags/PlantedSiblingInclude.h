#pragma once

#include "Features/Overlay/Session/Tags/TagEditorDraft.h"
#include "Features/Overlay/Session/List/OverlayList.h"
