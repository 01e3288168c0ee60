/*
 * Keeps a state's table of owned touch rectangles and turns touch events into handler calls. A
 * press marks enabled rectangles under the point as held by that finger. Later drags, the release
 * or a cancel look for the finger and not the position, so a hold goes on outside the corners. A
 * press, drag or release that finds no rectangle for its finger is passed on with id -1, a cancel
 * is not.
 */
#include "zqGameState.h"

#include <cstdio>

#include "CMainGame.h"

RectEntry::RectEntry(int id_, int x0_, int y0_, int x1_, int y1_)
    : x0(x0_), y0(y0_), x1(x1_), y1(y1_), lastX(-1), lastY(-1), id(id_), enabled(true), left(false), touchId(-1)
{
}

// The miss rectangle carries id -1 and stays outside the table, so removing rectangles never
// deletes it.
zqGameState::zqGameState()
    : m_pGame(getGame()), m_missRect(-1, 0, 0, 0, 0), m_nLastRect(-1), m_nLastX(-1), m_nLastY(-1)
{
}

zqGameState::~zqGameState()
{
    RemoveAllRectangles();
}

// ---- Rectangle table ---------------------------------------------------------

bool zqGameState::CreateRects(int n)
{
    if (n < 0)
        return false;
    if (n == 0)
    {
        // The state owns its rectangles: they go with the table.
        RemoveAllRectangles();
        m_rects.Free();
        return true;
    }
    if (m_rects.HasData())
        return m_rects.GetCapacity() >= n;
    return m_rects.Allocate(n);
}

bool zqGameState::AddRectangle(int id, int x, int y, int w, int h)
{
    // Corners are inclusive, hence the - 1: x = 10 with w = 5 covers columns 10 to 14. A width of
    // 0 puts x1 left of x0, and such a rectangle contains no point.
    RectEntry* r = new RectEntry(id, x, y, x + w - 1, y + h - 1);
    if (m_rects.Add(r))
        return true;
    // The table did not take the pointer, so nothing else would free it.
    delete r;
    return false;
}

// Linear search without regard to the enabled flag; with duplicate ids the earliest entry wins. A
// position holds only until a removal moves the entries down.
int zqGameState::IndexOf(int id) const
{
    for (int i = 0; i < m_rects.GetCount(); ++i)
        if (m_rects[i]->id == id)
            return i;
    return -1;
}

void zqGameState::RemoveRectangle(int id)
{
    const int i = IndexOf(id);
    if (i < 0)
        return;
    delete m_rects[i];
    m_rects.RemoveAt(i);
}

void zqGameState::RemoveAllRectangles()
{
    while (m_rects.GetCount() > 0)
    {
        // The object goes before its slot, while the table still has the pointer.
        delete m_rects[m_rects.GetCount() - 1];
        m_rects.RemoveLast();
    }
}

bool zqGameState::AdjustRectangle(int id, int x, int y, int w, int h)
{
    int corners[4] = {x, y, x + w - 1, y + h - 1};
    return AdjustRectangle(id, corners);
}

bool zqGameState::AdjustRectangle(int id, int* corners)
{
    RectEntry* r = FindRect(id);
    if (!r || !corners)
        return false;
    // Only the corners change. A hold goes on, so a rectangle moved away from under a finger
    // reports its leave at the next drag.
    r->x0 = corners[0];
    r->y0 = corners[1];
    r->x1 = corners[2];
    r->y1 = corners[3];
    return true;
}

RectEntry* zqGameState::FindRect(int x, int y)
{
    for (int i = 0; i < m_rects.GetCount(); ++i)
        if (m_rects[i]->enabled && m_rects[i]->Contains(x, y))
            return m_rects[i];
    // Not null, so the caller can read the id at once; -1 tells that nothing was hit.
    return &m_missRect;
}

RectEntry* zqGameState::FindRect(int id)
{
    const int i = IndexOf(id);
    return i < 0 ? nullptr : m_rects[i];
}

RectEntry* zqGameState::FindRectByTouchId(int touch)
{
    for (int i = 0; i < m_rects.GetCount(); ++i)
        if (m_rects[i]->HeldBy(touch))
            return m_rects[i];
    return nullptr;
}

RectEntry* zqGameState::RectAt(int i)
{
    return i >= 0 && i < m_rects.GetCount() ? m_rects[i] : nullptr;
}

