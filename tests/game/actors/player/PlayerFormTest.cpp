// The player's forms: which models a level loads, the change at once or
// through the transformation sequence (flash, hop, "change", flash out),
// the gravity, water and magnetic switches, and the box scale of each form.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ActorFlags.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CameraCallLog.h"
#include "CMainGame.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PlayerBench.h"
#include "SMaterial.h"
#include "Scene3d.h"
#include "SoundRecorder.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::PlayerBench;
using velmora::testing::SoundRecorder;
using velmora::testing::atLevel;
using velmora::testing::kitFiles;

namespace
{

//! The kit's level with a floor, the player made at (0, 2, 0) and put into
//! play in his normal form, standing (the appearance skipped).
struct FormBench
{
    // The body is skipped when no player was made, so each test's own check of boy reports the
    // failure instead of the constructor crashing on a null pointer.
    explicit FormBench(int level) : p(atLevel(level))
    {
        if (!p.boy)
            return;
        p.boy->ReInit();
        p.boy->SetMotion(MOTION_IDLE);
        // Position and last position are set together, as both are shifted by a gravity switch and
        // the tests compare them with the same start.
        p.boy->m_Pos = p.boy->m_LastPos = vector3df(0, 2, 0);
        // Making and standing the player may already have played sounds or moved the camera. Tests
        // compare the complete lists, so both logs must start empty here.
        SoundRecorder::clear();
        cameraLog.calls.clear();
    }

    CCameraControl& camera() { return p.bench.level().m_Camera; }
    // A slot's timer doubles as its state: SFX_TIMER_IDLE means nothing was started there, the
    // START values that a change asked for the effect.
    int particle(int slot) { return p.bench.effects().m_particles[slot].timer; }
    //! The camera operations called, by name.
    std::vector<std::string> cameraCalls()
    {
        std::vector<std::string> out;
        // Only the first argument is kept, cut to an int: a call with 1 reads "StartTransCam(1)",
        // one without arguments just "StopTransCam".
        for (const velmora::testing::CameraCall& c : cameraLog.calls)
            out.push_back(c.name + (c.args.empty() ? "" : "(" + std::to_string(static_cast<int>(c.args[0])) + ")"));
        return out;
    }
    //! One frame of the sequence, then the scene animates.
    void frame(unsigned int dt = 33)
    {
        // The step is in seconds while dt is in milliseconds: 33 gives 0.033. It must be set
        // first, as UpdateTransformation takes only dt and the hop is movement over time. The
        // scene animates after that, so the sequence sees a clip's end one frame later.
        p.boy->m_Step = dt / 1000.0f;
        p.boy->UpdateTransformation(dt);
        p.bench.frame(dt);
    }

