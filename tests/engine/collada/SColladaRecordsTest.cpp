/*
 * Builds small scene files in memory, loads them and compares what the record structs show with
 * what was written. Compile-time checks first tie the writer's sizes, offsets and type codes to
 * the structs. A table then pairs a function that writes one file with a function that checks the
 * loaded root, and a single test sends each pair through two ways of loading. Some checks turn
 * stored indices into pointers, so they alter the loaded data and need a fresh load each time. Two
 * further tests cover libraries without elements and a small scene built with the writer's named
 * offsets.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BdaeWriter.h"
#include "BlobLoading.h"
#include "SColladaRecords.h"

// Every record kind written with the stored file's own offsets, loaded, and
// read back through the record structs field by field.

using namespace irr;
using namespace irr::collada;
using formats::BdaeWriter;
namespace bdae = formats::bdae;
typedef BdaeWriter::Record Rec;

// The writer's strides and root offsets agree with the record structs.
static_assert(bdae::Size::Root == sizeof(SCollada), "");
// Array elements are found by stride, so a size that is off by even one padding word leaves
// element 0 readable and shifts each later one. Equal sizes do not prove equal field order, which
// is why offsets are checked separately further down.
static_assert(bdae::Size::Animation == sizeof(SAnimation), "");
static_assert(bdae::Size::Source == sizeof(SSource), "");
static_assert(bdae::Size::Sampler == sizeof(SSampler), "");
static_assert(bdae::Size::Channel == sizeof(SChannel), "");
static_assert(bdae::Size::AnimationClip == sizeof(SAnimationClip), "");
static_assert(bdae::Size::TriggeredEvents == sizeof(STriggeredEventTable), "");
static_assert(bdae::Size::Camera == sizeof(SCamera), "");
static_assert(bdae::Size::Light == sizeof(SLight), "");
static_assert(bdae::Size::Image == sizeof(SImage), "");
static_assert(bdae::Size::ImageList == sizeof(SImageList), "");
static_assert(bdae::Size::Effect == sizeof(SEffect), "");
static_assert(bdae::Size::TextureListEntry == sizeof(STextureListEntry), "");
static_assert(bdae::Size::Material == sizeof(SMaterial), "");
static_assert(bdae::Size::Geometry == sizeof(SGeometry), "");
static_assert(bdae::Size::Mesh == sizeof(SMesh), "");
static_assert(bdae::Size::MeshSource == sizeof(SMeshSource), "");
static_assert(bdae::Size::MeshVertexBlock == sizeof(SMeshVertexBlock), "");
static_assert(bdae::Size::MeshQuantization == sizeof(SMeshQuantization), "");
static_assert(bdae::Size::MeshBuffer == sizeof(SMeshBuffer), "");
static_assert(bdae::Size::Controller == sizeof(SController), "");
static_assert(bdae::Size::Skin == sizeof(SSkin), "");
static_assert(bdae::Size::Morph == sizeof(SMorph), "");
static_assert(bdae::Size::ModularSkin == sizeof(SModularSkin), "");
static_assert(bdae::Size::Emitter == sizeof(SEmitter), "");
static_assert(bdae::Size::Force == sizeof(SForce), "");
static_assert(bdae::Size::VisualScene == sizeof(SVisualScene), "");
static_assert(bdae::Size::Node == sizeof(SNode), "");
static_assert(bdae::Size::Instance == sizeof(SInstance), "");
static_assert(bdae::Size::InstanceMaterial == sizeof(SInstanceMaterial), "");
static_assert(bdae::Size::InstanceGeometry == sizeof(SInstanceGeometry), "");
static_assert(bdae::Size::InstanceController == sizeof(SInstanceController), "");
static_assert(bdae::Size::InstanceEmitter == sizeof(SInstanceEmitter), "");
// The plain instance record is compared with the camera struct only. The case with every instance
// kind writes the same 8 bytes for camera, light and force.
static_assert(bdae::Size::InstancePlain == sizeof(SInstanceCamera), "");
static_assert(bdae::Root::Animations == offsetof(SCollada, animations), "");
static_assert(bdae::Root::TriggeredEvents == offsetof(SCollada, triggeredEvents), "");
static_assert(bdae::Root::Clips == offsetof(SCollada, clips), "");
static_assert(bdae::Root::Images == offsetof(SCollada, images), "");
static_assert(bdae::Root::Geometries == offsetof(SCollada, geometries), "");
static_assert(bdae::Root::Scene == offsetof(SCollada, scene), "");

// Pastes the constant behind bdae:: and uses its text as the message, so a failing build names the
// offset, for example "Node::Scale". The struct has to be given separately because the writer's
// scope names lack the S prefix and some scopes cover several structs.
#define FIELD_AT(constant, T, field) static_assert(bdae::constant == offsetof(T, field), #constant)
FIELD_AT(VisualScene::Name, SVisualScene, name);
FIELD_AT(VisualScene::Nodes, SVisualScene, nodes);
FIELD_AT(Node::ScopeId, SNode, scopeId);
FIELD_AT(Node::Position, SNode, position);
FIELD_AT(Node::Rotation, SNode, rotation);
FIELD_AT(Node::Scale, SNode, scale);
FIELD_AT(Node::Children, SNode, children);
FIELD_AT(Node::Instances, SNode, instances);
FIELD_AT(Node::UserProperty, SNode, userProperty);
FIELD_AT(Instance::Record, SInstance, record);
// One set of Instance constants serves several structs, and each constant is checked against just
// one of them. It relies on a shared layout: geometry, controller and emitter records all keep the
// url at 4 and the rendering layer at 20, as the cases below write them.
FIELD_AT(Instance::Url, SInstanceGeometry, url);
FIELD_AT(Instance::Materials, SInstanceGeometry, materials);
FIELD_AT(Instance::RenderingLayer, SInstanceController, renderingLayer);
FIELD_AT(Instance::Forces, SInstanceEmitter, forces);
FIELD_AT(InstanceMaterial::Url, SInstanceMaterial, url);
FIELD_AT(InstanceMaterial::Index, SInstanceMaterial, materialIndex);
FIELD_AT(ModularSkin::Modules, SModularSkin, modules);
FIELD_AT(AnimationClip::End, SAnimationClip, end);
FIELD_AT(Animation::Sources, SAnimation, sources);
FIELD_AT(Animation::Samplers, SAnimation, samplers);
FIELD_AT(Animation::Channels, SAnimation, channels);
FIELD_AT(Source::Count, SSource, count);
FIELD_AT(Source::Data, SSource, data);
FIELD_AT(Sampler::KeyTimes, SSampler, keyTimes);
FIELD_AT(Sampler::KeyValues, SSampler, keyValues);
FIELD_AT(Sampler::Optional, SSampler, optionalSources);
FIELD_AT(Channel::Target, SChannel, target);
FIELD_AT(Channel::Type, SChannel, type);
FIELD_AT(Channel::SubIndex, SChannel, subIndex);
FIELD_AT(Camera::Orthographic, SCamera, orthographic);
FIELD_AT(Camera::XFov, SCamera, xfov);
FIELD_AT(Camera::Aspect, SCamera, aspect);
FIELD_AT(Camera::Target, SCamera, target);
FIELD_AT(Light::Kind, SLight, kind);
FIELD_AT(Light::Color, SLight, color);
FIELD_AT(Light::Intensity, SLight, intensity);
FIELD_AT(Light::Parameters, SLight, parameters);
FIELD_AT(Image::FileName, SImage, fileName);
FIELD_AT(Image::Animated, SImage, animated);
FIELD_AT(Image::ImageList, SImage, imageList);
FIELD_AT(Effect::Ambient, SEffect, ambient);
FIELD_AT(Effect::Diffuse, SEffect, diffuse);
FIELD_AT(Effect::Specular, SEffect, specular);
FIELD_AT(Effect::Shininess, SEffect, shininess);
FIELD_AT(Effect::Fourth, SEffect, fourth);
FIELD_AT(Effect::Transparent, SEffect, transparent);
FIELD_AT(Effect::Transparency, SEffect, transparency);
FIELD_AT(Effect::Emission, SEffect, emission);
FIELD_AT(Effect::DoubleSided, SEffect, doubleSided);
FIELD_AT(Effect::Samplers, SEffect, samplers);
FIELD_AT(Effect::Surfaces, SEffect, surfaces);
FIELD_AT(Material::Effect, SMaterial, effect);
FIELD_AT(Material::Additive, SMaterial, additive);
FIELD_AT(Material::Color, SMaterial, color);
FIELD_AT(Material::Image0, SMaterial, image0);
FIELD_AT(Material::Image1, SMaterial, image1);
FIELD_AT(Material::Parameter, SMaterial, parameter);
FIELD_AT(Material::Transparent, SMaterial, transparent);
FIELD_AT(Material::BackFaceCulling, SMaterial, backFaceCulling);
FIELD_AT(Material::FrontFaceCulling, SMaterial, frontFaceCulling);
FIELD_AT(Geometry::Mesh, SGeometry, mesh);
FIELD_AT(Geometry::Buffers, SGeometry, buffers);
FIELD_AT(Geometry::Box, SGeometry, box);
FIELD_AT(Mesh::VertexCount, SMesh, vertexCount);
FIELD_AT(Mesh::Data, SMesh, data);
FIELD_AT(MeshSource::Count, SMeshSource, count);
FIELD_AT(MeshSource::Data, SMeshSource, data);
FIELD_AT(MeshBuffer::Position, SMeshBuffer, position);
FIELD_AT(MeshBuffer::Normal, SMeshBuffer, normal);
FIELD_AT(MeshBuffer::TexCoord0, SMeshBuffer, texCoord0);
FIELD_AT(MeshBuffer::TexCoord1, SMeshBuffer, texCoord1);
FIELD_AT(MeshBuffer::Color0, SMeshBuffer, color0);
FIELD_AT(MeshBuffer::IndexCount, SMeshBuffer, indexCount);
FIELD_AT(MeshBuffer::Indices, SMeshBuffer, indices);
FIELD_AT(MeshBuffer::Box, SMeshBuffer, box);
FIELD_AT(Controller::Id, SController, id);
FIELD_AT(Controller::Data, SController, data);
FIELD_AT(Skin::Source, SSkin, source);
FIELD_AT(Skin::BindShape, SSkin, bindShape);
FIELD_AT(Skin::Joints, SSkin, joints);
FIELD_AT(Skin::InverseBinds, SSkin, inverseBindMatrices);
FIELD_AT(Skin::Weights, SSkin, weights);
FIELD_AT(Skin::InfluenceCounts, SSkin, influenceCounts);
FIELD_AT(Skin::Pairs, SSkin, pairs);
FIELD_AT(Skin::JointBoxes, SSkin, jointBoxes);
FIELD_AT(Force::Type, SForce, type);
#undef FIELD_AT
// The codes are stored in the file as numbers, so the two enums must agree by value. The casts to
// int allow enumerators of unrelated enum types to be compared.
static_assert(int(bdae::Instance::Camera) == EIT_CAMERA && int(bdae::Instance::Light) == EIT_LIGHT &&
                  int(bdae::Instance::Geometry) == EIT_GEOMETRY &&
                  int(bdae::Instance::Emitter) == EIT_EMITTER &&
                  int(bdae::Instance::VisualScene) == EIT_VISUAL_SCENE &&
                  int(bdae::Instance::Force) == EIT_FORCE &&
                  int(bdae::Instance::Controller) == EIT_CONTROLLER,
              "instance type codes");

namespace
{

//! An array of 32-bit words (ints or float bits) behind a vector field.
Rec words(const Rec& r, uint32_t off, std::initializer_list<uint32_t> values)
{
    // The element size is fixed at 4, so value i lands at byte 4 * i: {0, 100, 200} goes to bytes
    // 0, 4 and 8. The vector field itself takes eight bytes of its record, as the neighbouring
    // lists at 72 and 80 in the effect case show.
    Rec a = r.vec(off, static_cast<uint32_t>(values.size()), 4);
    uint32_t i = 0;
    for (uint32_t v : values)
        a.u32(4 * i++, v);
    return a;
}

// Float counterpart of words(): the vector is sized from the list, then the whole list is written
// in one call from byte 0 of the new elements.
Rec floats(const Rec& r, uint32_t off, std::initializer_list<float> values)
{
    Rec a = r.vec(off, static_cast<uint32_t>(values.size()), 4);
    a.f32s(0, values);
    return a;
}

// One table row. The two functions share nothing but the file, so whatever the check expects must
// have been put there by the write function or by the writer itself.
struct Case
{
    const char* name;
    std::function<void(BdaeWriter&, const Rec& root)> write;
    // Takes the root by non-const reference because several checks call set() on its fields. A
    // root that has been through a check no longer holds the stored indices and cannot be checked
    // again.
    std::function<void(SCollada& root)> check;
};

// Most rows use literal offsets instead of the writer's constants. If a struct field and its
// constant were moved together, the compile-time checks would still pass, but the bytes written
// here would then be read from the wrong place and the row would fail.
const Case kCases[] = {
    {"root and triggered events",
     [](BdaeWriter& w, const Rec& root) {
         root.s32(0x0c, 1).u32(0x04, 0xDEADBEEF);
         // One count at 4 governs two parallel arrays, the times behind the pointer at 8 and the
         // values behind the one at 0x14. add(4, 2) reserves two 4-byte elements, so byte 4 of the
         // result is the second element.
         Rec events = w.add(24);
         root.ptr(0x18, events);
         events.s32(4, 2);
         Rec times = w.add(4, 2);
         times.s32(0, 100).s32(4, 500);
         events.ptr(8, times);
         Rec values = w.add(4, 2);
         values.u32(0, 7).u32(4, 9);
         events.ptr(0x14, values);
     },
     [](SCollada& root) {
         // This row writes no version, so the string comes from the writer's own root set-up.
         EXPECT_STREQ(root.version.c_str(), "0,0,0,233");
         EXPECT_EQ(root.postProcessed, 0);
         EXPECT_EQ(root.sharedKeyHint, 1);
         ASSERT_NE(root.triggeredEvents.get(), nullptr);
         const STriggeredEventTable& e = *root.triggeredEvents;
         EXPECT_EQ(e.count, 2);
         EXPECT_EQ(e.times[1], 500);
         EXPECT_EQ(e.values[0], 7u);
         EXPECT_EQ(e.values[1], 9u);
     }},
    {"animation clips",
     [](BdaeWriter&, const Rec& root) {
         // The stride of 12 covers the name at 0, the start at 4 and the end at 8. The first clip
         // ends at 800 where the second starts, so the check on clip 1 needs both the stride and
         // the field order to be right.
         Rec c = root.vec(0x1c, 2, 12);
         c[0].str(0, "run").s32(4, 0).s32(8, 800);
         c[1].str(0, "Jump").s32(4, 800).s32(8, 1500);
     },
     [](SCollada& root) {
         ASSERT_EQ(root.clips.size(), 2);
         EXPECT_STREQ(root.clips[1].name.c_str(), "Jump");
         EXPECT_EQ(root.clips[1].start, 800);
         EXPECT_EQ(root.clips[1].end, 1500);
     }},
    {"animation, sources, sampler and channel",
     [](BdaeWriter&, const Rec& root) {
         // The 32 bytes are filled without gaps: id at 0, three eight-byte vector fields at 0x04,
         // 0x0c and 0x14, and the evaluator word at 0x1c.
         Rec a = root.vec(0x10, 1, 32);
         a.str(0, "anim").u32(0x1c, 0x12345678);
         Rec s = a.vec(0x04, 2, 12);
         words(s[0], 4, {0, 100, 200});
         floats(s[1], 4, {1.f, 2.f, 3.f});
         // vec() returns the new elements, not the record it was called on, so the chained writes
         // go into the sampler. After the interpolation come four index words: source 0 for key
         // times, source 1 for key values, and -1 in the two optional slots.
         a.vec(0x0c, 1, 20).s32(0, 1).index(4, 0).index(8, 1).index(12, -1).index(16, -1);
         a.vec(0x14, 1, 16).str(4, "node-uid").s32(8, SChannel::ECHT_MORPH_WEIGHT).u8(12, 3);
     },
     [](SCollada& root) {
         ASSERT_EQ(root.animations.size(), 1);
         SAnimation& a = root.animations[0];
         EXPECT_STREQ(a.id.c_str(), "anim");
         EXPECT_EQ(a.evaluator, 0x12345678u);
         ASSERT_EQ(a.sources.size(), 2);
         EXPECT_EQ(a.sources[0].count, 3);
         EXPECT_EQ(a.sources[0].as<s32>()[2], 200);
         EXPECT_FLOAT_EQ(a.sources[1].as<f32>()[1], 2.f);
         SSampler& s = a.samplers[0];
         EXPECT_EQ(s.interpolation, 1);
         // Index words stay indices until the load pass points them.
         EXPECT_EQ(s.keyTimes.raw(), 0);
         EXPECT_EQ(s.keyValues.raw(), 1);
         EXPECT_EQ(s.optionalSources[1].raw(), -1);
         // raw() is evaluated as part of the argument, before set() turns the same field into a
         // pointer. Once set() has run, the field must be read with get().
         s.keyValues.set(&a.sources[s.keyValues.raw()]);
         EXPECT_EQ(s.keyValues.get(), &a.sources[1]);
         SChannel& c = a.channels[0];
         EXPECT_STREQ(c.target.c_str(), "node-uid");
         EXPECT_EQ(c.type, SChannel::ECHT_MORPH_WEIGHT);
         EXPECT_EQ(c.subIndex, 3);
     }},
    {"camera",
     [](BdaeWriter&, const Rec& root) {
         // Bytes 16 to 23 are left unwritten. The target string at 24 takes the last word of the
         // 28-byte record.
         root.vec(0x24, 1, 28).str(0, "cam").s32(4, 1).f32(8, 10.f).f32(12, 2.f).str(24, "#target");
     },
     [](SCollada& root) {
         SCamera& c = root.cameras[0];
         EXPECT_STREQ(c.id.c_str(), "cam");
         EXPECT_EQ(c.orthographic, 1);
         EXPECT_FLOAT_EQ(c.xfov, 10.f);
         EXPECT_FLOAT_EQ(c.aspect, 2.f);
         EXPECT_STREQ(c.target.c_str(), "#target");
     }},
    {"light and parameter block",
     [](BdaeWriter& w, const Rec& root) {
         Rec l = root.vec(0x2c, 1, 24);
         // The four colour bytes differ so that a swapped channel shows up: the second byte, 128,
         // must read back as g and the fourth, 64, as a.
         l.str(0, "spot").s32(8, 2).bytes(12, {255, 128, 0, 64}).f32(16, 0.5f);
         // The block is reached by pointer and holds five floats in 20 bytes. The checks pick the
         // second and the fifth, 0.1 and 2, which pins down the order as well as the length.
         l.ptr(20, w.add(20).f32s(0, {1.f, 0.1f, 0.01f, 45.f, 2.f}));
     },
     [](SCollada& root) {
         SLight& l = root.lights[0];
         EXPECT_STREQ(l.id.c_str(), "spot");
         EXPECT_EQ(l.kind, 2);
         EXPECT_EQ(l.color.g, 128);
         EXPECT_EQ(l.color.a, 64);
         EXPECT_FLOAT_EQ(l.intensity, 0.5f);
         ASSERT_NE(l.parameters.get(), nullptr);
         EXPECT_FLOAT_EQ(l.parameters->linearAttenuation, 0.1f);
         EXPECT_FLOAT_EQ(l.parameters->falloffExponent, 2.f);
     }},
    {"still image and image list",
     [](BdaeWriter& w, const Rec& root) {
         Rec im = root.vec(0x34, 2, 20);
         im[0].str(0, "still").str(8, "still.tga");
         im[1].str(0, "list").str(8, "list.tga").s32(12, 1);
         // The list record embeds its animation by value: 4 leading bytes plus the 32-byte
         // animation make 36. at(4) therefore gives a view into the same storage, and what is
         // written through it belongs to the list.
         Rec list = w.add(36);
         im[1].ptr(16, list);
         Rec anim = list.at(4);
         anim.str(0, "list-anim");
         // The three sources hold different element types: times, integer values and file names.
         // The sampler refers to the first two only, so the names in source 2 are reached by
         // position and not through an index.
         Rec s = anim.vec(4, 3, 12);
         words(s[0], 4, {0, 250});
         words(s[1], 4, {0, 0});
         s[2].strings(4, {"a.tga", "b.tga"});
         anim.vec(0x0c, 1, 20).index(4, 0).index(8, 1);
     },
     [](SCollada& root) {
         SImage& still = root.images[0];
         EXPECT_STREQ(still.fileName.c_str(), "still.tga");
         EXPECT_EQ(still.animated, 0);
         EXPECT_EQ(still.texture(), 0u);
         still.setTexture(5);
         EXPECT_EQ(still.texture(), 5u);
         SImage& list = root.images[1];
         EXPECT_EQ(list.animated, 1);
         ASSERT_NE(list.imageList.get(), nullptr);
         SAnimation& a = list.imageList->animation;
         EXPECT_STREQ(a.id.c_str(), "list-anim");
         EXPECT_EQ(a.sources[0].as<s32>()[1], 250);
         EXPECT_EQ(a.sources[1].count, 2);
         EXPECT_STREQ(a.sources[2].as<res::String>()[1].c_str(), "b.tga");
         EXPECT_EQ(a.samplers[0].keyValues.raw(), 1);
     }},
    {"effect with colours and a texture list",
     [](BdaeWriter& w, const Rec& root) {
         root.vec(0x34, 1, 20).str(0, "img");
         Rec e = root.vec(0x3c, 1, 88);
         e.str(0, "fx");
         // A colour slot is a selector byte with a pointer four bytes after it: 8 and 12, 16 and
         // 20, 24 and 28. Selector 0 means the pointer leads to four colour bytes, 1 means it
         // leads to a texture list.
         e.u8(8, 0).ptr(12, w.add(4).bytes(0, {1, 2, 3, 4}));
         Rec tex = w.add(8);
         tex.vec(0, 1, 8).index(0, 0);
         e.u8(16, 1).ptr(20, tex);
         e.u8(24, 0).ptr(28, w.add(4).bytes(0, {9, 8, 7, 6}));
         e.f32(32, 12.5f).u8(48, 1).f32(56, 0.5f).f32(64, 0.25f).s32(68, 1);
         // These two one-element index lists are the samplers and the surfaces. Both hold 0, so
         // the sampler leads to surface 0 and that surface to image 0, the "img" record written at
         // the start of this row.
         words(e, 72, {0});
         words(e, 80, {0});
     },
     [](SCollada& root) {
         SEffect& e = root.effects[0];
         EXPECT_STREQ(e.id.c_str(), "fx");
         EXPECT_FALSE(e.ambient.isTexture());
         EXPECT_EQ(e.ambient.color()->b, 3);
         EXPECT_EQ(e.specular.color()->a, 6);
         EXPECT_FLOAT_EQ(e.shininess, 12.5f);
         EXPECT_EQ(e.transparent.type, 1);
         // The selector at 48 was set to 1 while the pointer after it was left unwritten. A slot
         // can thus claim a texture list and have none, so code that follows it has to test the
         // pointer too.
         EXPECT_EQ(e.transparent.value.get(), nullptr);
         EXPECT_FLOAT_EQ(e.transparency, 0.5f);
         EXPECT_FLOAT_EQ(e.emission, 0.25f);
         EXPECT_EQ(e.doubleSided, 1);
         ASSERT_TRUE(e.diffuse.isTexture());
         STextureList& list = *e.diffuse.textures();
         ASSERT_EQ(list.size(), 1);
         // The fix-up chain: texture entry -> sampler entry -> surface -> image.
         e.surfaces[0].set(&root.images[e.surfaces[0].raw()]);
         // The sampler receives the address of the surface entry, not of the image. The three
         // set() calls could run in any order, because each stores the address of a cell and none
         // copies the cell's content.
         e.samplers[0].set(&e.surfaces[e.samplers[0].raw()]);
         list[0].sampler.set(&e.samplers[list[0].sampler.raw()]);
         // Unwinds one link at a time: the inner star gives the sampler entry, the outer star the
         // surface entry, and the arrow follows that entry to the image.
         EXPECT_STREQ((*(*list[0].sampler))->id.c_str(), "img");
     }},
    {"material",
     [](BdaeWriter&, const Rec& root) {
         // The material's effect index is 0, and the check resolves it, so the file needs an
         // effect record at that position.
         root.vec(0x3c, 1, 88).str(0, "fx");
         Rec m = root.vec(0x44, 1, 64);
         m.str(0, "mat").index(24, 0).s32(28, 1).bytes(32, {10, 20, 30, 200});
         // This file has no image library, yet image index 3 loads and reads back unchanged,
         // because an index is only a number until something resolves it. The same holds for -1,
         // which is kept as it is.
         m.index(36, 3).index(40, -1).f32(44, 0.75f).s32(48, 1).s32(56, 1).s32(60, 0);
     },
     [](SCollada& root) {
         SMaterial& m = root.materials[0];
         EXPECT_STREQ(m.id.c_str(), "mat");
         EXPECT_EQ(m.additive, 1);
         EXPECT_EQ(m.color.a, 200);
         EXPECT_EQ(m.image0.raw(), 3);
         EXPECT_EQ(m.image1.raw(), -1);
         EXPECT_FLOAT_EQ(m.parameter, 0.75f);
         EXPECT_EQ(m.transparent, 1);
         EXPECT_EQ(m.backFaceCulling, 1);
         EXPECT_EQ(m.frontFaceCulling, 0);
         m.effect.set(&root.effects[m.effect.raw()]);
         EXPECT_STREQ(m.effect->id.c_str(), "fx");
     }},
    {"geometry with separate sources",
     [](BdaeWriter& w, const Rec& root) {
         Rec g = root.vec(0x4c, 1, 52);
         // The word at 8 selects the mesh layout, here 0 for separate sources. The box is stored
         // as the minimum corner followed by the maximum one, so the third float reads back as
         // MinEdge.Z = -3 and the fifth as MaxEdge.Y = 2.
         g.str(0, "geo").s32(8, 0).f32s(0x1c, {-1, -2, -3, 1, 2, 3});
         Rec src = w.add(12);
         // The count is in floats, not vertices: 9 values make three corners of three floats.
         // Element 7 is then the Y of the third corner, which is the 1 the check looks for.
         src.s32(0, 6).s32(4, 9);
         src.ptr(8, w.add(4, 9).f32s(0, {0, 0, 0, 1, 0, 0, 0, 1, 0}));
         // The same pointer at 0x10 serves both layouts. With layout 0 it is read through
         // sources(), with layout 1 through vertexBlock(), so the layout word and the data behind
         // the pointer have to match.
         g.ptr(0x10, src);
         Rec b = g.vec(0x14, 1, 56);
         // Attribute slots are signed bytes, and -1 marks an attribute the buffer does not use.
         // Read as unsigned it would become 255, which the checks on normal and color0 would
         // catch.
         b.s8(0x0c, 0).s8(0x0d, -1).s8(0x10, -1).s8(0x13, -1).s8(0x16, -1).u32(0x18, 3);
         b.ptr(0x1c, w.add(6).u16(0, 0).u16(2, 1).u16(4, 2)).f32s(0x20, {0, 0, 0, 1, 1, 0});
     },
     [](SCollada& root) {
         SGeometry& g = root.geometries[0];
         EXPECT_STREQ(g.id.c_str(), "geo");
         EXPECT_FLOAT_EQ(g.box.MinEdge.Z, -3.f);
         EXPECT_FLOAT_EQ(g.box.MaxEdge.Y, 2.f);
         EXPECT_EQ(g.mesh.layout, 0);
         SMeshSource& s = g.mesh.sources()[0];
         EXPECT_EQ(s.type, 6);
         EXPECT_EQ(s.count, 9);
         EXPECT_FLOAT_EQ(s.data.as<f32>()[7], 1.f);
         ASSERT_EQ(g.buffers.size(), 1);
         SMeshBuffer& b = g.buffers[0];
         EXPECT_EQ(b.position, 0);
         EXPECT_EQ(b.normal, -1);
         EXPECT_EQ(b.color0, -1);
         EXPECT_EQ(b.indexCount, 3u);
         EXPECT_EQ(b.indices[2], 2);
         EXPECT_FLOAT_EQ(b.box.MaxEdge.Y, 1.f);
     }},
    {"geometry with an interleaved block",
     [](BdaeWriter& w, const Rec& root) {
         Rec g = root.vec(0x4c, 1, 52);
         g.str(0, "geo").s32(8, 1).s32(12, 2);
         Rec block = w.add(32);
         g.ptr(0x10, block);
         // Offsets and types are parallel lists with one entry per attribute. Attribute 0 starts
         // at byte 0 and attribute 1 at byte 12, which leaves it the last 4 bytes of the 16-byte
         // stride.
         block.u32(0, 16);
         words(block, 0x04, {0, 12});
         words(block, 0x0c, {2, 1});
         // This is a list of pointers, hence the element size of 4. Only the first is filled in;
         // the second stays null, which is how an attribute without quantization reads back.
         Rec q = block.vec(0x14, 2, 4);
         q.ptr(0, w.add(24).f32s(0, {0.5f, 0.5f, 0.5f, 1.f, 2.f, 3.f}));
         // Two vertices of 16 bytes each. The 7 is written as a 16-bit value but checked as a
         // single byte, which works because the low byte is stored first.
         block.ptr(0x1c, w.add(16, 2).u16(0, 7).u8(12, 255));
         g.vec(0x14, 1, 56).s8(0x0c, 0).s8(0x16, 1);
     },
     [](SCollada& root) {
         SMesh& m = root.geometries[0].mesh;
         EXPECT_EQ(m.layout, 1);
         EXPECT_EQ(m.vertexCount, 2);
         SMeshVertexBlock& b = *m.vertexBlock();
         EXPECT_EQ(b.stride, 16u);
         EXPECT_EQ(b.offsets[1], 12u);
         EXPECT_EQ(b.types[0], 2);
         ASSERT_EQ(b.quantization.size(), 2);
         EXPECT_FLOAT_EQ(b.quantization[0]->offset.Z, 3.f);
         EXPECT_EQ(b.quantization[1].get(), nullptr);
         EXPECT_EQ(b.vertices[0], 7);
         EXPECT_EQ(b.vertices[12], 255);
         EXPECT_EQ(root.geometries[0].buffers[0].color0, 1);
     }},
    {"skin controller",
     [](BdaeWriter& w, const Rec& root) {
         Rec c = root.vec(0x54, 1, 12);
         c.s32(0, ECT_SKIN).str(4, "skin");
         Rec s = w.add(116);
         c.ptr(8, s);
         // The bind shape is a 4 by 4 float matrix stored in place from byte 4. Its last element
         // sits at 4 + 4 * 15 = 64, so the matrix ends at 68, or 0x44, where the joint names
         // begin.
         s.str(0, "#geo").f32(4, 1.f).f32(4 + 4 * 15, 1.f);
         s.strings(0x44, {"joint-a", "joint-b"});
         s.vec(0x4c, 1, 64).f32(4 * 12, 5.f);
         floats(s, 0x54, {0.25f, 0.75f});
         // Influence counts take one byte per vertex. The 2 here says that the vertex uses two
         // pairs, and each pair is a 16-bit joint index and a 16-bit weight index: (0, 0) gives
         // joint-a 0.25 and (1, 1) gives joint-b 0.75, which add up to 1.
         s.vec(0x5c, 1, 1).u8(0, 2);
         s.vec(0x64, 2, 4).u16(0, 0).u16(2, 0).u16(4, 1).u16(6, 1);
         s.vec(0x6c, 1, 24).f32s(0, {-1, -1, -1, 1, 1, 1});
     },
     [](SCollada& root) {
         SController& c = root.controllers[0];
         EXPECT_EQ(c.type, ECT_SKIN);
         EXPECT_STREQ(c.id.c_str(), "skin");
         SSkin& s = *c.skin();
         EXPECT_STREQ(s.source.c_str(), "#geo");
         EXPECT_FLOAT_EQ(s.bindShape[15], 1.f);
         ASSERT_EQ(s.joints.size(), 2);
         EXPECT_STREQ(s.joints[1].c_str(), "joint-b");
         EXPECT_FLOAT_EQ(s.inverseBindMatrices[0][12], 5.f);
         EXPECT_FLOAT_EQ(s.weights[1], 0.75f);
         EXPECT_EQ(s.influenceCounts[0], 2);
         EXPECT_EQ(s.pairs[1].joint, 1);
         EXPECT_EQ(s.pairs[1].weight, 1);
         EXPECT_FLOAT_EQ(s.jointBoxes[0].MaxEdge.X, 1.f);
     }},
    {"morph controller",
     [](BdaeWriter& w, const Rec& root) {
         // Only the second geometry gets an id and the target index is 1, so resolving to the
         // wrong element would not produce "target-geo".
         root.vec(0x4c, 2, 52)[1].str(0, "target-geo");
         Rec c = root.vec(0x54, 1, 12);
         Rec m = w.add(32);
         c.s32(0, ECT_MORPH).str(4, "morph").ptr(8, m);
         m.str(0, "#base").s32(4, 1);
         words(m, 0x10, {1});
         floats(m, 0x18, {0.5f});
     },
     [](SCollada& root) {
         SMorph& m = *root.controllers[0].morph();
         EXPECT_STREQ(m.source.c_str(), "#base");
         EXPECT_EQ(m.method, 1);
         ASSERT_EQ(m.targets.size(), 1);
         EXPECT_FLOAT_EQ(m.weights[0], 0.5f);
         m.targets[0].set(&root.geometries[m.targets[0].raw()]);
         EXPECT_STREQ(m.targets[0]->id.c_str(), "target-geo");
     }},
    {"modular skin controller",
     [](BdaeWriter& w, const Rec& root) {
         Rec c = root.vec(0x54, 1, 12);
         Rec ms = w.add(8);
         c.s32(0, ECT_MODULAR_SKIN).str(4, "modular").ptr(8, ms);
         ms.s32(0, 2);
         // The modules lie side by side as 32-byte controller instances, with their number kept in
         // the word before the pointer. Module 0 is left blank to show that unwritten fields read
         // back as null.
         Rec modules = w.add(32, 2);
         ms.ptr(4, modules);
         // The chain changes record halfway. The url and the 3 at offset 20 go into the module,
         // but vec() returns the new material binding, so the 4 at offset 8 is that binding's
         // material index.
         modules[1].str(4, "#skin").s32(20, 3).vec(12, 1, 20).s32(8, 4);
     },
     [](SCollada& root) {
         SModularSkin& ms = *root.controllers[0].modularSkin();
         EXPECT_EQ(ms.moduleCount, 2);
         EXPECT_EQ(ms.modules[0].url.get(), nullptr);
         SInstanceController& m = ms.modules[1];
         EXPECT_STREQ(m.url.c_str(), "#skin");
         EXPECT_EQ(m.renderingLayer, 3);
         EXPECT_EQ(m.materials[0].materialIndex, 4);
     }},
    {"modular skin controller from the writer",
     [](BdaeWriter& w, const Rec& root) {
         Rec c = root.vec(bdae::Root::Controllers, 1, bdae::Size::Controller);
         // Each entry pairs a url with its material indices, in order: {0, 5} becomes two bindings
         // with indices 0 and 5, and {} gives an empty list. A null url stays a null pointer after
         // loading.
         w.modularSkin(c, "modular", {{"#body", {2}}, {"", {}}, {nullptr, {}}, {"#head", {0, 5}}});
     },
     [](SCollada& root) {
         SController& c = root.controllers[0];
         EXPECT_EQ(c.type, ECT_MODULAR_SKIN);
         EXPECT_STREQ(c.id.c_str(), "modular");
         SModularSkin& ms = *c.modularSkin();
         ASSERT_EQ(ms.moduleCount, 4);
         SInstanceController* m = ms.modules.get();
         EXPECT_STREQ(m[0].url.c_str(), "#body");
         ASSERT_EQ(m[0].materials.size(), 1);
         EXPECT_EQ(m[0].materials[0].materialIndex, 2);
         EXPECT_STREQ(m[1].url.c_str(), "");
         EXPECT_TRUE(m[1].materials.empty());
         EXPECT_EQ(m[2].url.get(), nullptr);
         EXPECT_STREQ(m[3].url.c_str(), "#head");
         ASSERT_EQ(m[3].materials.size(), 2);
         EXPECT_EQ(m[3].materials[0].materialIndex, 0);
         EXPECT_EQ(m[3].materials[1].materialIndex, 5);
     }},
    {"emitter and force",
     [](BdaeWriter&, const Rec& root) {
         // Marks the last byte of the 144-byte record. The struct's data starts at byte 4, so file
         // byte 143 is data[139].
         root.vec(0x5c, 1, 144).str(0, "emitter").u8(143, 0x5A);
         root.vec(0x64, 2, 16)[1].str(0, "wind").s32(8, EFT_DEFLECTOR);
     },
     [](SCollada& root) {
         EXPECT_STREQ(root.emitters[0].id.c_str(), "emitter");
         EXPECT_EQ(root.emitters[0].data[139], 0x5A);
         EXPECT_STREQ(root.forces[1].id.c_str(), "wind");
         EXPECT_EQ(root.forces[1].type, EFT_DEFLECTOR);
     }},
    {"visual scene, nodes and every instance kind",
     [](BdaeWriter& w, const Rec& root) {
         // An instance is a type code and a pointer to a separate record whose layout depends on
         // that code. Readers must look at the type before choosing the struct for as<>().
         root.vec(0x74, 1, 8).s32(0, EIT_VISUAL_SCENE).ptr(4, w.add(8).str(4, "#vs"));
         Rec vs = root.vec(0x6c, 1, 16);
         vs.str(0, "vs").str(4, "Visual");
         Rec n = vs.vec(8, 1, 72);
         n.str(0, "uid").str(4, "name").str(8, "scope");
         // The transform is stored in place: three floats of position from 0x0c, four of rotation
         // from 0x18 with W last, and three of scale from 0x28. It ends at 0x34, where the child
         // list starts.
         n.f32s(0x0c, {1, 2, 3}).f32s(0x18, {0, 0, 0.6f, 0.8f}).f32s(0x28, {2, 2, 2});
         n.vec(0x34, 1, 72).str(0, "child");
         n.ptr(0x44, w.add(4).str(0, "prop=1"));
         Rec in = n.vec(0x3c, 6, 8);
         const int32_t kinds[] = {EIT_CAMERA, EIT_CONTROLLER, EIT_GEOMETRY,
                                  EIT_LIGHT,  EIT_EMITTER,    EIT_FORCE};
         // Parallel to kinds, so a new kind needs its record size at the same position and a
         // larger count, both in the vec() call above and in the loop below.
         const uint32_t sizes[] = {8, 32, 24, 8, 32, 8};
         for (uint32_t i = 0; i < 6; ++i)
         {
             Rec r = w.add(sizes[i]);
             in[i].s32(0, kinds[i]).ptr(4, r);
             r.str(4, "#target");
         }
     },
     [](SCollada& root) {
         ASSERT_EQ(root.scene.size(), 1);
         EXPECT_EQ(root.scene[0].type, EIT_VISUAL_SCENE);
         EXPECT_STREQ(root.scene[0].as<SInstanceVisualScene>()->url.c_str(), "#vs");
         SVisualScene& vs = root.visualScenes[0];
         EXPECT_STREQ(vs.name.c_str(), "Visual");
         SNode& n = vs.nodes[0];
         EXPECT_STREQ(n.scopeId.c_str(), "scope");
         EXPECT_FLOAT_EQ(n.position.Z, 3.f);
         EXPECT_FLOAT_EQ(n.rotation.W, 0.8f);
         EXPECT_FLOAT_EQ(n.scale.X, 2.f);
         EXPECT_STREQ(n.children[0].uid.c_str(), "child");
         EXPECT_EQ(n.children[0].instances.size(), 0);
         EXPECT_STREQ(n.userProperty->text.c_str(), "prop=1");
         ASSERT_EQ(n.instances.size(), 6);
         EXPECT_EQ(n.instances[4].type, EIT_EMITTER);
         // Reading each kind through the camera struct works because all six records keep the url
         // at offset 4. Fields beyond it would need the kind's own struct.
         for (SInstance& i : n.instances)
             EXPECT_STREQ(i.as<SInstanceCamera>()->url.c_str(), "#target");
     }},
    {"instance records with bindings",
     [](BdaeWriter& w, const Rec& root) {
         Rec in = root.vec(0x74, 3, 8);
         Rec g = w.add(24);
         in[0].s32(0, EIT_GEOMETRY).ptr(4, g);
         g.str(0, "other.bdae").str(4, "#geo").s32(20, 2);
         // Both bindings exist but only the second is written, so the first one's file must read
         // back as null while the list still reports two elements.
         Rec b = g.vec(12, 2, 20);
         b[1].str(0, "mats.bdae").str(4, "#mat").s32(8, 6);
         Rec c = w.add(32);
         in[1].s32(0, EIT_CONTROLLER).ptr(4, c);
         c.str(4, "#ctrl").s32(20, 5).vec(12, 1, 20).s32(8, 1);
         Rec e = w.add(32);
         in[2].s32(0, EIT_EMITTER).ptr(4, e);
         e.str(4, "#emitter").s32(20, 7).strings(24, {"#forces-a", "#forces-b"});
     },
     [](SCollada& root) {
         SInstanceGeometry& g = *root.scene[0].as<SInstanceGeometry>();
         EXPECT_STREQ(g.file.c_str(), "other.bdae");
         EXPECT_STREQ(g.url.c_str(), "#geo");
         EXPECT_EQ(g.renderingLayer, 2);
         ASSERT_EQ(g.materials.size(), 2);
         EXPECT_EQ(g.materials[0].file.get(), nullptr);
         EXPECT_STREQ(g.materials[1].file.c_str(), "mats.bdae");
         EXPECT_STREQ(g.materials[1].url.c_str(), "#mat");
         EXPECT_EQ(g.materials[1].materialIndex, 6);
         SInstanceController& c = *root.scene[1].as<SInstanceController>();
         EXPECT_EQ(c.file.get(), nullptr);
         EXPECT_EQ(c.renderingLayer, 5);
         EXPECT_EQ(c.materials[0].materialIndex, 1);
         SInstanceEmitter& e = *root.scene[2].as<SInstanceEmitter>();
         EXPECT_STREQ(e.url.c_str(), "#emitter");
         EXPECT_EQ(e.renderingLayer, 7);
         ASSERT_EQ(e.forces.size(), 2);
         EXPECT_STREQ(e.forces[1].c_str(), "#forces-b");
     }},
};

} // namespace

// Runs each row through both loaders with the same bytes, so a layout that only one of them
// handles shows up here.
TEST(SColladaRecords, EveryRecordKindReadsBackThroughBothForms)
{
    for (const Case& c : kCases)
    {
        // The rows share one test body, so the trace is what tells which of them a failure belongs
        // to.
        SCOPED_TRACE(c.name);
        BdaeWriter w;
        c.write(w, w.root());
        const std::vector<uint8_t> file = w.bytes();

        blobtest::Read read(file);
        // A failed ASSERT here leaves the whole test and skips the remaining rows. One inside a
        // check only returns from that function, so the loop carries on with the next row.
        ASSERT_EQ(read.result, 0);
        c.check(*read.blob.getRoot<SCollada>());

        // The second form needs a fresh load, since the first check may have replaced indices with
        // pointers in its own root. Unlike Read, it has to be started with init() before the root
        // is fetched.
        blobtest::InPlace inPlace(file);
        ASSERT_EQ(inPlace.init(), 0);
        c.check(*inPlace.blob.getRoot<SCollada>());
    }
}

// Covers two kinds of emptiness: geometries is written with a count of zero, while visualScenes is
// not written at all. Both must be iterable without yielding an element.
TEST(SColladaRecords, EmptyLibrariesHaveNoElements)
{
    BdaeWriter w;
    w.root().vec(bdae::Root::Geometries, 0, bdae::Size::Geometry);
    blobtest::Read read(w.bytes());
    ASSERT_EQ(read.result, 0);
    SCollada& root = *read.blob.getRoot<SCollada>();
    int seen = 0;
    for (SGeometry& g : root.geometries)
        seen += (g.id.get() != nullptr);
    for (SVisualScene& v : root.visualScenes)
        seen += (v.id.get() != nullptr);
    EXPECT_EQ(seen, 0);
    EXPECT_TRUE(root.geometries.empty());
    // An empty vector has no storage, so its data pointer is null and must not be used without
    // looking at the size. contains() still has to accept such a vector.
    EXPECT_EQ(root.geometries.data.get(), nullptr);
    EXPECT_TRUE(read.blob.contains(root.geometries));
}

// Uses the writer's helpers and named offsets in place of literal numbers, and so also checks what
// the helpers fill in by themselves.
TEST(SColladaRecords, SmallSceneInAFewLines)
{
    BdaeWriter w;
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
    Rec vs = w.library(bdae::Root::VisualScenes, 1).str(bdae::VisualScene::Id, "vs");
    Rec node = w.nodes(vs, bdae::VisualScene::Nodes, {"box"}).f32s(bdae::Node::Position, {0, 1, 0});
    // instance() returns the target record rather than the type-and-pointer entry, which is why
    // the material list can be added to the result directly.
    Rec inst = w.instance(node.vec(bdae::Node::Instances, 1, bdae::Size::Instance),
                          bdae::Instance::Geometry, "#geo");
    inst.vec(bdae::Instance::Materials, 1, bdae::Size::InstanceMaterial);
    Rec geo = w.library(bdae::Root::Geometries, 1).str(bdae::Geometry::Id, "geo");
    Rec src = w.add(bdae::Size::MeshSource).s32(bdae::MeshSource::Type, 6).s32(bdae::MeshSource::Count, 9);
    src.ptr(bdae::MeshSource::Data, w.add(4, 9).f32s(0, {0, 0, 0, 1, 0, 0, 0, 1, 0}));
    // The mesh is embedded in the geometry, so the two offsets are added. The sum is the 0x10 that
    // the table rows write directly.
    geo.ptr(bdae::Geometry::Mesh + bdae::Mesh::Data, src);
    Rec buf = geo.vec(bdae::Geometry::Buffers, 1, bdae::Size::MeshBuffer).u32(bdae::MeshBuffer::IndexCount, 3);
    buf.s8(bdae::MeshBuffer::Normal, -1).s8(bdae::MeshBuffer::TexCoord0, -1).s8(bdae::MeshBuffer::Color0, -1);
    // The first index is not written and stays 0, so the three 16-bit indices are 0, 1 and 2.
    buf.ptr(bdae::MeshBuffer::Indices, w.add(6).u16(2, 1).u16(4, 2));
    w.library(bdae::Root::Materials, 1).str(bdae::Material::Id, "mat");

    blobtest::Read read(w.bytes());
    ASSERT_EQ(read.result, 0);
    SCollada& root = *read.blob.getRoot<SCollada>();
    EXPECT_STREQ(root.scene[0].as<SInstanceVisualScene>()->url.c_str(), "#vs");
    SNode& n = root.visualScenes[0].nodes[0];
    EXPECT_STREQ(n.name.c_str(), "box");
    // Nothing above sets a rotation or a scale, so these values come from nodes(), which gives new
    // nodes a unit scale and a rotation with W = 1. Nodes added through plain vec() do not get
    // these defaults from it.
    EXPECT_FLOAT_EQ(n.rotation.W, 1.f);
    EXPECT_FLOAT_EQ(n.scale.Z, 1.f);
    EXPECT_FLOAT_EQ(n.position.Y, 1.f);
    SInstanceGeometry& g = *n.instances[0].as<SInstanceGeometry>();
    EXPECT_STREQ(g.url.c_str(), "#geo");
    EXPECT_EQ(g.materials.size(), 1);
    SGeometry& geometry = root.geometries[0];
    EXPECT_FLOAT_EQ(geometry.mesh.sources()[0].data.as<f32>()[7], 1.f);
    EXPECT_EQ(geometry.buffers[0].indices[2], 2);
    EXPECT_STREQ(root.materials[0].id.c_str(), "mat");
}
