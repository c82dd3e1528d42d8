// Bones, slots and skins of a posed skeleton, and the world transform. The
// skeleton's own y axis points up; the world it is placed in has y growing
// downwards (screen coordinates), so the root's parent frame mirrors y.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "assets/skeleton/skeleton_pose.h"

namespace skel {
namespace skeleton_pose_detail {
// Stored angles are in degrees while the std trigonometric functions take radians, so angles are
// converted with this factor on the way in and with the next one on the way out.
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
}  // namespace skeleton_pose_detail

void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

// The columns (a, c) and (b, d) are the images of the bone's x and y axes in the world. As the
// world's y grows downwards, an unflipped root with rotation 30 and positive scales has c = -sin
// 30 and reads -30 here.
float Bone::WorldRotationX() const { return std::atan2(c, a) * skeleton_pose_detail::kRadToDeg; }
float Bone::WorldRotationY() const { return std::atan2(d, b) * skeleton_pose_detail::kRadToDeg; }
// The length of a column, so a mirrored axis still gives a positive scale; WorldSignX and
// WorldSignY supply the sign.
float Bone::WorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::WorldScaleY() const { return std::sqrt(b * b + d * d); }

// Multiplies the signs of scaleX from the bone up to its root, starting from the skeleton's flip.
// Scales of -1 on a bone and -2 on its parent cancel to +1. A zero scale counts as positive, and a
// negative index gives the flip's sign alone.
float Skeleton::WorldSignX(int32_t bone) const {
    float sign = flipX ? -1.0f : 1.0f;
    for (int32_t i = bone; i >= 0; i = bones[static_cast<size_t>(i)].parent)
        if (bones[static_cast<size_t>(i)].scaleX < 0) sign = -sign;
    return sign;
}

// The same walk for scaleY and flipY. The root's built-in y mirroring is not counted, so an
// unflipped skeleton with positive scales gives +1 although its world y axis points the other way.
float Skeleton::WorldSignY(int32_t bone) const {
    float sign = flipY ? -1.0f : 1.0f;
    for (int32_t i = bone; i >= 0; i = bones[static_cast<size_t>(i)].parent)
        if (bones[static_cast<size_t>(i)].scaleY < 0) sign = -sign;
    return sign;
}

// Bones and slots keep raw pointers into the vectors of the skeleton data, so the data must
// outlive this object and those vectors must not reallocate while it is in use.
Skeleton::Skeleton(const SkeletonData* skeletonData) : data(skeletonData) {
    bones.resize(data->bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        bones[i].data = &data->bones[i];
        bones[i].parent = data->bones[i].parent;
    }
    slots.resize(data->slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].data = &data->slots[i];
        slots[i].bone = data->slots[i].bone;
    }
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

// Resets local values only; the world matrices stay as they were until UpdateWorldTransform runs.
void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones) b.SetToSetupPose();
}

// Restores draw order, colours and attachments and drops any deform. Attachments are looked up
// through GetAttachment, so the result depends on the skin that is set at the time of the call.
void Skeleton::SetSlotsToSetupPose() {
    drawOrder.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        drawOrder[i] = static_cast<int32_t>(i);
        Slot& s = slots[i];
        s.r = s.data->r;
        s.g = s.data->g;
        s.b = s.data->b;
        s.a = s.data->a;
        // An empty name means the slot shows nothing in the setup pose, so no lookup is made.
        s.attachment = s.data->attachmentName.empty() ? nullptr
                                                      : GetAttachment(static_cast<int32_t>(i), s.data->attachmentName);
        s.deform.clear();
        s.deformAttachment = nullptr;
    }
}

