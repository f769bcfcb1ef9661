// Compiles every public header together.
#include "Engine.h"
#include "engine/platform/headless/HeadlessEngine.h"
