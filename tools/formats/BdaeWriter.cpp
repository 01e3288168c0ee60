/*
 * Builds a .bdae file in memory: records and texts are appended to one growing byte buffer, and
 * the header and relocation table are put around it at the end. A Record is just an offset into
 * that buffer, so it stays usable when the buffer moves. Pointers are not written as they are set:
 * ptr() notes slot and target in Slots, because file offsets depend on the table's size, which
 * grows with each new slot. bytes() then works out the base, patches every slot and lists it in
 * the table. So fill all records first, then ask for file offsets or bytes.
 */
#include "BdaeWriter.h"

#include <cstring>
#include <stdexcept>

namespace velmora
{
namespace formats
{
namespace
{
// The words at header bytes 20 and 28 hold file offsets themselves, so bytes() lists them in the
// relocation table along with the record slots.
const uint32_t HeaderSize = 32;
const uint32_t TableField = 20;
const uint32_t RootField = 28;

// Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
uint32_t align4(uint32_t n) { return (n + 3u) & ~3u; }

// memcpy lets p have any alignment; the value goes out in the byte order of the host.
void put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
} // namespace

// ------------------------------------------------------------------ Record

BdaeWriter::Record BdaeWriter::Record::operator[](uint32_t i) const
{
    // The index is not compared with the element count. A too large i gives a place in whatever
    // follows the array, and a write there throws only once it passes the end of all data.
    return Record(W, Off + i * Stride, Stride);
}

BdaeWriter::Record BdaeWriter::Record::at(uint32_t byteOffset) const
{
    // The stride is carried over, so indexing the result still steps by the element size of the
    // original record.
    return Record(W, Off + byteOffset, Stride);
}

// Every field write comes through here. The returned pointer is good only until the next add() or
// string(), either of which may move the buffer, so it is fetched anew for each write.
uint8_t* BdaeWriter::Record::place(uint32_t off, uint32_t bytes) const
{
    // The sum is made in 64 bits so that large offsets cannot wrap past the check. The limit is
    // the end of all data, not of this record: an offset too large for the record can still
    // overwrite its neighbour. A null record throws here too.
    if (!W || static_cast<uint64_t>(Off) + off + bytes > W->Data.size())
        throw std::out_of_range("BdaeWriter: field outside the records");
    return W->Data.data() + Off + off;
}

const BdaeWriter::Record& BdaeWriter::Record::u8(uint32_t off, uint8_t v) const
{
    *place(off, 1) = v;
    return *this;
}

const BdaeWriter::Record& BdaeWriter::Record::s8(uint32_t off, int8_t v) const
{
    return u8(off, static_cast<uint8_t>(v));
}

const BdaeWriter::Record& BdaeWriter::Record::u16(uint32_t off, uint16_t v) const
{
    std::memcpy(place(off, 2), &v, 2);
    return *this;
}

const BdaeWriter::Record& BdaeWriter::Record::u32(uint32_t off, uint32_t v) const
{
    put32(place(off, 4), v);
    return *this;
}

const BdaeWriter::Record& BdaeWriter::Record::s32(uint32_t off, int32_t v) const
{
    return u32(off, static_cast<uint32_t>(v));
}

const BdaeWriter::Record& BdaeWriter::Record::f32(uint32_t off, float v) const
{
    std::memcpy(place(off, 4), &v, 4);
    return *this;
}

const BdaeWriter::Record& BdaeWriter::Record::f32s(uint32_t off, std::initializer_list<float> v) const
{
    // The values are written one after another, so the list length alone decides how many bytes
    // are touched: four floats at 0x18 fill 0x18 to 0x27.
    for (float x : v)
    {
        f32(off, x);
        off += 4;
    }
    return *this;
}

const BdaeWriter::Record& BdaeWriter::Record::bytes(uint32_t off,
                                                    std::initializer_list<uint8_t> v) const
{
    for (uint8_t b : v)
        u8(off++, b);
    return *this;
}

const BdaeWriter::Record& BdaeWriter::Record::ptr(uint32_t off, const Record& target) const
{
    // This write comes first for its bounds and null check, so W is not used and no slot is noted
    // for a bad place. The zero remains as a placeholder until bytes() patches its own output.
    u32(off, 0);
    // Slots holds one target per slot, so setting a pointer again replaces the old target, and a
    // null target takes the slot off the relocation list. Only the target's offset is kept, so the
    // target must come from the same writer.
    if (target.isNull())
        W->Slots.erase(Off + off);
    else
        W->Slots[Off + off] = target.Off;
    return *this;
}

const BdaeWriter::Record& BdaeWriter::Record::str(uint32_t off, const char* text) const
{
    // Checks the slot before the text is appended: a bad offset throws without leaving an unused
    // string in the data, and a null record throws before W is used.
    place(off, 4);
    return ptr(off, W->string(text));
}

BdaeWriter::Record BdaeWriter::Record::vec(uint32_t off, uint32_t count, uint32_t stride) const
{
    // The count goes at off and the pointer at off + 4. For example, vec(0x34, 3, 72) writes 3 at
    // 0x34, adds 216 zeroed bytes and points 0x38 at them.
    s32(off, static_cast<int32_t>(count));
    // With count 0 the caller gets a null record back, and writing a field to it throws, so loops
    // over the elements must not run in that case.
    Record elements = count ? W->add(stride, count) : Record();
    ptr(off + 4, elements);
    return elements;
}

namespace
{
//! A vector field of 4-byte elements, each written by put(list, offset, value).
template <class T, class Put>
BdaeWriter::Record listOf(const BdaeWriter::Record& owner, uint32_t off, std::initializer_list<T> values, Put put)
{
    // The whole array is reserved before the first put, so texts added by put land behind it and
    // the elements stay contiguous. For an empty list the record is null and the loop does not
    // run.
    BdaeWriter::Record list = owner.vec(off, static_cast<uint32_t>(values.size()), 4);
    uint32_t i = 0;
    for (const T& v : values)
        put(list, 4 * i++, v);
    return list;
}
} // namespace

BdaeWriter::Record BdaeWriter::Record::strings(uint32_t off, std::initializer_list<const char*> texts) const
{
    return listOf(*this, off, texts, [](const Record& l, uint32_t at, const char* t) { l.str(at, t); });
}

BdaeWriter::Record BdaeWriter::Record::words(uint32_t off, std::initializer_list<int32_t> values) const
{
    return listOf(*this, off, values, [](const Record& l, uint32_t at, int32_t v) { l.s32(at, v); });
}

BdaeWriter::Record BdaeWriter::Record::floats(uint32_t off, std::initializer_list<float> values) const
{
    return listOf(*this, off, values, [](const Record& l, uint32_t at, float v) { l.f32(at, v); });
}

// -------------------------------------------------------------- BdaeWriter

BdaeWriter::Record BdaeWriter::root()
{
    // A record given to setRoot() is returned as it is, without a version text being added. After
    // setRoot() with a null record, the next call here makes a new root.
    if (RootRecord.isNull())
    {
        RootRecord = add(bdae::Size::Root);
        RootRecord.str(bdae::Root::Version, bdae::Version);
    }
    return RootRecord;
}

BdaeWriter::Record BdaeWriter::library(uint32_t rootField, uint32_t count)
{
    // Ties each vector field of the root to its element size, so callers cannot pass a wrong
    // stride. A new library kind needs a row here.
    static const struct
    {
        uint32_t field, stride;
    } strides[] = {
        {bdae::Root::Animations, bdae::Size::Animation},
        {bdae::Root::Clips, bdae::Size::AnimationClip},
        {bdae::Root::Cameras, bdae::Size::Camera},
        {bdae::Root::Lights, bdae::Size::Light},
        {bdae::Root::Images, bdae::Size::Image},
        {bdae::Root::Effects, bdae::Size::Effect},
        {bdae::Root::Materials, bdae::Size::Material},
        {bdae::Root::Geometries, bdae::Size::Geometry},
        {bdae::Root::Controllers, bdae::Size::Controller},
        {bdae::Root::Emitters, bdae::Size::Emitter},
        {bdae::Root::Forces, bdae::Size::Force},
        {bdae::Root::VisualScenes, bdae::Size::VisualScene},
        {bdae::Root::Scene, bdae::Size::Instance},
    };
    for (const auto& s : strides)
        if (s.field == rootField)
            return root().vec(rootField, count, s.stride);
    // Reached for root fields that are not in the table, such as Version or TriggeredEvents, which
    // are not vectors.
    throw std::invalid_argument("BdaeWriter: not a library field of the root");
}

BdaeWriter::Record BdaeWriter::nodes(const Record& owner, uint32_t field,
                                     std::initializer_list<const char*> uids)
{
    Record list = owner.vec(field, static_cast<uint32_t>(uids.size()), bdae::Size::Node);
    uint32_t i = 0;
    for (const char* uid : uids)
    {
        // The uid text is stored twice, once for each pointer. Position is left at the zeros that
        // add() supplies; rotation and scale need explicit values because all zeros is neither an
        // identity quaternion nor a unit scale.
        list[i++]
            .str(bdae::Node::Uid, uid)
            .str(bdae::Node::Name, uid)
            .f32s(bdae::Node::Rotation, {0, 0, 0, 1})
            .f32s(bdae::Node::Scale, {1, 1, 1});
    }
    return list;
}

BdaeWriter::Record BdaeWriter::instance(const Record& entry, int32_t type, const char* url)
{
    // Types without a case below get the 8-byte record, which has room for the File and Url words
    // only. Calling bindings() on such a record would write at byte 12, into whatever lies behind
    // it.
    uint32_t size = bdae::Size::InstancePlain;
    if (type == bdae::Instance::Geometry)
        size = bdae::Size::InstanceGeometry;
    else if (type == bdae::Instance::Controller)
        size = bdae::Size::InstanceController;
    else if (type == bdae::Instance::Emitter)
        size = bdae::Size::InstanceEmitter;
    Record record = add(size);
    record.str(bdae::Instance::Url, url);
    entry.s32(bdae::Instance::Type, type).ptr(bdae::Instance::Record, record);
    return record;
}

// Changes the handle only; the former root's bytes stay in the data. With a null record bytes()
// leaves the root field 0 and the table has one entry fewer.
void BdaeWriter::setRoot(const Record& r) { RootRecord = r; }

BdaeWriter::Record BdaeWriter::visualScene(const Record& scene, const char* id, const char* name,
                                           std::initializer_list<const char*> uids)
{
    scene.str(bdae::VisualScene::Id, id).str(bdae::VisualScene::Name, name);
    return nodes(scene, bdae::VisualScene::Nodes, uids);
}

BdaeWriter::Record BdaeWriter::instances(const Record& node, uint32_t count)
{
    return node.vec(bdae::Node::Instances, count, bdae::Size::Instance);
}

void BdaeWriter::camera(const Record& camera, const char* id, bool orthographic, float xfov, float aspect,
                        const char* target)
{
    camera.str(bdae::Camera::Id, id)
        .s32(bdae::Camera::Orthographic, orthographic ? 1 : 0)
        .f32(bdae::Camera::XFov, xfov)
        .f32(bdae::Camera::Aspect, aspect)
        .str(bdae::Camera::Target, target);
}

void BdaeWriter::light(const Record& light, const char* id, int32_t kind, std::initializer_list<uint8_t> rgba,
                       float intensity, std::initializer_list<float> parameters)
{
    light.str(bdae::Light::Id, id)
        .s32(bdae::Light::Kind, kind)
        .bytes(bdae::Light::Color, rgba)
        .f32(bdae::Light::Intensity, intensity);
    // No length is stored with the block, and without parameters the pointer stays 0.
    if (parameters.size())
    {
        Record block = add(4 * static_cast<uint32_t>(parameters.size()));
        block.f32s(0, parameters);
        light.ptr(bdae::Light::Parameters, block);
    }
}

void BdaeWriter::force(const Record& force, const char* id, int32_t type)
{
    force.str(bdae::Force::Id, id).s32(bdae::Force::Type, type);
}

BdaeWriter::Record BdaeWriter::blob(const Bytes& bytes)
{
    // Empty input still takes 4 zero bytes, so the result is a record with a place of its own.
    // Callers that want a null pointer for no data must test for that themselves, as
    // geometrySeparate() and meshBuffer() do.
    Record r = add(static_cast<uint32_t>(bytes.size() ? bytes.size() : 4));
    if (!bytes.empty())
        std::memcpy(r.place(0, static_cast<uint32_t>(bytes.size())), bytes.data(), bytes.size());
    return r;
}

BdaeWriter::Record BdaeWriter::geometrySeparate(const Record& geometry, const char* id,
                                                const std::vector<SourceData>& sources)
{
    geometry.str(bdae::Geometry::Id, id);
    Record list = add(bdae::Size::MeshSource, static_cast<uint32_t>(sources.size()));
    // blob() grows the buffer in the middle of this chain. That works because list holds an offset
    // and each write looks up its address again.
    for (uint32_t i = 0; i < sources.size(); ++i)
        list[i]
            .s32(bdae::MeshSource::Type, sources[i].type)
            .s32(bdae::MeshSource::Count, sources[i].count)
            .ptr(bdae::MeshSource::Data, sources[i].data.empty() ? Record() : blob(sources[i].data));
    // The mesh is embedded in the geometry at byte 8, not pointed to, so its Data pointer lands at
    // geometry byte 16. Layout 0 stands for separate sources, 1 for the interleaved block.
    geometry.at(bdae::Geometry::Mesh).s32(bdae::Mesh::Layout, 0).ptr(bdae::Mesh::Data, list);
    return list;
}

BdaeWriter::Record BdaeWriter::geometryInterleaved(const Record& geometry, const char* id, uint32_t stride,
                                                   int32_t vertexCount, const std::vector<uint32_t>& offsets,
                                                   const std::vector<int32_t>& types, const Bytes& vertices)
{
    geometry.str(bdae::Geometry::Id, id);
    // The 32 bytes are the stride at 0, the offsets vector at 4, the types vector at 12, the
    // quantisation vector at 20 and the vertex pointer at 28. The vector at 20 stays empty unless
    // quantization() is called.
    Record block = add(bdae::Size::MeshVertexBlock);
    block.u32(0, stride);
    Record o = block.vec(4, static_cast<uint32_t>(offsets.size()), 4);
    // Offsets and types are parallel arrays, one entry per source, but their lengths are stored
    // separately and not compared.
    for (uint32_t i = 0; i < offsets.size(); ++i)
        o.u32(4 * i, offsets[i]);
    Record t = block.vec(12, static_cast<uint32_t>(types.size()), 4);
    for (uint32_t i = 0; i < types.size(); ++i)
        t.s32(4 * i, types[i]);
    block.ptr(28, blob(vertices));
    geometry.at(bdae::Geometry::Mesh)
        .s32(bdae::Mesh::Layout, 1)
        .s32(bdae::Mesh::VertexCount, vertexCount)
        .ptr(bdae::Mesh::Data, block);
    return block;
}

// The block must be the one geometryInterleaved() returned, since the vector is written at its
// byte 20.
void BdaeWriter::quantization(const Record& block, const std::vector<std::vector<float>>& scaleOffset)
{
    Record list = block.vec(20, static_cast<uint32_t>(scaleOffset.size()), 4);
    for (uint32_t i = 0; i < scaleOffset.size(); ++i)
    {
        // The entry keeps its zero pointer, so later entries still line up with their source
        // numbers.
        if (scaleOffset[i].empty())
            continue;
        Record q = add(bdae::Size::MeshQuantization);
        // Fewer than six values leave the rest 0; values past the sixth are ignored.
        for (uint32_t k = 0; k < 6 && k < scaleOffset[i].size(); ++k)
            q.f32(4 * k, scaleOffset[i][k]);
        list.ptr(4 * i, q);
    }
}

BdaeWriter::Record BdaeWriter::meshBuffers(const Record& geometry, uint32_t count)
{
    return geometry.vec(bdae::Geometry::Buffers, count, bdae::Size::MeshBuffer);
}

void BdaeWriter::meshBuffer(const Record& buffer, int8_t position, int8_t normal, int8_t texCoord0,
                            int8_t texCoord1, int8_t color0, const std::vector<uint16_t>& indices)
{
    // A source index of -1 is stored as the byte 0xFF. IndexCount counts indices, not bytes.
    buffer.s8(bdae::MeshBuffer::Position, position)
        .s8(bdae::MeshBuffer::Normal, normal)
        .s8(bdae::MeshBuffer::TexCoord0, texCoord0)
        .s8(bdae::MeshBuffer::TexCoord1, texCoord1)
        .s8(bdae::MeshBuffer::Color0, color0)
        .u32(bdae::MeshBuffer::IndexCount, static_cast<uint32_t>(indices.size()));
    if (!indices.empty())
    {
        // Two bytes per index: 3 indices make a 6-byte blob, and the next add() pads up to the
        // 4-byte boundary.
        Bytes b(indices.size() * 2);
        std::memcpy(b.data(), indices.data(), b.size());
        buffer.ptr(bdae::MeshBuffer::Indices, blob(b));
    }
}

BdaeWriter::Record BdaeWriter::bindings(const Record& instance, std::initializer_list<int32_t> materials)
{
    return bindings(instance, std::vector<int32_t>(materials));
}

BdaeWriter::Record BdaeWriter::bindings(const Record& instance, const std::vector<int32_t>& materials)
{
    // The count goes to byte 12 of the instance record and the pointer to byte 16. Calling this
    // again for the same instance replaces the vector; the old one stays in the data unreferenced.
    Record list = instance.vec(bdae::Instance::Materials, static_cast<uint32_t>(materials.size()),
                               bdae::Size::InstanceMaterial);
    for (uint32_t i = 0; i < materials.size(); ++i)
        list[i].s32(bdae::InstanceMaterial::Index, materials[i]);
    return list;
}

void BdaeWriter::emitter(const Record& emitter, const char* id) { emitter.str(0, id); }

void BdaeWriter::image(const Record& image, const char* id, const char* fileName)
{
    image.str(bdae::Image::Id, id).str(bdae::Image::FileName, fileName);
}

BdaeWriter::Record BdaeWriter::imageList(const Record& image, const char* id,
                                         std::initializer_list<int32_t> keyTimes,
                                         std::initializer_list<const char*> frameNames)
{
    image.str(bdae::Image::Id, id).s32(bdae::Image::Animated, 1);
    Record list = add(bdae::Size::ImageList);
    image.ptr(bdae::Image::ImageList, list);
    // The animation is embedded: 4 bytes in front of it plus its 32 make up the 36-byte list
    // record. The Animation and Source offsets therefore apply from this place on.
    Record a = list.at(bdae::ImageList::Animation);
    a.str(bdae::Animation::Id, id);
    Record sources = a.vec(bdae::Animation::Sources, 3, bdae::Size::Source);
    source(sources[0], keyTimes);
    const uint32_t frames = static_cast<uint32_t>(frameNames.size());
    // Reserves the words without filling them, so this source has as many elements as there are
    // frame names. The number of key times is not compared with it.
    sources[1].vec(bdae::Source::Count, frames, 4);
    sources[2].strings(bdae::Source::Count, frameNames);
    // Interpolation 0, with the key times from source 0 and the values from source 1. Source 2
    // with the names is not referred to by the sampler.
    sampler(a.vec(bdae::Animation::Samplers, 1, bdae::Size::Sampler), 0, 0, 1);
    return list;
}

void BdaeWriter::material(const Record& material, const char* id, int32_t effect, int32_t image0,
                          int32_t image1)
{
    material.str(bdae::Material::Id, id)
        .index(bdae::Material::Effect, effect)
        .index(bdae::Material::Image0, image0)
        .index(bdae::Material::Image1, image1);
}

void BdaeWriter::effectColor(const Record& effect, uint32_t channel, std::initializer_list<uint8_t> rgba)
{
    // A channel is 8 bytes: a kind byte, 0 for colour or 1 for a texture list, and a pointer 4
    // bytes on. For Diffuse that is bytes 16 and 20. The colour block is the last thing in the
    // data here, so a fifth colour byte throws.
    Record color = add(4);
    color.bytes(0, rgba);
    effect.u8(channel, 0).ptr(channel + 4, color);
}

BdaeWriter::Record BdaeWriter::effectTextures(const Record& effect, uint32_t channel,
                                              std::initializer_list<int32_t> samplers)
{
    // The list record is itself a vector field, {count, pointer}, so the channel reaches its
    // entries through two pointers.
    Record list = add(8);
    Record entries = list.vec(0, static_cast<uint32_t>(samplers.size()), bdae::Size::TextureListEntry);
    uint32_t i = 0;
    for (int32_t s : samplers)
        entries[i++].index(0, s);
    effect.u8(channel, 1).ptr(channel + 4, list);
    return entries;
}

void BdaeWriter::effectSamplers(const Record& effect, std::initializer_list<int32_t> surfaces,
                                std::initializer_list<int32_t> images)
{
    // Textures resolve in two steps. With surfaces {1, 0} and images {5, 7}, sampler 0 names
    // surface 1, which names image 7.
    effect.words(bdae::Effect::Samplers, surfaces);
    effect.words(bdae::Effect::Surfaces, images);
}

BdaeWriter::Record BdaeWriter::skin(const Record& controller, const char* id, const char* source,
                                    const SkinData& data)
{
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Record k = add(bdae::Size::Skin);
    // The controller's type code tells what Data points to: 0 a skin, 1 a morph, 2 a modular skin.
    // It must match the record made here.
    controller.s32(bdae::Controller::Type, 0).str(bdae::Controller::Id, id).ptr(bdae::Controller::Data, k);
    k.str(bdae::Skin::Source, source);
    // Missing elements are filled in one by one from the identity, so a bind shape of 12 values
    // gets 0, 0, 0, 1 as its last four.
    for (uint32_t i = 0; i < 16; ++i)
        k.f32(bdae::Skin::BindShape + 4 * i, i < data.bindShape.size() ? data.bindShape[i] : identity[i]);

    const uint32_t joints = static_cast<uint32_t>(data.joints.size());
    Record ids = k.vec(bdae::Skin::Joints, joints, 4);
    for (uint32_t j = 0; j < joints; ++j)
        ids.str(4 * j, data.joints[j].c_str());
    Record binds = k.vec(bdae::Skin::InverseBinds, joints, 64);
    for (uint32_t j = 0; j < joints; ++j)
    {
        // Unlike the bind shape, a matrix that does not have exactly 16 values is replaced as a
        // whole. Joints and matrices therefore always have the same count in the file.
        const bool given = j < data.inverseBinds.size() && data.inverseBinds[j].size() == 16;
        for (uint32_t i = 0; i < 16; ++i)
            binds[j].f32(4 * i, given ? data.inverseBinds[j][i] : identity[i]);
    }
    Record weights = k.vec(bdae::Skin::Weights, static_cast<uint32_t>(data.weights.size()), 4);
    for (uint32_t i = 0; i < data.weights.size(); ++i)
        weights.f32(4 * i, data.weights[i]);
    // One byte per vertex, packed without gaps; the next add() restores the alignment.
    Record counts = k.vec(bdae::Skin::InfluenceCounts, static_cast<uint32_t>(data.influenceCounts.size()), 1);
    for (uint32_t i = 0; i < data.influenceCounts.size(); ++i)
        counts.u8(i, data.influenceCounts[i]);
    // Each pair is two 16-bit halves of a 4-byte element. The influence counts divide this list
    // among the vertices: counts {2, 1} give the first two pairs to vertex 0 and the third to
    // vertex 1. That the counts add up to the number of pairs is left to the caller.
    Record pairs = k.vec(bdae::Skin::Pairs, static_cast<uint32_t>(data.pairs.size()), 4);
    for (uint32_t i = 0; i < data.pairs.size(); ++i)
        pairs[i].u16(0, data.pairs[i].first).u16(2, data.pairs[i].second);
    // 24 bytes are six floats. A box with fewer values keeps zeros for the rest, and extra values
    // are dropped.
    Record boxes = k.vec(bdae::Skin::JointBoxes, static_cast<uint32_t>(data.jointBoxes.size()), 24);
    for (uint32_t j = 0; j < data.jointBoxes.size(); ++j)
        for (uint32_t i = 0; i < 6 && i < data.jointBoxes[j].size(); ++i)
            boxes[j].f32(4 * i, data.jointBoxes[j][i]);
    return k;
}

BdaeWriter::Record BdaeWriter::morph(const Record& controller, const char* id, const char* source,
                                     std::initializer_list<int32_t> targets, std::initializer_list<float> weights)
{
    Record m = add(bdae::Size::Morph);
    controller.s32(bdae::Controller::Type, 1).str(bdae::Controller::Id, id).ptr(bdae::Controller::Data, m);
    m.str(bdae::Morph::Source, source);
    // Targets and weights are separate vectors, each with its own count; nothing here makes the
    // lengths agree.
    m.words(bdae::Morph::Targets, targets);
    m.floats(bdae::Morph::Weights, weights);
    return m;
}

BdaeWriter::Record BdaeWriter::modularSkin(const Record& controller, const char* id,
                                           const std::vector<Module>& modules)
{
    Record m = add(bdae::Size::ModularSkin);
    controller.s32(bdae::Controller::Type, 2).str(bdae::Controller::Id, id).ptr(bdae::Controller::Data, m);
    const uint32_t count = static_cast<uint32_t>(modules.size());
    m.s32(bdae::ModularSkin::Count, static_cast<int32_t>(count));
    // The instance records are laid out in one array, without the {type, record} entries that
    // instance() fills.
    Record list = count ? add(bdae::Size::InstanceController, count) : Record();
    m.ptr(bdae::ModularSkin::Modules, list);
    for (uint32_t i = 0; i < count; ++i)
    {
        // A null url leaves the slot's pointer 0, while an empty text still gets a pointer to a
        // lone NUL. The record is kept in both cases, so module numbers do not shift.
        if (modules[i].url)
            list[i].str(bdae::Instance::Url, modules[i].url);
        bindings(list[i], modules[i].materials);
    }
    return list;
}

BdaeWriter::Record BdaeWriter::clips(const std::vector<Clip>& clips)
{
    Record list = library(bdae::Root::Clips, static_cast<uint32_t>(clips.size()));
    for (uint32_t i = 0; i < clips.size(); ++i)
        list[i]
            .str(bdae::AnimationClip::Name, clips[i].name)
            .s32(bdae::AnimationClip::Start, clips[i].start)
            .s32(bdae::AnimationClip::End, clips[i].end);
    return list;
}

BdaeWriter::Record BdaeWriter::triggeredEvents(const std::vector<int32_t>& times, const std::vector<uint32_t>& values)
{
    const Record owner = root(); // made first: the values stay the last bytes
    Record table = add(bdae::Size::TriggeredEvents);
    table.s32(bdae::TriggeredEvents::Count, static_cast<int32_t>(times.size()));
    if (!times.empty())
    {
        Record t = add(4, static_cast<uint32_t>(times.size()));
        for (uint32_t i = 0; i < times.size(); ++i)
            t.s32(4 * i, times[i]);
        table.ptr(bdae::TriggeredEvents::Times, t);
    }
    if (!values.empty())
    {
        Record v = add(4, static_cast<uint32_t>(values.size()));
        for (uint32_t i = 0; i < values.size(); ++i)
            v.u32(4 * i, values[i]);
        table.ptr(bdae::TriggeredEvents::Values, v);
    }
    // This fills a slot the root already has and appends nothing, so the values remain at the end.
    owner.ptr(bdae::Root::TriggeredEvents, table);
    return table;
}

void BdaeWriter::animation(const Record& animation, const char* id, const char* target, int32_t type,
                           uint8_t subIndex)
{
    animation.str(bdae::Animation::Id, id);
    // vec() returns the array of one, which is also its first element, so the channel's fields can
    // be chained straight on.
    animation.vec(bdae::Animation::Channels, 1, bdae::Size::Channel)
        .str(bdae::Channel::Target, target)
        .s32(bdae::Channel::Type, type)
        .u8(bdae::Channel::SubIndex, subIndex);
}

void BdaeWriter::source(const Record& source, std::initializer_list<int32_t> words)
{
    source.words(bdae::Source::Count, words);
}

void BdaeWriter::sourceFloats(const Record& source, std::initializer_list<float> values)
{
    source.floats(bdae::Source::Count, values);
}

void BdaeWriter::sampler(const Record& sampler, int32_t interpolation, int32_t keyTimes, int32_t keyValues,
                         int32_t optional0, int32_t optional1)
{
    sampler.s32(bdae::Sampler::Interpolation, interpolation)
        .index(bdae::Sampler::KeyTimes, keyTimes)
        .index(bdae::Sampler::KeyValues, keyValues)
        .index(bdae::Sampler::Optional, optional0)
        .index(bdae::Sampler::Optional + 4, optional1);
}

BdaeWriter::Record BdaeWriter::add(uint32_t size, uint32_t count)
{
    // Texts are appended without padding, so the end may be at any byte: with 13 bytes in the data
    // the record starts at 16, and the gap is filled with zeros.
    const uint32_t at = align4(static_cast<uint32_t>(Data.size()));
    // Multiplied in 64 bits, so that a huge size and count reach the limit check instead of
    // wrapping to a small number.
    const uint64_t bytes = static_cast<uint64_t>(size) * count;
    if (at + bytes > 0x7FFFFFFFu)
        throw std::length_error("BdaeWriter: file too large");
    // May move the buffer: raw pointers into it become invalid, Records do not. With count 0
    // nothing but padding is added, and the record returned marks the end of the data.
    Data.resize(at + bytes, 0);
    return Record(this, at, size);
}

BdaeWriter::Record BdaeWriter::string(const char* text)
{
    // The terminating NUL is counted and copied. text must not be null, nor point into this
    // writer's own buffer, which the insertion may move.
    const uint32_t length = static_cast<uint32_t>(std::strlen(text)) + 1;
    const uint32_t at = static_cast<uint32_t>(Data.size());
    Data.insert(Data.end(), text, text + length);
    return Record(this, at, length);
}

uint32_t BdaeWriter::entryCount() const
{
    // One entry per pointer slot, one for the header's root field if there is a root, and one for
    // the table field. Five slots and a root make 7; with neither slots nor root the table is
    // empty.
    const uint32_t slots = static_cast<uint32_t>(Slots.size()) + (RootRecord.isNull() ? 0 : 1);
    return slots ? slots + 1 : 0;
}

uint32_t BdaeWriter::dataBase() const
{
    // With the table in front, every new pointer slot moves the records 4 bytes further on. A
    // fileOffset() taken before the last pointer is set no longer matches the file.
    return TableAtEnd ? HeaderSize : HeaderSize + 4 * entryCount();
}

uint32_t BdaeWriter::tablePosition() const
{
    return TableAtEnd ? HeaderSize + align4(static_cast<uint32_t>(Data.size())) : HeaderSize;
}

uint32_t BdaeWriter::fileOffset(const Record& r) const { return dataBase() + r.Off; }

std::vector<uint8_t> BdaeWriter::bytes() const
{
    const uint32_t count = entryCount();
    const uint32_t base = dataBase();
    const uint32_t table = tablePosition();
    const uint32_t records = align4(static_cast<uint32_t>(Data.size()));
    // Both layouts have the same size. With 3 entries and 10 bytes of data it is 32 + 12 + 12 =
    // 56.
    std::vector<uint8_t> out(HeaderSize + 4 * count + records, 0);

    uint8_t* h = out.data();
    std::memcpy(h, "BRES", 4);
    std::memcpy(h + 6, &Flags, 2);
    put32(h + 8, table);
    put32(h + 16, count);
    put32(h + TableField, table);

    // The data must be copied before the slots are patched, or the copy would put the zero
    // placeholders back. Only the output is patched, so bytes() can be called again after further
    // changes.
    std::memcpy(out.data() + base, Data.data(), Data.size());
    // The entries collected must number exactly what entryCount() returned, since the table's
    // space was sized by it. A new kind of relocated field has to be added in both places.
    std::vector<uint32_t> entries;
    if (count)
        entries.push_back(TableField);
    if (!RootRecord.isNull())
    {
        put32(h + RootField, fileOffset(RootRecord));
        entries.push_back(RootField);
    }
    for (const auto& slot : Slots)
    {
        // The slot receives the target's file offset, and the table receives the slot's own. With
        // base 44, a slot at 8 and a target at 16, the value 60 is written at 52 and 52 is listed.
        // The map yields the slots in ascending order.
        put32(out.data() + base + slot.first, base + slot.second);
        entries.push_back(base + slot.first);
    }
    for (uint32_t i = 0; i < count; ++i)
        put32(out.data() + table + 4 * i, entries[i]);
    return out;
}

} // namespace formats
} // namespace velmora
