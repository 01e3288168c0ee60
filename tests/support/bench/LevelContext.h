#ifndef VELMORA_TEST_BENCH_LEVEL_CONTEXT_H
#define VELMORA_TEST_BENCH_LEVEL_CONTEXT_H

// A level to run actors in, headless: a temporary install folder holding the
// level's files (formats::LevelFiles) as the working folder; a device (null
// driver, or GL ES on request) with a Scene3d; the game singleton's parts a
// level needs (the level with its index, the effects, the HUD, the pads,
// the save record "velmora.sav" in the folder with start-up finished, the
// actors' level pointer); the level's scene and models through Scene3d's
// own loading; a frame clock and a seeded random generator. All undone at
// the end, with what the level's run leaves in the game (its states, its
// menu effect, the game-wide flags), so contexts can follow each other in
// one process; one at a time.
//
//   formats::LevelFiles files(0);
//   ... describe the level and its models ...
//   testing::LevelContext bench(files);
//   ASSERT_TRUE(bench.ok());
//   ASSERT_NE(bench.loadScene(), nullptr);
//   testing::LevelContext::Model hero = bench.loadModel(0);
//   bench.frames(30);
//
// The frame clock: every frame moves the game clock (GetCurrentTimeMiliseconds,
// starting at Options::startMs), the game's frame time stamp, frame time
// and game clock sum, and the engine clock (which starts at 0 with the
// context) by dt together. A frame then feeds the pad script's keys of that
// frame to pad 0, updates the pads, runs onUpdate (where the level's update
// goes) and animates the scene on the engine clock.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CGameResource.h"
#include "Folders.h"
#include "GameClock.h"
#include "LevelBuilder.h"
#include "PadScript.h"
#include "SaveFile.h"
#include "SoundRecorder.h"

class CLevel;
class CMainGame;
class GamePad;
class HUD;
class Scene3d;
class SpecialFXManager;

namespace irr
{
class IrrlichtDevice;
namespace scene
{
class ISceneNode;
class ITimelineController;
} // namespace scene
} // namespace irr

namespace velmora
{
namespace testing
{

class GameDevice;

//! The game's model-name table as the level builder takes it.
formats::ModelNames gameModelNames();

class LevelContext
{
public:
    struct Options
    {
        //! The level index the level runs.
        int level = 0;
        //! A GL ES device through the headless context instead of the null driver.
        bool gl = false;
        int width = 320;
        int height = 480;
        //! The random seed (setRand).
        unsigned int seed = 12345;
        //! The game clock at the start.
        unsigned int startMs = 1000;
        //! Loose files or "data.bar".
        formats::LevelFiles::Layout layout = formats::LevelFiles::Loose;
        //! A save file written before the record is read; a new record when empty.
        std::optional<formats::SaveFile> save;
    };

    //! What Scene3d::LoadMeshSceneNode gave.
    struct Model
    {
        irr::scene::ITimelineController* timeline = nullptr;
        irr::scene::ISceneNode* mesh = nullptr;
        irr::scene::ISceneNode* root = nullptr;
    };

    //! The level's files written into the folder first (the level index is
    //! the files' unless options name another).
    explicit LevelContext(const formats::LevelFiles& files);
    LevelContext(const formats::LevelFiles& files, Options options);
    //! An empty folder.
    explicit LevelContext(Options options);
    ~LevelContext();

    LevelContext(const LevelContext&) = delete;
    LevelContext& operator=(const LevelContext&) = delete;

    //! The folder, device, files and game parts are all there.
    bool ok() const { return Ok; }
    const std::string& folder() const { return Folder.path(); }

    CMainGame& game();
    irr::IrrlichtDevice* device();
    Scene3d& scene();
    CLevel& level();
    SpecialFXManager& effects();
    HUD& hud();
    GamePad& pad();
    //! The level's entry of "scripts.bar", once loadResource has read it.
    CGameResource& resource() { return Resource; }

    //! CGameResource::Load of the level's entry; its result.
    int loadResource();
    //! The level's DoLoad from its first step until it is ready; false when
    //! it refuses the level or never finishes.
    bool loadLevel();
    //! Scene3d::LoadScene of the level; the scene root (null when it cannot
    //! be built).
    irr::scene::ISceneNode* loadScene();
    //! The collision world of spec in memory instead (no file).
    irr::scene::ISceneNode* buildWorld(const formats::LevelSpec& spec);
    //! Scene3d::LoadMeshSceneNode of the type; with attach the root is hung
    //! below the level root (the scene then owns it), else the context drops
    //! it at the end.
    Model loadModel(int type, bool attach = true);

    //! One frame of dt ms (see above).
    void frame(unsigned int dt = 33);
    void frames(int count, unsigned int dt = 33);
    //! Frames run so far; the next frame has this index.
    int frameIndex() const { return Frame; }
    //! The game clock now.
    unsigned int now() const { return Clock.ms(); }

    //! Keys held by frame; fed to pad 0 by frame().
    PadScript pads;
    //! Runs in every frame after the pads, before the scene is animated.
    std::function<void(unsigned int dt)> onUpdate;

private:
    void Open(const formats::LevelFiles* files);

    Options Settings;
    TempFolder Folder;
    WorkingFolderGuard Guard;
    TestGameClock Clock;
    std::unique_ptr<GameDevice> Device;
    CGameResource Resource;
    std::vector<irr::scene::ISceneNode*> LooseRoots;
    int SavedStates[3] = {}; // the game's current, previous and next state at the start
    int Frame = 0;
    bool Ok = false;
};

} // namespace testing
} // namespace velmora

#endif