// Builds one bone's world transform from its local values and its parent's world transform. The
// parent must already be up to date. Whatever the bone's world fields held before is overwritten,
// including changes a constraint made to them directly.
void Skeleton::UpdateBone(Bone& bone) {
    using namespace skeleton_pose_detail;
    // The signs are the diagonal of the root's parent frame. fy is -1 without a flip because local
    // y points up and world y down; flipY cancels that.
    const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? 1.0f : -1.0f;
    const float rad = bone.rotation * kDegToRad, cs = std::cos(rad), sn = std::sin(rad);
    // Local matrix with the scale applied before the rotation: (la, lc) is the turned and scaled x
    // axis, (lb, ld) the y axis. Rotation 90 with scales 2 and 3 gives la = 0, lc = 2, lb = -3, ld
    // = 0.
    const float la = cs * bone.scaleX, lb = -sn * bone.scaleY, lc = sn * bone.scaleX, ld = cs * bone.scaleY;
    bone.appliedRotation = bone.rotation;
    // A root has no parent matrix, so the skeleton's flips and its position x, y take that place.
    if (bone.parent < 0) {
        bone.a = la * fx;
        bone.b = lb * fx;
        bone.c = lc * fy;
        bone.d = ld * fy;
        bone.worldX = bone.x * fx + x;
        bone.worldY = bone.y * fy + y;
        return;
    }
    const Bone& p = bones[static_cast<size_t>(bone.parent)];
    // The bone's local origin is a point in the parent's frame, so it goes through the parent's
    // full transform; the axes below are directions and take no translation.
    bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
    bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    bone.a = p.a * la + p.b * lc;
    bone.b = p.a * lb + p.b * ld;
    bone.c = p.c * la + p.d * lc;
    bone.d = p.c * lb + p.d * ld;
}

// Rebuilds the descendants of the bones flagged in moved. Flagged bones themselves are skipped,
// which keeps the world values a constraint has just given them.
void Skeleton::UpdateBelow(std::vector<uint8_t>& moved) {
    // Parents come before children, so one pass in order reaches them all.
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone& b = bones[i];
        if (moved[i] || b.parent < 0 || !moved[static_cast<size_t>(b.parent)]) continue;
        UpdateBone(b);
        // Flagging the rebuilt bone carries the change further down: with the chain 0, 1, 2 and
        // only 0 flagged, bone 1 is rebuilt and flagged, and then bone 2 follows.
        moved[i] = 1;
    }
}

void Skeleton::UpdateWorldTransform() {
    // Every bone needs a world transform before the first constraint, since constraints read the
    // world values of targets and parents. This pass also relies on parents standing before their
    // children.
    for (Bone& bone : bones) UpdateBone(bone);
    const auto& ik = data->ikConstraints;
    const auto& tc = data->transformConstraints;
    const auto& pc = data->pathConstraints;
    if (ik.empty() && tc.empty() && pc.empty()) return;
    // Constraints by their order; inverse kinematics, transform, path among
    // equals. Entries: (order, kind, index).
    std::vector<std::tuple<int32_t, int32_t, size_t>> order;
    for (size_t i = 0; i < ik.size(); ++i) order.emplace_back(ik[i].order, 0, i);
    for (size_t i = 0; i < tc.size(); ++i) order.emplace_back(tc[i].order, 1, i);
    for (size_t i = 0; i < pc.size(); ++i) order.emplace_back(pc[i].order, 2, i);
    // Tuples compare field by field, so order decides first, then kind, then index. A path
    // constraint with order 0 runs before an inverse kinematics one with order 1, but after one
    // that also has order 0.
    std::stable_sort(order.begin(), order.end());
    for (const auto& [o, kind, i] : order) {
        (void)o;
        // Each constraint refreshes the bones below those it moved before it returns, so the next
        // one sees their current transforms.
        if (kind == 0) ApplyIk(ik[i]);
        else if (kind == 1) ApplyTransform(tc[i]);
        else ApplyPath(pc[i]);
    }
}

