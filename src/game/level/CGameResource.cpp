/*
 * Turns one binary level entry into flat arrays of records and answers look-ups by id, record or
 * link. A load is a single forward pass: header counts, a size check, allocation, then the
 * sections "wp", "ca", "sc" and "cs" in that order. Records do not own their values; they point
 * into shared pools that the pass hands out from front to back with running totals. A refusal
 * prints its reason and the half-built arrays are freed one level up. The record counts are set at
 * the very end, so look-ups find nothing until a load has succeeded.
 */
#include "CGameResource.h"

#include "LZMAFile.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <vector>

namespace
{

const char* const k_fileName = "scripts.bar";

//! Checked little-endian reads from the entry: a read that the data does not
//! hold whole marks the reader short. Refusals print one line.
class CEntryReader
{
public:
    //! entry: the entry's number, or null when it is not known.
    CEntryReader(LZMAFile* file, const int* entry) : m_file(file), m_entry(entry), m_short(false) {}

    // The file position tells whether a read was whole: it must have moved by exactly the size of
    // the value. Once set, the flag stays set, so a caller can read a group of fields and ask
    // whole() once afterwards. Values read before that question is asked must not be relied on.
    short s16()
    {
        const unsigned int before = m_file->ftell();
        const short v = m_file->readShort();
        m_short |= m_file->ftell() != before + 2;
        return v;
    }
    int s32()
    {
        const unsigned int before = m_file->ftell();
        const int v = m_file->readInt();
        m_short |= m_file->ftell() != before + 4;
        return v;
    }
    void vec(irr::core::vector3df& v)
    {
        const unsigned int before = m_file->ftell();
        CGameResource::LoadVector3d(v, m_file);
        // Twelve bytes are the three floats of one vector; losing any of them marks the reader
        // short.
        m_short |= m_file->ftell() != before + 12;
    }
    //! Reads two characters; true when they are a and b.
    bool tag(char a, char b)
    {
        // Both characters are consumed even on a mismatch, and neither read touches the short
        // flag, so callers decide on the answer alone.
        const signed char x = m_file->readChar();
        const signed char y = m_file->readChar();
        return x == a && y == b;
    }
    //! Reads n shorts into out.
    void shorts(short* out, int n)
    {
        // Stops at the first short read and leaves the rest of out as it was. The caller must
        // already have checked that n values fit in out.
        for (int i = 0; i < n && !m_short; ++i)
            out[i] = s16();
    }

    //! True when every read so far was whole.
    bool whole() const { return !m_short; }
    //! Bytes of content after the current position.
    uint64_t left() const
    {
        const uint64_t size = m_file->fileSize(), at = m_file->ftell();
        // The values are unsigned, so a position past the end would wrap to a huge number; that
        // case answers 0 instead.
        return at < size ? size - at : 0;
    }

    //! Prints the refusal and answers code.
    int refuse(int code, const char* format, ...)
    {
        // Does not use the file, so a reader made with a null file can still report. The code is
        // handed back so that callers can print and return in one statement.
        std::fputs("Invalid level data: ", stderr);
        va_list args;
        va_start(args, format);
        std::vfprintf(stderr, format, args);
        va_end(args);
        if (m_entry)
            std::fprintf(stderr, " (%s entry %d)\n", k_fileName, *m_entry);
        else
            std::fprintf(stderr, " (%s)\n", k_fileName);
        return code;
    }

private:
    LZMAFile* m_file;
    const int* m_entry;
    bool m_short;
};

//! No level needs a coordinate or size beyond this; a value that is not a
//! number fails the test too.
const float k_coordinateBound = 1e6f;

bool saneVector(const irr::core::vector3df& v)
{
    // A comparison with NaN is false, so a NaN on one axis fails the whole test, and infinity
    // fails as larger than the bound. The bound itself passes with either sign.
    return std::fabs(v.X) <= k_coordinateBound && std::fabs(v.Y) <= k_coordinateBound &&
           std::fabs(v.Z) <= k_coordinateBound;
}

//! A new array of n elements; null for n == 0. ok becomes false when the
//! allocation fails.
template <class T> T* allocate(int64_t n, bool& ok)
{
    if (n <= 0)
        return nullptr;
    // The trailing parentheses zero the new elements, so counts and pointers in records that are
    // not filled stay 0 and null. On success ok is not touched, which lets one flag gather the
    // outcome of many calls.
    T* p = new (std::nothrow) T[(size_t)n]();
    if (!p)
        ok = false;
    return p;
}

// Header counts, in file order.
enum EHeader
{
    // The numbers are both the order of the shorts in the stream and the index into k_headerNames,
    // so an entry added here needs a matching name and a matching short in the data. H_COUNT must
    // stay last because it sizes both arrays.
    H_WAYPOINTS,
    H_WP_PARAMS,
    H_WP_LINKS,
    H_WP_OFFSETS,
    H_CATEGORIES,
    H_MEMBERS_PER_CATEGORY,
    H_MEMBERS,
    H_SCRIPTS,
    H_ACTIONS,
    H_ACTION_PARAMS,
    H_CUTSCENES,
    H_STEPS,
    H_KEYS,
    H_COUNT
};

const char* const k_headerNames[H_COUNT] = {
    "way points",       "way-point parameters", "way-point links",   "extra points", "categories",
    "members per category", "category members", "scripts",           "script actions",
    "action parameters", "cut-scenes",          "cut-scene steps",   "cut-scene keys"};

} // namespace

