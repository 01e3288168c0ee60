#ifndef VELMORA_FUZZ_SAMPLE_GAME_H
#define VELMORA_FUZZ_SAMPLE_GAME_H

// What the targets that run the game itself share: the game started once, as
// the program starts it (CMainGame::FirstTimeInit twice), on the null driver,
// in the private working folder holding the sample data that the generator
// writes there; a clock the game and the engine read that the targets move
// by hand; the state the game keeps between inputs put back to its start; and
// one game frame (CMainGame::Update and Paint) in a game state.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ActorFactory.h"
#include "ActorFlags.h"
#include "ActorPhysics.h"
#include "ByteOutput.h"
#include "CMainGame.h"
#include "CZipReader.h"
#include "CollisionState.h"
#include "FuzzInput.h"
#include "GamePad.h"
#include "GameUtils.h"
#include "IFileSystem.h"
#include "ILogger.h"
#include "IrrlichtDevice.h"
#include "LevelFlags.h"
#include "SampleData.h"
#include "ZipWriter.h"
#include "os.h"

namespace fuzz
{

//! The clock of every input: game milliseconds and the engine timer.
struct GameTime
{
    static inline unsigned int Now = 1000;
    static unsigned int now() { return Now; }
};

//! The sample data made once for every target and run beside the targets'
//! programs, in the build folder (the generator's stamp keeps it while it is
//! current; a lock keeps targets started together from making it at the
//! same time), copied into the working folder, where the targets change it.
//! Aborts when it cannot be made.
inline void copySampleData()
{
    namespace fs = std::filesystem;
    std::error_code found;
    const fs::path program = fs::read_symlink("/proc/self/exe", found);
    const std::string shared = (found ? fs::temp_directory_path() : program.parent_path()).string() +
                               "/velmora_fuzz_sample_data_" + std::to_string(getuid());
    const int lock = open((shared + ".lock").c_str(), O_CREAT | O_RDWR, 0600);
    if (lock >= 0)
        flock(lock, LOCK_EX);
    std::ostringstream log;
    const velmora::sampledata::Result made = velmora::sampledata::generate(shared, log);
    std::error_code error;
    if (made == velmora::sampledata::Result::Written || made == velmora::sampledata::Result::UpToDate)
        fs::copy(shared, ".", fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (lock >= 0)
        close(lock);
    if ((made != velmora::sampledata::Result::Written && made != velmora::sampledata::Result::UpToDate) || error)
    {
        std::fprintf(stderr, "fuzz: the sample data could not be made in %s: %s%s\n", shared.c_str(),
                     error.message().c_str(), log.str().c_str());
        std::abort();
    }
}

//! Takes the entries that taken() chooses out of the working folder's
//! "data.bar" (the engine opens its archives before the folder, so a loose
//! file of the same name would never be read) and writes them beside it as
//! loose files. Returns them (name, bytes) in the archive's order.
inline std::vector<std::pair<std::string, formats::Bytes>> takeOutOfArchive(bool (*taken)(const std::string& name))
{
    std::vector<std::pair<std::string, formats::Bytes>> out;
    // Named from the root: the engine's working folder is set with the device.
    char here[4096];
    const std::string path = std::string(getcwd(here, sizeof here) ? here : ".") + "/data.bar";
    irr::io::IReadFile* archive = irr::io::createReadFile(path.c_str());
    if (!archive)
        return out;
    formats::ZipWriter kept;
    {
        irr::io::CZipReader zip(archive, false, false);
        for (irr::u32 i = 0; i < zip.getFileCount(); ++i)
        {
            const std::string name = zip.getFileInfo(i)->zipFileName.c_str();
            irr::io::IReadFile* f = zip.openFile(static_cast<int>(i));
            if (!f)
                continue;
            formats::Bytes bytes(static_cast<size_t>(f->getSize()));
            f->read(bytes.data(), static_cast<irr::u32>(bytes.size()));
            f->drop();
            if (taken(name))
                out.emplace_back(name, bytes);
            else
                kept.add(name, bytes);
        }
    }
    archive->drop();
    kept.writeFile("data.bar");
    for (const auto& file : out)
        formats::saveBytes(file.first, file.second);
    return out;
}

//! The started game. prepare, when given, runs once on the sample data
//! before start-up reads it. Aborts when the data or the device cannot be made.
inline CMainGame* sampleGame(void (*prepare)() = nullptr)
{
    static CMainGame* game = [prepare] {
        enterPrivateFolder();
        copySampleData();
        if (prepare)
            prepare();
        SetGameClockSource(&GameTime::now);
        irr::os::Timer::setRealTimeSource(&GameTime::now);
        irr::IrrlichtDevice* device = irr::createDevice(irr::video::EDT_NULL, irr::core::dimension2d<irr::s32>(320, 480), 32);
        if (!device)
        {
            std::fprintf(stderr, "fuzz: no null-driver device\n");
            std::abort();
        }
        device->getLogger()->setLogLevel(irr::ELL_NONE);
        // The engine opens files under its working folder, as the program's
        // install folder: this one.
        device->getFileSystem()->getWorkingDirectory();
        CMainGame* g = getGame();
        g->m_pDevice = device;
        g->m_pDriver = device->getVideoDriver();
        g->FirstTimeInit();
        if (!g->FirstTimeInit())
        {
            std::fprintf(stderr, "fuzz: the game did not start\n");
            std::abort();
        }
        RegisterBaseActors();
        return g;
    }();
    return game;
}

//! Runs start (making the sample data and starting the game) before the
//! first input, so that it does not count against an input's time limit on
//! a slow machine. The game then works in its private folder: the file
//! arguments (inputs, corpus folders, the paths of the flags below) are made
//! absolute first, as libFuzzer reads them after this.
inline void startBeforeInputs(int* argc, char*** argv, void (*start)())
{
    namespace fs = std::filesystem;
    static std::vector<std::string> kept;
    static std::vector<char*> args;
    const char* const pathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-merge_control_file=",
                                     "-features_dir=", "-mutation_graph_file="};
    kept.assign(*argv, *argv + *argc);
    for (size_t i = 1; i < kept.size(); ++i)
    {
        std::string& arg = kept[i];
        if (arg.empty())
            continue;
        if (arg[0] != '-')
        {
            arg = fs::absolute(arg).string();
            continue;
        }
        for (const char* flag : pathFlags)
        {
            const size_t n = std::strlen(flag);
            if (arg.compare(0, n, flag) == 0 && arg.size() > n && arg[n] != '/')
                arg = flag + fs::absolute(arg.substr(n)).string();
        }
    }
    args.clear();
    for (std::string& arg : kept)
        args.push_back(arg.data());
    args.push_back(nullptr);
    *argc = static_cast<int>(kept.size());
    *argv = args.data();
    start();
}

//! The state the game keeps between inputs back to its start: the clocks,
//! the random seed, the game-wide flags, the physics and collision records,
//! the pads and the save record as start-up read it.
inline void resetGame(CMainGame* game)
{
    static const USER_DATA record = game->m_userData;
    GameTime::Now = 1000;
    irr::os::Timer::setTime(0);
    game->m_nFrameTimeStamp = static_cast<int>(GameTime::Now);
    game->m_nGameClock = 0;
    game->m_nFrameTime = 0;
    game->m_bPaused = false;
    setRand(12345);
    ResetActorFlags();
    ResetLevelFlags();
    ResetPhysicsState();
    ResetCollisionState();
    game->m_userData = record;
    if (game->m_pGamePads)
    {
        game->m_pGamePads->GetGamePad(0)->Reset();
        game->m_pGamePads->ResetKeys();
    }
}

//! One frame of dt ms in the game's current state, as the frame loop runs
//! it after the pads: the game's update, then its paint.
inline void gameFrame(CMainGame* game, unsigned int dt)
{
    GameTime::Now += dt;
    irr::os::Timer::tick();
    game->m_nFrameTime = dt;
    game->m_nGameClock = static_cast<int>(static_cast<unsigned int>(game->m_nGameClock) + dt);
    game->m_nFrameTimeStamp = static_cast<int>(GameTime::Now);
    game->Update(dt);
    game->Paint();
}

} // namespace fuzz

#endif
