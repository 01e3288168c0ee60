/*
 * Checks a relocated scene block before its contents are used and returns null, or the text of the
 * first check that failed. Control starts in validateSceneFile(), which builds a Validator and
 * calls run(); that walks the header, the root record, the libraries and then each kind of record
 * in turn. The passes share one byte of read count per word and a list of the words that the
 * fix-ups write, which commit() compares at the end. Order matters: later passes follow pointers,
 * indices and ids that earlier ones have checked, and the first failure stops the walk.
 */
#include "SceneFileValidation.h"

#include <cstring>
#include <new>

#include "AnimationTracks.h"
#include "CColladaDatabase.h"
#include "SColladaRecords.h"
#include "irrArray.h"
#include "irrMemHint.h"
#include "irrHintedArray.h"

namespace irr
{
namespace collada
{
namespace
{

//! One pass over the file. Every region it reads is counted per 4-byte word;
//! the words the fix-ups will write are collected and, at the end, each must
//! lie in exactly one region read (its own record or list) and be written
//! once. So no fix-up can change a text, a count, a reference or a type that
//! the database reads elsewhere.
class Validator
{
public:
    Validator(const res::File& blob, bool fixedUp) : Blob(blob), FixedUp(fixedUp), Marks(0), Failed(0) {}
    ~Validator() { irr::deleteHinted(Marks); }

    const char* run();

private:
    Validator(const Validator&);
    Validator& operator=(const Validator&);

    // Keeps the first message only, so a general failure reported by a caller does not replace the
    // more precise one from a nested check. The result is false in both cases, which lets callers
    // write return fail(...).
    bool fail(const char* check)
    {
        if (!Failed)
            Failed = check;
        return false;
    }

    // The result is meaningful only for a pointer into the block. For a pointer below Blob.data
    // the difference is negative and becomes a huge unsigned number.
    u64 offsetOf(const void* p) const
    {
        return static_cast<u64>(static_cast<const u8*>(p) - Blob.data);
    }

    //! [p, p + bytes) lies in the block; its words are counted as read.
    bool region(const void* p, u64 bytes, const char* check)
    {
        if (!Blob.contains(p, bytes))
            return fail(check);
        // This must come before the word range is worked out, because bytes - 1 would wrap around
        // for an empty region.
        if (bytes == 0)
            return true;
        // A word counts as read even if the region covers only part of it. For example, 4 bytes at
        // offset 6 give first = 6 / 4 = 1 and last = 9 / 4 = 2, so words 1 and 2 are both counted.
        const u64 first = offsetOf(p) / 4;
        const u64 last = (offsetOf(p) + bytes - 1) / 4;
        // The count stops at 0xFE, so it can neither wrap to a small value that commit() would
        // accept nor reach 0xFF, which commit() uses for its own mark.
        for (u64 w = first; w <= last; ++w)
            if (Marks[w] < 0xFE)
                ++Marks[w];
        return true;
    }

    //! A record: a region that starts on a word.
    bool record(const void* p, u64 bytes, const char* check)
    {
        if (!p || !Blob.contains(p, bytes) || offsetOf(p) % 4 != 0)
            return fail(check);
        return region(p, bytes, check);
    }

    //! A text: null allowed when allowNull.
    bool text(const res::String& s, const char* check, bool allowNull = true)
    {
        const char* p = s.c_str();
        if (!p)
            return allowNull || fail(check);
        // The terminator has to be found inside the block first, since strlen() below reads until
        // it meets one. The terminator is part of the counted region, so "abc" counts 4 bytes.
        if (!Blob.containsString(p))
            return fail(check);
        return region(p, std::strlen(p) + 1, check);
    }

    //! The elements of v lie in the block, start on a word, and are counted.
    template <class T>
    bool vec(const res::vector<T>& v, const char* check)
    {
        if (!vecInside(v, check))
            return false;
        return v.count == 0 || region(v.begin(), static_cast<u64>(v.count) * sizeof(T), check);
    }

    //! As vec, without counting (the caller counts each element itself).
    template <class T>
    bool vecInside(const res::vector<T>& v, const char* check)
    {
        if (v.count < 0)
            return fail(check);
        if (v.count == 0)
            return true;
        if (!Blob.contains(v) || offsetOf(v.begin()) % 4 != 0)
            return fail(check);
        return true;
    }

    //! A word the fix-ups write.
    void written(const void* word) { Written.push_back(offsetOf(word) / 4); }

    //! An index word that the fix-ups turn into a reference to an element of
    //! list (-1 to null where allowNone). After an earlier load it must
    //! already be such a reference.
    template <class T, class L>
    bool index(const res::ptr<T>& slot, const res::vector<L>& list, bool allowNone, const char* check)
    {
        written(&slot);
        const s32 word = slot.raw();
        if (!FixedUp)
        {
            if (word == -1 && allowNone)
                return true;
            return (word >= 0 && word < list.count) || fail(check);
        }
        if (word == 0)
            return allowNone || fail(check);
        // An empty list has no element to refer to, and its begin() need not point into the block,
        // so no base can be computed from it.
        if (list.count <= 0)
            return fail(check);
        // Example: a slot at offset 100 holding 132 points to 232. With the list at 200 and
        // elements of 16 bytes, the distance of 32 divides evenly and gives element 2, which
        // passes if the list has at least 3 elements.
        const s64 at = static_cast<s64>(offsetOf(&slot)) + word;
        const s64 base = static_cast<s64>(offsetOf(list.begin()));
        // The lower bound needs its own test: one whole element before the list has remainder 0
        // and quotient -1, which the other two tests would accept.
        if (at < base || (at - base) % static_cast<s64>(sizeof(L)) != 0 ||
            (at - base) / static_cast<s64>(sizeof(L)) >= list.count)
            return fail(check);
        return true;
    }

