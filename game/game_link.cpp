// The compiled game's anchor: the game's scripts, object events and creation
// code register themselves beside their code (world/game_api.h); this unit
// keeps the game's object library from being empty while few exist.
namespace zivuzo_game {
int g_GameLinked = 1;
}