CGameResource::~CGameResource()
{
    CleanUp();
}

int CGameResource::CleanUp()
{
    // The pointers inside the records lead into these same arrays, so freeing the arrays by their
    // own members frees everything once, in any order. Nulling them afterwards makes a second
    // call, or the destructor after a call, harmless.
    delete[] m_pWaypoints;
    delete[] m_pWpParams;
    delete[] m_pWpLinks;
    delete[] m_pWpOffsets;
    delete[] m_pCategories;
    delete[] m_pCategoryMembers;
    delete[] m_pActions;
    delete[] m_pActionParams;
    delete[] m_pScripts;
    delete[] m_pCutsceneSteps;
    delete[] m_pCutsceneKeys;
    delete[] m_pCutsceneKeyParams;
    delete[] m_pCutscenes;
    m_pWaypoints = nullptr;
    m_pWpParams = nullptr;
    m_pWpLinks = nullptr;
    m_pWpOffsets = nullptr;
    m_pCategories = nullptr;
    m_pCategoryMembers = nullptr;
    m_pActions = nullptr;
    m_pActionParams = nullptr;
    m_pScripts = nullptr;
    m_pCutsceneSteps = nullptr;
    m_pCutsceneKeys = nullptr;
    m_pCutsceneKeyParams = nullptr;
    m_pCutscenes = nullptr;
    m_nWaypoints = 0;
    m_nCategories = 0;
    m_nCategoryMembers = 0;
    m_nScripts = 0;
    m_nCutscenes = 0;
    m_nBlockSize = -1;
    return 0;
}

int CGameResource::Load(int entry)
{
    // Points at this call's own argument and therefore has to be cleared again before the return.
    m_pEntry = &entry;
    LZMAFile* file = LZMAFile::Open(k_fileName);
    int result;
    if (!file)
    {
        // Load(LZMAFile*) is not reached on this path, so the previous level's data is dropped
        // here. A failed load thus leaves the resource empty whichever way it fails.
        CleanUp();
        result = CEntryReader(nullptr, &entry).refuse(-1, "%s cannot be opened", k_fileName);
    }
    else if (!file->findEntry(entry))
    {
        CleanUp();
        result = CEntryReader(file, &entry).refuse(-1, "the entry index does not hold entry %d", entry);
    }
    else
    {
        result = Load(file);
    }
    if (file)
        LZMAFile::Close(file);
    m_pEntry = nullptr;
    return result;
}

int CGameResource::Load(LZMAFile* file)
{
    // The old data goes before the file is looked at, so a null file empties the resource too;
    // that one case returns without a message. The second CleanUp takes back whatever LoadEntry
    // had allocated when it gave up.
    CleanUp();
    if (!file)
        return -1;
    const int result = LoadEntry(file);
    if (result != 0)
        CleanUp();
    return result;
}