namespace skeleton_pose_detail {

// The frame a bone's local values live in: its parent's world transform, or
// for a root the skeleton's place with y mirrored (and the flips).
struct ParentFrame {
    float a, b, c, d, x, y;
    // World point -> parent-local point.
    void ToLocal(float wx, float wy, float& lx, float& ly) const {
        // Inverts the 2x2 matrix through its determinant. In an unflipped root frame at the origin
        // (a = 1, d = -1) the world point (3, -4) has det = -1 and comes out as local (3, 4).
        const float det = a * d - b * c;
        // A frame squashed flat by a zero scale has no inverse; the result is then (0, 0) instead
        // of infinities that would spread into the pose.
        const float inv = det != 0.0f ? 1.0f / det : 0.0f;
        const float dx = wx - x, dy = wy - y;
        lx = (dx * d - dy * b) * inv;
        ly = (dy * a - dx * c) * inv;
    }
};

// Turns a bone's world axes by r radians.
void TurnWorldAxes(Bone& bone, float r) {
    const float cs = std::cos(r), sn = std::sin(r);
    // The old axes are copied first because a and b are overwritten before c and d are computed
    // from them. The bone's world position is left alone.
    const float a = bone.a, b = bone.b, cc = bone.c, d = bone.d;
    bone.a = cs * a - sn * cc;
    bone.b = cs * b - sn * d;
    bone.c = sn * a + cs * cc;
    bone.d = sn * b + cs * d;
}

}  // namespace skeleton_pose_detail

// Turns one bone, or a parent and its child, towards the target. The result goes into the local
// rotation, so it stays in the pose after this update and the next UpdateWorldTransform starts
// from it unless the rotation is set again.
void Skeleton::ApplyIk(const IkConstraintData& c) {
    using namespace skeleton_pose_detail;
    if (c.bones.empty() || c.mix == 0.0f) return;
    const Bone& target = bones[static_cast<size_t>(c.target)];
    Bone& first = bones[static_cast<size_t>(c.bones[0])];
    // The frame for a root, with the same signs and place as UpdateBone uses; a bone with a parent
    // replaces it below.
    ParentFrame frame{flipX ? -1.0f : 1.0f, 0.0f, 0.0f, flipY ? 1.0f : -1.0f, x, y};
    if (first.parent >= 0) {
        const Bone& p = bones[static_cast<size_t>(first.parent)];
        frame = {p.a, p.b, p.c, p.d, p.worldX, p.worldY};
    }
    float tx, ty;
    // Local rotations are relative to the parent, so the target is brought into the parent's
    // frame. Taking off the bone's own x and y then measures it from the bone's joint.
    frame.ToLocal(target.worldX, target.worldY, tx, ty);
    tx -= first.x;
    ty -= first.y;
    std::vector<uint8_t> moved(bones.size(), 0);
    if (c.bones.size() == 1) {
        const float aim = std::atan2(ty, tx) * kRadToDeg;
        // std::remainder brings the difference into -180..180, so the bone turns the short way.
        // From 170 to an aim of -170 the raw difference is -340, which becomes 20; with mix 0.5
        // the bone ends at 180.
        first.rotation += std::remainder(aim - first.rotation, 360.0f) * c.mix;
        UpdateBone(first);
        moved[static_cast<size_t>(c.bones[0])] = 1;
    } else {
        // Parent and child: the triangle of the parent's reach to the child,
        // the child's length and the distance to the target (law of cosines).
        Bone& child = bones[static_cast<size_t>(c.bones[1])];
        // The triangle is solved in the frame of the first bone's parent, so lengths include the
        // first bone's scale. Magnitudes are used because a length cannot be negative.
        const float sx = std::fabs(first.scaleX), sy = std::fabs(first.scaleY);
        const float cx = child.x * sx, cy = child.y * sy;   // the child's origin in the parent frame, unturned
        const float l1 = std::sqrt(cx * cx + cy * cy);
        const float l2 = child.data->length * std::fabs(child.scaleX) * sx;
        const float offset = std::atan2(cy, cx);   // of the child's origin from the parent's x axis
        const float dist = std::sqrt(tx * tx + ty * ty);
        float bend = 0.0f;
        // With a zero length there is no triangle and the division below would fail; bend stays 0
        // and only the aim is solved.
        if (l1 > 0.0f && l2 > 0.0f) {
            // bend is the turn at the joint away from a straight line, not the triangle's inner
            // angle. Lengths 3 and 4 with distance 5 give (25 - 9 - 16) / 24 = 0, a bend of 90
            // degrees; distance 7 gives 1, a straight chain.
            float cosBend = (dist * dist - l1 * l1 - l2 * l2) / (2.0f * l1 * l2);
            // Rounding or an unreachable target can leave the range of acos, which would return
            // NaN. A target closer than the difference of the lengths clamps to -1 and folds the
            // chain back.
            cosBend = std::clamp(cosBend, -1.0f, 1.0f);   // out of reach: straight towards it
            bend = std::acos(cosBend) * static_cast<float>(c.bendDirection);
        }
        // The second atan2 is the angle between the first segment and the line from the joint to
        // the chain's end; subtracting it makes the end, not the first segment, point at the
        // target.
        const float reach = std::atan2(ty, tx) - std::atan2(l2 * std::sin(bend), l1 + l2 * std::cos(bend));
        // The child's origin may lie off the first bone's x axis by offset. Taking it from the
        // parent's rotation and adding it to the child's cancels in the sum, so the child's
        // direction stays reach + bend.
        const float parentRotation = (reach - offset) * kRadToDeg;
        const float childRotation = (bend + offset) * kRadToDeg;
        first.rotation += std::remainder(parentRotation - first.rotation, 360.0f) * c.mix;
        child.rotation += std::remainder(childRotation - child.rotation, 360.0f) * c.mix;
        UpdateBone(first);
        // The child is left unflagged on purpose of order: UpdateBelow rebuilds it from its new
        // rotation once its parent's matrix is current.
        moved[static_cast<size_t>(c.bones[0])] = 1;
    }
    UpdateBelow(moved);
}