    // Declared before p, so the log exists before the level is built and is destroyed after it.
    velmora::testing::CameraCallLog cameraLog;
    PlayerBench p;
};

bool attached(PlayerBench& p, irr::scene::ISceneNode* node)
{
    // A form's node is in play exactly when it hangs directly under the level root; a null node
    // counts as not attached.
    return node && node->getParent() == p.bench.scene().m_pLevelRoot;
}

TEST(PlayerForm, FormModelsLoadOnlyInTheirWorlds)
{
    // Forms are listed in ascending order, because the loop below gathers them that way and the
    // vectors are compared element by element.
    const struct
    {
        int level;
        std::vector<int> loaded; //!< forms 2-8 with a model
        bool ball;
    } cases[] = {
        {0, {CBoy::SUB_TYPE_SHOOT, CBoy::SUB_TYPE_STUN}, false},
        {4, {CBoy::SUB_TYPE_STUN, CBoy::SUB_TYPE_FISH}, false},
        {8, {CBoy::SUB_TYPE_FAT, CBoy::SUB_TYPE_STUN}, false},
        {12, {CBoy::SUB_TYPE_STUN, CBoy::SUB_TYPE_COOKIE}, true},
        {16, {CBoy::SUB_TYPE_STUN, CBoy::SUB_TYPE_UFO, CBoy::SUB_TYPE_UFO_ALT}, false},
        // World 5 stands for the world of its level index.
        {21, {CBoy::SUB_TYPE_STUN, CBoy::SUB_TYPE_FISH}, false},
        {22, {CBoy::SUB_TYPE_FAT, CBoy::SUB_TYPE_STUN, CBoy::SUB_TYPE_UFO}, false},
        {23, {CBoy::SUB_TYPE_STUN, CBoy::SUB_TYPE_COOKIE}, true},
        {25, {CBoy::SUB_TYPE_STUN}, false},
    };
    for (const auto& c : cases)
    {
        // Each case builds its own level, so no model can be left over from the case before.
        PlayerBench p(atLevel(c.level));
        ASSERT_NE(p.boy, nullptr);
        p.boy->ReInit();
        std::vector<int> loaded;
        // The scan starts at SUB_TYPE_SHOOT. The normal form has a model in any case, and the fire
        // form is checked separately below.
        for (int form = CBoy::SUB_TYPE_SHOOT; form < CBoy::SUB_TYPE_COUNT; ++form)
            if (p.boy->m_FormNode[form])
                loaded.push_back(form);
        EXPECT_EQ(loaded, c.loaded) << "level " << c.level;
        EXPECT_EQ(p.boy->m_pBallNode != nullptr, c.ball) << "level " << c.level;
        EXPECT_NE(p.boy->m_pAltNode, nullptr) << "level " << c.level;
        // Fire has no model of its own but shares the node of the normal form, so it needs no
        // entry in the table.
        EXPECT_EQ(p.boy->m_FormNode[CBoy::SUB_TYPE_FIRE], p.boy->m_FormNode[CBoy::SUB_TYPE_NORMAL]);
    }
}

TEST(PlayerForm, FormBoxesCarryTheirModelsLoadScale)
{
    PlayerBench p(atLevel(8));
    ASSERT_NE(p.boy, nullptr);
    p.boy->ReInit();
    // The kit's "bbox" is (-0.3, -0.3, 0)-(0.3, 0.3, 1): the player's model
    // loads at scale 1.2, the fat model at 1.38, the stun model at 1.2.
    const struct
    {
        int form;
        float s;
    } cases[] = {{CBoy::SUB_TYPE_NORMAL, 1.2f}, {CBoy::SUB_TYPE_FIRE, 1.2f}, {CBoy::SUB_TYPE_FAT, 1.38f},
                 {CBoy::SUB_TYPE_STUN, 1.2f}};
    for (const auto& c : cases)
    {
        // Each edge is the kit's edge times the load scale. For the fat form that is -0.3 * 1.38 =
        // -0.414 and 0.3 * 1.38 = 0.414 across, and 0 to 1.38 in height, so the box still starts
        // at the feet.
        const irr::core::aabbox3df& box = p.boy->m_FormBox[c.form];
        EXPECT_NEAR(box.MinEdge.X, -0.3f * c.s, 1e-5f) << c.form;
        EXPECT_NEAR(box.MaxEdge.Y, 0.3f * c.s, 1e-5f) << c.form;
        EXPECT_NEAR(box.MinEdge.Z, 0.0f, 1e-5f) << c.form;
        EXPECT_NEAR(box.MaxEdge.Z, c.s, 1e-5f) << c.form;
    }
    // An unloaded form keeps the default box.
    EXPECT_EQ(p.boy->m_FormBox[CBoy::SUB_TYPE_UFO].MaxEdge, vector3df(1, 1, 1));
}

// With false as the second argument the change happens inside the call: no flash, no pending form.
// Clip and frame must survive it, or the player's animation would jump at every swap.
TEST(PlayerForm, ImmediateFormsSwapTheModelAndCarryTheClip)
{
    FormBench f(16);
    CBoy* boy = f.p.boy;
    ASSERT_NE(boy, nullptr);
    boy->StartAnim("walk", true);
    boy->SetCurFrame(6.0f);
    irr::scene::ISceneNode* own = boy->m_pNode;
    ASSERT_TRUE(attached(f.p, own));

    // Each form differs from the one before it, so every pass really swaps nodes. Fire is left
    // out: it shares the normal node, and the check that the old node was detached would not hold.
    for (int form : {CBoy::SUB_TYPE_STUN, CBoy::SUB_TYPE_UFO_ALT, CBoy::SUB_TYPE_NORMAL, CBoy::SUB_TYPE_UFO})
    {
        // Node and form are read before the call, since the change overwrites both.
        irr::scene::ISceneNode* before = boy->m_pNode;
        const int was = boy->m_SubType;
        boy->SetBoySubType(form, false);
        EXPECT_EQ(boy->m_SubType, form);
        EXPECT_EQ(boy->m_PrevSubType, was);
        EXPECT_EQ(boy->m_PendingSubType, -1);
        EXPECT_EQ(boy->m_pNode, boy->m_FormNode[form]);
        EXPECT_EQ(boy->m_pMeshNode, boy->m_FormMesh[form]);
        EXPECT_EQ(boy->m_pTimeline, boy->m_FormTimeline[form]);
        EXPECT_TRUE(attached(f.p, boy->m_pNode)) << form;
        // The old model leaves the scene as the new one enters, otherwise two bodies would be
        // drawn at once.
        EXPECT_EQ(before->getParent(), nullptr) << form;
        EXPECT_EQ(f.p.clip(), "walk") << form;
        EXPECT_NEAR(boy->GetCurFrame(), 6.0f, 0.05f) << form;
        ASSERT_NE(boy->m_pHandNode, nullptr);
        ASSERT_NE(boy->m_pHandNodeL, nullptr);
        EXPECT_EQ(std::string(boy->m_pHandNode->getName()), "dick");
        // Each change must leave both hand nodes hidden; the sequence test expects the right one
        // to show only during a transformation.
        EXPECT_FALSE(boy->m_pHandNode->isVisible());
        EXPECT_FALSE(boy->m_pHandNodeL->isVisible());
        EXPECT_EQ(boy->m_ModelBox.MaxEdge, boy->m_FormBox[form].MaxEdge);
    }
    // The list ends on the saucer, so the node differs from the first one although the normal form
    // was visited on the way.
    EXPECT_NE(own, boy->m_pNode);
}

TEST(PlayerForm, StunKeepsTheTextureItReplaced)
{
    FormBench f(8);
    CBoy* boy = f.p.boy;
    ASSERT_NE(boy, nullptr);
    irr::scene::ISceneNode* stun = boy->m_FormMesh[CBoy::SUB_TYPE_STUN];
    ASSERT_NE(stun, nullptr);
    // Stand-ins for the model's own texture and the stun picture.
    irr::video::ITexture* own = reinterpret_cast<irr::video::ITexture*>(&f);
    // Two different addresses are enough, as the test only compares the pointers.
    irr::video::ITexture* lightning = reinterpret_cast<irr::video::ITexture*>(&boy);
    stun->getMaterial(0).TextureLayer[0].Texture = own;
    boy->m_FormTexture[CBoy::SUB_TYPE_STUN] = lightning;
    // The change puts the form's picture into the first texture layer of the mesh and keeps the
    // pointer it found there, so the model's own texture is not lost.
    boy->SetBoySubType(CBoy::SUB_TYPE_STUN, false);
    EXPECT_EQ(stun->getMaterial(0).TextureLayer[0].Texture, lightning);
    EXPECT_EQ(boy->m_pNormalTexture, own);
    // The addresses belong to objects on the stack, not to textures, so the material and the
    // form's slot are emptied before the bench goes down.
    stun->getMaterial(0).TextureLayer[0].Texture = nullptr;
    boy->m_FormTexture[CBoy::SUB_TYPE_STUN] = nullptr;
}

// Stun, the saucer and the return to normal change at once even with effects; only their side
// effects are added.
TEST(PlayerForm, ImmediateFormsWithEffects)
{
    FormBench f(16);
    CBoy* boy = f.p.boy;
    ASSERT_NE(boy, nullptr);
    // Two separate speeds are set to show that stun saves their sum, (0, 3, 0) + (0, 0, 2) = (0,
    // 3, 2), and then clears both.
    boy->m_ExtSpeed = vector3df(0, 3, 0);
    boy->m_Speed = vector3df(0, 0, 2);
    boy->m_PowerTime = 500;
    boy->SetBoySubType(CBoy::SUB_TYPE_STUN, true);
    EXPECT_TRUE(boy->GetCurAnimLoop());
    EXPECT_EQ(boy->m_SavedSpeed, vector3df(0, 3, 2));
    EXPECT_EQ(boy->m_ExtSpeed, vector3df(0, 0, 0));
    EXPECT_EQ(boy->m_Speed, vector3df(0, 0, 0));
    EXPECT_EQ(boy->m_PowerTime, 0);
    // Stun is no power-up: it ends the running power time and leaves the slot idle.
    EXPECT_EQ(f.particle(PARTICLE_POWER_UP), SFX_TIMER_IDLE);

    boy->SetBoySubType(CBoy::SUB_TYPE_UFO, true);
    EXPECT_EQ(boy->m_Motion, MOTION_WALK_AUTO_ALT);
    EXPECT_EQ(boy->m_UfoTime, 7500);
    EXPECT_EQ(f.camera().m_nMode, CAM_BACK_TO_TARGET);
    // The saucer starts this slot with its own value, SFX_TIMER_START_B, where the other forms use
    // SFX_TIMER_START.
    EXPECT_EQ(f.particle(PARTICLE_POWER_UP), SFX_TIMER_START_B);
    EXPECT_EQ(f.particle(PARTICLE_POWER_UP_CROSS + 1), SFX_TIMER_START);
    EXPECT_TRUE(SoundRecorder::played().empty());

    // Leaving the saucer: the camera back to its target, the power-up again
    // once the slot is idle.
    f.p.bench.effects().m_particles[PARTICLE_POWER_UP].timer = SFX_TIMER_IDLE;
    boy->SetBoySubType(CBoy::SUB_TYPE_NORMAL, true);
    EXPECT_EQ(f.camera().m_nMode, CAM_TARGET);
    EXPECT_EQ(f.particle(PARTICLE_POWER_UP), SFX_TIMER_START);
    EXPECT_EQ(f.p.bench.hud().m_state, HUD_STATE_NORMAL);

    // A camera on a path stays there.
    f.camera().m_nMode = CAM_PATH;
    boy->SetBoySubType(CBoy::SUB_TYPE_UFO_ALT, true);
    // The second saucer form runs 5000 ms against the 7500 ms of the first.
    EXPECT_EQ(boy->m_UfoTime, 5000);
    boy->SetBoySubType(CBoy::SUB_TYPE_UFO, true);
    // Checked once after both saucer forms, since neither may take the camera off its path.
    EXPECT_EQ(f.camera().m_nMode, CAM_PATH);
}

TEST(PlayerForm, ARequestForTheCurrentFormPlaysItsEffectsAgain)
{
    FormBench f(8);
    CBoy* boy = f.p.boy;
    ASSERT_NE(boy, nullptr);
    // The cheat skips the flash sequence, so the player is in the fire form right away.
    boy->CheatSetBoySubType(CBoy::SUB_TYPE_FIRE);
    ASSERT_EQ(boy->m_SubType, CBoy::SUB_TYPE_FIRE);
    irr::scene::ISceneNode* node = boy->m_pNode;
    // The first change already used the slot and played its sound. Both are reset so that what is
    // seen below comes from the second request alone.
    f.p.bench.effects().m_particles[PARTICLE_POWER_UP].timer = SFX_TIMER_IDLE;
    SoundRecorder::clear();
    // Nearly run out, so that the refill to 10000 can be seen.
    boy->m_PowerTime = 3;
    boy->SetBoySubType(CBoy::SUB_TYPE_FIRE, true);
    EXPECT_EQ(boy->m_pNode, node);
    // The previous form stays normal. Had the repeat been handled as a real change, it would now
    // be fire.
    EXPECT_EQ(boy->m_PrevSubType, CBoy::SUB_TYPE_NORMAL);
    EXPECT_EQ(boy->m_PendingSubType, -1);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{147});
    EXPECT_EQ(f.particle(PARTICLE_POWER_UP), SFX_TIMER_START);
    EXPECT_EQ(boy->m_PowerTime, 10000);
    EXPECT_EQ(f.p.bench.hud().m_state, HUD_STATE_FIRE);
}