// Reads strictly forward and returns at the first refusal, leaving partial arrays for Load to
// free. A count is compared with what remains of its pool before the values behind it are copied.
int CGameResource::LoadEntry(LZMAFile* file)
{
    CEntryReader r(file, m_pEntry);

    // Header.
    if (!r.tag('b', 'e'))
        return r.refuse(-1, "the entry does not begin with \"be\"");
    r.s32(); // the block size of a one-block layout: not needed here
    for (int i = 0; i < 5; ++i)
        r.s32();
    // Held in 64 bits so that the products and running totals below cannot overflow, even with
    // counts of 32767.
    int64_t h[H_COUNT];
    for (int i = 0; i < H_COUNT; ++i)
        h[i] = r.s16();
    // A short that is not used, but it must be consumed or the "wp" tag would be read from the
    // wrong place.
    r.s16();
    if (!r.whole())
        return r.refuse(-1, "the data ends in the header");
    for (int i = 0; i < H_COUNT; ++i)
        if (h[i] < 0)
            return r.refuse(-1, "%lld %s in the header", (long long)h[i], k_headerNames[i]);
    // Category i takes its members from i times the row length, so the pool must hold the full
    // product: 3 categories of 5 need at least 15 members. A larger pool is accepted.
    if (h[H_CATEGORIES] * h[H_MEMBERS_PER_CATEGORY] > h[H_MEMBERS])
        return r.refuse(-1, "%lld categories of %lld members pass %lld members", (long long)h[H_CATEGORIES],
                        (long long)h[H_MEMBERS_PER_CATEGORY], (long long)h[H_MEMBERS]);

    // The least the stream must hold for these counts: four section tags and
    // each record at its shortest.
    const uint64_t need = 8 + 40 * (uint64_t)h[H_WAYPOINTS] + 2 * (uint64_t)(h[H_WP_PARAMS] + h[H_WP_LINKS]) +
                          14 * (uint64_t)h[H_WP_OFFSETS] +
                          (uint64_t)h[H_CATEGORIES] * (4 + 2 * (uint64_t)h[H_MEMBERS_PER_CATEGORY]) +
                          10 * (uint64_t)h[H_SCRIPTS] + 4 * (uint64_t)h[H_ACTIONS] +
                          2 * (uint64_t)h[H_ACTION_PARAMS] + 10 * (uint64_t)h[H_CUTSCENES] +
                          8 * (uint64_t)h[H_STEPS] + 12 * (uint64_t)h[H_KEYS];
    // Tested before any allocation, so the counts cannot ask for memory that the entry could not
    // fill. A way point takes at least 40 bytes, eight shorts and two vectors. Two way points with
    // 3 parameters between them and nothing else need 8 + 80 + 6 = 94 bytes.
    if (need > r.left())
        return r.refuse(-1, "the header's counts need %llu bytes, %llu are left", (unsigned long long)need,
                        (unsigned long long)r.left());

    bool allocated = true;
    m_pWaypoints = allocate<WAYPOINT>(h[H_WAYPOINTS], allocated);
    m_pWpParams = allocate<short>(h[H_WP_PARAMS], allocated);
    m_pWpLinks = allocate<short>(h[H_WP_LINKS], allocated);
    m_pWpOffsets = allocate<WAYPOINT_OFFSET>(h[H_WP_OFFSETS], allocated);
    m_pCategories = allocate<CATEGORY>(h[H_CATEGORIES], allocated);
    m_pCategoryMembers = allocate<short>(h[H_MEMBERS], allocated);
    m_pScripts = allocate<SCRIPT>(h[H_SCRIPTS], allocated);
    m_pActions = allocate<SCRIPT_ACTION>(h[H_ACTIONS], allocated);
    m_pActionParams = allocate<short>(h[H_ACTION_PARAMS], allocated);
    m_pCutscenes = allocate<CUTSCENE>(h[H_CUTSCENES], allocated);
    // One step is four shorts, so a header count of 10 steps gives 40 elements.
    m_pCutsceneSteps = allocate<short>(4 * h[H_STEPS], allocated);
    m_pCutsceneKeys = allocate<CUTSCENE_KEY>(h[H_KEYS], allocated);
    if (!allocated)
        return r.refuse(-1, "the arrays cannot be allocated");

    // Way points. Each takes its pools from their current ends.
    const int W = (int)h[H_WAYPOINTS];
    if (!r.tag('w', 'p'))
        return r.refuse(-10, "section \"wp\" is missing");
    // Each total is the start of the next record's share. If the first way point has 3 parameters
    // and the second has 2, they start at 0 and 3, and the third starts at 5.
    int64_t usedParams = 0, usedLinks = 0, usedOffsets = 0;
    for (int i = 0; i < W; ++i)
    {
        WAYPOINT& wp = m_pWaypoints[i];
        wp.params = m_pWpParams + usedParams;
        wp.links = m_pWpLinks + usedLinks;
        wp.offsets = m_pWpOffsets + usedOffsets;
        wp.id = r.s16();
        wp.script = r.s16();
        wp.kind = r.s16();
        r.vec(wp.pos);
        wp.flags = r.s16();
        wp.areaKind = r.s16();
        r.vec(wp.areaSize);
        // Judged on whole data only, so that an entry which runs out is reported as ending early
        // and not as a bad position.
        if (r.whole() && !saneVector(wp.pos))
            return r.refuse(-1, "way point %d (id %d) lies at (%g, %g, %g), not a number or beyond %g", i, wp.id,
                            wp.pos.X, wp.pos.Y, wp.pos.Z, k_coordinateBound);
        if (r.whole() && !saneVector(wp.areaSize))
            return r.refuse(-1, "way point %d (id %d) has an area of (%g, %g, %g), not a number or beyond %g", i,
                            wp.id, wp.areaSize.X, wp.areaSize.Y, wp.areaSize.Z, k_coordinateBound);

        wp.paramCount = r.s16();
        if (wp.paramCount < 0 || usedParams + wp.paramCount > h[H_WP_PARAMS])
            return r.refuse(-1, "way point %d's %d parameters pass the %lld of the header", i, wp.paramCount,
                            (long long)h[H_WP_PARAMS]);
        r.shorts(wp.params, wp.paramCount);
        usedParams += wp.paramCount;

        wp.linkCount = r.s16();
        if (wp.linkCount < 0 || usedLinks + wp.linkCount > h[H_WP_LINKS])
            return r.refuse(-1, "way point %d's %d links pass the %lld of the header", i, wp.linkCount,
                            (long long)h[H_WP_LINKS]);
        r.shorts(wp.links, wp.linkCount);
        usedLinks += wp.linkCount;
        // Compared with W and not with i, because a link may name a way point that comes later.
        // With 5 way points the indices 0 to 4 pass.
        for (int k = 0; k < wp.linkCount && r.whole(); ++k)
            if (wp.links[k] < 0 || wp.links[k] >= W)
                return r.refuse(-1, "link %d of way point %d names %d, past %d way points", k, i, wp.links[k], W);

        wp.offsetCount = r.s16();
        if (wp.offsetCount < 0 || usedOffsets + wp.offsetCount > h[H_WP_OFFSETS])
            return r.refuse(-1, "way point %d's %d extra points pass the %lld of the header", i, wp.offsetCount,
                            (long long)h[H_WP_OFFSETS]);
        for (int k = 0; k < wp.offsetCount && r.whole(); ++k)
        {
            WAYPOINT_OFFSET& o = wp.offsets[k];
            o.tag = r.s16();
            r.vec(o.pos);
            if (r.whole() && !saneVector(o.pos))
                return r.refuse(-1, "extra point %d of way point %d (id %d) is (%g, %g, %g), not a number or beyond %g",
                                k, i, wp.id, o.pos.X, o.pos.Y, o.pos.Z, k_coordinateBound);
            // The bound was applied to the stored offset; from here on the point is absolute. A
            // way point at X 10 with a stored X of 2 ends up with 12.
            o.pos += wp.pos;
        }
        usedOffsets += wp.offsetCount;
        if (!r.whole())
            return r.refuse(-1, "the data ends in way point %d", i);
    }

    // Categories.
    const int K = (int)h[H_CATEGORIES];
    const int M = (int)h[H_MEMBERS_PER_CATEGORY];
    if (!r.tag('c', 'a'))
        return r.refuse(-11, "section \"ca\" is missing");
    for (int i = 0; i < K; ++i)
    {
        CATEGORY& c = m_pCategories[i];
        // Rows have equal length, so the start follows from i without a running total: with M = 5,
        // category 2 starts at member 10.
        c.members = m_pCategoryMembers + (int64_t)i * M;
        c.id = r.s16();
        r.s16();
        r.shorts(c.members, M);
        if (!r.whole())
            return r.refuse(-1, "the data ends in category %d", i);
    }

    // Scripts.
    const int S = (int)h[H_SCRIPTS];
    if (!r.tag('s', 'c'))
        return r.refuse(-12, "section \"sc\" is missing");
    int64_t usedActions = 0, usedActionParams = 0;
    for (int i = 0; i < S; ++i)
    {
        SCRIPT& s = m_pScripts[i];
        s.actions = m_pActions + usedActions;
        s.id = r.s16();
        const short second = r.s16();
        s.reserved[0] = r.s16();
        s.reserved[1] = r.s16();
        s.reserved[2] = second;
        s.actionCount = r.s16();
        if (s.actionCount < 0 || usedActions + s.actionCount > h[H_ACTIONS])
            return r.refuse(-1, "script %d's %d actions pass the %lld of the header", i, s.actionCount,
                            (long long)h[H_ACTIONS]);
        // The script's whole share of actions is claimed at once because its count is known here.
        // Parameter shares are claimed one action at a time, as each count stands in front of its
        // own values.
        usedActions += s.actionCount;
        for (int k = 0; k < s.actionCount && r.whole(); ++k)
        {
            SCRIPT_ACTION& a = s.actions[k];
            a.params = m_pActionParams + usedActionParams;
            a.type = r.s16();
            a.paramCount = r.s16();
            if (a.paramCount < 0 || usedActionParams + a.paramCount > h[H_ACTION_PARAMS])
                return r.refuse(-1, "action %d of script %d: %d parameters pass the %lld of the header", k, i,
                                a.paramCount, (long long)h[H_ACTION_PARAMS]);
            r.shorts(a.params, a.paramCount);
            usedActionParams += a.paramCount;
        }
        if (!r.whole())
            return r.refuse(-1, "the data ends in script %d", i);
    }

    // Cut-scenes. The header gives no total of key parameters: they are
    // gathered first and given their array at the end.
    const int T = (int)h[H_CUTSCENES];
    if (!r.tag('c', 's'))
        return r.refuse(-13, "section \"cs\" is missing");
    int64_t usedSteps = 0, usedKeys = 0;
    std::vector<short> keyParams;
    std::vector<size_t> keyParamStart;
    for (int i = 0; i < T; ++i)
    {
        CUTSCENE& c = m_pCutscenes[i];
        c.steps = m_pCutsceneSteps + 4 * usedSteps;
        c.id = r.s16();
        c.value = r.s16();
        c.stepCount = r.s16();
        c.keyCountA = r.s16();
        c.keyCountB = r.s16();
        if (c.stepCount < 0 || usedSteps + c.stepCount > h[H_STEPS])
            return r.refuse(-1, "cut-scene %d's %d steps pass the %lld of the header", i, c.stepCount,
                            (long long)h[H_STEPS]);
        if (c.keyCountA < 0 || c.keyCountB < 0 || usedKeys + c.keyCountA + c.keyCountB > h[H_KEYS])
            return r.refuse(-1, "cut-scene %d's %d and %d keys pass the %lld of the header", i, c.keyCountA,
                            c.keyCountB, (long long)h[H_KEYS]);
        r.shorts(c.steps, 4 * c.stepCount);
        usedSteps += c.stepCount;
        c.keysA = m_pCutsceneKeys + usedKeys;
        // The B keys lie directly behind the A keys, so the one loop below fills both through
        // keysA. With 2 and 3 keys, keysB is keysA + 2 and k runs from 0 to 4.
        c.keysB = c.keysA + c.keyCountA;
        const int keys = c.keyCountA + c.keyCountB;
        for (int k = 0; k < keys && r.whole(); ++k)
        {
            CUTSCENE_KEY& key = c.keysA[k];
            key.flag = 0;
            key.first = r.s16();
            key.second = (unsigned char)(r.s16() & 0xFF);
            key.third = r.s16();
            key.fourth = r.s16();
            key.fifth = r.s16();
            key.paramCount = r.s16();
            // The header has no total to hold this count against, so the bytes left in the entry
            // limit it before the vector grows.
            if (key.paramCount < 0 || 2 * (uint64_t)key.paramCount > r.left())
                return r.refuse(-1, "key %d of cut-scene %d: %d parameters, %llu bytes left", k, i, key.paramCount,
                                (unsigned long long)r.left());
            // A start offset is kept and not a pointer, since a later resize may move the vector's
            // storage. Keys with 2, 0 and 3 parameters get the starts 0, 2 and 2.
            keyParamStart.push_back(keyParams.size());
            keyParams.resize(keyParams.size() + (size_t)key.paramCount);
            r.shorts(keyParams.data() + keyParamStart.back(), key.paramCount);
        }
        usedKeys += keys;
        if (!r.whole())
            return r.refuse(-1, "the data ends in cut-scene %d", i);
    }
    m_pCutsceneKeyParams = allocate<short>((int64_t)keyParams.size(), allocated);
    if (!allocated)
        return r.refuse(-1, "the arrays cannot be allocated");
    // Cut-scenes take their keys without gaps and in reading order, so start k belongs to key k of
    // the whole array. Keys that no cut-scene claimed keep their null params.
    for (size_t k = 0; k < keyParamStart.size(); ++k)
    {
        CUTSCENE_KEY& key = m_pCutsceneKeys[k];
        key.params = m_pCutsceneKeyParams + keyParamStart[k];
        for (int j = 0; j < key.paramCount; ++j)
            key.params[j] = keyParams[keyParamStart[k] + (size_t)j];
    }

    m_nWaypoints = W;
    m_nCategories = K;
    // This is the row length of one category, not the size of the member pool.
    m_nCategoryMembers = M;
    m_nScripts = S;
    m_nCutscenes = T;
    // Uses the header totals that sized the arrays, so pool space that no record claimed is
    // counted as well.
    m_nBlockSize = (int)(h[H_WAYPOINTS] * sizeof(WAYPOINT) + (h[H_WP_PARAMS] + h[H_WP_LINKS]) * sizeof(short) +
                         h[H_WP_OFFSETS] * sizeof(WAYPOINT_OFFSET) + h[H_CATEGORIES] * sizeof(CATEGORY) +
                         h[H_MEMBERS] * sizeof(short) + h[H_SCRIPTS] * sizeof(SCRIPT) +
                         h[H_ACTIONS] * sizeof(SCRIPT_ACTION) + h[H_ACTION_PARAMS] * sizeof(short) +
                         h[H_CUTSCENES] * sizeof(CUTSCENE) + 4 * h[H_STEPS] * sizeof(short) +
                         h[H_KEYS] * sizeof(CUTSCENE_KEY) + keyParams.size() * sizeof(short));
    return 0;
}

