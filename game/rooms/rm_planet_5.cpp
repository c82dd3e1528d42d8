// rm_planet_5 (room 7), Rii-Gosa: the creation code of its placed
// instances. Each gives its instance what makes it this species, tool
// pickup, hazard (respawn point), fire emitter (respawn point and flame
// length), linked object (num) or moving block (a starting hspeed that
// sets it swinging).
#include "world/game_api.h"

LWL_VAR(species);
LWL_VAR(tool);
LWL_VAR(num);
LWL_VAR(length);
LWL_VAR(checkx);
LWL_VAR(checky);
LWL_VAR(hspeed);

LWL_INSTANCE_CREATE(rm_planet_5, 889) { self[num] = 5; }
LWL_INSTANCE_CREATE(rm_planet_5, 890) { self[num] = 2; }
LWL_INSTANCE_CREATE(rm_planet_5, 891) { self[num] = 0; }
LWL_INSTANCE_CREATE(rm_planet_5, 892) { self[num] = 1; }
LWL_INSTANCE_CREATE(rm_planet_5, 893) { self[num] = 5; }
LWL_INSTANCE_CREATE(rm_planet_5, 894) { self[tool] = 5; }  // Invisibility Cloak
LWL_INSTANCE_CREATE(rm_planet_5, 895) { self[species] = 10; }  // Brachiosaurus
LWL_INSTANCE_CREATE(rm_planet_5, 896) { self[species] = 11; }  // Stink Bomb
LWL_INSTANCE_CREATE(rm_planet_5, 897) { self[species] = 13; }  // Jelly Tree
LWL_INSTANCE_CREATE(rm_planet_5, 898) { self[species] = 14; }  // Bush
LWL_INSTANCE_CREATE(rm_planet_5, 899) { self[species] = 14; }  // Bush
LWL_INSTANCE_CREATE(rm_planet_5, 900) { self[species] = 14; }  // Bush
LWL_INSTANCE_CREATE(rm_planet_5, 901) { self[species] = 14; }  // Bush
LWL_INSTANCE_CREATE(rm_planet_5, 902) { self[species] = 14; }  // Bush
LWL_INSTANCE_CREATE(rm_planet_5, 903) { self[species] = 14; }  // Bush
LWL_INSTANCE_CREATE(rm_planet_5, 904) { self[species] = 14; }  // Bush
LWL_INSTANCE_CREATE(rm_planet_5, 905) { self[species] = 14; }  // Bush
LWL_INSTANCE_CREATE(rm_planet_5, 906) { self[species] = 14; }  // Bush
LWL_INSTANCE_CREATE(rm_planet_5, 907) { self[species] = 14; }  // Bush
LWL_INSTANCE_CREATE(rm_planet_5, 908) { self[species] = 14; }  // Bush
LWL_INSTANCE_CREATE(rm_planet_5, 909) { self[checkx] = 1600; self[checky] = 256; }
LWL_INSTANCE_CREATE(rm_planet_5, 910) { self[checkx] = 1600; self[checky] = 256; }
LWL_INSTANCE_CREATE(rm_planet_5, 911) { self[checkx] = 1600; self[checky] = 256; }
LWL_INSTANCE_CREATE(rm_planet_5, 912) { self[checkx] = 1600; self[checky] = 256; }
LWL_INSTANCE_CREATE(rm_planet_5, 913) { self[checkx] = 1600; self[checky] = 256; }
LWL_INSTANCE_CREATE(rm_planet_5, 914) { self[checkx] = 1696; self[checky] = 272; }
LWL_INSTANCE_CREATE(rm_planet_5, 915) { self[checkx] = 1696; self[checky] = 272; }
LWL_INSTANCE_CREATE(rm_planet_5, 916) { self[hspeed] = 1; }  // sets off to the right
LWL_INSTANCE_CREATE(rm_planet_5, 917) { self[hspeed] = -1; }  // sets off to the left
LWL_INSTANCE_CREATE(rm_planet_5, 918) { self[checkx] = 944; self[checky] = 248; self[length] = 2; }  // the wind cave's spinning fire
LWL_INSTANCE_CREATE(rm_planet_5, 919) { self[checkx] = 944; self[checky] = 248; self[length] = 2; }
LWL_INSTANCE_CREATE(rm_planet_5, 920) { self[checkx] = 944; self[checky] = 248; self[length] = 2; }
LWL_INSTANCE_CREATE(rm_planet_5, 921) { self[checkx] = 944; self[checky] = 248; self[length] = 2; }
LWL_INSTANCE_CREATE(rm_planet_5, 922) { self[num] = 2; }
LWL_INSTANCE_CREATE(rm_planet_5, 923) { self[num] = 0; }
LWL_INSTANCE_CREATE(rm_planet_5, 924) { self[num] = 1; }
LWL_INSTANCE_CREATE(rm_planet_5, 925) { self[species] = 25; }  // Fruit Tree
LWL_INSTANCE_CREATE(rm_planet_5, 926) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 927) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 928) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 929) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 930) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 931) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 932) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 933) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 934) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 935) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 936) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 937) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 938) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 939) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 940) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 941) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 942) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 943) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 944) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 945) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 946) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 947) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 948) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 949) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 950) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 951) { self[species] = 9; }  // Grass
LWL_INSTANCE_CREATE(rm_planet_5, 952) { self[species] = 29; }  // Tree
LWL_INSTANCE_CREATE(rm_planet_5, 953) { self[species] = 29; }  // Tree
LWL_INSTANCE_CREATE(rm_planet_5, 954) { self[species] = 29; }  // Tree
LWL_INSTANCE_CREATE(rm_planet_5, 955) { self[species] = 30; }  // Sharanarc
LWL_INSTANCE_CREATE(rm_planet_5, 956) { self[tool] = 7; }  // Electric Shield
LWL_INSTANCE_CREATE(rm_planet_5, 957) { self[tool] = 19; }  // Vertical Pipe
LWL_INSTANCE_CREATE(rm_planet_5, 958) { self[tool] = 12; }  // Teleporter
LWL_INSTANCE_CREATE(rm_planet_5, 959) { self[num] = 10; }
LWL_INSTANCE_CREATE(rm_planet_5, 960) { self[num] = 10; }
LWL_INSTANCE_CREATE(rm_planet_5, 961) { self[num] = 5; }
