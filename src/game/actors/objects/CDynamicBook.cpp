/*
 * Opens a book when the player lingers beside it and closes it when he leaves, keeping the head-up
 * display's tutorial in the same state. The clips follow the states: 1 loops while closed, 0
 * opens, 2 loops while open and 3 closes. Opening also hands over the entry to show, if both the
 * tutorial and the hint bank have it. The tutorial and the bank belong to the game and are shared
 * by all books.
 */
#include "CDynamicBook.h"

#include <cstdio>

#include "ASprite.h"
#include "CBoy.h"
#include "CMainGame.h"
#include "HUD.h"
#include "MobSupport.h"
#include "ObjectFx.h"
#include "Tutorial.h"

using irr::core::vector3df;

namespace
{

const int k_sfxOpen = 4;
const int k_openAfter = 800;
const float k_nearRange = 1.6f;
const int k_fireBallEntry = 16;
//! The sprite bank of the tutorial's hint pictures.
const int k_hintBank = 11;

// The pointer leads into the HUD object and is fetched afresh on each use; null without a HUD.
Tutorial* HudTutorial()
{
    HUD* hud = getGame()->m_pHUD;
    return hud ? &hud->m_tutorial : nullptr;
}

void SetTutorialState(DYNAMIC_BOOK_STATE state)
{
    if (Tutorial* t = HudTutorial())
        t->SetState(state);
}

ASprite* HintBank()
{
    ASprite** table = getGame()->m_pSprites;
    return table ? table[k_hintBank] : nullptr;
}

} // namespace

CDynamicBook::CDynamicBook(int typeId, int entry)
    : CDynamicObject(typeId), m_NearTime(0), m_TutorialEntry(entry), m_bEntryReported(false)
{
    m_State = DYNAMIC_BOOK_INIT;
    objects::Preload(k_sfxOpen);
}

CDynamicBook::~CDynamicBook() = default;

void CDynamicBook::OnMessage(MsgObject*) {}

void CDynamicBook::RestartHint(int anim)
{
    // The bank may be missing and the entry number comes from the level, so both are checked
    // before the frame is written.
    ASprite* bank = HintBank();
    if (bank && bank->m_pAnimCurrent && anim >= 0 && anim < bank->m_nAnims)
        bank->m_pAnimCurrent[anim] = 0;
}

bool CDynamicBook::EntryShown()
{
    ASprite* bank = HintBank();
    const bool inTutorial = m_TutorialEntry >= 0 && m_TutorialEntry < TUTORIAL_ENTRY_COUNT;
    const bool inBank = bank && m_TutorialEntry >= 0 && m_TutorialEntry < bank->m_nAnims;
    if (inTutorial && inBank)
        return true;
    // The flag is never cleared, so a bad entry is reported once per book although this is asked
    // several times in each opening and closing.
    if (!m_bEntryReported)
    {
        std::fprintf(stderr, "Tutorial book: entry %d is not a tutorial entry with a hint animation in bank %d\n",
                     m_TutorialEntry, k_hintBank);
        m_bEntryReported = true;
    }
    return false;
}

void CDynamicBook::Update(long dt)
{
    switch (m_State)
    {
    case DYNAMIC_BOOK_INIT:
    {
        m_bActive = false;
        m_bVisible = false;
        m_NearTime = 0;
        CBoy* boy = mobs::Boy();
        // The book stays in the init state, so the form is tested again on each update and the
        // book shows up as soon as the player is in the fire form.
        if (m_TutorialEntry == k_fireBallEntry && (!boy || boy->m_SubType != CBoy::SUB_TYPE_FIRE))
        {
            SetVisible(false);
            break;
        }
        SetVisible(true);
        m_State = DYNAMIC_BOOK_CLOSED;
        StartAnim(1, true);
        // Reached just on leaving the init state, so waiting for the fire form does not lift the
        // book again and again.
        m_Pos.Z += 1.0f;
        break;
    }
    case DYNAMIC_BOOK_CLOSED:
        if (!CollideWithPlayer(k_nearRange))
        {
            // The time must be unbroken: one update out of range starts it over. With dt = 16 the
            // book opens on the 51st update in range, at 816 ms.
            m_NearTime = 0;
            break;
        }
        m_NearTime += static_cast<int32_t>(dt);
        if (m_NearTime > k_openAfter)
        {
            StartAnim(0, false);
            m_State = DYNAMIC_BOOK_OPENING;
            SetTutorialState(DYNAMIC_BOOK_OPENING);
            Tutorial* t = HudTutorial();
            if (t && EntryShown())
                t->m_curTutorial = m_TutorialEntry;
            m_NearTime = 0;
            objects::Play(k_sfxOpen);
        }
        break;
    case DYNAMIC_BOOK_OPENING:
        // Distance is not tested while the clip plays; a player who has already gone is noticed in
        // the open state.
        if (IsCurAnimFinished())
        {
            StartAnim(2, true);
            m_State = DYNAMIC_BOOK_OPEN;
            SetTutorialState(DYNAMIC_BOOK_OPEN);
        }
        break;
    case DYNAMIC_BOOK_OPEN:
        if (!CollideWithPlayer(k_nearRange))
        {
            StartAnim(3, false);
            m_State = DYNAMIC_BOOK_CLOSING;
            SetTutorialState(DYNAMIC_BOOK_CLOSING);
            if (EntryShown())
                RestartHint(0);
        }
        break;
    case DYNAMIC_BOOK_CLOSING:
        if (IsCurAnimFinished())
        {
            StartAnim(1, true);
            m_State = DYNAMIC_BOOK_CLOSED;
            SetTutorialState(DYNAMIC_BOOK_CLOSED);
            if (EntryShown())
            {
                // The entry's own picture is rewound after the closing clip, so its next showing
                // begins at frame 0.
                RestartHint(m_TutorialEntry);
                RestartHint(1);
            }
        }
        break;
    default:
        break;
    }
    CDynamicObject::Update(dt);
}