    // Must run last, when all regions are counted. A count above 1 means that some other region
    // also covers the word. Setting 0xFF after the test makes a second entry for the same word
    // fail too, so two fix-ups cannot convert it one after the other.
    bool commit()
    {
        for (u32 i = 0; i < Written.size(); ++i)
        {
            u8& mark = Marks[Written[i]];
            if (mark > 1)
                return fail("a fixed-up word is shared or converted twice");
            mark = 0xFF;
        }
        return true;
    }

    bool libraries();
    bool triggeredEvents(const STriggeredEventTable* table);
    bool ids();
    template <class T>
    bool ids(const res::vector<T>& library);
    bool animations();
    bool samplerSources(const SSampler& sampler, const res::vector<SSource>& sources, bool optional);
    const SSource& source(const res::ptr<SSource>& slot, const res::vector<SSource>& sources) const;
    bool keys(const SAnimation& a, bool count);
    bool images();
    bool imageList(const SImage& image);
    bool materials();
    bool effects();
    bool effectChannel(const SEffect& effect, const SEffectChannel& channel);
    bool controllers();
    bool skin(const SSkin* skin);
    bool modularSkin(const SModularSkin* modular);
    const SController* controller(const char* id) const;
    bool modularNesting();
    //! Levels of modular skins from controller i down (1: none inside), or
    //! -1 when they loop or go too deep.
    s32 modularDepth(s32 i, u32 level, core::array<s32>& depths);
    bool controllerSources();
    const SGeometry* sourceGeometry(const char* id, const char*& failed);
    bool deformable(const SGeometry& g, const char* what);
    bool cameras();
    bool lights();
    bool geometries();
    bool meshBuffer(const SMesh& mesh, const SMeshBuffer& buffer);
    bool component(const SMesh& mesh, s8 source, u32 axes, u32 defaultStride, bool quantised(s32), s64 vertices,
                   const char* name);
    bool visualScenes();
    bool node(const SNode& node, u32 depth);
    bool instances(const res::vector<SInstance>& list);
    bool bindings(const res::vector<SInstanceMaterial>& list, bool indexAlways);

