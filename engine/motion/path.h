// The path record: control points joined straight or by a smoothed curve,
// open or closed, and the node list derived from them with the distance of
// every node from the first. Every change recomputes nodes, length and time
// at once, so position queries always describe the current points.
#pragma once
#include <cstdint>

struct PathPoint {
    float x, y, speed;  // speed: percent of the follower's path speed
};

struct PathNode {
    float x, y, speed;
    float l;  // distance along the path from the first node
};

// Kinds of join between the control points.
enum : int32_t {
    PATH_KIND_STRAIGHT = 0,
    PATH_KIND_SMOOTH = 1,
};

// Largest subdivision depth of a smooth path.
constexpr int32_t PATH_MAX_PRECISION = 8;

class CPath {
public:
    CPath() = default;
    ~CPath();
    CPath(const CPath&) = delete;
    CPath& operator=(const CPath&) = delete;

    // ---- Editing: an index out of range does nothing ----
    int32_t AddPoint(float x, float y, float speed);
    void InsertPoint(int32_t index, float x, float y, float speed);
    void ChangePoint(int32_t index, float x, float y, float speed);
    void DeletePoint(int32_t index);
    // Drops every point; kind, closed and precision stay.
    void Clear();
    void SetKind(int32_t kind);
    void SetClosed(bool closed);
    void SetPrecision(int32_t precision);
    // Takes kind, closed, precision and the points of another path.
    void Assign(const CPath* other);
    // Appends copies of another path's points (itself too: the points double).
    void Append(const CPath* other);
    // Sets kind, closed, precision (clamped to 0..8) and the points of one
    // stored record in one go (the chunk reader).
    void LoadFromChunk(int32_t kind, bool closed, int32_t precision, const PathPoint* points, int32_t count);

    // ---- Transforms: speeds never change ----
    void Reverse();
    void Mirror();
    void Flip();
    void Shift(float dx, float dy);
    void Rotate(float degrees);
    void Scale(float sx, float sy);

    // ---- Queries ----
    // The point at relative position t (clamped to 0..1) and its speed factor
    // (100 = normal speed). No nodes: (0, 0, 100).
    void GetPosition(float t, float* x, float* y, float* speed) const;
    float GetX(float t) const;
    float GetY(float t) const;
    float GetSpeed(float t) const;
    // A control point; out of range: x 0, y 0, speed 1.
    PathPoint GetPoint(int32_t index) const;
    float GetLength() const { return m_length; }
    float GetTime() const { return m_time; }
    int32_t GetCount() const { return m_pointCount; }
    int32_t GetKind() const { return m_kind; }
    bool IsClosed() const { return m_closed; }
    int32_t GetPrecision() const { return m_precision; }
    int32_t GetNodeCount() const { return m_nodeCount; }
    const PathNode& GetNode(int32_t index) const { return m_pNodes[index]; }

    // Draws the path as one line strip in the given packed colour at depth z.
    // Absolute: at its own place offset by (x, y); else with its start at (x, y).
    // Answers the number of vertices written.
    int32_t Draw(bool absolute, float x, float y, uint32_t colour, float depth) const;

private:
    void ReservePoints(int32_t count);
    void Recompute();
    void AddNode(float x, float y, float speed);
    void Subdivide(const PathNode& p1, const PathNode& m, const PathNode& p2, int32_t depth);
    void Centre(float* cx, float* cy) const;

    int32_t m_pointCapacity = 0;
    PathPoint* m_pPoints = nullptr;
    int32_t m_nodeCapacity = 0;
    PathNode* m_pNodes = nullptr;
    int32_t m_pointCount = 0;
    int32_t m_kind = PATH_KIND_STRAIGHT;
    bool m_closed = true;
    int32_t m_precision = 4;
    int32_t m_nodeCount = 0;
    float m_length = 0.0f;
    float m_time = 0.0f;
};
