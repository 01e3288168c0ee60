#ifndef VELMORA_TESTS_WIZARD_LEVEL_H
#define VELMORA_TESTS_WIZARD_LEVEL_H

// Level 25 written for the final fight: the kit's player at the origin on a
// floor at z 0, the wizard's way point with its chain of arena markers and
// the linked mobs (bees at entries 0-3 and 10-13, walkers at 4-9), and
// optionally the dragon linked to the wizard, with the dragon's model (its
// mouth bone "Bone04", the seat "Bone25", the laser mesh under "Box02" and
// the flashing mesh under "Box01") and a wizard model holding the clips his
// riding state waits for. Loaded by DoLoad and restarted.

#include <vector>

#include "ActorFlags.h"
#include "BossLevel.h"
#include "CBossDragon.h"
#include "CBossWizard.h"
#include "CBossWizardFire.h"
#include "CLevel.h"
#include "CMob.h"
#include "ObjectLevel.h"
#include "SoundRecorder.h"

namespace velmora
{
namespace testing
{

const int k_wizardWp = 2;
//! Arena: home, route 2-4, floor ends 5 (left, small y) and 6 (right).
const irr::core::vector3df k_wizardHome(0, 10, 8);
const irr::core::vector3df k_wizardRoute[3] = {{0, 4, 6}, {0, 10, 5}, {0, 16, 6}};
const irr::core::vector3df k_wizardFloorEnds[2] = {{0, 2, 0}, {0, 18, 0}};
//! The dragon's way point, in view of the player at route point 2.
const irr::core::vector3df k_dragonStart(0, 12, 0);
//! The dragon's bones on its model (it faces -y, so model and world offsets
//! agree, times the level's model scale of 1.2).
const irr::core::vector3df k_dragonMouth(0, -3, 3);
const irr::core::vector3df k_dragonSeat(0, 2, 4);
//! The dragon's clips: the throw's mouth clip outlasts the 500 ms throw.
const int k_dragonClipMs = 600;
const int k_dragonMouthMs = 1200;

//! What the level holds besides the wizard and his chain.
struct WizardSetup
{
    int mobs = 14;
    bool dragon = false;
    //! The way point the dragon's last link goes to (the wizard's, or
    //! another for bad data).
    int dragonLink = k_wizardWp;
    //! The mob entry linked to an item instead (-1 none).
    int itemEntry = -1;
};

inline formats::Vec3 wizardV3(const irr::core::vector3df& v)
{
    return {v.X, v.Y, v.Z};
}

inline formats::LevelFiles wizardFiles(const WizardSetup& s = WizardSetup())
{
    formats::LevelFiles files = objectFiles(25);
    auto& lv = files.level;
    auto& wiz = lv.waypoint(WP_BOSS_WIZARD, wizardV3(k_wizardHome)).link(3);
    for (int i = 0; i < s.mobs; ++i)
        wiz.link(8 + i);
    lv.waypoint(WP_MARKER, wizardV3(k_wizardRoute[0])).link(4);
    lv.waypoint(WP_MARKER, wizardV3(k_wizardRoute[1])).link(5);
    lv.waypoint(WP_MARKER, wizardV3(k_wizardRoute[2])).link(6);
    lv.waypoint(WP_MARKER, wizardV3(k_wizardFloorEnds[0])).link(7);
    lv.waypoint(WP_MARKER, wizardV3(k_wizardFloorEnds[1]));
    for (int i = 0; i < s.mobs; ++i)
    {
        if (i == s.itemEntry)
            lv.waypoint(WP_ITEM, {10.0f + i, 30, 0}).withParams({1, 1});
        else
            lv.waypoint(WP_MOB, {10.0f + i, 30, 0}).withParams({static_cast<short>(i < 4 || i >= 10 ? 4 : 1)});
    }
    if (!s.dragon)
        return files;
    lv.waypoint(WP_BOSS_DRAGON, wizardV3(k_dragonStart)).link(s.dragonLink);
    formats::ModelSpec dragon(gameModelNames()(98));
    dragon.boxLo = {-2.0f, -2.0f, 0.0f};
    dragon.boxHi = {2.0f, 8.0f, 4.0f};
    dragon.withBBox({-2.0f, -2.0f, 0.0f}, {2.0f, 8.0f, 4.0f});
    dragon.child("Bone04", k_dragonMouth.X, k_dragonMouth.Y, k_dragonMouth.Z)
        .child("Bone25", k_dragonSeat.X, k_dragonSeat.Y, k_dragonSeat.Z);
    // The laser: ahead of the mouth along -y, down to the floor.
    dragon.meshChild("Box02", {-1.0f, -20.0f, -1.0f}, {1.0f, -3.0f, 2.0f});
    dragon.meshChild("Box01", {-1.0f, 0.0f, 1.0f}, {1.0f, 4.0f, 3.0f});
    for (const char* c : {"walk", "dragon_launch_laser", "mouth_jet", "dragon_close_mouth", "falling", "faint", "rise"})
        dragon.clip(c, k_dragonClipMs);
    dragon.clip("mouth_open", k_dragonMouthMs);
    files.models.push_back(dragon);
    formats::ModelSpec wizard(gameModelNames()(96));
    wizard.clip("call_l", 300).clip("idle_ground_l", 300);
    files.models.push_back(wizard);
    return files;
}

struct WizardLevel : BossLevelKit<WizardLevel>
{
    explicit WizardLevel(const WizardSetup& s = WizardSetup()) : world(wizardFiles(s), 25)
    {
        if (!world.ready())
            return;
        wizard = world.actor<CBossWizard>(k_wizardWp);
        dragon = world.actor<CBossDragon>(8 + s.mobs);
        SoundRecorder::clear();
    }
    bool ready() const { return wizard != nullptr; }
    void frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            world.bench.frame(30);
    }
    //! A message with the wizard's position as payload, handled at once
    //! (by the wizard unless to is given).
    void hit(MsgName id, CDynamicObject* to = nullptr)
    {
        to = to ? to : wizard;
        MsgObject m = {};
        m.m_MsgId = id;
        m.m_bHasExtra = true;
        m.m_Extra.m_Vec = wizard->m_Pos;
        to->OnMessage(&m);
    }
    //! Fires of the pool that are falling or burning.
    int firesOut()
    {
        int n = 0;
        for (CDynamicObject* f : pool(BULLET_WIZARD_FIRE))
            n += f->m_State == CBossWizardFire::STATE_FALLING || f->m_State == CBossWizardFire::STATE_BURNING;
        return n;
    }
    //! Five hits on the floor: the first stage ends (state 9).
    void endFirstStage()
    {
        for (int i = 0; i < 5; ++i)
        {
            wizard->SetState(7);
            hit(MSG_ATTACKED);
        }
    }

    ObjectLevel world;
    CBossWizard* wizard = nullptr;
    CBossDragon* dragon = nullptr;
};

} // namespace testing
} // namespace velmora

#endif
