#include "HUD.h"

// Stand-in: no buttons, no counters, no end screens yet; the state and the
// flags are kept.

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

void HUD::SetState(HUD_STATE state)
{
    m_prevState = m_state;
    m_state = state;
}

void HUD::EnableEnterDoorButton(bool on)
{
    m_isDoorButtonOn = on;
}

void HUD::SetShowResult(bool show)
{
    m_showResult = show;
}
