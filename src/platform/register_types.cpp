#include "src/platform/register_types.h"

#include "src/platform/android_tool.h"

void registerGamePlatformTypes() { dusk::registerComponent<AndroidTool>(); }
