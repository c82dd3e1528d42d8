// The path record: point editing, the node list (straight or smoothed), the
// lengths and time, and the position lookup.
#include "motion/path.h"

#include <cmath>
#include <cstring>

#include "base/memory_manager.h"

namespace path_detail {

// Turns a path's control points into a list of nodes, each with its distance from the first, and
// answers position queries by interpolating along that list. Editing methods change the point
// array and then call Recompute, which rebuilds nodes, length and time from scratch; the queries
// only read the result. On smooth paths Subdivide supplies the nodes in between. The helpers here
// leave a node's distance at 0, and the last pass of Recompute fills it in. Both arrays may move
// when they grow, so pointers into them last only until the next edit.
PathNode Mid(const PathNode& a, const PathNode& b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.speed + b.speed) * 0.5f, 0.0f};
}

PathNode FromPoint(const PathPoint& p) { return {p.x, p.y, p.speed, 0.0f}; }

}  // namespace path_detail

CPath::~CPath() {
    // The path owns both arrays; copying is deleted in the class so that two paths never free the
    // same ones.
    MemFree(m_pPoints);
    MemFree(m_pNodes);
}

void CPath::ReservePoints(int32_t count) {
    if (count <= m_pointCapacity) return;
    // Capacity starts at 8 and doubles until it fits, so 20 points in a new path reserve 32. It
    // never shrinks here; only Clear gives the memory back.
    int32_t capacity = m_pointCapacity == 0 ? 8 : m_pointCapacity;
    while (capacity < count) capacity *= 2;
    m_pPoints = static_cast<PathPoint*>(MemReAlloc(m_pPoints, sizeof(PathPoint) * static_cast<size_t>(capacity)));
    m_pointCapacity = capacity;
}

int32_t CPath::AddPoint(float x, float y, float speed) {
    ReservePoints(m_pointCount + 1);
    m_pPoints[m_pointCount++] = {x, y, speed};
    Recompute();
    return m_pointCount - 1;
}

void CPath::InsertPoint(int32_t index, float x, float y, float speed) {
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > m_pointCount) return;
    ReservePoints(m_pointCount + 1);
    // The ranges overlap, hence memmove. Inserting at 1 among 4 points moves the last 3 up by one.
    std::memmove(m_pPoints + index + 1, m_pPoints + index, sizeof(PathPoint) * static_cast<size_t>(m_pointCount - index));
    m_pPoints[index] = {x, y, speed};
    ++m_pointCount;
    Recompute();
}

void CPath::ChangePoint(int32_t index, float x, float y, float speed) {
    if (index < 0 || index >= m_pointCount) return;
    m_pPoints[index] = {x, y, speed};
    Recompute();
}

void CPath::DeletePoint(int32_t index) {
    if (index < 0 || index >= m_pointCount) return;
    // Closes the gap: deleting index 1 of 4 moves 2 points down. For the last point the size is 0
    // and only the count changes.
    std::memmove(m_pPoints + index, m_pPoints + index + 1,
                 sizeof(PathPoint) * static_cast<size_t>(m_pointCount - index - 1));
    --m_pointCount;
    Recompute();
}

void CPath::Clear() {
    MemFree(m_pPoints);
    MemFree(m_pNodes);
    m_pPoints = nullptr;
    m_pNodes = nullptr;
    // Recompute is not called, so every derived value is reset by hand; the zero capacities make
    // the next reserve start afresh.
    m_pointCapacity = m_nodeCapacity = 0;
    m_pointCount = m_nodeCount = 0;
    m_length = m_time = 0.0f;
}

void CPath::SetKind(int32_t kind) {
    // Any unknown kind becomes straight.
    m_kind = (kind == PATH_KIND_STRAIGHT || kind == PATH_KIND_SMOOTH) ? kind : PATH_KIND_STRAIGHT;
    Recompute();
}

void CPath::SetClosed(bool closed) {
    m_closed = closed;
    Recompute();
}

void CPath::SetPrecision(int32_t precision) {
    // Clamped to 0..8, so 12 becomes 8 and -3 becomes 0. At 0 an open smooth path keeps only its
    // two end points as nodes.
    m_precision = precision < 0 ? 0 : (precision > PATH_MAX_PRECISION ? PATH_MAX_PRECISION : precision);
    Recompute();
}

