// Touches, the gesture classes and the per-step recogniser.
#include "platform/gestures.h"

#include <cmath>
#include <memory>

#include "base/timing.h"
#include "data/event_maps.h"
#include "platform/input_state.h"
#include "platform/window_options.h"

// Turns the held state and latched position of each input device into tap, double tap, drag,
// flick, pinch and rotate events, one step at a time. A step refreshes the touch histories, lets
// the live gestures advance their state machines and queue events, dispatches the queue, removes
// finished gestures and then looks for new ones. Single-finger gestures follow a device and hand
// over to each other by spawning a successor; two-finger gestures follow touch ids and read the
// histories. Distances are compared in inches, so thresholds do not depend on display density, and
// times are in microseconds.
GestureSettings g_GestureSettings;

namespace gestures_detail {

// One slot stays unused, because write == oldest means empty, so a touch remembers at most 63
// samples.
constexpr int32_t kRing = 64;
constexpr double kPi = 3.14159265358979323846;

float Dpi96() { return 96.0f; }
int32_t NoView(float, float) { return -1; }
void Identity(int32_t, float x, float y, float* rx, float* ry) {
    *rx = x;
    *ry = y;
}
void IdentityGui(float x, float y, float* gx, float* gy) {
    *gx = x;
    *gy = y;
}
void NoTargets(int32_t, float, float, std::vector<int32_t>*) {}
void NoDispatch(const GestureEventRecord&) {}

// A hook answer of zero or less falls back to 96, which keeps the pixel-to-inch divisions defined.
float DpiX() {
    const float d = g_GestureHooks.dpiX();
    return d > 0.0f ? d : 96.0f;
}
float DpiY() {
    const float d = g_GestureHooks.dpiY();
    return d > 0.0f ? d : 96.0f;
}

// One step's reading of a touch: x and y in window pixels, ix and iy in inches, vx and vy in
// inches per second.
struct TouchSample {
    int64_t time = 0;
    int32_t x = 0, y = 0;
    float ix = 0.0f, iy = 0.0f;
    float vx = 0.0f, vy = 0.0f;
};

// The history of one press, from finger down to finger up. A later press on the same device gets a
// new record with a new id, so a two-finger gesture cannot carry on with a different press.
struct TouchRecord {
    int32_t device = 0;
    int32_t id = 0;
    TouchSample start;
    TouchSample ring[kRing];
    int32_t write = 0;
    int32_t oldest = 0;
    // Set in the step that finds the finger up; the record stays until the next step, so gestures
    // can still read its last position.
    bool ended = false;
    int64_t endTime = 0;

    // Adding kRing keeps the value positive after write has wrapped: write 3 and oldest 4 give (3
    // - 4 + 64) % 64 = 63.
    int32_t Count() const { return (write - oldest + kRing) % kRing; }
    // Counts back from the newest sample, k = 0 being the latest; k must be below Count(). With
    // write at 0, Back(0) reads (0 - 1 + 128) % 64 = slot 63.
    const TouchSample& Back(int32_t k) const { return ring[(write - 1 - k + 2 * kRing) % kRing]; }
    const TouchSample& Latest() const { return Back(0); }

    void Add(int64_t now, int32_t x, int32_t y) {
        TouchSample s;
        s.time = now;
        s.x = x;
        s.y = y;
        s.ix = static_cast<float>(x) / DpiX();
        s.iy = static_cast<float>(y) / DpiY();
        if (Count() > 0) {
            const TouchSample& p = Latest();
            const double dt = static_cast<double>(now - p.time) / 1e6;
            // Two samples with the same time would divide by zero; the velocity then stays 0, as
            // it does for the first sample.
            if (dt != 0.0) {
                s.vx = static_cast<float>((s.ix - p.ix) / dt);
                s.vy = static_cast<float>((s.iy - p.iy) / dt);
            }
        }
        ring[write] = s;
        write = (write + 1) % kRing;
        // A full ring gives up its oldest sample, so that write never catches up with oldest and
        // makes the ring look empty.
        if (write == oldest) oldest = (oldest + 1) % kRing;
    }
};

struct PointF {
    float x, y;
};

// Module state: touches, gestures in creation order, pending event records.
struct State {
    std::vector<std::unique_ptr<TouchRecord>> touches;
    std::vector<GestureEventRecord> pending;
    int32_t nextTouchId = 0;
    int32_t nextGestureId = 0;
};
State g_state;

bool Down(int32_t device) { return IO_ButtonDown(1, device); }
int32_t LatchedX(int32_t device) { return g_IOState.mouseX[device]; }
int32_t LatchedY(int32_t device) { return g_IOState.mouseY[device]; }

// Null once the record has been erased, which happens in the step after the release.
TouchRecord* FindTouch(int32_t id) {
    for (auto& t : g_state.touches)
        if (t->id == id) return t.get();
    return nullptr;
}

PointF Room(int32_t view, float x, float y) {
    PointF p;
    g_GestureHooks.windowToRoom(view, x, y, &p.x, &p.y);
    return p;
}
PointF Gui(float x, float y) {
    PointF p;
    g_GestureHooks.windowToGui(x, y, &p.x, &p.y);
    return p;
}

// Asks the hook once for each event kind, in the order given. With add set, the targets already in
// the list are kept in front.
void Collect(std::vector<int32_t>* targets, float x, float y, std::initializer_list<int32_t> subs, bool add) {
    if (!add) targets->clear();
    for (int32_t s : subs) g_GestureHooks.collectTargets(s, x, y, targets);
}

// Queues an event and takes over its map, which DestroyPending later destroys. The target list is
// copied, so a gesture may change its own list afterwards without altering an event already
// queued.
void Post(int32_t sub, int32_t map, const std::vector<int32_t>& targets) {
    GestureEventRecord r;
    r.sub = sub;
    r.map = map;
    r.targets = targets;
    g_state.pending.push_back(std::move(r));
}

void Put(int32_t map, const char* key, double value) { DS_MapAddRealChecked(map, key, value); }

// Base of the state machines. Every gesture starts in state 0, and one that sets its state to -1
// is removed at the end of that step, after its events have been dispatched.
class CGesture {
public:
    virtual ~CGesture() = default;
    virtual void Process(int64_t now) = 0;
    virtual bool UsesDevice(int32_t device) const = 0;
    virtual bool UsesTouch(int32_t touchId) const = 0;
    virtual int32_t TouchCount() const = 0;

