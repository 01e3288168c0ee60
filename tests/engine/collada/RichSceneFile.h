#ifndef VELMORA_TEST_RICH_SCENE_FILE_H
#define VELMORA_TEST_RICH_SCENE_FILE_H

// A writer-made file with every record kind the load-time fix-ups touch:
//
//   images:      0 "img0" still "red.tga"; 1 "img1" still "missing.tga";
//                2 "list" frames "red.tga", "blue.tga" at 0 and 100 ms;
//                3 "empty" image list without frames
//   effect "fx": samplers -> surfaces {1, 0}; surfaces -> images {2, 0};
//                diffuse texture list over samplers {1, 0}; ambient colour
//                (10, 20, 30, 40); transparency 0.25
//   materials:   "m0" effect 0 images 0, -1; "m1" effect 0 images -1, 3
//   geometries:  "g0", "g1"; controllers: "morph" (targets {1, 0}, weights
//                0.25, 0.75), "skin" (a skin, type 0)
//   animations:  one per channel type 1..46, id "a<type>", target "n_b"
//                (type 17: "morph", sub-index 1); two sources; sampler
//                {1, 0, 1, -1, 1}
//   lights:      "lamp"; clips: "walk"
//   visual scene "vs" named "Scene": n_a (n_a1 (dup "deep"), n_a2), dup
//                "top"

#include "BdaeWriter.h"

namespace scenetest
{

inline void writeRichFile(formats::BdaeWriter& w)
{
    namespace bdae = formats::bdae;
    typedef formats::BdaeWriter::Record Rec;

    Rec images = w.library(bdae::Root::Images, 4);
    w.image(images[0], "img0", "red.tga");
    w.image(images[1], "img1", "missing.tga");
    w.imageList(images[2], "list", {0, 100}, {"red.tga", "blue.tga"});
    w.imageList(images[3], "empty", {}, {});

    Rec effect = w.library(bdae::Root::Effects, 1);
    effect.str(bdae::Effect::Id, "fx").f32(bdae::Effect::Transparency, 0.25f);
    w.effectSamplers(effect, {1, 0}, {2, 0});
    w.effectTextures(effect, bdae::Effect::Diffuse, {1, 0});
    w.effectColor(effect, bdae::Effect::Ambient, {10, 20, 30, 40});

    Rec materials = w.library(bdae::Root::Materials, 2);
    w.material(materials[0], "m0", 0, 0, -1);
    w.material(materials[1], "m1", 0, -1, 3);

    Rec geometries = w.library(bdae::Root::Geometries, 2);
    geometries[0].str(bdae::Geometry::Id, "g0");
    geometries[1].str(bdae::Geometry::Id, "g1");
    Rec controllers = w.library(bdae::Root::Controllers, 2);
    w.morph(controllers[0], "morph", "#g0", {1, 0}, {0.25f, 0.75f});
    w.skin(controllers[1], "skin", "#g0", formats::BdaeWriter::SkinData());

    Rec animations = w.library(bdae::Root::Animations, 46);
    for (int type = 1; type <= 46; ++type)
    {
        Rec a = animations[type - 1];
        const std::string id = "a" + std::to_string(type);
        w.animation(a, id.c_str(), type == 17 ? "morph" : "n_b", type, type == 17 ? 1 : 0);
        Rec sources = a.vec(bdae::Animation::Sources, 2, bdae::Size::Source);
        w.source(sources[0], {0, 100});
        // Two keys of the widest type (four floats).
        w.sourceFloats(sources[1], {1, 2, 3, 4, 5, 6, 7, 8});
        w.sampler(a.vec(bdae::Animation::Samplers, 1, bdae::Size::Sampler), 1, 0, 1, -1, 1);
    }

    w.library(bdae::Root::Lights, 1).str(bdae::Light::Id, "lamp").bytes(bdae::Light::Color, {1, 2, 3, 4});
    w.library(bdae::Root::Clips, 1).str(bdae::AnimationClip::Name, "walk");

    Rec scene = w.library(bdae::Root::VisualScenes, 1).str(bdae::VisualScene::Id, "vs").str(bdae::VisualScene::Name, "Scene");
    Rec top = w.nodes(scene, bdae::VisualScene::Nodes, {"n_a", "dup"});
    top[1].str(bdae::Node::Name, "top");
    Rec a = w.nodes(top[0], bdae::Node::Children, {"n_a1", "n_a2"});
    w.nodes(a[0], bdae::Node::Children, {"dup"}).str(bdae::Node::Name, "deep");
    top[0].f32s(bdae::Node::Position, {1, 2, 3}).f32s(bdae::Node::Scale, {4, 5, 6});
    w.nodes(top[1], bdae::Node::Children, {"n_b"});
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
}

} // namespace scenetest

#endif