void CPath::Assign(const CPath* other) {
    // Assigning a path to itself is stopped here, as the copy below needs two separate arrays.
    if (other == nullptr || other == this) return;
    m_kind = other->m_kind;
    m_closed = other->m_closed;
    m_precision = other->m_precision;
    ReservePoints(other->m_pointCount);
    if (other->m_pointCount > 0)
        std::memcpy(m_pPoints, other->m_pPoints, sizeof(PathPoint) * static_cast<size_t>(other->m_pointCount));
    m_pointCount = other->m_pointCount;
    Recompute();
}

void CPath::Append(const CPath* other) {
    if (other == nullptr || other->m_pointCount == 0) return;
    const int32_t added = other->m_pointCount;  // read first: other may be this path
    ReservePoints(m_pointCount + added);
    // other->m_pPoints is read after the reserve, which may have moved it when other is this path.
    // The copy then goes from the first half to the second, without overlap.
    std::memcpy(m_pPoints + m_pointCount, other->m_pPoints, sizeof(PathPoint) * static_cast<size_t>(added));
    m_pointCount += added;
    Recompute();
}

void CPath::LoadFromChunk(int32_t kind, bool closed, int32_t precision, const PathPoint* points, int32_t count) {
    // Stored unchecked, unlike in SetKind; Recompute treats anything but smooth as straight.
    m_kind = kind;
    m_closed = closed;
    // An unbounded depth would subdivide without end.
    m_precision = precision < 0 ? 0 : (precision > PATH_MAX_PRECISION ? PATH_MAX_PRECISION : precision);
    m_pointCount = 0;
    if (count > 0) {
        ReservePoints(count);
        std::memcpy(m_pPoints, points, sizeof(PathPoint) * static_cast<size_t>(count));
        m_pointCount = count;
    }
    Recompute();
}

void CPath::AddNode(float x, float y, float speed) {
    if (m_nodeCount == m_nodeCapacity) {
        m_nodeCapacity = m_nodeCapacity == 0 ? 16 : m_nodeCapacity * 2;
        m_pNodes = static_cast<PathNode*>(MemReAlloc(m_pNodes, sizeof(PathNode) * static_cast<size_t>(m_nodeCapacity)));
    }
    m_pNodes[m_nodeCount++] = {x, y, speed, 0.0f};
}

// Emits the nodes of the quadratic curve from p1 over m to p2 in curve order,
// halving curves longer than 4 units down to `depth` levels.
void CPath::Subdivide(const PathNode& p1, const PathNode& m, const PathNode& p2, int32_t depth) {
    using path_detail::Mid;
    // Each level adds at most one node and two halves, so a curve gives at most 2^depth - 1 nodes:
    // 15 at depth 4, 255 at depth 8.
    if (depth <= 0) return;
    // The curve's midpoint, (p1 + 2m + p2) / 4. For p1 (0,0), m (10,0) and p2 (10,10) it is (7.5,
    // 2.5).
    const PathNode q{((m.x + p2.x) + (m.x + p1.x)) * 0.25f, ((m.y + p2.y) + (m.y + p1.y)) * 0.25f,
                     ((m.speed + p2.speed) + (m.speed + p1.speed)) * 0.25f, 0.0f};
    const float d1x = m.x - p1.x, d1y = m.y - p1.y;
    // Each half is split further only if its end lies more than 4 units from m; 16 is that
    // distance squared. First half, midpoint, second half is the order that keeps the nodes in
    // sequence, which the distances rely on.
    if (d1x * d1x + d1y * d1y > 16.0f) Subdivide(p1, Mid(p1, m), q, depth - 1);
    AddNode(q.x, q.y, q.speed);
    const float d2x = m.x - p2.x, d2y = m.y - p2.y;
    if (d2x * d2x + d2y * d2y > 16.0f) Subdivide(q, Mid(m, p2), p2, depth - 1);
}