TEST(PlayerForm, CheatChangesAtOnceOnlyForTheWorldsForms)
{
    FormBench f(8);
    CBoy* boy = f.p.boy;
    ASSERT_NE(boy, nullptr);
    boy->CheatSetBoySubType(CBoy::SUB_TYPE_SHOOT); // world 0 only
    boy->CheatSetBoySubType(CBoy::SUB_TYPE_STUN);  // never
    EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_NORMAL);
    // Cleared so that the zero checked below shows the cheat started no flash.
    boy->m_ChangeTime = 0;
    boy->CheatSetBoySubType(CBoy::SUB_TYPE_FAT);
    EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_FAT);
    EXPECT_EQ(boy->m_PendingSubType, -1);
    EXPECT_EQ(boy->m_ChangeTime, 0);
    EXPECT_EQ(boy->m_FatTime, 20000);
    EXPECT_EQ(f.p.bench.hud().m_state, HUD_STATE_FAT);
    // Twice the usual -22.8: the fat form falls with double gravity.
    EXPECT_FLOAT_EQ(boy->m_Accel.Z, -45.6f);
    // A single sound for three requests: the two refused ones played nothing.
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{145});
}

TEST(PlayerForm, AFormWithoutAModelIsRefusedWithOneLine)
{
    FormBench f(0);
    CBoy* boy = f.p.boy;
    ASSERT_NE(boy, nullptr);
    irr::scene::ISceneNode* node = boy->m_pNode;
    for (int form : {CBoy::SUB_TYPE_FAT, CBoy::SUB_TYPE_UFO})
    {
        ::testing::internal::CaptureStderr();
        // Effects are asked for on purpose. The refusal must come before any of them, leaving
        // form, node, sounds, particles and saucer time as they were.
        boy->SetBoySubType(form, true);
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Counting the line ends catches a message printed twice as well as a missing one.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("form has no model in level 0"), std::string::npos) << err;
        EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_NORMAL);
        EXPECT_EQ(boy->m_PendingSubType, -1);
        EXPECT_EQ(boy->m_pNode, node);
    }
    EXPECT_EQ(f.p.bench.effects().m_particles[PARTICLE_POWER_UP].timer, SFX_TIMER_IDLE);
    EXPECT_TRUE(SoundRecorder::played().empty());
    EXPECT_EQ(boy->m_UfoTime, 0);
}

