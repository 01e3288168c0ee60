#ifndef VELMORA_C_SPRITE_SCENE_NODE_H
#define VELMORA_C_SPRITE_SCENE_NODE_H

// An animated sprite of a sprite bank shown as a flat picture in the 3D
// scene, always turned towards the game scene's active camera. The model of
// every sprite actor; the effects and the 3D menu use it too.

#include "ISceneNode.h"
#include "SMaterial.h"

class ASprite;
class AspriteInstance;

class CSpriteSceneNode : public irr::scene::ISceneNode
{
public:
    //! A node without parent at the origin, scaled by scale, playing
    //! animation 0 in a loop; zWrite is set on the sprite's own material.
    CSpriteSceneNode(ASprite* sprite, float scale, bool zWrite);
    ~CSpriteSceneNode() override;

    void OnRegisterSceneNode() override;
    //! Faces the camera and advances the animation by the scene time passed
    //! since the last call; a hidden node and its children stand still.
    void OnAnimate(irr::u32 timeMs) override;
    void render() override;
    const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return m_Box; }
    //! The sprite's own material, whatever i: shared by every node and
    //! painter of that sprite.
    irr::video::SMaterial& getMaterial(irr::u32 i) override;
    irr::u32 getMaterialCount() const override { return 1; }
    //! Does not turn the node: takes q's turn about Y as the picture's angle.
    void setRotation(const irr::core::quaternion& q) override;
    irr::scene::ESCENE_NODE_TYPE getType() const override { return irr::scene::ESNT_BILLBOARD; }

    //! Plays animation n from its first frame; n at or above the sprite's
    //! animation count is ignored.
    void StartAnim(int n, bool loop);
    //! Whether an animation started without loop has passed its last frame.
    bool IsAnimEnd() const;
    //! The picture's in-plane angle: a plus a quarter turn.
    void setAngle(float a);

    float getAngle() const { return m_Angle; }
    AspriteInstance* getInstance() const { return m_pInstance; }
    irr::u32 getLastTime() const { return m_LastTime; }

private:
    CSpriteSceneNode(const CSpriteSceneNode&) = delete;
    CSpriteSceneNode& operator=(const CSpriteSceneNode&) = delete;

    AspriteInstance* m_pInstance;
    irr::core::aabbox3d<irr::f32> m_Box;
    irr::u32 m_LastTime; //!< scene time of the last animation step; 0 = none yet
    float m_Angle;
    //! Stands in for the sprite's material when the node has no sprite.
    irr::video::SMaterial m_NoSpriteMaterial;
};

#endif
