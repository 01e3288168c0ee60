// Scene database files (.bdae): relocated in place and read through a
// reader, checked by the scene database's load-time validation, then the
// root walked as a caller would, every reference checked against the block
// before it is followed. A file that passes has its clips played and its
// events fired.
//
// Loader: src/engine/collada/ResFile.cpp src/engine/collada/SceneFileValidation.cpp

#include <cstring>

#include "CEventsManager.h"
#include "CResFileReader.h"
#include "CTimelineController.h"
#include "FuzzInput.h"
#include "ResFile.h"
#include "SColladaRecords.h"
#include "SceneFileValidation.h"
#include "irrHintedArray.h"

using namespace irr;

namespace
{
const int kMaxDepth = 32;

void walkText(const res::File& f, const res::String& s)
{
    if (f.containsString(s.c_str()))
        fuzz::touch(s.c_str(), std::strlen(s.c_str()));
}

template <class T>
bool walkVector(const res::File& f, const res::vector<T>& v)
{
    if (v.empty() || !f.contains(v) || !f.holds(v.begin()))
        return false;
    fuzz::touch(v.begin(), static_cast<size_t>(v.size()) * sizeof(T));
    return true;
}

void walkNodes(const res::File& f, const res::vector<collada::SNode>& nodes, int depth)
{
    if (depth > kMaxDepth || !walkVector(f, nodes))
        return;
    for (const collada::SNode& n : nodes)
    {
        walkText(f, n.uid);
        walkText(f, n.name);
        walkText(f, n.scopeId);
        walkVector(f, n.instances);
        walkNodes(f, n.children, depth + 1);
    }
}

void countEvent(const collada::STriggeredEvent& e, void* sum) { *static_cast<u32*>(sum) += e.value; }

//! A file that passed validation: its clips played by a timeline, which
//! fires its events, as an animator does.
void play(collada::SCollada& root)
{
    collada::CTimelineController* timeline = new collada::CTimelineController();
    u32 sum = 0;
    collada::CEventsManager* events =
        root.triggeredEvents ? new collada::CEventsManager(root.triggeredEvents.get(), countEvent, &sum) : 0;
    if (root.clips.count > 0)
        timeline->setClipLibrary(&root.clips);
    timeline->setLoop(true);
    for (s32 i = 0; i < timeline->getClipCount() + 1; ++i)
    {
        timeline->setClip(timeline->getClipIndex(timeline->getClipName(i)));
        timeline->setClip(i);
        for (s32 t = 0; t < 4; ++t)
        {
            const s32 prev = timeline->CurrentTime;
            timeline->update(t * 700);
            if (events)
                events->fire(prev, timeline->CurrentTime, timeline->getCurrentClipStart(),
                             timeline->getCurrentClipEnd());
        }
    }
    fuzz::touch(&sum, sizeof(sum));
    if (events)
        events->drop();
    timeline->drop();
}

void walk(const res::File& f)
{
    if (f.valid && !collada::validateSceneFile(f, false))
        play(*f.getRoot<collada::SCollada>());
    const collada::SCollada* root = f.getRoot<collada::SCollada>();
    if (!root)
        return;
    walkText(f, root->version);
    walkVector(f, root->animations);
    walkVector(f, root->cameras);
    walkVector(f, root->lights);
    walkVector(f, root->images);
    walkVector(f, root->effects);
    walkVector(f, root->materials);
    walkVector(f, root->geometries);
    walkVector(f, root->controllers);
    walkVector(f, root->emitters);
    walkVector(f, root->forces);
    walkVector(f, root->scene);
    if (walkVector(f, root->visualScenes))
        for (const collada::SVisualScene& s : root->visualScenes)
        {
            walkText(f, s.id);
            walkText(f, s.name);
            walkNodes(f, s.nodes, 0);
        }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        // In place, twice: a relocated block loads again unchanged.
        fuzz::Input input(data, size);
        res::File blob;
        blob.data = input.bytes();
        blob.size = static_cast<u32>(size);
        blob.valid = blob.Init() == 0;
        walk(blob);
        blob.valid = blob.Init() == 0;
        walk(blob);
    }
    {
        fuzz::Input input(data, size);
        io::IReadFile* file = input.file("fuzz.bdae");
        collada::CResFileReader reader(file);
        res::File blob;
        blob.Init(&reader);
        walk(blob);
        irr::deleteHinted(blob.data);
        file->drop();
    }
    return 0;
}
