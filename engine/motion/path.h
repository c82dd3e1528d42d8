// The path record and a least path table, enough for instances to follow
// paths: control points joined straight or by a smoothed curve, open or
// closed, with the derived node list that position queries read. Editing
// transforms, drawing and the PATH reader come with the path subsystem.
#pragma once
#include <cstdint>

struct PathPoint {
    float x, y, speed;
};

struct PathNode {
    float x, y, speed;
    float l;  // distance along the path from the first node
};

class CPath {
public:
    CPath() = default;
    ~CPath();
    CPath(const CPath&) = delete;
    CPath& operator=(const CPath&) = delete;

    int32_t AddPoint(float x, float y, float speed);
    void Clear();
    void SetKind(int32_t kind);
    void SetClosed(bool closed);
    void SetPrecision(int32_t precision);

    // The point at relative position t (clamped to 0..1) and its speed factor
    // (100 = normal speed). No points: (0, 0, 100).
    void GetPosition(float t, float* x, float* y, float* speed) const;
    float GetX(float t) const;
    float GetY(float t) const;
    float GetSpeed(float t) const;
    float GetLength() const { return m_length; }
    float GetTime() const { return m_time; }
    int32_t GetCount() const { return m_pointCount; }
    int32_t GetKind() const { return m_kind; }
    bool IsClosed() const { return m_closed; }
    int32_t GetPrecision() const { return m_precision; }
    int32_t GetNodeCount() const { return m_nodeCount; }
    const PathNode& GetNode(int32_t index) const { return m_pNodes[index]; }

private:
    void Recompute();
    void AddNode(float x, float y, float speed);
    void Subdivide(const PathNode& p1, const PathNode& m, const PathNode& p2, int32_t depth);

    int32_t m_pointCapacity = 0;
    PathPoint* m_pPoints = nullptr;
    int32_t m_nodeCapacity = 0;
    PathNode* m_pNodes = nullptr;
    int32_t m_pointCount = 0;
    int32_t m_kind = 0;  // 0 straight, 1 smooth
    bool m_closed = true;
    int32_t m_precision = 4;
    int32_t m_nodeCount = 0;
    float m_length = 0.0f;
    float m_time = 0.0f;
};

// The path table: owns its paths.
void Path_InitTable();
bool Path_Exists(int32_t index);
CPath* Path_Get(int32_t index);
// Adds a path (taking ownership) and answers its index.
int32_t Path_Add(CPath* path);
