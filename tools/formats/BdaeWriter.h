#ifndef VELMORA_FORMATS_BDAE_WRITER_H
#define VELMORA_FORMATS_BDAE_WRITER_H

// Writes scene database files (.bdae): the 32-byte "BRES" header, the
// relocation table and the records. Records are zeroed, 4-byte aligned blocks
// filled through typed field writers; pointer slots are listed in the
// relocation table (null ones are 0 and not listed), index words are not.
//
//   formats::BdaeWriter w;
//   auto scene = w.library(bdae::Root::VisualScenes, 1).str(bdae::VisualScene::Id, "vs");
//   auto node = w.nodes(scene, bdae::VisualScene::Nodes, {"uid"});
//   node.f32s(bdae::Node::Position, {1, 2, 3});
//   w.instance(w.root().vec(bdae::Root::Scene, 1, bdae::Size::Instance),
//              bdae::Instance::VisualScene, "#vs");
//   std::vector<uint8_t> file = w.bytes();

#include <cstdint>
#include <initializer_list>
#include <string>
#include <map>
#include <utility>
#include <vector>

#include "ByteOutput.h"

namespace velmora
{
namespace formats
{
namespace bdae
{
//! Record strides of the stored file.
namespace Size
{
enum : uint32_t
{
    Root = 124,
    Animation = 32,
    Source = 12,
    Sampler = 20,
    Channel = 16,
    AnimationClip = 12,
    TriggeredEvents = 24,
    Camera = 28,
    Light = 24,
    Image = 20,
    ImageList = 36,
    Effect = 88,
    TextureListEntry = 8,
    Material = 64,
    Geometry = 52,
    Mesh = 12,
    MeshSource = 12,
    MeshVertexBlock = 32,
    MeshQuantization = 24,
    MeshBuffer = 56,
    Controller = 12,
    Skin = 116,
    Morph = 32,
    ModularSkin = 8,
    Emitter = 144,
    Force = 16,
    VisualScene = 16,
    Node = 72,
    Instance = 8,
    InstanceMaterial = 20,
    InstanceGeometry = 24,
    InstanceController = 32,
    InstanceEmitter = 32,
    InstancePlain = 8
};
}

//! Fields of the root object.
namespace Root
{
enum : uint32_t
{
    Version = 0x00,
    PostProcessed = 0x08,
    SharedKeyHint = 0x0c,
    Animations = 0x10,
    TriggeredEvents = 0x18,
    Clips = 0x1c,
    Cameras = 0x24,
    Lights = 0x2c,
    Images = 0x34,
    Effects = 0x3c,
    Materials = 0x44,
    Geometries = 0x4c,
    Controllers = 0x54,
    Emitters = 0x5c,
    Forces = 0x64,
    VisualScenes = 0x6c,
    Scene = 0x74
};
}

// Fields of the other records (byte offsets). A vector field is {count,
// pointer}: pass its offset to Record::vec.
namespace VisualScene { enum : uint32_t { Id = 0, Name = 4, Nodes = 8 }; }
namespace Node
{
enum : uint32_t
{
    Uid = 0x00, Name = 0x04, ScopeId = 0x08, Position = 0x0c, Rotation = 0x18, Scale = 0x28,
    Children = 0x34, Instances = 0x3c, UserProperty = 0x44
};
}
//! SInstance entries {type, record}; the type codes, and the words every
//! instance record begins with.
namespace Instance
{
enum : uint32_t { Type = 0, Record = 4 };
enum : int32_t
{
    Camera = 1, Controller = 2, Geometry = 3, Light = 4, VisualScene = 6, Emitter = 9, Force = 10
};
enum : uint32_t { File = 0, Url = 4, Materials = 12, RenderingLayer = 20, Forces = 24 };
}
namespace InstanceMaterial { enum : uint32_t { File = 0, Url = 4, Index = 8 }; }
namespace AnimationClip { enum : uint32_t { Name = 0, Start = 4, End = 8 }; }
namespace TriggeredEvents { enum : uint32_t { Count = 4, Times = 8, Values = 0x14 }; }
namespace Animation { enum : uint32_t { Id = 0, Sources = 0x04, Samplers = 0x0c, Channels = 0x14 }; }
namespace Source { enum : uint32_t { Count = 4, Data = 8 }; }
namespace Sampler { enum : uint32_t { Interpolation = 0, KeyTimes = 4, KeyValues = 8, Optional = 12 }; }
namespace Channel { enum : uint32_t { Target = 4, Type = 8, SubIndex = 12 }; }
namespace Camera { enum : uint32_t { Id = 0, Orthographic = 4, XFov = 8, Aspect = 12, Target = 24 }; }
namespace Light { enum : uint32_t { Id = 0, Kind = 8, Color = 12, Intensity = 16, Parameters = 20 }; }
namespace Image { enum : uint32_t { Id = 0, FileName = 8, Animated = 12, ImageList = 16 }; }
namespace Effect
{
enum : uint32_t
{
    Id = 0, Ambient = 8, Diffuse = 16, Specular = 24, Shininess = 32, Fourth = 36, Transparent = 48,
    Transparency = 56, Emission = 64, DoubleSided = 68, Samplers = 72, Surfaces = 80
};
}
namespace Material
{
enum : uint32_t
{
    Id = 0, Effect = 24, Additive = 28, Color = 32, Image0 = 36, Image1 = 40, Parameter = 44,
    Transparent = 48, BackFaceCulling = 56, FrontFaceCulling = 60
};
}
namespace Geometry { enum : uint32_t { Id = 0x00, Mesh = 0x08, Buffers = 0x14, Box = 0x1c }; }
namespace Mesh { enum : uint32_t { Layout = 0, VertexCount = 4, Data = 8 }; }
namespace MeshSource { enum : uint32_t { Type = 0, Count = 4, Data = 8 }; }
namespace MeshBuffer
{
enum : uint32_t
{
    Position = 0x0c, Normal = 0x0d, TexCoord0 = 0x10, TexCoord1 = 0x13, Color0 = 0x16,
    IndexCount = 0x18, Indices = 0x1c, Box = 0x20
};
}
namespace Controller { enum : uint32_t { Type = 0, Id = 4, Data = 8 }; }
namespace Force { enum : uint32_t { Id = 0, Type = 8 }; }
namespace Morph { enum : uint32_t { Source = 0, Method = 4, Targets = 0x10, Weights = 0x18 }; }
namespace Skin
{
enum : uint32_t
{
    Source = 0x00, BindShape = 0x04, Joints = 0x44, InverseBinds = 0x4c, Weights = 0x54, InfluenceCounts = 0x5c,
    Pairs = 0x64, JointBoxes = 0x6c
};
}
namespace ModularSkin { enum : uint32_t { Count = 0, Modules = 4 }; }
//! An image list record: its animation begins at byte 4.
namespace ImageList { enum : uint32_t { Animation = 4 }; }

//! The version text the engine expects.
constexpr const char* Version = "0,0,0,233";
} // namespace bdae

class BdaeWriter
{
public:
    //! A place in the file's data: a record (or an array of them, with its
    //! stride), to which fields are written. Writers return the record itself
    //! so that calls chain; vec() and add() return the new record.
    class Record
    {
    public:
        Record() = default;

