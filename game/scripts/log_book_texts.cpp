// The text tables of the species, tools and planets in English and Spanish:
// scr_log_book_strings_en and scr_log_book_strings_es rewrite every entry of
// the seven tables, so they always hold one language. Species names and
// descriptions are read by the species and the log book, tool texts by the
// pick-up pop-up and the log book, planet texts and the two Fat Lip notes by
// the log book's pages.
#include "world/game_api.h"

// The seven names below are global variables, and other scripts meet the same storage by declaring
// the same name: log_book.cpp reads global[str_planet_info] and the two notes, and hints.cpp reads
// global[str_tool_name]. Renaming one here without renaming it there would leave the reader on a
// variable that Fill no longer writes.
LWL_VAR(str_species_name);
LWL_VAR(str_species_info);
// More than a label: scr_dismiss_help compares the closed pop-up's title with entry 5 of this
// table to recognise the cloak's pop-up, and on a match sets planet_unlock to 2. The name at index
// 5 must therefore stay different from the other pop-up titles in both languages, or another
// pop-up would unlock the cloak's planets.
LWL_VAR(str_tool_name);
LWL_VAR(str_tool_info);
LWL_VAR(str_planet_info);
// The number in the name is the log number that the note mentions, not the entry it is drawn in.
// SpeciesTab draws this one in the male's entry (k 17, log 18) once species_got[8] is set, and the
// other in the female's entry (k 7, log 8) once species_got[18] is set.
LWL_VAR(str_same_as_species_8);
LWL_VAR(str_same_as_species_18);

