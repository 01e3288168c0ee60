#ifndef VELMORA_S_COLLADA_RECORDS_H
#define VELMORA_S_COLLADA_RECORDS_H

// The records of a scene database file (.bdae), used in place inside the
// relocated blob. Every pointer field is a res::ptr (4 bytes, self-relative);
// fields that the load-time fix-ups turn from an index into a reference are
// res::ptr too (read the index with raw(), point it with set()); fields that
// receive engine objects hold 32-bit handles. Sizes and offsets are those of
// the stored file and are checked below.

#include <cstddef>

#include "ResFile.h"
#include "aabbox3d.h"
#include "irrTypes.h"
#include "quaternion.h"
#include "vector3d.h"

namespace irr
{
namespace collada
{

struct SGeometry;
struct SImage;

enum E_INSTANCE_TYPE
{
    EIT_CAMERA = 1,
    EIT_CONTROLLER = 2,
    EIT_GEOMETRY = 3,
    EIT_LIGHT = 4,
    EIT_VISUAL_SCENE = 6,
    EIT_EMITTER = 9,
    EIT_FORCE = 10
};

enum E_CONTROLLER_TYPE
{
    ECT_SKIN = 0,
    ECT_MORPH = 1,
    ECT_MODULAR_SKIN = 2
};

enum E_FORCE_TYPE
{
    EFT_GRAVITY = 0,
    EFT_WIND = 1,
    EFT_DEFLECTOR = 2
};

//! Four stored colour bytes.
struct SColorBytes
{
    u8 r, g, b, a;
};

// ---------------------------------------------------------------- animation

//! One animated value's source: element count and data.
struct SSource
{
    u32 reserved;
    s32 count;
    res::ptr<void> data;

    template <class T>
    T* as() const
    {
        return data.as<T>();
    }
};

//! Key times and values of a channel. The source words hold source indices
//! in the stored file (-1 for none in the optional two) and references to the
//! animation's SSource records after the fix-ups.
struct SSampler
{
    s32 interpolation; // 0 step, else interpolate
    res::ptr<SSource> keyTimes;
    res::ptr<SSource> keyValues;
    res::ptr<SSource> optionalSources[2];
};

struct SChannel
{
    enum Type
    {
        ECHT_POSITION = 1,
        ECHT_POSITION_X = 2,
        ECHT_POSITION_Y = 3,
        ECHT_POSITION_Z = 4,
        ECHT_ROTATION = 5,
        ECHT_ROTATION_ANGLE = 9,
        ECHT_SCALE = 10,
        ECHT_SCALE_X = 11,
        ECHT_SCALE_Y = 12,
        ECHT_SCALE_Z = 13,
        ECHT_TEXTURE_OFFSET_U = 15,
        ECHT_TEXTURE_OFFSET_V = 16,
        ECHT_MORPH_WEIGHT = 17,
        ECHT_IMAGE_FILE_LIST = 18,
        ECHT_LIGHT_COLOR = 19,
        ECHT_VISIBILITY = 23,
        ECHT_DIFFUSE_COLOR = 24,
        ECHT_TRANSPARENCY = 25,
        ECHT_AMBIENT_COLOR = 46
    };

