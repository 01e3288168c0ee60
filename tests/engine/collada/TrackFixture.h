#ifndef VELMORA_TEST_TRACK_FIXTURE_H
#define VELMORA_TEST_TRACK_FIXTURE_H

// Writer-made animations loaded in place, with the sampler fix-ups that the
// cache's load pass makes (source indices pointed at their sources).

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "BdaeAnimation.h"
#include "BlobLoading.h"
#include "SColladaRecords.h"

namespace tracktest
{

namespace bdae = velmora::formats::bdae;

inline void pointSampler(irr::collada::SAnimation& a)
{
    if (a.samplers.empty())
        return;
    irr::collada::SSampler& s = a.samplers[0];
    s.keyTimes.set(&a.sources[s.keyTimes.raw()]);
    s.keyValues.set(&a.sources[s.keyValues.raw()]);
}

struct Loaded
{
    explicit Loaded(const std::vector<uint8_t>& bytes) : Blob(bytes)
    {
        EXPECT_EQ(Blob.init(), 0);
        for (irr::collada::SAnimation& a : root().animations)
            pointSampler(a);
        for (irr::collada::SImage& im : root().images)
            if (im.animated == 1)
                pointSampler(im.imageList->animation);
    }
    irr::collada::SCollada& root() { return *Blob.blob.getRoot<irr::collada::SCollada>(); }
    irr::collada::SAnimation& operator[](int i) { return root().animations[i]; }

    blobtest::InPlace Blob;
};

//! An animation of a channel type with its key times and packed values.
inline bdae::AnimationSpec animationSpec(int32_t type, std::vector<int32_t> times,
                                         std::vector<uint8_t> values)
{
    bdae::AnimationSpec s;
    s.type = type;
    s.times = std::move(times);
    s.values = std::move(values);
    return s;
}

//! A file holding one animation per spec.
inline std::vector<uint8_t> animationFile(const std::vector<bdae::AnimationSpec>& specs)
{
    velmora::formats::BdaeWriter w;
    bdae::writeAnimations(w, specs);
    return w.bytes();
}

} // namespace tracktest

#endif
