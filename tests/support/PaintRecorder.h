#ifndef VELMORA_TESTS_PAINT_RECORDER_H
#define VELMORA_TESTS_PAINT_RECORDER_H

// Header only: it needs the game's shell, which only the game's test
// programs link.
//
// While a PaintRecorder lives, every outermost 2D paint call of the sprite
// banks (PaintFrame, PaintAnimation, AspriteInstance::Paint) and of the text
// manager (DrawString, DrawPage, DrawPageB, UpdatePage) is appended to its
// records; the real banks still draw, so a test can read both the records
// and the pixels. One at a time.
//
//   PaintRecorder paints;
//   hud.Render();
//   ASSERT_EQ(paints.of(PAINT_CALL_FRAME).size(), 1u);
//   EXPECT_EQ(paints.Records[0].sprite, 9);

#include <ostream>
#include <string>
#include <vector>

#include "ASprite.h"
#include "CMainGame.h"
#include "PaintObserver.h"

namespace velmora
{
namespace testing
{

//! A paint call with its bank as a sprite-table index and its text copied.
struct PaintRecord
{
    PAINT_CALL_KIND kind = PAINT_CALL_FRAME;
    int sprite = -1;     //!< index in the game's sprite table; -1 for a bank outside it and the text calls
    const ASprite* bank = nullptr;
    int index = -1;      //!< frame or animation
    int animFrame = -1;  //!< an instance's current frame
    int x = 0;
    int y = 0;
    int flags = 0;
    int anchor = 0;
    int alpha = 255;
    bool ext = false;
    uint32_t colour = 0;
    int scaleX = 100;
    int scaleY = 100;
    int cutW = 0;
    int cutH = 0;
    bool loop = false;
    int font = -1;
    int textId = -1;
    std::wstring text;
    int width = 0;
    int firstLine = 0;
    int lineCount = 0;
    bool clipped = false;
    irr::core::rect<int> clip;
};

//! Every field but the bank's address.
inline bool operator==(const PaintRecord& a, const PaintRecord& b)
{
    return a.kind == b.kind && a.sprite == b.sprite && a.index == b.index && a.animFrame == b.animFrame &&
           a.x == b.x && a.y == b.y && a.flags == b.flags && a.anchor == b.anchor && a.alpha == b.alpha &&
           a.ext == b.ext && a.colour == b.colour && a.scaleX == b.scaleX && a.scaleY == b.scaleY &&
           a.cutW == b.cutW && a.cutH == b.cutH && a.loop == b.loop && a.font == b.font && a.textId == b.textId &&
           a.text == b.text && a.width == b.width && a.firstLine == b.firstLine && a.lineCount == b.lineCount &&
           a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
}

inline std::ostream& operator<<(std::ostream& out, const PaintRecord& r)
{
    static const char* const kinds[] = {"PaintFrame", "PaintAnimation", "Instance::Paint", "DrawString",
                                        "DrawPage",   "DrawPageB",      "UpdatePage"};
    out << kinds[r.kind] << "(";
    if (r.kind <= PAINT_CALL_INSTANCE)
        out << "sprite " << r.sprite << ", " << (r.kind == PAINT_CALL_FRAME ? "frame " : "anim ") << r.index
            << ", flags " << r.flags;
    else
        out << "font " << r.font << ", id " << r.textId << ", \"" << std::string(r.text.begin(), r.text.end())
            << "\"";
    out << ", at " << r.x << "," << r.y << ", anchor " << r.anchor << ", alpha " << r.alpha;
    if (r.ext)
        out << ", colour 0x" << std::hex << r.colour << std::dec;
    out << ", scale " << r.scaleX << "x" << r.scaleY << ", cut " << r.cutW << "," << r.cutH
        << (r.loop ? ", loop" : "");
    if (r.kind == PAINT_CALL_INSTANCE)
        out << ", frame " << r.animFrame;
    if (r.kind >= PAINT_CALL_PAGE)
        out << ", width " << r.width << ", lines " << r.firstLine << "+" << r.lineCount;
    if (r.clipped)
        out << ", clip " << r.clip.UpperLeftCorner.X << "," << r.clip.UpperLeftCorner.Y << " to "
            << r.clip.LowerRightCorner.X << "," << r.clip.LowerRightCorner.Y;
    out << ")";
    return out;
}

class PaintRecorder : public IPaintObserver
{
public:
    PaintRecorder() { g_pPaintObserver = this; }
    ~PaintRecorder() override { g_pPaintObserver = nullptr; }
    PaintRecorder(const PaintRecorder&) = delete;
    PaintRecorder& operator=(const PaintRecorder&) = delete;

    void OnPaint(const PaintCall& c) override
    {
        PaintRecord r;
        r.kind = c.kind;
        r.bank = c.sprite;
        r.sprite = tableIndex(c.sprite);
        r.index = c.index;
        r.animFrame = c.animFrame;
        r.x = c.x;
        r.y = c.y;
        r.flags = c.flags;
        r.anchor = c.anchor;
        r.alpha = c.alpha;
        r.ext = c.hasExt;
        r.colour = c.colour;
        r.scaleX = c.scaleX;
        r.scaleY = c.scaleY;
        r.cutW = c.cutW;
        r.cutH = c.cutH;
        r.loop = c.loop;
        r.font = c.font;
        r.textId = c.textId;
        if (c.text)
            r.text = c.text;
        r.width = c.width;
        r.firstLine = c.firstLine;
        r.lineCount = c.lineCount;
        r.clipped = c.clip != nullptr;
        if (c.clip)
            r.clip = *c.clip;
        Records.push_back(r);
    }

    //! The records of one kind, in order.
    std::vector<PaintRecord> of(PAINT_CALL_KIND kind) const
    {
        std::vector<PaintRecord> out;
        for (const PaintRecord& r : Records)
            if (r.kind == kind)
                out.push_back(r);
        return out;
    }
    void clear() { Records.clear(); }

    std::vector<PaintRecord> Records;

private:
    static int tableIndex(const ASprite* sprite)
    {
        ASprite** table = getGame()->m_pSprites;
        if (!sprite || !table)
            return -1;
        for (int i = 0; i < SPRITE_TABLE_SIZE; ++i)
            if (table[i] == sprite)
                return i;
        return -1;
    }
};

} // namespace testing
} // namespace velmora

#endif
