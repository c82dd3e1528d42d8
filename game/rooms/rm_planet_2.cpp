// rm_planet_2 (room 4): each placed instance with creation code becomes its
// own species, tool pickup, hazard, door, door controller or linked object.
// Every value is a plain number.
#include "world/game_api.h"

LWL_VAR(species);
LWL_VAR(tool);
LWL_VAR(checkx);
LWL_VAR(checky);
LWL_VAR(num);
LWL_VAR(index);
LWL_VAR(check);
LWL_VAR(depth);
LWL_VAR(image_xscale);
LWL_VAR(image_yscale);

// Species (obj_species): the species number, read in its first step.
LWL_INSTANCE_CREATE(rm_planet_2, 684) { self[species] = 0; }  // Glow Fish
LWL_INSTANCE_CREATE(rm_planet_2, 686) { self[species] = 4; }  // Balloon Squid
LWL_INSTANCE_CREATE(rm_planet_2, 687) { self[species] = 4; }  // Balloon Squid
LWL_INSTANCE_CREATE(rm_planet_2, 688) { self[species] = 4; }  // Balloon Squid
LWL_INSTANCE_CREATE(rm_planet_2, 691) { self[species] = 7; }  // Fat Lip (female)
LWL_INSTANCE_CREATE(rm_planet_2, 692) { self[species] = 12; }  // Sea Woodlouse
// The two palm trees keep a depth (and one a scale) of their own: the
// species set-up of a palm tree changes neither.
LWL_INSTANCE_CREATE(rm_planet_2, 693) {  // Palm Tree
    self[species] = 15;
    self[depth] = -1;
}
LWL_INSTANCE_CREATE(rm_planet_2, 694) {  // Palm Tree, 1.25 times its size
    self[species] = 15;
    self[depth] = 1;
    self[image_yscale] = 1.25;
    self[image_xscale] = 1.25;
}
LWL_INSTANCE_CREATE(rm_planet_2, 695) { self[species] = 20; }  // Electric Eel
LWL_INSTANCE_CREATE(rm_planet_2, 708) { self[species] = 0; }  // Glow Fish
LWL_INSTANCE_CREATE(rm_planet_2, 709) { self[species] = 0; }  // Glow Fish

// Tool pickups (obj_tool): the tool number, the index of gear.
LWL_INSTANCE_CREATE(rm_planet_2, 685) { self[tool] = 3; }  // Mining Laser
LWL_INSTANCE_CREATE(rm_planet_2, 714) { self[tool] = 13; }  // Electric Magnet
LWL_INSTANCE_CREATE(rm_planet_2, 715) { self[tool] = 8; }  // Wooden Crates
LWL_INSTANCE_CREATE(rm_planet_2, 716) { self[tool] = 15; }  // Flashlight
LWL_INSTANCE_CREATE(rm_planet_2, 717) { self[tool] = 11; }  // Shrinking Device

// Hazards: all four put the hero back at (1712, 432).
LWL_INSTANCE_CREATE(rm_planet_2, 710) {
    self[checkx] = 1712;
    self[checky] = 432;
}
LWL_INSTANCE_CREATE(rm_planet_2, 711) {
    self[checkx] = 1712;
    self[checky] = 432;
}
LWL_INSTANCE_CREATE(rm_planet_2, 712) {
    self[checkx] = 1712;
    self[checky] = 432;
}
LWL_INSTANCE_CREATE(rm_planet_2, 713) {
    self[checkx] = 1712;
    self[checky] = 432;
}

// The red door (701) opens while its three red nodes, one per lock, are on.
LWL_INSTANCE_CREATE(rm_planet_2, 697) {
    self[num] = 1;
    self[index] = 0;
}
LWL_INSTANCE_CREATE(rm_planet_2, 698) {
    self[num] = 1;
    self[index] = 1;
}
LWL_INSTANCE_CREATE(rm_planet_2, 699) {
    self[num] = 1;
    self[index] = 2;
}
LWL_INSTANCE_CREATE(rm_planet_2, 701) { self[num] = 1; }

// Lever 704 and its yellow doors: 705 and 707 open while it is on, 706
// while it is off.
LWL_INSTANCE_CREATE(rm_planet_2, 704) { self[num] = 3; }
LWL_INSTANCE_CREATE(rm_planet_2, 705) {
    self[num] = 3;
    self[check] = 1;
}
LWL_INSTANCE_CREATE(rm_planet_2, 706) {
    self[num] = 3;
    self[check] = 0;
}
LWL_INSTANCE_CREATE(rm_planet_2, 707) {
    self[num] = 3;
    self[check] = 1;
}

// Other linked objects: the link number they share with their partners.
LWL_INSTANCE_CREATE(rm_planet_2, 689) { self[num] = 0; }
LWL_INSTANCE_CREATE(rm_planet_2, 690) { self[num] = 0; }
LWL_INSTANCE_CREATE(rm_planet_2, 696) { self[num] = 0; }
LWL_INSTANCE_CREATE(rm_planet_2, 700) { self[num] = 0; }
LWL_INSTANCE_CREATE(rm_planet_2, 702) { self[num] = 2; }
LWL_INSTANCE_CREATE(rm_planet_2, 703) { self[num] = 2; }
LWL_INSTANCE_CREATE(rm_planet_2, 718) { self[num] = 10; }  // the sky island's black door
LWL_INSTANCE_CREATE(rm_planet_2, 719) { self[num] = 10; }  // the pipe connector that opens it