        bool isNull() const { return W == nullptr; }
        //! Element i of an array (stride = the element size it was made with).
        Record operator[](uint32_t i) const;
        //! The place byteOffset bytes further on, as a record of its own.
        Record at(uint32_t byteOffset) const;

        const Record& u8(uint32_t off, uint8_t v) const;
        const Record& s8(uint32_t off, int8_t v) const;
        const Record& u16(uint32_t off, uint16_t v) const;
        const Record& u32(uint32_t off, uint32_t v) const;
        const Record& s32(uint32_t off, int32_t v) const;
        const Record& f32(uint32_t off, float v) const;
        const Record& f32s(uint32_t off, std::initializer_list<float> v) const;
        const Record& bytes(uint32_t off, std::initializer_list<uint8_t> v) const;
        //! A pointer slot to target; a null target stays 0 and is not listed.
        const Record& ptr(uint32_t off, const Record& target) const;
        //! A pointer slot to a new copy of text.
        const Record& str(uint32_t off, const char* text) const;
        //! A word holding a record index, which the loader turns into a
        //! reference itself: not listed.
        const Record& index(uint32_t off, int32_t i) const { return s32(off, i); }
        //! A vector field {count, pointer}: adds count zeroed elements of
        //! stride bytes and returns them (null, with pointer 0, for count 0).
        Record vec(uint32_t off, uint32_t count, uint32_t stride) const;
        //! A vector of text pointers.
        Record strings(uint32_t off, std::initializer_list<const char*> texts) const;
        //! A vector of 32-bit words (indices, key times) or of floats.
        Record words(uint32_t off, std::initializer_list<int32_t> values) const;
        Record floats(uint32_t off, std::initializer_list<float> values) const;

        //! Offset of the place from the start of the records.
        uint32_t dataOffset() const { return Off; }

