/*
 * Turns a level entry held in memory into the little-endian byte block of the scripts archive, and
 * joins several such blocks behind an entry index. Callers append records through waypoint() and
 * script(), then bytes() writes a header of counts followed by four tagged sections. headerCount()
 * feeds both that header and computedBlockSize(), so an overridden count shows up in both.
 * Overrides change only the stored numbers; the lists are still written in full, which lets an
 * entry disagree with its own contents. buildScriptsContent() lays finished blocks end to end and
 * lets several entries share one.
 */
#include "LevelResource.h"

#include "PackedFile.h"

#include <cstring>

namespace velmora
{
namespace formats
{

namespace
{

// Copies the bit pattern instead of converting the value: 1.0f becomes 0x3F800000 and is stored as
// 00 00 80 3F.
void putFloat(Bytes& out, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    putLE32(out, u);
}

void putVector(Bytes& out, const std::array<float, 3>& v)
{
    for (float f : v)
        putFloat(out, f);
}

// Writes no length, so a reader needs a count from elsewhere: a field just before the list or the
// entry header.
void putShorts(Bytes& out, const std::vector<int16_t>& values)
{
    for (int16_t v : values)
        putLE16(out, (uint16_t)v);
}

// Neither a terminator nor a length is added, so a tag of another length shifts everything after
// it.
void putTag(Bytes& out, const std::string& tag)
{
    putBytes(out, tag.data(), tag.size());
}

int16_t count(const std::optional<int16_t>& overridden, size_t real)
{
    return overridden ? *overridden : (int16_t)real;
}

// Rounds a non-negative count up to an even one, so that a list of 16-bit values fills whole
// 4-byte words: 5 gives 6, 4 stays 4.
int64_t even(int64_t n)
{
    return (n + 1) & ~int64_t(1);
}

} // namespace

// Sets only the id and position; the caller fills in the rest through the returned reference.
LevelWaypoint& LevelEntry::waypoint(int16_t id, std::array<float, 3> pos)
{
    waypoints.emplace_back();
    waypoints.back().id = id;
    waypoints.back().pos = pos;
    return waypoints.back();
}

LevelScript& LevelEntry::script(int16_t id)
{
    scripts.emplace_back();
    scripts.back().id = id;
    return scripts.back();
}

// An override wins over the real total. Header slots without a case below give 0.
int16_t LevelEntry::headerCount(ELevelHeader which) const
{
    if (header[which])
        return *header[which];
    size_t n = 0;
    switch (which)
    {
    case LH_WAYPOINTS: n = waypoints.size(); break;
    case LH_WP_PARAMS: for (const auto& w : waypoints) n += w.params.size(); break;
    case LH_WP_LINKS: for (const auto& w : waypoints) n += w.links.size(); break;
    case LH_WP_OFFSETS: for (const auto& w : waypoints) n += w.extras.size(); break;
    case LH_CATEGORIES: n = categories.size(); break;
    case LH_MEMBERS_PER_CATEGORY: n = (size_t)membersPerCategory; break;
    // Taken from the product, not from the member lists: 3 categories at 4 members each give 12
    // whatever the lists hold.
    case LH_MEMBERS: n = categories.size() * (size_t)membersPerCategory; break;
    case LH_SCRIPTS: n = scripts.size(); break;
    case LH_ACTIONS: for (const auto& s : scripts) n += s.actions.size(); break;
    case LH_ACTION_PARAMS: for (const auto& s : scripts) for (const auto& a : s.actions) n += a.params.size(); break;
    case LH_CUTSCENES: n = cutscenes.size(); break;
    case LH_STEPS: for (const auto& c : cutscenes) n += c.steps.size(); break;
    case LH_KEYS: for (const auto& c : cutscenes) n += c.keysA.size() + c.keysB.size(); break;
    default: break;
    }
    return (int16_t)n;
}

// Adds up record sizes that differ from the written ones, so the result is not the length of
// bytes(). A way point without lists counts as 60 here but takes 40 bytes in the output.
int32_t LevelEntry::computedBlockSize() const
{
    // Key parameters have no header count, so they are summed from the keys themselves and rounded
    // once as a total: 3 and 2 parameters give even(5) = 6, or 12 bytes.
    int64_t keyParams = 0;
    for (const auto& c : cutscenes)
        for (const auto* keys : {&c.keysA, &c.keysB})
            for (const auto& k : *keys)
                keyParams += (int64_t)k.params.size();
    const int64_t size = 60 * (int64_t)headerCount(LH_WAYPOINTS) + 2 * even(headerCount(LH_WP_PARAMS)) +
                         2 * even(headerCount(LH_WP_LINKS)) + 20 * even(headerCount(LH_WP_OFFSETS)) +
                         8 * (int64_t)headerCount(LH_CATEGORIES) + 2 * even(headerCount(LH_MEMBERS)) +
                         16 * (int64_t)headerCount(LH_SCRIPTS) + 8 * (int64_t)headerCount(LH_ACTIONS) +
                         2 * even(headerCount(LH_ACTION_PARAMS)) + 24 * (int64_t)headerCount(LH_CUTSCENES) +
                         8 * (int64_t)headerCount(LH_STEPS) + 20 * (int64_t)headerCount(LH_KEYS) +
                         2 * even(keyParams);
    return (int32_t)size;
}

Bytes LevelEntry::bytes() const
{
    Bytes out;
    putTag(out, entryTag);
    putLE32(out, (uint32_t)(blockSize ? *blockSize : computedBlockSize()));
    for (int i = 0; i < 5; ++i)
        putLE32(out, 0);
    // The order of the ELevelHeader values is the order of the counts in the file.
    for (int i = 0; i < LH_COUNT; ++i)
        putLE16(out, (uint16_t)headerCount((ELevelHeader)i));
    putLE16(out, 0);

    // Each section tag is written even when its section has no records.
    putTag(out, sectionTags[0]);
    for (const LevelWaypoint& w : waypoints)
    {
        putLE16(out, (uint16_t)w.id);
        putLE16(out, (uint16_t)w.script);
        putLE16(out, (uint16_t)w.kind);
        putVector(out, w.pos);
        putLE16(out, (uint16_t)w.flags);
        putLE16(out, (uint16_t)w.areaKind);
        putVector(out, w.areaSize);
        putLE16(out, (uint16_t)count(w.paramCount, w.params.size()));
        putShorts(out, w.params);
        putLE16(out, (uint16_t)count(w.linkCount, w.links.size()));
        putShorts(out, w.links);
        putLE16(out, (uint16_t)count(w.extraCount, w.extras.size()));
        for (const LevelExtraPoint& e : w.extras)
        {
            putLE16(out, (uint16_t)e.tag);
            putVector(out, e.offset);
        }
    }

    putTag(out, sectionTags[1]);
    for (const LevelCategory& c : categories)
    {
        putLE16(out, (uint16_t)c.id);
        putLE16(out, 0);
        // No count precedes the members; each list should hold membersPerCategory values to match
        // the header.
        putShorts(out, c.members);
    }

    putTag(out, sectionTags[2]);
    for (const LevelScript& s : scripts)
    {
        putLE16(out, (uint16_t)s.id);
        for (int16_t r : s.reserved)
            putLE16(out, (uint16_t)r);
        putLE16(out, (uint16_t)count(s.actionCount, s.actions.size()));
        for (const LevelAction& a : s.actions)
        {
            putLE16(out, (uint16_t)a.type);
            putLE16(out, (uint16_t)count(a.paramCount, a.params.size()));
            putShorts(out, a.params);
        }
    }

    putTag(out, sectionTags[3]);
    for (const LevelCutscene& c : cutscenes)
    {
        putLE16(out, (uint16_t)c.id);
        putLE16(out, (uint16_t)c.value);
        // All three counts come before any step or key, and the A keys are written ahead of the B
        // keys.
        putLE16(out, (uint16_t)count(c.stepCount, c.steps.size()));
        putLE16(out, (uint16_t)count(c.keyCountA, c.keysA.size()));
        putLE16(out, (uint16_t)count(c.keyCountB, c.keysB.size()));
        for (const auto& step : c.steps)
            for (int16_t v : step)
                putLE16(out, (uint16_t)v);
        for (const auto* keys : {&c.keysA, &c.keysB})
            for (const LevelCutsceneKey& k : *keys)
            {
                for (int16_t v : k.shorts)
                    putLE16(out, (uint16_t)v);
                putLE16(out, (uint16_t)count(k.paramCount, k.params.size()));
                putShorts(out, k.params);
            }
    }

    // Drops cutBytes bytes from the end to make a truncated entry. The comparison keeps the
    // unsigned subtraction from wrapping: cutting 3 of 10 bytes leaves 7, cutting 10 or more
    // leaves none.
    out.resize(out.size() > cutBytes ? out.size() - cutBytes : 0);
    return out;
}

// With an empty entryOf, each block is its own entry in order. Otherwise entryOf[i] names the
// block of entry i and must be below distinct.size(), as it indexes starts directly.
Bytes buildScriptsContent(const std::vector<Bytes>& distinct, const std::vector<size_t>& entryOf)
{
    if (entryOf.empty())
        return buildEntryIndex(distinct);
    Bytes data;
    std::vector<int32_t> starts;
    for (const Bytes& d : distinct)
    {
        starts.push_back((int32_t)data.size());
        data.insert(data.end(), d.begin(), d.end());
    }
    // Entries naming the same block get the same offset: blocks of 10 and 20 bytes with entryOf
    // {0, 1, 0} give offsets 0, 10, 0, counted from the start of data.
    std::vector<int32_t> offsets;
    for (size_t e : entryOf)
        offsets.push_back(starts[e]);
    return buildRawEntryIndex((int16_t)entryOf.size(), offsets, data);
}

bool writeScriptsBar(const std::string& path, const std::vector<Bytes>& distinct, const std::vector<size_t>& entryOf)
{
    return writePackedFile(path, buildScriptsContent(distinct, entryOf));
}

} // namespace formats
} // namespace velmora