namespace {

// Must agree with kSpeciesCount and kSpeciesLayout[38] in log_book.cpp and with kAllSpecies in
// hints.cpp, which keep their own copies of the number. The kSpecies in hints.cpp is a different
// thing, a table of log numbers; both sit in unnamed namespaces, so the two don't clash.
constexpr int kSpecies = 38;
// Also the number of pictures in kToolPictures and the value of kToolCount and kAllTools in the
// other scripts. Adding a tool means changing them together, and Fill's special handling of the
// last two tool texts would move to the new last two.
constexpr int kTools = 20;
constexpr int kPlanets = 5;

// One language's texts.
struct LogBookTexts {
    // Indexes start at 0 but log numbers at 1, since species_got[0] holds the count of species
    // found. Entry k here belongs to species_got[k + 1]: "Fat Lip (female)" is entry 7 and log 8,
    // "Fat Lip (male)" is entry 17 and log 18. Inserting a name in the middle would shift the
    // later ones away from their flags and pictures.
    const char* species_name[kSpecies];
    // Same order as species_name. Where a text names a planet, keep it in step with the species
    // lists in hints.cpp, which decide what the help pop-up counts for each planet room. Grass,
    // entry 9, names both Planet1 and Rii-Gosa, and its log number 10 accordingly stands in the
    // lists of rooms 3 and 7.
    const char* species_info[kSpecies];
    // Unlike the species, tools have no offset: entry k goes with global[gear][k]. Entry 2 is the
    // oxygen mask, and PlanetOpen tests gear[2] to show planet 2.
    const char* tool_name[kTools];
    // Entry 18 (the horizontal pipe) is written as a copy of entry 19.
    const char* tool_info[kTools - 1];
    // Entry k shares its index with PlanetOpen and with the planet sprite's frame. PlanetsTab
    // draws the text from 105 px below the entry's top, wrapped at 450 px with 20 px a line, in a
    // box that ends at 270 px. Eight lines reach 105 + 8 * 20 = 265 and still fit; a ninth would
    // run out of the box.
    const char* planet_info[kPlanets];
    const char* same_as_8;
    const char* same_as_18;
};

// The values are matched to the fields purely by position. Adjacent string literals join into one,
// which is how the long texts are split over two lines, so a forgotten comma merges two entries,
// moves the later ones up by one and leaves a null pointer at the end of the array, all without a
// compile error. One entry too many does fail to compile.
const LogBookTexts kEnglish = {
    {"Glow Fish", "Strewed Mushroom", "Miner Toad", "Pine Tree", "Balloon Squid", "Furry Beast",
     "Conrolias altinias", "Fat Lip (female)", "The Big One (Shedded Skin)", "Grass", "Brachiosaurus", "Stink Bomb",
     "Sea Woodlouse", "Jelly Tree", "Bush", "Palm Tree", "Pixie", "Fat Lip (male)", "Ninja Tree", "Bulbous Elf",
     "Electric Eel", "Pan Mushroom", "Goat", "Giant Chicken", "Spirit Wolf", "Fruit Tree", "Bat", "Dragon",
     "Venus Mousetrap", "Tree", "Sharanarc", "Great Tree", "Spider", "Rock Monster", "Crystal Beast", "Lava Serpent",
     "Lava Crab", "Slime Ball"},
    {
        "It got its name, because it glows. Found in the deep under water caves of Samiar.",
        "Mushrooms that grow scattered all over the caves of Planet1. Nobody has been brave enough to taste one.",
        "A toad that digs tunnels with its hard head. It lives deep underground on Planet1.",
        "An evergreen tree that survives the endless cold. Found on the snowy hills of Dihydrogen Monoxide Prime.",
        "It fills itself with gas to float up through the water. Found in the seas of Samiar.",
        "Its thick fur keeps it warm in the freezing wind. It roams the ice fields of Dihydrogen Monoxide Prime.",
        "A rare flower with a long scientific name and no common one. It grows in the sunny meadows of Planet1.",
        "The female of the Fat Lip species. Her big lips filter food out of the water. Found near the shores of "
        "Samiar.",
        "Something huge left this skin behind when it grew. I hope I never meet its owner. Found on Planet1.",
        "Plain green grass. It covers the ground of Planet1 and Rii-Gosa.",
        "A gentle giant with a very long neck. Long gone from Earth, it still walks the jungles of Rii-Gosa.",
        "A small creature that puffs up and lets out a terrible smell when it is scared. Found on Rii-Gosa.",
        "An armoured crawler that rolls itself into a ball. It lives on the sea floor of Samiar.",
        "Its trunk wobbles like jelly when the wind blows. Found in the forests of Rii-Gosa.",
        "A leafy bush. Small animals like to hide in it. Found on Rii-Gosa.",
        "A tall tree that grows on the warm beaches of Samiar.",
        "A tiny winged creature that flits around the lava caves. It is faster than it looks. Found on Vulcan.",
        "The male of the Fat Lip species. His lips are even bigger than the female's.",
        "This tree seems to move whenever nobody is watching. Found on Dihydrogen Monoxide Prime.",
        "A round little elf that loves the heat. It lives near the lava pools of Vulcan.",
        "It gives a nasty shock to anything that touches it. Found in the waters of Samiar.",
        "A flat mushroom shaped like a frying pan. Found on Planet1.",
        "Just like the goats of Earth. How it got to Planet1 is a mystery.",
        "A chicken taller than I am. One of its eggs could feed a whole crew. Found on Rii-Gosa.",
        "A pale wolf that howls at the frozen moons. Found on Dihydrogen Monoxide Prime.",
        "A tree full of sweet fruit. A tasty snack on a long trip.",
        "It hangs from the ceilings of the hot caves and flies off when disturbed. Found on Vulcan.",
        "A real dragon! Its fiery breath melts the ice around it. Found on Dihydrogen Monoxide Prime.",
        "A hungry plant that snaps shut on anything that comes too close. Keep your distance!",
        "An ordinary tree. One of many on Rii-Gosa.",
        "A strange creature that nobody has been able to study up close. Its name comes from the sound it makes.",
        "The oldest and largest tree on Rii-Gosa. Its roots reach deep into the planet.",
        "It spins sticky webs across the tunnels. Found on Vulcan.",
        "It looks like a boulder until it starts to move. Found on Vulcan.",
        "Its body is covered with shining ice crystals. Found on Dihydrogen Monoxide Prime.",
        "A long snake that swims through molten rock. Found in the lava lakes of Vulcan.",
        "Its hard shell protects it from the heat. Found near the lava of Vulcan.",
        "A little ball of slime that is found on Dihydrogen Monoxide Prime.",
    },
    {"Levitation Pad", "Shovel", "Oxygen Mask", "Mining Laser", "Inflatable Raft", "Invisibility Cloak", "Jetpack",
     "Electric Shield", "Wooden Crates", "C4", "Speed Boots", "Shrinking Device", "Teleporter", "Electric Magnet",
     "Electric Key", "Flashlight", "Heat Resistant Raft", "Electric Fan", "Horizontal Pipe", "Vertical Pipe"},
    {
        "A pad that floats in the air! I can put it down and stand on it to reach high places.",
        "Now I can dig through soft dirt.",
        "With this I can breathe under water. Time to explore the seas of Samiar!",
        "A laser that cuts through rock. It should clear the way.",
        "A raft! Now I can float across the water.",
        "Now you see me, now you don't. Guards and cameras won't spot me with this on.",
        "I can fly! I should keep an eye on the fuel.",
        "A shield that protects me from electric shocks.",
        "Crates that I can stack to climb up high.",
        "Let's get ready to blow stuff up! It's powerful enough to destroy dirt chunks and cracked rocks.",
        "These boots make me run really fast!",
        "It makes me tiny. Now I can fit through small gaps.",
        "I can mark a spot and teleport back to it.",
        "A magnet strong enough to pull metal things towards me.",
        "This key should open the electric doors.",
        "Finally, some light in these dark caves.",
        "A raft that won't melt. I can ride it across the lava!",
        "A fan that blows strong gusts of wind. It could push things around.",
        "I may need to do some plumbing.",
    },
    {
        "(1/5) Planet1: The first planet I landed on. Grassy hills, caves and mines. Nobody ever bothered to give it a "
        "real name.",
        "(2/5) Samiar: An ocean planet with only a few small islands. Most of its life hides deep under the water.",
        "(3/5) Vulcan: A planet of volcanoes and rivers of lava. An old mining company left its machines and its "
        "security system behind.",
        "(4/5) Dihydrogen Monoxide Prime: A nearly uninhabitable planet. Just a big ball of frozen H2O mostly! Only a "
        "few scientific research stations are here.",
        "(5/5) Rii-Gosa: A jungle planet where dinosaurs still roam. Its great tree is said to be as old as the planet "
        "itself.",
    },
    "Same species as log No.8",
    "Same species as log No.18",
};

// Has to keep the order of kEnglish entry by entry, because readers use the same index whatever
// the language: index 5 of the tool names is the cloak in both tables. The planet texts here pass
// through the same 450 px wrap, so a longer wording has to fit the same box.
const LogBookTexts kSpanish = {
    {"Pez resplandeciente", "Hongo esparcido", "Sapo minero", "Pino", "Calamar globo", "Bestia peluda",
     "Conrolias altinias", "Labio gordo (hembra)", "El grande (Piel muda)", "Césped", "Braquiosaurio",
     "Bomba apestosa", "Cochinilla de mar", "Árbol de gelatina", "Arbusto", "Palmera", "Duendecillo",
     "Labio gordo (macho)", "Árbol ninja", "Elfo bulboso", "Anguila electrica", "Hongo sartén", "Cabra",
     "Pollo gigante", "Espíritu lobo", "Árbol de frutas", "Murciélago", "Dragón", "Venus ratonera", "Árbol",
     "Sharanarc", "Gran árbol", "Araña", "Monstruo de roca", "Bestia de cristal", "Serpiente de lava",
     "Cangrejo de lava", "Bola de limo"},
    {
        "Recibió su nombre porque brilla. Se encuentra en las profundas cuevas submarinas de Samiar.",
        "Hongos que crecen esparcidos por las cuevas de Planeta1. Nadie se ha atrevido a probar uno.",
        "Un sapo que cava túneles con su dura cabeza. Vive en lo profundo del subsuelo de Planeta1.",
        "Un árbol de hoja perenne que sobrevive al frío eterno. Se encuentra en las colinas nevadas de Dihydrogen "
        "Monoxide Prime.",
        "Se llena de gas para flotar a través del agua. Se encuentra en los mares de Samiar.",
        "Su pelaje grueso lo abriga del viento helado. Recorre los campos de hielo de Dihydrogen Monoxide Prime.",
        "Una flor rara con un largo nombre científico y ninguno común. Crece en las praderas soleadas de Planeta1.",
        "La hembra de la especie labio gordo. Sus grandes labios filtran la comida del agua. Se encuentra cerca de las "
        "costas de Samiar.",
        "Algo enorme dejó esta piel al crecer. Espero no conocer nunca a su dueño. Se encuentra en Planeta1.",
        "Simple césped verde. Cubre el suelo de Planeta1 y de Rii-Gosa.",
        "Un gigante amable de cuello muy largo. Desaparecido hace mucho de la Tierra, todavía camina por las selvas "
        "de Rii-Gosa.",
        "Una pequeña criatura que se infla y suelta un olor terrible cuando se asusta. Se encuentra en Rii-Gosa.",
        "Un bicho acorazado que se enrolla en forma de bola. Vive en el fondo del mar de Samiar.",
        "Su tronco tiembla como gelatina cuando sopla el viento. Se encuentra en los bosques de Rii-Gosa.",
        "Un arbusto frondoso. A los animales pequeños les gusta esconderse en él. Se encuentra en Rii-Gosa.",
        "Un árbol alto que crece en las playas cálidas de Samiar.",
        "Una pequeña criatura alada que revolotea por las cuevas de lava. Es más rápida de lo que parece. Se "
        "encuentra en Vulcan.",
        "El macho de la especie labio gordo. Sus labios son aún más grandes que los de la hembra.",
        "Este árbol parece moverse cuando nadie lo mira. Se encuentra en Dihydrogen Monoxide Prime.",
        "Un pequeño elfo redondo al que le encanta el calor. Vive cerca de los lagos de lava de Vulcan.",
        "Da una fuerte descarga a todo lo que la toca. Se encuentra en las aguas de Samiar.",
        "Un hongo plano con forma de sartén. Se encuentra en Planeta1.",
        "Igual que las cabras de la Tierra. Cómo llegó a Planeta1 es un misterio.",
        "Un pollo más alto que yo. Uno de sus huevos podría alimentar a toda una tripulación. Se encuentra en "
        "Rii-Gosa.",
        "Un lobo pálido que aúlla a las lunas heladas. Se encuentra en Dihydrogen Monoxide Prime.",
        "Un árbol lleno de fruta dulce. Un bocado sabroso en un viaje largo.",
        "Cuelga de los techos de las cuevas calientes y sale volando cuando se le molesta. Se encuentra en Vulcan.",
        "¡Un dragón de verdad! Su aliento de fuego derrite el hielo a su alrededor. Se encuentra en Dihydrogen "
        "Monoxide Prime.",
        "Una planta hambrienta que se cierra de golpe sobre todo lo que se acerca demasiado. ¡Mantén la distancia!",
        "Un árbol común. Uno de muchos en Rii-Gosa.",
        "Una criatura extraña que nadie ha podido estudiar de cerca. Su nombre viene del sonido que hace.",
        "El árbol más viejo y más grande de Rii-Gosa. Sus raíces llegan hasta lo profundo del planeta.",
        "Teje telarañas pegajosas a lo largo de los túneles. Se encuentra en Vulcan.",
        "Parece una roca hasta que empieza a moverse. Se encuentra en Vulcan.",
        "Su cuerpo está cubierto de brillantes cristales de hielo. Se encuentra en Dihydrogen Monoxide Prime.",
        "Una larga serpiente que nada en la roca fundida. Se encuentra en los lagos de lava de Vulcan.",
        "Su duro caparazón lo protege del calor. Se encuentra cerca de la lava de Vulcan.",
        "Una bola pequeña de limo que se encuentra en Dihydrogen Monoxide Prime.",
    },
    {"Plataforma de levitación", "Pala", "Mascara de oxigeno", "Láser minería", "Balsa inflable",
     "Capa de invisibilidad", "Mochila propulsora", "Escudo electrico", "Cajas de madera", "C4", "Botas de velocidad",
     "Dispositivo de contracción", "Teletransportador", "Imán eléctrico", "Llave electrica", "Linterna",
     "Balsa resistente al calor", "Ventilador eléctrico", "Tubería horizontal", "Tubería vertical"},
    {
        "¡Una plataforma que flota en el aire! Puedo colocarla y subirme a ella para alcanzar lugares altos.",
        "Ahora puedo cavar en la tierra blanda.",
        "Con esto puedo respirar bajo el agua. ¡Es hora de explorar los mares de Samiar!",
        "Un láser que corta la roca. Debería abrirme el camino.",
        "¡Una balsa! Ahora puedo flotar sobre el agua.",
        "Ahora me ves, ahora no. Los guardias y las cámaras no me verán con esto puesto.",
        "¡Puedo volar! Debo vigilar el combustible.",
        "Un escudo que me protege de las descargas eléctricas.",
        "Cajas que puedo apilar para subir alto.",
        "I high powered explosive! It's powerful enough to destroy dirt chunks and cracked rocks.",
        "¡Estas botas me hacen correr muy rápido!",
        "Me hace diminuto. Ahora quepo por huecos pequeños.",
        "Puedo marcar un punto y teletransportarme de vuelta a él.",
        "Un imán tan potente que atrae hacia mí los objetos de metal.",
        "Esta llave debería abrir las puertas eléctricas.",
        "Por fin, algo de luz en estas cuevas oscuras.",
        "Una balsa que no se derrite. ¡Puedo cruzar la lava con ella!",
        "Un ventilador que sopla fuertes ráfagas de viento. Podría empujar cosas.",
        "Puede que tenga que hacer un poco de plomería.",
    },
    {
        "(1/5) Planeta1: El primer planeta en el que aterricé. Colinas de hierba, cuevas y minas. Nadie se molestó "
        "nunca en darle un nombre de verdad.",
        "(2/5) Samiar: Un planeta océano con solo unas pocas islas pequeñas. Casi toda su vida se esconde en lo "
        "profundo del agua.",
        "(3/5) Vulcan: Un planeta de volcanes y ríos de lava. Una vieja compañía minera dejó atrás sus máquinas y su "
        "sistema de seguridad.",
        "(4/5) Dihydrogen Monoxide Prime: Un planeta casi inhabitable. ¡Más que nada una gran bola de H2O congelada! "
        "Aquí solo hay unas pocas estaciones de investigación científica.",
        "(5/5) Rii-Gosa: Un planeta selvático donde todavía viven dinosaurios. Dicen que su gran árbol es tan viejo "
        "como el propio planeta.",
    },
    "Misma especie que el registro 8",
    "Misma especie que el registro 18",
};

// Writes every table, the highest index of each array first so that the
// array is grown to its full length at once.
lwl::Value Fill(lwl::Globals global, const LogBookTexts& t) {
    // This single write sets index 37, and the loop after it fills 0 to 36, which makes 38 writes
    // with no slot written twice. Both parts are needed: without this line the last entry would
    // keep whatever the previous language left there. The name and planet tables follow the same
    // pattern.
    global[str_species_info][kSpecies - 1] = t.species_info[kSpecies - 1];
    for (int i = 0; i < kSpecies - 1; ++i) global[str_species_info][i] = t.species_info[i];
    global[str_species_name][kSpecies - 1] = t.species_name[kSpecies - 1];
    for (int i = 0; i < kSpecies - 1; ++i) global[str_species_name][i] = t.species_name[i];
    // Plain strings rather than arrays, so a single assignment replaces each and the order of
    // these two doesn't matter.
    global[str_same_as_species_8] = t.same_as_8;
    global[str_same_as_species_18] = t.same_as_18;
    // The source array is one shorter than the global one, so the indexes differ here: the
    // plumbing text at tool_info[18] goes to slot 19, the vertical pipe. Using kTools - 1 on the
    // right as well would read past the end of the 19 texts.
    global[str_tool_info][kTools - 1] = t.tool_info[kTools - 2];
    // Stops at i = 17, the electric fan, the last tool whose text has the same index in the source
    // and in the global table. Slot 18 is left for the copy below.
    for (int i = 0; i < kTools - 2; ++i) global[str_tool_info][i] = t.tool_info[i];
    // Reads back the global slot written three statements earlier, so it must stay after that
    // write; moved before it, slot 18 would take the old content of slot 19, such as the other
    // language's text.
    global[str_tool_info][kTools - 2] = global[str_tool_info][kTools - 1];
    // The names need no such copy: the two pipes are named separately, and all 20 names keep their
    // index.
    global[str_tool_name][kTools - 1] = t.tool_name[kTools - 1];
    for (int i = 0; i < kTools - 1; ++i) global[str_tool_name][i] = t.tool_name[i];
    global[str_planet_info][kPlanets - 1] = t.planet_info[kPlanets - 1];
    for (int i = 0; i < kPlanets - 1; ++i) global[str_planet_info][i] = t.planet_info[i];
    // The two scripts below hand this on as their own result; it carries no information about the
    // fill.
    return 0;
}

}  // namespace

// Can be run again at any time to switch language, since Fill overwrites each slot without
// depending on what was there. It leaves global[is_spanish] alone, and scr_show_help picks its
// hints by that flag, so a caller that changes the language has to keep the flag and these tables
// in step.
LWL_SCRIPT(scr_log_book_strings_en) { return Fill(global, kEnglish); }
// Strings already copied elsewhere, such as a pop-up title held in show_title, are not touched by
// the refill. The cloak test in scr_dismiss_help compares such a title with the table as it stands
// at that moment.
LWL_SCRIPT(scr_log_book_strings_es) { return Fill(global, kSpanish); }
