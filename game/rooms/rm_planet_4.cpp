// rm_planet_4 (room 6), Dihydrogen Monoxide Prime: the creation code of its
// placed instances. Each gives its instance what makes it this species,
// tool pickup, laser maker, hazard (respawn point), fire emitter (respawn
// point and flame length), red node (lock index and door number), red door,
// elevator (direction, then num), reset zone (num, then direction) or
// linked object (num).
#include "world/game_api.h"

LWL_VAR(species);
LWL_VAR(tool);
LWL_VAR(num);
LWL_VAR(index);
LWL_VAR(length);
LWL_VAR(interval);
LWL_VAR(lazer_solid);
LWL_VAR(checkx);
LWL_VAR(checky);
LWL_VAR(direction);

LWL_INSTANCE_CREATE(rm_planet_4, 835) { self[checkx] = 380; self[checky] = 730; }
LWL_INSTANCE_CREATE(rm_planet_4, 836) { self[species] = 18; }  // Ninja Tree
LWL_INSTANCE_CREATE(rm_planet_4, 837) { self[species] = 5; }  // Furry Beast
LWL_INSTANCE_CREATE(rm_planet_4, 838) { self[species] = 3; }  // Pine Tree
LWL_INSTANCE_CREATE(rm_planet_4, 839) { self[species] = 3; }  // Pine Tree
LWL_INSTANCE_CREATE(rm_planet_4, 840) { self[species] = 3; }  // Pine Tree
LWL_INSTANCE_CREATE(rm_planet_4, 841) { self[species] = 3; }  // Pine Tree
LWL_INSTANCE_CREATE(rm_planet_4, 842) { self[species] = 3; }  // Pine Tree
LWL_INSTANCE_CREATE(rm_planet_4, 843) { self[species] = 3; }  // Pine Tree
LWL_INSTANCE_CREATE(rm_planet_4, 844) { self[species] = 24; }  // Spirit Wolf
LWL_INSTANCE_CREATE(rm_planet_4, 845) { self[species] = 3; }  // Pine Tree
LWL_INSTANCE_CREATE(rm_planet_4, 846) { self[species] = 3; }  // Pine Tree
LWL_INSTANCE_CREATE(rm_planet_4, 847) { self[species] = 3; }  // Pine Tree
LWL_INSTANCE_CREATE(rm_planet_4, 848) { self[species] = 3; }  // Pine Tree
// The laser maker: beams 135 to 165 steps apart after the first, all solid.
LWL_INSTANCE_CREATE(rm_planet_4, 849) {
    self[interval] = 135;
    self[checkx] = 480;
    self[checky] = 728;
    self[lazer_solid] = 1;
}
LWL_INSTANCE_CREATE(rm_planet_4, 850) { self[checkx] = 2432; self[checky] = 864; }
LWL_INSTANCE_CREATE(rm_planet_4, 851) { self[checkx] = 2432; self[checky] = 864; }
LWL_INSTANCE_CREATE(rm_planet_4, 852) { self[checkx] = 2432; self[checky] = 864; }
LWL_INSTANCE_CREATE(rm_planet_4, 853) { self[checkx] = 2432; self[checky] = 864; }
LWL_INSTANCE_CREATE(rm_planet_4, 854) { self[checkx] = 2432; self[checky] = 864; }
LWL_INSTANCE_CREATE(rm_planet_4, 855) { self[index] = 2; self[num] = 2; }  // lock 2 of red door 2
LWL_INSTANCE_CREATE(rm_planet_4, 856) { self[index] = 1; self[num] = 2; }  // lock 1 of red door 2
LWL_INSTANCE_CREATE(rm_planet_4, 857) { self[index] = 0; self[num] = 2; }  // lock 0 of red door 2
LWL_INSTANCE_CREATE(rm_planet_4, 858) { self[num] = 2; }  // the red door
LWL_INSTANCE_CREATE(rm_planet_4, 859) { self[checkx] = 1824; self[checky] = 848; self[length] = 2; }
LWL_INSTANCE_CREATE(rm_planet_4, 860) { self[checkx] = 1824; self[checky] = 848; self[length] = 2; }
LWL_INSTANCE_CREATE(rm_planet_4, 861) { self[checkx] = 1824; self[checky] = 848; self[length] = 2; }
LWL_INSTANCE_CREATE(rm_planet_4, 862) { self[checkx] = 1824; self[checky] = 848; }
LWL_INSTANCE_CREATE(rm_planet_4, 863) { self[checkx] = 1824; self[checky] = 848; self[length] = 1.5; }
LWL_INSTANCE_CREATE(rm_planet_4, 864) { self[direction] = 90; self[num] = 1; }  // elevator 1, first ride up
LWL_INSTANCE_CREATE(rm_planet_4, 865) { self[num] = 5; }  // the node the ball switches on
LWL_INSTANCE_CREATE(rm_planet_4, 866) { self[num] = 5; }  // its blue door
LWL_INSTANCE_CREATE(rm_planet_4, 867) { self[num] = 5; }  // green node, west of the green door
LWL_INSTANCE_CREATE(rm_planet_4, 868) { self[species] = 27; }  // Dragon
LWL_INSTANCE_CREATE(rm_planet_4, 869) { self[tool] = 10; }  // Speed Boots
LWL_INSTANCE_CREATE(rm_planet_4, 870) { self[tool] = 18; }  // Horizontal Pipe
LWL_INSTANCE_CREATE(rm_planet_4, 871) { self[num] = 1; self[direction] = 270; }  // calls elevator 1 down
LWL_INSTANCE_CREATE(rm_planet_4, 872) { self[num] = 1; self[direction] = 90; }  // calls elevator 1 up
LWL_INSTANCE_CREATE(rm_planet_4, 873) { self[checkx] = 1088; self[checky] = 752; }
LWL_INSTANCE_CREATE(rm_planet_4, 874) { self[checkx] = 1088; self[checky] = 752; }
LWL_INSTANCE_CREATE(rm_planet_4, 875) { self[checkx] = 1088; self[checky] = 752; }
LWL_INSTANCE_CREATE(rm_planet_4, 876) { self[num] = 5; }  // green node, east of it
LWL_INSTANCE_CREATE(rm_planet_4, 877) { self[num] = 5; }  // the green door
LWL_INSTANCE_CREATE(rm_planet_4, 878) { self[checkx] = 848; self[checky] = 480; self[length] = 2; }
LWL_INSTANCE_CREATE(rm_planet_4, 879) { self[checkx] = 848; self[checky] = 480; self[length] = 2; }
LWL_INSTANCE_CREATE(rm_planet_4, 880) { self[checkx] = 848; self[checky] = 480; self[length] = 2; }
LWL_INSTANCE_CREATE(rm_planet_4, 881) { self[checkx] = 848; self[checky] = 480; }
LWL_INSTANCE_CREATE(rm_planet_4, 882) { self[checkx] = 848; self[checky] = 480; self[length] = 2; }
LWL_INSTANCE_CREATE(rm_planet_4, 883) { self[checkx] = 848; self[checky] = 480; self[length] = 2; }
LWL_INSTANCE_CREATE(rm_planet_4, 884) { self[checkx] = 848; self[checky] = 480; }
LWL_INSTANCE_CREATE(rm_planet_4, 885) { self[checkx] = 848; self[checky] = 480; }
LWL_INSTANCE_CREATE(rm_planet_4, 886) { self[checkx] = 848; self[checky] = 480; }
LWL_INSTANCE_CREATE(rm_planet_4, 887) { self[species] = 37; }  // Slime Ball
LWL_INSTANCE_CREATE(rm_planet_4, 888) { self[species] = 34; }  // Crystal Beast
