// rm_planet_3 (room 5), Vulcan: the creation code of its placed instances.
// Each gives its instance what makes it this species (obj_species), tool
// pickup (obj_tool), elevator (obj_elevader: direction of its first ride,
// then num) or reset zone (obj_elevator_reset: num, then the direction it
// sends its elevators), yellow door (num of its lever and the lever state
// that opens it), diamond (its lowest y), remark zone or lever (num), or
// hazard (respawn point; beams may get the short or long beam sprite).
#include "world/game_api.h"

// direction and sprite_index are GameMaker built-ins that an instance has from the start; the
// other names are the game's own variables and have an effect only once an object's event reads
// them.
LWL_VAR(species);
LWL_VAR(tool);
LWL_VAR(num);
LWL_VAR(check);
LWL_VAR(max_y);
LWL_VAR(checkx);
LWL_VAR(checky);
LWL_VAR(direction);
LWL_VAR(sprite_index);

// The id alone ties a block to its placed instance, and nothing here names the object kind.
// Creation code runs after the instance's Create event, so these values replace any defaults set
// there. A num means something only within its kind of object: 732 holds 1, and so do elevator 728
// and its reset zones 793 and 794.
LWL_INSTANCE_CREATE(rm_planet_3, 720) { self[num] = 1; }
LWL_INSTANCE_CREATE(rm_planet_3, 721) { self[num] = 0; }
LWL_INSTANCE_CREATE(rm_planet_3, 722) { self[num] = 0; }
// The point is where the hero reappears, not where the hazard stands. Hazards 723 to 725 share
// (416, 160), so moving that respawn point means changing all three.
LWL_INSTANCE_CREATE(rm_planet_3, 723) { self[checkx] = 416; self[checky] = 160; }
LWL_INSTANCE_CREATE(rm_planet_3, 724) { self[checkx] = 416; self[checky] = 160; }
LWL_INSTANCE_CREATE(rm_planet_3, 725) { self[checkx] = 416; self[checky] = 160; }
LWL_INSTANCE_CREATE(rm_planet_3, 726) { self[num] = 2; }
LWL_INSTANCE_CREATE(rm_planet_3, 727) { self[num] = 2; }
// GameMaker directions are degrees counted counterclockwise from the right, so 90 is up and 270 is
// down. The num must match that of the reset zones, here 793 and 794, or they would send some
// other elevator.
LWL_INSTANCE_CREATE(rm_planet_3, 728) { self[direction] = 270; self[num] = 1; }  // elevator 1, first ride down
// The tool number is the index of gear. No two pickups in the files of rm_planet_1 to rm_planet_4
// carry the same number.
LWL_INSTANCE_CREATE(rm_planet_3, 729) { self[tool] = 14; }  // Electric Key
// obj_species reads its number in its first step, so a value stored by creation code is there in
// time.
LWL_INSTANCE_CREATE(rm_planet_3, 730) { self[species] = 16; }  // Pixie
LWL_INSTANCE_CREATE(rm_planet_3, 731) { self[species] = 19; }  // Bulbous Elf
LWL_INSTANCE_CREATE(rm_planet_3, 732) { self[num] = 1; }
// Room y grows downward, so the lowest place is the largest y: a diamond at y 1000 has 8 pixels
// left to sink.
LWL_INSTANCE_CREATE(rm_planet_3, 733) { self[max_y] = 1008; }  // never below y 1008
LWL_INSTANCE_CREATE(rm_planet_3, 734) { self[direction] = 270; self[num] = 3; }  // elevator 3, first ride down
LWL_INSTANCE_CREATE(rm_planet_3, 735) { self[species] = 26; }  // Bat
LWL_INSTANCE_CREATE(rm_planet_3, 736) { self[species] = 26; }  // Bat
LWL_INSTANCE_CREATE(rm_planet_3, 737) { self[species] = 26; }  // Bat
LWL_INSTANCE_CREATE(rm_planet_3, 738) { self[species] = 26; }  // Bat
LWL_INSTANCE_CREATE(rm_planet_3, 739) { self[species] = 26; }  // Bat
LWL_INSTANCE_CREATE(rm_planet_3, 740) { self[species] = 26; }  // Bat
// Fourteen instances, 741 to 754, hold this same number; they differ only in what the room placed,
// such as position.
LWL_INSTANCE_CREATE(rm_planet_3, 741) { self[species] = 28; }  // Venus Mousetrap
LWL_INSTANCE_CREATE(rm_planet_3, 742) { self[species] = 28; }  // Venus Mousetrap
LWL_INSTANCE_CREATE(rm_planet_3, 743) { self[species] = 28; }  // Venus Mousetrap
LWL_INSTANCE_CREATE(rm_planet_3, 744) { self[species] = 28; }  // Venus Mousetrap
LWL_INSTANCE_CREATE(rm_planet_3, 745) { self[species] = 28; }  // Venus Mousetrap
LWL_INSTANCE_CREATE(rm_planet_3, 746) { self[species] = 28; }  // Venus Mousetrap
LWL_INSTANCE_CREATE(rm_planet_3, 747) { self[species] = 28; }  // Venus Mousetrap
LWL_INSTANCE_CREATE(rm_planet_3, 748) { self[species] = 28; }  // Venus Mousetrap
LWL_INSTANCE_CREATE(rm_planet_3, 749) { self[species] = 28; }  // Venus Mousetrap
LWL_INSTANCE_CREATE(rm_planet_3, 750) { self[species] = 28; }  // Venus Mousetrap
LWL_INSTANCE_CREATE(rm_planet_3, 751) { self[species] = 28; }  // Venus Mousetrap
LWL_INSTANCE_CREATE(rm_planet_3, 752) { self[species] = 28; }  // Venus Mousetrap
LWL_INSTANCE_CREATE(rm_planet_3, 753) { self[species] = 28; }  // Venus Mousetrap
LWL_INSTANCE_CREATE(rm_planet_3, 754) { self[species] = 28; }  // Venus Mousetrap
// Seven hazards, 755 to 761, share one respawn point. The first and last get sprite 120; the five
// between store no sprite_index and so keep the sprite they already have. The number is a raw
// sprite index, so it must follow if the sprites are ever renumbered.
LWL_INSTANCE_CREATE(rm_planet_3, 755) { self[checkx] = 512; self[checky] = 672; self[sprite_index] = 120; }
LWL_INSTANCE_CREATE(rm_planet_3, 756) { self[checkx] = 512; self[checky] = 672; }
LWL_INSTANCE_CREATE(rm_planet_3, 757) { self[checkx] = 512; self[checky] = 672; }
LWL_INSTANCE_CREATE(rm_planet_3, 758) { self[checkx] = 512; self[checky] = 672; }
LWL_INSTANCE_CREATE(rm_planet_3, 759) { self[checkx] = 512; self[checky] = 672; }
LWL_INSTANCE_CREATE(rm_planet_3, 760) { self[checkx] = 512; self[checky] = 672; }
LWL_INSTANCE_CREATE(rm_planet_3, 761) { self[checkx] = 512; self[checky] = 672; self[sprite_index] = 120; }
// The same pattern as the group before: five hazards with one respawn point, sprite 120 on 762 and
// 766 only.
LWL_INSTANCE_CREATE(rm_planet_3, 762) { self[checkx] = 656; self[checky] = 1008; self[sprite_index] = 120; }
LWL_INSTANCE_CREATE(rm_planet_3, 763) { self[checkx] = 656; self[checky] = 1008; }
LWL_INSTANCE_CREATE(rm_planet_3, 764) { self[checkx] = 656; self[checky] = 1008; }
LWL_INSTANCE_CREATE(rm_planet_3, 765) { self[checkx] = 656; self[checky] = 1008; }
LWL_INSTANCE_CREATE(rm_planet_3, 766) { self[checkx] = 656; self[checky] = 1008; self[sprite_index] = 120; }
// The largest group sharing a respawn point: 767 to 786 here and 831 to 834 at the end of the
// list, 24 hazards in all. A change to (944, 1200) has to reach both places, or some of them would
// still send the hero to the old point.
LWL_INSTANCE_CREATE(rm_planet_3, 767) { self[checkx] = 944; self[checky] = 1200; self[sprite_index] = 120; }
LWL_INSTANCE_CREATE(rm_planet_3, 768) { self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 769) { self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 770) { self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 771) { self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 772) { self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 773) { self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 774) { self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 775) { self[checkx] = 944; self[checky] = 1200; self[sprite_index] = 120; }
LWL_INSTANCE_CREATE(rm_planet_3, 776) { self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 777) { self[checkx] = 944; self[checky] = 1200; }
// Here sprite_index is stored before the respawn point, in 775 after it. The order makes no
// difference, as each line stores constants and reads nothing back.
LWL_INSTANCE_CREATE(rm_planet_3, 778) { self[sprite_index] = 120; self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 779) { self[sprite_index] = 120; self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 780) { self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 781) { self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 782) { self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 783) { self[checkx] = 944; self[checky] = 1200; self[sprite_index] = 120; }
// 784 to 786 take sprite 119 instead of 120, the other of the two beam sprites used in this room.
LWL_INSTANCE_CREATE(rm_planet_3, 784) { self[sprite_index] = 119; self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 785) { self[sprite_index] = 119; self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 786) { self[sprite_index] = 119; self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 787) { self[tool] = 17; }  // Electric Fan
LWL_INSTANCE_CREATE(rm_planet_3, 788) { self[tool] = 16; }  // Heat Resistant Raft
LWL_INSTANCE_CREATE(rm_planet_3, 789) { self[tool] = 6; }  // Jetpack
// The only elevator of the three whose first ride goes up; 728 and 734 start downward.
LWL_INSTANCE_CREATE(rm_planet_3, 790) { self[direction] = 90; self[num] = 2; }  // elevator 2, first ride up
LWL_INSTANCE_CREATE(rm_planet_3, 791) { self[num] = 3; }
LWL_INSTANCE_CREATE(rm_planet_3, 792) { self[num] = 3; }
// Reset zones come in pairs, one for each direction of an elevator: 793 and 794 serve elevator 1,
// 795 and 796 elevator 2, 797 and 798 elevator 3. A new elevator number needs its own pair to be
// called both ways.
LWL_INSTANCE_CREATE(rm_planet_3, 793) { self[num] = 1; self[direction] = 270; }  // calls elevator 1 down
LWL_INSTANCE_CREATE(rm_planet_3, 794) { self[num] = 1; self[direction] = 90; }  // calls elevator 1 up
LWL_INSTANCE_CREATE(rm_planet_3, 795) { self[num] = 2; self[direction] = 270; }  // calls elevator 2 down
LWL_INSTANCE_CREATE(rm_planet_3, 796) { self[num] = 2; self[direction] = 90; }  // calls elevator 2 up
LWL_INSTANCE_CREATE(rm_planet_3, 797) { self[num] = 3; self[direction] = 270; }  // calls elevator 3 down
LWL_INSTANCE_CREATE(rm_planet_3, 798) { self[num] = 3; self[direction] = 90; }  // calls elevator 3 up
LWL_INSTANCE_CREATE(rm_planet_3, 799) { self[checkx] = 1152; self[checky] = 992; }
// Fourteen hazards use (1200, 704): 800 to 809 here and 821 to 824 further down.
LWL_INSTANCE_CREATE(rm_planet_3, 800) { self[checkx] = 1200; self[checky] = 704; }
LWL_INSTANCE_CREATE(rm_planet_3, 801) { self[checkx] = 1200; self[checky] = 704; }
LWL_INSTANCE_CREATE(rm_planet_3, 802) { self[checkx] = 1200; self[checky] = 704; }
LWL_INSTANCE_CREATE(rm_planet_3, 803) { self[checkx] = 1200; self[checky] = 704; }
LWL_INSTANCE_CREATE(rm_planet_3, 804) { self[checkx] = 1200; self[checky] = 704; }
LWL_INSTANCE_CREATE(rm_planet_3, 805) { self[checkx] = 1200; self[checky] = 704; }
LWL_INSTANCE_CREATE(rm_planet_3, 806) { self[checkx] = 1200; self[checky] = 704; }
LWL_INSTANCE_CREATE(rm_planet_3, 807) { self[checkx] = 1200; self[checky] = 704; }
LWL_INSTANCE_CREATE(rm_planet_3, 808) { self[checkx] = 1200; self[checky] = 704; }
LWL_INSTANCE_CREATE(rm_planet_3, 809) { self[checkx] = 1200; self[checky] = 704; }
LWL_INSTANCE_CREATE(rm_planet_3, 810) { self[num] = 11; }  // the lever of the yellow doors
// Both doors follow lever 810 with opposite check values, so throwing it swaps them: on opens 811
// and shuts 812, off does the reverse. Giving both the same check would open and shut them
// together.
LWL_INSTANCE_CREATE(rm_planet_3, 811) { self[num] = 11; self[check] = 1; }  // open while lever 11 is on
LWL_INSTANCE_CREATE(rm_planet_3, 812) { self[num] = 11; self[check] = 0; }  // open while lever 11 is off
// 813 to 820 share their x of 1152 with hazard 799 but not its y, 224 against 992, so they are a
// separate respawn point.
LWL_INSTANCE_CREATE(rm_planet_3, 813) { self[checkx] = 1152; self[checky] = 224; }
LWL_INSTANCE_CREATE(rm_planet_3, 814) { self[checkx] = 1152; self[checky] = 224; }
LWL_INSTANCE_CREATE(rm_planet_3, 815) { self[checkx] = 1152; self[checky] = 224; }
LWL_INSTANCE_CREATE(rm_planet_3, 816) { self[checkx] = 1152; self[checky] = 224; }
LWL_INSTANCE_CREATE(rm_planet_3, 817) { self[checkx] = 1152; self[checky] = 224; }
LWL_INSTANCE_CREATE(rm_planet_3, 818) { self[checkx] = 1152; self[checky] = 224; }
LWL_INSTANCE_CREATE(rm_planet_3, 819) { self[checkx] = 1152; self[checky] = 224; }
LWL_INSTANCE_CREATE(rm_planet_3, 820) { self[checkx] = 1152; self[checky] = 224; }
LWL_INSTANCE_CREATE(rm_planet_3, 821) { self[checkx] = 1200; self[checky] = 704; }
// Within 821 to 824 only the middle two get sprite 120, unlike the groups above that have it at
// their ends.
LWL_INSTANCE_CREATE(rm_planet_3, 822) { self[sprite_index] = 120; self[checkx] = 1200; self[checky] = 704; }
LWL_INSTANCE_CREATE(rm_planet_3, 823) { self[sprite_index] = 120; self[checkx] = 1200; self[checky] = 704; }
LWL_INSTANCE_CREATE(rm_planet_3, 824) { self[checkx] = 1200; self[checky] = 704; }
LWL_INSTANCE_CREATE(rm_planet_3, 825) { self[species] = 36; }  // Lava Crab
LWL_INSTANCE_CREATE(rm_planet_3, 826) { self[species] = 35; }  // Lava Serpent
LWL_INSTANCE_CREATE(rm_planet_3, 827) { self[species] = 32; }  // Spider
LWL_INSTANCE_CREATE(rm_planet_3, 828) { self[species] = 33; }  // Rock Monster
LWL_INSTANCE_CREATE(rm_planet_3, 829) { self[num] = 10; }  // spider remark
// This 11 picks a remark. It is unrelated to the 11 that links lever 810 with doors 811 and 812,
// so either can be renumbered without the other.
LWL_INSTANCE_CREATE(rm_planet_3, 830) { self[num] = 11; }  // flame remark
// The last four belong with 767 to 786 by their respawn point: one with sprite 120, one with its
// sprite left alone and two with sprite 119.
LWL_INSTANCE_CREATE(rm_planet_3, 831) { self[sprite_index] = 120; self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 832) { self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 833) { self[sprite_index] = 119; self[checkx] = 944; self[checky] = 1200; }
LWL_INSTANCE_CREATE(rm_planet_3, 834) { self[sprite_index] = 119; self[checkx] = 944; self[checky] = 1200; }
