/*
 * Pins down the numeric behaviour of the vector, matrix, quaternion, box, plane, triangle, line
 * and rectangle types. Expected values are worked out by hand or reached by a second route, such
 * as transforming corners one by one or multiplying single-axis rotations. The matrix tests also
 * follow the identity flag, a cached promise that lets products and inverses be replaced by
 * copies, so they check when it is set, cleared and trusted. Helpers compare within a tolerance; a
 * tolerance of zero asks for exact values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "aabbox3d.h"
#include "dimension2d.h"
#include "irrMath.h"
#include "line3d.h"
#include "matrix4.h"
#include "plane3d.h"
#include "quaternion.h"
#include "rect.h"
#include "triangle3d.h"
#include "vector2d.h"
#include "vector3d.h"

using namespace irr;
using namespace irr::core;

namespace
{
const f32 kTol = 1e-5f;

void expectVec(const vector3df& v, f32 x, f32 y, f32 z, f32 tol = kTol)
{
    EXPECT_NEAR(v.X, x, tol);
    EXPECT_NEAR(v.Y, y, tol);
    EXPECT_NEAR(v.Z, z, tol);
}

// The sign of the dot product shows whether the two lie in opposite halves; if so, b is negated
// before the components are compared.
void expectSameRotation(const quaternion& a, const quaternion& b)
{
    // A rotation has two quaternions, q and -q.
    const f32 s = a.dotProduct(b) < 0 ? -1.f : 1.f;
    EXPECT_NEAR(a.X, s * b.X, kTol);
    EXPECT_NEAR(a.Y, s * b.Y, kTol);
    EXPECT_NEAR(a.Z, s * b.Z, kTol);
    EXPECT_NEAR(a.W, s * b.W, kTol);
}

void expectMatrixNear(const matrix4& a, const matrix4& b, f32 tol = kTol)
{
    for (u32 i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "element " << i;
}

// The product scales first, then rotates, then moves. The scale factors multiply to 2 * 0.5 * -3 =
// -3, so the matrix also mirrors, which covers negative determinants.
matrix4 sampleMatrix()
{
    matrix4 m;
    m.setRotationDegrees(vector3df(30, -45, 120));
    m.setTranslation(vector3df(5, -2, 7));
    matrix4 s;
    s.setScale(vector3df(2, 0.5f, -3));
    return m * s;
}

TEST(MathTolerance, EqualityWithinOneMillionth)
{
    // Differences of about 0.0000005 pass and those of about 0.00001 fail. The same rows drive the
    // scalar, 3D and 2D comparisons, so all of them must share one tolerance.
    struct Case
    {
        f32 a, b;
        bool equal;
    } cases[] = {
        {1.0f, 1.0000005f, true}, {1.0f, 1.00001f, false}, {1.0f, 0.9999995f, true},
        {1.0f, 0.99999f, false},  {0.0f, 0.0000009f, true}, {0.0f, -0.000002f, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(equals(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(vector3df(c.a, 2, 3) == vector3df(c.b, 2, 3), c.equal);
        EXPECT_EQ(vector3df(1, 2, c.a) != vector3df(1, 2, c.b), !c.equal);
        EXPECT_EQ(vector2df(c.a, 0) == vector2df(c.b, 0), c.equal);
    }
    // The bound itself still counts as zero.
    EXPECT_TRUE(iszero(0.000001f));
    EXPECT_FALSE(iszero(-0.0000011f));
    // Integer vectors compare exactly.
    EXPECT_FALSE(vector2di(1, 2) == vector2di(1, 3));
    EXPECT_TRUE(dimension2d<s32>(4, 5) == dimension2d<s32>(4, 5));
}

TEST(MathVector, NormalizeLengthAndRotations)
{
    vector3df zero;
    zero.normalize();
    // A zero vector has no direction: normalize must leave it exactly as it is instead of dividing
    // by its length.
    expectVec(zero, 0, 0, 0, 0);
    vector3df v(3, 0, 4);
    EXPECT_FLOAT_EQ(v.getLength(), 5.0f);
    expectVec(v.normalize(), 0.6f, 0, 0.8f);
    vector2df v2(0, -2);
    v2.normalize();
    EXPECT_EQ(v2, vector2df(0, -1));

    expectVec(vector3df(1, 0, 0).crossProduct(vector3df(0, 1, 0)), 0, 0, 1);

    // Each rotation turns counter-clockwise about its axis through center.
    vector3df p(2, 0, 5);
    // Relative to the center the point is (1, 0); a quarter turn makes it (0, 1), and adding the
    // center back gives (1, 1). Z takes no part.
    p.rotateXYBy(90, vector3df(1, 0, 0));
    expectVec(p, 1, 1, 5);
    vector3df q(2, 5, 0);
    // Here X and Z turn and Y is kept: (1, 0) becomes (0, 1), so X ends at 1 and Z at 1.
    q.rotateXZBy(90, vector3df(1, 0, 0));
    expectVec(q, 1, 5, 1);
    vector3df r(7, 1, 0);
    r.rotateYZBy(90);
    expectVec(r, 7, 0, 1);
    vector3df full(3, 4, -2);
    full.rotateXYBy(360);
    expectVec(full, 3, 4, -2);
}

TEST(MathMatrix, ConstructionModesAndGlobalIdentity)
{
    EXPECT_TRUE(IdentityMatrix.getDefinitelyIdentityMatrix());
    // Indices divisible by 5 are 0, 5, 10 and 15, the diagonal.
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(IdentityMatrix[i], (i % 5) == 0 ? 1.0f : 0.0f);
    // The flag is a promise about the contents, so the modes that do not set up an identity must
    // start with it clear.
    EXPECT_FALSE(matrix4(matrix4::EM4CONST_NOTHING).getDefinitelyIdentityMatrix());
    EXPECT_FALSE(matrix4(matrix4::EM4CONST_COPY).getDefinitelyIdentityMatrix());
    EXPECT_TRUE(matrix4(matrix4::EM4CONST_INVERSE).getDefinitelyIdentityMatrix());
    EXPECT_TRUE(matrix4().getDefinitelyIdentityMatrix());
    // Writing an element leaves the flag: the caller owns that promise.
    matrix4 m;
    m[12] = 4;
    EXPECT_TRUE(m.getDefinitelyIdentityMatrix());
    // Unlike element access, the setter clears the flag itself.
    m.setTranslation(vector3df(1, 2, 3));
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
}

TEST(MathMatrix, NearIdentityInverseSetsFlagAndProductTrustsIt)
{
    matrix4 a(matrix4::EM4CONST_NOTHING);
    a[0] = a[5] = a[10] = a[15] = 1;
    // Off from zero, but within the tolerance of the identity test.
    a[1] = 0.0000005f;
    matrix4 out(matrix4::EM4CONST_NOTHING);
    ASSERT_TRUE(a.getInverse(out));
    // getInverse ran the identity test and stored its result in the source as well as in the
    // output.
    EXPECT_TRUE(a.getDefinitelyIdentityMatrix());
    EXPECT_TRUE(out.getDefinitelyIdentityMatrix());
    EXPECT_EQ(out[1], 0.0000005f); // a copy, not a computed inverse

    matrix4 b = sampleMatrix();
    // Makes a skipped product visible: a computed one would add 1000 * 0.0000005 = 0.0005 to
    // element 1, which the exact comparison below would catch.
    b[0] = 1000;
    const matrix4 r = a * b;
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(r[i], b[i]);
    // The result is a copy of b, whose flag is clear.
    EXPECT_FALSE(r.getDefinitelyIdentityMatrix());
    const matrix4 l = b * a;
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(l[i], b[i]);
}

// Both operands would pass the identity test, but operator* looks at the flags alone, and these
// are clear. Code that needs the shortcut must have the flag set beforehand.
TEST(MathMatrix, ClearFlagsMultiplyInFull)
{
    matrix4 a(matrix4::EM4CONST_NOTHING);
    matrix4 b(matrix4::EM4CONST_NOTHING);
    a[0] = a[5] = a[10] = a[15] = 1;
    b[0] = b[5] = b[10] = b[15] = 1;
    a[1] = 0.0000005f;
    b[4] = 0.0000005f;
    const matrix4 r = a * b;
    // Both perturbations survive: neither operand was copied.
    EXPECT_EQ(r[1], 0.0000005f);
    EXPECT_EQ(r[4], 0.0000005f);
    EXPECT_FALSE(r.getDefinitelyIdentityMatrix());
    EXPECT_FALSE(a.getDefinitelyIdentityMatrix());
    EXPECT_FALSE(b.getDefinitelyIdentityMatrix());

    // *= runs the identity test instead and skips the product.
    matrix4 c = a;
    c *= b;
    // c is near identity too, so an unchanged zero shows that b is tested first; testing c first
    // would have copied b with its 0.0000005. The test also sets the flag on b.
    EXPECT_EQ(c[4], 0.0f);
    EXPECT_TRUE(b.getDefinitelyIdentityMatrix());
}

TEST(MathMatrix, ProductOrderAndInPlaceProduct)
{
    matrix4 t;
    t.setTranslation(vector3df(10, 0, 0));
    matrix4 rot;
    rot.setRotationDegrees(vector3df(0, 0, 90));
    // t * rot rotates first, then translates.
    vector3df p(1, 0, 0);
    (t * rot).transformVect(p);
    // The rotation takes (1, 0, 0) to (0, 1, 0) and the move adds 10 to X. Moving first would give
    // (0, 11, 0).
    expectVec(p, 10, 1, 0);
    vector3df p2(1, 0, 0);
    rot.transformVect(p2);
    t.transformVect(p2);
    expectVec(p2, 10, 1, 0);

    matrix4 m = t;
    // The right-hand operand stays on the right, so this also rotates before it translates.
    m *= rot;
    expectMatrixNear(m, t * rot);
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
    matrix4 ident;
    ident *= rot; // an identity becomes a copy of the other
    expectMatrixNear(ident, rot, 0);
}

TEST(MathMatrix, InverseOfGeneralAndSingularMatrices)
{
    const matrix4 m = sampleMatrix();
    matrix4 inv(matrix4::EM4CONST_NOTHING);
    ASSERT_TRUE(m.getInverse(inv));
    EXPECT_FALSE(inv.getDefinitelyIdentityMatrix());
    matrix4 prod(matrix4::EM4CONST_NOTHING);
    prod = m * inv;
    expectMatrixNear(prod, matrix4(), 1e-4f);

    // A projective matrix (non-zero fourth column) inverts too.
    matrix4 p(matrix4::EM4CONST_NOTHING);
    // Elements 3, 7 and 11 are 0.5, 0 and 1, so an inverse that assumed an affine matrix would
    // fail here.
    const f32 e[16] = {2, 1, 0, 0.5f, 0, 3, 1, 0, 1, 0, 4, 1, 0.5f, 2, 0, 1};
    for (u32 i = 0; i < 16; ++i)
        p[i] = e[i];
    ASSERT_TRUE(p.getInverse(inv));
    // Both orders are checked, since the inverse has to work from either side.
    expectMatrixNear(p * inv, matrix4(), 1e-5f);
    expectMatrixNear(inv * p, matrix4(), 1e-5f);

    // Determinants at or below one millionth are refused; out stays.
    struct Case
    {
        f32 scale;
        bool invertible;
    } cases[] = {{0.0000005f, false}, {0.0f, false}, {0.00001f, true}};
    for (const Case& c : cases)
    {
        matrix4 s;
        // With the other two factors at 1 the determinant equals the scale.
        s.setScale(vector3df(c.scale, 1, 1));
        // Known contents for the output, so a refused inverse can be shown to leave every element
        // alone.
        matrix4 sentinel = sampleMatrix();
        matrix4 o = sentinel;
        EXPECT_EQ(s.getInverse(o), c.invertible) << c.scale;
        if (c.invertible)
            EXPECT_NEAR(o[0], 1.0f / c.scale, 1.0f);
        else
            expectMatrixNear(o, sentinel, 0);
    }
}

TEST(MathMatrix, SetRotationDegreesWritesOnlyTheRotation)
{
    matrix4 m;
    m.setTranslation(vector3df(4, 5, 6));
    // Neither this element nor the translation belongs to the rotation part, so both must survive
    // the call.
    m[3] = 9;
    m.setRotationDegrees(vector3df(0, 0, 90));
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
    EXPECT_NEAR(m[0], 0, kTol);
    // For a turn about Z the sine lands in element 1 and its negative in element 4, which matches
    // turning X towards Y.
    EXPECT_NEAR(m[1], 1, kTol);
    EXPECT_NEAR(m[4], -1, kTol);
    EXPECT_NEAR(m[5], 0, kTol);
    EXPECT_EQ(m[10], 1.0f);
    EXPECT_EQ(m[3], 9.0f);
    expectVec(m.getTranslation(), 4, 5, 6, 0);

    // Three angles rotate about X, then Y, then Z.
    const vector3df angles(30, -45, 120);
    matrix4 all, rx, ry, rz;
    all.setRotationDegrees(angles);
    rx.setRotationDegrees(vector3df(angles.X, 0, 0));
    ry.setRotationDegrees(vector3df(0, angles.Y, 0));
    rz.setRotationDegrees(vector3df(0, 0, angles.Z));
    // The rightmost factor acts first, so this is X, then Y, then Z.
    expectMatrixNear(all, rz * ry * rx);

    // Radians in single precision; sines, cosines and products in double
    // (these angles tell double from single-precision cosines apart).
    matrix4 exact;
    exact.setRotationDegrees(vector3df(20, 1, 36));
    // The multiplication is done in float and then widened. Doing it in double would change the
    // last bits and break the exact comparisons below.
    const f64 x = 20 * 0.017453292f, y = 1 * 0.017453292f, z = 36 * 0.017453292f;
    EXPECT_EQ(exact[0], (f32)(std::cos(y) * std::cos(z)));
    EXPECT_EQ(exact[2], (f32)(-std::sin(y)));
    EXPECT_EQ(exact[4], (f32)(std::sin(x) * std::sin(y) * std::cos(z) - std::cos(x) * std::sin(z)));
    EXPECT_EQ(exact[9], (f32)(std::cos(x) * std::sin(y) * std::sin(z) - std::sin(x) * std::cos(z)));

    vector3df v(1, 2, 3);
    all.rotateVect(v);
    // A rotation keeps the length: 1 + 4 + 9 = 14 under the root.
    EXPECT_NEAR(v.getLength(), std::sqrt(14.0f), kTol);
    all.inverseRotateVect(v);
    expectVec(v, 1, 2, 3);
}

TEST(MathMatrix, TransformBoxExEqualsBoxOfTransformedCorners)
{
    const aabbox3df box(-1, 2, -3, 4, 5, 6);
    matrix4 ident;
    matrix4 mirror;
    // Negative factors swap the ends of a range: X from -1..4 becomes -4..1 and Z from -3..6
    // becomes -12..6. The result must still have its minimum below its maximum.
    mirror.setScale(vector3df(-1, 1, -2));
    const matrix4 cases[] = {sampleMatrix(), ident, mirror};
    for (const matrix4& m : cases)
    {
        vector3df corners[8];
        box.getEdges(corners);
        vector3df c0 = corners[0];
        m.transformVect(c0);
        // Seeded with a real corner, because starting from a default box could enclose points that
        // belong to no corner. The corner is copied first, since the loop transforms the array in
        // place.
        aabbox3df expected(c0);
        for (vector3df& c : corners)
        {
            m.transformVect(c);
            expected.addInternalPoint(c);
        }
        aabbox3df got = box;
        m.transformBoxEx(got);
        expectVec(got.MinEdge, expected.MinEdge.X, expected.MinEdge.Y, expected.MinEdge.Z, 1e-4f);
        expectVec(got.MaxEdge, expected.MaxEdge.X, expected.MaxEdge.Y, expected.MaxEdge.Z, 1e-4f);
    }
}

TEST(MathQuaternion, MatrixRoundTripAndBranches)
{
    // Half turns have a scalar part of 0, so the matrix conversion cannot divide by it and has to
    // start from the largest diagonal element. One row per axis reaches each of those branches.
    struct Case
    {
        quaternion q;
        const char* what;
    } cases[] = {
        {quaternion(0, 0, 0, 1), "identity"},
        {quaternion(1, 0, 0, 0), "half turn about X (second branch)"},
        {quaternion(0, 1, 0, 0), "half turn about Y (third branch)"},
        {quaternion(0, 0, 1, 0), "half turn about Z (fourth branch)"},
        {quaternion(0.1f, -0.7f, 0.3f, 0.2f).normalize(), "general"},
        {quaternion(0.5f, 0.5f, -0.5f, 0.5f), "third of a turn"},
        {quaternion(0.6f, 0.0f, 0.0f, -0.8f), "negative scalar"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const matrix4 m = c.q.getMatrix();
        EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
        EXPECT_EQ(m[12], 0.0f);
        EXPECT_EQ(m[15], 1.0f);
        // Compared up to sign, because the matrix does not record which of q and -q it came from:
        // (0.6, 0, 0, -0.8) may come back as (-0.6, 0, 0, 0.8).
        expectSameRotation(quaternion(m), c.q);
    }
    const quaternion fromIdentity(IdentityMatrix);
    EXPECT_EQ(fromIdentity, quaternion(0, 0, 0, 1));
    // Trace -1 with M[0] largest: built by the second branch, exactly.
    matrix4 halfX;
    halfX.setRotationDegrees(vector3df(180, 0, 0));
    expectSameRotation(quaternion(halfX), quaternion(1, 0, 0, 0));
}

TEST(MathQuaternion, EulerAngleAxisProductAndNormalise)
{
    const f32 r = 0.7f;
    // Three arguments are angles in radians. The quaternion holds the sine and cosine of half the
    // angle, hence r / 2 below.
    quaternion z(0, 0, r);
    EXPECT_NEAR(z.X, 0, kTol);
    EXPECT_NEAR(z.Y, 0, kTol);
    EXPECT_NEAR(z.Z, std::sin(r / 2), kTol);
    EXPECT_NEAR(z.W, std::cos(r / 2), kTol);
    quaternion aa;
    aa.fromAngleAxis(r, vector3df(0, 0, 1));
    expectSameRotation(aa, z);

    // The product composes like the matrices: b first, then a.
    const quaternion a(0.3f, -0.2f, 1.1f);
    const quaternion b(-0.9f, 0.4f, 0.25f);
    // Comparing matrices avoids the sign question and ties the two product orders together.
    expectMatrixNear((a * b).getMatrix(), a.getMatrix() * b.getMatrix());
    quaternion c = a;
    c *= b;
    expectSameRotation(c, a * b);

    // Normalising: an all-zero quaternion has no direction and stays zero.
    quaternion zero(0, 0, 0, 0);
    zero.normalize();
    EXPECT_EQ(zero, quaternion(0, 0, 0, 0));
    quaternion two(0, 0, 0, 2);
    EXPECT_EQ(two.normalize(), quaternion(0, 0, 0, 1));

    // Shortest arc; opposite directions turn half about from x (1, 0, 0).
    quaternion arc;
    arc.rotationFromTo(vector3df(1, 0, 0), vector3df(0, 1, 0));
    expectSameRotation(arc, quaternion().fromAngleAxis(PI / 2, vector3df(0, 0, 1)));
    // The lengths differ but the directions agree, so the inputs' lengths must not affect the
    // result.
    arc.rotationFromTo(vector3df(0, 0, 2), vector3df(0, 0, 1));
    EXPECT_EQ(arc, quaternion(0, 0, 0, 1));
    // Opposite directions leave the axis open. Built from x, it comes out as Y for this pair.
    arc.rotationFromTo(vector3df(0, 0, 1), vector3df(0, 0, -1));
    EXPECT_NEAR(arc.Y, 1, kTol);
    EXPECT_NEAR(arc.W, 0, kTol);
    // The start is x itself, so x cannot supply a perpendicular axis and another one is needed.
    // The result turns about Z, with the sign left open.
    arc.rotationFromTo(vector3df(1, 0, 0), vector3df(-1, 0, 0));
    EXPECT_NEAR(std::fabs(arc.Z), 1, kTol);
}

TEST(MathQuaternion, Slerp)
{
    const quaternion q = quaternion(0.2f, 0.4f, -0.1f, 0.8f).normalize();
    // The same rotation as q with all components negated.
    const quaternion negQ = q * -1.0f;
    quaternion out;

    // Linear branch: equal quaternions give back q.
    out.slerp(q, q, 0.3f);
    EXPECT_TRUE(out.equals(q, kTol));
    // The start is negated to match the end: the shorter arc.
    out.slerp(q, negQ, 0.5f);
    EXPECT_TRUE(out.equals(negQ, kTol));

    const quaternion ident;
    const quaternion quarter = quaternion().fromAngleAxis(PI / 2, vector3df(0, 0, 1));
    out.slerp(ident, quarter, 0.0f);
    EXPECT_TRUE(out.equals(ident, kTol));
    out.slerp(ident, quarter, 1.0f);
    EXPECT_TRUE(out.equals(quarter, kTol));
    out.slerp(ident, quarter, 0.5f);
    // Halfway through a quarter turn is an eighth of a turn, PI / 4.
    EXPECT_TRUE(out.equals(quaternion().fromAngleAxis(PI / 4, vector3df(0, 0, 1)), kTol));
    // Negative dot product: the same as starting from -q1.
    quaternion viaNeg;
    viaNeg.slerp(ident * -1.0f, quarter, 0.25f);
    out.slerp(ident, quarter, 0.25f);
    quaternion viaFlip;
    viaFlip.slerp(ident, quarter * -1.0f, 0.25f);
    EXPECT_TRUE(viaNeg.equals(out, kTol));
    // The start is the one negated, never the end, so the path runs from -ident to -quarter and
    // the result is the negative of the direct one.
    EXPECT_TRUE(viaFlip.equals(out * -1.0f, kTol));
    // Within 0.05 of each other: plain linear mix, not normalised.
    const quaternion near = quaternion().fromAngleAxis(0.1f, vector3df(1, 0, 0));
    out.slerp(ident, near, 0.5f);
    // Plain averages of the components. The tolerance is tight enough to notice a normalised
    // result, whose W would be about 0.0003 larger.
    EXPECT_NEAR(out.X, 0.5f * near.X, 1e-7f);
    EXPECT_NEAR(out.W, 0.5f * (1 + near.W), 1e-7f);
}

TEST(MathBox, AddInternalAndIntersections)
{
    aabbox3df box(vector3df(0, 0, 0));
    // The box starts as a single point at the origin; the point and the box then stretch it to
    // -1..1, -2..5 and 0..3.
    box.addInternalPoint(vector3df(1, -2, 3));
    box.addInternalBox(aabbox3df(-1, 0, 0, 0, 5, 1));
    expectVec(box.MinEdge, -1, -2, 0, 0);
    expectVec(box.MaxEdge, 1, 5, 3, 0);
    expectVec(box.getExtent(), 2, 7, 3, 0);
    expectVec(box.getCenter(), 0, 1.5f, 1.5f, 0);

    const aabbox3df a(0, 0, 0, 1, 1, 1);
    // Touching counts as a hit, while a gap of 0.001 does not. Both call orders are checked
    // because the answer must not depend on which box asks.
    struct Case
    {
        aabbox3df b;
        bool hit;
    } cases[] = {
        {aabbox3df(1, 0, 0, 2, 1, 1), true},        // shared face
        {aabbox3df(1, 1, 1, 2, 2, 2), true},        // shared corner
        {aabbox3df(0.5f, 0.5f, 0.5f, 3, 3, 3), true}, // overlap
        {aabbox3df(1.001f, 0, 0, 2, 1, 1), false},
        {aabbox3df(0, 0, -2, 1, 1, -0.001f), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(a.intersectsWithBox(c.b), c.hit);
        EXPECT_EQ(c.b.intersectsWithBox(a), c.hit);
    }
    EXPECT_TRUE(a.isPointInside(vector3df(1, 1, 1)));
    // This variant excludes the boundary: X = 1 lies on a face.
    EXPECT_FALSE(a.isPointTotalInside(vector3df(1, 0.5f, 0.5f)));
}

TEST(MathPlane, IntersectionWithInfiniteLine)
{
    const plane3df p(vector3df(0, 0, 5), vector3df(0, 0, 1));
    // D is minus the dot product of point and normal, here -(5 * 1).
    EXPECT_FLOAT_EQ(p.D, -5.0f);
    vector3df out(9, 9, 9);
    // The second argument is a direction, not an end point: 2.5 steps of (0, 0, 2) from (1, 2, 0)
    // reach Z = 5.
    ASSERT_TRUE(p.getIntersectionWithLine(vector3df(1, 2, 0), vector3df(0, 0, 2), out));
    expectVec(out, 1, 2, 5);
    // Behind the line's start: the line is infinite both ways.
    ASSERT_TRUE(p.getIntersectionWithLine(vector3df(0, 0, 10), vector3df(0, 1, 1), out));
    // Reached at step -5: (0, 0, 10) - 5 * (0, 1, 1).
    expectVec(out, 0, -5, 5);
    // Parallel, even lying in the plane: no intersection, out untouched.
    out.set(9, 9, 9);
    EXPECT_FALSE(p.getIntersectionWithLine(vector3df(0, 0, 5), vector3df(1, 1, 0), out));
    EXPECT_FALSE(p.getIntersectionWithLine(vector3df(0, 0, 0), vector3df(1, 0, 0), out));
    expectVec(out, 9, 9, 9, 0);

    // Front is the side the normal points to: 6 - 5 is positive.
    EXPECT_EQ(p.classifyPointRelation(vector3df(0, 0, 6)), ISREL3D_FRONT);
    EXPECT_EQ(p.classifyPointRelation(vector3df(3, 3, 5)), ISREL3D_PLANAR);
    // Here both arguments are end points, and a segment ending at Z = 4 stops short of the plane
    // at 5.
    EXPECT_FALSE(p.getIntersectionWithLimitedLine(vector3df(0, 0, 0), vector3df(0, 0, 4), out));
}

TEST(MathShapes, TriangleLineAndRect)
{
    // Inside means X and Y not negative and X + Y at most 4. So (1, 1) is hit, (3, 3) crosses the
    // plane outside the triangle, and the segment from Z = 1 to 2 never reaches the plane.
    const triangle3df t(vector3df(0, 0, 0), vector3df(4, 0, 0), vector3df(0, 4, 0));
    vector3df out;
    EXPECT_TRUE(t.getIntersectionWithLimitedLine(line3df(1, 1, -1, 1, 1, 1), out));
    expectVec(out, 1, 1, 0);
    EXPECT_FALSE(t.getIntersectionWithLimitedLine(line3df(3, 3, -1, 3, 3, 1), out));
    EXPECT_FALSE(t.getIntersectionWithLimitedLine(line3df(1, 1, 1, 1, 1, 2), out));
    // 2 + 2 = 4 puts the point on the slanted edge, which still counts as inside.
    EXPECT_TRUE(t.isPointInsideFast(vector3df(2, 2, 0)));
    EXPECT_FALSE(t.isPointInsideFast(vector3df(2.1f, 2, 0)));
    // The normal is the raw cross product of two edges, 4 * 4 = 16 long; normalise it where a unit
    // vector is needed.
    expectVec(t.getNormal(), 0, 0, 16);
    EXPECT_TRUE(t.isFrontFacing(vector3df(0, 0, -1)));

    const line3df l(0, 0, 0, 10, 0, 0);
    // The projection is limited to the segment: 4 stays, -4 becomes the start and 14 becomes the
    // end.
    expectVec(l.getClosestPoint(vector3df(4, 3, 0)), 4, 0, 0);
    expectVec(l.getClosestPoint(vector3df(-4, 3, 0)), 0, 0, 0);
    expectVec(l.getClosestPoint(vector3df(14, 3, 0)), 10, 0, 0);

    rect<s32> r(10, 10, 50, 40);
    EXPECT_EQ(r.getWidth(), 40);
    // The lower right corner belongs to the rectangle, although the width is 50 - 10 = 40.
    EXPECT_TRUE(r.isPointInside(position2d<s32>(50, 40)));
    EXPECT_FALSE(r.isPointInside(position2d<s32>(51, 40)));
    r.clipAgainst(rect<s32>(0, 20, 30, 100));
    EXPECT_EQ(r, rect<s32>(10, 20, 30, 40));
    // Without any overlap the rectangle collapses to zero area.
    r.clipAgainst(rect<s32>(100, 100, 200, 200));
    EXPECT_EQ(r.getArea(), 0);
}

} // namespace
