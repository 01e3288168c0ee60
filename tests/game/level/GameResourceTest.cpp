// The level's entry of "scripts.bar": parsing, look-ups, and refusing
// damaged entries.

#include "CGameResource.h"
#include "Folders.h"
#include "LZMAFile.h"
#include "LevelResource.h"
#include "PackedFile.h"

#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>

#include <string>

namespace
{

using formats::LevelEntry;

//! Loads entry bytes through a packed file holding them as entry 0.
class GameResource : public ::testing::Test
{
protected:
    // Writes the bytes as a one-entry packed file, moves to that entry and lets the resource parse
    // from there. Each call overwrites the same file, so one test can load several entries in
    // turn. The result is the resource's own code, 0 on success.
    int load(const formats::Bytes& entry, CGameResource& into)
    {
        const std::string path = Dir.file("entry.bar");
        EXPECT_TRUE(formats::writeScriptsBar(path, {entry}));
        LZMAFile* file = LZMAFile::Open(path.c_str());
        EXPECT_NE(nullptr, file);
        // A fatal gtest assertion cannot be used in a function that returns a value, so a file
        // that fails to open ends in 99, a code no test expects.
        if (!file)
            return 99;
        // Load(file) reads from the current position, so the entry has to be selected first.
        EXPECT_TRUE(file->findEntry(0));
        const int result = into.Load(file);
        // The file is opened and closed here, after a failed parse too; the resource is checked
        // and used after the file is closed.
        LZMAFile::Close(file);
        return result;
    }

    // The state shared by a refused load and CleanUp(): a block size of -1, zero counts and null
    // pools. A leftover count beside a null pool would lead loops over it to read through null.
    static void expectEmpty(const CGameResource& r)
    {
        EXPECT_EQ(-1, r.m_nBlockSize);
        EXPECT_EQ(0, r.m_nWaypoints);
        EXPECT_EQ(0, r.m_nCategories);
        EXPECT_EQ(0, r.m_nCategoryMembers);
        EXPECT_EQ(0, r.m_nScripts);
        EXPECT_EQ(0, r.m_nCutscenes);
        EXPECT_EQ(nullptr, r.m_pWaypoints);
        EXPECT_EQ(nullptr, r.m_pWpParams);
        EXPECT_EQ(nullptr, r.m_pScripts);
        EXPECT_EQ(nullptr, r.m_pCutsceneKeys);
    }