    int32_t id = g_state.nextGestureId++;
    int32_t type = 0;
    std::vector<int32_t> targets;
    int32_t state = 0;
    int64_t startTime = 0;
    // Written after Process returns, so during Process it holds the time of the previous step, or
    // the creation time in a gesture's first step.
    int64_t lastUpdate = 0;
};

std::vector<std::unique_ptr<CGesture>> g_gestures;

// Appends the new gesture to the list being walked, so one spawned from another's Process is
// itself processed later in the same step. The returned pointer stays valid when the vector grows,
// since the vector holds pointers to the objects.
template <class T>
T* Spawn(int64_t now) {
    auto g = std::make_unique<T>();
    g->startTime = now;
    g->lastUpdate = now;
    T* raw = g.get();
    g_gestures.push_back(std::move(g));
    return raw;
}

// Follows a device rather than a touch record, because a tap has to outlive its press while it
// waits for the next one.
class CSingleFingerGesture : public CGesture {
public:
    bool UsesDevice(int32_t d) const override { return d == device; }
    // Single-finger gestures claim no touch, so a finger that is already dragging can still become
    // half of a pinch or rotation.
    bool UsesTouch(int32_t) const override { return false; }
    int32_t TouchCount() const override { return 1; }

    void UpdatePosition(int64_t) {
        // With the finger up, the current and previous positions stay as the last held step left
        // them; taps are placed, and flicks measured, from those values.
        if (!Down(device)) return;
        prevX = curX;
        prevY = curY;
        curX = LatchedX(device);
        curY = LatchedY(device);
        moveX = curX - prevX;
        moveY = curY - prevY;
        // Looks again in each held step until a view is found, then keeps it, so that later
        // positions are converted through the same view.
        if (view == -1) view = g_GestureHooks.viewAt(static_cast<float>(curX), static_cast<float>(curY));
    }

    // Compares the movement of the latest step alone, not the distance from the start. A slow
    // slide, or a finger held still, passes through the time limit instead. At 96 dpi a step of 48
    // pixels counts as 0.5 inch.
    bool MovedTooFar(int64_t now) const {
        const float dx = static_cast<float>(moveX) / DpiX();
        const float dy = static_cast<float>(moveY) / DpiY();
        return std::sqrt(dx * dx + dy * dy) > g_GestureSettings.dragDistance ||
               now - startTime > g_GestureSettings.dragTime;
    }

    // Builds the map shared by the single-finger events: the point, its difference from (px, py)
    // and the start point, in window, room and GUI coordinates. The caller must pass the map to
    // Post, or nothing here will destroy it.
    int32_t BuildEventMap(int32_t x, int32_t y, int32_t px, int32_t py, int64_t) const {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float fpx = static_cast<float>(px), fpy = static_cast<float>(py);
        const PointF room = Room(view, fx, fy), prevRoom = Room(view, fpx, fpy);
        const PointF gui = Gui(fx, fy), prevGui = Gui(fpx, fpy);
        const PointF startRoom = Room(view, static_cast<float>(startX), static_cast<float>(startY));
        const PointF startGui = Gui(static_cast<float>(startX), static_cast<float>(startY));
        const int32_t m = CreateDsMap(0);
        Put(m, "gesture", id);
        // The device number, not the id of a touch record.
        Put(m, "touch", device);
        Put(m, "posX", room.x);
        Put(m, "posY", room.y);
        Put(m, "rawposX", x);
        Put(m, "rawposY", y);
        Put(m, "guiposX", gui.x);
        Put(m, "guiposY", gui.y);
        Put(m, "diffX", room.x - prevRoom.x);
        Put(m, "diffY", room.y - prevRoom.y);
        Put(m, "rawdiffX", x - px);
        Put(m, "rawdiffY", y - py);
        Put(m, "guidiffX", gui.x - prevGui.x);
        Put(m, "guidiffY", gui.y - prevGui.y);
        Put(m, "rawstartposX", startX);
        Put(m, "rawstartposY", startY);
        Put(m, "guistartposX", startGui.x);
        Put(m, "guistartposY", startGui.y);
        Put(m, "viewstartposX", startRoom.x);
        Put(m, "viewstartposY", startRoom.y);
        return m;
    }

