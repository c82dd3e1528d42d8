// A room's piece of a saved game: its properties, legacy backgrounds, views
// and tiles, its layers with their background, tilemap, sprite and tile
// elements, and its two instance lists. Reading goes into staging first
// (every count bounded by the bytes that remain), so a short or damaged piece
// changes nothing; applying the staging fills a newly made room.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "room/layer_types.h"
#include "room/room.h"
#include "world/instance_save.h"

struct IValueBuffer;

struct SavedTilemap {
    int32_t tileset = -1;
    std::optional<std::string> name;
    float x = 0.0f, y = 0.0f;
    int32_t width = 0, height = 0;
    float frame = 0.0f;
    std::vector<uint32_t> cells;
    uint32_t mask = 0x7FFFFFFFu;
};

struct SavedLayer {
    int32_t id = -1;
    std::optional<std::string> name;
    int32_t depth = 0;
    float x = 0.0f, y = 0.0f, hspeed = 0.0f, vspeed = 0.0f;
    bool visible = true, dynamic = false;
    int32_t beginScript = -1, endScript = -1, shader = -1;
    std::vector<CLayerBackground> backgrounds;
    std::vector<SavedTilemap> tilemaps;
    std::vector<CSpriteElement> sprites;
    std::vector<CTileElement> tiles;
};

struct SavedRoom {
    std::optional<std::string> caption;
    int32_t width = 0, height = 0, speed = 0;
    bool persistent = false;
    uint32_t colour = 0;
    bool showColour = false;
    std::optional<std::string> creationCodeText;
    RoomBackground backgrounds[ROOM_BACKGROUND_COUNT];
    bool enableViews = false;
    RoomView views[ROOM_VIEW_COUNT];
    std::vector<LegacyTile> tiles;
    std::vector<SavedLayer> layers;
    std::vector<std::unique_ptr<SavedInstance>> active;
    std::vector<std::unique_ptr<SavedInstance>> deactivated;
};

// Writers of one record each, and the room piece.
void Room_WriteBackground(const RoomBackground& background, IValueBuffer* buffer);
void Room_WriteView(const RoomView& view, IValueBuffer* buffer);
void Room_WriteTile(const LegacyTile& tile, IValueBuffer* buffer);
void Room_WriteLayer(CLayer* layer, IValueBuffer* buffer);
void Room_WriteBackgroundElement(const CLayerBackground* background, IValueBuffer* buffer);

// Readers into staging; false for a short or damaged piece.
bool Room_ReadBackground(RoomBackground& background, IValueBuffer* buffer);
bool Room_ReadView(RoomView& view, IValueBuffer* buffer);
bool Room_ReadTile(LegacyTile& tile, IValueBuffer* buffer);
bool Room_ReadLayer(SavedLayer& layer, IValueBuffer* buffer);
bool Room_ReadSaved(SavedRoom& room, IValueBuffer* buffer);

// Puts a staged layer into the room (new element ids; elements of one kind
// keep their saved order, the kinds lie tiles, sprites, tilemaps,
// backgrounds from the first); initialised when the room is the current one.
CLayer* Room_ApplyLayer(CRoom* room, const SavedLayer& layer, bool initialise);
// Fills a newly made room from the staging. Only the current room enters its
// instances in the id table and puts them on layers and object lists.
void Room_ApplySaved(CRoom* room, SavedRoom& saved, bool isCurrentRoom);

// CRoom::SaveToBuffer and CRoom::LoadFromBuffer (room.h) write the piece and
// read and apply it in one.
