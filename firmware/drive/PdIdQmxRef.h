// The drive identity the drive data object is built around.
#pragma once
#include "firmware/config/ElementIds.h"