    velmora::testing::TempFolder Dir;
};

//! Three way points (the middle one empty), two categories, two scripts and
//! a cut-scene.
LevelEntry sampleEntry()
{
    LevelEntry e;
    // The remaining fields are set through this reference before the next way point is added, so
    // it need not stay valid while the list grows.
    formats::LevelWaypoint& a = e.waypoint(5, {10, 20, 3}).kindIs(13).withParams({7, 8}).link(1).extra(9, {1, 0, 0});
    a.script = 2;
    a.flags = -2;
    a.areaKind = 1;
    a.areaSize = {1.5f, 2, 3};
    e.waypoint(6, {0, 0, 0});
    // Repeats id 5 on purpose, so that the look-ups have to settle which of two way points with
    // one id is found. Its second link, 2, names its own index.
    e.waypoint(5, {-1, -2, -3}).withParams({11}).link(0).link(2).extra(4, {0, 0, -1}).extra(-5, {2, 2, 2});
    e.membersPerCategory = 2;
    e.categories = {{-3, {1, 2}}, {4, {3, 4}}};
    formats::LevelScript& s = e.script(0).action(4, {1, 2}).action(5);
    s.reserved = {11, 22, 33};
    // Id 7 at index 1 keeps ids and indices apart; script 0 alone could not tell them from each
    // other.
    e.script(7);
    formats::LevelCutscene c;
    c.id = 1;
    c.value = 2;
    c.steps = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    // The second value, 0x1234, is wider than a byte, to show what the parsed key keeps of it.
    c.keysA = {{{0x10, 0x1234, 3, 4, 5}, {6, 7}, std::nullopt}};
    c.keysB = {{{-1, -2, -3, -4, -5}, {}, std::nullopt}};
    e.cutscenes = {c};
    return e;
}

TEST_F(GameResource, AnEntryParsesIntoContiguousPools)
{
    CGameResource r;
    // A resource that has loaded nothing already carries the empty marker.
    EXPECT_EQ(-1, r.m_nBlockSize);
    ASSERT_EQ(0, load(sampleEntry().bytes(), r));
    EXPECT_GT(r.m_nBlockSize, 0);

    ASSERT_EQ(3, r.m_nWaypoints);
    const WAYPOINT& a = r.m_pWaypoints[0];
    const WAYPOINT& empty = r.m_pWaypoints[1];
    const WAYPOINT& c = r.m_pWaypoints[2];
    EXPECT_EQ(5, a.id);
    EXPECT_EQ(2, a.script);
    EXPECT_EQ(13, a.kind);
    EXPECT_EQ(irr::core::vector3df(10, 20, 3), a.pos);
    EXPECT_EQ(-2, a.flags);
    EXPECT_EQ(1, a.areaKind);
    EXPECT_EQ(irr::core::vector3df(1.5f, 2, 3), a.areaSize);
    ASSERT_EQ(2, a.paramCount);
    EXPECT_EQ(7, a.params[0]);
    EXPECT_EQ(8, a.params[1]);
    ASSERT_EQ(1, a.linkCount);
    EXPECT_EQ(1, a.links[0]);
    ASSERT_EQ(1, a.offsetCount);
    EXPECT_EQ(9, a.offsets[0].tag);
    // Extra points are stored as offsets but parsed into absolute positions: (10, 20, 3) + (1, 0,
    // 0) = (11, 20, 3).
    EXPECT_EQ(irr::core::vector3df(11, 20, 3), a.offsets[0].pos);
    // A way point that is given no script reads -1, since 0 is a real script id.
    EXPECT_EQ(-1, empty.script);

    // The pools run on: the empty way point takes nothing.
    EXPECT_EQ(r.m_pWpParams, a.params);
    EXPECT_EQ(r.m_pWpLinks, a.links);
    EXPECT_EQ(r.m_pWpOffsets, a.offsets);
    EXPECT_EQ(0, empty.paramCount);
    EXPECT_EQ(0, empty.linkCount);
    EXPECT_EQ(0, empty.offsetCount);
    // An empty way point's pointer is not null: it marks where its items would start, which is
    // where the next way point's begin. Code must go by the count, never by the pointer.
    EXPECT_EQ(a.params + 2, empty.params);
    EXPECT_EQ(empty.params, c.params);
    EXPECT_EQ(a.links + 1, c.links);
    EXPECT_EQ(a.offsets + 1, c.offsets);
    EXPECT_EQ(11, c.params[0]);
    EXPECT_EQ(0, c.links[0]);
    EXPECT_EQ(2, c.links[1]);
    // (-1, -2, -3) + (0, 0, -1) = (-1, -2, -4).
    EXPECT_EQ(irr::core::vector3df(-1, -2, -4), c.offsets[0].pos);
    EXPECT_EQ(-5, c.offsets[1].tag);
    EXPECT_EQ(irr::core::vector3df(1, 0, -1), c.offsets[1].pos);

    ASSERT_EQ(2, r.m_nCategories);
    EXPECT_EQ(2, r.m_nCategoryMembers);
    EXPECT_EQ(-3, r.m_pCategories[0].id);
    EXPECT_EQ(4, r.m_pCategories[1].id);
    // Every category takes the same number of members, so category 1 begins at 1 * 2 in the shared
    // pool.
    EXPECT_EQ(r.m_pCategoryMembers + 2, r.m_pCategories[1].members);
    EXPECT_EQ(3, r.m_pCategories[1].members[0]);
    EXPECT_EQ(4, r.m_pCategories[1].members[1]);

    ASSERT_EQ(2, r.m_nScripts);
    const SCRIPT& s = r.m_pScripts[0];
    EXPECT_EQ(0, s.id);
    // The three reserved values change places: the entry holds 11, 22, 33, and the first of them
    // ends up last.
    EXPECT_EQ(22, s.reserved[0]);
    EXPECT_EQ(33, s.reserved[1]);
    EXPECT_EQ(11, s.reserved[2]);
    ASSERT_EQ(2, s.actionCount);
    EXPECT_EQ(r.m_pActions, s.actions);
    EXPECT_EQ(4, s.actions[0].type);
    ASSERT_EQ(2, s.actions[0].paramCount);
    EXPECT_EQ(1, s.actions[0].params[0]);
    EXPECT_EQ(2, s.actions[0].params[1]);
    EXPECT_EQ(5, s.actions[1].type);
    EXPECT_EQ(0, s.actions[1].paramCount);
    // Action parameters form one pool across the actions, so an action without any points just
    // past its predecessor's two.
    EXPECT_EQ(s.actions[0].params + 2, s.actions[1].params);
    EXPECT_EQ(0, r.m_pScripts[1].actionCount);
    EXPECT_EQ(s.actions + 2, r.m_pScripts[1].actions);

    ASSERT_EQ(1, r.m_nCutscenes);
    const CUTSCENE& cs = r.m_pCutscenes[0];
    EXPECT_EQ(1, cs.id);
    EXPECT_EQ(2, cs.value);
    EXPECT_EQ(2, cs.stepCount);
    EXPECT_EQ(1, cs.keyCountA);
    EXPECT_EQ(1, cs.keyCountB);
    // Steps are a flat array of four values each, so step 1 starts at index 4 and ends at 7.
    EXPECT_EQ(5, cs.steps[4]);
    EXPECT_EQ(8, cs.steps[7]);
    const CUTSCENE_KEY& k = cs.keysA[0];
    EXPECT_EQ(0, k.flag);
    // Only the low byte is kept: 0x1234 becomes 0x34.
    EXPECT_EQ(0x34, k.second);
    EXPECT_EQ(0x10, k.first);
    EXPECT_EQ(3, k.third);
    EXPECT_EQ(4, k.fourth);
    EXPECT_EQ(5, k.fifth);
    ASSERT_EQ(2, k.paramCount);
    EXPECT_EQ(6, k.params[0]);
    EXPECT_EQ(7, k.params[1]);
    // Both key lists of a cut-scene share one pool, with the B keys directly after the A keys.
    EXPECT_EQ(cs.keysA + 1, cs.keysB);
    // The byte is unsigned, so -2 reads back as 0xFE, while the fifth value below keeps its sign.
    EXPECT_EQ(0xFE, cs.keysB[0].second);
    EXPECT_EQ(-5, cs.keysB[0].fifth);
    EXPECT_EQ(0, cs.keysB[0].paramCount);

    // The level rewrites kinds in place.
    r.m_pWaypoints[0].kind = 100;
    // The look-up returns the pool's own record and not a copy, so the changed kind is visible
    // through it.
    EXPECT_EQ(100, r.WaypointById(5)->kind);
}

TEST_F(GameResource, LookUps)
{
    CGameResource r;
    ASSERT_EQ(0, load(sampleEntry().bytes(), r));
    EXPECT_EQ(-1, r.GetScriptID(5));
    // The argument is an id despite the method's name: 7 passes below although there are only two
    // scripts.
    EXPECT_EQ(0, r.CheckScriptIndexValid(5));
    EXPECT_EQ(1, r.GetScriptID(7));
    EXPECT_EQ(1, r.CheckScriptIndexValid(7));
    // The literal 0 selects the overload that takes an id; the null pointer below needs its cast
    // to reach the other one.
    EXPECT_EQ(0, r.GetScriptID(0));
    EXPECT_EQ(1, r.GetScriptID(&r.m_pScripts[1]));
    EXPECT_EQ(-1, r.GetScriptID((const SCRIPT*)nullptr));
    SCRIPT other{};
    // A script is recognised by its address in the pool. This one has id 0 like the first script,
    // yet it is not found.
    EXPECT_EQ(-1, r.GetScriptID(&other));

    // Way points 0 and 2 both have id 5; the first in order wins.
    EXPECT_EQ(&r.m_pWaypoints[0], r.WaypointById(5));
    EXPECT_EQ(&r.m_pWaypoints[1], r.WaypointById(6));
    EXPECT_EQ(nullptr, r.WaypointById(7));

    // Parameters beyond the count read 0; links beyond it name no way point.
    const WAYPOINT& a = r.m_pWaypoints[0];
    const short expected[7] = {7, 8, 0, 0, 0, 0, 0};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(expected[k], a.GetParam(k)) << k;
    // A negative index is answered like one past the count.
    EXPECT_EQ(0, a.GetParam(-1));
    EXPECT_EQ(1, a.GetLink(0));
    EXPECT_EQ(-1, a.GetLink(1));
    // Links hold indices, not ids: the value 1 leads to the second way point, whose id is 6.
    EXPECT_EQ(&r.m_pWaypoints[1], r.GetLinkedWaypoint(&a, 0));
    EXPECT_EQ(nullptr, r.GetLinkedWaypoint(&a, 1));
    EXPECT_EQ(&r.m_pWaypoints[2], r.GetLinkedWaypoint(&r.m_pWaypoints[2], 1));
    // A null way point gives null, so the result of a failed look-up can be passed straight on.
    EXPECT_EQ(nullptr, r.GetLinkedWaypoint(nullptr, 0));
}

TEST_F(GameResource, ErrorCodesLeaveAnEmptyResource)
{
    struct Case
    {
        const char* what;
        int section; // -1: the entry tag
        const char* tag;
        int code;
    };
    // A wrong tag on section n yields -10 - n, so "cs", section 3, gives -13, while the entry's
    // own tag gives -1. An empty tag and a changed one count alike.
    const Case cases[] = {{"entry tag", -1, "bf", -1}, {"wp", 0, "", -10}, {"ca", 1, "", -11},
                          {"sc", 2, "", -12},         {"cs", 3, "", -13}, {"wp changed", 0, "wq", -10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LevelEntry e = sampleEntry();
        if (c.section < 0)
            e.entryTag = c.tag;
        else
            e.sectionTags[(size_t)c.section] = c.tag;
        CGameResource r;
        // A good entry is loaded first, so an empty resource afterwards proves that the failed
        // load cleared the old data. It runs before the capture, which therefore holds only the
        // refusal's output.
        ASSERT_EQ(0, load(sampleEntry().bytes(), r));
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.code, load(e.bytes(), r));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(0, said.find("Invalid level data: ")) << said;
        // Exactly one line per refusal: parsing stops at the first problem instead of reporting
        // what follows from it.
        EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
        expectEmpty(r);
    }
}

TEST_F(GameResource, ASecondLoadReplacesTheFirst)
{
    CGameResource r;
    ASSERT_EQ(0, load(sampleEntry().bytes(), r));
    LevelEntry small;
    // Smaller than the sample in every respect, so anything left over from the first load would
    // show in the counts or in the look-up of id 5.
    small.waypoint(40, {1, 1, 1}).withParams({3});
    ASSERT_EQ(0, load(small.bytes(), r));
    EXPECT_EQ(1, r.m_nWaypoints);
    EXPECT_EQ(40, r.m_pWaypoints[0].id);
    EXPECT_EQ(3, r.m_pWaypoints[0].params[0]);
    EXPECT_EQ(0, r.m_nScripts);
    EXPECT_EQ(0, r.m_nCutscenes);
    EXPECT_EQ(nullptr, r.WaypointById(5));
    // An explicit clean-up succeeds with 0 and leaves the same state as a refused load.
    EXPECT_EQ(0, r.CleanUp());
    expectEmpty(r);
}

TEST_F(GameResource, DamagedEntriesAreRefused)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*damage)(LevelEntry&);
        const char* says;
    };
    // The totals are tested against running sums. With 2 way point parameters in the header, way
    // point 0 uses both and way point 1 none, so the 1 of way point 2 is refused. Two categories
    // of 2 members need 4 and pass 3. Keys are numbered across both lists, so the first B key is
    // reported as key 1. A coordinate of 1000001 prints as 1e+06 because the message rounds it.
    const Case cases[] = {
        {"negative way points", [](LevelEntry& e) { e.header[formats::LH_WAYPOINTS] = -1; }, "way points in the header"},
        {"negative key total", [](LevelEntry& e) { e.header[formats::LH_KEYS] = -4; }, "cut-scene keys in the header"},
        {"negative members per category", [](LevelEntry& e) { e.header[formats::LH_MEMBERS_PER_CATEGORY] = -2; },
         "members per category"},
        {"categories past their members",
         [](LevelEntry& e) { e.header[formats::LH_MEMBERS] = 3; }, "categories of 2 members pass 3"},
        {"negative parameter count", [](LevelEntry& e) { e.waypoints[2].paramCount = -1; }, "way point 2's -1 parameters"},
        {"parameters past the total", [](LevelEntry& e) { e.header[formats::LH_WP_PARAMS] = 2; },
         "way point 2's 1 parameters pass the 2"},
        {"links past the total", [](LevelEntry& e) { e.header[formats::LH_WP_LINKS] = 2; }, "way point 2's 2 links"},
        {"negative extra points", [](LevelEntry& e) { e.waypoints[0].extraCount = -3; }, "way point 0's -3 extra points"},
        {"link past the way points", [](LevelEntry& e) { e.waypoints[2].links[1] = 3; },
         "link 1 of way point 2 names 3, past 3 way points"},
        {"negative link", [](LevelEntry& e) { e.waypoints[0].links[0] = -1; }, "link 0 of way point 0 names -1"},
        {"negative action count", [](LevelEntry& e) { e.scripts[1].actionCount = -1; }, "script 1's -1 actions"},
        {"actions past the total", [](LevelEntry& e) { e.header[formats::LH_ACTIONS] = 1; }, "script 0's 2 actions"},
        {"negative action parameters", [](LevelEntry& e) { e.scripts[0].actions[1].paramCount = -7; },
         "action 1 of script 0: -7 parameters"},
        {"negative steps", [](LevelEntry& e) { e.cutscenes[0].stepCount = -1; }, "cut-scene 0's -1 steps"},
        {"keys past the total", [](LevelEntry& e) { e.header[formats::LH_KEYS] = 1; }, "cut-scene 0's 1 and 1 keys"},
        {"negative key count", [](LevelEntry& e) { e.cutscenes[0].keyCountB = -1; }, "cut-scene 0's 1 and -1 keys"},
        {"negative key parameters", [](LevelEntry& e) { e.cutscenes[0].keysA[0].paramCount = -1; },
         "key 0 of cut-scene 0: -1 parameters"},
        {"key parameters past the data", [](LevelEntry& e) { e.cutscenes[0].keysB[0].paramCount = 30000; },
         "key 1 of cut-scene 0: 30000 parameters"},
        {"counts larger than the data", [](LevelEntry& e) { e.header[formats::LH_WAYPOINTS] = 1000; },
         "the header's counts need"},
        {"position far out", [](LevelEntry& e) { e.waypoints[1].pos = {0, -2.48e28f, 0}; },
         "way point 1 (id 6) lies at (0, -2.48e+28, 0), not a number or beyond 1e+06"},
        {"position just past the bound", [](LevelEntry& e) { e.waypoints[0].pos = {1000001, 0, 0}; },
         "way point 0 (id 5) lies at (1e+06, 0, 0)"},
        {"area not a number", [](LevelEntry& e) { e.waypoints[0].areaSize = {1, std::nanf(""), 1}; },
         "way point 0 (id 5) has an area of (1, nan, 1)"},
        {"extra point infinite", [](LevelEntry& e) { e.waypoints[2].extras[1].offset = {0, 0, -INFINITY}; },
         "extra point 1 of way point 2 (id 5) is (0, 0, -inf)"},
        {"cut in the cut-scenes", [](LevelEntry& e) { e.cutBytes = 3; }, "the data ends in cut-scene 0"},
        {"cut in the way points", [](LevelEntry& e) {
             // The cut counts bytes taken off the end, so this leaves 60: enough for the header
             // but not for what its counts call for. The next case leaves 30 and ends inside the
             // header.
             e.cutBytes = e.bytes().size() - 60;
         },
         "the header's counts need"},
        {"cut in the header", [](LevelEntry& e) { e.cutBytes = e.bytes().size() - 30; }, "the data ends in the header"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh entry for every case keeps one kind of damage from hiding another.
        LevelEntry e = sampleEntry();
        c.damage(e);
        CGameResource r;
        ::testing::internal::CaptureStderr();
        // All these cases share the code -1, so only the message shows which check refused the
        // entry.
        EXPECT_EQ(-1, load(e.bytes(), r));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(0, said.find("Invalid level data: ")) << said;
        EXPECT_NE(std::string::npos, said.find(c.says)) << said;
        EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
        expectEmpty(r);
    }
}