    u32 reserved;
    res::String target; // node UID, effect, controller, light or image id
    s32 type;           // SChannel::Type
    u8 subIndex;        // morph target of a weight channel
    u8 pad[3];
};

struct SAnimation
{
    res::String id;
    res::vector<SSource> sources;
    res::vector<SSampler> samplers;
    res::vector<SChannel> channels;
    //! Handle of the shared track evaluator, written by the load pass: the
    //! channel type that selects it (0: none). The stored value is not read.
    u32 evaluator;
};

struct SAnimationClip
{
    res::String name;
    s32 start; // ms
    s32 end;   // ms
};

struct SLibraryAnimationClips : res::vector<SAnimationClip>
{
};

//! The file's triggered events: times ascending, one value each.
struct STriggeredEventTable
{
    u32 reserved0;
    s32 count;
    res::ptr<s32> times;
    u32 reserved1;
    u32 reserved2;
    res::ptr<u32> values;
};

// ------------------------------------------------------- cameras and lights

struct SCamera
{
    res::String id;
    s32 orthographic;
    f32 xfov;   // perspective: horizontal field of view in degrees; else magnification
    f32 aspect; // width / height
    u8 reserved[8];
    res::String target; // "#" + UID, or empty for none
};

//! Point lights store the first three values only.
struct SLightParameters
{
    f32 constantAttenuation;
    f32 linearAttenuation;
    f32 quadraticAttenuation;
    f32 coneAngle;
    f32 falloffExponent;
};

struct SLight
{
    res::String id;
    u32 reserved;
    s32 kind; // 0 ambient, 1 point, 2 spot, 3 directional
    SColorBytes color;
    f32 intensity;
    res::ptr<SLightParameters> parameters;
};

// -------------------------------------------------- images and materials

//! An animated image's list record: the first three sources of its animation
//! hold the key times, one texture handle per frame (written by the load
//! pass) and the frame file names.
struct SImageList
{
    u32 reserved;
    SAnimation animation;
};

struct SImage
{
    res::String id;
    u32 reserved;
    res::String fileName;
    s32 animated; // 1: an image list
    //! An image list's record; a still image keeps its texture handle in the
    //! same word (texture()), written by the load pass.
    res::ptr<SImageList> imageList;

    u32 texture() const { return static_cast<u32>(imageList.raw()); }
    void setTexture(u32 handle) { imageList.setRaw(static_cast<s32>(handle)); }
};

//! A surface-list entry: an image index in the stored file, the image after
//! the fix-ups. A sampler-list entry refers to a surface-list entry.
typedef res::ptr<SImage> SSurface;
typedef res::ptr<SSurface> SSampler2D;

struct STextureListEntry
{
    res::ptr<SSampler2D> sampler; // sampler-list index, then reference
    u32 reserved;
};

typedef res::vector<STextureListEntry> STextureList;

//! A lighting channel of an effect: type 1 refers to a texture list, any
//! other type to a colour.
struct SEffectChannel
{
    u8 type;
    u8 pad[3];
    res::ptr<void> value;

    bool isTexture() const { return type == 1; }
    const SColorBytes* color() const { return value.as<const SColorBytes>(); }
    STextureList* textures() const { return value.as<STextureList>(); }
};

struct SEffect
{
    res::String id;
    u32 reserved0;
    SEffectChannel ambient;
    SEffectChannel diffuse;
    SEffectChannel specular;
    f32 shininess;
    SEffectChannel fourth;
    u32 reserved1;
    SEffectChannel transparent;
    f32 transparency;
    u32 reserved2;
    f32 emission;
    s32 doubleSided;
    res::vector<SSampler2D> samplers;
    res::vector<SSurface> surfaces;
};

struct SMaterial
{
    res::String id;
    u8 reserved0[20];
    res::ptr<SEffect> effect; // effect index, then reference
    s32 additive;
    SColorBytes color;
    res::ptr<SImage> image0; // image index or -1, then reference or null
    res::ptr<SImage> image1;
    f32 parameter;
    s32 transparent;
    u32 reserved1;
    s32 backFaceCulling;
    s32 frontFaceCulling;
};

// ---------------------------------------------------------- geometries

struct SMeshSource
{
    s32 type;  // GL data type less 0x1400
    s32 count; // scalar values
    res::ptr<void> data;
};

struct SMeshQuantization
{
    core::vector3df scale;
    core::vector3df offset;
};

struct SMeshVertexBlock
{
    u32 stride;
    res::vector<u32> offsets;
    res::vector<s32> types;
    res::vector<res::ptr<SMeshQuantization> > quantization;
    res::ptr<u8> vertices;
};

struct SMesh
{
    s32 layout;      // 0 separate sources, else one interleaved block
    s32 vertexCount; // interleaved only
    res::ptr<void> data;

