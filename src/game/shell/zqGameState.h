#ifndef VELMORA_ZQ_GAME_STATE_H
#define VELMORA_ZQ_GAME_STATE_H

// The base of the game states (and of the menu pages): a table of numbered
// touch rectangles that turns each queued touch event into calls of five
// handlers with the id of the rectangle concerned.

#include <cstddef>

#include "TIArray.h"

class CMainGame;

//! One touch rectangle with inclusive corners.
struct RectEntry
{
    //! Takes the corners as given; enabled, not held, not left.
    RectEntry(int id, int x0, int y0, int x1, int y1);

    bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    //! Held by that finger (a finger of -1 holds nothing).
    bool HeldBy(int touch) const { return touchId != -1 && touchId == touch; }
    //! No longer held: finger and last position -1.
    void DropHold() { touchId = lastX = lastY = -1; }

    int x0, y0, x1, y1;
    int lastX, lastY;   //!< where the holding touch was; -1 when not held
    int id;             //!< -1 marks the miss rectangle
    bool enabled;       //!< disabled rectangles are never hit, entered or held
    bool left;          //!< the holding touch has left it (one leave per hold)
    int touchId;        //!< the finger holding it; -1 none
};

class zqGameState
{
public:
    zqGameState();
    virtual ~zqGameState();

    void SetGame(CMainGame* game) { m_pGame = game; }
    CMainGame* GetGame() const { return m_pGame; }

    // ---- Rectangle table ----------------------------------------------------

    //! n > 0 without a table: room for n rectangles (false when it cannot
    //! be had). n > 0 with one: no change, whether it holds n. n = 0: the
    //! rectangles and the table go. A negative n is refused.
    bool CreateRects(int n);
    //! Appends the rectangle (id, x, y, x + w - 1, y + h - 1); false when full.
    bool AddRectangle(int id, int x, int y, int w, int h);
    //! Deletes the first rectangle with that id; the following ones move down.
    void RemoveRectangle(int id);
    //! Deletes every rectangle, the last first; the table stays.
    void RemoveAllRectangles();
    //! The first rectangle with that id gets the corners (x, y, x + w - 1, y + h - 1).
    bool AdjustRectangle(int id, int x, int y, int w, int h);
    //! The first rectangle with that id gets x0, y0, x1, y1 from corners.
    bool AdjustRectangle(int id, int* corners);
    //! The first enabled rectangle containing the point, else the miss rectangle.
    RectEntry* FindRect(int x, int y);
    //! The first rectangle with that id, else null.
    RectEntry* FindRect(int id);
    //! The first rectangle held by that finger; null for -1 or none.
    RectEntry* FindRectByTouchId(int touch);
    //! The rectangle at position i; null outside the table.
    RectEntry* RectAt(int i);
    int GetRectCount() const { return m_rects.GetCount(); }
    //! Every rectangle's hold is dropped (the left flags stay).
    void ResetRectangles();

    int GetLastRect() const { return m_nLastRect; }
    int GetLastX() const { return m_nLastX; }
    int GetLastY() const { return m_nLastY; }

    // ---- Virtual operations ---------------------------------------------------

    virtual bool isKindOf(int kind);
    virtual void Init() {}
    //! Drops all holds.
    virtual void Reset();
    //! When the state is pushed.
    virtual void Create() {}
    //! When the state is popped.
    virtual void Release() {}
    virtual void Update(unsigned int dt) = 0;
    virtual void Render() {}
    //! When the state becomes the top of the stack again.
    virtual void Resume() {}
    virtual void ForceTerminate() {}
    virtual void SwitchOrientation() {}

    // Touch dispatch, one call per queued event.
    virtual void ProcessOnMouseButtonDown(int x, int y, int touch);
    virtual void ProcessOnMouseButtonUp(int x, int y, int touch);
    virtual void ProcessOnMouseDrag(int x, int y, int touch);
    virtual void ProcessOnMouseCancel(int x, int y, int touch);

    // Handlers; hit, inside: whether the point is within the rectangle.
    virtual void OnMouseEnter(int x, int y, int id, bool hit) { (void)x, (void)y, (void)id, (void)hit; }
    virtual void OnMouseDragEnter(int x, int y, int id) { (void)x, (void)y, (void)id; }
    virtual void OnMouseLeave(int id, bool cancelled) { (void)id, (void)cancelled; }
    virtual void OnMouseAction(int x, int y, int id, bool inside) { (void)x, (void)y, (void)id, (void)inside; }
    virtual void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
    {
        (void)x, (void)y, (void)dx, (void)dy, (void)id, (void)inside;
    }

protected:
    CMainGame* m_pGame;
    TIArray<RectEntry*, RectEntry*> m_rects;
    RectEntry m_missRect;
    int m_nLastRect;
    int m_nLastX;
    int m_nLastY;

private:
    zqGameState(const zqGameState&) = delete;
    zqGameState& operator=(const zqGameState&) = delete;

    //! Position of the first rectangle with that id, else -1.
    int IndexOf(int id) const;
};

//! The type of the error state: a state that does nothing.
class GS_Error : public zqGameState
{
public:
    void Update(unsigned int dt) override { (void)dt; }
};

//! Writes ms as "hh:mm:ss" (each field at least two digits) into out, never
//! more than size bytes with the terminator.
void FormatTime(unsigned long ms, char* out, size_t size);

#endif
