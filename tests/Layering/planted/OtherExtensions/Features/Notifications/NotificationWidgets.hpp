#pragma once

#include "App/AppDelegate.h"