    SMeshSource* sources() const { return data.as<SMeshSource>(); }
    SMeshVertexBlock* vertexBlock() const { return data.as<SMeshVertexBlock>(); }
};

struct SMeshBuffer
{
    u8 reserved0[12];
    s8 position;
    s8 normal;
    u8 reserved1[2];
    s8 texCoord0;
    u8 reserved2[2];
    s8 texCoord1;
    u8 reserved3[2];
    s8 color0;
    u8 reserved4;
    u32 indexCount;
    res::ptr<u16> indices;
    core::aabbox3df box;
};

struct SGeometry
{
    res::String id;
    u32 reserved;
    SMesh mesh;
    res::vector<SMeshBuffer> buffers;
    core::aabbox3df box;
};

// --------------------------------------------------------- controllers

struct SSkinPair
{
    u16 joint;
    u16 weight;
};

struct SSkin
{
    res::String source; // "#" + geometry or controller id
    f32 bindShape[16];
    res::vector<res::String> joints;
    res::vector<f32[16]> inverseBindMatrices;
    res::vector<f32> weights;
    res::vector<u8> influenceCounts;
    res::vector<SSkinPair> pairs;
    res::vector<core::aabbox3df> jointBoxes;
};

struct SMorph
{
    res::String source; // "#" + geometry id, else controller id
    s32 method;         // 0: base weight is 1 - sum of target weights
    u8 reserved[8];
    res::vector<res::ptr<SGeometry> > targets; // geometry indices, then references
    res::vector<f32> weights;
};

struct SInstanceController;

struct SModularSkin
{
    s32 moduleCount;
    res::ptr<SInstanceController> modules;
};

struct SController
{
    s32 type; // E_CONTROLLER_TYPE
    res::String id;
    res::ptr<void> data; // SSkin, SMorph or SModularSkin by type

    SSkin* skin() const { return data.as<SSkin>(); }
    SMorph* morph() const { return data.as<SMorph>(); }
    SModularSkin* modularSkin() const { return data.as<SModularSkin>(); }
};

// ------------------------------------------------- particles and forces

struct SEmitter
{
    res::String id;
    u8 data[140];
};

struct SForce
{
    res::String id;
    u32 reserved0;
    s32 type; // E_FORCE_TYPE
    u32 reserved1;
};

// ------------------------------------------------------------ instances

struct SInstanceMaterial
{
    res::String file; // another .bdae file, or null
    res::String url;  // "#" + material id, with a file
    s32 materialIndex;
    u8 reserved[8];
};

// Every instance record begins with the same two words: file (geometry
// instances: another .bdae file, or null; not read in the others) and url
// ("#" + id of the record named).

struct SInstanceCamera
{
    res::String file;
    res::String url;
};
struct SInstanceLight
{
    res::String file;
    res::String url;
};
struct SInstanceForce
{
    res::String file;
    res::String url;
};
struct SInstanceVisualScene
{
    res::String file;
    res::String url;
};

struct SInstanceGeometry
{
    res::String file;
    res::String url;
    u32 reserved;
    res::vector<SInstanceMaterial> materials;
    s32 renderingLayer;
};

//! 32 bytes apart where they stand in an array (modular skins).
struct SInstanceController
{
    res::String file;
    res::String url;
    u32 reserved0;
    res::vector<SInstanceMaterial> materials;
    s32 renderingLayer;
    u8 reserved1[8];
};

struct SInstanceEmitter
{
    res::String file;
    res::String url;
    u32 reserved;
    res::vector<SInstanceMaterial> materials;
    s32 renderingLayer;
    res::vector<res::String> forces; // "#" + UID of nodes with force children
};

struct SInstance
{
    s32 type; // E_INSTANCE_TYPE
    res::ptr<void> record;

