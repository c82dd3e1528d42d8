// The engine's side of skeleton sprites: `CSkeletonSprite` (one per skeleton
// sprite: its atlas and skeleton data) and `CSkeletonInstance` (one per
// instance showing one: its posed skeleton, animation state, mix table,
// bounds and the attachments it made from sprites).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/skeleton/skeleton_pose.h"

class CInstance;
struct CSprite;

// The PNG bytes every atlas page of a game-data skeleton shows, with the
// page size to give them; data null: pages read their image files.
struct SkeletonPageImage {
    const uint8_t* data = nullptr;
    int32_t size = 0;
    int32_t width = 0, height = 0;
};
extern SkeletonPageImage g_SkeletonPageImage;
extern bool g_SkeletonReleasingPages;

struct CSkeletonSprite {
    // Game-data form: the skeleton text (J bytes), the atlas text (A bytes)
    // and the page PNG (P bytes) one after the other, the texts scrambled.
    // The texts are unscrambled into copies: the game data image stays as
    // it is.
    CSkeletonSprite(const uint8_t* data, int32_t J, int32_t A, int32_t P, int32_t W, int32_t H);
    // File form: "DIR/NAME.json" with "DIR/NAME.atlas" beside it.
    explicit CSkeletonSprite(const char* path);
    ~CSkeletonSprite();
    CSkeletonSprite(const CSkeletonSprite&) = delete;
    CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;

    bool LoadFiles(const char* baseName, const char* directory);
    // Both texts given in plain form (the loaders above and tests).
    bool LoadTexts(const char* json, size_t jsonLength, const char* atlas, size_t atlasLength, int32_t forceWidth,
                   int32_t forceHeight);
    bool IsValid() const { return m_pAtlas != nullptr && m_pData != nullptr; }

    void Draw(int32_t frame, uint32_t colour, float x, float y, float xs, float ys, float angle, float alpha);
    void DrawAnimation(const char* animation, const char* skin, int32_t frame, uint32_t colour, CInstance* instance,
                       float x, float y, float xs, float ys, float angle, float alpha);
    void DrawTime(const char* animation, const char* skin, uint32_t colour, float time, float x, float y, float xs,
                  float ys, float angle, float alpha);
    void DrawInstance(struct CSkeletonInstance* source, const char* animation, const char* skin, uint32_t colour,
                      float frame, float x, float y, float xs, float ys, float angle, float alpha);
    void DrawCollision(const char* animation, int32_t frame, uint32_t colour, float x, float y, float xs, float ys,
                       float angle);
    static void DrawSkeleton(const skel::Skeleton& skeleton, uint32_t colour, float alpha);

    // Append to the ds_list with that id (nothing for a list that is absent).
    void GetAnimationList(int32_t list) const;
    void GetSkinList(int32_t list) const;
    void GetSlotData(int32_t list) const;

    std::string m_error;   // the reader's error text after a failed read
    std::unique_ptr<skel::SkeletonData> m_pData;
    std::unique_ptr<skel::Atlas> m_pAtlas;
};

void Skeleton_DrawBounds(const skel::SkeletonBounds& bounds);

struct CSkeletonInstance {
    explicit CSkeletonInstance(const CSkeletonSprite* sprite);
    ~CSkeletonInstance();
    CSkeletonInstance(const CSkeletonInstance&) = delete;
    CSkeletonInstance& operator=(const CSkeletonInstance&) = delete;

    void Init(const skel::SkeletonData* data);
    void Pose(int32_t frame, CInstance* instance, float x, float y, float xs, float ys, float angle);
    void PoseAtTime(float seconds, float x, float y, float xs, float ys, float angle);
    int32_t GetFrameCount(int32_t track) const;
    void CopyFrom(const CSkeletonInstance& source);

