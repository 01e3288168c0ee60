#include "BdaeAnimation.h"

#include <cstring>

namespace velmora
{
namespace formats
{
namespace bdae
{
namespace
{
template <class T>
std::vector<uint8_t> pack(const std::vector<T>& values)
{
    std::vector<uint8_t> bytes(values.size() * sizeof(T));
    if (!values.empty())
        std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

//! A source {count, data} holding bytes (padded to whole words).
void source(BdaeWriter& w, const BdaeWriter::Record& s, int32_t count, const std::vector<uint8_t>& bytes)
{
    s.s32(Source::Count, count);
    if (bytes.empty())
        return;
    const BdaeWriter::Record data = w.add(static_cast<uint32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i)
        data.u8(static_cast<uint32_t>(i), bytes[i]);
    s.ptr(Source::Data, data);
}
//! The animation with sourceCount sources, of which the first two are filled
//! from spec; returns the sources.
BdaeWriter::Record animation(BdaeWriter& w, const BdaeWriter::Record& a, const AnimationSpec& spec,
                             uint32_t sourceCount)
{
    a.str(Animation::Id, spec.id.c_str());
    const int32_t keys = static_cast<int32_t>(spec.times.size());
    const BdaeWriter::Record sources = a.vec(Animation::Sources, sourceCount, Size::Source);
    source(w, sources[0], keys, pack(spec.times));
    source(w, sources[1], keys, spec.values);
    a.vec(Animation::Samplers, 1, Size::Sampler)
        .s32(Sampler::Interpolation, spec.interpolation)
        .index(Sampler::KeyTimes, 0)
        .index(Sampler::KeyValues, 1)
        .index(Sampler::Optional, -1)
        .index(Sampler::Optional + 4, -1);
    a.vec(Animation::Channels, 1, Size::Channel)
        .str(Channel::Target, spec.target)
        .s32(Channel::Type, spec.type)
        .u8(Channel::SubIndex, spec.subIndex);
    return sources;
}
} // namespace

std::vector<uint8_t> floatKeys(const std::vector<float>& values) { return pack(values); }
std::vector<uint8_t> byteKeys(const std::vector<uint8_t>& values) { return values; }
std::vector<uint8_t> wordKeys(const std::vector<uint32_t>& values) { return pack(values); }

void writeAnimation(BdaeWriter& w, const BdaeWriter::Record& a, const AnimationSpec& spec)
{
    animation(w, a, spec, 2);
}

BdaeWriter::Record writeAnimations(BdaeWriter& w, const std::vector<AnimationSpec>& specs)
{
    const BdaeWriter::Record library =
        w.root().vec(Root::Animations, static_cast<uint32_t>(specs.size()), Size::Animation);
    for (size_t i = 0; i < specs.size(); ++i)
    {
        AnimationSpec spec = specs[i];
        if (spec.id == AnimationSpec().id)
            spec.id += std::to_string(i);
        writeAnimation(w, library[static_cast<uint32_t>(i)], spec);
    }
    return library;
}

BdaeWriter::Record writeImageList(BdaeWriter& w, const BdaeWriter::Record& im, const ImageListSpec& spec)
{
    im.str(Image::Id, spec.id.c_str()).s32(Image::Animated, 1);
    if (!spec.files.empty())
        im.str(Image::FileName, spec.files[0].c_str());
    const BdaeWriter::Record list = w.add(Size::ImageList);
    im.ptr(Image::ImageList, list);

    AnimationSpec keys;
    keys.type = Channel::ImageFileList;
    keys.times = spec.times;
    keys.values = spec.handles.empty() ? std::vector<uint8_t>(spec.times.size() * 4)
                                       : wordKeys(spec.handles);
    keys.target = spec.id.c_str();
    keys.interpolation = 0;
    keys.id = spec.id + "-frames";
    const BdaeWriter::Record a = list.at(4);
    // A third source: the frame file names.
    const BdaeWriter::Record sources = animation(w, a, keys, 3);
    sources[2].s32(Source::Count, static_cast<int32_t>(spec.files.size()));
    if (!spec.files.empty())
    {
        const BdaeWriter::Record names = w.add(4, static_cast<uint32_t>(spec.files.size()));
        for (size_t i = 0; i < spec.files.size(); ++i)
            names.str(static_cast<uint32_t>(i * 4), spec.files[i].c_str());
        sources[2].ptr(Source::Data, names);
    }
    return a;
}
} // namespace bdae
} // namespace formats
} // namespace velmora
