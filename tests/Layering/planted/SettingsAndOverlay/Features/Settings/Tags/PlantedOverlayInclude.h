#pragma once

#include "Features/Overlay/Views/Tags/TagPickerView.h"