// Mixes the target's world rotation, position and scale into the listed bones. Only world values
// change here; local values are untouched, so the next full update starts without this effect.
void Skeleton::ApplyTransform(const TransformConstraintData& c) {
    using namespace skeleton_pose_detail;
    const Bone& target = bones[static_cast<size_t>(c.target)];
    std::vector<uint8_t> moved(bones.size(), 0);
    // The target's rotation, scales and offset point are taken once before the loop, so each
    // listed bone is mixed towards the same values.
    const float targetRotation = std::atan2(target.c, target.a);
    const float targetScaleX = std::sqrt(target.a * target.a + target.c * target.c);
    const float targetScaleY = std::sqrt(target.b * target.b + target.d * target.d);
    // The offset point in the target's frame.
    const float ox = target.a * c.offsetX + target.b * c.offsetY + target.worldX;
    const float oy = target.c * c.offsetX + target.d * c.offsetY + target.worldY;
    for (int32_t index : c.bones) {
        // Mixing the target with itself would still apply the offsets to it, so it is left out.
        if (index == c.target) continue;
        Bone& bone = bones[static_cast<size_t>(index)];
        if (c.rotateMix != 0.0f) {
            // Turn the bone's world axes towards the target's (plus the offset).
            TurnWorldAxes(bone, std::remainder(targetRotation - std::atan2(bone.c, bone.a) +
                                                   c.offsetRotation * kDegToRad,
                                               6.2831853f) *
                                    c.rotateMix);
        }
        if (c.translateMix != 0.0f) {
            // A mix of 0.25 moves the bone a quarter of the way to the offset point, and 1 puts it
            // there.
            bone.worldX += (ox - bone.worldX) * c.translateMix;
            bone.worldY += (oy - bone.worldY) * c.translateMix;
        }
        if (c.scaleMix != 0.0f) {
            const float sx = std::sqrt(bone.a * bone.a + bone.c * bone.c);
            const float sy = std::sqrt(bone.b * bone.b + bone.d * bone.d);
            // An axis of almost no length has no usable direction and would make the ratio below
            // blow up, so it is kept as it is.
            if (sx > 1e-5f) {
                // The factor that brings the axis to its mixed length without turning it. Length 2
                // towards 4 with mix 0.5 and no offset gives (2 + 1) / 2 = 1.5, so the axis
                // becomes 3 long.
                const float k = (sx + (targetScaleX - sx + c.offsetScaleX) * c.scaleMix) / sx;
                bone.a *= k;
                bone.c *= k;
            }
            if (sy > 1e-5f) {
                const float k = (sy + (targetScaleY - sy + c.offsetScaleY) * c.scaleMix) / sy;
                bone.b *= k;
                bone.d *= k;
            }
        }
        // Flagged so that UpdateBelow does not rebuild this bone from its local values and undo
        // the mix.
        moved[static_cast<size_t>(index)] = 1;
    }
    UpdateBelow(moved);
}