    // A tap or double tap at a point: its own targets at that point.
    void PostAt(int32_t sub, int32_t x, int32_t y, int64_t now, const char* extra, double value) {
        const int32_t m = BuildEventMap(x, y, x, y, now);
        if (extra != nullptr) Put(m, extra, value);
        Collect(&targets, static_cast<float>(x), static_cast<float>(y), {sub}, false);
        Post(sub, m, targets);
    }

    // Previous and current positions are set equal, so the first difference measured is the
    // movement after this call.
    void Place(int32_t dev, int32_t cx, int32_t cy, int32_t sx, int32_t sy) {
        device = dev;
        curX = prevX = cx;
        curY = prevY = cy;
        startX = sx;
        startY = sy;
    }

    int32_t device = 0;
    int32_t view = -1;
    int32_t curX = 0, curY = 0, prevX = 0, prevY = 0, startX = 0, startY = 0;
    int32_t moveX = 0, moveY = 0;
};

// Posts the start in its first step, a dragging event for each step that moves, and an end,
// perhaps with a flick, once the finger is up.
class CGestureDrag : public CSingleFingerGesture {
public:
    CGestureDrag() { type = 3; }
    void Process(int64_t now) override {
        UpdatePosition(now);
        if (state == 0) {
            // UpdatePosition has just moved to the finger's present place. Going back to the start
            // point makes the start event report where the press began, and the next dragging
            // event then covers the whole distance travelled since.
            curX = prevX = startX;
            curY = prevY = startY;
            // The targets are fixed here and reused for the rest of the drag, so they keep
            // receiving its events after the finger has left them.
            Collect(&targets, static_cast<float>(startX), static_cast<float>(startY),
                    {GESTURE_DRAG_START, GESTURE_DRAGGING, GESTURE_DRAG_END, GESTURE_FLICK}, false);
            Post(GESTURE_DRAG_START, BuildEventMap(curX, curY, prevX, prevY, now), targets);
            state = 1;
            return;
        }
        if (Down(device)) {
            if (curX != prevX || curY != prevY) Post(GESTURE_DRAGGING, BuildEventMap(curX, curY, prevX, prevY, now), targets);
            return;
        }
        const double dt = static_cast<double>(now - lastUpdate) / 1e6;
        double vx = 0.0, vy = 0.0;
        if (dt != 0.0) {
            // The last held step's movement over the time since that step: 20 pixels in 20000
            // microseconds is 1000 pixels per second, or about 10.4 inches per second at 96 dpi,
            // which is what flickSpeed is compared with.
            vx = std::trunc((curX - prevX) / dt);
            vy = std::trunc((curY - prevY) / dt);
        }
        const double ix = vx / DpiX(), iy = vy / DpiY();
        const bool flick = std::sqrt(ix * ix + iy * iy) > g_GestureSettings.flickSpeed;
        const int32_t m = BuildEventMap(curX, curY, prevX, prevY, now);
        Put(m, "isflick", flick ? 1.0 : 0.0);
        Post(GESTURE_DRAG_END, m, targets);
        if (flick) {
            // A flick also reaches targets at the release point, added to those found at the
            // start. The drag end queued above has its own copy of the list and does not gain
            // them.
            Collect(&targets, static_cast<float>(curX), static_cast<float>(curY), {GESTURE_FLICK}, true);
            Post(GESTURE_FLICK, BuildEventMap(curX, curY, prevX, prevY, now), targets);
        }
        state = -1;
    }
};

CGestureDrag* StartDrag(int64_t now, int32_t device, int32_t x, int32_t y, int32_t view) {
    CGestureDrag* d = Spawn<CGestureDrag>(now);
    d->Place(device, x, y, x, y);
    d->view = view;
    return d;
}

// Created at the second press. A release makes it a double tap; moving or holding too long makes
// it something else.
class CGestureDoubleTap : public CSingleFingerGesture {
public:
    CGestureDoubleTap() { type = 2; }
    void Process(int64_t now) override {
        UpdatePosition(now);
        if (!Down(device)) {
            PostAt(GESTURE_DOUBLE_TAP, curX, curY, now, nullptr, 0.0);
            state = -1;
        } else if (MovedTooFar(now)) {
            // Without tap counting the first tap is still unreported, so it is posted now and the
            // drag takes over. With tap counting the CGestureTap running beside this one does both
            // jobs.
            if (!g_GestureSettings.tapCount) {
                StartDrag(now, device, startX, startY, view);
                PostAt(GESTURE_TAP, startX, startY, now, "tapcount", 1.0);
            }
            state = -1;
        }
    }
};

// Created when a press is released quickly, and keeps its claim on the device while it waits, so
// the next press comes here instead of starting a CGestureUnknown. Without tap counting the tap
// event is held back until a double tap is ruled out; with it, every tap is posted at once with a
// running count.
class CGestureTap : public CSingleFingerGesture {
public:
    CGestureTap() { type = 1; }

