#pragma once
#include <cairo.h>
#include "pluginbase.h"
