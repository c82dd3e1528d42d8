// rm_planet_1 (room 3): each placed instance with creation code becomes its
// own tool pickup, species, hazard, laser maker or linked object. Every value
// is a plain number; the reading objects pick them up in their first step.
#include "world/game_api.h"

LWL_VAR(tool);
LWL_VAR(species);
LWL_VAR(checkx);
LWL_VAR(checky);
LWL_VAR(lazer_solid);
LWL_VAR(interval);
LWL_VAR(num);

// Tool pickups (obj_tool): the tool number, the index of gear. Collecting
// tool 9 makes the room's remark zones remove themselves.
LWL_INSTANCE_CREATE(rm_planet_1, 614) { self[tool] = 0; }  // Levitation Pad
LWL_INSTANCE_CREATE(rm_planet_1, 615) { self[tool] = 1; }  // Shovel
LWL_INSTANCE_CREATE(rm_planet_1, 616) { self[tool] = 2; }  // Oxygen Mask
LWL_INSTANCE_CREATE(rm_planet_1, 640) { self[tool] = 4; }  // Inflatable Raft
LWL_INSTANCE_CREATE(rm_planet_1, 677) { self[tool] = 9; }  // C4

// Species (obj_species): the species number, read in its first step.
LWL_INSTANCE_CREATE(rm_planet_1, 636) { self[species] = 1; }  // Strewed Mushroom
LWL_INSTANCE_CREATE(rm_planet_1, 641) { self[species] = 2; }  // Miner Toad
LWL_INSTANCE_CREATE(rm_planet_1, 645) { self[species] = 6; }  // Conrolias altinias
LWL_INSTANCE_CREATE(rm_planet_1, 646) { self[species] = 8; }  // The Big One (Shedded Skin)
LWL_INSTANCE_CREATE(rm_planet_1, 647) { self[species] = 21; }  // Pan Mushroom
LWL_INSTANCE_CREATE(rm_planet_1, 665) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_1, 666) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_1, 667) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_1, 668) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_1, 669) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_1, 670) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_1, 671) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_1, 672) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_1, 673) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_1, 674) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_1, 675) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_1, 676) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_1, 679) { self[species] = 22; }  // Goat
LWL_INSTANCE_CREATE(rm_planet_1, 680) { self[species] = 1; }  // Strewed Mushroom
LWL_INSTANCE_CREATE(rm_planet_1, 681) { self[species] = 1; }  // Strewed Mushroom
LWL_INSTANCE_CREATE(rm_planet_1, 682) { self[species] = 1; }  // Strewed Mushroom
LWL_INSTANCE_CREATE(rm_planet_1, 683) { self[species] = 1; }  // Strewed Mushroom

// Hazards: the respawn point a kill puts the hero at.
LWL_INSTANCE_CREATE(rm_planet_1, 644) {
    self[checkx] = 660;
    self[checky] = 300;
}
LWL_INSTANCE_CREATE(rm_planet_1, 662) {
    self[checkx] = 1328;
    self[checky] = 1008;
}

// The laser maker: solid beams (frame 3), one every 140 to 170 steps after
// the first, each carrying the respawn point (1424, 464).
LWL_INSTANCE_CREATE(rm_planet_1, 661) {
    self[lazer_solid] = 1;
    self[checkx] = 1424;
    self[checky] = 464;
    self[interval] = 140;
}

// Linked objects: the link number a door, its controllers, an elevator and
// its reset zones, or a remark zone share.
LWL_INSTANCE_CREATE(rm_planet_1, 617) { self[num] = 6; }
LWL_INSTANCE_CREATE(rm_planet_1, 618) { self[num] = 5; }
LWL_INSTANCE_CREATE(rm_planet_1, 619) { self[num] = 4; }
LWL_INSTANCE_CREATE(rm_planet_1, 620) { self[num] = 16; }
LWL_INSTANCE_CREATE(rm_planet_1, 621) { self[num] = 17; }
LWL_INSTANCE_CREATE(rm_planet_1, 622) { self[num] = 18; }
LWL_INSTANCE_CREATE(rm_planet_1, 623) { self[num] = 14; }
LWL_INSTANCE_CREATE(rm_planet_1, 624) { self[num] = 15; }
LWL_INSTANCE_CREATE(rm_planet_1, 625) { self[num] = 12; }
LWL_INSTANCE_CREATE(rm_planet_1, 626) { self[num] = 13; }
LWL_INSTANCE_CREATE(rm_planet_1, 627) { self[num] = 9; }
LWL_INSTANCE_CREATE(rm_planet_1, 628) { self[num] = 10; }
LWL_INSTANCE_CREATE(rm_planet_1, 629) { self[num] = 11; }
LWL_INSTANCE_CREATE(rm_planet_1, 630) { self[num] = 8; }
LWL_INSTANCE_CREATE(rm_planet_1, 631) { self[num] = 1; }
LWL_INSTANCE_CREATE(rm_planet_1, 632) { self[num] = 0; }
LWL_INSTANCE_CREATE(rm_planet_1, 633) { self[num] = 3; }
LWL_INSTANCE_CREATE(rm_planet_1, 634) { self[num] = 2; }
LWL_INSTANCE_CREATE(rm_planet_1, 635) { self[num] = 7; }
LWL_INSTANCE_CREATE(rm_planet_1, 637) { self[num] = 19; }
LWL_INSTANCE_CREATE(rm_planet_1, 638) { self[num] = 20; }
LWL_INSTANCE_CREATE(rm_planet_1, 639) { self[num] = 21; }
LWL_INSTANCE_CREATE(rm_planet_1, 642) { self[num] = 0; }
LWL_INSTANCE_CREATE(rm_planet_1, 643) { self[num] = 0; }
LWL_INSTANCE_CREATE(rm_planet_1, 648) { self[num] = 0; }
LWL_INSTANCE_CREATE(rm_planet_1, 649) { self[num] = 0; }
LWL_INSTANCE_CREATE(rm_planet_1, 650) { self[num] = 2; }
LWL_INSTANCE_CREATE(rm_planet_1, 651) { self[num] = 2; }
LWL_INSTANCE_CREATE(rm_planet_1, 652) { self[num] = 3; }
LWL_INSTANCE_CREATE(rm_planet_1, 653) { self[num] = 4; }
LWL_INSTANCE_CREATE(rm_planet_1, 654) { self[num] = 5; }
LWL_INSTANCE_CREATE(rm_planet_1, 655) { self[num] = 3; }
LWL_INSTANCE_CREATE(rm_planet_1, 656) { self[num] = 4; }
LWL_INSTANCE_CREATE(rm_planet_1, 657) { self[num] = 5; }
LWL_INSTANCE_CREATE(rm_planet_1, 658) { self[num] = 3; }
LWL_INSTANCE_CREATE(rm_planet_1, 659) { self[num] = 4; }
LWL_INSTANCE_CREATE(rm_planet_1, 660) { self[num] = 5; }
LWL_INSTANCE_CREATE(rm_planet_1, 663) { self[num] = 4; }
LWL_INSTANCE_CREATE(rm_planet_1, 664) { self[num] = 4; }
LWL_INSTANCE_CREATE(rm_planet_1, 678) { self[num] = 6; }
