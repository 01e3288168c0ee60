#include "CDynamicObject.h"

CLevel* CDynamicObject::g_pLevel = nullptr;

// Stand-in: actors have no model to animate yet.
void CDynamicObject::StartAnim(const char*, bool) {}
