// The level's collision meshes: building them from the scene's named nodes,
// and the two queries against them (a segment for the ground, a moving
// ellipsoid for a move), which classify the contact by mesh kind and slope.

#include "Scene3d.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include "CMySceneCollisionManager.h"
#include "CStaticOctTreeTriangleSelector.h"
#include "CTriangleAABBSelector.h"
#include "CollisionState.h"
#include "IMeshSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITriangleSelector.h"
#include "irrMemHint.h"

using irr::core::aabbox3df;
using irr::core::triangle3df;
using irr::core::vector3df;
using irr::scene::ISceneNode;
using irr::scene::ITriangleSelector;

const char k_strColMeshNames[COL_MESH_COUNT][20] = {"col_solid",      "col_glue", "col_nail",  "col_left_roll",
                                                    "col_right_roll", "col_ice",  "col_light", "col_dead"};

irr::s32 _phy_col_index = 0;
irr::f32 _out_normal_dot = 0.0f;

namespace
{

const vector3df k_upVec(0.0f, 0.0f, 1.0f);
const vector3df k_downVec(0.0f, 0.0f, -1.0f);

//! cos 55 and cos 65 degrees.
const double k_groundDot = 0.573576436351046;
const double k_wallDot = 0.42261826174069944;

enum ESlope
{
    SLOPE_GROUND,
    SLOPE_STEEP,
    SLOPE_WALL,
    SLOPE_CEILING,
    SLOPE_COUNT
};

//! How a contact of a kind and slope is answered: with its bit; with its
//! bit only for the kind's first mesh (later meshes let it through); or
//! never (the contact is let through).
enum EAnswer
{
    ANSWER,
    WALL_LIKE,
    IGNORED
};

struct SContactRule
{
    int bit;
    EAnswer answer;
};

//! By kind, then slope in the order ground, steep, wall, ceiling.
const SContactRule k_contactRules[COL_MESH_COUNT][SLOPE_COUNT] = {
    // solid
    {{COL_GROUND, ANSWER}, {COL_STEEP, WALL_LIKE}, {COL_WALL, WALL_LIKE}, {COL_CEILING, WALL_LIKE}},
    // glue
    {{COL_GLUE_GROUND, ANSWER}, {COL_GLUE_OTHER, ANSWER}, {COL_GLUE_OTHER, ANSWER}, {COL_GLUE_OTHER, ANSWER}},
    // nail
    {{COL_NAIL_GROUND, ANSWER}, {COL_NAIL_SIDE, ANSWER}, {COL_NAIL_WALL, WALL_LIKE}, {COL_NAIL_SIDE, ANSWER}},
    // left roll
    {{COL_LEFT_ROLL, ANSWER}, {0, IGNORED}, {0, IGNORED}, {0, IGNORED}},
    // right roll
    {{COL_RIGHT_ROLL, ANSWER}, {0, IGNORED}, {0, IGNORED}, {0, IGNORED}},
    // ice
    {{COL_ICE_GROUND, ANSWER}, {COL_ICE_STEEP, WALL_LIKE}, {COL_WALL, WALL_LIKE}, {COL_CEILING, WALL_LIKE}},
    // light
    {{COL_LIGHT_GROUND, ANSWER}, {COL_STEEP, WALL_LIKE}, {COL_LIGHT_WALL, WALL_LIKE}, {COL_LIGHT_CEILING, WALL_LIKE}},
    // deadly
    {{COL_DEAD, ANSWER}, {COL_DEAD, ANSWER}, {COL_DEAD, ANSWER}, {COL_DEAD, ANSWER}},
};

ESlope SlopeOf(float d)
{
    const double dd = d;
    if (dd > k_groundDot)
        return SLOPE_GROUND;
    if (std::fabs(dd) < k_wallDot)
        return SLOPE_WALL;
    if (dd < -k_wallDot)
        return SLOPE_CEILING;
    return SLOPE_STEEP;
}

//! The bits of a contact; record is set when the answer is instead to put
//! the contact's triangle on the ignore list (the bits are then 0).
int ClassifyContact(int kind, float d, int noRecord, bool& record)
{
    record = false;
    if (kind < 0 || kind >= COL_MESH_COUNT)
        return 0;
    const SContactRule& rule = k_contactRules[kind][SlopeOf(d)];
    if (rule.answer == IGNORED || (rule.answer == WALL_LIKE && noRecord == 0 && _phy_col_index > 0))
    {
        record = true;
        return 0;
    }
    return rule.bit;
}

bool IsIgnored(irr::s32 id)
{
    const irr::core::array<irr::s32>& list = s_collision_data.ignoredTriangles;
    for (irr::u32 i = 0; i < list.size(); ++i)
        if (list[i] == id)
            return true;
    return false;
}

//! The ellipsoid record of the nearest contact of a GetCollisionWorld pass;
//! kept between queries so that copying into it does not allocate.
CMySceneCollisionManager::SCollisionData s_nearestRecord;

//! Copies the list into the room the destination has.
void CopyIds(irr::core::array<irr::s32>& to, const irr::core::array<irr::s32>& from)
{
    to.set_used(from.size());
    for (irr::u32 i = 0; i < from.size(); ++i)
        to[i] = from[i];
}

//! The box of a selector's stored triangles; a box that meets no box when
//! the selector has none.
aabbox3df SelectorBox(const ITriangleSelector* selector)
{
    const irr::s32 count = selector->getTriangleCount();
    if (count <= 0)
    {
        const float inf = std::numeric_limits<float>::infinity();
        aabbox3df nothing;
        nothing.MinEdge.set(inf, inf, inf);
        nothing.MaxEdge.set(-inf, -inf, -inf);
        return nothing;
    }
    irr::core::array<triangle3df> triangles;
    triangles.set_used((irr::u32)count);
    irr::s32 written = 0;
    selector->getTriangles(triangles.pointer(), count, written, 0);
    aabbox3df box(triangles[0].pointA);
    for (irr::s32 i = 0; i < written; ++i)
    {
        box.addInternalPoint(triangles[(irr::u32)i].pointA);
        box.addInternalPoint(triangles[(irr::u32)i].pointB);
        box.addInternalPoint(triangles[(irr::u32)i].pointC);
    }
    return box;
}

//! Calls visit(kind, position, selector) for each collision mesh whose box
//! meets box (bounds included), in kind order, then list order.
template <class Visit>
void ForEachMeshMeeting(const irr::core::array<ITriangleSelector*>* selectors,
                        const irr::core::array<aabbox3df>* boxes, const aabbox3df& box, Visit visit)
{
    for (int k = 0; k < COL_MESH_COUNT; ++k)
        for (irr::u32 j = 0; j < selectors[k].size(); ++j)
            if (boxes[k][j].intersectsWithBox(box))
                visit(k, j, selectors[k][j]);
}

//! Hands out the kept contact's point and triangle; its slope against down
//! or up, which is also the shared last slope.
float TakeContact(const vector3df& point, const triangle3df& triangle, bool down, vector3df& outPoint,
                  triangle3df& outTriangle)
{
    outPoint = point;
    outTriangle = triangle;
    _out_normal_dot = GetCollisionNormal(triangle).dotProduct(down ? k_downVec : k_upVec);
    return _out_normal_dot;
}

} // namespace