    // Animation control.
    void SetAnimation(const char* name);
    void SetAnimationExt(const char* name, int32_t track);
    std::string GetAnimation(int32_t track) const;
    void ClearTrack(int32_t track);
    void SetMix(const char* from, const char* to, float seconds);
    float GetFrame(int32_t track) const;
    void SetFrame(int32_t track, float frame);
    double GetAnimationDuration(const char* name) const;
    int32_t GetAnimationFrames(const char* name) const;

    // Skins and attachments.
    void SetSkin(const char* name);
    std::string GetSkin() const;
    void SetAttachment(const char* slot, const char* name, bool createdOnly);
    std::string GetAttachment(const char* slot) const;
    bool HasAttachment(const char* slot, const char* name) const;
    void AddRegionAttachment(const char* name, const char* pageName, int32_t textureId, int32_t w, int32_t h,
                             float rotation, float left, float top, float right, float bottom, float x, float y,
                             float xs, float ys);

    // Bone values through ds_maps.
    bool GetBoneData(const char* bone, int32_t map) const;
    bool SetBoneData(const char* bone, int32_t map);
    bool GetBoneState(const char* bone, int32_t map) const;
    bool SetBoneState(const char* bone, int32_t map);

    // Bounds and collisions.
    bool GetBoundingBox(int32_t frame, int32_t* box, float x, float y, float xs, float ys, float angle);
    bool GetMinMax(float* minX, float* minY, float* maxX, float* maxY);
    int32_t GetBoundsCount();
    bool GetBounds(int32_t n, std::string* name, int32_t* count, float* points);
    bool CollidePoint(int32_t frame, float x, float y, float xs, float ys, float angle, float px, float py);
    bool CollideLine(int32_t frame, float x, float y, float xs, float ys, float angle, float x1, float y1, float x2,
                     float y2);
    bool CollideRectangle(int32_t frame, float x, float y, float xs, float ys, float angle, float x1, float y1,
                          float x2, float y2);
    bool CollideEllipse(int32_t frame, float x, float y, float xs, float ys, float angle, const int32_t* rect);
    bool CollideSprite(int32_t frame, float x, float y, float xs, float ys, float angle, const CSprite* sprite,
                       const int32_t* box, int32_t imageIndex, float ox, float oy, float oxs, float oys,
                       float oangle);
    bool CollideSkeleton(int32_t frame, float x, float y, float xs, float ys, float angle, CSkeletonInstance* other,
                         int32_t otherFrame, float ox, float oy, float oxs, float oys, float oangle);

    int32_t m_lastFrame = 0;
    bool m_drawBounds = false;
    bool m_dirty = false;
    float m_xScaleFactor = 1, m_yScaleFactor = 1;
    std::vector<std::unique_ptr<skel::Attachment>> m_createdAttachments;
    std::vector<std::unique_ptr<skel::Atlas>> m_createdAtlases;
    std::unique_ptr<skel::Skeleton> m_pSkeleton;
    std::unique_ptr<skel::SkeletonBounds> m_pBounds;
    const skel::Animation* m_pCurrentAnimation = nullptr;
    std::unique_ptr<skel::AnimationStateData> m_pMix;
    std::unique_ptr<skel::AnimationState> m_pState;
    const skel::SkeletonData* m_pData = nullptr;

private:
    void SetOnTrack0(const skel::Animation* animation);
};

// The frames per second that turn frame numbers into animation time.
int32_t Skeleton_FramesPerSecond();
// trunc(fps x duration + 0.5) in single precision.
int32_t Skeleton_FrameCountOf(const skel::Animation* animation);

// Makes a region attachment from a sprite frame (see skeleton_attachment_create).
void Skeleton_CreateAttachment(CSkeletonInstance* state, const char* name, const CSprite* sprite, int32_t frame,
                               float ox, float oy, float xs, float ys, float rotation);

// The sprite's skeleton, made from its game data on first use; null for a
// sprite that is no skeleton sprite.
CSkeletonSprite* Skeleton_SpriteSkeleton(const CSprite* sprite);
