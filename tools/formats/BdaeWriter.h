#ifndef VELMORA_FORMATS_BDAE_WRITER_H
#define VELMORA_FORMATS_BDAE_WRITER_H

// Writes scene database files (.bdae): the 32-byte "BRES" header, the
// relocation table and the records. Records are zeroed, 4-byte aligned blocks
// filled through typed field writers; pointer slots are listed in the
// relocation table (null ones are 0 and not listed), index words are not.
//
//   formats::BdaeWriter w;
//   auto scenes = w.root().vec(bdae::Root::VisualScenes, 1, bdae::Size::VisualScene);
//   scenes.str(0, "scene");
//   auto node = scenes.vec(8, 1, bdae::Size::Node);
//   node.str(0, "uid").f32s(0x0c, {1, 2, 3});
//   std::vector<uint8_t> file = w.bytes();

#include <cstdint>
#include <initializer_list>
#include <string>
#include <map>
#include <vector>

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
    //! A NUL-terminated copy of text.
    Record string(const char* text);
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

#endif
