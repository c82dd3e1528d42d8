// The HUD's banners over everything (a species just catalogued, planets
// unlocked) and the voiced remarks with their subtitles.
#include "hud.h"

#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(show_pop);
LWL_VAR(show_title);
LWL_VAR(voice);
LWL_VAR(planet_unlock);
LWL_VAR(text);
LWL_VAR(y);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(species_got);
LWL_VAR(str_help);
LWL_VAR(str_species_found);
LWL_VAR(str_total);
LWL_VAR(str_new_planet);
LWL_VAR(str_two_planets);
LWL_VAR(species_find);
LWL_VAR(species_name);
LWL_VAR(my);

LWL_FUNC(string);
LWL_FUNC(instance_exists);
LWL_FUNC(scr_subtitles);
LWL_FUNC(draw_set_alpha);
LWL_FUNC(draw_set_halign);
LWL_FUNC(draw_set_valign);
LWL_FUNC(draw_line_width_color);
LWL_FUNC(draw_text);

namespace game_hud {

namespace {

// The remarks by number: portrait frame (2 the hero, 1 the boss), clip,
// shortest time in steps and the two texts. The English texts are what the
// clips say (game/data/sounds.txt) after the speaker's name.
struct Remark {
    int frame;
    int32_t sound;
    // Names the same clip as `sound` in every row. Both go to scr_subtitles, so change them
    // together.
    const char* soundName;
    int steps;
    const char* en;
    const char* es;
};
// A row's place is its remark number less one: `text` 8 reads kRemarks[7], the artifacts remark
// held for 210 steps. Add new rows at the end, since one put in the middle renumbers those after
// it, and raise the loop bound in VoiceRemark along with the array size.
const Remark kRemarks[11] = {
    {2, game_idx::snd_explore, "snd_explore", 90,
     "Zavo (Hero): I should start exploring. They're not going to pay me to just sit around.",
     "Zavo (Héroe): Debería empezar a explorar. No me van a pagar para quedarme sentada."},
    {2, game_idx::snd_back_to_ship, "snd_back_to_ship", 215,
     "Zavo (Hero): It looks like there isn't anything else on this planet that I can reach as of now. I should go "
     "back to my ship and explore other planets.",
     "Zavo (Héroe): Parece que no hay nada más en este planeta que pueda alcanzar por ahora. Debería volver a mi "
     "astronave y explorar otros planetas."},
    {2, game_idx::snd_shoval, "snd_shoval", 125,
     "Zavo (Hero): This shovel must have been left behind by the previous visitors. I wonder what they were "
     "digging for.",
     "Zavo (Héroe): Esta pala debe haber sido dejada atrás por los visitantes anteriores. Me pregunto qué "
     "estaban buscando."},
    {2, game_idx::snd_levatation_pad, "snd_levatation_pad", 90,
     "Zavo (Hero): This levitation pad will allow me to reach high places.",
     "Zavo (Héroe): Esta plataforma de levitación me permitirá llegar a lugares altos."},
    {2, game_idx::snd_hay_pile, "snd_hay_pile", 160,
     "Zavo (Hero): Something is moving in this pile of hay. It may be dangerous. I should get some food to lure "
     "it out at a safe distance.",
     "Zavo (Héroe): Algo se mueve en este montón de heno. Puede ser peligroso. Debería conseguir algo de comida "
     "para atraerlo a una distancia segura."},
    {2, game_idx::snd_three_doors, "snd_three_doors", 110,
     "Zavo (Hero): I'm going to need multiple tools to reach those three doors in time.",
     "Zavo (Héroe): Voy a necesitar múltiples equipos para llegar a esas tres puertas a tiempo."},
    {1, game_idx::snd_job_done, "snd_job_done", 190,
     "Dr. Vidovir (Boss): You've found enough species to finish the job. You can explore the planets in search "
     "for more space acorns if you wish.",
     "Dr. Vidovir (Jefe): Has encontrado suficientes especies para terminar el trabajo. Puedes explorar los "
     "planetas en busca de más bellotas espaciales si lo deseas."},
    {1, game_idx::snd_all_artifacts, "snd_all_artifacts", 210,
     "Dr. Vidovir (Boss): You've got all the artifacts you're going to need on the rest of your adventure. Use "
     "these to discover any remaining species.",
     "Dr. Vidovir (Jefe): Tienes todos los artefactos que vas a necesitar en el resto de tu aventura. Úselos "
     "para descubrir las especies restantes."},
    {2, game_idx::snd_fat_lip_fish, "snd_fat_lip_fish", 225,
     "Zavo (Hero): The Fat Lip fish is attracted to light. I may be able to lure more out into the open in the "
     "nearby area using some sort of light.",
     "Zavo (Héroe): El pez labio gordo se siente atraído por la luz. Es posible que pueda atraer a más al aire "
     "libre en el área cercana usando algún tipo de luz."},
    {2, game_idx::snd_spider1, "snd_spider1", 100,
     "Zavo (Hero): That spider looks dangerous! I better not get caught in its web!",
     "Zavo (Héroe): ¡Esa araña parece peligrosa! ¡Será mejor que no me atrape en su telaraña!"},
    {2, game_idx::snd_flame, "snd_flame", 70, "Zavo (Hero): Getting past that flame will be pretty tricky.",
     "Zavo (Héroe): Superar esa llama será bastante complicado."},
};

}  // namespace

// A banner's band across the GUI, 100 px high about `middle`: a black
// shadow line under a colour line shaded from `light` to `dark`.
static void DrawBand(lwl::Value w, lwl::Value middle, double light, double dark) {
    // 106 px thick against the face's 100, so 3 px of black show above and below. It has to come
    // first, or it would cover the face.
    draw_line_width_color(-1, middle, w + 1, middle, 106, c_black, c_black);
    draw_line_width_color(w / 2, middle - 50, w / 2, middle + 50, w + 2, light, dark);
}

// A species just catalogued (while no pop-up shows), and planets unlocked.
void DrawBanners(lwl::Instance self, lwl::Globals global) {
    const lwl::Value w = global[width], h = global[height];
    // Alpha stays set between draw calls, so a fade left by FadeByHero would otherwise carry over
    // to the banners.
    draw_set_alpha(1);
    lwl::Target hero(game_idx::obj_hero);
    // The first hero's flag; none, or one not set yet, shows nothing.
    const lwl::Value find = instance_exists(game_idx::obj_hero) > 0.5 ? hero[species_find].get() : lwl::Value();
    // The two kind tests stand before the comparison with 0, so a missing flag is ruled out first.
    // Any set value other than 0 shows the banner.
    if (!(self[show_pop] > 0.5) && find.kind() != VALUE_UNDEFINED && find.kind() != VALUE_UNSET && !(find == 0)) {
        draw_set_halign(1);
        DrawBand(w, h / 2, c_green, c_dark_green);
        // string() makes the name text, so that + joins it to the label. The two lines start 26 px
        // apart, at 23 above and 3 below the band's middle.
        draw_text(w / 2, h / 2 - 23, self[str_species_found] + string(hero[species_name]));
        // The 38 is written out here and not counted from anything, so it must follow a change in
        // the number of species. A count of 5 reads "5/38" after the label.
        draw_text(w / 2, h / 2 + 3, self[str_total] + string(global[species_got][0]) + lwl::Value("/38"));
        draw_set_halign(0);
    }
    // Drawn second, so it lies on top when both banners show: its shadow reaches down to h / 2 -
    // 7, while the species band's begins at h / 2 - 53.
    if (!(self[planet_unlock] == 0)) {
        // Centred vertically, the single line can use the band's own middle as its y, with no
        // offset.
        draw_set_valign(1);
        draw_set_halign(1);
        DrawBand(w, h / 2 - 60, c_red, c_dark_red);
        if (self[planet_unlock] == 1) draw_text(w / 2, h / 2 - 60, self[str_new_planet]);
        else if (self[planet_unlock] == 2) draw_text(w / 2, h / 2 - 60, self[str_two_planets]);
        // Alignment outlasts this call, so both settings go back to 0 for whatever is drawn next.
        draw_set_valign(0);
        draw_set_halign(0);
    }
}
// The remark `text` names, through the voice channel. Remark 2 waits while
// the last pop-up opened was the help.
void VoiceRemark(lwl::Instance self, lwl::Globals global) {
    for (int n = 1; n <= 11; ++n) {
        // Comparing, rather than indexing with `text`, keeps 0 or a number past 11 from ever
        // reaching the table; such a value plays nothing.
        if (!(self[text] == n)) continue;
        // No later number can match 2, so the loop ends without a call. `text` is left as it is,
        // and the remark is tried again on the next run.
        if (n == 2 && self[show_title] == self[str_help]) continue;
        const Remark& r = kRemarks[n - 1];
        scr_subtitles(r.frame, Spanish(global) ? r.es : r.en, r.sound, r.soundName, r.steps);
        return;
    }
}

}  // namespace game_hud
