// The effect pools of one scene: Create (descriptions, 107 particle
// systems with their emitters and affectors, 33 billboards, 21 sprite
// nodes, the hurt actor) and Clear, in a headless bench level on the null
// driver. Milliseconds per scene. And the frame's update with every slot
// live, microseconds per call.

#include <benchmark/benchmark.h>

#include <vector>

#include "ASprite.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSpriteSceneNode.h"
#include "ImageFiles.h"
#include "LevelContext.h"
#include "MenuManager.h"
#include "SpecialFXManager.h"
#include "SpriteBankWriter.h"

namespace
{

using velmora::testing::LevelContext;

void BM_EffectPoolsCreateClear(benchmark::State& state)
{
    LevelContext::Options options;
    options.level = 7;
    LevelContext bench(options);
    if (!bench.ok())
    {
        state.SkipWithError("no bench level");
        return;
    }
    // A sprite library for the sprite pool and the hurt actor, and one
    // picture under every name the glow slot and the kept textures use.
    formats::SpriteBank bank;
    bank.modules = {{0, 0, 4, 4}};
    formats::SpriteAFrame frame;
    frame.frame = static_cast<uint8_t>(bank.addFrame({formats::SpriteFModule()}));
    bank.addAnim({frame});
    formats::writeSpriteLibrary(bench.folder() + "/spriteslib.bar",
                                std::vector<formats::Bytes>(SPRITE_TABLE_SIZE, formats::buildSpriteBank(bank)));
    const formats::Bytes white = formats::writeTga32(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
    for (const char* name : {"SFX_glow.tga", "word_aaaah.tga", "SFX_fire1.tga", "SFX_honey1.tga"})
        formats::saveBytes(bench.folder() + "/" + name, white);

    SpecialFXManager& fx = bench.effects();
    for (auto _ : state)
    {
        fx.Create();
        fx.Clear();
    }
    state.SetItemsProcessed(state.iterations());
}
// The time column is milliseconds per scene.
BENCHMARK(BM_EffectPoolsCreateClear)->Unit(benchmark::kMillisecond);

void BM_EffectsUpdateAllLive(benchmark::State& state)
{
    LevelContext::Options options;
    options.level = 0;
    LevelContext bench(options);
    if (!bench.ok())
    {
        state.SkipWithError("no bench level");
        return;
    }
    SpecialFXManager& fx = bench.effects();
    fx.Create();
    // In a level, with a player to follow.
    CDynamicObject player(0);
    player.m_FaceDir = irr::core::vector3df(1, 0, 0);
    CDynamicObject* savedPlayer = bench.level().m_pPlayer;
    bench.level().m_pPlayer = &player;
    MenuManager menus;
    menus.m_category = MENU_CATEGORY_IN_GAME;
    getGame()->m_pMenuManager = &menus;
    for (auto _ : state)
    {
        // Every particle and billboard slot asked to start, every sprite
        // shown, the sound word growing.
        for (SFX_PARTICLE& s : fx.m_particles)
            s.timer = SFX_TIMER_START;
        for (SFX_BILLBOARD& s : fx.m_billboards)
            s.timer = SFX_TIMER_START;
        for (SFX_SPRITE3D& s : fx.m_sprites)
            if (s.node)
                s.node->setVisible(true);
        fx.m_soundWordScale = 0.0f;
        fx.Update(33);
    }
    getGame()->m_pMenuManager = nullptr;
    bench.level().m_pPlayer = savedPlayer;
    state.SetItemsProcessed(state.iterations());
}
// The time column is microseconds per update.
BENCHMARK(BM_EffectsUpdateAllLive)->Unit(benchmark::kMicrosecond);

} // namespace