namespace skeleton_pose_detail {

// A path's curves flattened into short straight pieces with their lengths so
// far, for places by distance along it.
struct PathWalk {
    std::vector<float> points;   // x, y per sample
    std::vector<float> lengths;  // distance from the start to each sample
    float Total() const { return lengths.empty() ? 0.0f : lengths.back(); }
    // The place and direction (radians) at distance d, clamped to the ends.
    void At(float d, float& x, float& y, float& angle) const {
        const size_t n = lengths.size();
        d = std::clamp(d, 0.0f, Total());
        // Finds the first sample beyond d, the end of the piece that holds it. With lengths 0, 10,
        // 30 and d = 15 that is index 2, and f = (15 - 10) / 20 = 0.25.
        size_t i = static_cast<size_t>(std::upper_bound(lengths.begin(), lengths.end(), d) - lengths.begin());
        // At the very end no sample lies beyond d and the search returns n; the clamp falls back
        // to the last piece.
        i = std::clamp<size_t>(i, 1, n - 1);
        const float span = lengths[i] - lengths[i - 1];
        const float f = span > 0.0f ? (d - lengths[i - 1]) / span : 0.0f;
        const float x0 = points[2 * (i - 1)], y0 = points[2 * (i - 1) + 1], x1 = points[2 * i], y1 = points[2 * i + 1];
        x = x0 + (x1 - x0) * f;
        y = y0 + (y1 - y0) * f;
        angle = std::atan2(y1 - y0, x1 - x0);
    }
};

// More pieces follow the curve and its length more closely, at the cost of more samples for each
// constraint on each update.
constexpr int kSamplesPerCurve = 64;

// Samples a chain of cubic Bezier curves. A knot is three vertices, or six floats: incoming
// handle, point, outgoing handle. An open path needs at least one knot, or knots - 1 would wrap
// around; ApplyPath makes sure of two.
PathWalk Walk(const std::vector<float>& world, bool closed) {
    PathWalk w;
    const size_t knots = world.size() / 6;
    const size_t curves = closed ? knots : knots - 1;
    auto point = [&world, knots](size_t k, int part) {   // part 0 in, 1 point, 2 out
        // The modulo lets the last curve of a closed path end at knot 0. With 3 knots, asking for
        // knot 3 reads knot 0.
        const size_t at = 2 * (3 * (k % knots) + static_cast<size_t>(part));
        return std::pair<float, float>(world[at], world[at + 1]);
    };
    w.points.insert(w.points.end(), {point(0, 1).first, point(0, 1).second});
    w.lengths.push_back(0.0f);
    for (size_t c = 0; c < curves; ++c) {
        // A curve runs from its knot's point over that knot's outgoing handle and the next knot's
        // incoming handle to the next point.
        const auto p0 = point(c, 1), c1 = point(c, 2), c2 = point(c + 1, 0), p1 = point(c + 1, 1);
        // Starts at 1 because t = 0 is already stored, as the path's first point or the end of the
        // previous curve. Two curves give 1 + 2 * 64 = 129 samples.
        for (int s = 1; s <= kSamplesPerCurve; ++s) {
            const float t = static_cast<float>(s) / kSamplesPerCurve, u = 1.0f - t;
            const float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
            const float x = b0 * p0.first + b1 * c1.first + b2 * c2.first + b3 * p1.first;
            const float y = b0 * p0.second + b1 * c1.second + b2 * c2.second + b3 * p1.second;
            const float px = w.points[w.points.size() - 2], py = w.points.back();
            w.lengths.push_back(w.lengths.back() + std::sqrt((x - px) * (x - px) + (y - py) * (y - py)));
            w.points.insert(w.points.end(), {x, y});
        }
    }
    return w;
}

}  // namespace skeleton_pose_detail