void CPath::Recompute() {
    using namespace path_detail;
    m_nodeCount = 0;
    const int32_t n = m_pointCount;
    if (m_kind == PATH_KIND_SMOOTH) {
        if (n > 0) {
            if (!m_closed) AddNode(m_pPoints[0].x, m_pPoints[0].y, m_pPoints[0].speed);
            // An open path has a curve around each inner point, so 5 points give 3. With 1 or 2
            // points the loop does not run and only the ends are emitted.
            const int32_t curves = m_closed ? n : n - 2;
            for (int32_t i = 0; i < curves; ++i) {
                const PathNode a = FromPoint(m_pPoints[i % n]);
                const PathNode b = FromPoint(m_pPoints[(i + 1) % n]);
                const PathNode c = FromPoint(m_pPoints[(i + 2) % n]);
                // Each curve runs between the midpoints of two neighbouring sides and bends toward
                // the point they share, so consecutive curves meet. On a closed path of 4 points,
                // i = 3 uses points 3, 0 and 1.
                Subdivide(Mid(a, b), b, Mid(b, c), m_precision);
            }
            if (m_closed) {
                // With precision 0 the curves emit nothing: there is no first
                // node to repeat, and the list stays empty.
                if (m_nodeCount > 0) {
                    const PathNode first = m_pNodes[0];
                    AddNode(first.x, first.y, first.speed);
                }
            } else {
                const PathPoint& last = m_pPoints[n - 1];
                AddNode(last.x, last.y, last.speed);
            }
        }
    } else {
        for (int32_t i = 0; i < n; ++i) AddNode(m_pPoints[i].x, m_pPoints[i].y, m_pPoints[i].speed);
        // The first point is repeated so that the closing side has a length and can be travelled.
        if (m_closed && n > 0) AddNode(m_pPoints[0].x, m_pPoints[0].y, m_pPoints[0].speed);
    }
    m_length = 0.0f;
    m_time = 0.0f;
    if (m_nodeCount == 0) return;
    m_pNodes[0].l = 0.0f;
    for (int32_t i = 1; i < m_nodeCount; ++i) {
        const PathNode& a = m_pNodes[i - 1];
        PathNode& b = m_pNodes[i];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float seg = std::sqrt(dx * dx + dy * dy);
        b.l = a.l + seg;
        // The sum of two percentages times 0.005 is their mean as a factor: speeds 100 and 50 give
        // 0.75, so a segment of 30 units adds 40 to the time.
        m_time += seg / ((a.speed + b.speed) * 0.005f);
    }
    m_length = m_nodeCount >= 2 ? m_pNodes[m_nodeCount - 1].l : 0.0f;
}

void CPath::GetPosition(float t, float* x, float* y, float* speed) const {
    *x = 0.0f;
    *y = 0.0f;
    *speed = 100.0f;
    if (m_nodeCount == 0) return;
    if (!(t > 0.0f)) t = 0.0f;  // also takes a t that is not a number to the start
    if (t > 1.0f) t = 1.0f;
    const PathNode* node = &m_pNodes[0];
    if (m_nodeCount == 1 || m_length == 0.0f || t == 0.0f) {
    } else if (t == 1.0f) {
        node = &m_pNodes[m_nodeCount - 1];
    } else {
        const float d = m_length * t;
        int32_t i = 0;
        while (i != m_nodeCount - 2 && !(d < m_pNodes[i + 1].l)) ++i;
        const PathNode& a = m_pNodes[i];
        const PathNode& b = m_pNodes[i + 1];
        const float span = b.l - a.l;
        // The strict comparison steps over segments without length, so a zero span is met only in
        // the last segment; its start node is then the answer.
        if (span != 0.0f) {
            const float f = (d - a.l) * (1.0f / span);
            *x = a.x + (b.x - a.x) * f;
            *y = a.y + (b.y - a.y) * f;
            *speed = a.speed + (b.speed - a.speed) * f;
            return;
        }
        node = &a;
    }
    *x = node->x;
    *y = node->y;
    *speed = node->speed;
}

float CPath::GetX(float t) const {
    // Runs the whole lookup for one value; call GetPosition directly when more than one is needed.
    float x, y, s;
    GetPosition(t, &x, &y, &s);
    return x;
}

float CPath::GetY(float t) const {
    float x, y, s;
    GetPosition(t, &x, &y, &s);
    return y;
}

float CPath::GetSpeed(float t) const {
    float x, y, s;
    GetPosition(t, &x, &y, &s);
    return s;
}

PathPoint CPath::GetPoint(int32_t index) const {
    // The fallback speed is 1 here, not the 100 that GetPosition gives for an empty path.
    if (index < 0 || index >= m_pointCount) return {0.0f, 0.0f, 1.0f};
    return m_pPoints[index];
}
