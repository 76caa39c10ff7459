#pragma once

#include "Features/Overlay/Views/History/HistoryList.h"
