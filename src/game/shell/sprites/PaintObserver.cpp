/*
 * Defines the observer pointer and builds the records passed to it, setting only the fields its
 * arguments cover so that callers can add others, such as a width.
 */
#include "PaintObserver.h"

#include "ASprite.h"

IPaintObserver* g_pPaintObserver = nullptr;

PaintCall SpritePaintCall(PAINT_CALL_KIND kind, const ASprite* sprite, int index, int x, int y, int flags, int alpha,
                          int scaleX, int scaleY, int cutW, int cutH, const EXT_DRAW_INFO* ext)
{
    PaintCall c;
    c.kind = kind;
    c.sprite = sprite;
    c.index = index;
    c.x = x;
    c.y = y;
    c.flags = flags;
    c.alpha = alpha;
    c.scaleX = scaleX;
    c.scaleY = scaleY;
    c.cutW = cutW;
    c.cutH = cutH;
    // Without draw info, hasExt stays false, which tells a real anchor or colour of 0 from an
    // absent one.
    if (ext)
    {
        c.hasExt = true;
        c.anchor = static_cast<int>(ext->m_nAnchor);
        c.colour = ext->m_nColor;
    }
    return c;
}

PaintCall TextPaintCall(PAINT_CALL_KIND kind, int font, int id, const wchar_t* text, int x, int y, int anchor)
{
    PaintCall c;
    c.kind = kind;
    c.font = font;
    c.textId = id;
    c.text = text;
    c.x = x;
    c.y = y;
    c.anchor = anchor;
    return c;
}