// The flash as the screen sees it (W 480): x and alpha of the frames of a
// 33 ms clock.
struct Flash
{
    // The time is m_ChangeTime after the frame, counting down from 500.
    int time, x, alpha;
};

TEST(PlayerForm, FireRunsFlashHopChangeAndFlashOut)
{
    FormBench f(8);
    CBoy* boy = f.p.boy;
    ASSERT_NE(boy, nullptr);
    ASSERT_EQ(f.p.bench.game().m_nScreenWidth, 480);
    boy->StartAnim("walk", true);
    // A falling speed unlike any the hop sets, so the last check can tell that it was saved and
    // given back.
    boy->m_Speed.Z = -1.5f;
    const float z0 = boy->m_Pos.Z;

    // The call only notes the wanted form. Nothing is shown and no time runs until
    // UpdateTransformation is called.
    boy->SetBoySubType(CBoy::SUB_TYPE_FIRE, true);
    EXPECT_EQ(boy->m_PendingSubType, CBoy::SUB_TYPE_FIRE);
    EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_NORMAL);
    EXPECT_EQ(boy->m_ChangeTime, 0);
    EXPECT_EQ(f.particle(PARTICLE_POWER_UP), SFX_TIMER_IDLE);

    // The first frame only opens the flash: it sets the 500 ms and moves the camera, and the
    // countdown begins with the next one.
    f.frame();
    EXPECT_EQ(boy->m_ChangeTime, 500);
    EXPECT_EQ(boy->m_FlashX, 480);
    EXPECT_EQ(boy->m_FlashAlpha, 0);
    EXPECT_EQ(f.cameraCalls(), std::vector<std::string>{"StartTransCam(1)"});

    // The flash slides from 480 to 240 while alpha grows from 0 to 255, both cut to whole numbers.
    // After one step of 33 ms, x is 480 - 240 * 33 / 500 = 464 and alpha is 255 * 33 / 500 = 16.
    // After 15 steps 5 ms are left, giving 242 and 252.
    const Flash in[] = {{467, 464, 16}, {434, 448, 33}, {401, 432, 50}, {5, 242, 252}};
    for (const Flash& want : in)
    {
        // Frames run until the wanted time is reached. A countdown with another step would pass it
        // and fail the next check.
        while (boy->m_ChangeTime > want.time)
            f.frame();
        EXPECT_EQ(boy->m_ChangeTime, want.time);
        EXPECT_EQ(boy->m_FlashX, want.x) << want.time;
        EXPECT_EQ(boy->m_FlashAlpha, want.alpha) << want.time;
        EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_NORMAL);
    }

    // The flash is full: the form changes and the hop begins.
    f.frame();
    EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_FIRE);
    EXPECT_EQ(boy->m_PendingSubType, -1);
    // m_ChangeTime has two uses: milliseconds during the flashes, and a CHANGE_PHASE value during
    // the hop and the "change" clip, when the end is set by movement or animation and not by a
    // clock.
    EXPECT_EQ(boy->m_ChangeTime, CHANGE_PHASE_RISE);
    EXPECT_EQ(boy->m_FlashAlpha, 255);
    EXPECT_EQ(f.p.clip(), "jump_roll");
    EXPECT_FLOAT_EQ(boy->m_Speed.Z, k_hensin_rejump_init_ver_speed);
    // Height, vertical speed, clip and loop flag are stored at this point, because the hop
    // overwrites them and the end of the sequence needs them back.
    EXPECT_FLOAT_EQ(boy->m_SavedZ, z0);
    EXPECT_FLOAT_EQ(boy->m_SavedVz, -1.5f);
    EXPECT_EQ(boy->m_NextClip, irr::core::stringc("walk"));
    EXPECT_TRUE(boy->m_bNextClipLoop);
    EXPECT_TRUE(boy->m_pHandNode->isVisible());
    // The power-up effects, the sound and the power time start with the change of form, not with
    // the request, when the slot was still idle.
    EXPECT_EQ(f.particle(PARTICLE_POWER_UP), SFX_TIMER_START);
    EXPECT_EQ(f.particle(PARTICLE_POWER_UP_CROSS + 1), SFX_TIMER_START);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{147});
    EXPECT_EQ(boy->m_PowerTime, 10000);

    // The hop: up to its top (about 1.265 high), then down to where it began.
    float top = z0;
    int frames = 0;
    // The frame count goes on through the loops below with rising limits, so a sequence stuck in
    // one phase fails a check instead of hanging the test.
    while (boy->m_ChangeTime == CHANGE_PHASE_RISE && frames++ < 100)
    {
        f.frame();
        top = std::max(top, boy->m_Pos.Z);
        // While the flash is full it rests at 240, half the screen width.
        EXPECT_EQ(boy->m_FlashX, 240);
    }
    EXPECT_EQ(boy->m_ChangeTime, CHANGE_PHASE_LAND);
    EXPECT_EQ(f.p.clip(), "fall");
    // The tolerance allows for 33 ms steps, which seldom land on the very top of the hop.
    EXPECT_NEAR(top - z0, 1.265f, 0.15f);
    while (boy->m_ChangeTime == CHANGE_PHASE_LAND && frames++ < 200)
        f.frame();
    EXPECT_EQ(boy->m_ChangeTime, CHANGE_PHASE_SHOW);
    // The landing puts him back on the stored height exactly, so repeated transformations cannot
    // make him drift.
    EXPECT_FLOAT_EQ(boy->m_Pos.Z, z0);
    EXPECT_EQ(f.p.clip(), "change");
    EXPECT_EQ(boy->m_FlashAlpha, 255);
    SpecialFXManager& fx = f.p.bench.effects();
    EXPECT_TRUE(fx.getCircleRaySFX(false)->m_bActive);
    // The rays are centred on the body, half a box above the feet.
    EXPECT_NEAR(fx.getCircleRaySFX(false)->m_Position.Z, z0 + boy->m_BoxSize.Z / 2, 1e-5f);

    // "change" plays to its end (1000 ms), then the flash goes out.
    while (boy->m_ChangeTime == CHANGE_PHASE_SHOW && frames++ < 300)
        f.frame();
    EXPECT_EQ(boy->m_ChangeTime, 500);
    EXPECT_EQ(f.cameraCalls(), (std::vector<std::string>{"StartTransCam(1)", "StartTransCam(0)"}));
    // On the way out both values shrink with the time left: x is 240 * t / 500 and alpha 255 * t /
    // 500. The frame that ends at 434 began at 467, so it shows 224 and 238; the one ending at 5
    // began at 38 and shows 18 and 19.
    const Flash out[] = {{467, 240, 255}, {434, 224, 238}, {5, 18, 19}};
    for (const Flash& want : out)
    {
        while (boy->m_ChangeTime > want.time)
            f.frame();
        EXPECT_EQ(boy->m_ChangeTime, want.time);
        // x and alpha are those of the time before the frame.
        EXPECT_EQ(boy->m_FlashX, want.x) << want.time;
        EXPECT_EQ(boy->m_FlashAlpha, want.alpha) << want.time;
    }
    // The 5 ms left are less than a frame. The time must stop at exactly 0, the value that means
    // no change is running, and what was stored at the hop is given back.
    f.frame();
    EXPECT_EQ(boy->m_ChangeTime, 0);
    EXPECT_EQ(boy->m_FlashAlpha, 0);
    EXPECT_EQ(f.p.clip(), "walk");
    EXPECT_TRUE(boy->GetCurAnimLoop());
    EXPECT_FLOAT_EQ(boy->m_Speed.Z, -1.5f);
    EXPECT_FALSE(boy->m_pHandNode->isVisible());
    EXPECT_TRUE(attached(f.p, boy->m_pNode));
    EXPECT_EQ(f.cameraCalls(),
              (std::vector<std::string>{"StartTransCam(1)", "StartTransCam(0)", "StopTransCam"}));
    // Nothing pending: the step does nothing more.
    f.frame();
    EXPECT_EQ(boy->m_ChangeTime, 0);
}