    float DistanceToStart() const {
        const float dx = static_cast<float>(curX - startX) / DpiX();
        const float dy = static_cast<float>(curY - startY) / DpiY();
        return std::sqrt(dx * dx + dy * dy);
    }

    void DoubleTapHere(int64_t now) {
        // Start and current position are both the second press, so a drag that grows out of it
        // begins there.
        CGestureDoubleTap* d = Spawn<CGestureDoubleTap>(now);
        d->Place(device, curX, curY, curX, curY);
        d->view = view;
    }

    void Process(int64_t now) override {
        UpdatePosition(now);
        const GestureSettings& s = g_GestureSettings;
        if (!s.tapCount) {
            // startTime is the step that saw the release, so the window runs from finger up to the
            // next finger down.
            if (now - startTime > s.doubleTapTime) {
                PostAt(GESTURE_TAP, curX, curY, now, "tapcount", 1.0);
                state = -1;
            } else if (Down(device)) {
                if (DistanceToStart() < s.doubleTapDistance) DoubleTapHere(now);
                else PostAt(GESTURE_TAP, curX, curY, now, "tapcount", 1.0);
                state = -1;
            }
            return;
        }
        switch (state) {
        // Reached in the same step as the release, as this gesture was spawned during that step's
        // walk.
        case 0:
            tapCount = 1;
            PostAt(GESTURE_TAP, curX, curY, now, "tapcount", 1.0);
            startTime = now;
            state = 1;
            break;
        // Waiting for another press. One that comes too late or too far away ends the series, and
        // if the finger is still down at the end of the step it starts afresh as a
        // CGestureUnknown.
        case 1:
            if (now - startTime > s.doubleTapTime) {
                state = -1;
            } else if (Down(device)) {
                if (DistanceToStart() < s.doubleTapDistance) {
                    startTime = now;
                    state = 2;
                    // Only the second press of a series can give a double tap; by the third press
                    // tapCount is already 2.
                    if (tapCount == 1) DoubleTapHere(now);
                } else {
                    state = -1;
                }
            }
            break;
        // State 2: a further press is held. Releasing it extends the series, while moving or
        // holding it turns it into a drag.
        default:
            if (Down(device)) {
                if (MovedTooFar(now)) {
                    StartDrag(now, device, startX, startY, view);
                    state = -1;
                }
            } else {
                ++tapCount;
                PostAt(GESTURE_TAP, curX, curY, now, "tapcount", tapCount);
                // Each release opens a new waiting window, so a series can go on for any number of
                // taps.
                startTime = now;
                state = 1;
            }
            break;
        }
    }

    int32_t tapCount = 0;
};

// A fresh press not yet understood: a release makes it a tap, and moving or holding makes it a
// drag. The successor inherits the press point and the view.
class CGestureUnknown : public CSingleFingerGesture {
public:
    void Process(int64_t now) override {
        UpdatePosition(now);
        if (!Down(device)) {
            CGestureTap* t = Spawn<CGestureTap>(now);
            t->Place(device, curX, curY, startX, startY);
            t->view = view;
            state = -1;
        } else if (MovedTooFar(now)) {
            StartDrag(now, device, startX, startY, view);
            state = -1;
        }
    }
};

// Two-touch gestures: the touches' latest positions in window pixels.
class CTwoTouchGesture : public CGesture {
public:
    // Looks the device up through the touch records, so that a finger busy in a pinch or rotation
    // does not also start a new single-finger gesture.
    bool UsesDevice(int32_t d) const override {
        const TouchRecord* a = FindTouch(touch1);
        const TouchRecord* b = FindTouch(touch2);
        return (a != nullptr && a->device == d) || (b != nullptr && b->device == d);
    }
    bool UsesTouch(int32_t t) const override { return t == touch1 || t == touch2; }
    int32_t TouchCount() const override { return 2; }

    // One event of a two-touch gesture: the shared keys, its centre point
    // under the six names given, and its two measures.
    void PostMeasures(int32_t sub, const TouchRecord* a, const TouchRecord* b, const char* const* pointKeys,
                      float x, float y, const char* relKey, double rel, const char* absKey, double abs) {
        const int32_t m = BaseMap(a, b);
        PutPoint(m, pointKeys, x, y);
        Put(m, relKey, rel);
        Put(m, absKey, abs);
        Post(sub, m, targets);
    }

