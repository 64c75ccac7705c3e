#pragma once
// The window registry lives in the widgets half of platform/.
#include "platform/window_registry.h"
