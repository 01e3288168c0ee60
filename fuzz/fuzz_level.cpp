// A level entry of "scripts.bar" played the whole way. The input's first byte
// is the level index it loads as (byte % 28: the per-level tables, pools,
// banks and forms vary with it), the bytes after it are the entry, and its
// last 40 bytes, when it has more than 40 after the first, are the pad keys
// of 20 steps of 8 frames each (two bytes a step, low byte first, a bit per
// key: the running, jumping, attacking and action keys in the first byte,
// the pad's full-strength directions and the walking ones in the second).
// The entry is the only one of "scripts.bar" in the private folder that
// holds the sample data; the
// scene, its collision and the models are the sample data's own for that
// level index (its seeds are the sample levels, each at its own index, also
// with the player started further along). The
// game, started once as the program
// starts it, loads the level as its loading state does (the HUD made,
// CLevel::DoLoad to its end with the game's own actor creators, the effects
// made, the level restarted), plays 160 frames of 33 ms in the level's state
// (CMainGame::Update and Paint: the level, the effects and the HUD, drawn
// on the null driver) and leaves it as the shell does. Everything the game
// keeps between inputs is put back, so a finding reproduces from its file.
// Leak detection stays on. Mutations go through LevelMutator.h, which keeps
// most mutants loadable.
//
// Loader: src/game/level/CLevel.cpp src/game/level/CLevelFrame.cpp src/game/level/CLevelScript.cpp src/game/level/CLevelResult.cpp src/game/level/CLevelBackground.cpp src/game/actors/CDynamicObject.cpp src/game/actors/CDynamicObjectPhysics.cpp src/game/actors/player/CBoy.cpp src/game/actors/player/CBoyUpdate.cpp src/game/actors/player/CBoyForms.cpp src/game/ui/hud/HUD.cpp src/game/ui/effects/SpecialFXManager.cpp

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "ByteOutput.h"
#include "CLevel.h"
#include "CSfxPlayer.h"
#include "HUD.h"
#include "LevelBuilder.h"
#include "LevelMutator.h"
#include "LevelResource.h"
#include "PackedFile.h"
#include "PadScript.h"
#include "SGS_Game.h"
#include "SampleGame.h"
#include "SpecialFXManager.h"

