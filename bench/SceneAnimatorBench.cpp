// One scene animator driving a loaded scene at 33 ms frames, as the scene
// manager calls it: a skeleton of J joints (a chain of nodes, each with a
// position and a rotation track of 30 keys), a material colour track and a
// visibility track on every sixth joint, on a looping 3 s clip with
// triggered events. The time per iteration is one frame's animateNode;
// "tracks/s" counts the bound tracks evaluated per second.

#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BdaeAnimation.h"
#include "CColladaDatabase.h"
#include "CRootSceneNode.h"
#include "CSceneNodeAnimator.h"
#include "IFileSystem.h"
#include "ISceneNodeAnimator.h"
#include "IrrlichtDevice.h"

using namespace irr;
using namespace irr::collada;
namespace bdae = velmora::formats::bdae;
typedef velmora::formats::BdaeWriter::Record Rec;

namespace
{

const int Keys = 30;
const int KeyStep = 100; // ms

std::vector<uint8_t> skeletonFile(int joints)
{
    velmora::formats::BdaeWriter w;
    Rec effect = w.library(bdae::Root::Effects, 1);
    effect.str(bdae::Effect::Id, "fx").f32(bdae::Effect::Transparency, 1);
    w.effectColor(effect, bdae::Effect::Diffuse, {10, 20, 30, 255});
    w.material(w.library(bdae::Root::Materials, 1), "mat", 0);
    const float triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    velmora::formats::Bytes positions(sizeof(triangle));
    std::memcpy(positions.data(), triangle, sizeof(triangle));
    Rec geometry = w.library(bdae::Root::Geometries, 1);
    w.geometrySeparate(geometry, "tri", {{6, 9, positions}});
    w.meshBuffer(w.meshBuffers(geometry, 1)[0], 0, -1, -1, -1, -1, {0, 1, 2});

    // The joints hang one under the other; the mesh under the first.
    std::vector<std::string> names;
    for (int j = 0; j < joints; ++j)
        names.push_back("joint" + std::to_string(j));
    Rec node = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs", {names[0].c_str()});
    w.bindings(w.instance(w.instances(node, 1), bdae::Instance::Geometry, "#tri"), {0});
    for (int j = 1; j < joints; ++j)
        node = w.nodes(node, bdae::Node::Children, {names[j].c_str()});
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");

    // names is complete: its texts stay where they are.
    std::vector<bdae::AnimationSpec> specs;
    auto track = [&](int32_t type, const char* target, std::vector<uint8_t> values) {
        bdae::AnimationSpec s;
        s.type = type;
        s.target = target;
        s.id = std::string(target) + "_" + std::to_string(type);
        for (int k = 0; k < Keys; ++k)
            s.times.push_back(k * KeyStep);
        s.values = std::move(values);
        specs.push_back(s);
    };
    auto floats = [](int count, int seed) {
        std::vector<float> v;
        for (int k = 0; k < Keys; ++k)
            for (int c = 0; c < count; ++c)
                v.push_back(count == 4 && c == 3 ? 1.0f : 0.1f * static_cast<float>((k + c + seed) % 7));
        return bdae::floatKeys(v);
    };
    for (int j = 0; j < joints; ++j)
    {
        track(bdae::ChannelType::Position, names[j].c_str(), floats(3, j));
        track(bdae::ChannelType::Rotation, names[j].c_str(), floats(4, j));
        if (j % 6 == 0)
            track(bdae::ChannelType::Visibility, names[j].c_str(), floats(1, j));
    }
    std::vector<uint8_t> colours;
    for (int k = 0; k < Keys * 4; ++k)
        colours.push_back(static_cast<uint8_t>(37 * k));
    track(bdae::ChannelType::DiffuseColor, "fx", bdae::byteKeys(colours));
    bdae::writeAnimations(w, specs);
    w.clips({{"loop", 0, (Keys - 1) * KeyStep}});
    w.triggeredEvents({500, 1500, 2500}, {1, 2, 3});
    return w.bytes();
}

void AnimateNode(benchmark::State& state)
{
    const int joints = static_cast<int>(state.range(0));
    IrrlichtDevice* device = createDevice(video::EDT_NULL, core::dimension2d<s32>(64, 64));
    const std::vector<uint8_t> bytes = skeletonFile(joints);
    std::vector<u32> words(bytes.size() / 4 + 1);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    io::IReadFile* memory = device->getFileSystem()->createMemoryReadFile(
        words.data(), static_cast<int>(bytes.size()), "skeleton.bdae", false);
    CRootSceneNode* root = CColladaDatabase::constructScene(memory, true, true, &CColladaDatabase::DefaultFactory);
    memory->drop();
    if (!root || root->getAnimators().empty())
    {
        state.SkipWithError("the scene did not load");
        device->drop();
        return;
    }
    CSceneNodeAnimator* animator = dynamic_cast<CSceneNodeAnimator*>(*root->getAnimators().begin());
    animator->getTimelineCtrl()->setLoop(true);
    // Every track finds its target.
    int bound = 0;
    for (s32 i = 0; i < animator->getTargetCount(); ++i)
        bound += animator->getBinding(i).target != 0;

    u32 time = 100000;
    for (auto _ : state)
    {
        animator->animateNode(root, time);
        time += 33;
        benchmark::ClobberMemory();
    }
    state.counters["tracks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * bound, benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(bound) + " of " + std::to_string(animator->getTargetCount()) + " bindings bound");
    root->drop();
    device->drop();
}

} // namespace

BENCHMARK(AnimateNode)->Arg(15)->Arg(60)->Unit(benchmark::kMicrosecond);
