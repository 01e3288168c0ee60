#ifndef VELMORA_MENU_ITEM_H
#define VELMORA_MENU_ITEM_H

// The touch button of the menu pages, the confirmation dialogue and the HUD:
// a place with a sliding offset, a normal and a highlighted look (sprite
// frames or animations), an optional icon and caption, and a small machine
// stepped once per update: wait and blink, slide, press bounce with a
// widening ripple.

#include <cstdint>

class ASprite;
class zqMenu;

//! States of the button's machine.
enum
{
    MENU_ITEM_WAIT = 0,   //!< counts m_delay down, a command item blinking
    MENU_ITEM_SLIDE = 1,  //!< moves m_offsetX toward 0 by m_speedX
    MENU_ITEM_SHRINK = 2, //!< bounce: down to 80 %
    MENU_ITEM_GROW = 3,   //!< bounce: up to 120 %
    MENU_ITEM_SETTLE = 4, //!< bounce: back to 100 %
    MENU_ITEM_REST = 5
};

class MenuItem
{
public:
    MenuItem() {}

    //! Starts a horizontal slide from offset by speed per step. With
    //! slideFirst: slide, then bounce, then rest. Without: bounce with the
    //! ripple (a command item is highlighted), then slide, then rest
    //! unhighlighted.
    void SetPosOffsetX(int offset, int speed, bool slideFirst);
    //! Stores a vertical offset and speed; no step moves it.
    void SetPosOffsetY(int offset, int speed, bool slideFirst);
    //! One step of the machine; dt is not used.
    void Update(unsigned int dt);
    void Render();

    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
    int32_t m_speedX = 0;
    int32_t m_speedY = 0;
    bool m_slideFirst = false;
    int32_t m_delay = 0;
    int32_t m_scaleX = 100;
    int32_t m_scaleY = 100;
    int32_t m_animState = MENU_ITEM_WAIT;
    int32_t m_animStateY = 0;
    int32_t m_textOffsetX = 0;
    int32_t m_textOffsetY = 0;
    int32_t m_textId = -1;
    ASprite* m_sprite = nullptr;         //!< normal look (not owned)
    ASprite* m_spriteSelected = nullptr; //!< highlighted look (not owned)
    int32_t m_frame = 0;
    int32_t m_frameSelected = 0;
    int32_t m_anchor = 3;
    int32_t m_glowAlpha = 200; //!< the ripple's alpha
    bool m_isAnimation = false; //!< the looks are animations
    bool m_isSelected = false;  //!< highlighted
    bool m_isCommand = false;   //!< the page's pending command (or the dialogue's answer)
    bool m_isVisible = false;
    zqMenu* m_pNextPage = nullptr; //!< page the button opens (not owned)
    uint32_t m_textColor = 0xFFFFFFFF;
    int32_t m_font = 0;
    ASprite* m_iconSprite = nullptr; //!< not owned
    int32_t m_iconFrame = 0;
    int32_t m_iconScale = 100;

private:
    //! The ripple fades 40 per step after a press (not on a page enter).
    void Decay();
};

#endif