    private:
        friend class BdaeWriter;
        Record(BdaeWriter* w, uint32_t off, uint32_t stride) : W(w), Off(off), Stride(stride) {}
        uint8_t* place(uint32_t off, uint32_t bytes) const;

        BdaeWriter* W = nullptr;
        uint32_t Off = 0;
        uint32_t Stride = 0;
    };

    BdaeWriter() = default;
    BdaeWriter(const BdaeWriter&) = delete;
    BdaeWriter& operator=(const BdaeWriter&) = delete;

    //! The root object, made on first use with the expected version text and
    //! referenced by the header's root field.
    Record root();
    //! count zeroed, 4-byte aligned elements of size bytes.
    Record add(uint32_t size, uint32_t count = 1);
    //! The library at a field of the root (bdae::Root): count records of its
    //! kind.
    Record library(uint32_t rootField, uint32_t count);
    //! The node vector at field of owner (a visual scene's nodes, a node's
    //! children): one node per uid, named like it, with the identity rotation
    //! and unit scale.
    Record nodes(const Record& owner, uint32_t field, std::initializer_list<const char*> uids);
    //! An instance list entry of type referring to a new instance record of
    //! that type's size, whose url is written; returns the instance record.
    Record instance(const Record& entry, int32_t type, const char* url);
    //! A NUL-terminated copy of text.
    Record string(const char* text);

    // Records of the database's libraries. Index words are written as
    // indices, as the stored file has them.

    //! A visual scene with id and name and its top nodes (as nodes());
    //! returns the nodes.
    Record visualScene(const Record& scene, const char* id, const char* name,
                       std::initializer_list<const char*> uids);
    //! count instance-list entries of a node, to be filled with instance().
    Record instances(const Record& node, uint32_t count);
    //! A camera: perspective (xfov in degrees) or orthographic (magnification
    //! in xfov); target is "#" + a node's UID, or "" for none.
    void camera(const Record& camera, const char* id, bool orthographic, float xfov, float aspect,
                const char* target);
    //! A light of kind 0-3 with colour bytes and intensity; parameters
    //! (attenuation, then cone and falloff) go to a block of their own, none
    //! when empty.
    void light(const Record& light, const char* id, int32_t kind, std::initializer_list<uint8_t> rgba,
               float intensity, std::initializer_list<float> parameters);
    //! A force of type 0 gravity, 1 wind, 2 deflector.
    void force(const Record& force, const char* id, int32_t type);

    //! Raw bytes copied into the file (vertex and index data), 4-byte aligned.
    Record blob(const Bytes& bytes);
    //! A geometry of separate sources: {type code, value count, data} each;
    //! returns the sources.
    struct SourceData
    {
        int32_t type;
        int32_t count;
        Bytes data;
    };
    Record geometrySeparate(const Record& geometry, const char* id, const std::vector<SourceData>& sources);
    //! A geometry of one interleaved vertex block: stride, vertex count, per
    //! source its byte offset and type code, and the vertex bytes. Returns the
    //! block.
    Record geometryInterleaved(const Record& geometry, const char* id, uint32_t stride, int32_t vertexCount,
                               const std::vector<uint32_t>& offsets, const std::vector<int32_t>& types,
                               const Bytes& vertices);
    //! The block's quantisation vector: one entry per source, null where
    //! scaleOffset is empty, else scale x, y, z then offset x, y, z.
    void quantization(const Record& block, const std::vector<std::vector<float>>& scaleOffset);
    //! count mesh-buffer records of a geometry.
    Record meshBuffers(const Record& geometry, uint32_t count);
    //! A mesh buffer: source indices (-1: none) and the 16-bit indices.
    void meshBuffer(const Record& buffer, int8_t position, int8_t normal, int8_t texCoord0, int8_t texCoord1,
                    int8_t color0, const std::vector<uint16_t>& indices);
    //! Material bindings of an instance (geometry, controller, emitter):
    //! material indices of this file; returns the binding records.
    Record bindings(const Record& instance, std::initializer_list<int32_t> materials);
    Record bindings(const Record& instance, const std::vector<int32_t>& materials);
    //! An emitter record with its id.
    void emitter(const Record& emitter, const char* id);