    // Fills both pointers even when it answers false: an ended touch still has its record in the
    // step of its release, while one whose record is gone comes back null. Callers on the end path
    // must allow for null.
    bool Alive(TouchRecord** a, TouchRecord** b) const {
        *a = FindTouch(touch1);
        *b = FindTouch(touch2);
        return *a != nullptr && *b != nullptr && !(*a)->ended && !(*b)->ended;
    }

    // The shared entries: gesture, touches, both positions in three spaces.
    int32_t BaseMap(const TouchRecord* a, const TouchRecord* b) const {
        const int32_t m = CreateDsMap(0);
        Put(m, "gesture", id);
        // A touch whose record is gone is reported as device -1 at window position (0, 0). This
        // happens when a finger lifts in the very step that posts the start, since the end then
        // follows a step later, after the record was erased.
        Put(m, "touch1", a != nullptr ? a->device : -1);
        Put(m, "touch2", b != nullptr ? b->device : -1);
        const TouchRecord* t[2] = {a, b};
        static const char* const kKeys[2][6] = {
            {"posX1", "posY1", "rawposX1", "rawposY1", "guiposX1", "guiposY1"},
            {"posX2", "posY2", "rawposX2", "rawposY2", "guiposX2", "guiposY2"}};
        for (int i = 0; i < 2; ++i) {
            const float x = t[i] != nullptr ? static_cast<float>(t[i]->Latest().x) : 0.0f;
            const float y = t[i] != nullptr ? static_cast<float>(t[i]->Latest().y) : 0.0f;
            const PointF r = Room(view, x, y), g = Gui(x, y);
            Put(m, kKeys[i][0], r.x);
            Put(m, kKeys[i][1], r.y);
            Put(m, kKeys[i][2], x);
            Put(m, kKeys[i][3], y);
            Put(m, kKeys[i][4], g.x);
            Put(m, kKeys[i][5], g.y);
        }
        return m;
    }

    void PutPoint(int32_t m, const char* const keys[6], float x, float y) const {
        const PointF r = Room(view, x, y), g = Gui(x, y);
        Put(m, keys[0], r.x);
        Put(m, keys[1], r.y);
        Put(m, keys[2], x);
        Put(m, keys[3], y);
        Put(m, keys[4], g.x);
        Put(m, keys[5], g.y);
    }

    int32_t touch1 = -1, touch2 = -1;
    int32_t view = -1;
};

float InchDistance(const TouchSample& a, const TouchSample& b) {
    const float dx = b.ix - a.ix, dy = b.iy - a.iy;
    return std::sqrt(dx * dx + dy * dy);
}

// Its midpoint, view and targets are fixed in the first step, and every later event repeats that
// midpoint. Scales are ratios of the finger distance in inches.
class CGesturePinch : public CTwoTouchGesture {
public:
    CGesturePinch() { type = 4; }
    void PostScales(int32_t sub, const TouchRecord* a, const TouchRecord* b, double rel, double abs) {
        static const char* const kMid[6] = {"midpointX", "midpointY", "rawmidpointX", "rawmidpointY", "guimidpointX",
                                            "guimidpointY"};
        PostMeasures(sub, a, b, kMid, midX, midY, "relativescale", rel, "absolutescale", abs);
    }
    void Process(int64_t) override {
        TouchRecord *a = nullptr, *b = nullptr;
        const bool alive = Alive(&a, &b);
        if (state == 0) {
            // Tests for missing records only, not ended ones, so a finger lifted since the
            // detection still gives a start, followed by an end in the next step.
            if (a == nullptr || b == nullptr) {
                state = -1;
                return;
            }
            midX = (a->Latest().x + b->Latest().x) / 2.0f;
            midY = (a->Latest().y + b->Latest().y) / 2.0f;
            Collect(&targets, midX, midY, {GESTURE_PINCH_IN, GESTURE_PINCH_OUT, GESTURE_PINCH_START, GESTURE_PINCH_END},
                    false);
            startDistance = previousDistance = InchDistance(a->Latest(), b->Latest());
            view = g_GestureHooks.viewAt(midX, midY);
            PostScales(GESTURE_PINCH_START, a, b, 1.0, 1.0);
            state = 1;
            return;
        }
        if (!alive) {
            PostScales(GESTURE_PINCH_END, a, b, 1.0, 1.0);
            state = -1;
            return;
        }
        // Compares the two newest samples in whole pixels, so a step in which neither finger moved
        // posts nothing.
        auto moved = [](const TouchRecord* t) {
            return t->Count() >= 2 && (t->Back(0).x != t->Back(1).x || t->Back(0).y != t->Back(1).y);
        };
        if (!moved(a) && !moved(b)) return;
        const float d = InchDistance(a->Latest(), b->Latest());
        const double absolute = startDistance > 0.0f ? d / startDistance : 1.0;
        if (previousDistance <= 0.0f) return;
        // Relative is against the previous measured distance, absolute against the first. Starting
        // at 2 inches, with 3 before and 4.5 now, relative is 1.5 and absolute 2.25.
        const double relative = d / previousDistance;
        previousDistance = d;
        // Two fingers moving in parallel keep their distance; a ratio of exactly 1 posts nothing.
        if (relative > 1.0) PostScales(GESTURE_PINCH_OUT, a, b, relative, absolute);
        else if (relative < 1.0) PostScales(GESTURE_PINCH_IN, a, b, relative, absolute);
    }

