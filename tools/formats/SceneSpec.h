#ifndef VELMORA_FORMATS_SCENE_SPEC_H
#define VELMORA_FORMATS_SCENE_SPEC_H

// Scene files (.bdae) described by meshes (one geometry, effect and material
// each), a node tree, position tracks and a clip library, written with the
// scene-file writer:
//
//   formats::SceneSpec s;
//   s.meshes.push_back(formats::MeshSpec::quad({0, 0, 0}, {4, 2, 1}).textured("1122_leaf.tga"));
//   s.nodes.push_back(formats::NodeSpec("ground").withMesh(0));
//   s.nodes.push_back(formats::NodeSpec("lamp").withLight());
//   std::vector<uint8_t> file = formats::sceneBytes(s);
//
// Every geometry is a quad from min to max in x and y at height min.z, with
// vertex colours (and as many more copies of its corners as asked, for
// size); its stored box is min to max. A mesh given its own triangles
// (MeshSpec::triangles, MeshSpec::of a shape) has those instead, and their
// box. The file has one camera "cam" and one light "lamp" that nodes may
// instance; the visual scene is named "World". A track moves its node from
// `from` at 0 ms to `to` at its length; the clips name spans of that time.
// A scene may also show the sample scene's skinned figure (SampleScene.h)
// on one node, with its own texture and poses.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "SampleScene.h"
#include "Shapes.h"

namespace velmora
{
namespace formats
{

struct MeshSpec
{
    float min[3] = {0, 0, 0};
    float max[3] = {1, 1, 1};
    //! Vertex colour (r, g, b, a) and the texture's colour.
    uint8_t colour[4] = {255, 255, 255, 255};
    //! Image file name; empty for none.
    std::string texture;
    //! 0 solid, 1 alpha blended (type 14), 2 additive (type 13).
    int kind = 0;
    //! The material culls back faces.
    bool cullBack = false;
    //! Vertices beyond the quad's four (copies of its corners).
    int extraVertices = 0;
    //! Own geometry in place of the quad: x, y, z of each vertex, and three
    //! indices a triangle.
    std::vector<float> positions;
    std::vector<uint16_t> indices;

    static MeshSpec quad(std::initializer_list<float> lo, std::initializer_list<float> hi)
    {
        MeshSpec m;
        std::copy(lo.begin(), lo.end(), m.min);
        std::copy(hi.begin(), hi.end(), m.max);
        return m;
    }
    //! Own triangles; the box is theirs.
    static MeshSpec triangles(const std::vector<float>& xyz, const std::vector<uint16_t>& triangleIndices);
    //! The triangles of a shape.
    static MeshSpec of(const Shape& shape) { return triangles(shape.xyz, shape.indices); }
    MeshSpec& coloured(uint8_t r, uint8_t g, uint8_t b)
    {
        colour[0] = r;
        colour[1] = g;
        colour[2] = b;
        return *this;
    }
    MeshSpec& textured(const std::string& name)
    {
        texture = name;
        return *this;
    }
    MeshSpec& ofKind(int k)
    {
        kind = k;
        return *this;
    }
    MeshSpec& cullingBack()
    {
        cullBack = true;
        return *this;
    }
};

struct NodeSpec
{
    explicit NodeSpec(const std::string& id) : uid(id) {}

    //! UID and name.
    std::string uid;
    //! Scope id (the skeleton's joint name, "Bone1"); empty for none.
    std::string scopeId;
    std::vector<float> position;
    std::vector<float> rotation;
    std::vector<float> scale;
    //! The node shows the scene's figure; its children are the figure's
    //! joints (the children given here are not written).
    bool figure = false;
    //! Index of a mesh of the scene; -1 for none.
    int mesh = -1;
    bool camera = false;
    bool light = false;
    std::vector<NodeSpec> children;

    NodeSpec& withMesh(int m)
    {
        mesh = m;
        return *this;
    }
    NodeSpec& withCamera()
    {
        camera = true;
        return *this;
    }
    NodeSpec& withLight()
    {
        light = true;
        return *this;
    }
    NodeSpec& at(float x, float y, float z)
    {
        position = {x, y, z};
        return *this;
    }
    NodeSpec& turned(float x, float y, float z, float w)
    {
        rotation = {x, y, z, w};
        return *this;
    }
    NodeSpec& scaled(float s)
    {
        scale = {s, s, s};
        return *this;
    }
    NodeSpec& withFigure()
    {
        figure = true;
        return *this;
    }
    NodeSpec& scoped(const std::string& id)
    {
        scopeId = id;
        return *this;
    }
    NodeSpec& child(const NodeSpec& c)
    {
        children.push_back(c);
        return *this;
    }
};

//! A position track of a node: two keys, at 0 and at length ms.
struct AnimSpec
{
    std::string target;
    int length = 1000;
    std::array<float, 3> from = {0, 0, 0};
    std::array<float, 3> to = {1, 2, 3};
};

//! A named span of the animation time, in ms.
struct ClipSpec
{
    std::string name;
    int32_t start = 0;
    int32_t end = 0;
};

//! The skinned figure of a scene: its texture (written by the caller, see
//! writeSkinTexture) and its poses in time order (none: held in the bind
//! pose).
struct FigureSpec
{
    std::string texture;
    std::vector<sample::Pose> poses;
};

struct SceneSpec
{
    std::vector<MeshSpec> meshes;
    //! Shown by the node marked withFigure().
    std::optional<FigureSpec> figure;
    std::vector<NodeSpec> nodes;
    std::vector<AnimSpec> animations;
    std::vector<ClipSpec> clips;
};

//! The scene file of spec.
std::vector<uint8_t> sceneBytes(const SceneSpec& spec);

} // namespace formats
} // namespace velmora

#endif
