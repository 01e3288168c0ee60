#include "MenuEffect.h"

MenuEffect::MenuEffect()
    : m_pCaptureTexture(nullptr), m_transformTime(3000), m_time(0), m_type(MENU_EFFECT_WAVE), m_isRunning(false)
{
}

MenuEffect::~MenuEffect() {}

void MenuEffect::SetType(int type)
{
    m_type = type;
    m_transformTime = type == MENU_EFFECT_WAVE ? 3000 : 1000;
    m_time = 0;
    m_isRunning = true;
}

void MenuEffect::Update(long dt)
{
    if (!m_isRunning)
        return;
    // Add in 64 bits: a huge frame time must not wrap the clock back.
    const long long t = static_cast<long long>(m_time) + dt;
    if (t >= m_transformTime)
    {
        m_time = m_transformTime;
        m_isRunning = false;
    }
    else
        m_time = t < 0 ? 0 : static_cast<int>(t);
}

// Stand-in: nothing is drawn.
void MenuEffect::Render() {}
