// The compiled game's entry: the runner asks for the game's code tables at start.
// The game's scripts and event handlers register themselves beside their code.
namespace zivuzo_game {
// Anchor so the game object library is never empty.
int g_GameLinked = 1;
}
