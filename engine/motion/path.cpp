// The path record (points, derived nodes, length, time, position lookup)
// and a least path table.
#include "motion/path.h"

#include <cmath>

#include "base/memory_manager.h"

namespace path_null_detail {

CPath** g_Paths = nullptr;
int32_t g_PathCount = 0;
int32_t g_PathCapacity = 0;

PathNode Mid(const PathNode& a, const PathNode& b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.speed + b.speed) * 0.5f, 0.0f};
}

PathNode FromPoint(const PathPoint& p) { return {p.x, p.y, p.speed, 0.0f}; }

}  // namespace path_null_detail

CPath::~CPath() {
    MemFree(m_pPoints);
    MemFree(m_pNodes);
}

int32_t CPath::AddPoint(float x, float y, float speed) {
    if (m_pointCount == m_pointCapacity) {
        m_pointCapacity = m_pointCapacity == 0 ? 8 : m_pointCapacity * 2;
        m_pPoints = static_cast<PathPoint*>(MemReAlloc(m_pPoints, sizeof(PathPoint) * m_pointCapacity));
    }
    m_pPoints[m_pointCount++] = {x, y, speed};
    Recompute();
    return m_pointCount - 1;
}

void CPath::Clear() {
    MemFree(m_pPoints);
    MemFree(m_pNodes);
    m_pPoints = nullptr;
    m_pNodes = nullptr;
    m_pointCapacity = m_nodeCapacity = 0;
    m_pointCount = m_nodeCount = 0;
    m_length = m_time = 0.0f;
}

void CPath::SetKind(int32_t kind) {
    m_kind = (kind == 0 || kind == 1) ? kind : 0;
    Recompute();
}

void CPath::SetClosed(bool closed) {
    m_closed = closed;
    Recompute();
}

void CPath::SetPrecision(int32_t precision) {
    m_precision = precision < 0 ? 0 : (precision > 8 ? 8 : precision);
    Recompute();
}

void CPath::AddNode(float x, float y, float speed) {
    if (m_nodeCount == m_nodeCapacity) {
        m_nodeCapacity = m_nodeCapacity == 0 ? 16 : m_nodeCapacity * 2;
        m_pNodes = static_cast<PathNode*>(MemReAlloc(m_pNodes, sizeof(PathNode) * m_nodeCapacity));
    }
    m_pNodes[m_nodeCount++] = {x, y, speed, 0.0f};
}

void CPath::Subdivide(const PathNode& p1, const PathNode& m, const PathNode& p2, int32_t depth) {
    using path_null_detail::Mid;
    if (depth <= 0) return;
    PathNode q{((m.x + p2.x) + (m.x + p1.x)) * 0.25f, ((m.y + p2.y) + (m.y + p1.y)) * 0.25f,
               ((m.speed + p2.speed) + (m.speed + p1.speed)) * 0.25f, 0.0f};
    const float d1x = m.x - p1.x, d1y = m.y - p1.y;
    if (d1x * d1x + d1y * d1y > 16.0f) Subdivide(p1, Mid(p1, m), q, depth - 1);
    AddNode(q.x, q.y, q.speed);
    const float d2x = m.x - p2.x, d2y = m.y - p2.y;
    if (d2x * d2x + d2y * d2y > 16.0f) Subdivide(q, Mid(m, p2), p2, depth - 1);
}

void CPath::Recompute() {
    using namespace path_null_detail;
    m_nodeCount = 0;
    const int32_t n = m_pointCount;
    if (m_kind == 1) {
        if (n > 0) {
            if (!m_closed) AddNode(m_pPoints[0].x, m_pPoints[0].y, m_pPoints[0].speed);
            const int32_t curves = m_closed ? n : n - 2;
            for (int32_t i = 0; i < curves; ++i) {
                const PathNode a = FromPoint(m_pPoints[i % n]);
                const PathNode b = FromPoint(m_pPoints[(i + 1) % n]);
                const PathNode c = FromPoint(m_pPoints[(i + 2) % n]);
                Subdivide(Mid(a, b), b, Mid(b, c), m_precision);
            }
            if (m_closed) {
                // With precision 0 a closed curve emits nothing: there is no
                // first node to repeat, so the list stays empty.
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

void Path_InitTable() {
    using namespace path_null_detail;
    for (int32_t i = 0; i < g_PathCount; ++i) delete g_Paths[i];
    MemFree(g_Paths);
    g_Paths = nullptr;
    g_PathCount = g_PathCapacity = 0;
}

bool Path_Exists(int32_t index) { return Path_Get(index) != nullptr; }

CPath* Path_Get(int32_t index) {
    using namespace path_null_detail;
    if (index < 0 || index >= g_PathCount) return nullptr;
    return g_Paths[index];
}

int32_t Path_Add(CPath* path) {
    using namespace path_null_detail;
    if (g_PathCount == g_PathCapacity) {
        g_PathCapacity = g_PathCapacity == 0 ? 16 : g_PathCapacity * 2;
        g_Paths = static_cast<CPath**>(MemReAlloc(g_Paths, sizeof(CPath*) * g_PathCapacity));
    }
    g_Paths[g_PathCount] = path;
    return g_PathCount++;
}