int Scene3d::GetCollisionType(int kind, float d, int noRecord)
{
    bool record = false;
    const int bits = ClassifyContact(kind, d, noRecord, record);
    if (record)
        s_collision_data.ignoredTriangles.push_back(s_collision_data.triangleId);
    return bits;
}

int Scene3d::GetCollisionGround(irr::core::line3df& line, vector3df& outPoint, triangle3df& outTriangle, bool down)
{
    float nearest = FLT_MAX;
    aabbox3df lineBox(line.start);
    lineBox.addInternalPoint(line.end);

    int keptKind = -1;
    vector3df keptPoint;
    triangle3df keptTriangle;
    ForEachMeshMeeting(m_ColSelectors, m_ColBoxes, lineBox, [&](int k, irr::u32, ITriangleSelector* selector) {
        if (!m_pCollisionManager->getCollisionPoint(line, selector, outPoint, outTriangle))
            return;
        const float distance = (outPoint - line.start).getLengthSQ();
        if (distance < nearest)
        {
            nearest = distance;
            keptKind = k;
            keptPoint = outPoint;
            keptTriangle = outTriangle;
        }
    });
    if (keptKind < 0)
        return 0;

    const float d = TakeContact(keptPoint, keptTriangle, down, outPoint, outTriangle);
    // A segment's contact has no triangle id of its own: what the kind lets
    // through answers 0 and leaves the ignore list alone.
    bool record = false;
    return ClassifyContact(keptKind, d, 1, record);
}