// For the Load overload that takes an entry number and opens "scripts.bar" by bare name, which
// makes the result depend on the working folder.
class ScriptsBar : public GameResource
{
protected:
    // The tests change the working folder and leave its return to this member. As a member of the
    // derived class it is destroyed before Dir, so the temporary folder is left before it goes.
    velmora::testing::WorkingFolderGuard Guard;
};

TEST_F(ScriptsBar, EntriesAreFoundByBareNameThroughTheIndex)
{
    LevelEntry ending;
    ending.waypoint(27, {0, 0, 0});
    LevelEntry level = sampleEntry();
    // Twenty-eight index slots share two stored entries: slot 0 leads to the first and all others
    // to the second. That is why 27 and 13 below load the same level.
    std::vector<size_t> entryOf(28, 1);
    entryOf[0] = 0;
    ASSERT_TRUE(formats::writeScriptsBar(Dir.file("scripts.bar"), {ending.bytes(), level.bytes()}, entryOf));
    ASSERT_EQ(0, chdir(Dir.path().c_str()));

    CGameResource r;
    ASSERT_EQ(0, r.Load(0));
    ASSERT_EQ(1, r.m_nWaypoints);
    EXPECT_EQ(27, r.m_pWaypoints[0].id);
    ASSERT_EQ(0, r.Load(27));
    ASSERT_EQ(3, r.m_nWaypoints);
    EXPECT_EQ(irr::core::vector3df(11, 20, 3), r.m_pWaypoints[0].offsets[0].pos);
    ASSERT_EQ(0, r.Load(13));
    EXPECT_EQ(3, r.m_nWaypoints);

    // Slots run from 0 to 27, so 28 is the first one past the end. The resource still holds a
    // level on the first round, which the refusal has to clear.
    for (int entry : {28, -1, 1000})
    {
        SCOPED_TRACE(entry);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(-1, r.Load(entry));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ("Invalid level data: the entry index does not hold entry " + std::to_string(entry) +
                      " (scripts.bar entry " + std::to_string(entry) + ")\n",
                  said);
        expectEmpty(r);
    }
}

