/*
 * Parses a fuzz input into level byte, entry and key bytes, edits the parts at random and
 * serialises them again. A caller goes through LevelMutator: split gives a LevelInput, mutate or
 * cross changes it in place, and join lays the bytes out in the order split expects. Reading rests
 * on EntryBytes, whose failure flag stays set, so a parser can read on and check once per section.
 * The random choices made here come from one generator held by the mutator, so the number and
 * order of draws decide what a seed produces. Links between way points are indexes into the way
 * point list, and edits that copy in or remove way points have to renumber them.
 */
#ifndef VELMORA_FUZZ_LEVEL_MUTATOR_H
#define VELMORA_FUZZ_LEVEL_MUTATOR_H

// Structure-aware mutations of fuzz_level's inputs (the level byte, a level
// entry of "scripts.bar", the pad keys of the frames). Byte mutations of an
// entry mostly break its counts and the loader refuses it before any actor
// is made; here the entry is read into the writer's structure, one field or
// record is changed (a way point's kind, parameters, position, links, a
// script's actions, a cut-scene, the keys) and the entry written again with
// its counts computed, so most mutants load and play. Some mutants still go
// through libFuzzer's own byte mutations whole, so damaged entries keep
// reaching the loader's refusals.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "LevelResource.h"

// Supplied by libFuzzer at link time. It changes the buffer in place and returns the new size,
// which is at most maxSize.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzz
{

//! An input of fuzz_level taken apart.
struct LevelInput
{
    // The first byte of the input; mutateOnce may set it to 0 to 255.
    uint8_t level = 0;
    formats::LevelEntry entry;
    // After split this holds exactly the mutator's key byte count, padded with zeros if the input
    // had none.
    formats::Bytes keys; //!< one byte a frame
};

//! Little-endian reads that fail past the end.
class EntryBytes
{
public:
    // The bytes are borrowed, not copied, so they must outlive the reader.
    EntryBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool ok() const { return m_ok; }
    // take has already moved m_at past the two bytes, hence the offsets back from it. Bytes 34 12
    // give 0x1234 and FF FF give -1. A failed read gives 0, which looks like a real value, so
    // callers have to ask ok().
    int16_t s16()
    {
        if (!take(2))
            return 0;
        return static_cast<int16_t>(m_data[m_at - 2] | m_data[m_at - 1] << 8);
    }
    float f32()
    {
        if (!take(4))
            return 0;
        // Built from the highest byte down, so the result does not depend on the machine's byte
        // order: 00 00 80 3F becomes 0x3F800000, which is 1.0f. memcpy then moves the bits without
        // breaking the aliasing rules.
        uint32_t u = 0;
        for (int i = 3; i >= 0; --i)
            u = u << 8 | m_data[m_at - 4 + static_cast<size_t>(i)];
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    // A braced list is evaluated left to right, so the three floats are read in file order;
    // ordinary function arguments would not promise that.
    std::array<float, 3> vec() { return {f32(), f32(), f32()}; }
    // A wrong tag returns false but leaves ok() true, since the bytes were there to read. Callers
    // must therefore test the result itself.
    bool tag(const char* t)
    {
        if (!take(2))
            return false;
        return m_data[m_at - 2] == static_cast<uint8_t>(t[0]) && m_data[m_at - 1] == static_cast<uint8_t>(t[1]);
    }
    void skip(size_t n) { take(n); }
    std::vector<int16_t> shorts(int n)
    {
        std::vector<int16_t> out;
        // The count comes from the input, so it is checked against the bytes left before anything
        // is read: 5 shorts with 8 bytes left need 10 and fail. A negative count fails too, and
        // must be caught before the cast to size_t makes it huge.
        if (n < 0 || static_cast<size_t>(n) * 2 > m_size - std::min(m_at, m_size))
        {
            m_ok = false;
            return out;
        }
        for (int i = 0; i < n; ++i)
            out.push_back(s16());
        return out;
    }

private:
    bool take(size_t n)
    {
        // One failure makes later reads fail as well. m_at moves only when n fits, so it never
        // passes m_size and the subtraction cannot wrap below zero.
        if (!m_ok || m_size - m_at < n)
            return m_ok = false;
        m_at += n;
        return true;
    }
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    bool m_ok = true;
};

//! The entry read back as the writer lays it out (records give their own
//! counts; the header's are recomputed when it is written again). Empty
//! when the bytes do not hold one whole.
inline std::optional<formats::LevelEntry> readLevelEntry(const uint8_t* data, size_t size)
{
    EntryBytes r(data, size);
    formats::LevelEntry e;
    if (!r.tag("be"))
        return std::nullopt;
    r.skip(4 + 20);
    int16_t h[formats::LH_COUNT];
    for (int16_t& v : h)
        v = r.s16();
    r.skip(2);
    const int waypoints = h[formats::LH_WAYPOINTS], categories = h[formats::LH_CATEGORIES];
    const int scripts = h[formats::LH_SCRIPTS], cutscenes = h[formats::LH_CUTSCENES];
    e.membersPerCategory = h[formats::LH_MEMBERS_PER_CATEGORY];
    // ok() is needed beside the count checks because a header cut short reads as zeros, which
    // would pass for an entry with no records.
    if (!r.ok() || waypoints < 0 || categories < 0 || scripts < 0 || cutscenes < 0 || e.membersPerCategory < 0 ||
        !r.tag("wp"))
        return std::nullopt;
    // Testing ok() on each turn stops a large count over a short input from piling up empty
    // records. The last record may be half read when the loop ends; the check after the loop then
    // discards the whole entry.
    for (int i = 0; i < waypoints && r.ok(); ++i)
    {
        formats::LevelWaypoint w;
        w.id = r.s16();
        w.script = r.s16();
        w.kind = r.s16();
        w.pos = r.vec();
        w.flags = r.s16();
        w.areaKind = r.s16();
        w.areaSize = r.vec();
        // The inner call reads the count and the outer one that many shorts, so the count always
        // precedes its values.
        w.params = r.shorts(r.s16());
        w.links = r.shorts(r.s16());
        // A negative count here runs the loop zero times and reads as no extras, whereas a
        // negative params or links count refuses the entry.
        const int extras = r.s16();
        for (int k = 0; k < extras && r.ok(); ++k)
        {
            const int16_t tag = r.s16();
            w.extras.push_back({tag, r.vec()});
        }
        e.waypoints.push_back(std::move(w));
    }
    if (!r.ok() || !r.tag("ca"))
        return std::nullopt;
    for (int i = 0; i < categories && r.ok(); ++i)
    {
        formats::LevelCategory c;
        c.id = r.s16();
        r.skip(2);
        // Categories carry no count of their own: the header's value sets the length of each one,
        // so every members list must stay exactly that long.
        c.members = r.shorts(e.membersPerCategory);
        e.categories.push_back(std::move(c));
    }
    if (!r.ok() || !r.tag("sc"))
        return std::nullopt;
    for (int i = 0; i < scripts && r.ok(); ++i)
    {
        formats::LevelScript s;
        s.id = r.s16();
        for (int16_t& v : s.reserved)
            v = r.s16();
        const int actions = r.s16();
        for (int k = 0; k < actions && r.ok(); ++k)
        {
            formats::LevelAction a;
            a.type = r.s16();
            a.params = r.shorts(r.s16());
            s.actions.push_back(std::move(a));
        }
        e.scripts.push_back(std::move(s));
    }
    if (!r.ok() || !r.tag("cs"))
        return std::nullopt;
    for (int i = 0; i < cutscenes && r.ok(); ++i)
    {
        formats::LevelCutscene c;
        c.id = r.s16();
        c.value = r.s16();
        const int steps = r.s16(), keysA = r.s16(), keysB = r.s16();
        for (int k = 0; k < steps && r.ok(); ++k)
            c.steps.push_back({r.s16(), r.s16(), r.s16(), r.s16()});
        // Both key lists lie in one run with the first list in front. With keysA 2 and keysB 3, k
        // of 0 and 1 go to keysA and 2 to 4 to keysB.
        for (int k = 0; k < keysA + keysB && r.ok(); ++k)
        {
            formats::LevelCutsceneKey key;
            for (int16_t& v : key.shorts)
                v = r.s16();
            key.params = r.shorts(r.s16());
            (k < keysA ? c.keysA : c.keysB).push_back(std::move(key));
        }
        e.cutscenes.push_back(std::move(c));
    }
    // Catches a failure in the last cut-scene. Bytes left over after it are not looked at, so they
    // are gone once the entry is written again.
    if (!r.ok())
        return std::nullopt;
    return e;
}

//! The changes to one input, drawn from the generator of one seed.
class LevelMutator
{
public:
    //! keyBytes: the key bytes an input ends with, stepBytes of them a step.
    LevelMutator(unsigned int seed, size_t keyBytes, size_t stepBytes)
        : m_rand(seed), m_keyBytes(keyBytes), m_stepBytes(stepBytes)
    {
    }

    //! Splits an input; empty when its entry cannot be read.
    std::optional<LevelInput> split(const uint8_t* data, size_t size) const
    {
        if (size < 1)
            return std::nullopt;
        // Keys are split off only if at least one byte remains for the entry. With 60 key bytes,
        // an input of 100 gives 39 bytes of entry and 60 of keys, while one of 61 is taken as 60
        // bytes of entry and no keys.
        const size_t keyBytes = size > 1 + m_keyBytes ? m_keyBytes : 0;
        std::optional<formats::LevelEntry> entry = readLevelEntry(data + 1, size - 1 - keyBytes);
        if (!entry)
            return std::nullopt;
        LevelInput in;
        in.level = data[0];
        in.entry = std::move(*entry);
        in.keys.assign(data + size - keyBytes, data + size);
        // Fills in idle keys when none were split off, so join always writes a tail of the length
        // the next split will take away.
        in.keys.resize(m_keyBytes, 0);
        return in;
    }

    // The inverse of split, provided in.keys still has its full length. The result may be longer
    // than the input it came from, and no maximum size is applied here.
    formats::Bytes join(const LevelInput& in) const
    {
        formats::Bytes out{in.level};
        const formats::Bytes entry = in.entry.bytes();
        out.insert(out.end(), entry.begin(), entry.end());
        out.insert(out.end(), in.keys.begin(), in.keys.end());
        return out;
    }

    //! One to three changes to the input. Coordinates the loader refuses
    //! (not a number, or far beyond any level) become 0 first: the byte
    //! mutations keep reaching that refusal.
    void mutate(LevelInput& in)
    {
        // This has to come before the changes, because new positions are made by adding to old
        // ones and a not-a-number would spread from one way point to others.
        for (formats::LevelWaypoint& w : in.entry.waypoints)
        {
            sane(w.pos);
            sane(w.areaSize);
            for (formats::LevelExtraPoint& x : w.extras)
                sane(x.offset);
        }
        // One change comes up half the time, two in 5 of 12 cases and three in 1 of 12.
        const int changes = 1 + static_cast<int>(below(3) == 0) + static_cast<int>(below(4) == 0);
        for (int i = 0; i < changes; ++i)
            mutateOnce(in);
    }

    //! in gets records of other: way points (links kept inside the copied
    //! run), scripts or cut-scenes, or other's keys.
    void cross(LevelInput& in, const LevelInput& other)
    {
        formats::LevelEntry& e = in.entry;
        const formats::LevelEntry& o = other.entry;
        switch (below(4))
        {
        case 0:
            if (!o.waypoints.empty())
            {
                const size_t from = below(o.waypoints.size());
                // from is a valid index, so at least one record remains and the run of one to four
                // stays inside other's list.
                const size_t n = 1 + below(std::min<size_t>(4, o.waypoints.size() - from));
                const int16_t base = static_cast<int16_t>(e.waypoints.size());
                for (size_t i = from; i < from + n; ++i)
                {
                    formats::LevelWaypoint w = o.waypoints[i];
                    // Example: 10 way points here, records 5 to 7 copied. A link to 6 becomes 10 +
                    // 6 - 5 = 11, the same record's new place; a link to 2 points outside the run
                    // and is drawn afresh from 0 to 12.
                    for (int16_t& l : w.links)
                        l = l >= static_cast<int16_t>(from) && l < static_cast<int16_t>(from + n)
                                ? static_cast<int16_t>(base + l - static_cast<int16_t>(from))
                                : static_cast<int16_t>(below(e.waypoints.size() + n));
                    e.waypoints.push_back(std::move(w));
                }
            }
            break;
        case 1:
            if (!o.scripts.empty())
                e.scripts.push_back(o.scripts[below(o.scripts.size())]);
            break;
        case 2:
            if (!o.cutscenes.empty())
                e.cutscenes.push_back(o.cutscenes[below(o.cutscenes.size())]);
            break;
        default:
            // Both inputs should come from a split with the same key byte count, or the length
            // join relies on changes.
            in.keys = other.keys;
            break;
        }
    }

private:
    static void sane(std::array<float, 3>& v)
    {
        // The test is written as a negation on purpose: comparisons with a not-a-number are false,
        // so it is caught here, while a plain "greater than" would let it through. Infinities
        // become 0 as well; exactly 100000 is kept.
        for (float& f : v)
            if (!(std::fabs(f) <= 1e5f))
                f = 0;
    }
    // Gives 0 to n - 1. For n of 0 it gives 0, since n - 1 would wrap to the largest size; that 0
    // is no valid index, so callers check for empty lists first.
    size_t below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(m_rand) : 0; }
    bool coin() { return below(2) == 0; }

    //! A short as the readers of the entry like it: small, a kind, or any.
    int16_t value()
    {
        static const int16_t common[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 16, 20, 50, 100, 101, 102, 200, 255, 1000};
        switch (below(4))
        {
        // Covers the full range of a short, -32768 to 32767. Half of the draws take the default
        // branch and its table instead.
        case 0: return static_cast<int16_t>(static_cast<int>(below(0x10000)) - 0x8000);
        case 1: return static_cast<int16_t>(below(16));
        default: return common[below(sizeof common / sizeof common[0])];
        }
    }
    //! A way point kind; mostly the ones that make actors.
    int16_t kind()
    {
        if (below(8) == 0)
            return value();
        // 63 outcomes: 0 to 56 stand for themselves, and 57 to 62 map to 100 to 105.
        const size_t k = below(57 + 6);
        return static_cast<int16_t>(k < 57 ? k : 100 + (k - 57));
    }
    int16_t actionType()
    {
        static const int16_t types[] = {5, 6, 7, 10, 12, 13, 14, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
        return below(8) == 0 ? value() : types[below(sizeof types / sizeof types[0])];
    }
    // Three cases move by up to 10, 100 or 1000 from the given place; the last ignores it and
    // picks from -10000 to 10000. The draw is cast to int before the subtraction, because an
    // unsigned result below zero would wrap.
    float coordinate(float at)
    {
        switch (below(4))
        {
        case 0: return at + static_cast<float>(static_cast<int>(below(21)) - 10);
        case 1: return at + static_cast<float>(static_cast<int>(below(201)) - 100);
        case 2: return at + static_cast<float>(static_cast<int>(below(2001)) - 1000);
        default: return static_cast<float>(static_cast<int>(below(20001)) - 10000);
        }
    }

    //! libFuzzer's byte mutations (and dictionary) over a list of shorts.
    void bytesOf(std::vector<int16_t>& values, size_t most = 16)
    {
        // The buffer is the limit on growth: at the default, the list comes back with at most 16
        // shorts, and a longer one loses its tail. An odd byte at the end is dropped by the
        // division, so 7 bytes give 3 shorts.
        std::vector<uint8_t> b(most * 2, 0);
        const size_t n = std::min(values.size(), most);
        if (n)
            std::memcpy(b.data(), values.data(), n * 2);
        const size_t out = LLVMFuzzerMutate(b.data(), n * 2, b.size()) / 2;
        values.assign(out, 0);
        if (out)
            std::memcpy(values.data(), b.data(), out * 2);
    }
    void shortsOf(std::vector<int16_t>& values)
    {
        switch (below(5))
        {
        case 0:
            // The + 1 allows insertion after the last value and makes an empty list work.
            values.insert(values.begin() + static_cast<long>(below(values.size() + 1)), value());
            break;
        case 1:
            if (!values.empty())
                values.erase(values.begin() + static_cast<long>(below(values.size())));
            break;
        case 2:
            bytesOf(values);
            break;
        default:
            if (values.empty())
                values.push_back(value());
            else
                values[below(values.size())] = value();
            break;
        }
    }

    // The first way point of kind 13, or null if there is none. The pointer goes into the vector,
    // so adding or removing way points makes it invalid.
    formats::LevelWaypoint* player(formats::LevelEntry& e)
    {
        for (formats::LevelWaypoint& w : e.waypoints)
            if (w.kind == 13)
                return &w;
        return nullptr;
    }

    void waypoint(formats::LevelEntry& e)
    {
        // An empty list must take this branch, as the picks below need an existing record.
        if (e.waypoints.empty() || below(10) == 0)
        {
            // A new way point, near the player when there is one.
            formats::LevelWaypoint w;
            w.id = static_cast<int16_t>(e.waypoints.size() + 1);
            w.kind = kind();
            const formats::LevelWaypoint* p = player(e);
            if (p)
                for (int a = 0; a < 3; ++a)
                    w.pos[static_cast<size_t>(a)] = coordinate(p->pos[static_cast<size_t>(a)]);
            for (size_t n = below(5); n > 0; --n)
                w.params.push_back(value());
            e.waypoints.push_back(std::move(w));
            return;
        }
        const size_t i = below(e.waypoints.size());
        formats::LevelWaypoint& w = e.waypoints[i];
        switch (below(14))
        {
        case 0:
        case 1: w.kind = kind(); break;
        case 2:
        case 3:
        case 4: shortsOf(w.params); break;
        case 5:
        {
            const size_t a = below(3);
            w.pos[a] = coordinate(w.pos[a]);
            break;
        }
        case 6:
        {
            // Beside another way point (the player's mostly): actors meet
            // within the frames played.
            const formats::LevelWaypoint* p = coin() ? player(e) : nullptr;
            // The target may turn out to be w itself, which then just shifts by up to 40 on each
            // axis.
            const formats::LevelWaypoint& to = p ? *p : e.waypoints[below(e.waypoints.size())];
            for (size_t a = 0; a < 3; ++a)
                w.pos[a] = to.pos[a] + static_cast<float>(static_cast<int>(below(81)) - 40);
            break;
        }
        case 7:
            if (w.links.empty() || coin())
                w.links.push_back(static_cast<int16_t>(below(e.waypoints.size())));
            else if (coin())
                w.links.erase(w.links.begin() + static_cast<long>(below(w.links.size())));
            else
                w.links[below(w.links.size())] = static_cast<int16_t>(below(e.waypoints.size()));
            break;
        case 8:
            w.script = coin() || e.scripts.empty() ? value() : static_cast<int16_t>(below(e.scripts.size()));
            break;
        case 9:
            if (coin())
                w.flags = value();
            else
                w.flags = static_cast<int16_t>(w.flags ^ (1 << below(16)));
            break;
        case 10:
            if (coin())
                w.areaKind = value();
            else
                w.areaSize[below(3)] = static_cast<float>(below(coin() ? 50 : 2000));
            break;
        case 11:
            if (w.extras.empty() || coin())
                w.extras.push_back({value(), {coordinate(0), coordinate(0), coordinate(0)}});
            else if (coin())
                w.extras.erase(w.extras.begin() + static_cast<long>(below(w.extras.size())));
            else
                w.extras[below(w.extras.size())].tag = value();
            break;
        case 12:
        {
            // A copy, its links kept.
            formats::LevelWaypoint copy = w;
            // w refers into the vector, which push_back may move, so w must not be used after the
            // copy is added.
            copy.id = static_cast<int16_t>(e.waypoints.size() + 1);
            e.waypoints.push_back(std::move(copy));
            break;
        }
        default:
        {
            // Removed; links to it go, links past it move down.
            e.waypoints.erase(e.waypoints.begin() + static_cast<long>(i));
            const int16_t gone = static_cast<int16_t>(i);
            for (formats::LevelWaypoint& other : e.waypoints)
            {
                other.links.erase(std::remove(other.links.begin(), other.links.end(), gone), other.links.end());
                for (int16_t& l : other.links)
                    if (l > gone)
                        --l;
            }
            break;
        }
        }
    }

    void script(formats::LevelEntry& e)
    {
        // Entries without scripts must take this branch, so that the pick after it has a record to
        // choose.
        if (e.scripts.empty() || below(8) == 0)
        {
            formats::LevelScript& s = e.script(coin() ? 0 : value());
            s.action(actionType(), {value()});
            return;
        }
        formats::LevelScript& s = e.scripts[below(e.scripts.size())];
        switch (below(6))
        {
        case 0: s.id = coin() ? static_cast<int16_t>(below(8)) : value(); break;
        case 1: s.reserved[below(3)] = value(); break;
        case 2: s.action(actionType(), {value(), value()}); break;
        case 3:
            if (!s.actions.empty())
                s.actions.erase(s.actions.begin() + static_cast<long>(below(s.actions.size())));
            break;
        default:
            if (!s.actions.empty())
            {
                // Either the type or the parameters change, not both, so an action keeps half of
                // its old meaning.
                formats::LevelAction& a = s.actions[below(s.actions.size())];
                if (coin())
                    a.type = actionType();
                else
                    shortsOf(a.params);
            }
            break;
        }
    }

    void cutscene(formats::LevelEntry& e)
    {
        if (e.cutscenes.empty() || below(6) == 0)
        {
            formats::LevelCutscene c;
            c.id = static_cast<int16_t>(below(8));
            c.steps.push_back({value(), value(), value(), value()});
            c.keysA.push_back({{value(), value(), value(), value(), value()}, {value()}, std::nullopt});
            e.cutscenes.push_back(std::move(c));
            return;
        }
        formats::LevelCutscene& c = e.cutscenes[below(e.cutscenes.size())];
        std::vector<formats::LevelCutsceneKey>& keys = coin() ? c.keysA : c.keysB;
        switch (below(6))
        {
        // The conditional yields the field itself, not a copy, so the assignment lands in
        // whichever of the two was picked.
        case 0: (coin() ? c.id : c.value) = value(); break;
        case 1:
            if (c.steps.empty() || coin())
                c.steps.push_back({value(), value(), value(), value()});
            else
                c.steps[below(c.steps.size())][below(4)] = value();
            break;
        case 2:
            keys.push_back({{value(), value(), value(), value(), value()}, {}, std::nullopt});
            break;
        case 3:
            if (!keys.empty())
                keys.erase(keys.begin() + static_cast<long>(below(keys.size())));
            break;
        default:
            if (!keys.empty())
            {
                formats::LevelCutsceneKey& k = keys[below(keys.size())];
                if (coin())
                    k.shorts[below(5)] = value();
                else
                    shortsOf(k.params);
            }
            break;
        }
    }

    void category(formats::LevelEntry& e)
    {
        if (e.categories.empty() || below(4) == 0)
        {
            // Widening changes the shared member count, so each existing category gains a value in
            // the same step. Without that their lists would no longer match the count
            // readLevelEntry uses for all of them. Growth by this path stops at 8.
            if (coin() && e.membersPerCategory < 8)
            {
                ++e.membersPerCategory;
                for (formats::LevelCategory& c : e.categories)
                    c.members.push_back(value());
            }
            formats::LevelCategory c;
            c.id = static_cast<int16_t>(below(8));
            c.members.assign(static_cast<size_t>(e.membersPerCategory), 0);
            // Draws from 0 up to and including the number of way points, so a value one past the
            // last index can occur.
            for (int16_t& m : c.members)
                m = static_cast<int16_t>(below(e.waypoints.size() + 1));
            e.categories.push_back(std::move(c));
            return;
        }
        formats::LevelCategory& c = e.categories[below(e.categories.size())];
        if (c.members.empty() || coin())
            c.id = value();
        else
            c.members[below(c.members.size())] = coin() ? static_cast<int16_t>(below(e.waypoints.size())) : value();
    }

    void keys(formats::Bytes& keys)
    {
        // Only whole steps count, and with none there is nothing to change. m_stepBytes must not
        // be 0, as it is the divisor.
        const size_t steps = keys.size() / m_stepBytes;
        if (!steps)
            return;
        const size_t at = below(steps);
        switch (below(4))
        {
        case 0: keys[at * m_stepBytes + below(m_stepBytes)] = static_cast<uint8_t>(below(256)); break;
        case 1: keys[at * m_stepBytes + below(m_stepBytes)] ^= static_cast<uint8_t>(1u << below(8)); break;
        default:
        {
            // A key held over a run of steps, alone or with the keys there.
            const size_t bit = below(8 * m_stepBytes);
            // The run is at least one step long and ends at the last step at the latest.
            const size_t n = 1 + below(steps - at);
            const bool alone = coin();
            for (size_t f = at; f < at + n; ++f)
                for (size_t b = 0; b < m_stepBytes; ++b)
                {
                    uint8_t& k = keys[f * m_stepBytes + b];
                    // Example with 2 bytes a step: bit 11 is byte 1, mask 8. With at 3 and n 4,
                    // that bit is set in steps 3 to 6, which are key bytes 6 to 13; when alone is
                    // drawn, the other bits of those bytes are cleared.
                    const uint8_t mine = b == bit / 8 ? static_cast<uint8_t>(1u << (bit % 8)) : 0;
                    k = alone ? mine : static_cast<uint8_t>(k | mine);
                }
            break;
        }
        }
    }

    //! The player's way point moved beside another way point (an actor's
    //! mostly), so the two meet within the frames played.
    void meet(formats::LevelEntry& e)
    {
        formats::LevelWaypoint* p = player(e);
        if (!p || e.waypoints.size() < 2)
            return;
        // The pick can be the player's own way point, which then moves by at most 20 on each axis.
        const formats::LevelWaypoint& to = e.waypoints[below(e.waypoints.size())];
        for (size_t a = 0; a < 3; ++a)
            p->pos[a] = to.pos[a] + static_cast<float>(static_cast<int>(below(41)) - 20);
    }

    void mutateOnce(LevelInput& in)
    {
        // The limits are running totals out of 22: way points 9, meet 1, scripts 3, cut-scenes 2,
        // categories 1, keys 4, the level byte 2. Changing one weight means shifting the limits
        // after it and the 22.
        const size_t choice = below(22);
        if (choice < 9)
            waypoint(in.entry);
        else if (choice < 10)
            meet(in.entry);
        else if (choice < 13)
            script(in.entry);
        else if (choice < 15)
            cutscene(in.entry);
        else if (choice < 16)
            category(in.entry);
        else if (choice < 20)
            keys(in.keys);
        else
            in.level = static_cast<uint8_t>(below(256));
    }

    // Each draw advances it, so an added or reordered draw changes what existing seeds produce.
    std::minstd_rand m_rand;
    size_t m_keyBytes;
    // Bytes of keys per step; the size of the groups that keys() works in.
    size_t m_stepBytes;
};

} // namespace fuzz

#endif
