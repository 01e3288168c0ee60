/*
 * Checks the driver's table of material renderers and the functions that add shader materials,
 * without any real graphics device. Most tests start from a driver whose table already holds 26
 * entries, so the first free index is 26, and then look at return values, reference counts and
 * names. The file forms of the shader functions are tested with a file system that serves strings
 * and a driver that records the program texts it is handed. Messages are read through
 * capturedLog(), which has to be cleared before the call under test so that the line counts refer
 * to that call alone.
 */
#include "CNullDriver.h"
#include "irrMemHint.h"
#include "CFileSystem.h"
#include "IReadFile.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace irr;
using namespace irr::video;

namespace
{
class CTableDriver : public CNullDriver
{
public:
    CTableDriver() : CNullDriver(0, core::dimension2d<s32>(320, 480))
    {
        // The base constructor leaves the table empty here, so these additions take the indices 0
        // to 25. Handing over the creation reference leaves the table as the owner of each
        // renderer.
        for (u32 i = 0; i < 26; ++i)
            addAndDropMaterialRenderer(new (MEMHINT_NONE) IMaterialRenderer());
    }
};
} // namespace

TEST(MaterialRendererTable, AddedEntriesTakeTheNextIndexAndOnlyTheyCanBeRenamed)
{
    CTableDriver d;
    ASSERT_EQ(26u, d.getMaterialRendererCount());

    // The test keeps its creation reference, the table's grab makes it two, and the drop() at the
    // end gives back the test's own.
    IMaterialRenderer* r = new (MEMHINT_NONE) IMaterialRenderer();
    EXPECT_EQ(26, d.addMaterialRenderer(r));
    EXPECT_EQ(2, r->getReferenceCount()); // the table grabbed it
    EXPECT_STREQ("", d.getMaterialRendererName(26));

    d.setMaterialRendererName(26, "glow");
    EXPECT_STREQ("glow", d.getMaterialRendererName(26));
    // Index 3 is one of the first 26 entries, whose names are fixed, so the call is ignored. 27
    // and -1 lie outside the table and must neither write nor make it grow.
    d.setMaterialRendererName(3, "renamed");
    EXPECT_STREQ("lightmap", d.getMaterialRendererName(3));
    d.setMaterialRendererName(27, "nowhere");
    d.setMaterialRendererName(-1, "nowhere");
    EXPECT_EQ(27u, d.getMaterialRendererCount());

    // The same renderer may be entered twice. The name given here takes effect at once, without
    // setMaterialRendererName().
    EXPECT_EQ(27, d.addMaterialRenderer(r, "named"));
    EXPECT_STREQ("named", d.getMaterialRendererName(27));
    EXPECT_EQ(r, d.getMaterialRenderer(27));

    // The last entry is 27, so 28 is the first index past the end and both getters answer with
    // null.
    EXPECT_EQ(nullptr, d.getMaterialRendererName(28));
    EXPECT_EQ(nullptr, d.getMaterialRenderer(28));
    r->drop();
}

TEST(MaterialRendererTable, NullRenderersAreRefused)
{
    CTableDriver d;
    // A null renderer is refused even when a name comes with it, and the dropping form must not
    // call drop() on it.
    EXPECT_EQ(-1, d.addMaterialRenderer(0, "x"));
    EXPECT_EQ(-1, d.addAndDropMaterialRenderer(0));
    EXPECT_EQ(26u, d.getMaterialRendererCount());
}

TEST(MaterialRendererTable, AddAndDropLeavesTheTableAsTheOnlyHolder)
{
    IMaterialRenderer* r = new (MEMHINT_NONE) IMaterialRenderer();
    // Without this extra reference the renderer would be deleted together with the table, and its
    // count could not be read afterwards. The creation reference passes to the table, so the count
    // is 2 while the table holds it and 1 after deleteMaterialRenders().
    r->grab(); // the test's own look
    {
        // The inner block destroys the driver, whose table is already empty by then, before the
        // last reference is dropped.
        CTableDriver d;
        EXPECT_EQ(26, d.addAndDropMaterialRenderer(r));
        EXPECT_EQ(2, r->getReferenceCount());
        d.deleteMaterialRenders();
        EXPECT_EQ(0u, d.getMaterialRendererCount());
        EXPECT_EQ(1, r->getReferenceCount());
    }
    r->drop();
}

