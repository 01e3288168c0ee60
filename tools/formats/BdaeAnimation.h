#ifndef VELMORA_FORMATS_BDAE_ANIMATION_H
#define VELMORA_FORMATS_BDAE_ANIMATION_H

// Animations for scene database fixtures: one SAnimation per channel type
// from typed key times and values (source 0 the times, source 1 the packed
// values, one sampler, one channel), and image lists with their channel.
//
//   bdae::AnimationSpec move{bdae::ChannelType::Position, {0, 100}, bdae::floatKeys({0, 0, 0, 1, 2, 3})};
//   bdae::writeAnimations(w, {move});

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "BdaeWriter.h"

namespace velmora
{
namespace formats
{
namespace bdae
{
namespace ChannelType
{
//! Channel types (SChannel::Type) that the fixtures name.
enum : int32_t
{
    Position = 1, PositionX = 2, PositionY = 3, PositionZ = 4, Rotation = 5, RotationAngle = 9,
    Scale = 10, ScaleX = 11, ScaleY = 12, ScaleZ = 13, TextureOffsetU = 15, TextureOffsetV = 16,
    MorphWeight = 17, ImageFileList = 18, LightColor = 19, Visibility = 23, DiffuseColor = 24,
    Transparency = 25, AmbientColor = 46
};
}

//! Key values packed as a channel type stores them.
std::vector<uint8_t> floatKeys(const std::vector<float>& values);
std::vector<uint8_t> byteKeys(const std::vector<uint8_t>& values);
std::vector<uint8_t> wordKeys(const std::vector<uint32_t>& values);

struct AnimationSpec
{
    int32_t type = 0;             // channel type
    std::vector<int32_t> times;   // ms
    std::vector<uint8_t> values;  // packed keys
    const char* target = "node";  // channel target id
    int32_t interpolation = 1;    // 0: step
    uint8_t subIndex = 0;
    std::string id = "anim";
};

//! Fills the animation record at a (bdae::Size::Animation bytes) from spec.
void writeAnimation(BdaeWriter& w, const BdaeWriter::Record& a, const AnimationSpec& spec);
//! The root's animation library, one record per spec; ids default to
//! "anim0", "anim1", ... when a spec keeps the default id.
BdaeWriter::Record writeAnimations(BdaeWriter& w, const std::vector<AnimationSpec>& specs);

//! An image list (BdaeWriter::imageList) that animates through a track: its
//! animation gets an image-file-list channel on the image's id. Returns the
//! list record's animation.
BdaeWriter::Record writeImageList(BdaeWriter& w, const BdaeWriter::Record& im, const char* id,
                                  std::initializer_list<int32_t> keyTimes,
                                  std::initializer_list<const char*> frameNames);
} // namespace bdae
} // namespace formats
} // namespace velmora

#endif