TEST(PlayerForm, TheSequenceEndsUnderReversedGravity)
{
    FormBench f(8);
    CBoy* boy = f.p.boy;
    ASSERT_NE(boy, nullptr);
    boy->SwitchGravity(true);
    boy->m_Speed.Z = 0.0f;
    // Read after the switch, which itself moves the player.
    const float z0 = boy->m_Pos.Z;
    boy->SetBoySubType(CBoy::SUB_TYPE_FIRE, true);
    int frames = 0;
    // The flash needs 17 frames: one to open, 15 down to 5 ms and one to finish. The limit of 30
    // leaves room and still ends a stuck run.
    while (boy->m_ChangeTime != CHANGE_PHASE_RISE && frames++ < 30)
        f.frame();
    ASSERT_EQ(boy->m_ChangeTime, CHANGE_PHASE_RISE);
    EXPECT_FLOAT_EQ(boy->m_Speed.Z, -k_hensin_rejump_init_ver_speed);
    // Upside down the hop goes toward -z and comes back.
    float lowest = z0;
    while (boy->m_ChangeTime != 0 && frames++ < 300)
    {
        f.frame();
        lowest = std::min(lowest, boy->m_Pos.Z);
    }
    EXPECT_EQ(boy->m_ChangeTime, 0) << "the sequence ended";
    EXPECT_NEAR(z0 - lowest, 1.265f, 0.15f);
    // Coming back means rising to z0 here, so a landing test written only for falling would never
    // end the sequence.
    EXPECT_FLOAT_EQ(boy->m_Pos.Z, z0);
    EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_FIRE);
    EXPECT_TRUE(_is_G_reverse);
}

