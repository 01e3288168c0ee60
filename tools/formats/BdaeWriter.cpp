#include "BdaeWriter.h"

#include <cstring>
#include <stdexcept>

namespace velmora
{
namespace formats
{
namespace
{
const uint32_t HeaderSize = 32;
const uint32_t TableField = 20;
const uint32_t RootField = 28;

uint32_t align4(uint32_t n) { return (n + 3u) & ~3u; }

void put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
} // namespace

// ------------------------------------------------------------------ Record

BdaeWriter::Record BdaeWriter::Record::operator[](uint32_t i) const
{
    return Record(W, Off + i * Stride, Stride);
}

BdaeWriter::Record BdaeWriter::Record::at(uint32_t byteOffset) const
{
    return Record(W, Off + byteOffset, Stride);
}

uint8_t* BdaeWriter::Record::place(uint32_t off, uint32_t bytes) const
{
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
    u32(off, 0);
    if (target.isNull())
        W->Slots.erase(Off + off);
    else
        W->Slots[Off + off] = target.Off;
    return *this;
}

const BdaeWriter::Record& BdaeWriter::Record::str(uint32_t off, const char* text) const
{
    place(off, 4);
    return ptr(off, W->string(text));
}

BdaeWriter::Record BdaeWriter::Record::vec(uint32_t off, uint32_t count, uint32_t stride) const
{
    s32(off, static_cast<int32_t>(count));
    Record elements = count ? W->add(stride, count) : Record();
    ptr(off + 4, elements);
    return elements;
}

BdaeWriter::Record BdaeWriter::Record::strings(uint32_t off,
                                               std::initializer_list<const char*> texts) const
{
    Record list = vec(off, static_cast<uint32_t>(texts.size()), 4);
    uint32_t i = 0;
    for (const char* t : texts)
        list.str(4 * i++, t);
    return list;
}

// -------------------------------------------------------------- BdaeWriter

BdaeWriter::Record BdaeWriter::root()
{
    if (RootRecord.isNull())
    {
        RootRecord = add(bdae::Size::Root);
        RootRecord.str(bdae::Root::Version, bdae::Version);
    }
    return RootRecord;
}

BdaeWriter::Record BdaeWriter::library(uint32_t rootField, uint32_t count)
{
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
    throw std::invalid_argument("BdaeWriter: not a library field of the root");
}

BdaeWriter::Record BdaeWriter::nodes(const Record& owner, uint32_t field,
                                     std::initializer_list<const char*> uids)
{
    Record list = owner.vec(field, static_cast<uint32_t>(uids.size()), bdae::Size::Node);
    uint32_t i = 0;
    for (const char* uid : uids)
    {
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

void BdaeWriter::setRoot(const Record& r) { RootRecord = r; }

BdaeWriter::Record BdaeWriter::add(uint32_t size, uint32_t count)
{
    const uint32_t at = align4(static_cast<uint32_t>(Data.size()));
    const uint64_t bytes = static_cast<uint64_t>(size) * count;
    if (at + bytes > 0x7FFFFFFFu)
        throw std::length_error("BdaeWriter: file too large");
    Data.resize(at + bytes, 0);
    return Record(this, at, size);
}

BdaeWriter::Record BdaeWriter::string(const char* text)
{
    const uint32_t length = static_cast<uint32_t>(std::strlen(text)) + 1;
    const uint32_t at = static_cast<uint32_t>(Data.size());
    Data.insert(Data.end(), text, text + length);
    return Record(this, at, length);
}

uint32_t BdaeWriter::entryCount() const
{
    const uint32_t slots = static_cast<uint32_t>(Slots.size()) + (RootRecord.isNull() ? 0 : 1);
    return slots ? slots + 1 : 0;
}

uint32_t BdaeWriter::dataBase() const
{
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
    std::vector<uint8_t> out(HeaderSize + 4 * count + records, 0);

    uint8_t* h = out.data();
    std::memcpy(h, "BRES", 4);
    std::memcpy(h + 6, &Flags, 2);
    put32(h + 8, table);
    put32(h + 16, count);
    put32(h + TableField, table);

    std::memcpy(out.data() + base, Data.data(), Data.size());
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
        put32(out.data() + base + slot.first, base + slot.second);
        entries.push_back(base + slot.first);
    }
    for (uint32_t i = 0; i < count; ++i)
        put32(out.data() + table + 4 * i, entries[i]);
    return out;
}

} // namespace formats
} // namespace velmora
