#ifndef VELMORA_TEST_ANIMATED_SCENE_FILE_H
#define VELMORA_TEST_ANIMATED_SCENE_FILE_H

// A writer-made scene whose animations target one thing of every kind an
// animator binds:
//
//   images:     0 "flip"  list "red.tga", "blue.tga" at 0, 500 ms
//               1 "spare" list "blue.tga", "red.tga" at 0, 500 ms (no
//                         material shows it)
//   effects:    0 "fx" diffuse (10, 20, 30, 255), ambient (1, 2, 3, 4)
//               1 "fx_tex" diffuse texture list: image "flip"
//   materials:  0 "mat" (fx); 1 "mat_tex" (fx_tex)
//   geometry:   "sep" (100 vertices, one buffer)
//   lights:     "lamp" point, white
//   scene "vs": hero (geometry "#sep" with "mat") > arm
//               lamp_node (light "#lamp")
//               tex_node (geometry "#sep" with "mat_tex")
//   animations (2 keys at 0 and 1000 ms unless said):
//     0 "pos"   position      "HERO" (0, 0, 0) -> (100, 200, 300)
//     1 "rot"   rotation      "hero"
//     2 "scl"   scale         "arm"  (1, 1, 1) -> (3, 3, 3)
//     3 "vis"   visibility    "arm"  1 -> 0 (step)
//     4 "ghost" position      "ghost"
//     5 "offu"  offset U      "fx"   0 -> 0.5
//     6 "offv"  offset V      "fx"
//     7 "diff"  diffuse       "fx"   red, blue, green at 0, 500, 1000 (a
//                                        colour holds its key)
//     8 "amb"   ambient       "fx"
//     9 "alpha" transparency  "fx_tex"
//    10 "lampc" light colour  "lamp" (255, 0, 0) -> (0, 0, 255)
//    11 "w1"    morph weight  "morph" sub-index 1: 0 -> 1
//    12 "w2"    morph weight  "morph" sub-index 2
//    13 "flt"   float (27)    "hero"
//    14 "spareimg" image list "spare" (type 18, keys 0 and 500: the
//                            frames' handles are not known to the writer,
//                            so its values are zero)
//    15 "t14"   type 14       "hero" (no track class)
//   the images' own list channels: "flip" and "spare"

#include <string>
#include <vector>

#include "BdaeAnimation.h"
#include "BdaeWriter.h"
#include "MeshFile.h"
#include "SceneFileFixture.h"

namespace scenetest
{

enum EAnimatedTrack
{
    AT_POS,
    AT_ROT,
    AT_SCL,
    AT_VIS,
    AT_GHOST,
    AT_OFFU,
    AT_OFFV,
    AT_DIFF,
    AT_AMB,
    AT_ALPHA,
    AT_LAMP,
    AT_W1,
    AT_W2,
    AT_FLT,
    AT_SPAREIMG,
    AT_T14,
    AT_COUNT
};

inline bdae::AnimationSpec keysOf(const char* id, int32_t type, const char* target, std::vector<uint8_t> values,
                                  std::vector<int32_t> times = {0, 1000}, uint8_t subIndex = 0)
{
    bdae::AnimationSpec s;
    s.id = id;
    s.type = type;
    s.target = target;
    s.values = std::move(values);
    s.times = std::move(times);
    s.subIndex = subIndex;
    return s;
}

inline std::vector<bdae::AnimationSpec> animatedSceneTracks()
{
    namespace T = bdae::ChannelType;
    return {
        keysOf("pos", T::Position, "HERO", bdae::floatKeys({0, 0, 0, 100, 200, 300})),
        keysOf("rot", T::Rotation, "hero", bdae::floatKeys({0, 0, 0, 1, 0, 1, 0, 0})),
        keysOf("scl", T::Scale, "arm", bdae::floatKeys({1, 1, 1, 3, 3, 3})),
        keysOf("vis", T::Visibility, "arm", bdae::floatKeys({1, 0})),
        keysOf("ghost", T::Position, "ghost", bdae::floatKeys({0, 0, 0, 1, 1, 1})),
        keysOf("offu", T::TextureOffsetU, "fx", bdae::floatKeys({0, 0.5f})),
        keysOf("offv", T::TextureOffsetV, "fx", bdae::floatKeys({0, 0.25f})),
        keysOf("diff", T::DiffuseColor, "fx", bdae::byteKeys({255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255}),
               {0, 500, 1000}),
        keysOf("amb", T::AmbientColor, "fx", bdae::byteKeys({0, 255, 0, 255, 0, 0, 255, 255})),
        keysOf("alpha", T::Transparency, "fx_tex", bdae::floatKeys({1, 0})),
        keysOf("lampc", T::LightColor, "lamp", bdae::byteKeys({255, 0, 0, 0, 0, 255})),
        keysOf("w1", T::MorphWeight, "morph", bdae::floatKeys({0, 1}), {0, 1000}, 1),
        keysOf("w2", T::MorphWeight, "morph", bdae::floatKeys({0, 1}), {0, 1000}, 2),
        keysOf("flt", 27, "hero", bdae::floatKeys({0, 1})),
        keysOf("spareimg", T::ImageFileList, "spare", bdae::wordKeys({0, 0}), {0, 500}),
        keysOf("t14", 14, "hero", bdae::floatKeys({0, 0, 0, 1, 1, 1})),
    };
}

inline void writeAnimatedScene(formats::BdaeWriter& w)
{
    typedef formats::BdaeWriter::Record Rec;

    Rec images = w.library(bdae::Root::Images, 2);
    bdae::writeImageList(w, images[0], "flip", {0, 500}, {"red.tga", "blue.tga"});
    bdae::writeImageList(w, images[1], "spare", {0, 500}, {"blue.tga", "red.tga"});

    Rec effects = w.library(bdae::Root::Effects, 2);
    effects[0].str(bdae::Effect::Id, "fx").f32(bdae::Effect::Transparency, 1);
    w.effectColor(effects[0], bdae::Effect::Diffuse, {10, 20, 30, 255});
    w.effectColor(effects[0], bdae::Effect::Ambient, {1, 2, 3, 4});
    effects[1].str(bdae::Effect::Id, "fx_tex").f32(bdae::Effect::Transparency, 1);
    w.effectSamplers(effects[1], {0}, {0});
    w.effectTextures(effects[1], bdae::Effect::Diffuse, {0});

    Rec materials = w.library(bdae::Root::Materials, 2);
    w.material(materials[0], "mat", 0);
    w.material(materials[1], "mat_tex", 1);

    Rec geometry = w.library(bdae::Root::Geometries, 1);
    writeSeparateGeometry(w, geometry, "sep");
    w.meshBuffer(w.meshBuffers(geometry, 1)[0], 0, 1, -1, -1, 2, {0, 1, 2});

    w.light(w.library(bdae::Root::Lights, 1), "lamp", 1, {255, 255, 255, 255}, 1, {1, 0, 0});

    Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs", {"hero", "lamp_node", "tex_node"});
    w.bindings(w.instance(w.instances(top[0], 1), bdae::Instance::Geometry, "#sep"), {0});
    w.nodes(top[0], bdae::Node::Children, {"arm"});
    w.instance(w.instances(top[1], 1), bdae::Instance::Light, "#lamp");
    w.bindings(w.instance(w.instances(top[2], 1), bdae::Instance::Geometry, "#sep"), {1});
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");

    bdae::writeAnimations(w, animatedSceneTracks());
}

} // namespace scenetest

#endif
