#include "ObjectActors.h"

#include "ActorFactory.h"
#include "CCheckpoint.h"
#include "CGate.h"
#include "CTrailerActor.h"
#include "WaypointKinds.h"

namespace
{

CDynamicObject* MakeCheckpoint(const ActorRecipe& r)
{
    return new CCheckpoint(r.typeId);
}

//! Arguments: enabled (0 or 1).
CDynamicObject* MakeGate(const ActorRecipe& r)
{
    if (r.args.size() < 1)
        return nullptr;
    return new CGate(r.typeId, r.args[0] != 0.0f);
}

//! Arguments: the puppet's kind.
CDynamicObject* MakeTrailerActor(const ActorRecipe& r)
{
    if (r.args.size() < 1)
        return nullptr;
    return new CTrailerActor(r.typeId, static_cast<int>(r.args[0]));
}

} // namespace

void RegisterObjectActors()
{
    // Each class adds its kinds here with RegisterActorCreatorIfFree.
    RegisterActorCreatorIfFree(WP_CHECKPOINT, &MakeCheckpoint);
    RegisterActorCreatorIfFree(WP_CHECKPOINT_ALT, &MakeCheckpoint);
    RegisterActorCreatorIfFree(WP_CHECKPOINT_ALT2, &MakeCheckpoint);
    RegisterActorCreatorIfFree(WP_GATE, &MakeGate);
    RegisterActorCreatorIfFree(WP_TRAILER_ACTOR, &MakeTrailerActor);
}