TEST(PlayerForm, FishOnlyInWaterAndLeavingTheWaterEndsIt)
{
    FormBench f(4);
    CBoy* boy = f.p.boy;
    ASSERT_NE(boy, nullptr);
    // On dry land the request is dropped without leaving a pending form.
    boy->SetBoySubType(CBoy::SUB_TYPE_FISH, true);
    EXPECT_EQ(boy->m_PendingSubType, -1);
    EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_NORMAL);

    boy->SwitchInWater(true);
    boy->SetBoySubType(CBoy::SUB_TYPE_FISH, true);
    EXPECT_EQ(boy->m_PendingSubType, CBoy::SUB_TYPE_FISH);
    int frames = 0;
    // The pending form is cleared in the frame that swaps the model, so this loop ends right at
    // the change.
    while (boy->m_PendingSubType != -1 && frames++ < 30)
        f.frame();
    // No hop: the change shows at once.
    EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_FISH);
    // The fish form skips CHANGE_PHASE_RISE and goes directly to the landing phase, which the next
    // frame finishes.
    EXPECT_EQ(boy->m_ChangeTime, CHANGE_PHASE_LAND);
    f.frame();
    EXPECT_EQ(boy->m_ChangeTime, CHANGE_PHASE_SHOW);
    EXPECT_EQ(f.p.clip(), "change");
    while (boy->m_ChangeTime != 0 && frames++ < 300)
        f.frame();
    EXPECT_EQ(boy->m_ChangeTime, 0);
    EXPECT_EQ(f.p.bench.hud().m_state, HUD_STATE_FISH);

    // The transformation started these slots, so they are set idle to see them start again on
    // leaving the water.
    f.p.bench.effects().m_particles[PARTICLE_POWER_UP].timer = SFX_TIMER_IDLE;
    f.p.bench.effects().m_particles[PARTICLE_POWER_UP_CROSS + 1].timer = SFX_TIMER_IDLE;
    SoundRecorder::clear();
    // Leaving the water changes him back inside the call, with no flash or hop. Only the sound of
    // leaving the water is heard, none for the form.
    boy->SwitchInWater(false);
    EXPECT_FALSE(_is_in_water);
    EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_NORMAL);
    EXPECT_EQ(f.particle(PARTICLE_POWER_UP), SFX_TIMER_START);
    EXPECT_EQ(f.particle(PARTICLE_POWER_UP_CROSS + 1), SFX_TIMER_START);
    EXPECT_EQ(f.p.bench.hud().m_state, HUD_STATE_NORMAL);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{122});
}

