#pragma once

#include /* the widgets */ <QWidget>
# /* a platform layer */ include "Platform/X11Display.h"