    //! A still image: id and file name.
    void image(const Record& image, const char* id, const char* fileName);
    //! An image list: animated, its list record with one animation of three
    //! sources (key times, one zeroed texture word per frame, the frame
    //! names) and one sampler over sources 0 and 1. Returns the list record.
    Record imageList(const Record& image, const char* id, std::initializer_list<int32_t> keyTimes,
                     std::initializer_list<const char*> frameNames);
    //! A material over effect index effect and two image indices (-1: none).
    void material(const Record& material, const char* id, int32_t effect, int32_t image0 = -1,
                  int32_t image1 = -1);
    //! An effect channel (bdae::Effect::Ambient ...) of plain colour bytes.
    void effectColor(const Record& effect, uint32_t channel, std::initializer_list<uint8_t> rgba);
    //! An effect channel referring to a texture list whose entries name
    //! sampler-list indices; returns the list's entries.
    Record effectTextures(const Record& effect, uint32_t channel, std::initializer_list<int32_t> samplers);
    //! The effect's sampler list (surface-list indices) and surface list
    //! (image indices).
    void effectSamplers(const Record& effect, std::initializer_list<int32_t> surfaces,
                        std::initializer_list<int32_t> images);
    //! What a skin controller holds. Empty bind shape: the identity; inverse
    //! binds missing for a joint: the identity; no joint boxes: none.
    struct SkinData
    {
        std::vector<float> bindShape;
        std::vector<std::string> joints;
        std::vector<std::vector<float>> inverseBinds;
        std::vector<float> weights;
        std::vector<uint8_t> influenceCounts;
        //! (joint index, weight index) per influence, vertex after vertex.
        std::vector<std::pair<uint16_t, uint16_t>> pairs;
        //! min x, y, z, max x, y, z per joint.
        std::vector<std::vector<float>> jointBoxes;
    };
    //! A skin controller over source ("#" + a geometry or controller id);
    //! returns the skin record.
    Record skin(const Record& controller, const char* id, const char* source, const SkinData& data);
    //! A morph controller over geometry indices with their default weights.
    Record morph(const Record& controller, const char* id, const char* source,
                 std::initializer_list<int32_t> targets, std::initializer_list<float> weights);
    //! One module slot of a modular skin: the url of the controller it is
    //! made of ("#" + a skin controller id; empty text or null: an empty
    //! slot) and the material indices bound to it.
    struct Module
    {
        const char* url;
        std::vector<int32_t> materials;
    };
    //! A modular skin controller: one 32-byte controller instance per module,
    //! in order. Returns the instance records (empty record for none).
    Record modularSkin(const Record& controller, const char* id, const std::vector<Module>& modules);
    //! An animation with id and one channel; sources and samplers are added
    //! with the calls below.
    void animation(const Record& animation, const char* id, const char* target, int32_t type,
                   uint8_t subIndex = 0);
    //! A source of 32-bit words (key times) or floats (key values).
    void source(const Record& source, std::initializer_list<int32_t> words);
    void sourceFloats(const Record& source, std::initializer_list<float> values);
    //! A sampler over source indices (-1: none for the optional two).
    void sampler(const Record& sampler, int32_t interpolation, int32_t keyTimes, int32_t keyValues,
                 int32_t optional0 = -1, int32_t optional1 = -1);
    //! A named span of the animation, in ms.
    struct Clip
    {
        const char* name;
        int32_t start;
        int32_t end;
    };
    //! The root's clip library, one record per clip; returns the records.
    Record clips(const std::vector<Clip>& clips);
    //! The root's triggered-event table: times (ms, ascending in a valid
    //! file) and one value word each. The two arrays get the lengths given,
    //! the count field the number of times; the values are the last bytes
    //! written. Returns the table.
    Record triggeredEvents(const std::vector<int32_t>& times, const std::vector<uint32_t>& values);
    //! Refers the header's root field to another record (null: no root).
    void setRoot(const Record& r);

    //! Flags word of the header (the relocated bit stays clear in a stored file).
    void setFlags(uint16_t flags) { Flags = flags; }
    //! Puts the relocation table behind the records instead of behind the
    //! header (a layout only the in-place loader reads).
    void setTableAtEnd(bool atEnd) { TableAtEnd = atEnd; }

    //! Number of relocation table entries (entry 0, the table field, included).
    uint32_t entryCount() const;
    //! File offset at which a record lands in bytes().
    uint32_t fileOffset(const Record& r) const;
    //! File offset of the relocation table.
    uint32_t tablePosition() const;
    //! The whole file.
    std::vector<uint8_t> bytes() const;

private:
    uint32_t dataBase() const;

    std::vector<uint8_t> Data;
    //! Pointer slots: slot -> target, both as offsets into Data.
    std::map<uint32_t, uint32_t> Slots;
    Record RootRecord;
    uint16_t Flags = 0;
    bool TableAtEnd = false;
};

} // namespace formats
} // namespace velmora

#endif
