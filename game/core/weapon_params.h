#pragma once

// The weapon table row, with its catalogue fields and its battle values, lives with the weapons.
#include "game/weapons/weapon_params_obj.h"
