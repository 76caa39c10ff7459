#include "Features/Sounds/SoundOutput.h"
#include "Foundation/LogCategories.h"
#include "Platform/SoundLayer.h"

#include "SoundLayer.moc"