    template <class T>
    T* as() const
    {
        return record.as<T>();
    }
};

// ----------------------------------------------------------------- scenes

//! A record whose first field is the property text.
struct SUserProperty
{
    res::String text;
};

struct SNode
{
    res::String uid;
    res::String name;
    res::String scopeId;
    core::vector3df position;
    core::quaternion rotation;
    core::vector3df scale;
    res::vector<SNode> children;
    res::vector<SInstance> instances;
    res::ptr<SUserProperty> userProperty;
};

struct SVisualScene
{
    res::String id;
    res::String name;
    res::vector<SNode> nodes;
};

//! The root object, reached through the blob header's root field.
struct SCollada
{
    res::String version; // "0,0,0,233"
    u32 reserved;
    s32 postProcessed;
    s32 sharedKeyHint;
    res::vector<SAnimation> animations;
    res::ptr<STriggeredEventTable> triggeredEvents;
    SLibraryAnimationClips clips;
    res::vector<SCamera> cameras;
    res::vector<SLight> lights;
    res::vector<SImage> images;
    res::vector<SEffect> effects;
    res::vector<SMaterial> materials;
    res::vector<SGeometry> geometries;
    res::vector<SController> controllers;
    res::vector<SEmitter> emitters;
    res::vector<SForce> forces;
    res::vector<SVisualScene> visualScenes;
    res::vector<SInstance> scene;
};

#define VELMORA_RECORD_AT(T, field, at) \
    static_assert(offsetof(T, field) == (at), #T "::" #field " is not at " #at)

static_assert(sizeof(core::vector3df) == 12 && sizeof(core::quaternion) == 16 &&
                  sizeof(core::aabbox3df) == 24,
              "math types as stored");
static_assert(sizeof(res::ptr<void>) == 4 && sizeof(res::String) == 4, "slot size");
static_assert(sizeof(res::vector<int>) == 8, "vector size");
static_assert(sizeof(res::SHeader) == 32, "header size");
VELMORA_RECORD_AT(res::SHeader, flags, 6);
VELMORA_RECORD_AT(res::SHeader, tablePosition, 8);
VELMORA_RECORD_AT(res::SHeader, entryCount, 16);
VELMORA_RECORD_AT(res::SHeader, table, 20);
VELMORA_RECORD_AT(res::SHeader, root, 28);

static_assert(sizeof(SCollada) == 124, "SCollada size");
VELMORA_RECORD_AT(SCollada, postProcessed, 0x08);
VELMORA_RECORD_AT(SCollada, sharedKeyHint, 0x0c);
VELMORA_RECORD_AT(SCollada, animations, 0x10);
VELMORA_RECORD_AT(SCollada, triggeredEvents, 0x18);
VELMORA_RECORD_AT(SCollada, clips, 0x1c);
VELMORA_RECORD_AT(SCollada, cameras, 0x24);
VELMORA_RECORD_AT(SCollada, lights, 0x2c);
VELMORA_RECORD_AT(SCollada, images, 0x34);
VELMORA_RECORD_AT(SCollada, effects, 0x3c);
VELMORA_RECORD_AT(SCollada, materials, 0x44);
VELMORA_RECORD_AT(SCollada, geometries, 0x4c);
VELMORA_RECORD_AT(SCollada, controllers, 0x54);
VELMORA_RECORD_AT(SCollada, emitters, 0x5c);
VELMORA_RECORD_AT(SCollada, forces, 0x64);
VELMORA_RECORD_AT(SCollada, visualScenes, 0x6c);
VELMORA_RECORD_AT(SCollada, scene, 0x74);

static_assert(sizeof(SAnimationClip) == 12, "SAnimationClip size");
static_assert(sizeof(SController) == 12, "SController size");
VELMORA_RECORD_AT(SController, id, 4);
VELMORA_RECORD_AT(SController, data, 8);
static_assert(sizeof(SVisualScene) == 16, "SVisualScene size");
VELMORA_RECORD_AT(SVisualScene, nodes, 8);

static_assert(sizeof(SNode) == 72, "SNode size");
VELMORA_RECORD_AT(SNode, scopeId, 0x08);
VELMORA_RECORD_AT(SNode, position, 0x0c);
VELMORA_RECORD_AT(SNode, rotation, 0x18);
VELMORA_RECORD_AT(SNode, scale, 0x28);
VELMORA_RECORD_AT(SNode, children, 0x34);
VELMORA_RECORD_AT(SNode, instances, 0x3c);
VELMORA_RECORD_AT(SNode, userProperty, 0x44);

static_assert(sizeof(SInstance) == 8, "SInstance size");
VELMORA_RECORD_AT(SInstanceCamera, url, 4);
VELMORA_RECORD_AT(SInstanceGeometry, url, 4);
static_assert(sizeof(SInstanceCamera) == 8 && sizeof(SInstanceLight) == 8 &&
                  sizeof(SInstanceForce) == 8 && sizeof(SInstanceVisualScene) == 8,
              "plain instance size");
static_assert(sizeof(SInstanceGeometry) == 24, "SInstanceGeometry size");
VELMORA_RECORD_AT(SInstanceGeometry, materials, 12);
VELMORA_RECORD_AT(SInstanceGeometry, renderingLayer, 20);
static_assert(sizeof(SInstanceController) == 32, "SInstanceController size");
VELMORA_RECORD_AT(SInstanceController, materials, 12);
VELMORA_RECORD_AT(SInstanceController, renderingLayer, 20);
static_assert(sizeof(SInstanceEmitter) == 32, "SInstanceEmitter size");
VELMORA_RECORD_AT(SInstanceEmitter, materials, 12);
VELMORA_RECORD_AT(SInstanceEmitter, renderingLayer, 20);
VELMORA_RECORD_AT(SInstanceEmitter, forces, 24);
static_assert(sizeof(SInstanceMaterial) == 20, "SInstanceMaterial size");
VELMORA_RECORD_AT(SInstanceMaterial, materialIndex, 8);

static_assert(sizeof(SAnimation) == 32, "SAnimation size");
VELMORA_RECORD_AT(SAnimation, sources, 0x04);
VELMORA_RECORD_AT(SAnimation, samplers, 0x0c);
VELMORA_RECORD_AT(SAnimation, channels, 0x14);
VELMORA_RECORD_AT(SAnimation, evaluator, 0x1c);
static_assert(sizeof(SSource) == 12, "SSource size");
VELMORA_RECORD_AT(SSource, count, 4);
static_assert(sizeof(SSampler) == 20, "SSampler size");
VELMORA_RECORD_AT(SSampler, keyTimes, 4);
VELMORA_RECORD_AT(SSampler, optionalSources, 12);
static_assert(sizeof(SChannel) == 16, "SChannel size");
VELMORA_RECORD_AT(SChannel, target, 4);
VELMORA_RECORD_AT(SChannel, type, 8);
VELMORA_RECORD_AT(SChannel, subIndex, 12);
static_assert(sizeof(STriggeredEventTable) == 24, "STriggeredEventTable size");
VELMORA_RECORD_AT(STriggeredEventTable, count, 4);
VELMORA_RECORD_AT(STriggeredEventTable, times, 8);
VELMORA_RECORD_AT(STriggeredEventTable, values, 0x14);

static_assert(sizeof(SCamera) == 28, "SCamera size");
VELMORA_RECORD_AT(SCamera, target, 24);
static_assert(sizeof(SLight) == 24, "SLight size");
VELMORA_RECORD_AT(SLight, kind, 8);
VELMORA_RECORD_AT(SLight, color, 12);
VELMORA_RECORD_AT(SLight, parameters, 20);
static_assert(sizeof(SLightParameters) == 20, "SLightParameters size");

static_assert(sizeof(SImage) == 20, "SImage size");
VELMORA_RECORD_AT(SImage, fileName, 8);
VELMORA_RECORD_AT(SImage, animated, 12);
VELMORA_RECORD_AT(SImage, imageList, 16);
static_assert(sizeof(SImageList) == 36, "SImageList size");
VELMORA_RECORD_AT(SImageList, animation, 4);
static_assert(sizeof(SEffectChannel) == 8, "SEffectChannel size");
static_assert(sizeof(STextureListEntry) == 8, "STextureListEntry size");
static_assert(sizeof(SEffect) == 88, "SEffect size");
VELMORA_RECORD_AT(SEffect, ambient, 8);
VELMORA_RECORD_AT(SEffect, diffuse, 16);
VELMORA_RECORD_AT(SEffect, specular, 24);
VELMORA_RECORD_AT(SEffect, shininess, 32);
VELMORA_RECORD_AT(SEffect, fourth, 36);
VELMORA_RECORD_AT(SEffect, transparent, 48);
VELMORA_RECORD_AT(SEffect, transparency, 56);
VELMORA_RECORD_AT(SEffect, emission, 64);
VELMORA_RECORD_AT(SEffect, doubleSided, 68);
VELMORA_RECORD_AT(SEffect, samplers, 72);
VELMORA_RECORD_AT(SEffect, surfaces, 80);
static_assert(sizeof(SMaterial) == 64, "SMaterial size");
VELMORA_RECORD_AT(SMaterial, effect, 24);
VELMORA_RECORD_AT(SMaterial, additive, 28);
VELMORA_RECORD_AT(SMaterial, color, 32);
VELMORA_RECORD_AT(SMaterial, image0, 36);
VELMORA_RECORD_AT(SMaterial, image1, 40);
VELMORA_RECORD_AT(SMaterial, parameter, 44);
VELMORA_RECORD_AT(SMaterial, transparent, 48);
VELMORA_RECORD_AT(SMaterial, backFaceCulling, 56);
VELMORA_RECORD_AT(SMaterial, frontFaceCulling, 60);

static_assert(sizeof(SGeometry) == 52, "SGeometry size");
VELMORA_RECORD_AT(SGeometry, mesh, 0x08);
VELMORA_RECORD_AT(SGeometry, buffers, 0x14);
VELMORA_RECORD_AT(SGeometry, box, 0x1c);
static_assert(sizeof(SMesh) == 12, "SMesh size");
static_assert(sizeof(SMeshSource) == 12, "SMeshSource size");
static_assert(sizeof(SMeshQuantization) == 24, "SMeshQuantization size");
static_assert(sizeof(SMeshVertexBlock) == 32, "SMeshVertexBlock size");
VELMORA_RECORD_AT(SMeshVertexBlock, offsets, 0x04);
VELMORA_RECORD_AT(SMeshVertexBlock, types, 0x0c);
VELMORA_RECORD_AT(SMeshVertexBlock, quantization, 0x14);
VELMORA_RECORD_AT(SMeshVertexBlock, vertices, 0x1c);
static_assert(sizeof(SMeshBuffer) == 56, "SMeshBuffer size");
VELMORA_RECORD_AT(SMeshBuffer, position, 0x0c);
VELMORA_RECORD_AT(SMeshBuffer, normal, 0x0d);
VELMORA_RECORD_AT(SMeshBuffer, texCoord0, 0x10);
VELMORA_RECORD_AT(SMeshBuffer, texCoord1, 0x13);
VELMORA_RECORD_AT(SMeshBuffer, color0, 0x16);
VELMORA_RECORD_AT(SMeshBuffer, indexCount, 0x18);
VELMORA_RECORD_AT(SMeshBuffer, indices, 0x1c);
VELMORA_RECORD_AT(SMeshBuffer, box, 0x20);

static_assert(sizeof(SSkin) == 0x74, "SSkin size");
VELMORA_RECORD_AT(SSkin, bindShape, 0x04);
VELMORA_RECORD_AT(SSkin, joints, 0x44);
VELMORA_RECORD_AT(SSkin, inverseBindMatrices, 0x4c);
VELMORA_RECORD_AT(SSkin, weights, 0x54);
VELMORA_RECORD_AT(SSkin, influenceCounts, 0x5c);
VELMORA_RECORD_AT(SSkin, pairs, 0x64);
VELMORA_RECORD_AT(SSkin, jointBoxes, 0x6c);
static_assert(sizeof(SMorph) == 32, "SMorph size");
VELMORA_RECORD_AT(SMorph, method, 0x04);
VELMORA_RECORD_AT(SMorph, targets, 0x10);
VELMORA_RECORD_AT(SMorph, weights, 0x18);
static_assert(sizeof(SModularSkin) == 8, "SModularSkin size");

static_assert(sizeof(SEmitter) == 144, "SEmitter size");
static_assert(sizeof(SForce) == 16, "SForce size");
VELMORA_RECORD_AT(SForce, type, 8);

#undef VELMORA_RECORD_AT

} // namespace collada
} // namespace irr

#endif