    float midX = 0.0f, midY = 0.0f;
    float startDistance = 0.0f, previousDistance = 0.0f;
};

// Angle of the vector (dx, dy): arc cosine of its normalised y, mirrored
// for a negative x. Undefined for a zero vector (the callers skip it).
double VectorAngle(double dx, double dy) {
    const double len = std::sqrt(dx * dx + dy * dy);
    // The angle is 0 along positive y and pi/2 along positive x; for (-1, 0) the arc cosine is
    // again pi/2, and mirroring gives 3 * pi/2.
    double a = std::acos(dy / len);
    if (dx < 0.0) a = 2.0 * kPi - a;
    return a;
}

double WrapChange(double change) { return change > kPi ? change - 2.0 * kPi : change; }

// Works like CGesturePinch around a fixed pivot, but measures the direction from the first touch
// to the second. Angles are kept in radians and posted in degrees.
class CGestureRotate : public CTwoTouchGesture {
public:
    CGestureRotate() { type = 5; }
    void PostAngles(int32_t sub, const TouchRecord* a, const TouchRecord* b, double rel, double abs) {
        static const char* const kPivot[6] = {"pivotX", "pivotY", "rawpivotX", "rawpivotY", "guipivotX", "guipivotY"};
        PostMeasures(sub, a, b, kPivot, pivotX, pivotY, "relativeangle", rel, "absoluteangle", abs);
    }
    void Process(int64_t) override {
        TouchRecord *a = nullptr, *b = nullptr;
        const bool alive = Alive(&a, &b);
        if (state == 0) {
            if (a == nullptr || b == nullptr) {
                state = -1;
                return;
            }
            const TouchSample &p1 = a->Latest(), &p2 = b->Latest();
            pivotX = (p1.x + p2.x) / 2.0f;
            pivotY = (p1.y + p2.y) / 2.0f;
            Collect(&targets, pivotX, pivotY, {GESTURE_ROTATING, GESTURE_ROTATE_START, GESTURE_ROTATE_END}, false);
            // Two touches on the same pixel have no direction, so the angles are then left at 0.
            if (p1.x != p2.x || p1.y != p2.y) startAngle = previousAngle = VectorAngle(p2.x - p1.x, p2.y - p1.y);
            view = g_GestureHooks.viewAt(pivotX, pivotY);
            PostAngles(GESTURE_ROTATE_START, a, b, 0.0, 0.0);
            state = 1;
            return;
        }
        if (!alive) {
            PostAngles(GESTURE_ROTATE_END, a, b, 0.0, total * 180.0 / kPi);
            state = -1;
            return;
        }
        const TouchSample &p1 = a->Latest(), &p2 = b->Latest();
        if (p1.x == p2.x && p1.y == p2.y) return;
        const double angle = VectorAngle(p2.x - p1.x, p2.y - p1.y);
        if (angle == previousAngle) return;
        const double change = WrapChange(angle - previousAngle);
        // The absolute angle is this running sum of step changes, not a comparison with the
        // starting direction.
        total += change;
        previousAngle = angle;
        PostAngles(GESTURE_ROTATING, a, b, change * 180.0 / kPi, total * 180.0 / kPi);
    }

