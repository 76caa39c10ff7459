#pragma once

#include <Platform/X11Display.h>