namespace
{
const int kLevels = 28;
//! Key steps at the end of an input, and the frames each one holds: the
//! level's actors get about five seconds to change state.
const int kKeySteps = 20;
const int kFramesPerStep = 8;
const int kFrames = kKeySteps * kFramesPerStep;
const unsigned int kFrameMs = 33;
//! The pad key of each bit of a step's two bytes (the last bit holds none:
//! the single-step keys would stop the level).
const int kKeyBytes = 2;
const unsigned int kKeys[8 * kKeyBytes] = {
    GAMEPAD_KEY_RUN_LEFT, GAMEPAD_KEY_RUN_RIGHT, GAMEPAD_KEY_RUN_UP,   GAMEPAD_KEY_RUN_DOWN,
    GAMEPAD_KEY_JUMP,     GAMEPAD_KEY_ATTACK,    GAMEPAD_KEY_ACTION,   GAMEPAD_KEY_WALK_RIGHT,
    GAMEPAD_KEY_LEFT,     GAMEPAD_KEY_RIGHT,     GAMEPAD_KEY_UP,       GAMEPAD_KEY_DOWN,
    GAMEPAD_KEY_WALK_LEFT, GAMEPAD_KEY_WALK_UP,  GAMEPAD_KEY_WALK_DOWN, 0};

//! The started game, in the level's state.
CMainGame* game()
{
    static CMainGame* g = [] {
        CMainGame* started = fuzz::sampleGame();
        started->PushState(started->m_pGameState);
        return started;
    }();
    return g;
}

//! The level's place in a new object of its own, so nothing of the last
//! input's level (background, camera, clocks) is left.
CLevel* freshLevel(CMainGame* g, int index)
{
    CLevel* level = g->m_pLevel;
    Scene3d* scene = level->m_pScene;
    level->~CLevel();
    new (level) CLevel();
    level->m_pScene = scene;
    level->m_nLevel = index;
    return level;
}

//! As the loading state: the HUD, DoLoad to its end, then the effects and
//! the restart. True when the level is in play.
bool load(CMainGame* g, CLevel* level)
{
    g->m_nGameState = GAME_STATE_LEVEL_LOADING;
    g->m_pHUD = new HUD();
    g->m_pHUD->Init();
    level->m_nLoadStep = 0;
    int answer = 0;
    for (int call = 0; call < 5000 && answer == 0; ++call)
        answer = level->DoLoad();
    if (answer != 1)
        return false;
    if (g->m_pSpecialFX)
        g->m_pSpecialFX->Create();
    level->Restart(false);
    g->m_nGameState = GAME_STATE_IN_LEVEL;
    return true;
}

//! As the shell leaves a level: sounds stopped, the effects, the level, the
//! level's banks; the HUD goes with the level as it does on the way to the
//! menus.
void leave(CMainGame* g, CLevel* level)
{
    CSfxPlayer::m_instance.StopAll();
    if (g->m_pSpecialFX)
        g->m_pSpecialFX->Clear();
    level->ClearLevel();
    CSfxPlayer::m_instance.EmptyBuffer();
    g->UnLoadAllSprite();
    delete g->m_pHUD;
    g->m_pHUD = nullptr;
    // A cut-scene level hands over to the menus' loading at its end: the
    // level's state is the current one again for the next input.
    g->m_nNextGameState = -1;
    g->m_nGameState = GAME_STATE_LEVEL_LOADING;
    while (g->CurrentState() && g->CurrentState() != g->m_pGameState)
        g->PopState();
    if (!g->CurrentState())
        g->PushState(g->m_pGameState);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startBeforeInputs(argc, argv, [] { game(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    CMainGame* g = game();
    fuzz::resetGame(g);
    const int index = data[0] % kLevels;
    const size_t keyBytes = size > 1 + kKeySteps * kKeyBytes ? kKeySteps * kKeyBytes : 0;
    const formats::Bytes entry(data + 1, data + size - keyBytes);

    // The entry at the level's index of "scripts.bar", an empty one before it.
    const int at = formats::levelScriptsEntry(index);
    std::vector<size_t> entryOf(static_cast<size_t>(at) + 1, 0);
    entryOf[static_cast<size_t>(at)] = 1;
    formats::PackedFileOptions fast;
    fast.level = 1;
    if (!formats::writePackedFile("scripts.bar",
                                  formats::buildScriptsContent({formats::LevelEntry().bytes(), entry}, entryOf), fast))
        return 0;

    CLevel* level = freshLevel(g, index);
    if (load(g, level))
    {
        velmora::testing::PadScript pads;
        for (int s = 0; s < kKeySteps && keyBytes; ++s)
        {
            const uint8_t* step = data + size - keyBytes + static_cast<size_t>(s * kKeyBytes);
            unsigned int keys = 0;
            for (int bit = 0; bit < 8 * kKeyBytes; ++bit)
                if (step[bit / 8] & (1u << (bit % 8)))
                    keys |= kKeys[bit];
            if (keys)
                pads.hold(s * kFramesPerStep, s * kFramesPerStep + kFramesPerStep - 1, keys);
        }
        for (int f = 0; f < kFrames; ++f)
        {
            pads.step(f, kFrameMs);
            fuzz::gameFrame(g, kFrameMs);
        }
    }
    leave(g, level);
    return 0;
}

//! Most mutants are the entry read, changed field by field and written again
//! (LevelMutator.h); one in sixteen goes through libFuzzer's byte mutations,
//! and so does an input whose entry cannot be read.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    fuzz::LevelMutator mutator(seed, kKeySteps * kKeyBytes, kKeyBytes);
    std::optional<fuzz::LevelInput> in = seed % 16 ? mutator.split(data, size) : std::nullopt;
    if (in)
    {
        mutator.mutate(*in);
        const formats::Bytes out = mutator.join(*in);
        if (out.size() <= maxSize)
        {
            std::copy(out.begin(), out.end(), data);
            return out.size();
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

//! Records of one input put into another (way points, scripts, cut-scenes
//! or the keys), or the first changed alone when the second's entry cannot
//! be read; byte halves spliced when the first's cannot.
extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* data1, size_t size1, const uint8_t* data2, size_t size2,
                                            uint8_t* out, size_t maxOutSize, unsigned int seed)
{
    fuzz::LevelMutator mutator(seed, kKeySteps * kKeyBytes, kKeyBytes);
    std::optional<fuzz::LevelInput> a = mutator.split(data1, size1), b = mutator.split(data2, size2);
    if (a)
    {
        if (b)
            mutator.cross(*a, *b);
        else
            mutator.mutate(*a);
        const formats::Bytes joined = mutator.join(*a);
        if (joined.size() <= maxOutSize)
        {
            std::copy(joined.begin(), joined.end(), out);
            return joined.size();
        }
    }
    const size_t first = std::min(size1 / 2 + 1, std::min(size1, maxOutSize));
    const size_t second = std::min(size2 - size2 / 2, maxOutSize - first);
    std::copy(data1, data1 + first, out);
    std::copy(data2 + size2 / 2, data2 + size2 / 2 + second, out + first);
    return first + second;
}
