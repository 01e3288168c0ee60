#include "HUD.h"

// Stand-in: no buttons, no counters, no end screens yet.

HUD::HUD() : m_isShown(false), m_isFrozen(false) {}

HUD::~HUD() {}

void HUD::Init() {}

void HUD::Update(unsigned int) {}

void HUD::Render() {}

void HUD::Reset()
{
    ResetAllButton();
}

void HUD::ResetAllButton() {}

void HUD::UpdateTouchRect() {}
