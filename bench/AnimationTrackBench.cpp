// Track evaluation as the animator runs it every frame: 1,000 tracks of
// mixed types (position, rotation, float, material colour; 30 keys each),
// evaluated once per frame into their targets with per-track hints, through
// the track objects and through the shared evaluators. "Steps" advances the
// time by 33 ms a frame (the hint's walk); "Jumps" moves it far each frame
// (the bisection). Reports track evaluations per second.

#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "AnimationTracks.h"
#include "BdaeAnimation.h"
#include "CColladaDatabase.h"
#include "CResFile.h"
#include "CResFileManager.h"
#include "IFileSystem.h"
#include "IrrlichtDevice.h"

using namespace irr;
using namespace irr::collada;
namespace bdae = velmora::formats::bdae;

namespace
{

const int Tracks = 1000;
const int Keys = 30;
const int KeyStep = 100; // ms

// Both benchmarks share one instance. The same index i picks a track in Animations and
// TrackObjects, its hint in Hints, and its output at Targets[i * 4].
struct Scene
{
    Scene()
    {
        // Taken in turn by i % 4, so each type gets 250 of the 1,000 tracks.
        const int types[] = {bdae::ChannelType::Position, bdae::ChannelType::Rotation, 27,
                             bdae::ChannelType::DiffuseColor};
        std::vector<bdae::AnimationSpec> specs;
        for (int i = 0; i < Tracks; ++i)
        {
            bdae::AnimationSpec s;
            s.type = types[i % 4];
            // Floats per key: 3 for a position, 4 for a rotation, 1 for the other two types.
            const int floats = s.type == bdae::ChannelType::Position ? 3 : s.type == bdae::ChannelType::Rotation ? 4 : 1;
            std::vector<float> values;
            for (int k = 0; k < Keys; ++k)
            {
                s.times.push_back(k * KeyStep);
                for (int c = 0; c < floats; ++c)
                    values.push_back(0.25f * static_cast<float>((k + c) % 5));
            }
            // The fourth component of each rotation key is overwritten with 1. The pattern alone
            // would leave 0 there at key 2, since (2 + 3) % 5 is 0.
            if (s.type == bdae::ChannelType::Rotation)
                for (size_t v = 3; v < values.size(); v += 4)
                    values[v] = 1.0f;
            s.values = bdae::floatKeys(values);
            specs.push_back(s);
        }
        velmora::formats::BdaeWriter w;
        bdae::writeAnimations(w, specs);
        const std::vector<uint8_t> bytes = w.bytes();
        // A vector of u32 keeps the bytes aligned for use in place. The extra word covers a
        // remainder: 10 bytes need 3 words, and 10 / 4 + 1 is 3.
        Words.resize(bytes.size() / 4 + 1);
        std::memcpy(Words.data(), bytes.data(), bytes.size());
        // Loaded through the cache, in place: validated and fixed up.
        Device = createDevice(video::EDT_NULL, core::dimension2d<s32>(64, 64));
        // The false leaves the memory with Words, which therefore has to stay unchanged and
        // outlive the database.
        io::IReadFile* memory = Device->getFileSystem()->createMemoryReadFile(
            Words.data(), static_cast<int>(bytes.size()), "tracks.bdae", false);
        Database.reset(new CColladaDatabase(memory, true, &CColladaDatabase::DefaultFactory));
        memory->drop();
        for (int i = 0; i < Tracks; ++i)
        {
            Animations.push_back(Database->getAnimation(i));
            TrackObjects.push_back(Database->constructAnimation(i));
        }
        Targets.resize(Tracks * 4);
        Hints.assign(Tracks, 0);
    }
    ~Scene()
    {
        // Tracks go first, then the database that constructed them, then the device. Words is a
        // member, so it is freed only after this body has run.
        for (CAnimationTrack* t : TrackObjects)
            t->drop();
        Database.reset();
        Device->drop();
    }

    std::vector<u32> Words;
    IrrlichtDevice* Device;
    std::unique_ptr<CColladaDatabase> Database;
    std::vector<SAnimation*> Animations;
    std::vector<CAnimationTrack*> TrackObjects;
    std::vector<f32> Targets; // 16 bytes per track
    std::vector<int> Hints;
};

Scene& scene()
{
    static Scene s;
    return s;
}

// Time wraps at 3000 ms, while the last key is at 2900, so some frames fall after it. Steps: frame
// 91 gives 3003 % 3000 = 3. Jumps: frames 1 and 2 give 1919 and 838.
int frameTime(int frame, bool jumps)
{
    const int length = Keys * KeyStep;
    return jumps ? static_cast<int>((static_cast<unsigned>(frame) * 7919u) % length) : (frame * 33) % length;
}

void TrackObjects(benchmark::State& state)
{
    // The first call builds the scene, before the timed loop starts. Hints and targets carry over
    // to later runs.
    Scene& s = scene();
    const bool jumps = state.range(0) != 0;
    int frame = 0;
    for (auto _ : state)
    {
        const int t = frameTime(frame++, jumps);
        for (int i = 0; i < Tracks; ++i)
            s.TrackObjects[i]->getValue(t, &s.Targets[i * 4], s.Hints[i], true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Tracks);
    state.SetLabel(jumps ? "jumps" : "33 ms steps");
}

void Evaluators(benchmark::State& state)
{
    Scene& s = scene();
    const bool jumps = state.range(0) != 0;
    int frame = 0;
    for (auto _ : state)
    {
        const int t = frameTime(frame++, jumps);
        for (int i = 0; i < Tracks; ++i)
        {
            const SAnimation& a = *s.Animations[i];
            // The evaluator is looked up for every track in every frame, so the lookup is part of
            // the measured time.
            animation_track::getEvaluator(a)->getValue(a, t, &s.Targets[i * 4], s.Hints[i], true);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Tracks);
    state.SetLabel(jumps ? "jumps" : "33 ms steps");
}

} // namespace

BENCHMARK(TrackObjects)->Arg(0)->Arg(1);
BENCHMARK(Evaluators)->Arg(0)->Arg(1);
