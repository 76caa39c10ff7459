#pragma once

#include "Features/Overlay/Views/Thread/ThreadDetailView.h"
