/*
 * Binds the exit behaviour classes to the names that the controllers put on their states, so a
 * string changed here must change there too.
 */
#include "characters/animation_exits.h"

void RegisterAnimationExits(animation::Library& library) {
  library.RegisterBehaviour<Ani_Heal_Exit>("Ani_Heal_Exit");
  library.RegisterBehaviour<Ani_Heal2_Exit>("Ani_Heal2_Exit");
  library.RegisterBehaviour<Ani_HitExit>("Ani_HitExit");
  library.RegisterBehaviour<Ani_JumpExit>("Ani_JumpExit");
  library.RegisterBehaviour<Ani_Zombie_Attack>("Ani_Zombie_Attack");
  library.RegisterBehaviour<Ani_Pickup>("Ani_Pickup");
}
