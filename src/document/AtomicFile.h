#pragma once

// The atomic file writer lives with the settings, the lowest module that writes files.
#include "settings/SaveFile.h"
