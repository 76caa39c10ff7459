#pragma once

#include "Tags/TagListing.h"