// Places the listed bones along the path shown in the target slot, in three steps: flatten the
// path in world space, work out a distance for each bone, then mix each bone's world place and
// rotation towards the path.
void Skeleton::ApplyPath(const PathConstraintData& c) {
    using namespace skeleton_pose_detail;
    const Slot& slot = slots[static_cast<size_t>(c.targetSlot)];
    const Attachment* path = slot.attachment;
    // Six vertices are two knots, the least that makes an open curve. A slot showing nothing or
    // another kind of attachment turns the constraint off.
    if (path == nullptr || path->kind != ATTACHMENT_PATH || path->vertexCount < 6) return;
    if (c.rotateMix == 0.0f && c.translateMix == 0.0f) return;
    std::vector<float> world(static_cast<size_t>(path->vertexCount) * 2);
    Vertices_World(*path, *this, slot, world.data());
    const PathWalk walk = Walk(world, path->closed);
    const float total = walk.Total();
    // Written as a negation so that a NaN length is refused along with zero; total is a divisor
    // further down.
    if (!(total > 0.0f)) return;
    // The skeleton's own scale along the path: distances given in the
    // skeleton's units are measured in the world's.
    const Bone& holder = bones[static_cast<size_t>(slot.bone)];
    // The square root of the determinant is one average scale for both axes: perpendicular axes of
    // lengths 2 and 8 give sqrt(16) = 4.
    const float unit = std::sqrt(std::fabs(holder.a * holder.d - holder.b * holder.c));
    // Distances of each bone along the path.
    const size_t n = c.bones.size();
    // One entry more than there are bones, so that the last bone of a chain also has a next place
    // to point at.
    std::vector<float> at(n + 1);
    // As a percentage the position is a fraction of the path: 0.25 on a path 400 long starts at
    // 100.
    at[0] = c.positionPercent ? c.position * total : c.position * unit;
    for (size_t i = 0; i < n; ++i) {
        const Bone& b = bones[static_cast<size_t>(c.bones[i])];
        float step = c.spacing * unit;
        // Mode 0 leaves room for the bone's own length plus the spacing, mode 2 reads the spacing
        // as a fraction of the path, and other modes use the spacing as a plain distance.
        if (c.spacingMode == 0) step = (b.data->length * std::fabs(b.scaleX) + c.spacing) * unit;
        else if (c.spacingMode == 2) step = c.spacing * total;
        at[i + 1] = at[i] + step;
    }
    if (path->closed)
        for (float& d : at) d -= std::floor(d / total) * total;
    std::vector<uint8_t> moved(bones.size(), 0);
    for (size_t i = 0; i < n; ++i) {
        Bone& bone = bones[static_cast<size_t>(c.bones[i])];
        float px, py, angle;
        walk.At(at[i], px, py, angle);
        if (c.rotateChain) {
            float nx, ny, unused;
            // A chained bone points at the next bone's place instead of along the curve. Where
            // both places coincide, as when both are clamped to the end of an open path, the chord
            // has no direction and the curve's own is kept.
            walk.At(at[i + 1], nx, ny, unused);
            if (nx != px || ny != py) angle = std::atan2(ny - py, nx - px);
        }
        bone.worldX += (px - bone.worldX) * c.translateMix;
        bone.worldY += (py - bone.worldY) * c.translateMix;
        if (c.rotateMix != 0.0f) {
            // The offset turns the same way as the skeleton's own angles.
            const float mirror = (bone.a * bone.d - bone.b * bone.c) < 0.0f ? -1.0f : 1.0f;
            // The remainder in radians keeps the turn within half a circle either way, so a
            // partial mix goes the short way round.
            TurnWorldAxes(bone, std::remainder(angle + mirror * c.offsetRotation * kDegToRad - std::atan2(bone.c, bone.a),
                                               6.2831853f) *
                                    c.rotateMix);
        }
        moved[static_cast<size_t>(c.bones[i])] = 1;
    }
    UpdateBelow(moved);
}

// An unknown name returns false and leaves the current skin and the slots unchanged.
bool Skeleton::SetSkinByName(const std::string& name) {
    const Skin* s = data->FindSkin(name);
    if (s == nullptr) return false;
    SetSkin(s);
    return true;
}

