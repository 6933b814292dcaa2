#pragma once

// The folder policy lives with the settings; this header stays for the window code.
#include "settings/AppPaths.h"