TEST_F(ScriptsBar, AMissingFileOrAnEntryPastTheContentIsRefused)
{
    // The folder holds no "scripts.bar" yet, so the first load fails at opening the file.
    ASSERT_EQ(0, chdir(Dir.path().c_str()));
    CGameResource r;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(-1, r.Load(3));
    EXPECT_EQ("Invalid level data: scripts.bar cannot be opened (scripts.bar entry 3)\n",
              ::testing::internal::GetCapturedStderr());
    expectEmpty(r);

    // A packed stream cut short: the entry's data ends early.
    formats::PackedFileOptions cut;
    // The content is whole and only its packed stream is shortened, so the failure comes up while
    // reading. Just the message's prefix is checked.
    cut.cutStream = 40;
    ASSERT_TRUE(formats::writePackedFile(Dir.file("scripts.bar"), formats::buildScriptsContent({sampleEntry().bytes()}),
                                         cut));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(-1, r.Load(0));
    EXPECT_EQ(0, ::testing::internal::GetCapturedStderr().find("Invalid level data: "));
    expectEmpty(r);

    // An index whose offset points past the content, and one with no entries.
    const formats::Bytes entry = sampleEntry().bytes();
    // In the first content the offset of entry 1 equals the size of the only entry, so nothing
    // lies there; the second has an index of zero entries. Both must be refused like a number
    // outside the index.
    for (const formats::Bytes& content :
         {formats::buildRawEntryIndex(2, {0, (int32_t)entry.size()}, entry), formats::buildRawEntryIndex(0, {}, entry)})
    {
        ASSERT_TRUE(formats::writePackedFile(Dir.file("scripts.bar"), content));
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(-1, r.Load(1));
        EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("does not hold entry 1"));
        expectEmpty(r);
    }
}

} // namespace