TEST(PlayerForm, WaterSwitchMovesTheCameraHudAndHeight)
{
    FormBench f(4);
    CBoy* boy = f.p.boy;
    ASSERT_NE(boy, nullptr);
    // The box must be computed first, because the switch measures its drop by the body height read
    // here.
    boy->UpdateBBox();
    const float h = boy->m_BoxSize.Z;
    boy->m_Pos.Z = 3.0f;
    boy->SwitchInWater(true);
    EXPECT_TRUE(_is_in_water);
    // Entering lowers him by his whole height h, and the surface is put at a third of h below the
    // old position. He thus starts with the surface two thirds of h above his feet.
    EXPECT_FLOAT_EQ(boy->m_Pos.Z, 3.0f - h);
    EXPECT_FLOAT_EQ(boy->m_WaterSurfaceZ, 3.0f - h / 3.0f);
    EXPECT_EQ(f.camera().m_nMode, CAM_BACK_TO_TARGET);
    EXPECT_EQ(f.p.bench.hud().m_state, HUD_STATE_SWIM);
    EXPECT_EQ(f.particle(PARTICLE_SPLASH), SFX_TIMER_START);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{121});

    // Out again in the fire form: its own HUD state.
    boy->CheatSetBoySubType(CBoy::SUB_TYPE_FIRE);
    // A path camera must survive leaving the water too; entering it turned the camera back to its
    // target.
    f.camera().m_nMode = CAM_PATH;
    boy->SwitchInWater(false);
    EXPECT_EQ(f.camera().m_nMode, CAM_PATH);
    EXPECT_EQ(f.p.bench.hud().m_state, HUD_STATE_FIRE);
}