    float pivotX = 0.0f, pivotY = 0.0f;
    double startAngle = 0.0, previousAngle = 0.0, total = 0.0;
};

// Must run before the gestures are processed. Records that ended in the previous step go first,
// then live ones get a sample or are marked ended, and devices newly down get a record last.
void TrackTouches(int64_t now) {
    auto& touches = g_state.touches;
    for (size_t i = 0; i < touches.size();) {
        if (touches[i]->ended) touches.erase(touches.begin() + static_cast<long>(i));
        else ++i;
    }
    for (auto& t : touches) {
        if (Down(t->device)) {
            // A sample is added in every held step, even without movement, so the history also
            // tells how long the finger has been down.
            t->Add(now, LatchedX(t->device), LatchedY(t->device));
        } else {
            t->ended = true;
            t->endTime = now;
        }
    }
    for (int32_t d = 0; d < kIODevices; ++d) {
        if (!Down(d)) continue;
        bool has = false;
        for (auto& t : touches) has = has || t->device == d;
        if (has) continue;
        auto t = std::make_unique<TouchRecord>();
        t->device = d;
        t->id = g_state.nextTouchId++;
        t->Add(now, LatchedX(d), LatchedY(d));
        // Kept apart from the ring, because a long touch pushes its first sample out.
        t->start = t->Latest();
        touches.push_back(std::move(t));
    }
}

// Gives every held device that no gesture claims a CGestureUnknown, which is first processed in
// the next step.
void StartUnknowns(int64_t now) {
    for (int32_t d = 0; d < kIODevices; ++d) {
        if (!Down(d)) continue;
        bool used = false;
        for (auto& g : g_gestures) used = used || g->UsesDevice(d);
        if (used) continue;
        CGestureUnknown* u = Spawn<CGestureUnknown>(now);
        u->Place(d, LatchedX(d), LatchedY(d), LatchedX(d), LatchedY(d));
    }
}

// Step 1 of both detections: a pair already taken by a two-touch gesture.
template <class T>
bool PairTaken(const TouchRecord* a, const TouchRecord* b) {
    for (auto& g : g_gestures) {
        const bool ua = g->UsesTouch(a->id), ub = g->UsesTouch(b->id);
        // A pair may have one pinch and one rotation at the same time, but not two of the same
        // kind.
        if (ua && ub && dynamic_cast<T*>(g.get()) != nullptr) return true;
        // A finger already paired cannot pair with a third one: while touches 1 and 2 pinch, the
        // pairs (1, 3) and (2, 3) are refused for pinches and rotations alike.
        if (g->TouchCount() >= 2 && ua != ub) return true;
    }
    return false;
}

// Only registers the pair. The gesture takes its measures and posts its start event in the next
// step; until then the entry already makes PairTaken refuse overlapping pairs.
template <class T>
void StartPair(int64_t now, const TouchRecord* a, const TouchRecord* b) {
    T* g = Spawn<T>(now);
    g->touch1 = a->id;
    g->touch2 = b->id;
}

void DetectPinches(int64_t now) {
    const GestureSettings& s = g_GestureSettings;
    const double degree = kPi / 180.0;
    // The angle settings become cosines, so the tests below compare dot products directly. A
    // towards angle of 60 degrees, for instance, gives ct = 0.5, and a movement 30 degrees off the
    // line (0.866) passes.
    const double ct = std::cos(s.pinchAngleTowards * degree);
    const double ca = -std::cos(s.pinchAngleAway * degree);
    const double co = std::cos(s.oppositeMotionAngle * degree);
    auto& touches = g_state.touches;
    for (size_t i = 0; i < touches.size(); ++i) {
        for (size_t j = i + 1; j < touches.size(); ++j) {
            const TouchRecord* a = touches[i].get();
            const TouchRecord* b = touches[j].get();
            if (a->ended || b->ended || PairTaken<CGesturePinch>(a, b)) continue;
            // Movement is measured from where each touch began, so a slow pinch adds up over many
            // steps.
            const double dax = a->Latest().ix - a->start.ix, day = a->Latest().iy - a->start.iy;
            const double dbx = b->Latest().ix - b->start.ix, dby = b->Latest().iy - b->start.iy;
            const double la = std::sqrt(dax * dax + day * day), lb = std::sqrt(dbx * dbx + dby * dby);
            // It is enough that one finger has moved further than pinchDistance; the other may
            // rest.
            if (la <= s.pinchDistance && lb <= s.pinchDistance) continue;
            const double nx0 = b->Latest().ix - a->Latest().ix, ny0 = b->Latest().iy - a->Latest().iy;
            const double nl = std::sqrt(nx0 * nx0 + ny0 * ny0);
            if (nl == 0.0) continue;
            const double nx = nx0 / nl, ny = ny0 / nl;
            // Cosine between a finger's movement and the direction to the other finger: 1 is
            // straight towards it, -1 straight away. The sign for b is turned round because the
            // line runs from a to b.
            const double ta = la > 0.0 ? (nx * dax + ny * day) / la : 0.0;
            const double tb = lb > 0.0 ? -(nx * dbx + ny * dby) / lb : 0.0;
            bool start = false;
            // A finger that has hardly moved has no usable direction, so the moving one decides
            // alone.
            if (la < 0.001 || lb < 0.001) {
                const double t = lb < 0.001 ? ta : tb;
                start = t > ct || t < ca;
            } else {
                const double dot = (dax * dbx + day * dby) / (la * lb);
                // The movements must be close to opposite. With an opposite-motion angle of 60
                // degrees the limit is -0.5: movements 150 degrees apart (-0.866) go on, those 90
                // degrees apart (0) do not. This keeps a two-finger swipe from becoming a pinch.
                if (dot >= -co) continue;
                start = ta < ca || ta > ct || tb < ca || tb > ct;
            }
            if (start) StartPair<CGesturePinch>(now, a, b);
        }
    }
}

// Walks both histories back from the newest sample and adds up the turning of the line between the
// fingers. A rotation starts when the sum over the last rotateTime exceeds rotateAngle without
// having changed direction.
void DetectRotations(int64_t now) {
    const GestureSettings& s = g_GestureSettings;
    const int64_t since = now - s.rotateTime;
    auto& touches = g_state.touches;
    for (size_t i = 0; i < touches.size(); ++i) {
        for (size_t j = i + 1; j < touches.size(); ++j) {
            const TouchRecord* a = touches[i].get();
            const TouchRecord* b = touches[j].get();
            if (a->ended || b->ended || PairTaken<CGestureRotate>(a, b)) continue;
            int32_t ka = 0, kb = 0;
            double sum = 0.0, previous = 0.0;
            bool first = true, reached = false;
            for (;;) {
                const TouchSample& sa = a->Back(ka);
                const TouchSample& sb = b->Back(kb);
                // Only this exit allows a start, so both touches must have samples older than
                // rotateTime. With at most 63 samples kept, rotateTime has to be shorter than
                // about 62 steps for a rotation to be found.
                if (sa.time < since && sb.time < since) {
                    reached = true;
                    break;
                }
                const double dx = sb.ix - sa.ix, dy = sb.iy - sa.iy;
                // Samples where the fingers coincide give no angle and are passed over.
                if (dx != 0.0 || dy != 0.0) {
                    const double angle = VectorAngle(dx, dy);
                    if (!first) {
                        const double next = sum + WrapChange(angle - previous);
                        // The sum has changed sign, meaning the fingers turned back within the
                        // period; reached stays false and no rotation starts.
                        if ((next > 0.0 && sum < 0.0) || (next < 0.0 && sum > 0.0)) break;
                        sum = next;
                    }
                    first = false;
                    previous = angle;
                }
                // Steps back whichever touch is at the newer sample, so the two histories stay
                // aligned in time. With samples at 30, 20 and 10 on both, the pairs are (30, 30),
                // (20, 30), (20, 20), (10, 20), (10, 10).
                if (sa.time >= sb.time) {
                    if (ka + 1 >= a->Count()) break;
                    ++ka;
                } else {
                    if (kb + 1 >= b->Count()) break;
                    ++kb;
                }
            }
            // The walk runs backwards, so the sum has the opposite sign to the real turn; only its
            // size matters here.
            if (reached && std::fabs(sum) > s.rotateAngle * kPi / 180.0) StartPair<CGestureRotate>(now, a, b);
        }
    }
}

void DestroyPending() {
    for (GestureEventRecord& r : g_state.pending)
        if (r.map >= 0) DS_DestroyMapById(r.map);
    g_state.pending.clear();
}

}  // namespace gestures_detail