// Slots whose attachment has no counterpart in the new skin keep what they show. Passing null
// clears the skin but leaves the slots' attachments in place.
void Skeleton::SetSkin(const Skin* newSkin) {
    if (newSkin != nullptr) {
        for (Slot& s : slots) {
            if (skin == nullptr) {
                // A first skin shows its setup attachments.
                if (s.data->attachmentName.empty()) continue;
                if (const Attachment* a = newSkin->Find(s.data->index, s.data->attachmentName)) s.attachment = a;
            } else if (s.attachment != nullptr) {
                // An attachment of the old skin is swapped for the new skin's
                // attachment under the same name.
                for (const auto& entry : skin->attachments) {
                    // Skin entries are keyed by slot index and name, so the match goes by
                    // attachment pointer to recover the name it is stored under. An attachment
                    // that came from the default skin is not found here and stays.
                    if (entry.first.first != s.data->index || entry.second.get() != s.attachment) continue;
                    if (const Attachment* a = newSkin->Find(s.data->index, entry.first.second)) s.attachment = a;
                    break;
                }
            }
        }
    }
    // Set last, because the loop above still needs the old skin to tell a first skin from a swap
    // and to find the names.
    skin = newSkin;
}

const Attachment* Skeleton::GetAttachment(int32_t slot, const std::string& name) const {
    // The current skin wins and the default skin fills the gaps; null means neither has the name.
    if (skin != nullptr)
        if (const Attachment* a = skin->Find(slot, name)) return a;
    return data->defaultSkin != nullptr ? data->defaultSkin->Find(slot, name) : nullptr;
}

// Takes the region's four corner offsets in the bone's frame and writes them as x, y pairs in the
// same order.
void Region_WorldCorners(const Attachment& region, const Bone& bone, float out[8]) {
    for (int k = 0; k < 4; ++k) {
        const float ox = region.offset[2 * k], oy = region.offset[2 * k + 1];
        out[2 * k] = ox * bone.a + oy * bone.b + bone.worldX;
        out[2 * k + 1] = ox * bone.c + oy * bone.d + bone.worldY;
    }
}

// Writes one world x, y pair per vertex; out must have room for them all. The bones' world
// transforms must be current.
void Vertices_World(const Attachment& attachment, const Skeleton& skeleton, const Slot& slot, float* out) {
    // A deform counts only if it was made for this attachment and has the expected length. After
    // an attachment change a leftover one is ignored rather than applied to the wrong vertices.
    const float* deform = slot.deformAttachment == &attachment && slot.deform.size() == attachment.DeformLength()
                              ? slot.deform.data()
                              : nullptr;
    if (!attachment.Weighted()) {
        const Bone& bone = skeleton.bones[static_cast<size_t>(slot.bone)];
        const std::vector<float>& v = attachment.vertices;
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            const float lx = v[i] + (deform != nullptr ? deform[i] : 0.0f);
            const float ly = v[i + 1] + (deform != nullptr ? deform[i + 1] : 0.0f);
            out[i] = lx * bone.a + ly * bone.b + bone.worldX;
            out[i + 1] = lx * bone.c + ly * bone.d + bone.worldY;
        }
        return;
    }
    // b walks the bone list and w the weights. They advance separately because the bone list also
    // holds a count before each vertex's bones: 2, 5, 7 means two bones, 5 and 7, and uses two
    // weight entries.
    size_t b = 0, w = 0;
    for (int32_t k = 0; k < attachment.vertexCount; ++k) {
        const int32_t n = attachment.weightBones[b++];
        float wx = 0.0f, wy = 0.0f;
        for (int32_t j = 0; j < n; ++j, ++b, ++w) {
            const Bone& bone = skeleton.bones[static_cast<size_t>(attachment.weightBones[b])];
            // Each influence stores the vertex's place in that bone's frame and a weight, three
            // floats in all. The deform has two floats per influence, not per vertex, hence 2 * w.
            const float lx = attachment.weights[3 * w] + (deform != nullptr ? deform[2 * w] : 0.0f);
            const float ly = attachment.weights[3 * w + 1] + (deform != nullptr ? deform[2 * w + 1] : 0.0f);
            const float weight = attachment.weights[3 * w + 2];
            // The sum is not divided by the total weight, so the weights of a vertex must add up
            // to 1 for it to land in the right place.
            wx += (lx * bone.a + ly * bone.b + bone.worldX) * weight;
            wy += (lx * bone.c + ly * bone.d + bone.worldY) * weight;
        }
        out[2 * k] = wx;
        out[2 * k + 1] = wy;
    }
}

}  // namespace skel