TEST(PlayerForm, SwitchGravityShiftsFlipsAndCulls)
{
    FormBench f(16);
    CBoy* boy = f.p.boy;
    ASSERT_NE(boy, nullptr);
    boy->UpdateBBox();
    // The kit's model is 1.2 high; the box scale is 0.86.
    ASSERT_NEAR(boy->m_BoxSize.Z, 1.032f, 1e-5f);
    // The shift is 0.1 + 0.9 * 1.032 = 1.0288, taking him from 1 to 2.0288. His position marks the
    // feet, which are at the upper end once he hangs, so it has to move up by about a body height.
    const float shift = 0.1f + 0.9f * 1.032f;
    boy->m_Pos = boy->m_LastPos = vector3df(0, 2, 1);
    boy->m_Speed.Z = 3.0f;
    ASSERT_FLOAT_EQ(boy->m_Accel.Z, -22.8f);

    boy->SwitchGravity(true);
    EXPECT_TRUE(_is_G_reverse);
    EXPECT_NEAR(boy->m_Pos.Z, 1.0f + shift, 1e-5f);
    EXPECT_NEAR(boy->m_LastPos.Z, 1.0f + shift, 1e-5f);
    EXPECT_EQ(boy->m_Motion, MOTION_FALL);
    // The upward speed of 3 is dropped, so he starts falling toward the new ground from rest.
    EXPECT_EQ(boy->m_Speed.Z, 0.0f);
    EXPECT_FLOAT_EQ(boy->m_Accel.Z, 22.8f);
    EXPECT_EQ(boy->m_GravityCoolDown, 1000);
    // Only the sign of the height scale changes; the size the model was loaded with stays.
    EXPECT_EQ(boy->m_pNode->getScale(), vector3df(1.2f, 1.2f, -1.2f));
    EXPECT_TRUE(boy->m_pMeshNode->getMaterial(0).FrontfaceCulling);
    EXPECT_FALSE(boy->m_pMeshNode->getMaterial(0).BackfaceCulling);
    irr::scene::ISceneNode* stun = boy->m_FormNode[CBoy::SUB_TYPE_STUN];
    // The mirror is put on the current form's node alone. Other forms keep their own scale until
    // they are in use.
    EXPECT_EQ(stun->getScale(), vector3df(1.2f, 1.2f, 1.2f));

    // Already reversed: no second shift.
    boy->m_GravityCoolDown = 0;
    boy->SwitchGravity(true);
    EXPECT_NEAR(boy->m_Pos.Z, 1.0f + shift, 1e-5f);
    EXPECT_EQ(boy->m_GravityCoolDown, 0);

    // The stun form stays upright under reversed gravity.
    boy->SetBoySubType(CBoy::SUB_TYPE_STUN, false);
    // The flag is already set, so this call does not move him, but it still sets scale and culling
    // for the form now in use.
    boy->SwitchGravity(true);
    EXPECT_EQ(boy->m_pNode->getScale(), vector3df(1.2f, 1.2f, 1.2f));
    EXPECT_TRUE(boy->m_pMeshNode->getMaterial(0).BackfaceCulling);
    EXPECT_FALSE(boy->m_pMeshNode->getMaterial(0).FrontfaceCulling);
    boy->SetBoySubType(CBoy::SUB_TYPE_NORMAL, false);

    boy->SwitchGravity(false);
    EXPECT_FALSE(_is_G_reverse);
    // Switching back takes off the same shift, so a pair of switches leaves the height unchanged.
    EXPECT_NEAR(boy->m_Pos.Z, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(boy->m_Accel.Z, -22.8f);
    EXPECT_EQ(boy->m_pNode->getScale(), vector3df(1.2f, 1.2f, 1.2f));
    EXPECT_TRUE(boy->m_pMeshNode->getMaterial(0).BackfaceCulling);
    EXPECT_FALSE(boy->m_pMeshNode->getMaterial(0).FrontfaceCulling);
    EXPECT_EQ(boy->m_GravityCoolDown, 1000);
}

TEST(PlayerForm, TheSaucerUndoesAReversal)
{
    FormBench f(16);
    CBoy* boy = f.p.boy;
    ASSERT_NE(boy, nullptr);
    boy->UpdateBBox();
    boy->m_Pos = boy->m_LastPos = vector3df(0, 2, 1);
    boy->SwitchGravity(true);
    const float reversedZ = boy->m_Pos.Z;
    // Without effects the change of form leaves gravity alone, which sets up the case below.
    boy->SetBoySubType(CBoy::SUB_TYPE_UFO, false);
    ASSERT_TRUE(_is_G_reverse);
    // Asking for reversed gravity in the saucer turns it back to normal: the request is answered
    // with the opposite state, including the shift down and the cool down.
    boy->SwitchGravity(true);
    EXPECT_FALSE(_is_G_reverse);
    EXPECT_EQ(boy->m_pNode->getScale(), vector3df(1.3f, 1.3f, 1.3f));
    EXPECT_LT(boy->m_Pos.Z, reversedZ);
    EXPECT_EQ(boy->m_GravityCoolDown, 1000);
    // With effects the saucer sets gravity back itself.
    boy->SetBoySubType(CBoy::SUB_TYPE_NORMAL, false);
    boy->SwitchGravity(true);
    boy->SetBoySubType(CBoy::SUB_TYPE_UFO, true);
    EXPECT_FALSE(_is_G_reverse);
}

TEST(PlayerForm, MagneticModeSwitchesItsEffect)
{
    FormBench f(16);
    ASSERT_NE(f.p.boy, nullptr);
    f.p.boy->SwitchMagnetic(true);
    EXPECT_TRUE(_is_magnetic);
    // The effect must follow the flag both ways, or it would go on showing after the mode ended.
    EXPECT_TRUE(f.p.bench.effects().m_reverseGravitySFX.IsActive());
    f.p.boy->SwitchMagnetic(false);
    EXPECT_FALSE(_is_magnetic);
    EXPECT_FALSE(f.p.bench.effects().m_reverseGravitySFX.IsActive());
}

TEST(PlayerForm, BoxScaleByFormClipAndGravity)
{
    FormBench f(16);
    CBoy* boy = f.p.boy;
    ASSERT_NE(boy, nullptr);
    // The height factor depends on the clip only in the normal form: 0.55 sitting, 0.75 for
    // "fall_hip", 0.86 otherwise. Reversed gravity makes it negative, except for the two saucer
    // forms, which stay upright.
    const struct
    {
        int form;
        const char* clip;
        bool reversed;
        vector3df scale;
    } cases[] = {
        {CBoy::SUB_TYPE_NORMAL, "walk", false, {0.7f, 0.7f, 0.86f}},
        {CBoy::SUB_TYPE_NORMAL, "sitting", false, {0.7f, 0.7f, 0.55f}},
        {CBoy::SUB_TYPE_NORMAL, "sitdown", true, {0.7f, 0.7f, -0.55f}},
        {CBoy::SUB_TYPE_NORMAL, "fall_hip", false, {0.7f, 0.7f, 0.75f}},
        {CBoy::SUB_TYPE_NORMAL, "walk", true, {0.7f, 0.7f, -0.86f}},
        {CBoy::SUB_TYPE_FAT, "sitting", false, {0.6f, 0.6f, 0.98f}},
        {CBoy::SUB_TYPE_FAT, "walk", true, {0.6f, 0.6f, -0.98f}},
        {CBoy::SUB_TYPE_FISH, "walk", false, {2.0f, 1.0f, 1.0f}},
        {CBoy::SUB_TYPE_FISH, "walk", true, {2.0f, 1.0f, -1.0f}},
        {CBoy::SUB_TYPE_UFO, "fall_hip", true, {1.1f, 1.1f, 1.0f}},
        {CBoy::SUB_TYPE_UFO_ALT, "walk", true, {0.7f, 0.7f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        // Form and gravity are written directly. SetBoySubType would refuse the fat and fish
        // forms, which have no model in this level, and SwitchGravity would also move him.
        boy->m_SubType = c.form;
        boy->StartAnim(c.clip, false);
        _is_G_reverse = c.reversed;
        boy->UpdateBBox();
        EXPECT_EQ(boy->m_Scale, c.scale) << c.form << " " << c.clip << " " << c.reversed;
    }
    // The box follows the scale: upright it stands on m_Pos, reversed it hangs below.
    boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
    // A box of height 1 makes the result equal to the scale.
    boy->m_ModelBox = irr::core::aabbox3df(-0.5f, -0.5f, 0, 0.5f, 0.5f, 1);
    boy->m_Pos = vector3df(0, 0, 2);
    boy->StartAnim("walk", false);
    _is_G_reverse = true;
    boy->UpdateBBox();
    // The scale of -0.86 turns the box over: it reaches from 2 - 0.86 = 1.14 up to 2. The edges
    // must still come out in order and the size positive, or overlap tests on the box would fail.
    EXPECT_NEAR(boy->m_Box.MinEdge.Z, 2.0f - 0.86f, 1e-5f);
    EXPECT_NEAR(boy->m_Box.MaxEdge.Z, 2.0f, 1e-5f);
    EXPECT_NEAR(boy->m_BoxSize.Z, 0.86f, 1e-5f);
    // The flag lives outside the player, so it is put back by hand after being set directly.
    _is_G_reverse = false;
}

} // namespace
