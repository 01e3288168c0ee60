/*
 * Flattens typed key times and values to raw bytes and stores them as animation records through a
 * BdaeWriter. Each record written from a spec gets two parallel sources, joined by one sampler.
 * The list writer sends its specs through the single-record writer, while the image-list writer
 * only adds a channel to the animation inside its list record.
 */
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
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!values.empty())
        std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

//! A source {count, data} holding bytes (padded to whole words).
void source(BdaeWriter& w, const BdaeWriter::Record& s, int32_t count, const std::vector<uint8_t>& bytes)
{
    // Counts keys, not bytes: two position keys take 24 value bytes but count as 2.
    s.s32(Source::Count, count);
    if (bytes.empty())
        return;
    const BdaeWriter::Record data = w.add(static_cast<uint32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i)
        data.u8(static_cast<uint32_t>(i), bytes[i]);
    s.ptr(Source::Data, data);
}
} // namespace

std::vector<uint8_t> floatKeys(const std::vector<float>& values) { return pack(values); }
std::vector<uint8_t> byteKeys(const std::vector<uint8_t>& values) { return values; }
std::vector<uint8_t> wordKeys(const std::vector<uint32_t>& values) { return pack(values); }

void writeAnimation(BdaeWriter& w, const BdaeWriter::Record& a, const AnimationSpec& spec)
{
    w.animation(a, spec.id.c_str(), spec.target, spec.type, spec.subIndex);
    // Both sources share this count, so spec.values must hold data for exactly as many keys as
    // there are times.
    const int32_t keys = static_cast<int32_t>(spec.times.size());
    const BdaeWriter::Record sources = a.vec(Animation::Sources, 2, Size::Source);
    source(w, sources[0], keys, pack(spec.times));
    source(w, sources[1], keys, spec.values);
    // 0 and 1 index the sources above: times in, values out.
    w.sampler(a.vec(Animation::Samplers, 1, Size::Sampler), spec.interpolation, 0, 1);
}

BdaeWriter::Record writeAnimations(BdaeWriter& w, const std::vector<AnimationSpec>& specs)
{
    const BdaeWriter::Record library =
        w.root().vec(Root::Animations, static_cast<uint32_t>(specs.size()), Size::Animation);
    for (size_t i = 0; i < specs.size(); ++i)
    {
        AnimationSpec spec = specs[i];
        // The number is the list position, so a named spec followed by a default one gives
        // "anim1".
        if (spec.id == AnimationSpec().id)
            spec.id += std::to_string(i);
        writeAnimation(w, library[static_cast<uint32_t>(i)], spec);
    }
    return library;
}

BdaeWriter::Record writeImageList(BdaeWriter& w, const BdaeWriter::Record& im, const char* id,
                                  std::initializer_list<int32_t> keyTimes,
                                  std::initializer_list<const char*> frameNames)
{
    const BdaeWriter::Record a = w.imageList(im, id, keyTimes, frameNames).at(ImageList::Animation);
    w.animation(a, id, id, ChannelType::ImageFileList);
    return a;
}
} // namespace bdae
} // namespace formats
} // namespace velmora
