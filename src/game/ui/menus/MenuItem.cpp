/*
 * Runs a button's animation as a state machine that moves one step per Update call and paints the
 * result in Render. SetPosOffsetX chooses the entry state, and m_slideFirst then decides the order
 * of slide and bounce and which items are drawn scaled. Update changes only the offset, scale,
 * alpha and highlight; Render combines them with the position, drawing ripple, button, icon and
 * caption in that order.
 */
#include "MenuItem.h"

#include "ASprite.h"
#include "CMainGame.h"
#include "StringManager.h"

namespace
{
const int BIG_FONT_RED = 2;
const int BIG_FONT_BLUE = 7;
} // namespace

void MenuItem::SetPosOffsetX(int offset, int speed, bool slideFirst)
{
    m_slideFirst = slideFirst;
    m_offsetX = offset;
    m_speedX = speed;
    if (slideFirst)
    {
        // Entering at the slide skips any wait left in m_delay.
        m_animState = MENU_ITEM_SLIDE;
        return;
    }
    m_animState = MENU_ITEM_SHRINK;
    m_glowAlpha = 200;
    if (m_isCommand)
        m_isSelected = true;
}

void MenuItem::SetPosOffsetY(int offset, int speed, bool slideFirst)
{
    m_slideFirst = slideFirst;
    m_offsetY = offset;
    m_speedY = speed;
    if (slideFirst)
    {
        m_animStateY = 1;
        return;
    }
    m_animStateY = 2;
    if (m_isCommand)
        m_isSelected = true;
}

void MenuItem::Decay()
{
    if (!m_slideFirst)
        m_glowAlpha = m_glowAlpha > 40 ? m_glowAlpha - 40 : 0;
}

void MenuItem::Update(unsigned int)
{
    switch (m_animState)
    {
    case MENU_ITEM_WAIT:
        // The highlight flips whenever the count is a multiple of 5: a delay of 10 flips at 10 and
        // at 5, so the item leaves the wait as it entered. A delay of 0 flips once and moves on in
        // the same step.
        if (m_isCommand && m_delay % 5 == 0)
            m_isSelected = !m_isSelected;
        if (m_delay > 0)
            --m_delay;
        if (m_delay == 0)
            m_animState = MENU_ITEM_SLIDE;
        return;
    case MENU_ITEM_SLIDE:
        // With a zero offset or speed the item stays in this state and keeps its highlight.
        if (m_offsetX != 0 && m_speedX != 0)
        {
            m_offsetX += m_speedX;
            // The sign of the speed tells which side is the far one, so an overshoot ends at
            // exactly 0: from -100 at speed 30 the item passes -70, -40 and -10, and the next
            // step, at 20, is set to 0.
            if ((m_speedX > 0 && m_offsetX >= 0) || (m_speedX < 0 && m_offsetX <= 0))
            {
                m_offsetX = 0;
                if (m_slideFirst)
                {
                    m_animState = MENU_ITEM_SHRINK;
                }
                else
                {
                    m_isSelected = false;
                    m_animState = MENU_ITEM_REST;
                }
            }
        }
        break;
    case MENU_ITEM_SHRINK:
        // The bounce takes 11 steps: 90, 80 and a change of state, then 90 to 120 and a change,
        // then 110, 100 and a change. Only m_scaleX is stepped.
        if (m_scaleX > 80)
            m_scaleX -= 10;
        else
            m_animState = MENU_ITEM_GROW;
        break;
    case MENU_ITEM_GROW:
        if (m_scaleX <= 119)
            m_scaleX += 10;
        else
            m_animState = MENU_ITEM_SETTLE;
        break;
    case MENU_ITEM_SETTLE:
        if (m_scaleX > 100)
        {
            m_scaleX -= 10;
            break;
        }
        m_scaleX = 100;
        if (m_slideFirst)
        {
            m_animState = MENU_ITEM_REST;
        }
        else
        {
            m_glowAlpha = 0;
            m_animState = MENU_ITEM_SLIDE;
        }
        return;
    default:
        return;
    }
    Decay();
}

void MenuItem::Render()
{
    if (!m_isVisible)
        return;
    const int x = m_x + m_offsetX;
    const int y = m_y + m_offsetY;
    // Other items run through the same states but are drawn at full size.
    const bool animated = m_slideFirst || m_isCommand;
    const int scaleX = animated ? m_scaleX : 100;
    const int scaleY = animated ? m_scaleY : 100;

    EXT_DRAW_INFO info;
    info.m_nAnchor = static_cast<uint32_t>(m_anchor);

    ASprite* look = m_isSelected ? m_spriteSelected : m_sprite;
    const int frame = m_isSelected ? m_frameSelected : m_frame;
    if (look)
    {
        if (m_isAnimation)
        {
            look->PaintAnimation(frame, x, y, 0, true, scaleX, scaleY, 0, 0, 255, &info);
        }
        else
        {
            if (m_isSelected && m_isCommand && m_animState >= MENU_ITEM_SHRINK && m_animState <= MENU_ITEM_SETTLE)
            {
                // The ripple widens from about 121 % to 200 % as it fades.
                const int ripple = static_cast<int>((2 - m_glowAlpha / 255.0) * 100);
                info.m_nColor = (static_cast<uint32_t>(m_glowAlpha) << 24) | 0xFFFFFF;
                look->PaintFrame(m_frameSelected, x, y, 0, 0, 0, 255, 0, ripple, ripple, 0, 0, &info, nullptr);
                // The same info serves the button and the icon below, so the ripple's alpha must
                // not stay in it.
                info.m_nColor = 0xFFFFFFFF;
            }
            look->PaintFrame(frame, x, y, 0, 0, 0, 255, 0, scaleX, scaleY, 0, 0, &info, nullptr);
        }
    }

    if (m_iconSprite)
    {
        const int iconX = animated ? m_iconScale * m_scaleX / 100 : m_iconScale;
        const int iconY = animated ? m_iconScale * m_scaleY / 100 : m_iconScale;
        m_iconSprite->PaintFrame(m_iconFrame, x, y, 0, 0, 0, 255, 0, iconX, iconY, 0, 0, &info, nullptr);
    }

    StringManager* text = getGame()->m_pStringManager;
    if (m_textId == -1 || !text || !text->m_pPacks)
        return;
    int font = m_font;
    if (m_isSelected && font == BIG_FONT_RED)
        font = BIG_FONT_BLUE;
    else if (m_isSelected && font == BIG_FONT_BLUE)
        font = BIG_FONT_RED;
    text->DrawString(font, m_textId, x + m_textOffsetX, y + m_textOffsetY, m_anchor, 255, 0, scaleX, scaleY, false,
                     false);
}