TEST(MaterialRendererTable, DefaultRendererBehaviour)
{
    IMaterialRenderer* r = new (MEMHINT_NONE) IMaterialRenderer();
    SMaterial m;
    r->OnSetMaterial(m, m, true, 0);
    EXPECT_TRUE(r->OnRender(0, EVT_STANDARD));
    r->OnUnsetMaterial();
    EXPECT_FALSE(r->isTransparent());
    EXPECT_EQ(0, r->getRenderCapability());
    r->drop();
}

TEST(MaterialRendererTable, ShaderMaterialsAreNotOffered)
{
    CTableDriver d;
    capturedLog().clear();
    EXPECT_EQ(-1, d.addShaderMaterial("vs", "ps", 0, EMT_SOLID, 0));
    EXPECT_EQ(-1, d.addHighLevelShaderMaterial("vs", "main", EVST_VS_1_1, "ps", "main", EPST_PS_1_1, 0,
                                               EMT_SOLID, 0));
    // Two calls give two lines. This is checked before the file forms run, because those may log
    // as well.
    ASSERT_EQ(2u, capturedLog().size());
    EXPECT_EQ("Shader materials not implemented yet in this driver, sorry.", capturedLog()[0].Text);
    EXPECT_EQ("High level shader materials not available (yet) in this driver, sorry", capturedLog()[1].Text);
    EXPECT_EQ(ELL_INFORMATION, capturedLog()[1].Level);
    // The casts choose the overload taking file objects; a bare 0 would fit the one taking file
    // names just as well.
    EXPECT_EQ(-1, d.addShaderMaterialFromFiles((io::IReadFile*)0, (io::IReadFile*)0, 0, EMT_SOLID, 0));
    EXPECT_EQ(-1, d.addHighLevelShaderMaterialFromFiles((io::IReadFile*)0, "main", EVST_VS_1_1,
                                                        (io::IReadFile*)0, "main", EPST_PS_1_1, 0,
                                                        EMT_SOLID, 0));
    // Named files without a file system cannot be opened.
    EXPECT_EQ(-1, d.addShaderMaterialFromFiles("a.vsh", "a.psh", 0, EMT_SOLID, 0));
    EXPECT_EQ(26u, d.getMaterialRendererCount());
}

namespace
{
// A file system whose files are strings; counts what was opened.
class CStringFileSystem : public io::CFileSystem
{
public:
    // A null name is treated as the empty string, since std::string cannot be built from null. The
    // request is recorded before the lookup, so names that fail to open are listed too.
    io::IReadFile* createAndOpenFile(const char* name) override
    {
        Opened.push_back(name ? name : "");
        std::map<std::string, std::string>::const_iterator it = Files.find(name ? name : "");
        if (it == Files.end())
            return 0;
        c8* copy = new c8[it->second.size() + 1];
        std::memcpy(copy, it->second.c_str(), it->second.size() + 1);
        // The length leaves out the terminating zero that was copied along. The last argument
        // hands the array to the read file, which deletes it when it is dropped.
        return io::createMemoryReadFile(copy, (long)it->second.size(), name, true);
    }

    std::map<std::string, std::string> Files;
    std::vector<std::string> Opened;
};

// Records the program texts the file forms hand on.
class CShaderTextDriver : public CNullDriver
{
public:
    explicit CShaderTextDriver(io::IFileSystem* fs) : CNullDriver(fs, core::dimension2d<s32>(320, 480)) {}

    // Returning userData shows that the call arrived with its value intact. A -1 in the tests
    // therefore comes from the file form, before this function was reached.
    s32 addShaderMaterial(const c8* vs, const c8* ps, IShaderConstantSetCallBack*, E_MATERIAL_TYPE,
                          s32 userData) override
    {
        Texts.push_back(text(vs) + "|" + text(ps));
        return userData;
    }
    s32 addHighLevelShaderMaterial(const c8* vs, const c8* vsMain, E_VERTEX_SHADER_TYPE, const c8* ps,
                                   const c8* psMain, E_PIXEL_SHADER_TYPE, IShaderConstantSetCallBack*,
                                   E_MATERIAL_TYPE, s32 userData) override
    {
        Texts.push_back(text(vs) + "|" + text(ps) + "|" + text(vsMain) + "|" + text(psMain));
        return userData;
    }

