#ifndef VELMORA_C_DYNAMIC_BOOK_H
#define VELMORA_C_DYNAMIC_BOOK_H

// The tutorial book: when the player has stood next to it for 800 ms it
// opens and the head-up display shows its tutorial entry; when he walks
// away it closes. The fire-ball entry's book shows only in the fire form.

#include <cstdint>

#include "CDynamicObject.h"

class CDynamicBook : public CDynamicObject
{
public:
    //! State 0 (DYNAMIC_BOOK_INIT); the opening sound preloaded.
    CDynamicBook(int typeId, int entry);
    ~CDynamicBook() override;

    //! The book's state, then the actor base.
    void Update(long dt) override;
    //! Ignores every message.
    void OnMessage(MsgObject* msg) override;

    int32_t m_NearTime;
    int32_t m_TutorialEntry;

private:
    //! Whether the entry is one the tutorial and sprite bank 11 have; the
    //! first time it is not, one line names it.
    bool EntryShown();
    //! Current frame 0 of animation anim of sprite bank 11, when it has one.
    static void RestartHint(int anim);
    bool m_bEntryReported;
};

#endif