    const res::File& Blob;
    // Tells whether index words still hold indices or already hold references. It must match the
    // real state of the block, because index(), source() and controllerSources() interpret the
    // same words differently for each.
    const bool FixedUp;
    // One count per 4-byte word of the block, owned by this object and freed in the destructor. It
    // stays null until run() allocates it.
    u8* Marks;
    // Points into the block. It is set in run() before any of the passes that use it.
    SCollada* Root;
    // Word numbers, not byte offsets, and duplicates are kept so that commit() can find them.
    core::array<u64> Written;
    // Null as long as no check has failed.
    const char* Failed;
};

// Returns null on success. The first three returns guard the steps that follow them: without a
// valid block there is no header to read, and without Marks no region can be counted.
const char* Validator::run()
{
    if (!Blob.valid || !Blob.data || Blob.size < res::HEADER_SIZE)
        return "not a relocated blob";
    // The trailing parentheses set all counts to zero, which both the counting and the loop test
    // in node() rely on. The extra byte gives a last word of fewer than 4 bytes its own count.
    Marks = new (MEMHINT_NONE) u8[Blob.size / 4 + 1]();
    if (!Marks)
        return "out of memory";
    // Counting the header means that a record laid over it brings those words to 2, so a fix-up
    // word there is refused by commit().
    region(Blob.data, res::HEADER_SIZE, "header");
    Root = Blob.header()->root.as<SCollada>();
    if (!record(Root, sizeof(SCollada), "root record outside the block"))
        return Failed;
    if (!text(Root->version, "version text"))
        return Failed;
    // The chain stops at the first false. libraries() comes first because the others iterate its
    // lists; ids() precedes controllers(), which compares ids; controllerSources() needs
    // controllers() and geometries() to have checked the skins, morphs and meshes it follows.
    // commit() needs the counts of all the others.
    if (libraries() && ids() && animations() && images() && materials() && effects() && controllers() &&
        cameras() && lights() && geometries() && controllerSources() && visualScenes() && instances(Root->scene) && commit())
        return 0;
    return Failed;
}

// Counts the record arrays themselves. What the records point to is left to the later passes,
// which may loop over these lists without checking them again.
bool Validator::libraries()
{
    const char* check = "library outside the block";
    SCollada& r = *Root;
    if (!(vec(r.animations, check) && vec(r.clips, check) && vec(r.cameras, check) && vec(r.lights, check) &&
          vec(r.images, check) && vec(r.effects, check) && vec(r.materials, check) &&
          vec(r.geometries, check) && vec(r.controllers, check) && vec(r.emitters, check) &&
          vec(r.forces, check) && vec(r.visualScenes, check) && vec(r.scene, "scene list outside the block")))
        return false;
    if (r.triggeredEvents && !triggeredEvents(r.triggeredEvents.get()))
        return false;
    return true;
}

//! The event table and its two arrays lie in the block, the times ascend
//! (the event pass scans them in order).
bool Validator::triggeredEvents(const STriggeredEventTable* events)
{
    if (!record(events, sizeof(STriggeredEventTable), "triggered events outside the block"))
        return false;
    const STriggeredEventTable& table = *events;
    // A negative count has to be refused before the cast to u64 below, which would turn it into an
    // enormous size.
    if (table.count < 0)
        return fail("triggered event count");
    if (table.count == 0)
        return true;
    const u64 bytes = static_cast<u64>(table.count) * 4;
    if (!record(table.times.get(), bytes, "triggered event times outside the block") ||
        !record(table.values.get(), bytes, "triggered event values outside the block"))
        return false;
    const s32* times = table.times.get();
    // Equal neighbours are allowed: 10, 10, 20 passes, while 10, 5 fails at k = 1.
    for (s32 k = 1; k < table.count; ++k)
        if (times[k] < times[k - 1])
            return fail("triggered event times not ascending");
    return true;
}

template <class T>
bool Validator::ids(const res::vector<T>& library)
{
    for (const T& record : library)
        if (!text(record.id, "id text"))
            return false;
    return true;
}

// Most ids and names may be null, and the lookups later treat a null id as an empty one. Clip
// names are the exception and must be present.
bool Validator::ids()
{
    SCollada& r = *Root;
    for (const SAnimationClip& c : r.clips)
        if (!text(c.name, "clip name text", false))
            return false;
    for (const SVisualScene& v : r.visualScenes)
        if (!text(v.name, "visual scene name text"))
            return false;
    return ids(r.animations) && ids(r.cameras) && ids(r.lights) && ids(r.images) && ids(r.effects) &&
           ids(r.materials) && ids(r.geometries) && ids(r.controllers) && ids(r.emitters) && ids(r.forces) &&
           ids(r.visualScenes);
}

// With optional false, optionalSources is neither checked nor noted as written; imageList() uses
// this for the animation inside an image list. Key times and key values are required in both
// cases, so -1 is refused for them.
bool Validator::samplerSources(const SSampler& sampler, const res::vector<SSource>& sources, bool optional)
{
    const char* check = "animation source index out of range";
    if (!index(sampler.keyTimes, sources, false, check) || !index(sampler.keyValues, sources, false, check))
        return false;
    if (optional)
        for (const res::ptr<SSource>& s : sampler.optionalSources)
            if (!index(s, sources, true, check))
                return false;
    return true;
}

bool Validator::animations()
{
    const char* check = "animation record outside the block";
    for (SAnimation& a : Root->animations)
    {
        if (!vec(a.sources, check) || !vec(a.samplers, check) || !vec(a.channels, check))
            return false;
        for (const SChannel& c : a.channels)
            if (!text(c.target, "channel target text", false))
                return false;
        // All samplers are checked here, before keys() runs, because source() uses the index or
        // reference of a sampler without testing it.
        for (const SSampler& s : a.samplers)
            if (!samplerSources(s, a.sources, true))
                return false;
        // This word belongs to an animation record, which libraries() has counted once. It
        // therefore passes commit() only if nothing else in the file lies over it.
        written(&a.evaluator);
        // Every animation may become a track.
        if (a.channels.count < 1)
            return fail("animation without channel");
        if (a.samplers.count < 1)
            return fail("animation without sampler");
        if (!keys(a, true))
            return false;
    }
    return true;
}

// Precondition: index() has accepted the slot for this same list. The result refers into the block
// and is not a copy.
const SSource& Validator::source(const res::ptr<SSource>& slot, const res::vector<SSource>& sources) const
{
    return FixedUp ? *slot.get() : sources[slot.raw()];
}

//! The keys a track of the animation reads (its first sampler's sources,
//! whose indices are checked). With count, the key data is counted as read,
//! so no fix-up may write into it.
bool Validator::keys(const SAnimation& a, bool count)
{
    const SSampler& s = a.samplers[0];
    const SSource& times = source(s.keyTimes, a.sources);
    const SSource& values = source(s.keyValues, a.sources);
    const s32 type = a.channels[0].type;
    // The keys are checked before their sizes are computed below, so the key count and the stride
    // are used only for sources that were accepted.
    if (const char* failed = animation_track::checkAnimationKeys(Blob, type, times, values))
        return fail(failed);
    if (!count)
        return true;
    const u64 keyCount = static_cast<u64>(times.count);
    const u64 stride = static_cast<u64>(animation_track::getKeyStride(type));
    // A stride of 0 means there are no value bytes to count, so only the times are. Otherwise 10
    // keys with a stride of 12 count 40 bytes of times and 120 bytes of values.
    return region(times.data.get(), keyCount * 4, "animation key times outside the block") &&
           (stride == 0 || region(values.data.get(), keyCount * stride, "animation key values outside the block"));
}

// Covers an animated image, whose list embeds an animation: source 0 holds the key times and with
// them the frame count, source 1 the texture handles and source 2 the file names. A list with no
// frames needs only the first source.
bool Validator::imageList(const SImage& image)
{
    const char* check = "image list outside the block";
    const SImageList* list = image.imageList.get();
    if (!record(list, sizeof(SImageList), check))
        return false;
    const SAnimation& a = list->animation;
    if (!vec(a.sources, check) || !vec(a.samplers, check))
        return false;
    if (a.sources.count < 1)
        return fail("image list without key times");
    const s32 frames = a.sources[0].count;
    if (frames < 0)
        return fail("image list frame count");
    if (frames > 0)
    {
        // One texture handle and one file name per frame.
        if (a.sources.count < 3)
            return fail("image list frames do not fit its sources");
        const u64 bytes = static_cast<u64>(frames) * 4;
        if (!record(a.sources[0].data.get(), bytes, "image list key times outside the block"))
            return false;
        const SSource& handles = a.sources[1];
        const SSource& names = a.sources[2];
        if (!record(handles.data.get(), bytes, "image list frames do not fit its sources") ||
            !record(names.data.get(), bytes, "image list frames do not fit its sources"))
            return false;
        const u32* words = handles.as<u32>();
        const res::String* texts = names.as<res::String>();
        for (s32 j = 0; j < frames; ++j)
        {
            // Each handle word is overwritten by the fix-ups, so it must be counted just once, by
            // the record() call above. The name words beside it are only read.
            written(&words[j]);
            if (!text(texts[j], "image list frame name text"))
                return false;
        }
    }
    // Only sampler 0 is checked, which is also the only one that keys() reads.
    if (a.samplers.count >= 1 && !samplerSources(a.samplers[0], a.sources, false))
        return false;
    // With a channel the list animates through a track, which reads its keys.
    // Its key values are the frame words the fix-ups write, so they are not
    // counted again.
    if (!vec(a.channels, check))
        return false;
    for (const SChannel& c : a.channels)
        if (!text(c.target, "channel target text", false))
            return false;
    if (a.channels.count < 1)
        return true;
    if (a.samplers.count < 1)
        return fail("animation without sampler");
    return keys(a, false);
}

bool Validator::images()
{
    for (SImage& image : Root->images)
    {
        if (!text(image.fileName, "image file name text"))
            return false;
        if (image.animated)
        {
            if (!imageList(image))
                return false;
        }
        else
        {
            // For an image that is not animated, the fix-ups write the imageList word itself, so
            // it is noted and not followed as a pointer.
            written(&image.imageList);
        }
    }
    return true;
}

// The effect is required, while each of the two images may be -1 for none.
bool Validator::materials()
{
    for (const SMaterial& m : Root->materials)
    {
        if (!index(m.effect, Root->effects, false, "material effect index out of range") ||
            !index(m.image0, Root->images, true, "material image index out of range") ||
            !index(m.image1, Root->images, true, "material image index out of range"))
            return false;
    }
    return true;
}

// The same word refers either to a colour or to a texture list, and isTexture() decides which. A
// missing colour is accepted, but a texture channel must have its list, because record() refuses
// null.
bool Validator::effectChannel(const SEffect& effect, const SEffectChannel& channel)
{
    if (!channel.isTexture())
    {
        // A colour, or nothing.
        return !channel.value || record(channel.value.get(), sizeof(SColorBytes), "effect colour outside the block");
    }
    const STextureList* list = channel.textures();
    if (!record(list, sizeof(STextureList), "effect texture list outside the block") ||
        !vec(*list, "effect texture list outside the block"))
        return false;
    for (const STextureListEntry& e : *list)
        if (!index(e.sampler, effect.samplers, false, "effect texture sampler index out of range"))
            return false;
    return true;
}

// Texture entries refer to samplers, samplers to surfaces and surfaces to images. Each step is an
// index into the next list, so the samplers and surfaces are checked as lists before any index
// into them.
bool Validator::effects()
{
    const char* check = "effect list outside the block";
    for (const SEffect& e : Root->effects)
    {
        if (!vec(e.samplers, check) || !vec(e.surfaces, check))
            return false;
        for (const SSampler2D& s : e.samplers)
            if (!index(s, e.surfaces, false, "effect sampler index out of range"))
                return false;
        for (const SSurface& s : e.surfaces)
            if (!index(s, Root->images, false, "effect surface image index out of range"))
                return false;
        if (!effectChannel(e, e.ambient) || !effectChannel(e, e.diffuse) || !effectChannel(e, e.specular) ||
            !effectChannel(e, e.fourth) || !effectChannel(e, e.transparent))
            return false;
    }
    return true;
}

// Checks only that the lists and texts lie in the block. Whether the pairs fit the joints, weights
// and vertices is decided in controllerSources(), since that needs the vertex count of the source
// geometry.
bool Validator::skin(const SSkin* skin)
{
    const char* check = "skin record outside the block";
    if (!record(skin, sizeof(SSkin), check) || !text(skin->source, "skin source text") ||
        !vec(skin->joints, check) || !vec(skin->inverseBindMatrices, check) || !vec(skin->weights, check) ||
        !vec(skin->influenceCounts, check) || !vec(skin->pairs, check) || !vec(skin->jointBoxes, check))
        return false;
    for (const res::String& joint : skin->joints)
        if (!text(joint, "skin joint id text", false))
            return false;
    return true;
}

// Types other than skin, modular skin and morph are passed over without being read. The nesting
// test comes after the loop because it moves from one controller to another and needs the modules
// of all of them checked.
bool Validator::controllers()
{
    for (const SController& c : Root->controllers)
    {
        if (c.type == ECT_SKIN && !skin(c.skin()))
            return false;
        if (c.type == ECT_MODULAR_SKIN && !modularSkin(c.modularSkin()))
            return false;
        if (c.type != ECT_MORPH)
            continue;
        const SMorph* morph = c.morph();
        const char* check = "morph record outside the block";
        if (!record(morph, sizeof(SMorph), check) || !text(morph->source, "morph source text") ||
            !vec(morph->targets, check) || !vec(morph->weights, check))
            return false;
        for (const res::ptr<SGeometry>& t : morph->targets)
            if (!index(t, Root->geometries, false, "morph target index out of range"))
                return false;
    }
    return modularNesting();
}

bool Validator::modularSkin(const SModularSkin* modular)
{
    const char* check = "modular skin record outside the block";
    if (!record(modular, sizeof(SModularSkin), check))
        return false;
    // A negative count would turn into a huge size in the cast below, and zero modules means that
    // the pointer is not looked at.
    if (modular->moduleCount < 0)
        return fail("modular skin module count");
    if (modular->moduleCount == 0)
        return true;
    const SInstanceController* modules = modular->modules.get();
    if (!record(modules, static_cast<u64>(modular->moduleCount) * sizeof(SInstanceController),
                "modular skin modules outside the block"))
        return false;
    for (s32 i = 0; i < modular->moduleCount; ++i)
        if (!text(modules[i].file, "modular skin module text") || !text(modules[i].url, "modular skin module text") ||
            !bindings(modules[i].materials, true))
            return false;
    return true;
}

// The first match wins, and null is returned if there is none. A controller without an id compares
// as an empty string, because strcmp() must not be given null.
const SController* Validator::controller(const char* id) const
{
    for (const SController& c : Root->controllers)
        if (std::strcmp(c.id.c_str() ? c.id.c_str() : "", id) == 0)
            return &c;
    return 0;
}

bool Validator::modularNesting()
{
    // Building a modular skin builds the modular skins among its modules
    // first: their nesting must end, within MAX_CONTROLLER_CHAIN levels.
    // Depth per controller: 0 not yet known, -1 being walked.
    core::array<s32> depths;
    depths.set_used(static_cast<u32>(Root->controllers.count));
    for (u32 i = 0; i < depths.size(); ++i)
        depths[i] = 0;
    // Starting from every modular skin also reaches those that no other one contains. Depths found
    // in an earlier walk are reused, so each controller is expanded only once.
    for (s32 i = 0; i < Root->controllers.count; ++i)
        if (Root->controllers[i].type == ECT_MODULAR_SKIN && modularDepth(i, 1, depths) < 0)
            return false;
    return true;
}

// Walks the modules depth first and stores the result in depths. If A contains B and B contains no
// modular skin, B gets 1 and A gets 2. On failure the entry may stay at -1, which does no harm
// because the whole check then ends.
s32 Validator::modularDepth(s32 i, u32 level, core::array<s32>& depths)
{
    // Taken as a reference so that setting it to -1 below is seen by the nested calls. Meeting -1
    // again means the walk has come back to a controller it is still inside.
    s32& known = depths[static_cast<u32>(i)];
    if (known == -1)
        return fail("modular skin nesting loops back on itself"), -1;
    if (known > 0)
        return known;
    // Limits the recursion itself, so a long chain cannot use up the stack before its depth is
    // known.
    if (level > MAX_CONTROLLER_CHAIN)
        return fail("modular skin nesting too deep"), -1;
    known = -1;
    s32 depth = 1;
    const SModularSkin* modular = Root->controllers[i].modularSkin();
    for (s32 m = 0; m < modular->moduleCount; ++m)
    {
        const res::String& url = modular->modules.get()[m].url;
        // A module without a url, or whose url matches no controller here, adds no level. The same
        // holds for modules that are not modular skins.
        const SController* inner = url.c_str() && *url.c_str() ? controller(CColladaDatabase::urlId(url)) : 0;
        if (!inner || inner->type != ECT_MODULAR_SKIN)
            continue;
        const s32 d = modularDepth(static_cast<s32>(inner - Root->controllers.begin()), level + 1, depths);
        if (d < 0)
            return -1;
        if (d + 1 > depth)
            depth = d + 1;
    }
    // The level test above is not enough, since a known depth is returned without walking further.
    // A controller whose module was measured earlier at exactly the maximum would get one level
    // too many, and is caught here.
    if (depth > static_cast<s32>(MAX_CONTROLLER_CHAIN))
        return fail("modular skin nesting too deep"), -1;
    depths[static_cast<u32>(i)] = depth;
    return depth;
}

namespace
{
// Reads the type without a bounds check. The source must be 0 or more and already accepted by
// component(), which is why the deformation checks run after geometries().
s32 componentType(const SMesh& mesh, s8 source)
{
    return mesh.layout == 0 ? mesh.sources()[source].type : mesh.vertexBlock()->types[source];
}

// Follows the same rule as meshBuffer(): separate sources hold 3 values per vertex, so 36 position
// values give 12 vertices. Interleaved meshes store one count that holds for all their buffers.
s64 vertexCount(const SMesh& mesh, const SMeshBuffer& b)
{
    if (mesh.layout != 0)
        return mesh.vertexCount;
    return b.position >= 0 ? mesh.sources()[b.position].count / 3 : 0;
}

s64 sourceVertexCount(const SGeometry& g)
{
    return g.buffers.count > 0 ? vertexCount(g.mesh, g.buffers[0]) : 0;
}
} // namespace

//! The geometry whose buffer 0 a skin or morph with source id deforms: the
//! geometry of that id, else the controller of that id followed to its own
//! source, through at most MAX_CONTROLLER_CHAIN controllers.
const SGeometry* Validator::sourceGeometry(const char* id, const char*& failed)
{
    // The step limit also ends sources that form a loop: two skins that name each other never
    // reach a geometry and simply run out of steps.
    for (u32 step = 0; step <= MAX_CONTROLLER_CHAIN; ++step)
    {
        for (const SGeometry& g : Root->geometries)
            if (std::strcmp(g.id.c_str() ? g.id.c_str() : "", id) == 0)
                return &g;
        const SController* next = 0;
        for (const SController& c : Root->controllers)
            if (std::strcmp(c.id.c_str() ? c.id.c_str() : "", id) == 0)
            {
                next = &c;
                break;
            }
        if (!next || (next->type != ECT_SKIN && next->type != ECT_MORPH))
        {
            failed = "controller source names no geometry";
            return 0;
        }
        id = CColladaDatabase::urlId(next->type == ECT_SKIN ? next->skin()->source : next->morph()->source);
    }
    failed = "controller source chain too long";
    return 0;
}

//! A geometry the CPU deforms: float positions and normals in buffer 0.
//! Every buffer is drawn (and its indices read) over buffer 0's deformed
//! vertices, so none may count more vertices than buffer 0.
bool Validator::deformable(const SGeometry& g, const char* what)
{
    if (g.buffers.count <= 0)
        return true;
    const SMesh& mesh = g.mesh;
    const SMeshBuffer& first = g.buffers[0];
    if ((first.position >= 0 && componentType(mesh, first.position) != 6) ||
        (first.normal >= 0 && componentType(mesh, first.normal) != 6))
        return fail(what);
    const s64 n = vertexCount(mesh, first);
    for (const SMeshBuffer& b : g.buffers)
        if (vertexCount(mesh, b) > n)
            return fail("deformed mesh buffer has more vertices than its first");
    return true;
}

// Relates each skin and morph to the geometry it finally deforms. All indices and references used
// here were accepted by earlier passes; this one compares sizes, so that a deformation over the
// source's vertices stays inside the lists it reads.
bool Validator::controllerSources()
{
    for (const SController& c : Root->controllers)
    {
        if (c.type != ECT_SKIN && c.type != ECT_MORPH)
            continue;
        const char* failed = 0;
        const res::String& url = c.type == ECT_SKIN ? c.skin()->source : c.morph()->source;
        const SGeometry* source = sourceGeometry(CColladaDatabase::urlId(url), failed);
        if (!source)
            return fail(failed);
        if (!deformable(*source, "deformed mesh positions and normals must be floats"))
            return false;
        const s64 n = sourceVertexCount(*source);
        if (c.type == ECT_SKIN)
        {
            // n comes from the source's buffer 0, the one that is deformed, so the influence
            // counts have to cover that many vertices.
            if (const char* bad = checkSkinInfluences(*c.skin(), n))
                return fail(bad);
            continue;
        }
        const SMorph& morph = *c.morph();
        // Extra weights are accepted, as only a target without a weight would cause a read past
        // the list.
        if (morph.weights.count < morph.targets.count)
            return fail("morph weights do not cover its targets");
        for (const res::ptr<SGeometry>& t : morph.targets)
        {
            const SGeometry& target = FixedUp ? *t.get() : Root->geometries[t.raw()];
            if (!deformable(target, "deformed mesh positions and normals must be floats"))
                return false;
            if (n > 0 && sourceVertexCount(target) < n)
                return fail("morph target has fewer vertices than its base");
        }
    }
    return true;
}

bool Validator::cameras()
{
    for (const SCamera& c : Root->cameras)
        if (!text(c.target, "camera target text"))
            return false;
    return true;
}

// Visits the node, its texts, its instances and then its children, each one level deeper. The
// scene's own nodes are level 1.
bool Validator::node(const SNode& n, u32 depth)
{
    if (depth > MAX_NODE_DEPTH)
        return fail("node tree too deep");
    if (!Blob.contains(&n, sizeof(SNode)) || offsetOf(&n) % 4 != 0)
        return fail("node outside the block");
    // A node already walked (or lying over another node) closes a loop.
    if (Marks[offsetOf(&n) / 4] != 0)
        return fail("node tree loops back on itself");
    if (!record(&n, sizeof(SNode), "node outside the block"))
        return false;
    if (!text(n.uid, "node text") || !text(n.name, "node text") || !text(n.scopeId, "node text"))
        return false;
    if (const SUserProperty* p = n.userProperty.get())
        if (!record(p, sizeof(SUserProperty), "user property outside the block") ||
            !text(p->text, "user property text"))
            return false;
    if (!vec(n.instances, "node instances outside the block") || !instances(n.instances))
        return false;
    if (!vecInside(n.children, "node children outside the block"))
        return false;
    for (const SNode& child : n.children)
        if (!node(child, depth + 1))
            return false;
    return true;
}

bool Validator::lights()
{
    for (const SLight& l : Root->lights)
    {
        // Point lights store three attenuation values, spot lights five.
        const u64 bytes = l.kind == 1 ? 12 : l.kind == 2 ? sizeof(SLightParameters) : 0;
        if (bytes && l.parameters && !record(l.parameters.get(), bytes, "light parameters outside the block"))
            return false;
    }
    return true;
}

// The index is not converted by the fix-ups, so the same range test holds before and after them.
// Geometry instances pass indexAlways as false; the other callers pass true.
bool Validator::bindings(const res::vector<SInstanceMaterial>& list, bool indexAlways)
{
    if (!vec(list, "material bindings outside the block"))
        return false;
    for (const SInstanceMaterial& m : list)
    {
        if (!text(m.file, "material binding text") || !text(m.url, "material binding text"))
            return false;
        // The index is used unless a geometry binding names another file.
        if ((indexAlways || !m.file) && (m.materialIndex < 0 || m.materialIndex >= Root->materials.count))
            return fail("material binding index out of range");
    }
    return true;
}

namespace
{
//! Bytes of one value of a component type code; 0 for codes that are not.
u32 typeSize(s32 type)
{
    switch (type)
    {
    case 0:
    case 1:
        return 1;
    case 2:
    case 3:
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

// These three are handed to component() to say which type codes need a quantisation record for a
// given attribute. Type 0 counts as quantised for the first texture coordinates but not for
// positions.
bool quantisedPosition(s32 type) { return type == 2; }
bool quantisedTexCoord(s32 type) { return type == 0 || type == 2; }
bool neverQuantised(s32) { return false; }
} // namespace

// Finds where the attribute's first value lies, its type and its stride, then checks that the
// values of all vertices lie in the block. A source of -1 means that the buffer lacks the
// attribute. The default stride serves separate sources, while interleaved ones use the stride of
// the vertex block.
bool Validator::component(const SMesh& mesh, s8 source, u32 axes, u32 defaultStride, bool quantised(s32),
                          s64 vertices, const char* name)
{
    if (source == -1)
        return true;
    if (source < 0)
        return fail("mesh source index out of range");
    s32 type;
    u64 at; // offset of the first element in the block
    u64 stride = defaultStride;
    if (mesh.layout == 0)
    {
        const SMeshSource* sources = mesh.sources();
        // The array has no count to compare with, so the range up to and including the wanted
        // element is tested. With source 2, three elements must fit; then only that element is
        // counted as read.
        if (!sources || !Blob.contains(sources, sizeof(SMeshSource) * (static_cast<u64>(source) + 1)) ||
            !record(sources + source, sizeof(SMeshSource), "mesh source outside the block"))
            return fail("mesh source outside the block");
        type = sources[source].type;
        // Only interleaved meshes carry quantisation.
        if (quantised(type))
            return fail("quantised component without quantisation");
        // Missing data is acceptable only when there are no vertices to read.
        if (!sources[source].data)
            return vertices == 0 || fail(name);
        at = offsetOf(sources[source].data.get());
    }
    else
    {
        const SMeshVertexBlock& block = *mesh.vertexBlock();
        // Both lists are indexed by source, so the shorter one sets the limit.
        if (source >= block.offsets.count || source >= block.types.count)
            return fail("mesh source index out of range");
        type = block.types[source];
        if (quantised(type))
        {
            if (source >= block.quantization.count || !block.quantization[source])
                return fail("quantised component without quantisation");
            if (!record(block.quantization[source].get(), sizeof(SMeshQuantization), "quantisation outside the block"))
                return false;
        }
        if (!block.vertices)
            return vertices == 0 || fail(name);
        at = offsetOf(block.vertices.get()) + block.offsets[source];
        stride = block.stride;
    }
    const u32 size = typeSize(type);
    if (!size)
        return fail("mesh component type");
    // Testing the start and the stride is enough: if both are multiples of the value size, so is
    // the position of every later vertex.
    if (at % size != 0 || stride % size != 0)
        return fail("mesh component misaligned");
    // Zero vertices must leave here, since vertices - 1 below would become a huge number in the
    // unsigned product.
    if (vertices == 0)
        return true;
    // The last vertex needs only its own values, not a full stride. Ten vertices of 3 four-byte
    // values at stride 32 need 9 * 32 + 12 = 300 bytes. Counting 320 would refuse an interleaved
    // attribute that starts partway into the final vertex.
    const u64 bytes = static_cast<u64>(vertices - 1) * stride + static_cast<u64>(axes) * size;
    // The offset is compared with the size before it is added to the data pointer, so the pointer
    // is not formed beyond the block. Interleaved attributes may count the same words repeatedly;
    // that matters only for words the fix-ups write.
    if (at > Blob.size || !region(Blob.data + at, bytes, name))
        return fail(name);
    return true;
}

bool Validator::meshBuffer(const SMesh& mesh, const SMeshBuffer& b)
{
    // The vertex count: stored (interleaved), or a third of the position
    // source's values (separate; no positions: none).
    s64 vertices = 0;
    if (mesh.layout != 0)
        vertices = mesh.vertexCount;
    else if (b.position >= 0)
    {
        const SMeshSource* sources = mesh.sources();
        if (!sources || !Blob.contains(sources, sizeof(SMeshSource) * (static_cast<u64>(b.position) + 1)) ||
            !record(sources + b.position, sizeof(SMeshSource), "mesh source outside the block"))
            return fail("mesh source outside the block");
        vertices = sources[b.position].count / 3;
    }
    if (vertices < 0)
        return fail("mesh vertex count");
    const char* data = "mesh data outside the block";
    // The numbers are values per vertex and the stride for separate sources: 3 and 12 for
    // positions and normals, 2 and 8 for texture coordinates, 4 and 4 for colours.
    if (!component(mesh, b.position, 3, 12, quantisedPosition, vertices, data) ||
        !component(mesh, b.normal, 3, 12, neverQuantised, vertices, data) ||
        !component(mesh, b.texCoord0, 2, 8, quantisedTexCoord, vertices, data) ||
        !component(mesh, b.texCoord1, 2, 8, neverQuantised, vertices, data) ||
        !component(mesh, b.color0, 4, 4, neverQuantised, vertices, data))
        return false;
    if (b.indexCount == 0)
        return true;
    const u16* indices = b.indices.get();
    // Indices take 2 bytes and need only that alignment, so region() is used here instead of
    // record(), which demands the start of a word.
    if (!indices || offsetOf(indices) % 2 != 0 ||
        !region(indices, static_cast<u64>(b.indexCount) * 2, "mesh indices outside the block"))
        return fail("mesh indices outside the block");
    // Every index is read, so a draw over this buffer cannot reach past its vertices. With a
    // vertex count of 0, even index 0 fails.
    for (u32 i = 0; i < b.indexCount; ++i)
        if (indices[i] >= vertices)
            return fail("mesh index past the vertex count");
    return true;
}

bool Validator::geometries()
{
    for (const SGeometry& g : Root->geometries)
    {
        if (!vec(g.buffers, "mesh buffers outside the block"))
            return false;
        // The mesh of a geometry without buffers is not examined at all. sourceVertexCount() and
        // deformable() likewise return before they touch such a mesh.
        if (g.buffers.count == 0)
            continue;
        const SMesh& mesh = g.mesh;
        if (mesh.layout != 0)
        {
            const SMeshVertexBlock* block = mesh.vertexBlock();
            const char* check = "vertex block outside the block";
            // These lists are checked once for the mesh, before component() indexes them for each
            // buffer. The vertex data is left to component(), which knows the exact range.
            if (!record(block, sizeof(SMeshVertexBlock), check) || !vec(block->offsets, check) ||
                !vec(block->types, check) || !vec(block->quantization, check))
                return false;
        }
        for (const SMeshBuffer& b : g.buffers)
            if (!meshBuffer(mesh, b))
                return false;
    }
    return true;
}

// Checks what the entries point to. The list itself must already have been checked and counted by
// the caller, as libraries() does for the scene list and node() for its own instances.
bool Validator::instances(const res::vector<SInstance>& list)
{
    const char* check = "instance record outside the block";
    for (const SInstance& entry : list)
    {
        const void* record = entry.record.get();
        switch (entry.type)
        {
        case EIT_CAMERA:
        case EIT_LIGHT:
        case EIT_FORCE:
        case EIT_VISUAL_SCENE:
            // The local variable hides the method of the same name, hence this->. All four types
            // are read as SInstanceCamera, and only the url is used from it.
            if (!this->record(record, sizeof(SInstanceCamera), check) ||
                !text(entry.as<SInstanceCamera>()->url, "instance url text"))
                return false;
            break;
        case EIT_GEOMETRY:
        {
            const SInstanceGeometry* g = entry.as<SInstanceGeometry>();
            // The record test has to stand first in this chain: g has only been converted so far,
            // and its members may be read only once the record is known to lie in the block.
            if (!this->record(record, sizeof(SInstanceGeometry), check) || !text(g->file, "instance file text") ||
                !text(g->url, "instance url text") || !bindings(g->materials, false))
                return false;
            break;
        }
        case EIT_CONTROLLER:
        {
            const SInstanceController* c = entry.as<SInstanceController>();
            if (!this->record(record, sizeof(SInstanceController), check) || !text(c->url, "instance url text") ||
                !bindings(c->materials, true))
                return false;
            break;
        }
        case EIT_EMITTER:
        {
            const SInstanceEmitter* e = entry.as<SInstanceEmitter>();
            if (!this->record(record, sizeof(SInstanceEmitter), check) || !text(e->url, "instance url text") ||
                !bindings(e->materials, true) || !vec(e->forces, check))
                return false;
            for (const res::String& force : e->forces)
                if (!text(force, "instance force text"))
                    return false;
            break;
        }
        default:
            // Not read.
            break;
        }
    }
    return true;
}

bool Validator::visualScenes()
{
    for (const SVisualScene& v : Root->visualScenes)
    {
        // The nodes are left uncounted here, because node() counts each one as it visits it.
        if (!vecInside(v.nodes, "visual scene nodes outside the block"))
            return false;
        for (const SNode& n : v.nodes)
            if (!node(n, 1))
                return false;
    }
    return true;
}

} // namespace

// Works on the lists alone, without the block, so the caller must already know that they can be
// read. Returns null if a skin over vertexCount vertices stays inside its lists.
const char* checkSkinInfluences(const SSkin& skin, s64 vertexCount)
{
    const s64 joints = skin.joints.count;
    if (joints < 0)
        return "skin joint count";
    if (skin.inverseBindMatrices.count < joints)
        return "skin inverse binds do not cover its joints";
    // The boxes may be missing altogether, but if there are some, each joint needs one.
    if (skin.jointBoxes.count != 0 && skin.jointBoxes.count < joints)
        return "skin joint boxes do not cover its joints";
    if (vertexCount < 0 || vertexCount > skin.influenceCounts.count)
        return "skin influence counts do not cover its source's vertices";
    // The pairs of all vertices follow one another in a single list. Influence counts of 2, 1 and
    // 3 for three vertices therefore need 6 pairs. Pairs beyond that sum are not examined.
    s64 pairs = 0;
    for (s64 v = 0; v < vertexCount; ++v)
        pairs += skin.influenceCounts[static_cast<s32>(v)];
    if (pairs > skin.pairs.count)
        return "skin influences do not fit its pairs";
    // The sum was compared with the list size first, so this loop cannot run past the pairs.
    for (s64 p = 0; p < pairs; ++p)
    {
        const SSkinPair& pair = skin.pairs[static_cast<s32>(p)];
        if (pair.joint >= joints)
            return "skin pair joint out of range";
        if (pair.weight >= skin.weights.count)
            return "skin pair weight out of range";
    }
    return 0;
}

// The caller states through fixedUp which form the index words have. With the wrong value, an
// index of 0 would be taken for a null reference, or a distance for an index. The message pointer
// is passed on without copying; the texts written in this code are literals and outlive the local
// validator.
const char* validateSceneFile(const res::File& blob, bool fixedUp)
{
    Validator v(blob, fixedUp);
    return v.run();
}

} // namespace collada
} // namespace irr