int Scene3d::GetCollisionWorld(const aabbox3df& box, const vector3df& centre, const vector3df& radius,
                               const vector3df& move, vector3df& outPosition, triangle3df& outTriangle,
                               bool reversed)
{
    const vector3df noGravity(0.0f, 0.0f, 0.0f);
    for (;;)
    {
        float nearest = FLT_MAX;
        int keptKind = -1;
        vector3df keptPosition;
        triangle3df keptTriangle;
        ForEachMeshMeeting(m_ColSelectors, m_ColBoxes, box, [&](int k, irr::u32 j, ITriangleSelector* selector) {
            foundCollideWithWorld = false;
            bool falling = false;
            const vector3df result = m_pCollisionManager->getCollisionResultPosition(
                selector, centre, radius, move, outTriangle, falling, 0.001f, noGravity);
            outPosition = result;
            if (!foundCollideWithWorld)
                return;
            const float distance = (result - centre).getLengthSQ();
            if (distance < nearest)
            {
                nearest = distance;
                keptKind = k;
                keptPosition = result;
                keptTriangle = outTriangle;
                _phy_col_index = (irr::s32)j;
                s_nearestRecord = s_collision_data;
            }
        });
        if (keptKind < 0)
            return 0;

        const float d = TakeContact(keptPosition, keptTriangle, reversed, outPosition, outTriangle);

        bool record = false;
        const int bits = ClassifyContact(keptKind, d, m_nNoRecord, record);
        if (record)
        {
            // The nearest triangle is let through: ignore it from now on and
            // search again. An id that cannot be told apart (none, or one
            // already ignored) would only find the same contact again.
            const irr::s32 id = s_nearestRecord.triangleId;
            if (id == 0 || IsIgnored(id))
                return 0;
            s_collision_data.ignoredTriangles.push_back(id);
            continue;
        }

        // The shared record describes the nearest contact, while the counts
        // and the ignore list stay those of the whole pass.
        if (s_collision_data.triangleId != s_nearestRecord.triangleId)
        {
            CopyIds(s_nearestRecord.ignoredTriangles, s_collision_data.ignoredTriangles);
            s_nearestRecord.triangleHits = s_collision_data.triangleHits;
            s_nearestRecord.fetchedCount = s_collision_data.fetchedCount;
            s_collision_data = s_nearestRecord;
        }
        return bits;
    }
}

CStaticOctTreeTriangleSelector* Scene3d::CreateStaticTriSelector(irr::scene::IMesh* mesh, ISceneNode* node,
                                                                 int minimalPolysPerNode)
{
    return new (irr::MEMHINT_NONE) CStaticOctTreeTriangleSelector(mesh, node, minimalPolysPerNode);
}

CTriangleAABBSelector* Scene3d::CreateTriSelectorFromAABBox(const aabbox3df& box)
{
    return new (irr::MEMHINT_NONE) CTriangleAABBSelector(box);
}

void Scene3d::BuildCollisionMeshes()
{
    g_triangle_uid_start = 0;
    if (g_triangle_index.allocated_size() < 100)
        g_triangle_index.reallocate(100);
    if (!m_pSceneManager)
        return;

    // Room for any text of the table and a number of any size.
    char name[sizeof(k_strColMeshNames) + 16];
    for (int k = 0; k < COL_MESH_COUNT; ++k)
        for (int n = 1;; ++n)
        {
            std::snprintf(name, sizeof(name), "%s%.2d", k_strColMeshNames[k], n);
            ISceneNode* node = m_pSceneManager->getSceneNodeFromName(name);
            if (!node && n == 1)
                node = m_pSceneManager->getSceneNodeFromName(k_strColMeshNames[k]);
            if (!node)
                break;

            node->updateAbsolutePosition(false);
            irr::scene::IMesh* mesh = nullptr;
            if (ISceneNode* meshNode = node->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH))
            {
                meshNode->updateAbsolutePosition(false);
                if (irr::scene::IMeshSceneNode* m = dynamic_cast<irr::scene::IMeshSceneNode*>(meshNode))
                    mesh = m->getMesh();
            }
            // A node without a mesh still takes its place in the numbering:
            // an empty selector whose box meets nothing.
            CStaticOctTreeTriangleSelector* selector = CreateStaticTriSelector(mesh, node, 32);
            m_ColSelectors[k].push_back(selector);
            m_ColBoxes[k].push_back(SelectorBox(selector));
            node->setVisible(false);
        }
}
