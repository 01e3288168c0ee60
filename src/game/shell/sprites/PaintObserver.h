#ifndef VELMORA_PAINT_OBSERVER_H
#define VELMORA_PAINT_OBSERVER_H

// A watcher of the 2D paint calls of the sprite banks and the text manager.
// The game sets none: the pointer stays null and a paint call only tests it.
// Tests set one to see what was asked to be drawn where while the real banks
// still draw. Only the outermost call is reported: the painting that a
// reported call does itself (the frame of an animation, the glyphs of a
// text, one text form calling another) is not.

#include <cstdint>

#include "rect.h"

class ASprite;
struct EXT_DRAW_INFO;

enum PAINT_CALL_KIND
{
    PAINT_CALL_FRAME = 0,       //!< ASprite::PaintFrame
    PAINT_CALL_ANIMATION = 1,   //!< ASprite::PaintAnimation
    PAINT_CALL_INSTANCE = 2,    //!< AspriteInstance::Paint
    PAINT_CALL_STRING = 3,      //!< StringManager::DrawString
    PAINT_CALL_PAGE = 4,        //!< StringManager::DrawPage
    PAINT_CALL_PAGE_B = 5,      //!< StringManager::DrawPageB
    PAINT_CALL_UPDATE_PAGE = 6  //!< StringManager::UpdatePage
};

//! One call as it was asked; what a kind does not take stays at its default.
struct PaintCall
{
    PAINT_CALL_KIND kind = PAINT_CALL_FRAME;
    const ASprite* sprite = nullptr; //!< the bank painting; null for the text calls
    int index = -1;      //!< frame or animation
    int animFrame = -1;  //!< an instance's current frame
    int x = 0;
    int y = 0;
    int flags = 0;       //!< drawing (flip) flags of the sprite calls
    int anchor = 0;      //!< the draw info's anchor (sprite calls) or the text anchor
    int alpha = 255;
    bool hasExt = false;
    uint32_t colour = 0; //!< of the draw info, when there is one
    int scaleX = 100;
    int scaleY = 100;
    int cutW = 0;
    int cutH = 0;
    bool loop = false;
    int font = -1;       //!< the font asked for (before the language's translation)
    int textId = -1;     //!< -1 when the call was given a text
    const wchar_t* text = nullptr; //!< the text drawn (that of the id for the id forms); valid during the report
    int width = 0;
    int firstLine = 0;
    int lineCount = 0;
    const irr::core::rect<int>* clip = nullptr; //!< valid during the report
};

class IPaintObserver
{
public:
    virtual ~IPaintObserver() {}
    virtual void OnPaint(const PaintCall& call) = 0;
};

//! Null in the game.
extern IPaintObserver* g_pPaintObserver;

//! Keeps the observer away from the calls made while it lives, and hands
//! it the call being made when asked.
class PaintReport
{
public:
    PaintReport() : m_pObserver(g_pPaintObserver)
    {
        if (m_pObserver)
            g_pPaintObserver = nullptr;
    }
    ~PaintReport()
    {
        if (m_pObserver)
            g_pPaintObserver = m_pObserver;
    }
    PaintReport(const PaintReport&) = delete;
    PaintReport& operator=(const PaintReport&) = delete;

    bool Watched() const { return m_pObserver != nullptr; }
    void Send(const PaintCall& call) const { m_pObserver->OnPaint(call); }

private:
    IPaintObserver* m_pObserver;
};

//! A sprite call with its drawing parameters; the draw info gives the
//! anchor and colour.
PaintCall SpritePaintCall(PAINT_CALL_KIND kind, const ASprite* sprite, int index, int x, int y, int flags, int alpha,
                          int scaleX, int scaleY, int cutW, int cutH, const EXT_DRAW_INFO* ext);
//! A text call: font, id (-1 for a given text) and text, place and anchor.
PaintCall TextPaintCall(PAINT_CALL_KIND kind, int font, int id, const wchar_t* text, int x, int y, int anchor);

#endif