    // Keeps a null text distinguishable from an empty one.
    static std::string text(const c8* t) { return t ? t : "<null>"; }
    std::vector<std::string> Texts;
};
} // namespace

TEST(MaterialRendererTable, ShaderFilesAreReadWholeAndHandedOn)
{
    CStringFileSystem* fs = new CStringFileSystem();
    fs->Files["a.vsh"] = "vertex program";
    fs->Files["a.psh"] = "pixel";
    fs->Files["empty.psh"] = "";
    CShaderTextDriver d(fs);
    // The pointer stays usable for as long as d lives.
    fs->drop(); // the driver holds it

    EXPECT_EQ(7, d.addShaderMaterialFromFiles("a.vsh", "a.psh", 0, EMT_SOLID, 7));
    // The cast selects the overload for file names. A missing name is no error: the call still
    // goes through and returns 8.
    EXPECT_EQ(8, d.addShaderMaterialFromFiles((const c8*)0, "empty.psh", 0, EMT_SOLID, 8));
    EXPECT_EQ(9, d.addHighLevelShaderMaterialFromFiles("a.vsh", "vmain", EVST_VS_1_1, "a.psh", "pmain",
                                                       EPST_PS_1_1, 0, EMT_SOLID, 9));
    ASSERT_EQ(3u, d.Texts.size());
    EXPECT_EQ("vertex program|pixel", d.Texts[0]);
    EXPECT_EQ("<null>|<null>", d.Texts[1]); // no name and an empty file both give no text
    EXPECT_EQ("vertex program|pixel|vmain|pmain", d.Texts[2]);

    // One file object for both programs is read from its start twice.
    io::IReadFile* both = fs->createAndOpenFile("a.psh");
    // Reading the first program leaves the position at the end of the file, after 5 bytes. Without
    // going back to the start, the second text would not be "pixel".
    EXPECT_EQ(10, d.addHighLevelShaderMaterialFromFiles(both, "v", EVST_VS_1_1, both, "p", EPST_PS_1_1, 0,
                                                        EMT_SOLID, 10));
    EXPECT_EQ("pixel|pixel|v|p", d.Texts[3]);
    both->drop();
}

TEST(MaterialRendererTable, MissingShaderFilesLogAndGiveMinusOne)
{
    CStringFileSystem* fs = new CStringFileSystem();
    fs->Files["a.vsh"] = "vertex";
    CShaderTextDriver d(fs);
    fs->drop();

    capturedLog().clear();
    // The vertex file opens but the pixel file does not, so nothing may be handed on and the
    // result is -1 instead of the 5 passed as userData.
    EXPECT_EQ(-1, d.addShaderMaterialFromFiles("a.vsh", "missing.psh", 0, EMT_SOLID, 5));
    EXPECT_TRUE(d.Texts.empty());
    ASSERT_EQ(1u, capturedLog().size());
    EXPECT_EQ("Could not open pixel shader program file: missing.psh", capturedLog()[0].Text);
    EXPECT_EQ(ELL_WARNING, capturedLog()[0].Level);

    capturedLog().clear();
    // The pixel name does exist here, so the one message can only concern the vertex file.
    EXPECT_EQ(-1, d.addHighLevelShaderMaterialFromFiles("missing.vsh", "v", EVST_VS_1_1, "a.vsh", "p",
                                                        EPST_PS_1_1, 0, EMT_SOLID, 5));
    EXPECT_TRUE(d.Texts.empty());
    ASSERT_EQ(1u, capturedLog().size());
    EXPECT_EQ("Could not open vertex shader program file: missing.vsh", capturedLog()[0].Text);
    // The pixel file is not even opened after the vertex file failed.
    EXPECT_EQ("missing.vsh", fs->Opened.back());
}
