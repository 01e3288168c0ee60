#ifndef VELMORA_FORMATS_LEVEL_RESOURCE_H
#define VELMORA_FORMATS_LEVEL_RESOURCE_H

// Level entries of "scripts.bar": way points with parameters, links and
// extra points, categories, scripts with actions, and cut-scenes; the
// counts, totals and block size are computed, and each can be overridden
// (as can the tags, and the entry cut short) to make damaged fixtures.
//
//   formats::LevelEntry level;
//   level.waypoint(1, {10, 20, 3}).kind(13).params({2, 0}).link(1);
//   level.waypoint(2, {14, 20, 3});
//   level.script(0).action(4, {1, 2});
//   formats::writeScriptsBar(dir + "/scripts.bar", {level.bytes()});

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ByteOutput.h"

namespace velmora
{
namespace formats
{

struct LevelExtraPoint
{
    int16_t tag = 0;
    std::array<float, 3> offset{}; //!< relative to the way point's position
};

struct LevelWaypoint
{
    int16_t id = 0;
    int16_t script = -1;
    int16_t kind = 0;
    std::array<float, 3> pos{};
    int16_t flags = 0;
    int16_t areaKind = 0;
    std::array<float, 3> areaSize{};
    std::vector<int16_t> params;
    std::vector<int16_t> links;
    std::vector<LevelExtraPoint> extras;
    // Counts written instead of the real ones.
    std::optional<int16_t> paramCount, linkCount, extraCount;

    LevelWaypoint& kindIs(int16_t k) { kind = k; return *this; }
    LevelWaypoint& withParams(std::vector<int16_t> p) { params = std::move(p); return *this; }
    LevelWaypoint& link(int16_t index) { links.push_back(index); return *this; }
    LevelWaypoint& extra(int16_t tag, std::array<float, 3> offset) { extras.push_back({tag, offset}); return *this; }
    LevelWaypoint& scriptRow(int16_t row) { script = row; return *this; }
    LevelWaypoint& area(int16_t kind, std::array<float, 3> size) { areaKind = kind; areaSize = size; return *this; }
    LevelWaypoint& flagsAre(int16_t f) { flags = f; return *this; }
};

struct LevelAction
{
    int16_t type = 0;
    std::vector<int16_t> params;
    std::optional<int16_t> paramCount;
};

struct LevelScript
{
    int16_t id = 0;
    std::array<int16_t, 3> reserved{}; //!< the file's second, third and fourth short
    std::vector<LevelAction> actions;
    std::optional<int16_t> actionCount;

    LevelScript& action(int16_t type, std::vector<int16_t> params = {})
    {
        actions.push_back({type, std::move(params), std::nullopt});
        return *this;
    }
};

struct LevelCategory
{
    int16_t id = 0;
    std::vector<int16_t> members; //!< as many as the entry's members per category
};

struct LevelCutsceneKey
{
    std::array<int16_t, 5> shorts{}; //!< first to fifth
    std::vector<int16_t> params;
    std::optional<int16_t> paramCount;
};

struct LevelCutscene
{
    int16_t id = 0;
    int16_t value = 0;
    std::vector<std::array<int16_t, 4>> steps;
    std::vector<LevelCutsceneKey> keysA, keysB;
    std::optional<int16_t> stepCount, keyCountA, keyCountB;
};

//! Header count fields, in file order.
enum ELevelHeader
{
    LH_WAYPOINTS, LH_WP_PARAMS, LH_WP_LINKS, LH_WP_OFFSETS, LH_CATEGORIES, LH_MEMBERS_PER_CATEGORY, LH_MEMBERS,
    LH_SCRIPTS, LH_ACTIONS, LH_ACTION_PARAMS, LH_CUTSCENES, LH_STEPS, LH_KEYS, LH_COUNT
};

struct LevelEntry
{
    std::vector<LevelWaypoint> waypoints;
    int16_t membersPerCategory = 0;
    std::vector<LevelCategory> categories;
    std::vector<LevelScript> scripts;
    std::vector<LevelCutscene> cutscenes;

    // Damage.
    std::string entryTag = "be";
    //! Section tags in order "wp", "ca", "sc", "cs"; an empty one is left out.
    std::array<std::string, 4> sectionTags{{"wp", "ca", "sc", "cs"}};
    std::optional<int32_t> blockSize;
    std::array<std::optional<int16_t>, LH_COUNT> header{};
    size_t cutBytes = 0; //!< bytes dropped from the end of the entry

    //! Appends a way point and answers it for further settings.
    LevelWaypoint& waypoint(int16_t id, std::array<float, 3> pos);
    LevelScript& script(int16_t id);

    //! The header count as it will be written.
    int16_t headerCount(ELevelHeader which) const;
    //! The block size of the one-block layout.
    int32_t computedBlockSize() const;
    Bytes bytes() const;
};

//! Content of a "scripts.bar": entry i is distinct[entryOf[i]] (entries
//! may share one), or distinct[i] when entryOf is empty.
Bytes buildScriptsContent(const std::vector<Bytes>& distinct, const std::vector<size_t>& entryOf = {});
//! The packed "scripts.bar" of buildScriptsContent at path; false when it
//! cannot be written.
bool writeScriptsBar(const std::string& path, const std::vector<Bytes>& distinct,
                     const std::vector<size_t>& entryOf = {});

} // namespace formats
} // namespace velmora

#endif