// A linear search over the loaded rows; with nothing loaded the count is 0 and the answer is null.
WAYPOINT* CGameResource::WaypointById(int id) const
{
    for (int i = 0; i < m_nWaypoints; ++i)
        if (m_pWaypoints[i].id == id)
            return &m_pWaypoints[i];
    return nullptr;
}

// An id and a row are different numbers: with the ids 5, 0 and 7 in the file, id 0 is row 1.
int CGameResource::GetScriptID(int id) const
{
    for (int i = 0; i < m_nScripts; ++i)
        if (m_pScripts[i].id == id)
            return i;
    return -1;
}

int CGameResource::GetScriptID(const SCRIPT* script) const
{
    // Compares addresses one by one, because subtracting pointers has no meaning for a record
    // outside the array.
    for (int i = 0; i < m_nScripts; ++i)
        if (&m_pScripts[i] == script)
            return i;
    return -1;
}

int CGameResource::CheckScriptIndexValid(int id) const
{
    // The argument is an id in spite of the method's name. Row 0 is a valid find, hence the test
    // against 0 and not for a non-zero row.
    return GetScriptID(id) >= 0 ? 1 : 0;
}

void CGameResource::LoadVector3d(irr::core::vector3df& v, LZMAFile* file)
{
    v.X = file->readFloat();
    v.Y = file->readFloat();
    v.Z = file->readFloat();
}

WAYPOINT* CGameResource::GetLinkedWaypoint(const WAYPOINT* wp, int k) const
{
    if (!wp)
        return nullptr;
    // GetLink answers -1 for a link the way point does not have, and the range test turns that
    // into null.
    const int link = wp->GetLink(k);
    return link >= 0 && link < m_nWaypoints ? &m_pWaypoints[link] : nullptr;
}
