#pragma once

#include "Features/Threads/ThreadModels.h"