// With these defaults the recogniser runs without a display or room: 96 dpi, no view, unchanged
// coordinates, no targets and events that go nowhere.
GestureHooks g_GestureHooks = {gestures_detail::Dpi96,     gestures_detail::Dpi96,       gestures_detail::NoView,
                               gestures_detail::Identity,  gestures_detail::IdentityGui, gestures_detail::NoTargets,
                               gestures_detail::NoDispatch};

void Gesture_ResetHooks() {
    using namespace gestures_detail;
    g_GestureHooks = {Dpi96, Dpi96, NoView, Identity, IdentityGui, NoTargets, NoDispatch};
}

void Gesture_ProcessAt(int64_t now) {
    using namespace gestures_detail;
    // Frees the maps of the previous step's events, which stay readable until this point.
    DestroyPending();
    TrackTouches(now);
    std::vector<CGesture*> finished;
    // The size is read again on each turn because Process may append gestures. A range-based loop
    // would be left with invalid iterators, and successors would lose their first step.
    for (size_t i = 0; i < g_gestures.size(); ++i) {
        CGesture* g = g_gestures[i].get();
        g->Process(now);
        g->lastUpdate = now;
        if (g->state == -1) finished.push_back(g);
    }
    // Records are kept (their maps die at the next step) after dispatch.
    for (const GestureEventRecord& r : g_state.pending) g_GestureHooks.dispatch(r);
    auto& list = g_gestures;
    // Removal waits until the walk is over, so no index shifts under it, and comes before the
    // search for new gestures, so a finger still down after its gesture ended counts as unclaimed.
    for (CGesture* f : finished)
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == f) {
                list.erase(list.begin() + static_cast<long>(i));
                break;
            }
    StartUnknowns(now);
    DetectPinches(now);
    DetectRotations(now);
}

void Gesture_Process(bool enabled) {
    // A skipped step leaves touches, gestures and queued maps as they are; they carry on from
    // there at the next step that runs.
    if (!enabled || g_bWindowVisible == 0) return;
    Gesture_ProcessAt(Timing_Time());
}

// Drops all gestures and touches without posting end events. The id counters go on, so ids are not
// reused, and hooks and settings stay. A finger still held is taken as a new touch in the next
// step.
void Gesture_FreeAll() {
    using namespace gestures_detail;
    DestroyPending();
    g_gestures.clear();
    g_state.touches.clear();
}