void zqGameState::ResetRectangles()
{
    // No handler is told. A finger still down holds nothing afterwards, and its release arrives as
    // an action with id -1.
    for (int i = 0; i < m_rects.GetCount(); ++i)
        m_rects[i]->DropHold();
}

bool zqGameState::isKindOf(int)
{
    return false;
}

void zqGameState::Reset()
{
    ResetRectangles();
}

// ---- Touch dispatch ------------------------------------------------------------
// Handlers may add or remove rectangles: the count is read again after every
// call, and a rectangle is never touched after a handler ran for it.

void zqGameState::ProcessOnMouseButtonDown(int x, int y, int touch)
{
    bool entered = false;
    for (int i = 0; i < m_rects.GetCount(); ++i)
    {
        RectEntry* r = m_rects[i];
        if (!r->enabled || !r->Contains(x, y) || r->id == -1)
            continue;
        // The hold is recorded before the handler runs, because the handler may delete the
        // rectangle. Overlapping rectangles can be held by one finger together, and a second
        // finger pressing a held rectangle takes the hold over.
        r->lastX = x;
        r->lastY = y;
        r->touchId = touch;
        r->left = false;
        entered = true;
        OnMouseEnter(x, y, r->id, true);
    }
    if (!entered)
        OnMouseEnter(x, y, -1, false);
}

void zqGameState::ProcessOnMouseButtonUp(int x, int y, int touch)
{
    bool held = false;
    for (int i = 0; i < m_rects.GetCount(); ++i)
    {
        RectEntry* r = m_rects[i];
        if (!r->enabled || !r->HeldBy(touch))
            continue;
        held = true;
        r->DropHold();
        const int id = r->id;
        const bool inside = r->Contains(x, y);
        // A finger lifted outside without an earlier drag out still owes its leave, which is sent
        // before the action.
        const bool leave = !inside && !r->left;
        if (leave)
        {
            r->left = true;
            OnMouseLeave(id, false);
        }
        OnMouseAction(x, y, id, inside);
    }
    if (!held)
        OnMouseAction(x, y, -1, false);
}

void zqGameState::ProcessOnMouseDrag(int x, int y, int touch)
{
    bool held = false;
    for (int i = 0; i < m_rects.GetCount(); ++i)
    {
        RectEntry* r = m_rects[i];
        if (!r->enabled)
            continue;
        const int id = r->id;
        if (r->HeldBy(touch))
        {
            held = true;
            // Movement since the last event of this hold: a press at (10, 10) dragged to (14, 9)
            // gives dx 4, dy -1. Without a last position both are 0.
            const int dx = r->lastX == -1 ? 0 : x - r->lastX;
            const int dy = r->lastX == -1 ? 0 : y - r->lastY;
            r->lastX = x;
            r->lastY = y;
            const bool inside = r->Contains(x, y);
            const bool leave = !inside && !r->left;
            if (leave)
                r->left = true;
            OnMouseDrag(x, y, dx, dy, id, inside);
            if (leave)
                OnMouseLeave(id, false);
        }
        else if (r->touchId == -1 && r->Contains(x, y))
        {
            // No hold is taken here, so this is called again for each drag event while the finger
            // stays over the free rectangle.
            OnMouseDragEnter(x, y, id);
        }
    }
    if (!held)
        OnMouseDrag(x, y, 0, 0, -1, false);
}

void zqGameState::ProcessOnMouseCancel(int, int, int touch)
{
    for (int i = 0; i < m_rects.GetCount(); ++i)
    {
        RectEntry* r = m_rects[i];
        if (!r->enabled || !r->HeldBy(touch))
            continue;
        r->DropHold();
        // A cancelled touch gets no action; the true passed to OnMouseLeave tells it from a finger
        // that slid out.
        r->left = true;
        OnMouseLeave(r->id, true);
    }
}

// ---- Time text -------------------------------------------------------------------

void FormatTime(unsigned long ms, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    // Parts of a second are cut off: 3,725,999 ms gives 3725 seconds and "01:02:05". Hours are not
    // wrapped at 24.
    const unsigned long seconds = ms / 1000;
    std::snprintf(out, size, "%02lu:%02lu:%02lu", ms / 3600000, seconds % 3600 / 60, seconds % 60);
}
