#include "minigame/ColliderOut.h"
