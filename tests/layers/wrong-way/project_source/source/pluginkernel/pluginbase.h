#pragma once
#include "../plugincore.h"
