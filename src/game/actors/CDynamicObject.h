#ifndef VELMORA_C_DYNAMIC_OBJECT_H
#define VELMORA_C_DYNAMIC_OBJECT_H

// The actor base. Stand-in: only the level pointer every actor reaches the
// level through, and an animation start that does nothing (there are no
// models yet).

class CLevel;

namespace irr
{
namespace scene
{
class ISceneNode;
}
} // namespace irr

class CDynamicObject
{
public:
    CDynamicObject() : m_pNode(nullptr) {}
    virtual ~CDynamicObject() {}

    //! Starts the named animation clip of the actor's model.
    void StartAnim(const char* clip, bool loop);

    //! Root scene node of the model: position, rotation and visibility.
    irr::scene::ISceneNode* m_pNode;

    //! The current level; set by the game's start-up.
    static CLevel* g_pLevel;

private:
    CDynamicObject(const CDynamicObject&) = delete;
    CDynamicObject& operator=(const CDynamicObject&) = delete;
};

#endif
